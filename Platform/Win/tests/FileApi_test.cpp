// The Windows file semantics the system relies on: share modes and byte-range locks between
// handles and between processes, mask rules, attributes, moving and copying, full path names.
#include "Win/FileApi.h"

#include "QelTest.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace win;

namespace {

class FileApiTest : public ::testing::Test {
protected:
  std::string Path(const std::string& name) const { return tmp_.Path(name); }
  void Make(const std::string& name, const std::string& content = "abc") const { tmp_.Make(name, content); }
  static std::string Content(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  qeltest::TempDir tmp_{"winfile"};
  const std::string& dir_ = tmp_.Dir();
};

constexpr uint32_t R = GENERIC_READ;
constexpr uint32_t W = GENERIC_WRITE;
constexpr uint32_t SR = FILE_SHARE_READ;
constexpr uint32_t SW = FILE_SHARE_WRITE;

struct ShareCase {
  const char* name;
  uint32_t firstAccess, firstShare, secondAccess, secondShare;
  bool secondOpens;
};

const std::vector<ShareCase> kShareCases = {
    {"two readers sharing reading", R, SR, R, SR, true},
    {"writer after reader that does not share writing", R, SR, W, SR | SW, false},
    {"two read-write handles sharing both", R | W, SR | SW, R | W, SR | SW, true},
    {"anything after an unshared handle", R | W, 0, R, SR | SW, false},
    {"writer sharing reading after reader sharing both", R, SR | SW, R | W, SR, true},
    {"reader not sharing writing after a writer", W, SR, R, SR, false},
    {"reader sharing writing after a writer sharing reading", W, SR, R, SR | SW, true},
    {"second handle denies what the first has", R | W, SR | SW, R, 0, false},
};

TEST_F(FileApiTest, ShareModesDecideWhetherASecondHandleOpens) {
  Make("f");
  for (const auto& c : kShareCases) {
    SCOPED_TRACE(c.name);
    HANDLE first = CreateFileA(Path("f").c_str(), c.firstAccess, c.firstShare, OPEN_EXISTING, 0);
    ASSERT_NE(INVALID_HANDLE_VALUE, first);
    HANDLE second = CreateFileA(Path("f").c_str(), c.secondAccess, c.secondShare, OPEN_EXISTING, 0);
    EXPECT_EQ(c.secondOpens, second != INVALID_HANDLE_VALUE);
    if (!c.secondOpens) {
      EXPECT_EQ(uint32_t(ERROR_SHARING_VIOLATION_CODE), GetLastError());
    }
    if (second != INVALID_HANDLE_VALUE) CloseHandle(second);
    CloseHandle(first);
    // Once the first handle is gone nothing stands in the way.
    second = CreateFileA(Path("f").c_str(), c.secondAccess, c.secondShare, OPEN_EXISTING, 0);
    EXPECT_NE(INVALID_HANDLE_VALUE, second);
    CloseHandle(second);
  }
}

TEST_F(FileApiTest, RefusedCreateAlwaysDoesNotTruncate) {
  Make("f", "keep");
  HANDLE holder = CreateFileA(Path("f").c_str(), R, SR, OPEN_EXISTING, 0);
  ASSERT_NE(INVALID_HANDLE_VALUE, holder);
  EXPECT_EQ(INVALID_HANDLE_VALUE, CreateFileA(Path("f").c_str(), R | W, 0, CREATE_ALWAYS, 0));
  CloseHandle(holder);
  EXPECT_EQ("keep", Content(Path("f")));
}

// A child process holds handles; the parent tries its own opens and locks meanwhile.
class Child {
public:
  template <typename Fn>
  explicit Child(Fn body) {
    int up[2], down[2];
    if (pipe(up) != 0 || pipe(down) != 0) std::abort();
    pid_ = fork();
    if (pid_ == 0) {
      close(up[0]);
      close(down[1]);
      const char ok = body() ? 'y' : 'n';
      (void)!write(up[1], &ok, 1);
      char go;
      (void)!read(down[0], &go, 1);
      _exit(0);
    }
    close(up[1]);
    close(down[0]);
    toParent_ = up[0];
    toChild_ = down[1];
    char ok = 'n';
    (void)!read(toParent_, &ok, 1);
    ready_ = ok == 'y';
  }
  bool Ready() const { return ready_; }
  void Finish() {
    if (pid_ <= 0) return;
    const char go = 'g';
    (void)!write(toChild_, &go, 1);
    int status = 0;
    waitpid(pid_, &status, 0);
    close(toParent_);
    close(toChild_);
    pid_ = -1;
  }
  ~Child() { Finish(); }

private:
  pid_t pid_ = -1;
  int toParent_ = -1, toChild_ = -1;
  bool ready_ = false;
};

TEST_F(FileApiTest, UnsharedHandleOfAnotherProcessRefusesOpens) {
  Make("f", "data");
  const std::string name = Path("f");
  Child child([&] { return CreateFileA(name.c_str(), R | W, 0, CREATE_ALWAYS, 0) != INVALID_HANDLE_VALUE; });
  ASSERT_TRUE(child.Ready());
  EXPECT_EQ(INVALID_HANDLE_VALUE, CreateFileA(name.c_str(), R, SR | SW, OPEN_EXISTING, 0));
  EXPECT_EQ(uint32_t(ERROR_SHARING_VIOLATION_CODE), GetLastError());
  child.Finish();
  HANDLE h = CreateFileA(name.c_str(), R, SR, OPEN_EXISTING, 0);
  EXPECT_NE(INVALID_HANDLE_VALUE, h);
  CloseHandle(h);
}

struct LockCase {
  const char* name;
  uint64_t offset, count;
  bool locks;
};

TEST_F(FileApiTest, ByteRangeLocksOfAnotherProcessExcludeOverlappingRanges) {
  Make("f", std::string(200, 'x'));
  const std::string name = Path("f");
  // The child locks [0, 10) and a range of 0 bytes at 50.
  Child child([&] {
    HANDLE h = CreateFileA(name.c_str(), R | W, SR | SW, OPEN_EXISTING, 0);
    return h != INVALID_HANDLE_VALUE && LockFile(h, 0, 10) && LockFile(h, 50, 0);
  });
  ASSERT_TRUE(child.Ready());
  HANDLE h = CreateFileA(name.c_str(), R | W, SR | SW, OPEN_EXISTING, 0);
  ASSERT_NE(INVALID_HANDLE_VALUE, h);
  const std::vector<LockCase> cases = {
      {"overlaps the end of the held range", 5, 10, false}, {"inside the held range", 2, 3, false},
      {"starts right after the held range", 10, 10, true},  {"0 bytes inside the held range", 5, 0, true},
      {"covers the other's 0-byte lock", 40, 20, true},     {"whole file from the start", 0, 200, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.locks, LockFile(h, c.offset, c.count));
    if (c.locks) {
      EXPECT_TRUE(UnlockFile(h, c.offset, c.count));
    }
  }
  // Locks are mandatory: reading the other's range fails, reading elsewhere works.
  char buf[4];
  uint32_t read = 0;
  ASSERT_TRUE(SetFilePointerEx(h, 0, nullptr, FILE_BEGIN));
  EXPECT_FALSE(ReadFile(h, buf, 4, &read));
  ASSERT_TRUE(SetFilePointerEx(h, 20, nullptr, FILE_BEGIN));
  EXPECT_TRUE(ReadFile(h, buf, 4, &read));
  EXPECT_EQ(4u, read);
  child.Finish();
  EXPECT_TRUE(LockFile(h, 0, 200));  // the dead process's locks are gone
  CloseHandle(h);
}

TEST_F(FileApiTest, ClosingAnotherHandleKeepsALocksHolder) {
  Make("f", std::string(20, 'x'));
  HANDLE holder = CreateFileA(Path("f").c_str(), R | W, SR | SW, OPEN_EXISTING, 0);
  ASSERT_TRUE(LockFile(holder, 0, 10));
  HANDLE other = CreateFileA(Path("f").c_str(), R, SR | SW, OPEN_EXISTING, 0);
  ASSERT_NE(INVALID_HANDLE_VALUE, other);
  CloseHandle(other);
  HANDLE third = CreateFileA(Path("f").c_str(), R | W, SR | SW, OPEN_EXISTING, 0);
  EXPECT_FALSE(LockFile(third, 0, 10));
  EXPECT_TRUE(UnlockFile(holder, 0, 10));
  EXPECT_TRUE(LockFile(third, 0, 10));
  CloseHandle(third);
  CloseHandle(holder);
}

TEST_F(FileApiTest, HandleAccessIsEnforced) {
  HANDLE w = CreateFileA(Path("f").c_str(), W, 0, CREATE_NEW, 0);
  ASSERT_NE(INVALID_HANDLE_VALUE, w);
  uint32_t n = 0;
  EXPECT_TRUE(WriteFile(w, "abc", 3, &n));
  char buf[3];
  ASSERT_TRUE(SetFilePointerEx(w, 0, nullptr, FILE_BEGIN));
  EXPECT_FALSE(ReadFile(w, buf, 3, &n));
  EXPECT_EQ(uint32_t(EACCES), GetLastError());
  CloseHandle(w);
  HANDLE r = CreateFileA(Path("f").c_str(), R, SR, OPEN_EXISTING, 0);
  EXPECT_FALSE(WriteFile(r, "x", 1, &n));
  CloseHandle(r);
  EXPECT_EQ(INVALID_HANDLE_VALUE, CreateFileA(Path("f").c_str(), W, 0, CREATE_NEW, 0));
  EXPECT_EQ(uint32_t(EEXIST), GetLastError());
}

TEST_F(FileApiTest, CreatedFilesArePrivateAndLinksAreNotFollowed) {
  HANDLE h = CreateFileA(Path("new").c_str(), R | W, 0, CREATE_ALWAYS, 0);
  ASSERT_NE(INVALID_HANDLE_VALUE, h);
  CloseHandle(h);
  struct stat st {};
  ASSERT_EQ(0, stat(Path("new").c_str(), &st));
  EXPECT_EQ(0600u, st.st_mode & 0777);

  Make("target", "secret");
  fs::create_symlink(Path("target"), Path("link"));
  EXPECT_EQ(INVALID_HANDLE_VALUE, CreateFileA(Path("link").c_str(), R | W, 0, CREATE_ALWAYS, 0));
  EXPECT_EQ("secret", Content(Path("target")));
}

TEST_F(FileApiTest, ReadOnlyFilesRefuseWritingAndDeletingUntilCleared) {
  Make("ro");
  ASSERT_TRUE(SetFileAttributesA(Path("ro").c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE, GetFileAttributesA(Path("ro").c_str()));
  EXPECT_EQ(INVALID_HANDLE_VALUE, CreateFileA(Path("ro").c_str(), W, 0, OPEN_EXISTING, 0));
  EXPECT_FALSE(DeleteFileA(Path("ro").c_str()));
  HANDLE r = CreateFileA(Path("ro").c_str(), R, SR, OPEN_EXISTING, 0);
  EXPECT_NE(INVALID_HANDLE_VALUE, r);
  CloseHandle(r);
  ASSERT_TRUE(SetFileAttributesA(Path("ro").c_str(), FILE_ATTRIBUTE_NORMAL));
  EXPECT_TRUE(DeleteFileA(Path("ro").c_str()));
}

TEST_F(FileApiTest, AttributesComeFromTheEntry) {
  Make("plain");
  Make(".hidden");
  fs::create_directory(Path("sub"));
  fs::create_directory_symlink(Path("sub"), Path("dirlink"));
  struct Case {
    const char* name;
    uint32_t attributes;
  };
  const std::vector<Case> cases = {
      {"plain", FILE_ATTRIBUTE_ARCHIVE},
      {".hidden", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE},
      {"sub", FILE_ATTRIBUTE_DIRECTORY},
      {"dirlink", FILE_ATTRIBUTE_ARCHIVE},  // a link is never walked as a directory
      {"missing", INVALID_FILE_ATTRIBUTES},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.attributes, GetFileAttributesA(Path(c.name).c_str()));
  }
}

TEST(MatchMask, FollowsWindowsMaskRules) {
  struct Case {
    const char* mask;
    const char* name;
    bool matches;
  };
  const std::vector<Case> cases = {
      {"*.*", "noext", true},
      {"*.*", "a.b.c", true},
      {"*", ".hidden", true},
      {"*.dat", "MSG1.DAT", true},
      {"*.dat", "msg1.dat.bak", false},
      {"*.ini", "a.ini.ini", true},
      {"a?c", "abc", true},
      {"a?c", "ac", false},
      {"x.*", "x", true},
      {"x.*", "x.txt", true},
      {"*.", "noext", true},
      {"*.", "has.ext", false},
      {"\xE1rv*", "\xC1RV\xCDZ", true},  // accented letters of the code page fold too
      {"m*1*.dat", "m01_1x.dat", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mask) + " / " + c.name);
    EXPECT_EQ(c.matches, MatchMask(c.mask, c.name));
  }
}

TEST_F(FileApiTest, FindListsMatchesSortedWithoutRegardToCase) {
  Make("b.dat");
  Make("A.DAT");
  Make("c.txt");
  std::vector<std::string> names;
  FindData data;
  HANDLE h = FindFirstFileA((dir_ + "\\*.dat").c_str(), &data);
  ASSERT_NE(INVALID_HANDLE_VALUE, h);
  do names.push_back(data.name);
  while (FindNextFileA(h, &data));
  FindClose(h);
  EXPECT_EQ((std::vector<std::string>{"A.DAT", "b.dat"}), names);
  EXPECT_EQ(INVALID_HANDLE_VALUE, FindFirstFileA((dir_ + "/*.none").c_str(), &data));
  EXPECT_EQ(INVALID_HANDLE_VALUE, FindFirstFileA((dir_ + "/missing/*.*").c_str(), &data));
}

TEST_F(FileApiTest, NamesAreWindows1250OutsideAndUtf8OnDisk) {
  const std::string name = Path("\xE1rv\xEDz.txt");  // árvíz.txt
  HANDLE h = CreateFileA(name.c_str(), W, 0, CREATE_NEW, 0);
  ASSERT_NE(INVALID_HANDLE_VALUE, h);
  CloseHandle(h);
  EXPECT_TRUE(fs::exists(fs::path(dir_) / fs::u8path("\xC3\xA1rv\xC3\xADz.txt")));
  FindData data;
  h = FindFirstFileA((dir_ + "/*.txt").c_str(), &data);
  ASSERT_NE(INVALID_HANDLE_VALUE, h);
  EXPECT_EQ("\xE1rv\xEDz.txt", data.name);
  FindClose(h);
}

TEST_F(FileApiTest, MoveRefusesAnExistingTargetUnlessAskedToReplace) {
  Make("a", "new");
  Make("b", "old");
  EXPECT_FALSE(MoveFileA(Path("a").c_str(), Path("b").c_str()));
  EXPECT_EQ(uint32_t(EEXIST), GetLastError());
  EXPECT_EQ("old", Content(Path("b")));
  ASSERT_TRUE(SetFileAttributesA(Path("b").c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(MoveFileExA(Path("a").c_str(), Path("b").c_str(), MOVEFILE_REPLACE_EXISTING));
  ASSERT_TRUE(SetFileAttributesA(Path("b").c_str(), 0));
  EXPECT_TRUE(MoveFileExA(Path("a").c_str(), Path("b").c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
  EXPECT_EQ("new", Content(Path("b")));
  EXPECT_FALSE(fs::exists(Path("a")));
}

TEST_F(FileApiTest, CopyKeepsContentAndReadOnlyAndNeverCopiesOntoItself) {
  Make("src", "payload");
  ASSERT_TRUE(SetFileAttributesA(Path("src").c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_TRUE(CopyFileA(Path("src").c_str(), Path("dst").c_str(), false));
  EXPECT_EQ("payload", Content(Path("dst")));
  EXPECT_TRUE(GetFileAttributesA(Path("dst").c_str()) & FILE_ATTRIBUTE_READONLY);
  EXPECT_FALSE(CopyFileA(Path("src").c_str(), Path("dst").c_str(), false));  // read-only target
  EXPECT_FALSE(CopyFileA(Path("src").c_str(), Path("dst").c_str(), true));
  ASSERT_TRUE(SetFileAttributesA(Path("src").c_str(), 0));
  EXPECT_FALSE(CopyFileA(Path("src").c_str(), Path("src").c_str(), false));
  EXPECT_EQ("payload", Content(Path("src")));
}

TEST_F(FileApiTest, FullPathNamesAreResolvedAsTexts) {
  const std::string cwd = fs::current_path().string();
  fs::current_path(dir_);
  struct Case {
    const char* input;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"x.ini", dir_ + "/x.ini"},
      {".\\Stavelo.ini", dir_ + "/Stavelo.ini"},
      {"/a/b/../c/./d", "/a/c/d"},
      {"/a\\b\\", "/a/b/"},
      {"/..", "/"},
      {"sub/", dir_ + "/sub/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(c.expected, GetFullPathNameA(c.input).value_or("<none>"));
  }
  EXPECT_FALSE(GetFullPathNameA("").has_value());
  fs::current_path(cwd);
}

TEST_F(FileApiTest, DirectoriesAreCreatedPrivateAndRemovedOnlyEmpty) {
  EXPECT_TRUE(CreateDirectoryA(Path("d").c_str()));
  EXPECT_FALSE(CreateDirectoryA(Path("d").c_str()));
  struct stat st {};
  ASSERT_EQ(0, stat(Path("d").c_str(), &st));
  EXPECT_EQ(0700u, st.st_mode & 0777);
  Make("d/f");
  EXPECT_FALSE(RemoveDirectoryA(Path("d").c_str()));
  EXPECT_FALSE(DeleteFileA(Path("d").c_str()));
  EXPECT_TRUE(DeleteFileA(Path("d/f").c_str()));
  EXPECT_TRUE(RemoveDirectoryA(Path("d").c_str()));
}

TEST(FileTime, ConvertsToAndFromUnixSeconds) {
  EXPECT_EQ(116444736000000000ULL, UnixTimeToFileTime(0, 0));
  EXPECT_EQ(1700000000, FileTimeToUnixTime(UnixTimeToFileTime(1700000000, 999999999)));
}

}  // namespace
