#include "game/state/SaveRecords.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "game/state/ClsData.h"
#include "platform/files.h"
#include "platform/writer_thread.h"

namespace mk {
namespace {

std::string ReadAllText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

using Lines = std::vector<std::string>;

std::string Zeros(size_t n) { return std::string(n, '0'); }

TEST(SaveRecordsFormat, FieldsAreZeroPadded) {
  EXPECT_EQ(FmtInt(5, 2), "05");
  EXPECT_EQ(FmtInt(0, 1), "0");
  EXPECT_EQ(FmtInt(79, 4), "0079");
  EXPECT_EQ(FmtInt(INT_MAX, 10), "2147483647");

  EXPECT_EQ(FmtDecimal(Decimal::Parse("1234.5"), 50), Zeros(46) + "1235");
  EXPECT_EQ(FmtDecimal(Decimal::Parse("1234.49"), 50), Zeros(46) + "1234");
  EXPECT_EQ(FmtDecimal(Decimal(100000), 30), Zeros(24) + "100000");
  EXPECT_EQ(FmtDecimal(Decimal::MaxValue(), 29), "79228162514264337593543950335");
  EXPECT_EQ(FmtDecimal(Decimal::Parse("-0.4"), 3), "000");  // rounds to zero, which fits

  EXPECT_EQ(FmtFloat(3600.4f, 20), Zeros(16) + "3600");
  EXPECT_EQ(FmtFloat(0.5f, 10), "0000000001");  // halves away from zero, not to even
  EXPECT_EQ(FmtFloat(2.5f, 10), "0000000003");
  EXPECT_EQ(FmtFloat(432000.0f, 10), "0000432000");
  EXPECT_EQ(FmtFloat(16777216.0f, 20), Zeros(12) + "16777216");
}

TEST(SaveRecordsFormat, ValuesThatDoNotFitThrow) {
  EXPECT_THROW(FmtInt(100, 2), RecordError);
  EXPECT_THROW(FmtInt(-1, 2), RecordError);
  EXPECT_THROW(FmtInt(-1, 5), RecordError);
  EXPECT_THROW(FmtInt(1, 0), RecordError);

  EXPECT_THROW(FmtDecimal(Decimal(1000), 3), RecordError);
  EXPECT_THROW(FmtDecimal(Decimal::Parse("999.5"), 3), RecordError);  // rounding adds a digit
  EXPECT_THROW(FmtDecimal(Decimal(-1), 50), RecordError);

  EXPECT_THROW(FmtFloat(99.5f, 2), RecordError);
  EXPECT_THROW(FmtFloat(1e20f, 20), RecordError);
  EXPECT_THROW(FmtFloat(-1.0f, 10), RecordError);
  EXPECT_THROW(FmtFloat(std::numeric_limits<float>::infinity(), 20), RecordError);
  EXPECT_THROW(FmtFloat(std::numeric_limits<float>::quiet_NaN(), 20), RecordError);
}

TEST(SaveRecordsCut, IntegersParseLikeInvariantIntParse) {
  const struct {
    std::string line;
    size_t start, length;
    int value;
  } good[] = {
      {"ab-1cd", 2, 2, -1}, {"0079", 0, 4, 79},         {"+7", 0, 2, 7},
      {" 12\t", 0, 4, 12},  {"2147483647", 0, 10, INT_MAX}, {"-2147483648", 0, 11, INT_MIN},
  };
  for (const auto& c : good) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(CutInt(c.line, c.start, c.length), c.value);
  }
  const struct {
    std::string line;
    size_t start, length;
  } bad[] = {
      {"12", 1, 2},  {"12", 3, 1},   {"", 0, 1},    {"1a", 0, 2},         {"  ", 0, 2},
      {"-", 0, 1},   {"1 2", 0, 3},  {"- 1", 0, 3}, {"2147483648", 0, 10}, {"-2147483649", 0, 11},
      {"1.0", 0, 3}, {"0x1F", 0, 4}, {"12", 0, 0},
  };
  for (const auto& c : bad) {
    SCOPED_TRACE(c.line);
    EXPECT_THROW(CutInt(c.line, c.start, c.length), RecordError);
  }
}

TEST(SaveRecordsCut, FloatsAndDecimals) {
  EXPECT_EQ(CutFloat("xx" + Zeros(16) + "3600", 2, 20), 3600.0f);
  EXPECT_EQ(CutFloat("-1", 0, 2), -1.0f);
  EXPECT_EQ(CutFloat(" 2.5 ", 0, 5), 2.5f);
  EXPECT_EQ(CutFloat("1e3", 0, 3), 1000.0f);
  for (const std::string bad : {"", "abc", "1e", ".", "-", "inf", "nan", "1,000", "1 2", "0x10"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(CutFloat(bad, 0, bad.size()), RecordError);
  }
  EXPECT_THROW(CutFloat("123", 1, 3), RecordError);
  EXPECT_THROW(CutFloat("1e39", 0, 4), RecordError);  // out of a float's range

  const std::string money = Zeros(45) + "100000" + "xyz";
  EXPECT_EQ(CutDecimal(money, 1, 50), Decimal(100000));
  EXPECT_THROW(CutDecimal(money, 10, 50), RecordError);  // runs past the end
  EXPECT_THROW(CutDecimal(money, 3, 50), RecordError);   // takes in "xyz"
  EXPECT_THROW(CutDecimal("", 0, 0), RecordError);
}

class SaveFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_flag_ = ClsData::G_EncryptFlag;
    ClsData::G_EncryptFlag = true;
    char tmpl[] = "/tmp/mk-save-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    path_ = dir_ + "/wese54s67gg89vssdvbkz.icfg";
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    ClsData::G_EncryptFlag = saved_flag_;
  }

  // A game-info style record: 176 digits.
  static std::string Record() {
    return FmtDecimal(Decimal(100000), 50) + FmtDecimal(Decimal(0), 50) + FmtInt(2, 2) + FmtInt(79, 4) +
           FmtDecimal(Decimal(250000), 50) + FmtFloat(3600.4f, 20);
  }

  std::string dir_, path_;

 private:
  bool saved_flag_ = true;
};

TEST_F(SaveFileTest, RoundTripEnciphered) {
  const Lines records = {Record(), "", "05"};
  SaveFile::Write(path_, records);
  const Lines stored = files::ReadLines(path_);
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored[0].size(), 280u);
  EXPECT_EQ(stored[1].size(), 44u);
  EXPECT_NE(stored[2], records[2]);
  EXPECT_EQ(SaveFile::Read(path_), records);
  EXPECT_EQ(CutInt(SaveFile::Read(path_)->at(0), 100, 2), 2);
}

TEST_F(SaveFileTest, RoundTripPlainWhenCipherIsOff) {
  ClsData::G_EncryptFlag = false;
  const Lines records = {Record(), "", "05"};
  SaveFile::Write(path_, records);
  EXPECT_EQ(files::ReadLines(path_), records);
  std::ifstream in(path_, std::ios::binary);
  const std::string raw((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(raw, records[0] + "\n\n05\n");
  EXPECT_EQ(SaveFile::Read(path_), records);
}

TEST_F(SaveFileTest, DamagedLineReadsAsEmpty) {
  SaveFile::Write(path_, {"0001", "0002"});
  Lines stored = files::ReadLines(path_);
  ASSERT_EQ(stored.size(), 2u);
  stored[0].erase(10, 1);
  files::WriteAtomic(path_, stored[0] + "\r\n" + stored[1] + "\r\n");
  EXPECT_EQ(SaveFile::Read(path_), (Lines{"", "0002"}));
}

TEST_F(SaveFileTest, MissingFileIsNotAFailure) {
  EXPECT_EQ(SaveFile::Read(path_), std::nullopt);
  EXPECT_THROW(SaveFile::Read(dir_), FileError);  // exists, but cannot be read as a file
}

TEST_F(SaveFileTest, FailedWriteLeavesThePreviousSave) {
  SaveFile::Write(path_, {"0001"});
  EXPECT_THROW(SaveFile::Write(dir_ + "/no-such-folder/f.icfg", {"0001"}), FileError);

  // With the cipher off a record holding a break would become two records.
  ClsData::G_EncryptFlag = false;
  EXPECT_THROW(SaveFile::Write(path_, {"00\n01"}), RecordError);
  ClsData::G_EncryptFlag = true;
  EXPECT_EQ(SaveFile::Read(path_), Lines{"0001"});
}

// Generations: a good file is kept as the previous save; a damaged one is set aside once; a
// wholly damaged file is read from its previous save.
TEST_F(SaveFileTest, GenerationsKeepTheLastGoodSave) {
  static const RecordLayout kLayout{{{"a", 0, 4}, {"b", 4, 4}}, 8, 8, 4};
  ClsData::G_RootPAthpersistentDataPath = dir_;  // where the error log goes
  auto read = [&] {
    SaveReader r(path_, kLayout);
    const mk::Record* rec = r.SingleRecord();
    const int a = rec ? rec->Int(0, -1) : -1;
    r.Finish("Test::Read=", "");
    return a;
  };
  SaveFile::StartLaunch(dir_);
  SaveFile::Write(path_, {"00010001"});
  EXPECT_FALSE(files::Exists(SaveFile::PreviousOf(path_))) << "nothing earlier to keep";
  SaveFile::Write(path_, {"00020002"});
  EXPECT_EQ(SaveFile::Read(SaveFile::PreviousOf(path_)), Lines{"00010001"});

  // The disk loses the file: the previous save stands in, and the next save sets the damaged
  // file aside instead of making it the previous save.
  files::WriteAtomic(path_, "!!\n");
  SaveFile::StartLaunch(dir_);
  EXPECT_EQ(read(), 1);
  SaveFile::Write(path_, {"00030003"});
  EXPECT_EQ(files::ReadLines(SaveFile::DamagedOf(path_)), Lines{"!!"});
  EXPECT_EQ(SaveFile::Read(SaveFile::PreviousOf(path_)), Lines{"00010001"});
  SaveFile::Write(path_, {"00040004"});
  EXPECT_EQ(SaveFile::Read(SaveFile::PreviousOf(path_)), Lines{"00030003"});
  EXPECT_FALSE(files::Exists(SaveFile::DamagedOf(path_) + "-2")) << "set aside once";

  // Nothing to fall back on: the reader says so, and a second damage keeps the first aside too.
  files::WriteAtomic(path_, "??\n");
  files::Remove(SaveFile::PreviousOf(path_));
  SaveFile::StartLaunch(dir_);
  EXPECT_EQ(read(), -1);
  SaveFile::Write(path_, {"00050005"});
  EXPECT_EQ(files::ReadLines(SaveFile::DamagedOf(path_) + "-2"), Lines{"??"});

  // A folder in the file's place is moved away so that the save can land.
  SaveFile::Remove(path_);
  ASSERT_EQ(::mkdir(path_.c_str(), 0755), 0);
  SaveFile::StartLaunch(dir_);
  EXPECT_EQ(read(), -1);
  SaveFile::Write(path_, {"00060006"});
  EXPECT_EQ(SaveFile::Read(path_), Lines{"00060006"});
  EXPECT_EQ(files::KindOf(SaveFile::DamagedOf(path_) + "-3"), files::Kind::Other);
}

TEST_F(SaveFileTest, ReaderNamesTheFileTheLineAndTheFieldOnce) {
  static const RecordLayout kLayout{{{"count", 0, 4, FieldType::Int, 0, 50},
                                     {"money", 4, 10, FieldType::Decimal},
                                     {"seconds", 14, 4, FieldType::Seconds}},
                                    14, 18, 8};
  ClsData::G_RootPAthpersistentDataPath = dir_;
  SaveFile::StartLaunch(dir_);
  SaveFile::Write(path_, {"00070000000100",          // older layout: no seconds
                          "0051-000000001" "0012",   // count too large, money negative
                          "00070000000100" "99999",  // longer than a record
                          "0007",                    // too short
                          "00070000000100" "12x4"});
  const struct {
    size_t line;
    bool readable, good;
    int count;
  } expect[] = {{0, true, true, 7}, {1, true, false, -1}, {2, true, false, 7}, {3, false, false, -1}, {4, true, false, 7}};
  for (int pass = 0; pass < 2; ++pass) {
    SaveReader r(path_, kLayout);
    ASSERT_EQ(r.records().size(), 5u);
    for (const auto& e : expect) {
      SCOPED_TRACE(e.line);
      const mk::Record& rec = r.records()[e.line];
      EXPECT_EQ(rec.readable, e.readable);
      EXPECT_EQ(rec.Good(), e.good);
      EXPECT_EQ(rec.Int(0, -1), e.count);
    }
    EXPECT_FALSE(r.records()[0].Present(2));
    EXPECT_EQ(r.records()[4].Seconds(2, -1.f), -1.f);
    r.Finish("Test::Read=", "what the game did");
  }
  const std::string log = ReadAllText(dir_ + "/ErrorLog.log");
  EXPECT_EQ(log.find("Test::Read="), log.rfind("Test::Read=")) << "once a launch: " << log;
  for (const char* part : {"/wese54s67gg89vssdvbkz.icfg is damaged", "line 2 count \"0051\" is outside 0 to 50",
                           "line 2 money \"-000000001\" is negative", "line 3 is 19 characters long",
                           "line 4 is 4 characters long", "line 5 seconds \"12x4\" is not a number", "what the game did"})
    EXPECT_NE(log.find(part), std::string::npos) << part << " in " << log;
}

// Through the writer thread: the old file stays when the disk fails, the log says so under the
// caller's marker, and the next save of the file still happens.
TEST_F(SaveFileTest, TheWriterThreadReportsAFailedDiskAndWritesTheNextSave) {
  ClsData::G_RootPAthpersistentDataPath = dir_;
  SaveFile::StartLaunch(dir_);
  WriterThread writer;
  SaveFile::SetWriter(&writer);
  SaveFile::Write(path_, {"0001"}, "Test::Save error=");
  ASSERT_TRUE(SaveFile::Flush());
  // The disk refuses: the folder is not there.
  SaveFile::Write(dir_ + "/missing/f.icfg", {"0002"}, "Test::Save error=");
  SaveFile::Write(path_, {"0002"}, "Test::Save error=");
  EXPECT_TRUE(SaveFile::Flush());
  SaveFile::SetWriter(nullptr);
  EXPECT_EQ(SaveFile::Read(path_), Lines{"0002"});
  const std::string log = ReadAllText(dir_ + "/ErrorLog.log");
  EXPECT_NE(log.find("Test::Save error=cannot create a temporary file for " + dir_ + "/missing/f.icfg"),
            std::string::npos)
      << log;
}

}  // namespace
}  // namespace mk
