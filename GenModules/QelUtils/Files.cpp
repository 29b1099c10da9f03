// Files and directories over the Windows file API of the platform layer. A failure is a result, or
// with a raise flag a QelExceptSys (system error) or QelFileExcept (700-714).
#include "QelUtils/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <ctime>
#include <exception>

#include "QelUtils/QelUtils.h"

namespace {

constexpr const char* kFilesUnit = "GenModules/QelUtils/FILE";

// An empty name gives no argument at all, so a system error raised before a name is known carries
// an empty list instead of a blank entry.
StrVector NameArgs(const std::string& name) { return name.empty() ? StrVector() : StrVector(name); }

// Carries the error code as a value because the last error is shared state: callers fetch it
// before any further system call can overwrite it, and pass their own __LINE__ so the position
// names the failing call.
[[noreturn]] void RaiseSys(uint32_t code, const char* function, int line, const StrVector& args) {
  throw QelExceptSys(int(code), QelErrPos(kFilesUnit, function, line), args);
}

// The high half goes first. For example 0x100000005 becomes high 1, low 5.
plvULonglong ToULonglong(uint64_t value) { return plvULonglong(uint32_t(value >> 32), uint32_t(value)); }

bool IsDots(const std::string& name) { return name == "." || name == ".."; }

// Position of the last separator, else of the colon of a drive ("C:"), else npos.
size_t LastCut(const std::string& path) {
  const size_t sep = path.find_last_of("\\/");
  if (sep != std::string::npos) return sep;
  if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) return 1;
  return std::string::npos;
}

// The path is a plain concatenation, so dir must already end with a separator. ListFiles and
// GetFileInfo both see to that before calling. A file time that cannot be converted throws out of
// here, and so ends the whole listing.
QelFileInfo MakeInfo(const std::string& dir, const win::FindData& data) {
  QelFileInfo info;
  info.name = data.name;
  info.path = dir + data.name;
  info.modTime = Files::FileTimeToQelTime(data.lastWriteTime);
  info.createTime = Files::FileTimeToQelTime(data.creationTime);
  info.accessTime = Files::FileTimeToQelTime(data.lastAccessTime);
  info.size = plvULonglong(data.sizeHigh, data.sizeLow);
  info.attributes = Files::FromWinAttributes(data.attributes);
  return info;
}

}  // namespace

QelFileExcept::QelFileExcept(int code, const StrVector& args) : QelExceptBaseArg(code, args) {}
QelFileExcept::~QelFileExcept() = default;

// The %1 to %3 places stand for the arguments in the order they were passed. 706 needs three:
// path, needed size, free size, the order in which CopyOrMove and MoveFile build them. A code
// outside the table gives null, so a caller must test the result before using it as text.
const char* QelFileExcept::GetText() const {
  switch (code_) {
    case 700: return "A %1 megnyitása sikertelen!";
    case 701: return "A %1 fájl olvasás sikertelen!";
    case 702: return "A %1 fájl írása sikertelen!";
    case 703: return "A %1 fájl módosítása sikertelen!";
    case 704: return "A %1 fájl már létezik!";
    case 705: return "A %1 fájl vagy könyvtár nem létezik!";
    case 706: return "A %1 útvonalon nincs elég hely!\nSzükséges: %2; Rendelkezésre áll: %3";
    case 707: return "A %1 útvonalra nem lehet írni!";
    case 708: return "A %1 fájl nem törölhető!";
    case 709: return "A %1 könyvtár nem hozható létre!";
    case 710: return "A %1 könyvtár nem törölhető!";
    case 711: return "A %1 nem könyvtár!";
    case 712: return "A %1 nem fájl!";
    case 713: return "A %1 nem fájlnév!";
    case 714: return "A %1 nem könyvtárnév!";
    default: return nullptr;
  }
}

Files::Files() = default;

Files::Files(const char* name, const char* mode, bool createDirs, bool raise) { Open(name, mode, createDirs, raise); }

Files::Files(const char* name, char mode, bool raise) { Open(name, mode, raise); }

// Destructors are noexcept by default, and a throw would then end the program; noexcept(false)
// lets a failed close be reported. A caller that wants no exception here closes the file itself
// beforehand with CloseFile(false).
Files::~Files() noexcept(false) {
  if (!IsOpen()) return;
  if (win::CloseHandle(handle_)) return;
  // Read before the second close, which may set a last error of its own.
  const uint32_t err = win::GetLastError();
  win::CloseHandle(handle_);  // releases what the failed close left
  handle_ = win::INVALID_HANDLE_VALUE;
  // Throwing while another exception unwinds the stack would call std::terminate, so in that case
  // the close error is dropped.
  if (std::uncaught_exceptions() == 0) RaiseSys(err, "Files::~Files", __LINE__, NameArgs(name_));
}

bool Files::Open(const char* name, char mode, bool raise) { return OpenFileInternal(name, mode, raise); }

bool Files::Open(const char* name, const char* mode, bool createDirs, bool raise) {
  return OpenFileInternalA(name, mode, createDirs, raise);
}

// The single-letter mode: 'w' opens for reading and writing and shares both, any other letter
// opens an existing file for reading only. After a failure name_ keeps the requested name, unlike
// in OpenFileInternalA, so Recreate can still be called for it.
bool Files::OpenFileInternal(const char* name, char mode, bool raise) {
  CloseFile(false);
  name_ = name ? name : "";
  const uint32_t flags = win::FILE_FLAG_RANDOM_ACCESS | win::FILE_ATTRIBUTE_ARCHIVE;
  if (name_.size() > kMaxName) {
    // The error is set by hand, so that an overlong name leaves through the same failure path
    // below as a failed CreateFileA.
    win::SetLastError(ENAMETOOLONG);
  } else if (mode == 'w') {
    const uint32_t access = win::GENERIC_READ | win::GENERIC_WRITE;
    const uint32_t share = win::FILE_SHARE_READ | win::FILE_SHARE_WRITE;
    // Two attempts instead of CREATE_ALWAYS, because an existing file must keep its content:
    // CREATE_NEW makes a missing file, and if that fails OPEN_EXISTING opens the present one
    // without truncating it.
    handle_ = win::CreateFileA(name_.c_str(), access, share, win::CREATE_NEW, flags);
    if (handle_ == win::INVALID_HANDLE_VALUE)
      handle_ = win::CreateFileA(name_.c_str(), access, share, win::OPEN_EXISTING, flags);
  } else {
    handle_ = win::CreateFileA(name_.c_str(), win::GENERIC_READ, win::FILE_SHARE_READ, win::OPEN_EXISTING, flags);
  }
  if (IsOpen()) return true;
  if (raise) RaiseSys(win::GetLastError(), "Files::OpenFileInternal", __LINE__, NameArgs(name_));
  return false;
}

// Reads the mode letter by letter into disposition, access and sharing; a '+' belongs to the
// letter before it and is skipped when its own turn comes. "rs" opens an existing file to read and
// lets others read; "W+s+" creates or empties a file for reading and writing and shares both.
// name_ is set only after success.
bool Files::OpenFileInternalA(const char* name, const char* mode, bool createDirs, bool raise) {
  CloseFile(false);
  const std::string fileName = name ? name : "";
  uint32_t disposition = 0, access = 0, share = 0;
  for (const char* p = mode ? mode : ""; *p; ++p) {
    const bool plus = p[1] == '+';
    // A writing letter: with '+' it reads as well, else it never reads.
    auto writing = [&](uint32_t how) {
      disposition = how;
      access |= win::GENERIC_WRITE;
      if (plus)
        access |= win::GENERIC_READ;
      else
        access &= ~win::GENERIC_READ;
    };
    switch (*p) {
      // An earlier creating letter outranks 'r': "wr" stays a write-only CREATE_NEW. The other way
      // round, "rw" ends as CREATE_NEW too, since 'w' replaces the disposition and takes the read
      // access away.
      case 'r':
        if (disposition == win::CREATE_NEW || disposition == win::CREATE_ALWAYS || disposition == win::OPEN_ALWAYS)
          break;
        disposition = win::OPEN_EXISTING;
        access |= win::GENERIC_READ;
        if (plus) access |= win::GENERIC_WRITE;
        break;
      // Opens the file, or creates it if missing, without emptying it. It replaces every earlier
      // disposition except that of 'W', and keeps access already gathered, so "wR" ends as
      // OPEN_ALWAYS with read and write.
      case 'R':
        if (disposition == win::CREATE_ALWAYS) break;
        disposition = win::OPEN_ALWAYS;
        access |= win::GENERIC_READ;
        if (plus) access |= win::GENERIC_WRITE;
        break;
      // 'W' is the strongest letter: it overrides whatever came before, and 'r', 'R' and 'w' all
      // leave its disposition and access alone afterwards.
      case 'W': writing(win::CREATE_ALWAYS); break;
      case 'w':
        if (disposition != win::CREATE_ALWAYS) writing(win::CREATE_NEW);
        break;
      // Without an 's' share stays 0, and the file is opened for exclusive use.
      case 's':
        share |= win::FILE_SHARE_READ;
        if (plus) share |= win::FILE_SHARE_WRITE;
        break;
      default: break;
    }
  }
  // Folders are made only for a mode that can write; a read of a missing file must not leave new
  // directories behind. With raise set, a folder that cannot be made throws 709 here, before the
  // file itself is tried.
  if (createDirs && (access & win::GENERIC_WRITE) && !fileName.empty()) {
    const std::string dir = ExtractFilePath(fileName, false, false);
    if (!DirExists(dir, false)) CreateDirs(dir, raise);
  }
  if (fileName.size() > kMaxName) {
    win::SetLastError(ENAMETOOLONG);
  } else {
    handle_ = win::CreateFileA(fileName.c_str(), access, share, disposition,
                               win::FILE_FLAG_RANDOM_ACCESS | win::FILE_ATTRIBUTE_ARCHIVE);
  }
  if (IsOpen()) {
    name_ = fileName;
    return true;
  }
  name_.clear();
  if (raise) RaiseSys(win::GetLastError(), "Files::OpenFileInternalA", __LINE__, NameArgs(fileName));
  return false;
}

// Empties the current file, or makes it anew, and leaves it open for reading and writing. It works
// from name_ alone, so it returns false for an object without a name. The name survives a failed
// attempt, which allows another try.
bool Files::Recreate() {
  // A copy is needed because CloseFile clears name_ when it succeeds.
  const std::string name = name_;
  CloseFile(false);
  name_ = name;
  if (name_.empty() || name_.size() > kMaxName) return false;
  handle_ = win::CreateFileA(name_.c_str(), win::GENERIC_READ | win::GENERIC_WRITE,
                             win::FILE_SHARE_READ | win::FILE_SHARE_WRITE, win::CREATE_ALWAYS,
                             win::FILE_FLAG_RANDOM_ACCESS | win::FILE_ATTRIBUTE_ARCHIVE);
  return IsOpen();
}

// Closing an object that is not open counts as success, so it may be called repeatedly. If the
// close fails, handle and name both stay as they were and IsOpen still answers true.
bool Files::CloseFile(bool raise) {
  if (!IsOpen()) return true;
  if (win::CloseHandle(handle_)) {
    handle_ = win::INVALID_HANDLE_VALUE;
    name_.clear();
    return true;
  }
  if (raise) RaiseSys(win::GetLastError(), "Files::CloseFile", __LINE__, NameArgs(name_));
  return false;
}

bool Files::IsOpen() const { return handle_ != win::INVALID_HANDLE_VALUE; }

// Answers 0 when nothing is open and 0xFFFFFFFF when the query fails without raise. The result is
// the low 32 bits of the size.
uint32_t Files::GetLength(bool raise) {
  if (!IsOpen()) return 0;
  const uint32_t size = win::GetFileSize(handle_, nullptr);
  // INVALID_FILE_SIZE is also a possible low half of a real size, so the last error has to decide
  // whether the call failed.
  if (size == win::INVALID_FILE_SIZE && win::GetLastError() != 0) {
    if (raise) RaiseSys(win::GetLastError(), "Files::GetLength", __LINE__, NameArgs(name_));
    return 0xFFFFFFFFu;
  }
  return size;
}

// Locks just the range it reads, then seeks and reads, so a cooperating writer cannot change those
// bytes halfway. A result of 0 stands for a refused lock, a failed seek or read, and the end of
// the file alike; near the end it may be less than count.
uint32_t Files::ReadLocked(void* buffer, uint32_t count, uint32_t offset) {
  if (!win::LockFile(handle_, offset, count)) return 0;
  uint32_t read = 0;
  if (!win::SetFilePointerEx(handle_, offset, nullptr, win::FILE_BEGIN) ||
      !win::ReadFile(handle_, buffer, count, &read))
    read = 0;
  // Reached after a failed seek or read too, otherwise the range would stay locked for others.
  win::UnlockFile(handle_, offset, count);
  return read;
}

uint32_t Files::Read(void* buffer, uint32_t count, uint32_t offset) { return ReadLocked(buffer, count, offset); }

// Returns 0 or the system error code. written is zeroed first, so the caller finds a defined value
// after a failure, and it gets the real byte count only once the write has succeeded.
uint32_t Files::WriteAt(const void* buffer, uint64_t offset, uint32_t count, uint32_t* written, bool raise) {
  if (written) *written = 0;
  uint32_t err = 0;
  if (!win::LockFile(handle_, offset, count)) {
    err = win::GetLastError();
  } else {
    uint32_t done = 0;
    if (!win::SetFilePointerEx(handle_, int64_t(offset), nullptr, win::FILE_BEGIN) ||
        !win::WriteFile(handle_, buffer, count, &done))
      err = win::GetLastError();
    else if (written)
      *written = done;
    // A failed unlock is reported only if nothing failed before it, so the first cause is kept. In
    // that case written can hold the full count although an error is returned.
    if (!win::UnlockFile(handle_, offset, count) && err == 0) err = win::GetLastError();
  }
  if (err != 0 && raise) RaiseSys(err, "Files::Write", __LINE__, NameArgs(name_));
  return err;
}

// Appends by taking the current size as the offset. The two halves are joined to 64 bits: high 1
// and low 0x10 give 0x100000010, so files beyond 4 GB are handled.
uint32_t Files::Write(const void* buffer, uint32_t count, uint32_t* written, bool raise) {
  uint32_t high = 0;
  const uint32_t low = win::GetFileSize(handle_, &high);
  if (low == win::INVALID_FILE_SIZE && win::GetLastError() != 0) {
    const uint32_t err = win::GetLastError();
    if (written) *written = 0;
    if (raise) RaiseSys(err, "Files::Write", __LINE__, NameArgs(name_));
    return err;
  }
  return WriteAt(buffer, (uint64_t(high) << 32) | low, count, written, raise);
}

// Writes at a given place. The offset is 32 bits wide here, while the appending overload can reach
// further.
uint32_t Files::Write(const void* buffer, uint32_t offset, uint32_t count, uint32_t* written, bool raise) {
  return WriteAt(buffer, offset, count, written, raise);
}

// Returns the offset at which the block was written, or -1. With a size of 100 and a count of 20
// it locks bytes 100 to 119 and answers 100. If the size has become 130 by the time the lock is
// held, it gives up with -1 and writes nothing, and the caller may try again.
int32_t Files::AppendLocked(const void* buffer, uint32_t count) {
  uint32_t high = 0;
  const uint32_t low = win::GetFileSize(handle_, &high);
  if (low == win::INVALID_FILE_SIZE && win::GetLastError() != 0) return -1;
  const uint64_t offset = (uint64_t(high) << 32) | low;
  if (offset > uint64_t(INT32_MAX)) return -1;  // the offset could not be answered
  if (!win::LockFile(handle_, offset, count)) return -1;
  // Another writer may have appended between the size and the lock: the end then lies past the
  // locked range, where a third writer's lock would not stop us. Write only at the locked offset.
  high = 0;
  const uint32_t lowNow = win::GetFileSize(handle_, &high);
  if (((uint64_t(high) << 32) | lowNow) != offset) {
    win::UnlockFile(handle_, offset, count);
    return -1;
  }
  uint32_t done = 0;
  bool ok = win::SetFilePointerEx(handle_, 0, nullptr, win::FILE_END) && win::WriteFile(handle_, buffer, count, &done);
  // A short write counts as failure, since the caller would otherwise take the returned offset for
  // that of a whole block.
  ok = ok && done == count;
  win::UnlockFile(handle_, offset, count);
  return ok ? int32_t(offset) : -1;
}

bool Files::Flush(bool raise) {
  if (win::FlushFileBuffers(handle_)) return true;
  if (raise) RaiseSys(win::GetLastError(), "Files::Flush", __LINE__, NameArgs(name_));
  return false;
}

// True for directories as well as files; DirExists tells them apart. The trailing separator is
// removed because FindFirstFileA does not accept a path ending in one.
bool Files::Exists(const std::string& path, bool raise) {
  const std::string p = ExcludeTrailingBackslash(path);
  win::FindData data;
  const win::HANDLE h = win::FindFirstFileA(p.c_str(), &data);
  if (h != win::INVALID_HANDLE_VALUE) {
    win::FindClose(h);
    return true;
  }
  if (raise) throw QelFileExcept(705, StrVector(p));
  return false;
}

// With raise, 705 is thrown both for a missing path and for one that is not a directory.
bool Files::DirExists(const std::string& path, bool raise) {
  QelFileInfo info;
  if (GetFileInfo(path, info) && (info.attributes & faDirectory)) return true;
  if (raise) throw QelFileExcept(705, StrVector(path));
  return false;
}

void Files::CheckExists(const std::string& path) { Exists(path, true); }

// Looks the entry up through its parent, so info.path comes out expanded to a full path. In
// ListFiles the path instead begins with the directory just as the caller gave it. info is left
// untouched on failure.
bool Files::GetFileInfo(const std::string& path, QelFileInfo& info) {
  const std::string p = ExcludeTrailingBackslash(path);
  win::FindData data;
  const win::HANDLE h = win::FindFirstFileA(p.c_str(), &data);
  if (h == win::INVALID_HANDLE_VALUE) return false;
  win::FindClose(h);
  info = MakeInfo(ExtractFilePath(p, true, false), data);
  return true;
}

// Appends to infos and never clears it, which lets the recursion gather everything in one list. An
// empty dir is refused, because the search would otherwise run with the bare mask. Directories are
// listed only with includeDirs, and only if their own name fits the mask.
bool Files::ListFiles(const std::string& dir, const std::string& mask, QelFileInfos& infos, bool recursive,
                      bool includeDirs) {
  if (dir.empty()) return false;
  const std::string d = IncludeTrailingBackslash(dir);
  bool result = false;
  win::FindData data;
  win::HANDLE h = win::FindFirstFileA((d + mask).c_str(), &data);
  if (h != win::INVALID_HANDLE_VALUE) {
    do {
      // In a do-while loop continue still evaluates the condition, so the search moves on to the
      // next entry.
      if (IsDots(data.name)) continue;
      if (!(data.attributes & win::FILE_ATTRIBUTE_DIRECTORY) || includeDirs) infos.push_back(MakeInfo(d, data));
    } while (win::FindNextFileA(h, &data));
    win::FindClose(h);
    result = !infos.empty();
  }
  if (recursive) {
    // A second search is needed for the subdirectories: under a mask such as "*.txt" the first one
    // would miss a folder named "sub", and with it the files inside.
    h = win::FindFirstFileA((d + "*.*").c_str(), &data);
    if (h != win::INVALID_HANDLE_VALUE) {
      do {
        // Skipping "." and ".." is what ends the recursion; following them would list the same
        // folder again and again.
        if (IsDots(data.name) || !(data.attributes & win::FILE_ATTRIBUTE_DIRECTORY)) continue;
        if (ListFiles(d + data.name + kSeparator, mask, infos, recursive, includeDirs)) result = true;
      } while (win::FindNextFileA(h, &data));
      win::FindClose(h);
    }
  }
  return result;
}

bool Files::GetFileNames(const std::string& dir, const std::string& mask, StrVector& names, bool recursive) {
  QelFileInfos infos;
  const bool result = ListFiles(dir, mask, infos, recursive, false);
  for (const auto& info : infos) names.push_back(info.path);
  return result;
}

bool Files::GetFileInfos(const std::string& dir, const std::string& mask, QelFileInfos& infos, bool recursive) {
  return ListFiles(dir, mask, infos, recursive, false);
}

// A path that does not exist counts as deleted. clearReadOnly takes the read-only flag off first;
// without it a write-protected file is left to DeleteFileA to accept or refuse.
bool Files::DeleteFile(const std::string& path, bool clearReadOnly, bool raise) {
  const std::string p = ExcludeTrailingBackslash(path);
  if (!Exists(p, false)) return true;
  if (clearReadOnly) SetAttributes(p, faReadOnly, false);
  if (win::DeleteFileA(p.c_str())) return true;
  if (raise) throw QelFileExcept(708, StrVector(p));
  return false;
}

// Works together with RemoveDir, each calling the other to go down the tree. A subdirectory that
// fits the mask is removed with its whole content, not just with the files that fit. Without
// recursive it stays, and the result is still true. The first failure ends the loop.
bool Files::DeleteFiles(const std::string& dir, const std::string& mask, bool force, bool recursive) {
  CheckExists(dir);
  QelFileInfos infos;
  // The list is complete before the first deletion, so no search is running while its folder
  // changes. It covers one level only, since RemoveDir takes care of the levels below.
  ListFiles(dir, mask, infos, false, true);
  bool result = true;
  for (auto it = infos.begin(); it != infos.end() && result; ++it) {
    // Checked before the kind of entry is known, so without force a read-only directory raises 708
    // as well. Entries before it in the list are already gone by then.
    if (it->attributes & faReadOnly) {
      if (!force) throw QelFileExcept(708, StrVector(it->path));
      SetAttributes(it->path, faReadOnly, false);
    }
    if (it->attributes & faDirectory) {
      if (recursive) result = RemoveDir(it->path, recursive, force, true);
    } else {
      result = win::DeleteFileA(it->path.c_str());
    }
  }
  return result;
}

// The system removes only empty directories, so the content has to go first. Without recursive a
// directory that holds anything is refused. An empty one skips DeleteFiles and is removed
// directly.
bool Files::RemoveDir(const std::string& dir, bool recursive, bool force, bool raise) {
  const std::string d = ExcludeTrailingBackslash(dir);
  bool result = true;
  QelFileInfos entries;
  if (ListFiles(d, "*.*", entries, false, true)) result = recursive ? DeleteFiles(d, "*.*", force, recursive) : false;
  if (result) {
    if (force) SetAttributes(d, faReadOnly, false);
    result = win::RemoveDirectoryA(d.c_str());
  }
  if (!result && raise) throw QelFileExcept(710, StrVector(d));
  return result;
}

bool Files::CopyFiles(const std::string& srcDir, const std::string& dstDir, const std::string& mask,
                      const std::string& newExt, uint8_t mode, bool recursive) {
  return CopyOrMove(srcDir, dstDir, mask, newExt, mode, recursive, false);
}

bool Files::MoveFiles(const std::string& srcDir, const std::string& dstDir, const std::string& mask,
                      const std::string& newExt, uint8_t mode, bool recursive) {
  return CopyOrMove(srcDir, dstDir, mask, newExt, mode, recursive, true);
}

// mode decides about targets that exist: 0 throws 704, 2 replaces them, 3 replaces them even if
// read-only, and any other value leaves them alone without counting that as a failure. All checks
// for access, space and names come before the first transfer. An empty source list returns false.
bool Files::CopyOrMove(const std::string& srcDir, const std::string& dstDir, const std::string& mask,
                       const std::string& newExt, uint8_t mode, bool recursive, bool move) {
  const std::string target = IncludeTrailingBackslash(dstDir);
  QelFileInfos infos;
  if (!ListFiles(srcDir, mask, infos, recursive, false)) return false;

  plvULonglong total;
  for (const auto& info : infos) total += info.size;
  const std::string checked = IncludeTrailingBackslash(ExpandFileName(target, true));
  // The target root has to exist already: the probe file of CanWrite is opened without making
  // folders, so a missing root ends in 707.
  if (!CanWrite(checked)) throw QelFileExcept(707, StrVector(checked));
  const plvULonglong free = GetFreeSpace(checked);
  if (total > free) throw QelFileExcept(706, StrVector() << checked << AsString(total) << AsString(free));

  auto targetName = [&](const std::string& dir, const QelFileInfo& info) {
    std::string name = dir + ExtractFileName(info.path);
    // The empty case is kept apart because ChangeFileExt with an empty extension would strip the
    // present one.
    return newExt.empty() ? name : ChangeFileExt(name, newExt);
  };
  // The names are tested in a loop of their own, so a 704 found here comes before any file has
  // been transferred.
  if (mode == 0) {
    for (const auto& info : infos) {
      const std::string name = targetName(target, info);
      if (Exists(name, false)) throw QelFileExcept(704, StrVector(name));
    }
  }

  // Every file counts: one failure makes the whole operation fail, whatever comes after it.
  bool result = true;
  for (const auto& info : infos) {
    std::string dir = target;
    if (recursive) {
      dir = MakeTargetDir(srcDir, target, ExtractFilePath(info.path, true, false));
      if (!CreateDirs(dir, true)) result = false;
    }
    const std::string name = targetName(dir, info);
    auto transfer = [&] {
      return move ? win::MoveFileA(info.path.c_str(), name.c_str())
                  : win::CopyFileA(info.path.c_str(), name.c_str(), false);
    };
    if (!Exists(name, false)) {
      if (!transfer()) result = false;
    } else if (mode == 2 || mode == 3) {
      // The old target is deleted before the transfer. For a move, a failed deletion throws 708 at
      // once; for a copy it only makes the result false and the loop goes on with the next file.
      if (!DeleteFile(name, mode == 3, move) || !transfer()) result = false;
    }
  }
  return result;
}

// A missing source, an unwritable folder or too little space throws even when raise is false;
// raise governs only the deletion of an existing target. An existing target makes the call return
// false unless mode is 2 or 3.
bool Files::MoveFile(const std::string& src, const std::string& dst, uint8_t mode, bool raise) {
  if (!Exists(src, false)) throw QelFileExcept(705, StrVector(src));
  plvULonglong needed;
  if (DirExists(src, false)) {
    needed = GetDirSize(src, false);
  } else {
    QelFileInfo info;
    if (GetFileInfo(src, info)) needed = info.size;
  }
  const std::string dir = ExtractFilePath(ExpandFileName(dst, true), true, true);
  if (!CanWrite(dir)) throw QelFileExcept(707, StrVector(dir));
  const plvULonglong free = GetFreeSpace(dir);
  if (needed > free) throw QelFileExcept(706, StrVector() << dir << AsString(needed) << AsString(free));
  if (Exists(dst, false)) {
    if (mode != 2 && mode != 3) return false;
    if (!DeleteFile(dst, mode == 3, raise)) return false;
  }
  return win::MoveFileA(src.c_str(), dst.c_str());
}

// Unlike MoveFile it does not delete the target first. Mode 2 refuses a read-only target, mode 3
// takes the flag off, and any other mode refuses every existing target. WRITE_THROUGH makes the
// call wait until the move has reached the disk.
bool Files::_RenameFile(const std::string& src, const std::string& dst, uint8_t mode, bool raise) {
  uint32_t flags = win::MOVEFILE_WRITE_THROUGH;
  if (Exists(dst, false)) {
    if (mode != 2 && mode != 3) return false;
    // The target is replaced by the rename itself, so a crash leaves the old or the new file.
    const uint32_t attributes = win::GetFileAttributesA(dst.c_str());
    if (attributes != win::INVALID_FILE_ATTRIBUTES && (attributes & win::FILE_ATTRIBUTE_READONLY)) {
      if (mode == 2) {
        if (raise) throw QelFileExcept(708, StrVector(dst));
        return false;
      }
      win::SetFileAttributesA(dst.c_str(), attributes & ~win::FILE_ATTRIBUTE_READONLY);
    }
    flags |= win::MOVEFILE_REPLACE_EXISTING;
  }
  if (win::MoveFileExA(src.c_str(), dst.c_str(), flags)) return true;
  if (raise) RaiseSys(win::GetLastError(), "Files::_RenameFile", __LINE__, StrVector() << src << dst);
  return false;
}

namespace {

// Returns 0 or an errno value. write may take fewer bytes than offered, so it loops over the rest:
// of 100 bytes with 60 taken, the next call starts at byte 60 with 40 left. A result of 0 becomes
// EIO, as the loop would otherwise never end.
int WriteAllTo(int fd, const char* p, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return 0;
}

// The target is checked before and replaced by the rename, which never follows a link planted
// there in between; the temporary file is made exclusively, so nothing planted is written into.
template <typename Fill>
int ReplaceWith(const std::string& path, const std::string& tempPrefix, bool ownTargetOnly, Fill fill) {
  struct stat st {};
  // A failing lstat is no error here, as the target need not exist yet. lstat looks at a link
  // itself, where stat would follow it and hide it from the check.
  if (::lstat(path.c_str(), &st) == 0) {
    if (S_ISLNK(st.st_mode)) return ELOOP;
    if (ownTargetOnly && (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid())) return EPERM;
  }
  std::string temp = tempPrefix + ".XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return errno;
  // The new file replaces the old one together with its rights, so the target ends up readable and
  // writable by its owner only, whatever it allowed before.
  int error = ::fchmod(fd, 0600) == 0 ? 0 : errno;
  if (error == 0) error = fill(fd);
  // The data must be on disk before the rename. In the other order a crash could leave the final
  // name pointing at a file whose content was never written.
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  // Closed even after an error, so the descriptor does not leak. The result counts as well, since
  // some file systems report a failed write only on close.
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temp.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temp.c_str());
    return error;
  }
  // The rename itself reaches the disk with its folder.
  const std::string dir = Files::ExtractFilePath(path, false, false);
  const int dirFd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return 0;
}

}  // namespace

int Files::WriteReplacing(const std::string& path, const std::string& tempPrefix, const void* data, size_t size,
                          bool ownTargetOnly) {
  return ReplaceWith(path, tempPrefix, ownTargetOnly,
                     [&](int fd) { return WriteAllTo(fd, static_cast<const char*>(data), size); });
}

// The source is opened first, so an unreadable one leaves the target untouched. O_NOFOLLOW refuses
// a link as its last part, and anything but a regular file gives EINVAL.
int Files::CopyReplacing(const std::string& path, const std::string& tempPrefix, const std::string& source,
                         bool ownTargetOnly) {
  const int in = ::open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (in < 0) return errno;
  struct stat st {};
  // Tested on the open descriptor, not on the path, so the answer holds for the very file that is
  // read below.
  if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(in);
    return EINVAL;
  }
  const int error = ReplaceWith(path, tempPrefix, ownTargetOnly, [&](int fd) {
    char buffer[65536];
    for (;;) {
      const ssize_t n = ::read(in, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return errno;
      if (n == 0) return 0;
      if (const int e = WriteAllTo(fd, buffer, static_cast<size_t>(n))) return e;
    }
  });
  ::close(in);
  return error;
}

// Makes the missing parents from the top down: for "C:\a\b" it tries "C:\a" and then the whole
// path. With raise, a system error becomes 709 with the prefix that failed, which is why prefix is
// declared outside the try block. Without raise the result is false, and parents already made
// stay.
bool Files::CreateDirs(const std::string& path, bool raise) {
  if (path.empty()) return false;
  const std::string p = ExcludeTrailingBackslash(path);
  if (Exists(p, false)) return true;
  std::string prefix;
  try {
    // The root ("/" or a drive's "C:\") never ends a prefix.
    size_t from = 0;
    if (IsSeparator(p[0]))
      from = 1;
    else if (p.size() >= 3 && p[1] == ':' && IsSeparator(p[2]))
      from = 3;
    for (size_t sep = p.find_first_of("\\/", from); sep != std::string::npos; sep = p.find_first_of("\\/", sep + 1)) {
      prefix = p.substr(0, sep);
      if (Exists(prefix, false)) continue;
      if (!__CreateDir(prefix, raise)) return false;
    }
    // Set for the catch block, so that a failure of the last step names the full path.
    prefix = p;
    return __CreateDir(p, raise);
  } catch (const QelExceptSys& e) {
    const char* text = e.GetText();
    throw QelFileExcept(709, StrVector() << prefix << (text ? text : ""));
  }
}

bool Files::__CreateDir(const std::string& path, bool raise) {
  if (win::CreateDirectoryA(path.c_str())) return true;
  if (raise) RaiseSys(win::GetLastError(), "Files::__CreateDir", __LINE__, NameArgs(path));
  return false;
}

// Sets or clears the given flags and returns the old ones. Clearing faReadOnly on a hidden,
// read-only file leaves faHidden. A missing path throws 705, so DeleteFile and DeleteFiles can
// throw from here.
uint32_t Files::SetAttributes(const std::string& path, uint32_t flags, bool set) {
  const uint32_t old = FromWinAttributes(win::GetFileAttributesA(path.c_str()));
  if (old == faUnknown) throw QelFileExcept(705, StrVector(path));
  const uint32_t now = set ? (old | flags) : (old & ~flags);
  win::SetFileAttributesA(path.c_str(), ToWinAttributes(now));
  return old;
}

// Differs from SetAttributes in that failures come back as faUnknown unless raise is set, and in
// that the archive bit is handled.
uint32_t Files::SetFileAttrib(const std::string& path, uint32_t flags, bool set, bool raise) {
  const uint32_t current = win::GetFileAttributesA(path.c_str());
  if (current == win::INVALID_FILE_ATTRIBUTES) {
    if (raise) RaiseSys(win::GetLastError(), "Files::SetFileAttrib", __LINE__, StrVector());
    return faUnknown;
  }
  // FromWinAttributes and ToWinAttributes do not know the archive bit, so it is carried across by
  // hand in both directions. Without this each call would clear it.
  const uint32_t old = FromWinAttributes(current) | ((current & win::FILE_ATTRIBUTE_ARCHIVE) ? faArchive : 0);
  const uint32_t now = set ? (old | flags) : (old & ~flags);
  const uint32_t newWin = ToWinAttributes(now) | ((now & faArchive) ? win::FILE_ATTRIBUTE_ARCHIVE : 0);
  if (!win::SetFileAttributesA(path.c_str(), newWin)) {
    if (raise) RaiseSys(win::GetLastError(), "Files::SetFileAttrib", __LINE__, StrVector());
    return faUnknown;
  }
  return old;
}

// Finds out by really creating a file, which takes rights, read-only media and missing folders
// into account at once. The probe is closed before it is deleted, and a probe that cannot be
// deleted throws 708.
bool Files::CanWrite(const std::string& dir) {
  const std::string name = IncludeTrailingBackslash(dir) + "qelWTest.tmp";
  Files probe;
  if (!probe.Open(name.c_str(), "W+", false, false)) return false;
  probe.CloseFile(false);
  DeleteFile(name, true, true);
  return true;
}

// Each output may be null. A failed query gives zeros, so the space checks in CopyOrMove and
// MoveFile treat an unknown disk as full and throw 706 for anything larger than 0 bytes.
void Files::GetDiskSpace(const std::string& dir, plvULonglong* freeToCaller, plvULonglong* total,
                         plvULonglong* totalFree) {
  uint64_t a = 0, b = 0, c = 0;
  if (!win::GetDiskFreeSpaceExA(IncludeTrailingBackslash(dir).c_str(), &a, &b, &c)) a = b = c = 0;
  if (freeToCaller) *freeToCaller = ToULonglong(a);
  if (total) *total = ToULonglong(b);
  if (totalFree) *totalFree = ToULonglong(c);
}

plvULonglong Files::GetFreeSpace(const std::string& dir) {
  plvULonglong free;
  GetDiskSpace(dir, &free, nullptr, nullptr);
  return free;
}

plvULonglong Files::GetDirSize(const std::string& dir, bool recursive) {
  QelFileInfos infos;
  ListFiles(dir, "*.*", infos, recursive, false);
  plvULonglong total;
  for (const auto& info : infos) total += info.size;
  return total;
}

// Splits at 30 bits. With high 1 and low 0x40000C00 the first part is (1 << 2) | 1 = 5 and the
// rest is 3072 >> 10 = 3, giving "5 Gb + 3 Kb". Parts below 1 Kb are cut off, so 1023 bytes read
// "0 Kb". A high half above 0x3FFFFFFF is refused because the shift by two would lose its top
// bits.
std::string Files::AsString(const plvULonglong& size) {
  const uint32_t high = size.High();
  const uint32_t low = size.Low();
  if (high > 0x3FFFFFFFu)
    throw QelExceptBaseArg(12, QelErrPos(kFilesUnit, "Files::AsString", __LINE__), StrVector() << high << low);
  std::string text;
  if (high > 0 || low >= (1u << 30)) text = std::to_string((high << 2) | (low >> 30)) + " Gb + ";
  return text + std::to_string((low & 0x3FFFFFFFu) >> 10) + " Kb";
}

std::string Files::ExpandFileName(const std::string& path, bool raise) {
  if (const auto full = win::GetFullPathNameA(path)) return *full;
  if (raise) {
    // The module path is passed as given. Expanding it would lead from ExtractFilePath back into
    // this method.
    const std::string programDir = ExtractFilePath(qelutils::GetModuleName(), true, true);
    throw QelFileExcept(705, StrVector(IncludeTrailingBackslash(programDir) + path));
  }
  return path;
}

// Like ExpandFileName, but the error names the path as the caller gave it, without the program
// folder in front.
std::string Files::GetFullPath(const std::string& path, bool raise) {
  if (const auto full = win::GetFullPathNameA(path)) return *full;
  if (raise) throw QelFileExcept(705, StrVector(path));
  return path;
}

std::string Files::GetCurrentDir(bool raise) {
  if (const auto dir = win::GetCurrentDirectoryA()) return *dir;
  if (raise) RaiseSys(win::GetLastError(), "Files::GetCurrentDir", __LINE__, StrVector());
  return {};
}

// Unless asGiven is set the path is expanded first, which can throw 705. "C:\a\b.txt" gives
// "C:\a\" with keepSeparator and "C:\a" without. A path that ends with a separator counts as a
// folder and keeps its last part; one with nothing to cut comes back whole.
std::string Files::ExtractFilePath(const std::string& path, bool keepSeparator, bool asGiven) {
  const std::string p = asGiven ? path : ExpandFileName(path, true);
  const size_t cut = LastCut(p);
  if (cut == std::string::npos) return p;
  return p.substr(0, keepSeparator ? cut + 1 : cut);
}

std::string Files::ExtractFileName(const std::string& path) {
  const size_t cut = LastCut(path);
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Only a dot after the last separator starts an extension: "x.tar.gz" with "zip" becomes
// "x.tar.zip", but "a.b\c" with "txt" becomes "a.b\c.txt". The new extension may come with or
// without its dot, and "." or an empty one removes the old.
std::string Files::ChangeFileExt(const std::string& path, const std::string& ext) {
  std::string p = path;
  if (!p.empty() && IsSeparator(p.back())) p.pop_back();
  const size_t sep = p.find_last_of("\\/");
  const size_t dot = p.rfind('.');
  const bool hasExt = dot != std::string::npos && (sep == std::string::npos || dot > sep);
  std::string e = ext == "." ? std::string() : ext;
  if (!e.empty() && e[0] != '.') e = "." + e;
  return hasExt ? p.substr(0, dot) + e : p + e;
}

// An empty path stays empty, since a separator added to it would turn it into the root.
std::string Files::IncludeTrailingBackslash(const std::string& path) {
  if (path.empty() || IsSeparator(path.back())) return path;
  return path + kSeparator;
}

std::string Files::ExcludeTrailingBackslash(const std::string& path) {
  // A lone separator is the root and stays.
  if (path.size() < 2 || !IsSeparator(path.back())) return path;
  return path.substr(0, path.size() - 1);
}

// Carries the part of fileDir below srcRoot over to dstRoot: from "D:\in\" to "E:\out\", the
// folder "D:\in\sub\" becomes "E:\out\sub\". The final separator of srcRoot matters, as without it
// "in" is cut off as a name and reappears under the target: "E:\out\in\sub\". A folder above the
// root throws 714.
std::string Files::MakeTargetDir(const std::string& srcRoot, const std::string& dstRoot, const std::string& fileDir) {
  const std::string src = ExtractFilePath(srcRoot, true, false);
  const std::string dst = ExtractFilePath(dstRoot, true, false);
  const std::string dir = ExtractFilePath(fileDir, true, false);
  if (dir.size() < src.size() && src.compare(0, dir.size(), dir) == 0)
    throw QelExceptBaseArg(714, QelErrPos(kFilesUnit, "Files::MakeTargetDir", __LINE__), StrVector() << src << dir);
  if (dir == src) return dst;
  // std::min keeps the start within dir, since substr throws for a position past the end.
  return IncludeTrailingBackslash(dst + dir.substr(std::min(src.size(), dir.size())));
}

qelDate::QelDateTime Files::FileTimeToQelTime(uint64_t fileTime) {
  // The UTC fields go in directly: the value is held in UTC anyway, and a reading through the
  // local clock would be ambiguous in the hour the clocks go back.
  const time_t seconds = time_t(win::FileTimeToUnixTime(fileTime));
  struct tm fields {};
  qelDate::QelDateTime time;
  // tm counts years from 1900 and months from 0, so March 2024 arrives as 124 and 2 and is passed
  // on as 2024 and 3. A time that gmtime_r or Set refuses is raised as EOVERFLOW.
  if (gmtime_r(&seconds, &fields) == nullptr ||
      !time.Set(short(fields.tm_year + 1900), short(fields.tm_mon + 1), short(fields.tm_mday), short(fields.tm_hour),
                short(fields.tm_min), short(fields.tm_sec), false))
    RaiseSys(EOVERFLOW, "Files::FileTimeToQelTime", __LINE__, StrVector());
  return time;
}

uint32_t Files::FromWinAttributes(uint32_t winAttributes) {
  // Has to come first: the invalid value has all bits set and would otherwise pass for a file with
  // every flag.
  if (winAttributes == win::INVALID_FILE_ATTRIBUTES) return faUnknown;
  uint32_t flags = 0;
  if (winAttributes & win::FILE_ATTRIBUTE_DIRECTORY) flags |= faDirectory;
  if (winAttributes & win::FILE_ATTRIBUTE_HIDDEN) flags |= faHidden;
  if (winAttributes & win::FILE_ATTRIBUTE_READONLY) flags |= faReadOnly;
  if (winAttributes & win::FILE_ATTRIBUTE_SYSTEM) flags |= faSystem;
  return flags;
}

// The inverse of FromWinAttributes for the four flags both know. Callers sort out faUnknown before
// they get here.
uint32_t Files::ToWinAttributes(uint32_t flags) {
  uint32_t attributes = 0;
  if (flags & faDirectory) attributes |= win::FILE_ATTRIBUTE_DIRECTORY;
  if (flags & faHidden) attributes |= win::FILE_ATTRIBUTE_HIDDEN;
  if (flags & faReadOnly) attributes |= win::FILE_ATTRIBUTE_READONLY;
  if (flags & faSystem) attributes |= win::FILE_ATTRIBUTE_SYSTEM;
  return attributes;
}
