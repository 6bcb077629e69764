#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace mk {
namespace {

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/mk-files-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    ::chmod(dir_.c_str(), 0755);
    std::filesystem::remove_all(dir_);
  }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  void PutRaw(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }

  // Names in the folder, to see that no temporary file is left behind.
  std::set<std::string> Listing() const {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) names.insert(e.path().filename());
    return names;
  }

  std::string dir_;
};

using Lines = std::vector<std::string>;

TEST_F(FilesTest, ReadLinesSplitsOnEveryKindOfBreak) {
  const struct {
    const char* what;
    std::string content;
    Lines lines;
  } cases[] = {
      {"line feeds", "a\nbc\n", {"a", "bc"}},
      {"CR LF", "a\r\nbc\r\n", {"a", "bc"}},
      {"carriage returns", "a\rbc\r", {"a", "bc"}},
      {"mixed", "a\r\n\nb\rc\n", {"a", "", "b", "c"}},
      {"LF then CR is two breaks", "a\n\rb", {"a", "", "b"}},
      {"no break after the last line", "a\nbc", {"a", "bc"}},
      {"empty file", "", {}},
      {"one empty line", "\n", {""}},
      {"blank lines kept", "\r\r\n\n", {"", "", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PutRaw("f.txt", c.content);
    EXPECT_EQ(files::ReadLines(Path("f.txt")), c.lines);
  }
}

TEST_F(FilesTest, ReadLinesFailsWhenTheFileCannotBeRead) {
  EXPECT_THROW(files::ReadLines(Path("missing.txt")), FileError);
  EXPECT_THROW(files::ReadLines(dir_), FileError);  // a folder
}

TEST_F(FilesTest, WriteAtomicReplacesContentAndLeavesNoTemporaryFile) {
  const std::string p = Path("save.icfg");
  files::WriteAtomic(p, "old line one\nold line two\n");
  files::WriteAtomic(p, "new\n");
  EXPECT_EQ(files::ReadLines(p), Lines{"new"});
  EXPECT_EQ(Listing(), std::set<std::string>{"save.icfg"});
  files::WriteAtomic(p, "");
  EXPECT_EQ(files::ReadLines(p), Lines{});
}

TEST_F(FilesTest, WriteAtomicFailureKeepsOldState) {
  // The folder does not exist: nothing may be created anywhere.
  EXPECT_THROW(files::WriteAtomic(Path("no-such-folder/save.icfg"), "x\n"), FileError);
  EXPECT_TRUE(Listing().empty());

  // The target is a folder, so the final rename fails after the temporary file was
  // written: that file must be removed again and the folder left alone.
  std::filesystem::create_directory(Path("taken"));
  PutRaw("taken/inside", "keep\n");
  EXPECT_THROW(files::WriteAtomic(Path("taken"), "x\n"), FileError);
  EXPECT_EQ(Listing(), std::set<std::string>{"taken"});
  EXPECT_EQ(files::ReadLines(Path("taken/inside")), Lines{"keep"});
}

TEST_F(FilesTest, WriteAtomicIntoReadOnlyFolderKeepsOldContent) {
  if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
  const std::string p = Path("save.icfg");
  files::WriteAtomic(p, "old\n");
  ASSERT_EQ(::chmod(dir_.c_str(), 0555), 0);
  EXPECT_THROW(files::WriteAtomic(p, "new\n"), FileError);
  ::chmod(dir_.c_str(), 0755);
  EXPECT_EQ(files::ReadLines(p), Lines{"old"});
  EXPECT_EQ(Listing(), std::set<std::string>{"save.icfg"});
}

TEST_F(FilesTest, AppendCreatesAndGrows) {
  const std::string p = Path("ErrorLog.log");
  files::Append(p, "first\n");
  files::Append(p, "second");
  files::Append(p, " continued\n");
  EXPECT_EQ(files::ReadLines(p), (Lines{"first", "second continued"}));
  EXPECT_THROW(files::Append(Path("no-such-folder/log"), "x"), FileError);
}

TEST_F(FilesTest, ExistsCreateAndRemove) {
  const std::string sub = Path("Data/deeper");
  files::CreateDirectories(sub);
  files::CreateDirectories(sub);  // already there: fine
  EXPECT_TRUE(files::Exists(sub));

  const std::string p = sub + "/f";
  EXPECT_FALSE(files::Exists(p));
  files::Append(p, "x");
  EXPECT_TRUE(files::Exists(p));
  EXPECT_THROW(files::CreateDirectories(p), FileError);  // a file is in the way
  EXPECT_TRUE(files::Remove(p));
  EXPECT_FALSE(files::Exists(p));
  EXPECT_FALSE(files::Remove(p));
}

TEST_F(FilesTest, BoundedReadRefusesWhatIsNotAFileOfItsKind) {
  PutRaw("ok", "a\nb\n");
  PutRaw("big", std::string(5000, 'x'));
  ASSERT_EQ(::symlink(Path("ok").c_str(), Path("link").c_str()), 0);
  ASSERT_EQ(::mkdir(Path("folder").c_str(), 0755), 0);
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0644), 0);
  EXPECT_EQ(files::ReadLines(Path("ok"), 4), (Lines{"a", "b"}));
  for (const char* name : {"big", "link", "folder", "pipe"}) {
    SCOPED_TRACE(name);
    EXPECT_THROW(files::ReadLines(Path(name), 4096), FileError);
  }
  EXPECT_EQ(files::KindOf(Path("ok")), files::Kind::Regular);
  EXPECT_EQ(files::KindOf(Path("link")), files::Kind::Other);
  EXPECT_EQ(files::KindOf(Path("none")), files::Kind::Missing);
}

TEST_F(FilesTest, KeepCopyMoveAsideAndStaleTemporaries) {
  PutRaw("f", "one");
  files::KeepCopy(Path("f"), Path("f.prev"));
  files::WriteAtomic(Path("f"), "two");
  EXPECT_EQ(files::ReadLines(Path("f.prev")), Lines{"one"}) << "a copy, not the same file";
  files::KeepCopy(Path("f"), Path("f.prev"));
  EXPECT_EQ(files::ReadLines(Path("f.prev")), Lines{"two"});

  ASSERT_EQ(::mkdir(Path("d").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir(Path("d.damaged").c_str(), 0755), 0);
  EXPECT_EQ(files::MoveAside(Path("d"), Path("d.damaged")), Path("d.damaged-2"));
  EXPECT_EQ(files::KindOf(Path("d")), files::Kind::Missing);

  PutRaw("f.tmp-Ab12Cd", "left by a kill");
  PutRaw("f.tmp-keep00", "left by a kill");
  PutRaw("f.tmp-short", "not ours");
  PutRaw("notes.txt", "not ours");
  EXPECT_EQ(files::RemoveStaleTemporaries(dir_), 2);
  EXPECT_EQ(Listing(), (std::set<std::string>{"d.damaged", "d.damaged-2", "f", "f.prev", "f.tmp-short", "notes.txt"}));
}

}  // namespace
}  // namespace mk
