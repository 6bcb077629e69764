// The worker-thread GET under the version check.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "platform/http.h"
#include "support/TinyHttpServer.h"

namespace mk::test {
namespace {

// Polls a worker-thread GET from the test thread and checks the ways it can end: with an answer,
// with a failure, or by being destroyed half-way. Await calls Take every 2 ms until an answer
// comes; after 20 s it records a failure and returns a default response. The requests go mostly to
// the fixture's local server, whose paths are set before the request that asks for them is made.
HttpResponse Await(HttpGet& get) {
  // A bound on a broken request only; the time-outs end a sound one long before.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < giveUp) {
    if (std::optional<HttpResponse> r = get.Take()) return *r;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ADD_FAILURE() << "no answer";
  return {};
}

class HttpGetTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.ok()); }
  TinyHttpServer server;
  HttpOptions options;
};

TEST_F(HttpGetTest, DeliversStatusAndBodyOnce) {
  struct Case {
    int status;
    std::string body;
  };
  const Case cases[] = {{200, "\"1.4.2\""}, {404, "missing"}, {500, ""}};
  for (const Case& c : cases) {
    server.Set("/v", {c.status, c.body, false});
    HttpGet get(server.url() + "/v", options);
    const HttpResponse r = Await(get);
    EXPECT_TRUE(r.received);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.body, c.body);
    EXPECT_TRUE(get.Finished());
    // Await has already taken the answer, so a second Take finds none although Finished stays
    // true.
    EXPECT_FALSE(get.Take()) << "an answer is handed over once";
  }
}

TEST_F(HttpGetTest, FailuresComeBackAsNoAnswer) {
  server.Set("/big", {200, std::string(2000, 'x'), false});
  server.Set("/hang", {200, "", true});
  options.maxBodyBytes = 1000;
  options.connectTimeoutMs = options.totalTimeoutMs = 300;
  // In order: a 2000-byte body over the limit of 1000, an answer that never comes within 300 ms, a
  // scheme other than http, and a port where no listener is expected.
  for (const std::string& url : {server.url() + "/big", server.url() + "/hang", std::string("ftp://127.0.0.1/x"),
                                std::string("http://127.0.0.1:1/")}) {
    HttpGet get(url, options);
    const HttpResponse r = Await(get);
    EXPECT_FALSE(r.received) << url;
    EXPECT_FALSE(r.error.empty()) << url;
  }
}

TEST_F(HttpGetTest, EndingItCallsTheRequestOff) {
  server.Set("/hang", {200, "", true});
  options.totalTimeoutMs = 60000;
  {
    HttpGet get(server.url() + "/hang", options);
    // Waits up to 400 x 5 ms = 2 s for the request to arrive. Ending the GET earlier could leave
    // no connection whose closing the server could count.
    for (int i = 0; i < 400 && server.Requests().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_FALSE(get.Finished());
  }
  // At most about 5 s of waiting against a time-out of 60 s, so a close seen here comes from the
  // destructor.
  for (int i = 0; i < 1000 && server.ClosedByClient() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(server.ClosedByClient(), 1) << "the connection was closed long before its time-out";
}

}  // namespace
}  // namespace mk::test
