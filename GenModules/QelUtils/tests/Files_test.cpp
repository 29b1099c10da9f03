// The file object (mode strings, locked reads and writes) and the directory operations (listings,
// copying and moving with overwrite modes, deleting, creating directories, path texts).
#include "QelUtils/Files.h"

#include "QelTest.h"
#include "RaisedFailure.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

using qeltest::Catch;

// Runs the file operations against real files in a temporary directory and compares return values,
// raised codes and what is left on disk. The fixture addresses files by names relative to that
// directory, and ListingTest adds a fixed tree on top of it. Most tests walk a table of cases and
// rebuild the files for each one, with SCOPED_TRACE naming the case that failed. Catch runs a call
// and hands back the code it raised, 0 when it raised none. The FilesText tests check pure text
// results and need no fixture.
class FilesTest : public ::testing::Test {
protected:
  std::string Path(const std::string& name) const { return tmp_.Path(name); }
  void Make(const std::string& name, const std::string& content = "abc") const { tmp_.Make(name, content); }
  std::string Content(const std::string& name) const { return tmp_.Content(name); }
  void ReadOnly(const std::string& name) const {
    ASSERT_TRUE(win::SetFileAttributesA(Path(name).c_str(), win::FILE_ATTRIBUTE_READONLY));
  }

  // Declared before dir_, which refers into it: members are initialised in this order.
  qeltest::TempDir tmp_{"qelfiles"};
  const std::string& dir_ = tmp_.Dir();
};

// One way of opening a file and what must follow. The last three fields count only when the open
// succeeds; lengthAtOpen is 3 when the old content survived and 0 when the file was truncated or
// newly created.
struct ModeCase {
  const char* mode;
  bool fileExists;
  bool opens;
  uint32_t lengthAtOpen;
  bool writes;
  bool reads;
};

TEST_F(FilesTest, ModeStringsChooseDispositionAccessAndSharing) {
  const std::vector<ModeCase> cases = {
      {"W", true, true, 0, true, false},  // create or truncate, write only
      {"W+", true, true, 0, true, true},
      {"W+r", true, true, 0, true, true},    // "r" after "W" is ignored: still truncates
      {"rw", true, false, 0, false, false},  // the later "w" wins: create new only
      {"rw", false, true, 0, true, false},
      {"Rr", true, true, 3, false, true},   // "r" after "R" is ignored: opened for reading
      {"R", false, true, 0, false, false},  // created when missing
      {"r+", true, true, 3, true, true},
      {"rs", true, true, 3, false, true},
      {"+r", true, true, 3, false, true},  // a leading "+" is ignored
      {"w", true, false, 0, false, false},
      {"", true, false, 0, false, false},  // no disposition
      {"s", true, false, 0, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("mode \"") + c.mode + (c.fileExists ? "\" on an existing file" : "\" on no file"));
    fs::remove(Path("f"));
    if (c.fileExists) Make("f", "old");
    Files f;
    ASSERT_EQ(c.opens, f.Open(Path("f").c_str(), c.mode, false, false));
    // A refused open with a mode string leaves no name behind, and there is nothing further to try
    // on it.
    if (!c.opens) {
      EXPECT_EQ("", f.GetName());
      continue;
    }
    // Taken before the write, which would otherwise hide whether the open truncated the file.
    EXPECT_EQ(c.lengthAtOpen, f.GetLength(false));
    EXPECT_EQ(c.writes, f.Write("new", 0, 3, nullptr, false) == 0);
    char buf[3];
    // Follows the write on purpose: after "W+" the file is empty, and the three bytes read are
    // those just written. With "R" on a missing file nothing was written, so nothing can be read.
    EXPECT_EQ(c.reads, f.ReadLocked(buf, 3, 0) == 3);
  }
}

TEST_F(FilesTest, FailedOpensKeepOrClearTheNameAndRaiseSystemErrors) {
  Files f;
  // The two overloads differ after a failure: the one taking a letter keeps the name, the one
  // taking a mode string clears it.
  EXPECT_FALSE(f.Open(Path("missing").c_str(), 'r', false));
  EXPECT_EQ(Path("missing"), f.GetName());
  EXPECT_FALSE(f.Open(Path("missing").c_str(), "rs", false, false));
  EXPECT_EQ("", f.GetName());
  try {
    // With the last flag set the failure is raised instead, with the errno value as its code and
    // the path as its single argument.
    f.Open(Path("missing").c_str(), "rs", false, true);
    FAIL();
  } catch (const QelExceptSys& e) {
    EXPECT_EQ(ENOENT, e.GetCode());
    EXPECT_EQ(StrVector(Path("missing")), e.GetArgs());
  }
  EXPECT_TRUE(f.Open(Path("sub/dir/new").c_str(), "W+", true, false));  // directories made on request
  EXPECT_TRUE(f.CloseFile(true));
  // Closing a file that is already closed still reports success.
  EXPECT_TRUE(f.CloseFile(true));
}

// Writers that race for the end: an append either lands whole at the offset it locked or is
// refused, never written over another writer's bytes.
TEST_F(FilesTest, RacingAppendsLandWholeOrAreRefused) {
  constexpr int kLines = 300;
  auto writer = [this](char tag) {
    for (int i = 0; i < kLines; ++i) {
      // Lengths run from 20 to 32, so lines written over one another would not line up and would
      // show as mixed letters or a wrong count.
      const std::string line(20 + i % 13, tag);
      // A refused append is tried again with a newly opened file until it lands, so each line has
      // to arrive exactly once.
      for (;;) {
        Files f;
        ASSERT_TRUE(f.Open(Path("log").c_str(), 'w', true));
        const int32_t at = f.AppendLocked((line + "\n").data(), uint32_t(line.size() + 1));
        if (at >= 0) break;
      }
    }
  };
  std::thread a(writer, 'a'), b(writer, 'b'), c(writer, 'c');
  a.join();
  b.join();
  c.join();
  std::istringstream in(Content("log"));
  std::map<char, int> counts;
  for (std::string line; std::getline(in, line);) {
    ASSERT_FALSE(line.empty());
    // A whole line consists of one writer's letter from start to end.
    ASSERT_EQ(std::string(line.size(), line[0]), line);
    ++counts[line[0]];
  }
  // The full count for each tag shows that no line was lost and none was written twice.
  EXPECT_EQ((std::map<char, int>{{'a', kLines}, {'b', kLines}, {'c', kLines}}), counts);
}

TEST_F(FilesTest, LetterModeCreatesOrOpensSharedForBoth) {
  Files a, b;
  ASSERT_TRUE(a.Open(Path("log").c_str(), 'w', true));
  ASSERT_TRUE(b.Open(Path("log").c_str(), 'w', true));  // second writer shares the file
  // The return value is the offset at which the bytes landed. The second writer gets 3, so it sees
  // what the first one appended.
  EXPECT_EQ(0, a.AppendLocked("one", 3));
  EXPECT_EQ(3, b.AppendLocked("two", 3));
  // Without an offset the byte goes behind the other writer's "two" and not to where this object
  // last wrote.
  EXPECT_EQ(0u, a.Write("!", 1, nullptr, true));
  EXPECT_EQ("onetwo!", Content("log"));
  // Empties the file although the other object still has it open.
  EXPECT_TRUE(b.Recreate());
  EXPECT_EQ(0u, b.GetLength(true));
}

TEST_F(FilesTest, LockedRangesOfAnotherProcessFailReadsWritesAndAppends) {
  Make("f", "0123456789");
  const std::string name = Path("f");
  // The pipe up tells the parent that the locks are held; the pipe down keeps the child alive, and
  // with it the locks, until the parent has made its checks.
  int up[2], down[2];
  ASSERT_EQ(0, pipe(up));
  ASSERT_EQ(0, pipe(down));
  const pid_t pid = fork();
  if (pid == 0) {
    // Holds [0, 4) and the 10 bytes behind the end, where the next append would go.
    win::HANDLE h = win::CreateFileA(name.c_str(), win::GENERIC_READ | win::GENERIC_WRITE,
                                     win::FILE_SHARE_READ | win::FILE_SHARE_WRITE, win::OPEN_EXISTING, 0);
    const char ok = h != win::INVALID_HANDLE_VALUE && win::LockFile(h, 0, 4) && win::LockFile(h, 10, 10) ? 'y' : 'n';
    (void)!write(up[1], &ok, 1);
    char go;
    (void)!read(down[0], &go, 1);
    // Ends the child without unwinding, so neither the fixture's destructors nor the test runner's
    // exit handlers run a second time.
    _exit(0);
  }
  char ok = 'n';
  ASSERT_EQ(1, read(up[0], &ok, 1));
  ASSERT_EQ('y', ok);
  Files f;
  ASSERT_TRUE(f.Open(name.c_str(), 'w', true));
  char buf[10] = {};
  // Asks for bytes 2 to 5, which overlap the locked 0 to 3: the whole read is refused, with no
  // partial result. The next one, bytes 4 to 9, touches no lock.
  EXPECT_EQ(0u, f.ReadLocked(buf, 4, 2));
  EXPECT_EQ(6u, f.ReadLocked(buf, 6, 4));
  EXPECT_EQ(0u, f.ReadLocked(buf, 0, 0));  // nothing asked, nothing read, nothing refused
  // Starts at a value no write here could produce, so the 0 below shows that the failed call set
  // it.
  uint32_t written = 99;
  // Two bytes at offset 3: the first is locked, the second free, and the write fails as a whole.
  EXPECT_NE(0u, f.Write("xx", 3, 2, &written, false));
  EXPECT_EQ(0u, written);
  // The append would start at 10, the end of the file, which falls into the child's second lock.
  EXPECT_EQ(-1, f.AppendLocked("tail", 4));
  EXPECT_EQ(EAGAIN, Catch([&] { f.Write("x", 0, 1, nullptr, true); }).code);
  const char go = 'g';
  ASSERT_EQ(1, write(down[1], &go, 1));
  int status = 0;
  // The locks go when the child ends, so the append is repeated only after that; it lands at 10,
  // which shows that the refused attempts left the length as it was.
  waitpid(pid, &status, 0);
  EXPECT_EQ(10, f.AppendLocked("tail", 4));
  EXPECT_EQ(4u, f.ReadLocked(buf, 4, 0));
  EXPECT_EQ("0123456789tail", Content("f"));
}

// A tree for the listings: names in one directory come sorted ignoring case.
class ListingTest : public FilesTest {
protected:
  // Seven files, a.dat with 5 bytes and the other six with the default 3; the size sums in the
  // tests below count on it.
  void SetUp() override {
    FilesTest::SetUp();
    Make("t/a.dat", "12345");
    Make("t/B.DAT");
    Make("t/c.txt");
    Make("t/.h.dat");
    Make("t/sub/d.dat");
    Make("t/sub/deeper/e.dat");
    Make("t/sub2/f.txt");
  }
  // Strips the tree's root from each name, so the expected lists can be written as relative paths.
  // The return value of the call goes out through result when one is given.
  std::vector<std::string> List(const std::string& mask, bool recursive, bool* result = nullptr) {
    StrVector names;
    const bool r = Files::GetFileNames(Path("t"), mask, names, recursive);
    if (result) *result = r;
    std::vector<std::string> relative;
    for (const auto& n : names) relative.push_back(n.substr(Path("t/").size()));
    return relative;
  }
};

TEST_F(ListingTest, MasksAndRecursionSelectFilesDepthFirst) {
  struct Case {
    const char* name;
    const char* mask;
    bool recursive;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"flat, one extension, case ignored", "*.dat", false, {".h.dat", "a.dat", "B.DAT"}},
      {"flat, every file, no directories", "*.*", false, {".h.dat", "a.dat", "B.DAT", "c.txt"}},
      {"recursive", "*.dat", true, {".h.dat", "a.dat", "B.DAT", "sub/d.dat", "sub/deeper/e.dat"}},
      {"recursive, only in subdirectories", "f*", true, {"sub2/f.txt"}},
      {"question mark", "?.txt", true, {"c.txt", "sub2/f.txt"}},
      {"nothing matches", "*.none", true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bool result = false;
    EXPECT_EQ(c.expected, List(c.mask, c.recursive, &result));
    // The call returns true exactly when the list got something.
    EXPECT_EQ(!c.expected.empty(), result);
  }
}

TEST_F(ListingTest, ListingsAppendAndNeverClear) {
  StrVector names;
  ASSERT_TRUE(Files::GetFileNames(Path("t"), "*.txt", names, false));
  ASSERT_TRUE(Files::GetFileNames(Path("t"), "*.txt", names, false));
  // The second call adds the same name again; duplicates are not filtered.
  EXPECT_EQ((StrVector() << Path("t/c.txt") << Path("t/c.txt")), names);
  EXPECT_FALSE(Files::GetFileNames("", "*.*", names, true));
  // The list starts with one entry, so a result derived from its size would wrongly report a find.
  QelFileInfos infos(1);  // what the caller put there stays; finding nothing is still false
  EXPECT_FALSE(Files::GetFileInfos(Path("t"), "*.none", infos, false));
  EXPECT_TRUE(Files::GetFileInfos(Path("t"), "*.txt", infos, false));
  EXPECT_EQ(2u, infos.size());
}

TEST_F(ListingTest, EntriesCarryNameSizeAttributesAndTimes) {
  ReadOnly("t/a.dat");
  // 2024-03-31 01:30:00 UTC, the night the clocks go forward in Budapest.
  struct utimbuf times {
    1711848600, 1711848600
  };
  ASSERT_EQ(0, utime(Path("t/a.dat").c_str(), &times));
  QelFileInfos infos;
  ASSERT_TRUE(Files::GetFileInfos(Path("t"), "*.dat", infos, false));
  ASSERT_EQ(3u, infos.size());
  // The listing is sorted, so ".h.dat" comes first and a.dat second.
  const QelFileInfo& a = infos[1];
  EXPECT_EQ("a.dat", a.name);
  EXPECT_EQ(Path("t/a.dat"), a.path);
  EXPECT_EQ(5u, a.size.Low());
  EXPECT_EQ(Files::faReadOnly, a.attributes);
  // The expected number is UTC, written as year to second. Local time in Budapest would read 03:30
  // at that moment, so a conversion would show.
  EXPECT_EQ(20240331013000.0, a.modTime.ToNumber());
  // A name that starts with a dot is reported as hidden.
  EXPECT_EQ(Files::faHidden, infos[0].attributes);
  QelFileInfo dir;
  // The separator at the end is accepted and does not come back in the path.
  ASSERT_TRUE(Files::GetFileInfo(Path("t/sub/"), dir));
  EXPECT_EQ(Files::faDirectory, dir.attributes);
  EXPECT_EQ(Path("t/sub"), dir.path);
}

TEST_F(ListingTest, ExistenceIgnoresTrailingSeparatorAndAcceptsWildcards) {
  EXPECT_TRUE(Files::Exists(Path("t/sub"), false));
  EXPECT_TRUE(Files::Exists(Path("t/sub/"), false));
  // A backslash works as separator, and the mask is satisfied by c.txt.
  EXPECT_TRUE(Files::Exists(Path("t\\*.txt"), false));
  EXPECT_TRUE(Files::DirExists(Path("t/sub"), false));
  EXPECT_FALSE(Files::DirExists(Path("t/c.txt"), false));
  EXPECT_EQ(705, Catch([&] { Files::CheckExists(Path("t/none")); }).code);
  // A file where a directory is asked for raises the same code as a missing entry.
  EXPECT_EQ(705, Catch([&] { Files::DirExists(Path("t/c.txt"), true); }).code);
  // Flat, the sum is 14 bytes: a.dat with 5 and three files of 3. Recursively six files of 3 bytes
  // count, which makes 23.
  EXPECT_EQ(5u + 3 + 3 + 3, Files::GetDirSize(Path("t"), false).Low());
  EXPECT_EQ(5u + 3 * 6, Files::GetDirSize(Path("t"), true).Low());
}

// Source holds x.dat ("new") and y.dat ("new y"); the target already holds x.dat ("old").
struct OverwriteCase {
  // Besides x.dat, the fields watch y.dat, which has no counterpart in the target: whether it
  // arrived tells if the operation went on past x.dat or stopped there.
  const char* name;
  bool move;
  uint8_t mode;
  bool targetReadOnly;
  int raises;  // code, 0 for none
  bool result;
  std::string targetX;
  bool yArrived;
  bool sourceXLeft;
};

TEST_F(FilesTest, OverwriteModesDecideWhatHappensToExistingTargets) {
  // A read-only target in mode 2 separates the two operations: copying returns false and still
  // brings y.dat over, moving raises 708 and y.dat does not arrive. Mode 1 counts a skipped file
  // as success.
  const std::vector<OverwriteCase> cases = {
      {"copy, mode 0 refuses before anything", false, 0, false, 704, false, "old", false, true},
      {"copy, mode 1 skips the existing target", false, 1, false, 0, true, "old", true, true},
      {"copy, mode 2 replaces", false, 2, false, 0, true, "new", true, true},
      {"copy, mode 2 cannot delete a read-only target", false, 2, true, 0, false, "old", true, true},
      {"copy, mode 3 replaces a read-only target", false, 3, true, 0, true, "new", true, true},
      {"move, mode 1 leaves the file in the source", true, 1, false, 0, true, "old", true, true},
      {"move, mode 2 on a read-only target raises", true, 2, true, 708, false, "old", false, true},
      {"move, mode 3 replaces", true, 3, true, 0, true, "new", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(Path("src"));
    if (fs::exists(Path("dst/x.dat"))) win::SetFileAttributesA(Path("dst/x.dat").c_str(), 0);
    fs::remove_all(Path("dst"));
    Make("src/x.dat", "new");
    Make("src/y.dat", "new y");
    Make("dst/x.dat", "old");
    if (c.targetReadOnly) ReadOnly("dst/x.dat");
    bool result = false;
    const int code = Catch([&] {
                       result = c.move ? Files::MoveFiles(Path("src"), Path("dst"), "*.dat", "", c.mode, false)
                                       : Files::CopyFiles(Path("src"), Path("dst"), "*.dat", "", c.mode, false);
                     }).code;
    EXPECT_EQ(c.raises, code);
    // A raising call never assigns result, so its value means something only when no code came
    // back.
    if (code == 0) {
      EXPECT_EQ(c.result, result);
    }
    EXPECT_EQ(c.targetX, Content("dst/x.dat"));
    EXPECT_EQ(c.yArrived, fs::exists(Path("dst/y.dat")));
    EXPECT_EQ(c.sourceXLeft, fs::exists(Path("src/x.dat")));
  }
}

TEST_F(FilesTest, CopyingAndMovingByMaskWithNewExtension) {
  // A missing source directory gives false and raises nothing, unlike the missing target at the
  // end of this test.
  EXPECT_FALSE(Files::CopyFiles(Path("src"), Path("dst"), "*.dat", "", 3, false));  // missing source
  Make("src/m1.dat", "a");
  Make("src/m2.dat", "b");
  fs::create_directory(Path("dst"));
  EXPECT_FALSE(Files::CopyFiles(Path("src"), Path("dst"), "*.none", "", 3, false));
  // The new extension is given without its dot, and the target may end in a backslash.
  EXPECT_TRUE(Files::MoveFiles(Path("src"), Path("dst") + "\\", "*.dat", "edi", 3, false));
  EXPECT_EQ("a", Content("dst/m1.edi"));
  EXPECT_EQ("b", Content("dst/m2.edi"));
  EXPECT_FALSE(fs::exists(Path("src/m1.dat")));
  EXPECT_EQ(707, Catch([&] {
                   Make("src/m3.dat");
                   Files::CopyFiles(Path("src"), Path("nowhere"), "*.dat", "", 3, false);
                 }).code);
}

TEST_F(FilesTest, RecursiveCopyTakesTheSourceRootFromItsDirectoryPart) {
  Make("src/top.dat");
  Make("src/sub/low.dat");
  fs::create_directory(Path("a"));
  fs::create_directory(Path("b"));
  // Without a separator at the end, "src" itself becomes a directory below the target; with one,
  // as in the second copy, the contents go straight into it.
  EXPECT_TRUE(Files::CopyFiles(Path("src"), Path("a"), "*.dat", "", 3, true));
  EXPECT_TRUE(fs::exists(Path("a/src/top.dat")));
  EXPECT_TRUE(fs::exists(Path("a/src/sub/low.dat")));
  EXPECT_TRUE(Files::CopyFiles(Path("src/"), Path("b"), "*.dat", "", 3, true));
  EXPECT_TRUE(fs::exists(Path("b/top.dat")));
  EXPECT_TRUE(fs::exists(Path("b/sub/low.dat")));
  // Mode 0 looks only at flat names: the existing b/sub/low.dat is skipped without error.
  EXPECT_EQ(704, Catch([&] { Files::CopyFiles(Path("src/"), Path("b"), "*.dat", "", 0, true); }).code);
  // With top.dat gone the flat check finds no conflict and the copy succeeds, although sub/low.dat
  // still exists in the target.
  fs::remove(Path("b/top.dat"));
  EXPECT_TRUE(Files::CopyFiles(Path("src/"), Path("b"), "*.dat", "", 0, true));
}

TEST_F(FilesTest, DeletingFilesAndDirectories) {
  // A file that is not there counts as deleted, even when failures are to be raised.
  EXPECT_TRUE(Files::DeleteFile(Path("missing"), false, true));
  Make("d/a.dat");
  Make("d/ro.dat");
  Make("d/keep.txt");
  Make("d/sub/x.dat");
  ReadOnly("d/ro.dat");
  EXPECT_FALSE(Files::DeleteFile(Path("d/ro.dat"), false, false));
  EXPECT_EQ(708, Catch([&] { Files::DeleteFile(Path("d/ro.dat"), false, true); }).code);
  EXPECT_EQ(708, Catch([&] { Files::DeleteFiles(Path("d"), "*.dat", false, false); }).code);
  // The first flag lets read-only files go too. The second one, left false, keeps the operation
  // out of d/sub, where x.dat must survive.
  EXPECT_TRUE(Files::DeleteFiles(Path("d"), "*.dat", true, false));
  EXPECT_FALSE(fs::exists(Path("d/ro.dat")));
  EXPECT_TRUE(fs::exists(Path("d/sub/x.dat")));
  // No match is a success here; a directory that does not exist raises 705.
  EXPECT_TRUE(Files::DeleteFiles(Path("d"), "*.none", false, false));
  EXPECT_EQ(705, Catch([&] { Files::DeleteFiles(Path("gone"), "*.*", false, false); }).code);
  // keep.txt and the subdirectory are still in it, so a removal that may not delete contents
  // fails.
  EXPECT_FALSE(Files::RemoveDir(Path("d"), false, false, false));
  EXPECT_EQ(710, Catch([&] { Files::RemoveDir(Path("d"), false, false, true); }).code);
  EXPECT_TRUE(Files::RemoveDir(Path("d/"), true, true, true));
  EXPECT_FALSE(fs::exists(Path("d")));
}

TEST_F(FilesTest, CreateDirsWalksFromTheRoot) {
  // Both separators may be mixed, and one at the end is harmless; the next call finds all
  // directories in place and succeeds as well.
  EXPECT_TRUE(Files::CreateDirs(Path("a\\b/c/"), true));
  EXPECT_TRUE(fs::is_directory(Path("a/b/c")));
  EXPECT_TRUE(Files::CreateDirs(Path("a/b/c"), true));
  EXPECT_FALSE(Files::CreateDirs("", true));
  // A plain file takes the place where a directory would be needed.
  Make("file");
  try {
    Files::CreateDirs(Path("file/x/y"), true);
    FAIL();
  } catch (const QelFileExcept& e) {
    EXPECT_EQ(709, e.GetCode());
    ASSERT_EQ(2u, e.GetArgs().size());
    // The error names the step that failed, not the path asked for: "file" exists, so the first
    // directory to create is file/x. The second argument is the system's text for the error.
    EXPECT_EQ(Path("file/x"), e.GetArgs()[0]);
    EXPECT_EQ("Not a directory", e.GetArgs()[1]);
  }
  EXPECT_FALSE(Files::CreateDirs(Path("file/x/y"), false));
}

TEST_F(FilesTest, MovingOneFile) {
  EXPECT_EQ(705, Catch([&] { Files::MoveFile(Path("none"), Path("x"), 3, false); }).code);
  Make("a", "A");
  Make("b", "B");
  // For a single file, modes 0 and 1 both refuse an existing target by returning false; both files
  // must stay for the mode 3 move that follows.
  EXPECT_FALSE(Files::MoveFile(Path("a"), Path("b"), 0, false));
  EXPECT_FALSE(Files::MoveFile(Path("a"), Path("b"), 1, false));
  EXPECT_TRUE(Files::MoveFile(Path("a"), Path("b"), 3, false));
  EXPECT_EQ("A", Content("b"));
  EXPECT_EQ(707, Catch([&] { Files::MoveFile(Path("b"), Path("no/dir/c"), 3, false); }).code);
}

// What a folder others can write may hold at the target or the source: a link is never followed,
// another account's file is left alone where only the account's own may be replaced.
TEST_F(FilesTest, CopyReplacingRefusesPlantedTargetsAndSources) {
  Make("src", "message");
  Make("own", "mine");
  struct Case {
    const char* name;
    // Puts the obstacle in place; it runs after the target of the previous case has been removed.
    std::function<void()> plant;
    // When true, an existing target may be replaced only if it belongs to the running account. The
    // link case sets it to false to show that a link is refused regardless.
    bool ownOnly;
    int error;
    std::string left;  // the target's bytes afterwards
  };
  const std::vector<Case> cases = {
      {"nothing there", [] {}, true, 0, "message"},
      {"own file", [&] { Make("t", "old"); }, true, 0, "message"},
      {"link", [&] { fs::create_symlink(Path("own"), Path("t")); }, false, ELOOP, "mine"},
      {"another account's file", [&] { ASSERT_NE(-1, qeltest::PlantForeignFile(Path("t"))); }, true, EPERM, "planted"},
      {"a folder", [&] { fs::create_directory(Path("t")); }, true, EPERM, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes a link itself and not the file it points to, so "own" survives from case to case.
    fs::remove_all(Path("t"));
    c.plant();
    // Returns 0 or an errno value and raises nothing for these refusals.
    EXPECT_EQ(c.error, Files::CopyReplacing(Path("t"), Path("t.tmp"), Path("src"), c.ownOnly));
    if (!fs::is_directory(Path("t"))) {
      EXPECT_EQ(c.left, Content("t"));
    }
    if (c.error == 0) {
      EXPECT_TRUE(qeltest::IsPrivateFile(Path("t")));
    }
  }
  // The link pointed at this file, so its unchanged content shows that the copy did not write
  // through it.
  EXPECT_EQ("mine", Content("own"));
  // A source that is a link is not read.
  fs::create_symlink(Path("own"), Path("lsrc"));
  EXPECT_EQ(ELOOP, Files::CopyReplacing(Path("u"), Path("u.tmp"), Path("lsrc")));
  EXPECT_FALSE(fs::exists(Path("u")));
  // Neither the successful nor the refused copies may leave their intermediate file behind.
  for (const auto& entry : fs::directory_iterator(dir_))
    EXPECT_EQ(std::string::npos, entry.path().filename().string().find(".tmp")) << entry.path();
}

TEST_F(FilesTest, RenameReplacesInOneStep) {
  struct Case {
    const char* name;
    uint8_t mode;
    bool targetReadOnly;
    bool result;
    std::string target;
  };
  const std::vector<Case> cases = {
      {"mode 0 leaves both", 0, false, false, "old"},
      {"mode 2 refuses a read-only target", 2, true, false, "old"},
      {"mode 2 replaces", 2, false, true, "new"},
      {"mode 3 replaces a read-only target", 3, true, true, "new"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The second case leaves the target read-only, so the attribute is cleared before the file is
    // written again.
    if (fs::exists(Path("t"))) win::SetFileAttributesA(Path("t").c_str(), 0);
    Make("s", "new");
    Make("t", "old");
    if (c.targetReadOnly) ReadOnly("t");
    EXPECT_EQ(c.result, Files::_RenameFile(Path("s"), Path("t"), c.mode, false));
    EXPECT_EQ(c.target, Content("t"));
    // The source disappears exactly when the rename took place; a refusal leaves both files.
    EXPECT_EQ(!c.result, fs::exists(Path("s")));
  }
  // Mode 0 objects only to an existing target, so a free name works.
  EXPECT_TRUE(Files::_RenameFile(Path("t"), Path("fresh"), 0, false));
  EXPECT_EQ(ENOENT, Catch([&] { Files::_RenameFile(Path("none"), Path("x"), 0, true); }).code);
}

TEST_F(FilesTest, AttributeFlagsReturnThePreviousOnes) {
  Make("f");
  // The return value is the state before the change: the first call reports the archive flag
  // alone, the second one also the read-only flag that the first has set.
  EXPECT_EQ(Files::faArchive, Files::SetFileAttrib(Path("f"), Files::faReadOnly, true, false));
  EXPECT_EQ(Files::faReadOnly | Files::faArchive, Files::SetFileAttrib(Path("f"), Files::faReadOnly, false, false));
  // A mask of 0 changes nothing and so serves to read the current flags; this one confirms that
  // the read-only flag was cleared.
  EXPECT_EQ(Files::faArchive, Files::SetFileAttrib(Path("f"), 0, true, false));
  EXPECT_EQ(Files::faUnknown, Files::SetFileAttrib(Path("none"), Files::faReadOnly, false, false));
  // Unlike SetFileAttrib, this function does not report the archive flag: the same ordinary file
  // gives 0.
  EXPECT_EQ(0u, Files::SetAttributes(Path("f"), Files::faReadOnly, true));
  EXPECT_EQ(Files::faReadOnly, Files::SetAttributes(Path("f"), Files::faReadOnly, false));
  EXPECT_EQ(705, Catch([&] { Files::SetAttributes(Path("none"), Files::faReadOnly, false); }).code);
  EXPECT_EQ(0xFFFFu, Files::FromWinAttributes(win::INVALID_FILE_ATTRIBUTES));
  // The bits 0x20 and 0x80 are dropped; the result holds just the directory and hidden flags.
  EXPECT_EQ(Files::faDirectory | Files::faHidden, Files::FromWinAttributes(0x10 | 0x02 | 0x20 | 0x80));
}

TEST_F(FilesTest, ReadOnlyIsTheOwnersWritePermission) {
  struct Case {
    const char* name;
    // In 0466 the group and others may write but the owner may not, and the file still counts as
    // read-only: the owner's bit alone decides.
    mode_t mode;
    uint32_t before;
  };
  const std::vector<Case> cases = {
      {"owner cannot write, others can", 0466, Files::faReadOnly | Files::faArchive},
      {"nobody can write", 0444, Files::faReadOnly | Files::faArchive},
      {"owner can write", 0600, Files::faArchive},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make("f");
    ASSERT_EQ(0, ::chmod(Path("f").c_str(), c.mode));
    // Returns the flags as chmod left them and clears read-only in the same call, which the stat
    // below confirms by the owner's write bit.
    EXPECT_EQ(c.before, Files::SetFileAttrib(Path("f"), Files::faReadOnly, false, false));
    struct stat st {};
    ASSERT_EQ(0, ::stat(Path("f").c_str(), &st));
    EXPECT_NE(0u, st.st_mode & S_IWUSR);
    // The mask 0 reads the flags again without changing them.
    EXPECT_EQ(Files::faArchive, Files::SetFileAttrib(Path("f"), 0, true, false));
  }
  EXPECT_EQ(Files::faUnknown, Files::SetFileAttrib(Path("none"), Files::faReadOnly, false, false));
  EXPECT_NE(0, Catch([&] { Files::SetFileAttrib(Path("none"), Files::faReadOnly, false, true); }).code);
  EXPECT_EQ(fs::current_path().string(), Files::GetCurrentDir(false));
}

TEST_F(FilesTest, WriteTestAndDiskSpace) {
  EXPECT_TRUE(Files::CanWrite(dir_));
  // The write test must not leave its probe file in the directory.
  EXPECT_FALSE(fs::exists(Path("qelWTest.tmp")));
  EXPECT_FALSE(Files::CanWrite(Path("none")));
  plvULonglong free, total, totalFree;
  Files::GetDiskSpace(dir_, &free, &total, &totalFree);
  EXPECT_GT(total.Value(), 0u);
  // The space open to the caller is at most the total free space, part of which a file system may
  // reserve.
  EXPECT_GE(totalFree.Value(), free.Value());
  // Null pointers are accepted for values not wanted. The variable still holds the earlier figure,
  // so the 0 shows that a missing path resets it.
  Files::GetDiskSpace(Path("none"), &free, nullptr, nullptr);
  EXPECT_EQ(0u, free.Value());
}

TEST(FilesText, PathTexts) {
  struct Case {
    const char* name;
    // Computed while the table is built, before any case is traced; calls that are expected to
    // raise are therefore checked separately after the loop.
    std::string actual;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"dot in a directory is no extension", Files::ChangeFileExt("C:\\a.b\\file", "txt"), "C:\\a.b\\file.txt"},
      {"empty extension removes", Files::ChangeFileExt("x.ini", ""), "x"},
      {"extension \".\" counts as empty", Files::ChangeFileExt("x", "."), "x"},
      {"replaces the last extension", Files::ChangeFileExt("/m/a.b.dat", ".edi"), "/m/a.b.edi"},
      {"trailing separator dropped", Files::ChangeFileExt("/m/dir/", "x"), "/m/dir.x"},
      {"name after the last separator", Files::ExtractFileName("/a/b\\c.txt"), "c.txt"},
      {"name after a drive", Files::ExtractFileName("C:x.ini"), "x.ini"},
      {"name without separator", Files::ExtractFileName("ab:c.txt"), "ab:c.txt"},
      {"path as given, with separator", Files::ExtractFilePath("/a/b/c.txt", true, true), "/a/b/"},
      {"path as given, without", Files::ExtractFilePath("C:\\a\\c.txt", false, true), "C:\\a"},
      {"path without separator", Files::ExtractFilePath("c.txt", true, true), "c.txt"},
      {"path expanded", Files::ExtractFilePath("/a/x/../b/c", true, false), "/a/b/"},
      {"include", Files::IncludeTrailingBackslash("/a"), "/a/"},
      {"include keeps", Files::IncludeTrailingBackslash("C:\\a\\"), "C:\\a\\"},
      {"include empty", Files::IncludeTrailingBackslash(""), ""},
      {"exclude", Files::ExcludeTrailingBackslash("/a/"), "/a"},
      {"exclude keeps the root", Files::ExcludeTrailingBackslash("/"), "/"},
      {"target dir of the root itself", Files::MakeTargetDir("/s/", "/t/", "/s/"), "/t/"},
      {"target dir below the root", Files::MakeTargetDir("/s/", "/t/", "/s/x/y/"), "/t/x/y/"},
      {"full path of an empty name", Files::GetFullPath("", false), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.expected, c.actual);
  }
  // The directory has to lie at or below the root; "/s/" is above "/s/x/" and is refused.
  EXPECT_EQ(714, Catch([] { Files::MakeTargetDir("/s/x/", "/t/", "/s/"); }).code);
  EXPECT_EQ(705, Catch([] { Files::GetFullPath("", true); }).code);
}

TEST(FilesText, SizeTexts) {
  struct Case {
    plvULonglong size;
    std::string text;
  };
  // Whole gigabytes come first and the remainder follows in kilobytes, rounded down: 1500 bytes
  // give 1 Kb. In the fourth case the high word 1 is 4 Gb, the low word adds 1 Gb and 3 MB, hence
  // 5 Gb + 3072 Kb.
  const std::vector<Case> cases = {
      {plvULonglong(0, 1500), "1 Kb"},
      {plvULonglong(0, 1023), "0 Kb"},
      {plvULonglong(0, 1u << 30), "1 Gb + 0 Kb"},
      {plvULonglong(1, (1u << 30) + 3 * (1u << 20)), "5 Gb + 3072 Kb"},
      {plvULonglong(0x3FFFFFFF, 0xFFFFFFFF), "4294967295 Gb + 1048575 Kb"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.text, Files::AsString(c.size));
  }
  // One byte above the last case in the table makes 4294967296 Gb, one more than 32 bits hold, and
  // raises the overflow code 12.
  EXPECT_EQ(12, Catch([] { Files::AsString(plvULonglong(0x40000000, 0)); }).code);
}

TEST(QelFileExcept, TextsTakeTheirArguments) {
  // The three arguments fill the text in the order they were appended: path, space needed, space
  // available.
  QelFileExcept e(706, StrVector() << "/d/"
                                   << "2 Kb"
                                   << "1 Kb");
  EXPECT_STREQ("A /d/ útvonalon nincs elég hely!\nSzükséges: 2 Kb; Rendelkezésre áll: 1 Kb", e.what());
  // No position was passed to the constructor, so there is none to show.
  EXPECT_TRUE(e.GetPositionText(true).empty());
  QelFileExcept other(13, StrVector());
  EXPECT_STREQ("Érvénytelen paraméter!", other.what());
}

}  // namespace
