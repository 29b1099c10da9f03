// What a program can ask Windows about the running system: the version record, the processor
// architecture, the product type and the R2 flag. Linux has no Windows to ask, so these report
// what SetWindowsVersionFacts supplied, and without it the version query fails.
#pragma once

#include <cstdint>

namespace win {

constexpr uint32_t VER_PLATFORM_WIN32_WINDOWS = 1;
constexpr uint32_t VER_PLATFORM_WIN32_NT = 2;
constexpr uint8_t VER_NT_WORKSTATION = 1;
constexpr uint8_t VER_NT_SERVER = 3;

constexpr uint16_t PROCESSOR_ARCHITECTURE_INTEL = 0;
constexpr uint16_t PROCESSOR_ARCHITECTURE_IA64 = 6;
constexpr uint16_t PROCESSOR_ARCHITECTURE_AMD64 = 9;
constexpr uint16_t PROCESSOR_ARCHITECTURE_UNKNOWN = 0xFFFF;

constexpr int SM_SERVERR2 = 89;

// The extended version record; callers set dwOSVersionInfoSize to its size before asking.
struct OSVERSIONINFOEXA {
  uint32_t dwOSVersionInfoSize;
  uint32_t dwMajorVersion;
  uint32_t dwMinorVersion;
  uint32_t dwBuildNumber;
  uint32_t dwPlatformId;
  char szCSDVersion[128];  // service-pack text, zero-terminated
  uint16_t wServicePackMajor;
  uint16_t wServicePackMinor;
  uint16_t wSuiteMask;
  uint8_t wProductType;
  uint8_t wReserved;
};
static_assert(sizeof(OSVERSIONINFOEXA) == 156);

// Only the part of the system information anyone here reads.
struct SYSTEM_INFO {
  uint16_t wProcessorArchitecture;
};

// Fills the record and returns non-zero; zero when the size field is not the record's size or
// there is no Windows version to report.
int GetVersionExA(OSVERSIONINFOEXA* info);
// The architecture the calling process sees (x86 for a 32-bit process on 64-bit Windows).
void GetSystemInfo(SYSTEM_INFO* info);
int GetSystemMetrics(int index);

// Functions that only later versions of kernel32.dll export, so callers look them up by name:
// "GetNativeSystemInfo" (the machine's own architecture) and "GetProductInfo".
using FARPROC = void (*)();
using GetNativeSystemInfoProc = void (*)(SYSTEM_INFO* info);
using GetProductInfoProc = int (*)(uint32_t osMajor, uint32_t osMinor, uint32_t spMajor, uint32_t spMinor,
                                   uint32_t* productType);
// The export of kernel32.dll with this name; null when the system lacks it.
FARPROC GetKernel32ProcAddress(const char* name);

// Everything the functions above report about one Windows system.
struct WindowsVersionFacts {
  OSVERSIONINFOEXA version;        // as GetVersionExA reports it (its size field is ignored)
  uint16_t processorArchitecture;  // as GetSystemInfo reports it
  bool hasNativeSystemInfo;        // kernel32.dll exports GetNativeSystemInfo
  uint16_t nativeArchitecture;     // as GetNativeSystemInfo reports it
  bool hasProductInfo;             // kernel32.dll exports GetProductInfo
  uint32_t productInfoType;        // as GetProductInfo reports it
  int serverR2;                    // GetSystemMetrics(SM_SERVERR2)
};

// Supplies the facts of the system to report, in this module only; null goes back to reporting
// no Windows. Exported by plain name so a host can reach the copy inside a loaded library.
extern "C" __attribute__((visibility("default"))) void SetWindowsVersionFacts(const WindowsVersionFacts* facts);

}  // namespace win
