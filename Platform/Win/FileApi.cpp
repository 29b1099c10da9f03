// Windows file semantics over Linux. Share modes and byte-range locks both use open-file-description
// locks, so they bind a handle (not the process) and survive other handles of the same file closing.
// Share modes are marks on a few bytes far beyond any data: every handle holds shared locks there.
#include "Win/FileApi.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Win/CodePage.h"

namespace win {
namespace {

// Kept per thread, as on Windows. The codes are mostly errno values rather than Windows numbers.
thread_local uint32_t lastError = 0;

// Sets errno as well, so a caller may pass on a helper's failure with Fail(errno). Returns false
// so that "return Fail(...)" both records and reports.
bool Fail(int code) {
  lastError = static_cast<uint32_t>(code);
  errno = code;
  return false;
}
bool Ok() {
  lastError = 0;
  return true;
}

// Share marks: a handle with read access holds kHasRead, one that does not share reading holds
// kDeniesRead, and so on. A new handle conflicts when another one holds the opposite mark.
constexpr off_t kMarkBase = off_t(0x7FFFFFFF00000000LL);
// One byte per mark, so the four can be held and queried independently of each other.
constexpr off_t kHasRead = kMarkBase + 1;
constexpr off_t kHasWrite = kMarkBase + 2;
constexpr off_t kDeniesRead = kMarkBase + 3;
constexpr off_t kDeniesWrite = kMarkBase + 4;

// A HANDLE is a bare pointer to either object. AsFile and AsSearch read the tag before they know
// the type, so tag must stay the first member of both.
constexpr uint32_t kFileTag = 0x46494C45;    // "FILE"
constexpr uint32_t kSearchTag = 0x46494E44;  // "FIND"

// access is what the caller asked for and writable is what the descriptor can do; they differ when
// a read-only handle got a read-write descriptor. An fd of -1 marks a handle whose close reported
// an error.
struct FileObject {
  uint32_t tag = kFileTag;
  int fd = -1;
  uint32_t access = 0;
  bool writable = false;  // the descriptor allows exclusive locks
};

// The whole result of a search, collected and sorted by FindFirstFileA; next is the index
// FindNextFileA hands out next.
struct SearchObject {
  uint32_t tag = kSearchTag;
  std::vector<FindData> entries;
  size_t next = 0;
};

FileObject* AsFile(HANDLE handle) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return nullptr;
  auto* object = static_cast<FileObject*>(handle);
  return object->tag == kFileTag ? object : nullptr;
}

SearchObject* AsSearch(HANDLE handle) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return nullptr;
  auto* object = static_cast<SearchObject*>(handle);
  return object->tag == kSearchTag ? object : nullptr;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The name as the kernel wants it: UTF-8 with "/" separators. Bytes the code page leaves
// undefined cannot name a file.
std::optional<std::string> NativePath(const char* name) {
  if (name == nullptr || *name == '\0') {
    Fail(ENOENT);
    return std::nullopt;
  }
  std::string path;
  try {
    // Refuse matters here: a replacement character would silently name a different file.
    path = win1250::ToUtf8(name, win1250::OnUnmapped::Refuse);
  } catch (const win1250::CodePageError&) {
    Fail(EILSEQ);
    return std::nullopt;
  }
  // Can run on the UTF-8 text because the bytes of a multibyte character are 0x80 or higher and
  // cannot be mistaken for a backslash.
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

// A character without a Windows-1250 form becomes '?', so a listed name can differ from the one on
// disk. FindFirstFileA therefore looks entries up by their raw name.
std::string FromNative(const std::string& text) { return win1250::FromUtf8(text, win1250::OnUnmapped::QuestionMark); }

// Read-only is the owner's missing write permission: the owner is who the station runs as.
bool IsReadOnlyMode(mode_t mode) { return (mode & S_IWUSR) == 0; }

// The mark is a shared lock, so several handles can hold the same one at once; the refusal comes
// from Conflicts, not from here.
bool SetMark(int fd, off_t at) {
  struct flock fl {};
  fl.l_type = F_RDLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = at;
  fl.l_len = 1;
  return fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

// True when a handle other than this one holds a lock of the given kind's opponent on the range.
bool Conflicts(int fd, short type, off_t start, off_t length) {
  // The kernel leaves out locks held through this same open file. Asking with F_WRLCK finds shared
  // and exclusive locks of others, asking with F_RDLCK finds exclusive ones.
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = start;
  fl.l_len = length;
  if (fcntl(fd, F_OFD_GETLK, &fl) != 0) return false;
  return fl.l_type != F_UNLCK;
}

// Marks first, then the check: two opens racing each other may both fail, never both succeed.
bool TakeShareMarks(int fd, uint32_t access, uint32_t share) {
  const bool read = access & GENERIC_READ;
  const bool write = access & GENERIC_WRITE;
  // A handle opened for neither reading nor writing takes no part in sharing: it sets no marks and
  // is not refused because of them.
  if (!read && !write) return true;
  // The marks stay until the descriptor closes; on failure CreateFileA closes it, which drops
  // those already set.
  if ((read && !SetMark(fd, kHasRead)) || (write && !SetMark(fd, kHasWrite)) ||
      (!(share & FILE_SHARE_READ) && !SetMark(fd, kDeniesRead)) ||
      (!(share & FILE_SHARE_WRITE) && !SetMark(fd, kDeniesWrite)))
    return false;
  // Example: a reader that shares reading holds kHasRead and kDeniesWrite. A later writer finds
  // kDeniesWrite and is refused, while a second reader sharing the same way finds neither
  // kDeniesRead nor kHasWrite and gets in.
  if (read && Conflicts(fd, F_WRLCK, kDeniesRead, 1)) return false;
  if (write && Conflicts(fd, F_WRLCK, kDeniesWrite, 1)) return false;
  if (!(share & FILE_SHARE_READ) && Conflicts(fd, F_WRLCK, kHasRead, 1)) return false;
  if (!(share & FILE_SHARE_WRITE) && Conflicts(fd, F_WRLCK, kHasWrite, 1)) return false;
  return true;
}

// The data range [offset, offset + count), kept below the share marks.
bool DataRange(uint64_t offset, uint64_t count, off_t& start, off_t& length) {
  if (offset >= uint64_t(kMarkBase)) return false;
  start = off_t(offset);
  // A count reaching past the marks is cut: an offset 10 bytes below kMarkBase with count 100
  // gives length 10. Without the cut, locking "the whole file" with a huge count would cover the
  // share marks too.
  const uint64_t room = uint64_t(kMarkBase) - offset;
  length = off_t(std::min(count, room));
  return true;
}

// Windows locks are mandatory: a read or write over a range another handle locked fails.
bool RangeLockedByOther(const FileObject& file, short type, uint32_t count) {
  // A zero length means "to the end, however far" to fcntl, so it would test the share marks as
  // well; it has to be answered here.
  if (count == 0) return false;
  // Asks for the position without moving it. A descriptor that cannot seek is treated as having no
  // range locks.
  const off_t pos = lseek(file.fd, 0, SEEK_CUR);
  if (pos < 0) return false;
  off_t start = 0;
  off_t length = 0;
  if (!DataRange(uint64_t(pos), count, start, length)) return false;
  return Conflicts(file.fd, type, start, length);
}

// The result of one lookup. When ok is false the other fields mean nothing and the reason is in
// lastError.
struct Entry {
  bool ok = false;
  bool directory = false;
  bool regular = false;
  struct statx sx {};
};

// What a listing reports for a path: a symbolic link to a file counts as that file; any other
// link counts as a plain entry, never as a directory, so walks and removals do not follow it.
Entry Describe(const std::string& path) {
  Entry e;
  const unsigned mask = STATX_BASIC_STATS | STATX_BTIME;
  if (statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, mask, &e.sx) != 0) {
    Fail(errno);
    return e;
  }
  e.ok = true;
  if (S_ISLNK(e.sx.stx_mode)) {
    struct statx target {};
    // A link to a regular file takes over the target's size, times and mode. A dangling link, or
    // one to a folder, keeps its own data and is neither directory nor regular.
    if (statx(AT_FDCWD, path.c_str(), 0, mask, &target) == 0 && S_ISREG(target.stx_mode)) {
      e.sx = target;
      e.regular = true;
    }
    return e;
  }
  e.directory = S_ISDIR(e.sx.stx_mode);
  e.regular = S_ISREG(e.sx.stx_mode);
  return e;
}

uint64_t ToFileTime(const struct statx_timestamp& ts) { return UnixTimeToFileTime(ts.tv_sec, ts.tv_nsec); }

// name must be the last path element, since a leading dot makes it hidden; "." and ".." are
// exempt. A file ".ini" with mode 0400 comes out as read-only, hidden and archive.
uint32_t AttributesOf(const Entry& e, const std::string& name) {
  uint32_t attributes = 0;
  if (e.directory) attributes |= FILE_ATTRIBUTE_DIRECTORY;
  if (IsReadOnlyMode(e.sx.stx_mode)) attributes |= FILE_ATTRIBUTE_READONLY;
  if (name.size() > 1 && name[0] == '.' && name != "..") attributes |= FILE_ATTRIBUTE_HIDDEN;
  if (!e.directory) attributes |= FILE_ATTRIBUTE_ARCHIVE;
  return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

FindData ToFindData(const Entry& e, const std::string& name) {
  FindData data;
  data.attributes = AttributesOf(e, name);
  // Not every file system records a birth time; the last write time then stands in for it.
  const bool hasBirth = e.sx.stx_mask & STATX_BTIME;
  data.creationTime = ToFileTime(hasBirth ? e.sx.stx_btime : e.sx.stx_mtime);
  data.lastAccessTime = ToFileTime(e.sx.stx_atime);
  data.lastWriteTime = ToFileTime(e.sx.stx_mtime);
  const uint64_t size = e.directory ? 0 : e.sx.stx_size;
  // The size is split into 32-bit halves: 5 GiB is 0x140000000, so high is 1 and low is
  // 0x40000000.
  data.sizeHigh = uint32_t(size >> 32);
  data.sizeLow = uint32_t(size);
  data.name = name;
  return data;
}

// Upper case of a Windows-1250 byte: a-z and the accented letters of the code page.
unsigned char Fold(unsigned char c) {
  if (c >= 'a' && c <= 'z') return c - 0x20;
  // Lower and upper case lie 0x20 apart here, so F5 becomes D5. F7 is the division sign and FF a
  // lone accent, so neither has an upper case.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  switch (c) {
    case 0x9A:
    case 0x9C:
    case 0x9D:
    case 0x9E:
    case 0x9F: return c - 0x10;
    // These four pairs follow no common distance, so they are listed singly; they agree with the
    // table in CodePage.cpp.
    case 0xB3: return 0xA3;
    case 0xB9: return 0xA5;
    case 0xBA: return 0xAA;
    case 0xBE: return 0xBC;
    case 0xBF: return 0xAF;
    default: return c;
  }
}

// "*" and "?" with backtracking, case ignored.
bool Glob(const std::string& mask, const std::string& name) {
  // starM and starN remember the latest star and where its match began. On a mismatch that star
  // swallows one more character and matching resumes behind it. Mask "*ab" on "aab": the star
  // first takes nothing and fails at the second character, then takes one "a", and "ab" fits.
  // Going back to the latest star is enough, so no recursion is needed.
  size_t m = 0, n = 0, starM = std::string::npos, starN = 0;
  while (n < name.size()) {
    if (m < mask.size() && mask[m] == '*') {
      starM = m++;
      starN = n;
    } else if (m < mask.size() && (mask[m] == '?' || Fold(uint8_t(mask[m])) == Fold(uint8_t(name[n])))) {
      ++m;
      ++n;
    } else if (starM != std::string::npos) {
      m = starM + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

bool HasWildcard(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

bool SyncDirectoryOf(const std::string& nativePath) {
  const size_t slash = nativePath.rfind('/');
  // "a/b" gives "a", "/b" gives "/", and a bare name gives the current folder.
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : nativePath.substr(0, slash);
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Fail(errno);
  // EINVAL comes from file systems that cannot sync a folder; that counts as done.
  const bool ok = fsync(fd) == 0 || errno == EINVAL;
  // Saved because close may change errno.
  const int err = errno;
  close(fd);
  return ok ? true : Fail(err);
}

bool CopyContent(int from, int to) {
  char buf[65536];
  for (;;) {
    const ssize_t n = read(from, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return true;
    // write may take less than it was given, so the rest of the block is offered again from where
    // it stopped.
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = write(to, buf + done, size_t(n - done));
      if (w < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      done += w;
    }
  }
}

// ReadFile and WriteFile move the whole count in as many calls as the descriptor needs: a signal
// restarts the call, a read stops at the end of the file, and the count moved is told on failure too.
template <class Io>
bool MoveAll(HANDLE handle, uint32_t count, uint32_t* moved, uint32_t access, short lockType, bool stopAtEnd, Io io) {
  // Cleared first, so that a failure before any transfer reports zero bytes.
  if (moved) *moved = 0;
  FileObject* file = AsFile(handle);
  if (file == nullptr || file->fd < 0) return Fail(EBADF);
  // Tests the access the caller asked for, because the descriptor itself may allow writing on a
  // handle opened for reading.
  if (!(file->access & access)) return Fail(EACCES);
  // Checked once for the full count from the current position, before any byte moves.
  if (RangeLockedByOther(*file, lockType, count)) return Fail(EAGAIN);
  uint32_t done = 0;
  while (done < count) {
    const ssize_t n = io(file->fd, done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (moved) *moved = done;
      return Fail(errno);
    }
    // The end of the file is success with a short count: asking 100 bytes where 30 are left
    // returns true with 30, and the next call returns true with 0.
    if (n == 0 && stopAtEnd) break;
    done += uint32_t(n);
  }
  if (moved) *moved = done;
  return Ok();
}

// LockFileEx and UnlockFile act on the byte range of an open file: a bad handle or range fails,
// an empty range is done at once.
template <class Act>
bool OnRange(HANDLE handle, uint64_t offset, uint64_t count, Act act) {
  FileObject* file = AsFile(handle);
  if (file == nullptr || file->fd < 0) return Fail(EBADF);
  // Must precede the fcntl call, where length 0 would mean everything from offset on, share marks
  // included.
  if (count == 0) return Ok();
  off_t start = 0;
  off_t length = 0;
  if (!DataRange(offset, count, start, length)) return Fail(EINVAL);
  // Leaves l_type unset; act has to fill it in before using the lock.
  struct flock fl {};
  fl.l_whence = SEEK_SET;
  fl.l_start = start;
  fl.l_len = length;
  return act(*file, fl);
}

}  // namespace

uint32_t GetLastError() { return lastError; }
void SetLastError(uint32_t code) { lastError = code; }

HANDLE CreateFileA(const char* name, uint32_t access, uint32_t share, uint32_t disposition, uint32_t /*flags*/) {
  // Relies on the dispositions being consecutive numbers from CREATE_NEW to OPEN_ALWAYS; others
  // are refused.
  if (disposition < CREATE_NEW || disposition > OPEN_ALWAYS) {
    Fail(EINVAL);
    return INVALID_HANDLE_VALUE;
  }
  const auto path = NativePath(name);
  if (!path) return INVALID_HANDLE_VALUE;
  const bool wantWrite = access & GENERIC_WRITE;

  int create = 0;
  if (disposition == CREATE_NEW) create = O_CREAT | O_EXCL;
  // CREATE_ALWAYS does not use O_TRUNC: emptying must wait until the share marks are granted, or a
  // refused open would already have wiped a file in use by another handle.
  if (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS) create = O_CREAT;
  const int base = O_CLOEXEC | O_NOFOLLOW | create;

  // Read-only handles still try for a writable descriptor, so that their locks are exclusive as
  // Windows locks are; a file this user cannot write gives shared locks instead.
  bool writable = true;
  // O_NOFOLLOW makes this fail when the name itself is a symbolic link. A new file is private to
  // the account.
  int fd = open(path->c_str(), base | O_RDWR, 0600);
  if (fd < 0 && !wantWrite && (errno == EACCES || errno == EROFS || errno == ETXTBSY || errno == EPERM)) {
    writable = false;
    fd = open(path->c_str(), base | O_RDONLY, 0600);
  }
  if (fd < 0) {
    // Windows answers an attempt to open a folder this way with "access denied"; the folder check
    // below gives the same code.
    Fail(errno == EISDIR ? EACCES : errno);
    return INVALID_HANDLE_VALUE;
  }
  struct stat st {};
  int err = 0;
  if (fstat(fd, &st) != 0)
    err = errno;
  else if (S_ISDIR(st.st_mode))
    err = EACCES;
  else if (wantWrite && IsReadOnlyMode(st.st_mode))
    err = EACCES;  // root ignores the mode bits
  else if (!TakeShareMarks(fd, access, share))
    err = ERROR_SHARING_VIOLATION_CODE;
  else if (disposition == CREATE_ALWAYS && st.st_size > 0 && ftruncate(fd, 0) != 0)
    err = errno;
  // Closing the descriptor also releases any share marks already taken.
  if (err != 0) {
    close(fd);
    Fail(err);
    return INVALID_HANDLE_VALUE;
  }
  auto* file = new FileObject;
  file->fd = fd;
  file->access = access;
  file->writable = writable;
  Ok();
  return file;
}

bool CloseHandle(HANDLE handle) {
  // Search handles are accepted here too and go the way of FindClose.
  if (auto* search = AsSearch(handle)) return FindClose(search);
  FileObject* file = AsFile(handle);
  if (file == nullptr) return Fail(EBADF);
  // Linux frees the descriptor even when close reports an error; the object goes with a second
  // close, so a caller that keeps the handle after a failure can still release it.
  if (file->fd >= 0) {
    const int fd = file->fd;
    // Forgotten before the close, so a second CloseHandle cannot close an unrelated file that has
    // since been given the same number.
    file->fd = -1;
    if (close(fd) != 0 && errno != EINTR) return Fail(errno);
  }
  file->tag = 0;
  delete file;
  return Ok();
}

bool ReadFile(HANDLE handle, void* buffer, uint32_t count, uint32_t* read) {
  // F_RDLCK: a read is stopped by another handle's exclusive lock, not by a shared one.
  return MoveAll(handle, count, read, GENERIC_READ, F_RDLCK, true, [buffer](int fd, uint32_t done, uint32_t left) {
    return ::read(fd, static_cast<char*>(buffer) + done, left);
  });
}

bool WriteFile(HANDLE handle, const void* buffer, uint32_t count, uint32_t* written) {
  // F_WRLCK: a write is stopped by another handle's lock of either kind.
  return MoveAll(handle, count, written, GENERIC_WRITE, F_WRLCK, false, [buffer](int fd, uint32_t done, uint32_t left) {
    return ::write(fd, static_cast<const char*>(buffer) + done, left);
  });
}

bool SetFilePointerEx(HANDLE handle, int64_t distance, int64_t* newPosition, uint32_t method) {
  FileObject* file = AsFile(handle);
  if (file == nullptr || file->fd < 0) return Fail(EBADF);
  // A method other than FILE_BEGIN and FILE_CURRENT counts from the end of the file.
  const int whence = method == FILE_BEGIN ? SEEK_SET : method == FILE_CURRENT ? SEEK_CUR : SEEK_END;
  // A position beyond the end is allowed and does not enlarge the file; one before the start fails
  // and leaves the position as it was.
  const off_t pos = lseek(file->fd, off_t(distance), whence);
  if (pos < 0) return Fail(errno);
  if (newPosition) *newPosition = pos;
  return Ok();
}

uint32_t GetFileSize(HANDLE handle, uint32_t* high) {
  FileObject* file = AsFile(handle);
  struct stat st {};
  if (file == nullptr || file->fd < 0) {
    Fail(EBADF);
    return INVALID_FILE_SIZE;
  }
  if (fstat(file->fd, &st) != 0) {
    Fail(errno);
    return INVALID_FILE_SIZE;
  }
  const uint64_t size = uint64_t(st.st_size);
  if (high) *high = uint32_t(size >> 32);
  // Clearing the error matters: a file of 4 GiB less one byte has a low half equal to
  // INVALID_FILE_SIZE, and GetLastError() being 0 is what tells it from a failure.
  Ok();
  return uint32_t(size);
}

bool FlushFileBuffers(HANDLE handle) {
  FileObject* file = AsFile(handle);
  if (file == nullptr || file->fd < 0) return Fail(EBADF);
  return fsync(file->fd) == 0 ? Ok() : Fail(errno);
}

bool LockFileEx(HANDLE handle, uint32_t flags, uint64_t offset, uint64_t count) {
  return OnRange(handle, offset, count, [flags](const FileObject& file, struct flock& fl) {
    // The kernel refuses an exclusive lock on a descriptor without write access, so such a handle
    // gets a shared one. A handle's own locks do not conflict with each other: locking a range
    // again replaces the earlier lock, and one UnlockFile frees it.
    fl.l_type = (flags & LOCKFILE_EXCLUSIVE_LOCK) && file.writable ? F_WRLCK : F_RDLCK;
    const int cmd = (flags & LOCKFILE_FAIL_IMMEDIATELY) ? F_OFD_SETLK : F_OFD_SETLKW;
    while (fcntl(file.fd, cmd, &fl) != 0) {
      // A signal interrupts the waiting form, which then simply waits again.
      if (errno == EINTR && cmd == F_OFD_SETLKW) continue;
      // A taken lock may be told as EACCES or EAGAIN; callers see one code, the same that MoveAll
      // gives for a locked range.
      return Fail(errno == EACCES ? EAGAIN : errno);
    }
    return Ok();
  });
}

bool LockFile(HANDLE handle, uint64_t offset, uint64_t count) {
  return LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, offset, count);
}

bool UnlockFile(HANDLE handle, uint64_t offset, uint64_t count) {
  // Unlocking a range that holds no lock succeeds, and freeing the middle of a locked range leaves
  // both ends locked.
  return OnRange(handle, offset, count, [](const FileObject& file, struct flock& fl) {
    fl.l_type = F_UNLCK;
    return fcntl(file.fd, F_OFD_SETLK, &fl) == 0 ? Ok() : Fail(errno);
  });
}

bool DeleteFileA(const char* name) {
  const auto path = NativePath(name);
  if (!path) return false;
  struct stat st {};
  if (lstat(path->c_str(), &st) != 0) return Fail(errno);
  if (S_ISDIR(st.st_mode)) return Fail(EISDIR);
  // unlink looks at the folder's permissions and not the file's, so the read-only rule has to be
  // applied here. A link is removed itself, whatever its target.
  if (!S_ISLNK(st.st_mode) && IsReadOnlyMode(st.st_mode)) return Fail(EACCES);
  return unlink(path->c_str()) == 0 ? Ok() : Fail(errno);
}

bool CreateDirectoryA(const char* name) {
  const auto path = NativePath(name);
  if (!path) return false;
  return mkdir(path->c_str(), 0700) == 0 ? Ok() : Fail(errno);
}

bool RemoveDirectoryA(const char* name) {
  const auto path = NativePath(name);
  if (!path) return false;
  struct stat st {};
  if (lstat(path->c_str(), &st) != 0) return Fail(errno);
  if (!S_ISDIR(st.st_mode)) return Fail(ENOTDIR);
  if (IsReadOnlyMode(st.st_mode)) return Fail(EACCES);
  // rmdir refuses a folder that still has entries, and that error is passed on.
  return rmdir(path->c_str()) == 0 ? Ok() : Fail(errno);
}

namespace {

// A file moved to another file system: copied, then the source removed.
bool MoveAcross(const char* from, const char* to, bool replace) {
  if (!CopyFileA(from, to, !replace)) return false;
  const auto src = NativePath(from);
  // If the source cannot be removed, the finished copy stays and the call fails, leaving both
  // files. Fail(errno) covers a bad name too, since NativePath sets errno.
  if (!src || unlink(src->c_str()) != 0) return Fail(errno);
  return Ok();
}

}  // namespace

bool MoveFileA(const char* from, const char* to) {
  const auto src = NativePath(from);
  // The second name is converted only after the first succeeded, so lastError belongs to the first
  // failure.
  const auto dst = src ? NativePath(to) : std::nullopt;
  if (!src || !dst) return false;
  struct stat st {};
  if (lstat(src->c_str(), &st) != 0) return Fail(errno);
  // Refuses an existing target in the same step as the rename.
  if (renameat2(AT_FDCWD, src->c_str(), AT_FDCWD, dst->c_str(), RENAME_NOREPLACE) == 0) return Ok();
  if (errno == EINVAL || errno == ENOSYS) {  // a file system without the no-replace form
    struct stat target {};
    if (lstat(dst->c_str(), &target) == 0) return Fail(EEXIST);
    return rename(src->c_str(), dst->c_str()) == 0 ? Ok() : Fail(errno);
  }
  // Folders and links are not copied across file systems; they fail with EXDEV.
  if (errno == EXDEV && S_ISREG(st.st_mode)) return MoveAcross(from, to, false);
  return Fail(errno);
}

bool MoveFileExA(const char* from, const char* to, uint32_t flags) {
  if (!(flags & MOVEFILE_REPLACE_EXISTING)) {
    if (!MoveFileA(from, to)) return false;
  } else {
    const auto src = NativePath(from);
    const auto dst = src ? NativePath(to) : std::nullopt;
    if (!src || !dst) return false;
    struct stat st {};
    if (lstat(src->c_str(), &st) != 0) return Fail(errno);
    struct stat target {};
    if (lstat(dst->c_str(), &target) == 0) {
      // rename would let a folder take the place of an empty folder; Windows does not replace
      // folders.
      if (S_ISDIR(target.st_mode)) return Fail(EACCES);
      // Needed because rename ignores the target's own mode and would replace a read-only file.
      if (!S_ISLNK(target.st_mode) && IsReadOnlyMode(target.st_mode)) return Fail(EACCES);
    }
    if (rename(src->c_str(), dst->c_str()) != 0) {
      if (errno != EXDEV || !S_ISREG(st.st_mode)) return Fail(errno);
      if (!MoveAcross(from, to, true)) return false;
    }
  }
  if (flags & MOVEFILE_WRITE_THROUGH) {
    // Syncs the folder that holds the new name. A failure here is reported after the move has
    // already taken place.
    const auto dst = NativePath(to);
    if (!dst || !SyncDirectoryOf(*dst)) return false;
  }
  return Ok();
}

bool CopyFileA(const char* from, const char* to, bool failIfExists) {
  // Other readers may stay open, but a handle open for writing makes the copy fail with a sharing
  // violation.
  HANDLE src = CreateFileA(from, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, 0);
  if (src == INVALID_HANDLE_VALUE) return false;
  const uint32_t disposition = failIfExists ? CREATE_NEW : CREATE_ALWAYS;
  // Sharing also guards a copy onto itself: src holds kDeniesWrite, so this open is refused before
  // CREATE_ALWAYS can empty the file.
  HANDLE dst = CreateFileA(to, GENERIC_WRITE, 0, disposition, 0);
  if (dst == INVALID_HANDLE_VALUE) {
    // Saved first, because CloseHandle sets lastError to 0 when it succeeds.
    const uint32_t err = lastError;
    CloseHandle(src);
    return Fail(int(err));
  }
  const int in = AsFile(src)->fd;
  const int out = AsFile(dst)->fd;
  struct stat st {};
  int err = 0;
  if (fstat(in, &st) != 0 || !CopyContent(in, out)) err = errno;
  if (err == 0) {
    // Set after the content, since writing would move the last write time again. A failure to set
    // the times does not fail the copy.
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    futimens(out, times);
    if (IsReadOnlyMode(st.st_mode) && fchmod(out, 0400) != 0) err = errno;
  }
  CloseHandle(src);
  CloseHandle(dst);
  if (err != 0) {
    // Windows leaves no half-copied target behind.
    if (const auto path = NativePath(to)) unlink(path->c_str());
    return Fail(err);
  }
  return Ok();
}

uint32_t GetFileAttributesA(const char* name) {
  const auto path = NativePath(name);
  if (!path) return INVALID_FILE_ATTRIBUTES;
  const Entry e = Describe(*path);
  if (!e.ok) return INVALID_FILE_ATTRIBUTES;
  // The search starts before a possible trailing slash: for "/a/.b/" it finds the slash at index
  // 2, leaving ".b/", which is then trimmed to ".b" and recognised as hidden.
  const size_t slash = path->find_last_of('/', path->size() > 1 ? path->size() - 2 : 0);
  std::string last = slash == std::string::npos ? *path : path->substr(slash + 1);
  while (last.size() > 1 && last.back() == '/') last.pop_back();
  Ok();
  return AttributesOf(e, last);
}

bool SetFileAttributesA(const char* name, uint32_t attributes) {
  const auto path = NativePath(name);
  if (!path) return false;
  struct stat st {};
  if (stat(path->c_str(), &st) != 0) return Fail(errno);
  const mode_t mode = st.st_mode & 07777;
  mode_t wanted = mode;
  // Read-only is the one attribute stored; the others are accepted and ignored. Setting it takes
  // 0664 to 0444, and clearing it gives 0644, so group write permission does not come back.
  if (attributes & FILE_ATTRIBUTE_READONLY)
    wanted = mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH);
  else if (IsReadOnlyMode(mode))
    wanted = mode | S_IWUSR;
  if (wanted != mode && chmod(path->c_str(), wanted) != 0) return Fail(errno);
  return Ok();
}

bool GetDiskFreeSpaceExA(const char* directory, uint64_t* freeToCaller, uint64_t* total, uint64_t* totalFree) {
  const auto path = NativePath(directory);
  if (!path) return false;
  struct statvfs vfs {};
  if (statvfs(path->c_str(), &vfs) != 0) return Fail(errno);
  // f_bavail leaves out the blocks reserved for the superuser, which f_bfree includes. The cast
  // makes the product 64 bits wide.
  if (freeToCaller) *freeToCaller = uint64_t(vfs.f_bavail) * vfs.f_frsize;
  if (total) *total = uint64_t(vfs.f_blocks) * vfs.f_frsize;
  if (totalFree) *totalFree = uint64_t(vfs.f_bfree) * vfs.f_frsize;
  return Ok();
}

std::optional<std::string> GetCurrentDirectoryA() {
  std::vector<char> buf(4096);
  while (getcwd(buf.data(), buf.size()) == nullptr) {
    if (errno != ERANGE) {
      Fail(errno);
      return std::nullopt;
    }
    // ERANGE means the path did not fit, so the buffer doubles from 4096 until it does.
    buf.resize(buf.size() * 2);
  }
  Ok();
  return FromNative(buf.data());
}

std::optional<std::string> GetFullPathNameA(const std::string& name) {
  if (name.empty()) {
    Fail(EINVAL);
    return std::nullopt;
  }
  // Works on the text alone: the path need not exist, and ".." removes the element before it even
  // where that is a link. With the current folder "/srv/st", "..\log\" becomes "/srv/log/".
  std::string text = name;
  std::replace(text.begin(), text.end(), '\\', '/');
  if (text[0] != '/') {
    const auto cwd = GetCurrentDirectoryA();
    if (!cwd) return std::nullopt;
    text = *cwd + "/" + text;
  }
  const bool trailing = text.size() > 1 && text.back() == '/';
  std::vector<std::string> parts;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find('/', pos);
    if (end == std::string::npos) end = text.size();
    const std::string part = text.substr(pos, end - pos);
    if (part == "..") {
      // At the root there is nothing left to remove, so "/../a" gives "/a".
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    pos = end + 1;
  }
  std::string result;
  for (const auto& part : parts) result += "/" + part;
  if (result.empty() || trailing) result += "/";
  Ok();
  return result;
}

HANDLE FindFirstFileA(const char* pattern, FindData* data) {
  if (pattern == nullptr || *pattern == '\0') {
    Fail(ENOENT);
    return INVALID_HANDLE_VALUE;
  }
  const std::string text = pattern;
  size_t cut = text.size();
  while (cut > 0 && !IsSeparator(text[cut - 1])) --cut;
  // "logs\*.txt" splits into folder "logs" and mask "*.txt"; without a separator the folder is
  // ".", and a lone leading separator stays as the root.
  const std::string dirText = cut == 0 ? "." : cut == 1 ? text.substr(0, 1) : text.substr(0, cut - 1);
  const std::string mask = text.substr(cut);
  auto* search = new SearchObject;
  if (mask.empty()) {
    Fail(ENOENT);
  } else if (!HasWildcard(mask)) {
    const auto path = NativePath(pattern);
    if (path) {
      const Entry e = Describe(*path);
      // Without wildcards the entry carries the name as the caller wrote it, and no folder is
      // read.
      if (e.ok) search->entries.push_back(ToFindData(e, mask));
    }
  } else if (const auto dir = NativePath(dirText.c_str())) {
    if (DIR* d = opendir(dir->c_str())) {
      // The listing is read in full now, so later changes to the folder do not show in
      // FindNextFileA. "." and ".." are listed when the mask fits them.
      while (const dirent* ent = readdir(d)) {
        const std::string name = FromNative(ent->d_name);
        if (!MatchMask(mask, name)) continue;
        const Entry e = Describe(*dir + "/" + ent->d_name);
        // An entry removed between readdir and Describe is left out.
        if (e.ok) search->entries.push_back(ToFindData(e, name));
      }
      closedir(d);
      if (search->entries.empty()) Fail(ENOENT);
    } else {
      Fail(errno);
    }
  }
  if (search->entries.empty()) {
    // Taken before the search object is freed, with ENOENT as the fallback, so a failed search
    // reports a nonzero code.
    const uint32_t err = lastError ? lastError : uint32_t(ENOENT);
    delete search;
    Fail(int(err));
    return INVALID_HANDLE_VALUE;
  }
  auto key = [](const std::string& s) {
    std::string k = s;
    for (auto& c : k) c = char(Fold(uint8_t(c)));
    return k;
  };
  // readdir promises no order. Sorting by upper-cased name makes listings repeatable, and the raw
  // name decides between names differing in case alone, such as "a.txt" and "A.TXT".
  std::sort(search->entries.begin(), search->entries.end(), [&](const FindData& a, const FindData& b) {
    const std::string ka = key(a.name), kb = key(b.name);
    return ka != kb ? ka < kb : a.name < b.name;
  });
  *data = search->entries[0];
  // Entry 0 has just been handed out, so FindNextFileA continues with entry 1.
  search->next = 1;
  Ok();
  return search;
}

bool FindNextFileA(HANDLE handle, FindData* data) {
  SearchObject* search = AsSearch(handle);
  if (search == nullptr) return Fail(EBADF);
  // ENOENT marks the end of the listing; the handle stays open until FindClose or CloseHandle.
  if (search->next >= search->entries.size()) return Fail(ENOENT);
  *data = search->entries[search->next++];
  return Ok();
}

bool FindClose(HANDLE handle) {
  SearchObject* search = AsSearch(handle);
  if (search == nullptr) return Fail(EBADF);
  search->tag = 0;
  delete search;
  return Ok();
}

bool MatchMask(const std::string& mask, const std::string& name) {
  // "*.*" takes names without a dot as well, which Glob alone would refuse.
  if (mask == "*" || mask == "*.*") return true;
  // A final ".*" also fits a missing extension: "log.*" matches "log.txt" and plain "log".
  if (mask.size() >= 2 && mask.compare(mask.size() - 2, 2, ".*") == 0)
    return Glob(mask, name) || Glob(mask.substr(0, mask.size() - 2), name);
  // A final dot asks for names without an extension: "*." matches "readme" but not "a.txt".
  if (!mask.empty() && mask.back() == '.') {
    std::string base = mask;
    while (!base.empty() && base.back() == '.') base.pop_back();
    return name.find('.') == std::string::npos && Glob(base, name);
  }
  return Glob(mask, name);
}

namespace {
constexpr int64_t kEpochDiff = 11644473600LL;  // seconds from 1601-01-01 to 1970-01-01
}

// The division drops fractions of a second; a file time of 0 gives -11644473600.
int64_t FileTimeToUnixTime(uint64_t fileTime) { return int64_t(fileTime / 10000000ULL) - kEpochDiff; }

uint64_t UnixTimeToFileTime(int64_t seconds, long nanoseconds) {
  const int64_t s = seconds + kEpochDiff;
  // Times before 1601 cannot be expressed and become 0. Otherwise the unit is 100 ns: 0 s and 250
  // ns give 116444736000000002.
  if (s < 0) return 0;
  return uint64_t(s) * 10000000ULL + uint64_t(nanoseconds / 100);
}

}  // namespace win
