// The version check against a real HTTP server on 127.0.0.1, and the upgrade it leads to.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "game/catalog/PopupManager.h"
#include "game/services/ServiceSettings.h"
#include "game/services/VersionAnswer.h"
#include "game/state/ClsData.h"
#include "game/ui/ClsBtnClick.h"
#include "services/ServiceFixture.h"
#include "support/TinyHttpServer.h"

namespace mk::test {
namespace {

constexpr const char* kPath = "/Fversion.json";

class VersionCheckTest : public ServiceFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.ok());
    ServiceSettings::remoteDb = server.url();
  }
  // Launches the game with that app version and runs frames until the check has its answer
  // (or gives up); returns what the console showed meanwhile.
  std::string LaunchAndCheck(const std::string& version) {
    appVersion = version;
    testing::internal::CaptureStdout();
    LaunchWithFake();
    WaitForCheck();
    return testing::internal::GetCapturedStdout();
  }
  void WaitForCheck() {
    // A bound on a broken check only; a sound one answers within the request's time-outs.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (gm().VersionCheckRunning() && std::chrono::steady_clock::now() < giveUp) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_FALSE(gm().VersionCheckRunning());
  }

  TinyHttpServer server;
};

TEST_F(VersionCheckTest, ComparesTheFirstTwoNumbers) {
  struct Case {
    const char* app;
    const char* body;
    int popup;           // G_Common01Type afterwards: 0 none, 2 forced, 3 offered
    const char* line;    // a debug line expected on the console, or ""
  };
  const Case cases[] = {
      {"1.0.5", "\"1.0.5\"", 0, "VersionCheckRecv No New Version"},
      {"1.0.5", "\"1.0.6\"", 0, ""},
      {"1.0.5", "\"1.1.0\"", 3, ""},
      {"1.9.0", "\"2.0.0\"", 2, ""},
      {"2.0.0", "\"1.5.0\"", 0, ""},
      {"1.0.5", "\"1.0\"", 0, "VersionCheckRecv Version error"},
      {"1.0.5", "\"1.0.5 \"", 0, ""},        // not equal, then no newer number
      {"1.0.5", " \"1.\\u0031.0\"\n", 3, ""},  // JSON escapes and white space
      {"1.0.5", "\"x.1.0\"", 0, ""},          // not a number: silently nothing
      {"1.0.5", "\"1.1.x\"", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.app) + " vs " + c.body);
    server.Set(kPath, {200, c.body, false});
    const std::string out = LaunchAndCheck(c.app);
    EXPECT_EQ(ClsData::G_Common01Type, c.popup);
    EXPECT_EQ(ClsData::G_UpGradeFlag, c.popup != 0);
    for (const char* line : {"VersionCheckRecv No New Version", "VersionCheckRecv Version error"})
      EXPECT_EQ(out.find(line) != std::string::npos, std::string(c.line) == line) << line;
    if (c.popup != 0) {
      const Node* text = runtime->scene().Find("txtPopupCom01");
      ASSERT_NE(text, nullptr);
      EXPECT_EQ(text->Get<Text>()->text, ClsData::G_Lang_S.at(c.popup == 2 ? 55 : 56));
    }
    EndGame();
  }
}

TEST_F(VersionCheckTest, AnswersThatAreNoVersionAreIgnored) {
  const std::string longest = "1.1." + std::string(28, '0');  // 32 characters: still a version
  struct Case {
    int status;
    std::string body;
    int popup;
  };
  const Case cases[] = {
      {200, "\"" + longest + "\"", 3},
      {200, "\"" + longest + "0\"", 0},  // 33 characters
      {404, "\"1.1.0\"", 0},
      {500, "\"1.1.0\"", 0},
      {204, "", 0},
      {200, "null", 0},
      {200, "1.1", 0},                 // a number, not a text
      {200, "\"1.1.0\" \"2.0.0\"", 0},  // more than one value
      {200, "\"1.1.0", 0},             // unterminated
      {200, "\"1.1.0\\q\"", 0},        // unknown escape
      {200, "\"1.1.0\\n\"", 0},        // a control character is no version
      {200, "{\"v\": \"1.1.0\"}", 0},
      {200, "\"" + std::string(5000, '1') + "\"", 0},  // far too long a body
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.status) + " " + c.body.substr(0, 40));
    server.Set(kPath, {c.status, c.body, false});
    LaunchAndCheck("1.0.5");
    EXPECT_EQ(ClsData::G_Common01Type, c.popup);
    EndGame();
  }
}

TEST_F(VersionCheckTest, AsksForTheVersionEntryUnderTheDatabase) {
  struct Case {
    std::string db;
    const char* request;
  };
  const Case cases[] = {
      {server.url(), "GET /Fversion.json"},
      {server.url() + "/", "GET /Fversion.json"},
      {server.url() + "/games/mk", "GET /games/mk/Fversion.json"},
  };
  for (const Case& c : cases) {
    ServiceSettings::remoteDb = c.db;
    const size_t before = server.Requests().size();
    LaunchAndCheck("1.0.0");
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), before + 1);
    EXPECT_EQ(requests.back(), c.request);
    EndGame();
  }
}

TEST_F(VersionCheckTest, NoDatabaseMeansNoCheck) {
  ServiceSettings::remoteDb.clear();
  LaunchWithFake();
  EXPECT_FALSE(gm().VersionCheckRunning());
  gm().VersionCheck();
  EXPECT_FALSE(gm().VersionCheckRunning());
  Frames(5);
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(VersionCheckTest, AServerThatNeverAnswersTimesOutAndTheGameGoesOn) {
  server.Set(kPath, {200, "", true});
  ServiceSettings::versionConnectTimeoutMs = 300;
  ServiceSettings::versionTotalTimeoutMs = 300;
  LaunchAndCheck("1.0.5");
  EXPECT_EQ(ClsData::G_Common01Type, 0);
  EXPECT_FALSE(ClsData::G_UpGradeFlag);
  // Frames ran all along: the sign-in was asked for, and the game still answers.
  EXPECT_EQ(fake.authCalls, 1);
  StartPlaying();
  EXPECT_TRUE(ClsData::G_GameStartFlag);
}

TEST_F(VersionCheckTest, TheGameCanEndWhileTheRequestHangs) {
  server.Set(kPath, {200, "", true});
  ServiceSettings::versionTotalTimeoutMs = 60000;
  LaunchWithFake();
  for (int i = 0; i < 200 && server.Requests().empty(); ++i) {
    Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_EQ(server.Requests().size(), 1u);
  ASSERT_TRUE(gm().VersionCheckRunning());
  EndGame();  // the game ends first; the request is called off
  for (int i = 0; i < 1000 && server.ClosedByClient() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(server.ClosedByClient(), 1);
}

TEST_F(VersionCheckTest, AnUnreachableDatabaseEndsQuietly) {
  int port = 0;
  {
    TinyHttpServer gone;  // a port that was free a moment ago and is closed now
    port = std::stoi(gone.url().substr(gone.url().rfind(':') + 1));
  }
  ServiceSettings::remoteDb = "http://127.0.0.1:" + std::to_string(port);
  LaunchAndCheck("1.0.5");
  EXPECT_EQ(ClsData::G_Common01Type, 0);
}

TEST_F(VersionCheckTest, AcceptingTheUpdateOpensTheStorePageSavesAndQuits) {
  server.Set(kPath, {200, "\"1.1.0\"", false});
  LaunchAndCheck("1.0.5");
  ASSERT_EQ(ClsData::G_Common01Type, 3);
  bool quitHandlersRan = false;  // where the game's files are written on a quit
  runtime->onQuit.push_back([&] { quitHandlersRan = true; });

  Tap("ClsClick.PopupCom01OKClick");
  EXPECT_EQ(host->openedUrls, (std::vector<std::string>{ServiceSettings::appUrl}));
  EXPECT_TRUE(quitHandlersRan);
  EXPECT_TRUE(host->quitCalled);
  EXPECT_EQ(ClsData::G_Common01Type, 0);
  EXPECT_FALSE(ClsData::G_UpGradeFlag);
}

TEST_F(VersionCheckTest, DeclinedOfferLetsTheStartButtonWork) {
  server.Set(kPath, {200, "\"1.1.0\"", false});
  LaunchAndCheck("1.0.5");
  ASSERT_TRUE(ClsData::G_UpGradeFlag);
  ClsBtnClick::main->PanStartClick();
  EXPECT_FALSE(ClsData::G_GameStartFlag) << "the start waits while the offer is open";
  Tap("ClsClick.PopupMessageClick.1");
  EXPECT_FALSE(ClsData::G_UpGradeFlag);
  EXPECT_TRUE(host->openedUrls.empty());
  StartPlaying();
  EXPECT_TRUE(ClsData::G_GameStartFlag);
}

TEST(JsonString, DecodesEscapes) {
  struct Case {
    const char* json;
    std::optional<std::string> value;
  };
  const Case cases[] = {
      {"\"1.4.2\"", "1.4.2"},
      {"  \"a\\\"b\\\\c\\/d\"\r\n", "a\"b\\c/d"},
      {"\"\\u00e9\\u4e2d\"", "\xc3\xa9\xe4\xb8\xad"},
      {"\"\\ud83d\\ude00\"", "\xf0\x9f\x98\x80"},  // a surrogate pair
      {"\"\"", ""},
      {"\"\\ud83d\"", std::nullopt},  // half a pair
      {"\"\\ude00\"", std::nullopt},
      {"\"\\u12g4\"", std::nullopt},
      {"\"a\tb\"", std::nullopt},     // raw control character
      {"'1.0.0'", std::nullopt},
      {"\"a\"b", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeJsonString(c.json), c.value) << c.json;
}

}  // namespace
}  // namespace mk::test
