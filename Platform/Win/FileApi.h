// The Windows file API the system was written against, over Linux: open and share modes, byte-range
// locks, listings by mask, attributes, moving and copying, free space and full path names.
// Names are Windows-1250 texts with "\" or "/" as separators; error codes are errno values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace win {

using HANDLE = void*;
inline HANDLE const INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(intptr_t(-1));

constexpr uint32_t GENERIC_READ = 0x80000000u;
constexpr uint32_t GENERIC_WRITE = 0x40000000u;
constexpr uint32_t FILE_SHARE_READ = 0x1;
constexpr uint32_t FILE_SHARE_WRITE = 0x2;

constexpr uint32_t CREATE_NEW = 1;
constexpr uint32_t CREATE_ALWAYS = 2;
constexpr uint32_t OPEN_EXISTING = 3;
constexpr uint32_t OPEN_ALWAYS = 4;

constexpr uint32_t FILE_ATTRIBUTE_READONLY = 0x01;
constexpr uint32_t FILE_ATTRIBUTE_HIDDEN = 0x02;
constexpr uint32_t FILE_ATTRIBUTE_SYSTEM = 0x04;
constexpr uint32_t FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr uint32_t FILE_ATTRIBUTE_ARCHIVE = 0x20;
constexpr uint32_t FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr uint32_t INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;
constexpr uint32_t FILE_FLAG_RANDOM_ACCESS = 0x10000000u;

constexpr uint32_t INVALID_FILE_SIZE = 0xFFFFFFFFu;
constexpr uint32_t FILE_BEGIN = 0;
constexpr uint32_t FILE_CURRENT = 1;
constexpr uint32_t FILE_END = 2;

constexpr uint32_t LOCKFILE_FAIL_IMMEDIATELY = 0x1;
constexpr uint32_t LOCKFILE_EXCLUSIVE_LOCK = 0x2;

constexpr uint32_t MOVEFILE_REPLACE_EXISTING = 0x1;
constexpr uint32_t MOVEFILE_WRITE_THROUGH = 0x8;

// Error of an open that another handle's share mode refuses (Windows: sharing violation).
constexpr int ERROR_SHARING_VIOLATION_CODE = 16;  // EBUSY

// The error of the calling thread's last failed call (an errno value; 0 after success).
uint32_t GetLastError();
void SetLastError(uint32_t code);

// Files are created 0600, never through a symbolic link as the last part of the name.
HANDLE CreateFileA(const char* name, uint32_t access, uint32_t share, uint32_t disposition, uint32_t flags);
bool CloseHandle(HANDLE handle);
bool ReadFile(HANDLE handle, void* buffer, uint32_t count, uint32_t* read);
bool WriteFile(HANDLE handle, const void* buffer, uint32_t count, uint32_t* written);
bool SetFilePointerEx(HANDLE handle, int64_t distance, int64_t* newPosition, uint32_t method);
// Low 32 bits of the size; the high ones into `high` when given. INVALID_FILE_SIZE with a last
// error on failure.
uint32_t GetFileSize(HANDLE handle, uint32_t* high);
bool FlushFileBuffers(HANDLE handle);

// Byte-range locks held by the handle (not by the process): exclusive unless asked otherwise.
// A range of 0 bytes locks nothing and always succeeds.
bool LockFileEx(HANDLE handle, uint32_t flags, uint64_t offset, uint64_t count);
bool LockFile(HANDLE handle, uint64_t offset, uint64_t count);
bool UnlockFile(HANDLE handle, uint64_t offset, uint64_t count);

bool DeleteFileA(const char* name);
bool CreateDirectoryA(const char* name);
bool RemoveDirectoryA(const char* name);
// Fails when the target exists; a file moves across file systems by copying.
bool MoveFileA(const char* from, const char* to);
bool MoveFileExA(const char* from, const char* to, uint32_t flags);
bool CopyFileA(const char* from, const char* to, bool failIfExists);

uint32_t GetFileAttributesA(const char* name);
// Only the read-only attribute can be changed on this platform.
bool SetFileAttributesA(const char* name, uint32_t attributes);

bool GetDiskFreeSpaceExA(const char* directory, uint64_t* freeToCaller, uint64_t* total, uint64_t* totalFree);

// Absolute, with "." and ".." resolved as texts; "/" as separator; a trailing separator stays.
std::optional<std::string> GetFullPathNameA(const std::string& name);
std::optional<std::string> GetCurrentDirectoryA();

// One directory entry, as FindFirstFile reports it. Times are 100 ns ticks since 1601 (UTC).
struct FindData {
  uint32_t attributes = 0;
  uint64_t creationTime = 0;
  uint64_t lastAccessTime = 0;
  uint64_t lastWriteTime = 0;
  uint32_t sizeHigh = 0;
  uint32_t sizeLow = 0;
  std::string name;
};

// Entries of the directory of `pattern` whose name matches its last part (see MatchMask), sorted
// by name ignoring case, "." and ".." included. Without wildcards the one named entry.
HANDLE FindFirstFileA(const char* pattern, FindData* data);
bool FindNextFileA(HANDLE search, FindData* data);
bool FindClose(HANDLE search);

// Windows mask rules: "*" any run, "?" one character, case ignored; "*.*" matches every name,
// "x.*" also matches "x", and a mask ending in "." matches names without an extension.
bool MatchMask(const std::string& mask, const std::string& name);

int64_t FileTimeToUnixTime(uint64_t fileTime);
uint64_t UnixTimeToFileTime(int64_t seconds, long nanoseconds);

}  // namespace win
