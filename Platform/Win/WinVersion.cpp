// The stand-in for the Windows version queries: it reports the facts supplied through
// SetWindowsVersionFacts, and without them no Windows at all (the version query fails and the
// later kernel32.dll exports are missing), which is the truth on Linux.
#include "Win/WinVersion.h"

#include <cstring>
#include <optional>

namespace win {
namespace {

// The installer calls one function at a time on one thread, so no guard.
std::optional<WindowsVersionFacts> suppliedFacts;

uint16_t MachineArchitecture() {
#if defined(__x86_64__)
  return PROCESSOR_ARCHITECTURE_AMD64;
#elif defined(__i386__)
  return PROCESSOR_ARCHITECTURE_INTEL;
#elif defined(__ia64__)
  return PROCESSOR_ARCHITECTURE_IA64;
#else
  return PROCESSOR_ARCHITECTURE_UNKNOWN;
#endif
}

void GetNativeSystemInfo(SYSTEM_INFO* info) {
  if (info == nullptr) return;
  info->wProcessorArchitecture = suppliedFacts ? suppliedFacts->nativeArchitecture : MachineArchitecture();
}

int GetProductInfo(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t* productType) {
  if (productType == nullptr || !suppliedFacts) return 0;
  *productType = suppliedFacts->productInfoType;
  return 1;
}

}  // namespace

int GetVersionExA(OSVERSIONINFOEXA* info) {
  if (info == nullptr || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOEXA) || !suppliedFacts) return 0;
  *info = suppliedFacts->version;
  info->dwOSVersionInfoSize = sizeof(OSVERSIONINFOEXA);
  // The text is read up to its terminator, so make sure there is one.
  info->szCSDVersion[sizeof info->szCSDVersion - 1] = '\0';
  return 1;
}

void GetSystemInfo(SYSTEM_INFO* info) {
  if (info == nullptr) return;
  info->wProcessorArchitecture = suppliedFacts ? suppliedFacts->processorArchitecture : MachineArchitecture();
}

int GetSystemMetrics(int index) {
  if (index == SM_SERVERR2 && suppliedFacts) return suppliedFacts->serverR2;
  return 0;
}

FARPROC GetKernel32ProcAddress(const char* name) {
  if (name == nullptr || !suppliedFacts) return nullptr;
  if (std::strcmp(name, "GetNativeSystemInfo") == 0 && suppliedFacts->hasNativeSystemInfo)
    return reinterpret_cast<FARPROC>(&GetNativeSystemInfo);
  if (std::strcmp(name, "GetProductInfo") == 0 && suppliedFacts->hasProductInfo)
    return reinterpret_cast<FARPROC>(&GetProductInfo);
  return nullptr;
}

extern "C" void SetWindowsVersionFacts(const WindowsVersionFacts* facts) {
  if (facts == nullptr)
    suppliedFacts.reset();
  else
    suppliedFacts = *facts;
}

}  // namespace win
