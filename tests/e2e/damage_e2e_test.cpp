// Damaged save files through the game binary: each kind of file, damaged in each way a disk or
// a hand can damage it, is read by the next launch without a crash; every good record stays in
// its place through the next save, the other files are untouched, the damaged file is kept
// aside and the error log names the file and the line.

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/state/ClsData.h"
#include "game/state/ClsEncrypt.h"
#include "game/state/SaveFileNames.h"
#include "game/state/SaveRecords.h"
#include "platform/cipher.h"
#include "platform/files.h"
#include "support/RunGame.h"
#include "support/TempDir.h"

namespace mk::test {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// A file kind: where it lives, whether it holds many records, which fields to damage, and
// the part of a record that two launches of a few seconds leave as it was.
struct FileKind {
  const char* name;
  std::string file;
  bool multi;
  size_t shortest;              // a line shorter than this is no record
  size_t negativeAt, negativeWidth, letterAt;  // a field to make negative, one to put a letter in
  std::function<std::string(const std::string&)> stable;
};

const FileKind kKinds[] = {
    {"cells", savefile::CellFile(0), true, 145, 100, 5, 20, [](const std::string& r) { return r.substr(0, 55); }},
    {"research", savefile::kResearchList, true, 70, 60, 10, 15, [](const std::string& r) { return r.substr(0, 20); }},
    {"factories", savefile::kFactoryList, true, 100, 130, 10, 15, [](const std::string& r) { return r.substr(0, 20); }},
    {"gameinfo", savefile::kGameInfo, false, 156, 0, 50, 100, [](const std::string& r) { return r.substr(100, 6); }},
    {"adtimer", savefile::kAdTimer, false, 144, 0, 10, 30,
     [](const std::string& r) { return r.substr(30, 5) + r.substr(55, 5) + r.substr(80, 5) + r.substr(105, 5); }},
    {"settings", savefile::kSettings, false, 1, 2, 1, 2, [](const std::string& r) { return r; }},
};

std::string Encipher(const std::string& plain) { return ClsEncrypt::Encrypt_AES(plain); }

// The same cipher under another key: what a file of another build looks like.
std::string EncipherWithOtherKey(const std::string& plain) {
  const unsigned char key[16] = {'W', 'r', 'o', 'n', 'g', 'K', 'e', 'y', 'W', 'r', 'o', 'n', 'g', 'K', 'e', 'y'};
  unsigned char iv[16];
  RAND_bytes(iv, sizeof iv);
  std::string out(plain.size() + 32, '\0');
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  int n1 = 0, n2 = 0;
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key, iv);
  EVP_EncryptUpdate(ctx.get(), o, &n1, reinterpret_cast<const unsigned char*>(plain.data()), int(plain.size()));
  EVP_EncryptFinal_ex(ctx.get(), o + n1, &n2);
  out.resize(size_t(n1 + n2));
  return Base64Encode(std::string(reinterpret_cast<char*>(iv), 16) + out);
}

std::string Join(const Lines& lines, const char* brk = "\n") {
  std::string s;
  for (const std::string& l : lines) s += l + brk;
  return s;
}

// One way of damaging a file. `raw` are its stored lines, `plain` the same deciphered; the
// result is the file's new content. `line` is the line it damages (-1: the whole file).
struct Damage {
  const char* name;
  int line;
  bool loggedAsDamage;
  bool keepsRecord;  // a file of one record still holds it whole
  std::function<std::string(const FileKind&, Lines raw, Lines plain, int at)> apply;
};

const Damage kDamages[] = {
    {"cut_line", 0, true, false, [](auto&, Lines raw, Lines, int at) { raw[at].resize(raw[at].size() / 2); return Join(raw); }},
    {"flipped_cipher_block", 0, true, false,
     [](auto&, Lines raw, Lines, int at) {
       std::string bytes = Base64Decode(raw[at]);
       bytes[20] = char(bytes[20] ^ 0x5a);
       raw[at] = Base64Encode(bytes);
       return Join(raw);
     }},
    {"nul_bytes", 0, true, false,
     [](auto&, Lines raw, Lines plain, int at) {
       plain[at].replace(0, 1, 1, '\0');
       raw[at] = Encipher(plain[at]);
       return Join(raw);
     }},
    {"invalid_utf8", 0, true, false,
     [](auto&, Lines raw, Lines plain, int at) {
       plain[at][0] = '\xff';
       raw[at] = Encipher(plain[at]);
       return Join(raw);
     }},
    {"short_record", 0, true, false,
     [](const FileKind& k, Lines raw, Lines plain, int at) {
       raw[at] = Encipher(plain[at].substr(0, k.shortest - 1));
       return Join(raw);
     }},
    {"long_record", 0, true, false,
     [](auto&, Lines raw, Lines plain, int at) {
       raw[at] = Encipher(plain[at] + "12345");
       return Join(raw);
     }},
    {"negative_field", 0, true, false,
     [](const FileKind& k, Lines raw, Lines plain, int at) {
       // "-0...01": negative, whatever the field held.
       plain[at].replace(k.negativeAt, k.negativeWidth, std::string(k.negativeWidth - 1, '0') + "1");
       plain[at][k.negativeAt] = '-';
       raw[at] = Encipher(plain[at]);
       return Join(raw);
     }},
    {"overlong_field", 0, true, false,
     [](auto&, Lines raw, Lines plain, int at) {
       raw[at] = Encipher("9" + plain[at]);
       return Join(raw);
     }},
    {"letter_in_field", 0, true, false,
     [](const FileKind& k, Lines raw, Lines plain, int at) {
       plain[at][k.letterAt] = 'x';
       raw[at] = Encipher(plain[at]);
       return Join(raw);
     }},
    {"wrong_key", -1, true, false,
     [](auto&, Lines raw, Lines plain, int) {
       for (size_t i = 0; i < raw.size(); ++i) raw[i] = EncipherWithOtherKey(plain[i]);
       return Join(raw);
     }},
    {"empty_file", -1, true, false, [](auto&, Lines, Lines, int) { return std::string(); }},
    {"missing_lines", -2, true, false,
     [](auto&, Lines raw, Lines, int) {
       raw.resize(raw.size() / 2);
       return Join(raw);
     }},
    {"extra_lines", -3, true, true,
     [](auto&, Lines raw, Lines, int) {
       raw.push_back(Encipher("0"));
       raw.push_back(raw.front());
       return Join(raw);
     }},
    {"crlf_endings", -3, false, true, [](auto&, Lines raw, Lines, int) { return Join(raw, "\r\n"); }},
};

// The pristine data folder every case starts from: a game played for half a minute, its
// files saved often enough that each one has a previous save beside it.
class Pristine {
 public:
  static const std::string& Data() {
    static Pristine p;
    return p.data_;
  }

 private:
  Pristine() {
    data_ = dir_.path() + "/Data";
    const std::string script = dir_.path() + "/play.txt";
    std::ofstream(script) << "tap ClsBtnClick.PanStartClick\nwait 0.5\n"
                             "tap PopupManager.PopManagerPopuppan02040004CancelClick.pan02040006\nwait 0.5\n"
                             // Each write on disk before the next (a pause waits for the disk): two
                             // writes of the settings give them a previous save.
                             "tap ClsBtnClick.Btn0202SetClick\nwait 0.5\ntap toggleBGM\nbackground 1\n"
                             "tap toggleBGM\nbackground 1\nwait 21\nbackground 1\nbackground 1\nquit\n";
    const RunResult r = RunGame("--headless --data-dir " + dir_.path() +
                                " --system-lang en --clock \"2026-03-01 10:00:00\" --script " + script);
    EXPECT_EQ(r.exitCode, 0) << r.output;
  }
  TempDir dir_;
  std::string data_;
};

// The next launch: it starts, writes the settings twice and goes to the background, so that
// every kind of file is read and written again. "" when it ran well, else what it printed.
std::string PlayAgain(const std::string& dir) {
  const std::string script = dir + "/again.txt";
  std::ofstream(script) << "tap ClsBtnClick.PanStartClick\nwait 0.5\ntap ClsBtnClick.Btn0202SetClick\nwait 0.5\n"
                           "tap toggleBGM\nwait 0.2\ntap toggleBGM\nwait 0.2\nbackground 1\nquit\n";
  const RunResult r =
      RunGame("--headless --data-dir " + dir + " --system-lang en --clock \"2026-03-01 10:05:00\" --script " + script);
  return r.exitCode == 0 ? "" : "exit " + std::to_string(r.exitCode) + ": " + r.output;
}

struct Case {
  const FileKind* kind;
  const Damage* damage;
};

class DamageE2E : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override { ClsData::G_EncryptFlag = true; }
  static Lines Plain(const std::string& path) { return SaveFile::Read(path).value_or(Lines{}); }
  TempDir dir;
};

TEST_P(DamageE2E, CostsOnlyWhatIsDamaged) {
  const FileKind& kind = *GetParam().kind;
  const Damage& damage = *GetParam().damage;
  const std::string& pristine = Pristine::Data();
  ASSERT_TRUE(files::Exists(SaveFile::PreviousOf(pristine + kind.file))) << "every file has a previous save";
  const std::string data = dir.path() + "/Data";
  fs::copy(pristine, data, fs::copy_options::recursive);
  fs::remove(data + "/ErrorLog.log");

  const std::string path = data + kind.file;
  const Lines raw = files::ReadLines(path);
  const Lines plain = Plain(path);
  ASSERT_FALSE(plain.empty());
  // Many-record files are damaged in their third line; a file of one record in its only one.
  const int at = kind.multi ? 2 : 0;
  std::ofstream(path, std::ios::binary | std::ios::trunc) << damage.apply(kind, raw, plain, at);

  std::vector<Lines> others;
  for (const FileKind& k : kKinds) others.push_back(Plain(data + k.file));

  ASSERT_EQ(PlayAgain(dir.path()), "");

  // Every good record is where it was, after the next launch and its saves. A damaged record
  // of a file of many is free to take its default; one of a file of one record comes back
  // from the previous save.
  const bool fromPrevious = damage.line == -1 || (!kind.multi && !damage.keepsRecord);
  const Lines expected = fromPrevious ? Plain(SaveFile::PreviousOf(pristine + kind.file)) : plain;
  const Lines after = Plain(path);
  ASSERT_FALSE(after.empty());
  const size_t expectLines = kind.multi ? plain.size() : 1;
  ASSERT_GE(after.size(), expectLines);
  for (size_t i = 0; i < expectLines; ++i) {
    const bool lost = kind.multi && ((damage.line >= 0 && int(i) == at) || (damage.line == -2 && i >= plain.size() / 2));
    if (lost) continue;
    EXPECT_EQ(kind.stable(after[i]), kind.stable(expected[i])) << "record " << i;
  }
  // The other files are as they were, record by record.
  for (size_t k = 0; k < std::size(kKinds); ++k) {
    if (&kKinds[k] == &kind) continue;
    const Lines now = Plain(data + kKinds[k].file);
    ASSERT_EQ(now.size(), others[k].size()) << kKinds[k].name;
    for (size_t i = 0; i < now.size(); ++i)
      EXPECT_EQ(kKinds[k].stable(now[i]), kKinds[k].stable(others[k][i])) << kKinds[k].name << " record " << i;
  }
  // Set aside before it was replaced, and named in the log with its line.
  const std::string log = files::Exists(data + "/ErrorLog.log") ? ReadAll(data + "/ErrorLog.log") : "";
  EXPECT_EQ(files::Exists(SaveFile::DamagedOf(path)), damage.loggedAsDamage) << log;
  if (damage.loggedAsDamage) {
    EXPECT_NE(log.find(kind.file + " is damaged"), std::string::npos) << log;
    if (damage.line >= 0) {
      EXPECT_NE(log.find("line " + std::to_string(at + 1)), std::string::npos) << log;
    }
  } else {
    EXPECT_EQ(log.find("is damaged"), std::string::npos) << log;
  }
}

std::vector<Case> AllCases() {
  std::vector<Case> cases;
  for (const FileKind& k : kKinds)
    for (const Damage& d : kDamages) cases.push_back({&k, &d});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Files, DamageE2E, ::testing::ValuesIn(AllCases()), [](const auto& info) {
  return std::string(info.param.kind->name) + "_" + info.param.damage->name;
});

// What is in the file's place is not a file of the game: no file, a folder, a link, a file far
// larger than any the game writes. The previous save stands in, and the thing is moved aside.
class NotAFileE2E : public ::testing::TestWithParam<const FileKind*> {
 protected:
  void SetUp() override { ClsData::G_EncryptFlag = true; }
  static Lines Plain(const std::string& path) { return SaveFile::Read(path).value_or(Lines{}); }
  TempDir dir;
};

TEST_P(NotAFileE2E, IsMovedAsideAndThePreviousSaveStandsIn) {
  const FileKind& kind = *GetParam();
  for (const char* what : {"folder", "link", "huge"}) {
    SCOPED_TRACE(what);
    fs::remove_all(dir.path() + "/Data");
    const std::string data = dir.path() + "/Data";
    fs::copy(Pristine::Data(), data, fs::copy_options::recursive);
    fs::remove(data + "/ErrorLog.log");
    const std::string path = data + kind.file;
    const Lines plain = Plain(SaveFile::PreviousOf(path));
    fs::rename(path, dir.path() + "/elsewhere");
    if (what == std::string("folder")) {
      fs::create_directory(path);
      std::ofstream(path + "/inside") << "x";
    } else if (what == std::string("link")) {
      fs::create_symlink(dir.path() + "/elsewhere", path);
    } else {
      std::ofstream(path, std::ios::binary) << "junk";
      fs::resize_file(path, 200u << 20);  // sparse: 200 MB that cost no disk
    }
    ASSERT_EQ(PlayAgain(dir.path()), "");
    const Lines after = Plain(path);
    ASSERT_EQ(files::KindOf(path), files::Kind::Regular);
    ASSERT_EQ(after.size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i) EXPECT_EQ(kind.stable(after[i]), kind.stable(plain[i])) << i;
    EXPECT_NE(files::KindOf(SaveFile::DamagedOf(path)), files::Kind::Missing);
    const std::string log = ReadAll(data + "/ErrorLog.log");
    EXPECT_NE(log.find(kind.file + " is damaged"), std::string::npos) << log;
    EXPECT_NE(log.find("read from the previous save"), std::string::npos) << log;
  }
}

INSTANTIATE_TEST_SUITE_P(Files, NotAFileE2E,
                         ::testing::Values(&kKinds[0], &kKinds[1], &kKinds[2], &kKinds[3], &kKinds[4], &kKinds[5]),
                         [](const auto& info) { return std::string(info.param->name); });

}  // namespace
}  // namespace mk::test
