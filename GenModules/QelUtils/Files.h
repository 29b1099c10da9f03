// Files and directories: a file object that reads and writes byte ranges under byte-range locks,
// and static operations on paths and directories (listings, copying and moving by mask, deleting,
// creating directory chains, attributes, free space, path texts).
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "QelUtils/QelDateTime.h"
#include "QelUtils/QelExcept.h"
#include "QelUtils/plvLongLong.h"
#include "QelUtils/plvString.h"
#include "Win/FileApi.h"

// Codes 700-714; built without a source position.
class QelFileExcept : public QelExceptBaseArg {
public:
  QelFileExcept(int code, const StrVector& args);
  ~QelFileExcept() override;
  const char* GetText() const override;
};

// One directory entry.
class QelFileInfo {
public:
  std::string name;  // as the directory lists it
  std::string path;  // listed directory with separator, then the name
  qelDate::QelDateTime modTime;
  qelDate::QelDateTime createTime;
  qelDate::QelDateTime accessTime;
  plvULonglong size;
  uint32_t attributes = 0;  // library flags
};

using QelFileInfos = std::deque<QelFileInfo>;

class Files {
public:
  // Library attribute flags.
  static constexpr uint32_t faDirectory = 1;
  static constexpr uint32_t faHidden = 2;
  static constexpr uint32_t faReadOnly = 4;
  static constexpr uint32_t faSystem = 8;
  static constexpr uint32_t faArchive = 16;
  static constexpr uint32_t faUnknown = 0xFFFF;

  static constexpr size_t kMaxName = 259;

  Files();
  Files(const char* name, const char* mode, bool createDirs, bool raise);
  Files(const char* name, char mode, bool raise);
  Files(const Files&) = delete;
  Files& operator=(const Files&) = delete;
  // Raises QelExceptSys when the close fails and no other exception is on its way.
  ~Files() noexcept(false);

  // "w": create or open for reading and writing, shared for both; any other letter: an existing
  // file for reading, shared for reading. The name is kept even when the open fails.
  bool Open(const char* name, char mode, bool raise);
  // Mode strings of "r", "R", "W", "w", "s" and "+"; the name is cleared when the open fails.
  bool Open(const char* name, const char* mode, bool createDirs, bool raise);
  // Creates the file anew (emptied) under its kept name, read and write, shared for both.
  bool Recreate();
  bool CloseFile(bool raise);
  bool IsOpen() const;
  std::string GetName() const { return name_; }
  uint32_t GetLength(bool raise);
  // Bytes read from the offset under a lock of the range; 0 when the lock cannot be taken.
  uint32_t ReadLocked(void* buffer, uint32_t count, uint32_t offset);
  uint32_t Read(void* buffer, uint32_t count, uint32_t offset);
  // System error code, 0 on success. Without an offset the bytes go to the end of the file.
  uint32_t Write(const void* buffer, uint32_t count, uint32_t* written, bool raise);
  uint32_t Write(const void* buffer, uint32_t offset, uint32_t count, uint32_t* written, bool raise);
  // The offset the bytes were written at; -1 when the range or the write failed.
  int32_t AppendLocked(const void* buffer, uint32_t count);
  // Forces the written bytes to the disk.
  bool Flush(bool raise);

  static bool Exists(const std::string& path, bool raise);
  static bool DirExists(const std::string& path, bool raise);
  static void CheckExists(const std::string& path);
  static bool GetFileInfo(const std::string& path, QelFileInfo& info);
  static bool GetFileNames(const std::string& dir, const std::string& mask, StrVector& names, bool recursive);
  static bool GetFileInfos(const std::string& dir, const std::string& mask, QelFileInfos& infos, bool recursive);
  static bool DeleteFile(const std::string& path, bool clearReadOnly, bool raise);
  static bool DeleteFiles(const std::string& dir, const std::string& mask, bool force, bool recursive);
  static bool RemoveDir(const std::string& dir, bool recursive, bool force, bool raise);
  // Overwrite modes: 0 refuse (704) before anything when a target exists, 1 skip, 2 replace,
  // 3 replace after clearing the target's read-only flag. False when any file failed.
  static bool CopyFiles(const std::string& srcDir, const std::string& dstDir, const std::string& mask,
                        const std::string& newExt, uint8_t mode, bool recursive);
  static bool MoveFiles(const std::string& srcDir, const std::string& dstDir, const std::string& mask,
                        const std::string& newExt, uint8_t mode, bool recursive);
  static bool MoveFile(const std::string& src, const std::string& dst, uint8_t mode, bool raise);
  // Modes 2 and 3 replace an existing target in one step (3 also a read-only one); others refuse.
  static bool _RenameFile(const std::string& src, const std::string& dst, uint8_t mode, bool raise);
  // Writes the bytes to a new file beside `path`, named `tempPrefix` and six random characters,
  // created exclusively with mode 0600, forces it to disk and renames it over `path`. A file
  // another account planted under any name is never written into, and the result is ours and
  // private. A symbolic link at `path` is refused (ELOOP); with `ownTargetOnly` so is a file there
  // that is not a regular file of the running account (EPERM), as in a folder others can write.
  // The system error code, 0 on success; no temporary file stays behind.
  static int WriteReplacing(const std::string& path, const std::string& tempPrefix, const void* data, size_t size,
                            bool ownTargetOnly = false);
  // The same with the bytes of the file `source`, which is opened without following a link.
  static int CopyReplacing(const std::string& path, const std::string& tempPrefix, const std::string& source,
                           bool ownTargetOnly = false);
  static bool CreateDirs(const std::string& path, bool raise);
  static bool __CreateDir(const std::string& path, bool raise);
  static uint32_t SetAttributes(const std::string& path, uint32_t flags, bool set);
  static uint32_t SetFileAttrib(const std::string& path, uint32_t flags, bool set, bool raise);
  static bool CanWrite(const std::string& dir);
  static void GetDiskSpace(const std::string& dir, plvULonglong* freeToCaller, plvULonglong* total,
                           plvULonglong* totalFree);
  static plvULonglong GetFreeSpace(const std::string& dir);
  static plvULonglong GetDirSize(const std::string& dir, bool recursive);
  static std::string AsString(const plvULonglong& size);
  static std::string ExpandFileName(const std::string& path, bool raise);
  static std::string GetFullPath(const std::string& path, bool raise);
  static std::string GetCurrentDir(bool raise);
  static std::string ExtractFilePath(const std::string& path, bool keepSeparator, bool asGiven);
  static std::string ExtractFileName(const std::string& path);
  static std::string ChangeFileExt(const std::string& path, const std::string& ext);
  static std::string IncludeTrailingBackslash(const std::string& path);
  static std::string ExcludeTrailingBackslash(const std::string& path);
  static std::string MakeTargetDir(const std::string& srcRoot, const std::string& dstRoot, const std::string& fileDir);
  static qelDate::QelDateTime FileTimeToQelTime(uint64_t fileTime);
  static uint32_t FromWinAttributes(uint32_t winAttributes);
  static uint32_t ToWinAttributes(uint32_t flags);

  // Both "\" and "/" separate; new separators are written as this one.
  static constexpr char kSeparator = '/';
  static bool IsSeparator(char c) { return c == '\\' || c == '/'; }

private:
  bool OpenFileInternal(const char* name, char mode, bool raise);
  bool OpenFileInternalA(const char* name, const char* mode, bool createDirs, bool raise);
  uint32_t WriteAt(const void* buffer, uint64_t offset, uint32_t count, uint32_t* written, bool raise);
  static bool ListFiles(const std::string& dir, const std::string& mask, QelFileInfos& infos, bool recursive,
                        bool includeDirs);
  static bool CopyOrMove(const std::string& srcDir, const std::string& dstDir, const std::string& mask,
                         const std::string& newExt, uint8_t mode, bool recursive, bool move);

  win::HANDLE handle_ = win::INVALID_HANDLE_VALUE;
  std::string name_;
};
