// Only a few editions are acceptable: Vista Business, Server 2003 Standard (x86) from service
// pack 2, XP Professional from service pack 2 and Windows 2000 from service pack 4. Every other
// version is still named, so the installer can tell the user what it found.
#include "ClassifyWindows.h"

#include <cstring>

namespace dorvent {
namespace {

using namespace win;

// Turns the version record of the running system into a readable name and two verdicts, one for a
// client and one for a server installation. ClassifyWindows branches on major and minor version,
// and the helpers turn architecture, suite bits or product number into an edition text. That text
// is more than display: the 5.2 and 5.0 branches compare it to decide the server verdict, so
// rewording an edition can change what is accepted. Both verdicts start false and a branch has to
// raise them, so a version without a branch is refused, though it still gets its build number and
// service pack text.
uint16_t ProcessorArchitecture() {
  SYSTEM_INFO info{};
  // Looked up each time: kernel32.dll of Windows 2000 does not export it.
  if (FARPROC proc = GetKernel32ProcAddress("GetNativeSystemInfo"))
    reinterpret_cast<GetNativeSystemInfoProc>(proc)(&info);
  else
    GetSystemInfo(&info);
  return info.wProcessorArchitecture;
}

uint32_t ProductInfoType() {
  // Stays 0 when the export is missing; VistaEdition turns 0 into an empty text, so the caller
  // needs no separate failure path.
  uint32_t type = 0;
  if (FARPROC proc = GetKernel32ProcAddress("GetProductInfo"))
    reinterpret_cast<GetProductInfoProc>(proc)(6, 0, 0, 0, &type);
  return type;
}

const char* VistaEdition(uint32_t productInfoType) {
  switch (productInfoType) {
    case 1: return "Ultimate Edition";
    case 2: return "Home Basic Edition";
    case 3: return "Home Premium Edition";
    case 4: return "Enterprise Edition";
    case 6: return "Business Edition";
    case 7: return "Standard Edition";
    case 8: return "Datacenter Edition";
    case 9: return "Small Business Server";
    case 10: return "Enterprise Edition";
    case 11: return "Starter Edition";
    case 12: return "Datacenter Edition (core installation)";
    case 13: return "Standard Edition (core installation)";
    case 14: return "Enterprise Edition (core installation)";
    case 15: return "Enterprise Edition for Itanium-based Systems";
    case 17: return "Web Server Edition";
    case 18: return "Cluster Server Edition";
    case 25: return "Small Business Server Premium Edition";
    // An empty text, not null, because the caller appends the result straight to a std::string.
    default: return "";
  }
}

// Only for product types other than workstation.
const char* Server2003Edition(uint16_t architecture, uint16_t suite) {
  // Here a mask with neither bit gives an empty text instead of a standard edition, so callers
  // must cope with an empty result.
  if (architecture == PROCESSOR_ARCHITECTURE_IA64) {
    if (suite & 0x80) return "Datacenter Edition for Itanium-based Systems";
    if (suite & 0x2) return "Enterprise Edition for Itanium-based Systems";
    return "";
  }
  if (architecture == PROCESSOR_ARCHITECTURE_AMD64) {
    if (suite & 0x80) return "Datacenter x64 Edition";
    if (suite & 0x2) return "Enterprise x64 Edition";
    return "Standard x64 Edition";
  }
  // The first matching bit names the edition, so the order matters: 0x4080 is Compute Cluster,
  // 0x82 Datacenter and 0x402 Enterprise. A mask such as 0x110 has none of the tested bits and
  // falls through to Standard.
  if (suite & 0x4000) return "Compute Cluster Edition";
  if (suite & 0x80) return "Datacenter Edition";
  if (suite & 0x2) return "Enterprise Edition";
  if (suite & 0x400) return "Web Edition";
  return "Standard Edition";
}

const char* XpEdition(uint16_t suite) { return (suite & 0x200) ? "Home Edition" : "Professional"; }

const char* Windows2000Edition(uint8_t productType, uint16_t suite) {
  if (productType == VER_NT_WORKSTATION) return "Professional";
  if (suite & 0x80) return "Datacenter Server";
  if (suite & 0x2) return "Advanced Server";
  return "Server";
}

// Written by hand: std::to_chars would export a libstdc++ table from the plug-in. Printed as a
// signed 32-bit number, as the installer's scripts have always seen it.
void AppendBuild(std::string& name, uint32_t build) {
  const int32_t number = static_cast<int32_t>(build);
  // Negating in unsigned arithmetic avoids signed overflow for the lowest value. For 0xFFFFFFFF,
  // number is -1 and 0u - build gives 1, printed as "-1".
  uint32_t magnitude = number < 0 ? 0u - build : build;
  // Room for a sign and ten digits; filled from the end because the division yields the lowest
  // digit first.
  char digits[12];
  char* first = digits + sizeof digits;
  do {
    *--first = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (number < 0) *--first = '-';
  name += " (build ";
  name.append(first, digits + sizeof digits);
  name += ')';
}

}  // namespace

bool IsServicePackAtLeast(const OSVERSIONINFOEXA& version, uint16_t major, uint16_t minor) {
  return version.wServicePackMajor > major ||
         (version.wServicePackMajor == major && version.wServicePackMinor >= minor);
}

WindowsRating ClassifyWindows() {
  WindowsRating rating;
  OSVERSIONINFOEXA version{};
  // GetVersionExA recognises the extended record by this size and fails without it.
  version.dwOSVersionInfoSize = sizeof version;
  if (!GetVersionExA(&version)) return rating;

  const uint16_t architecture = ProcessorArchitecture();
  // Windows 98 (4.10) stops at the platform test, NT 4.0 at the major version. Both leave the name
  // empty, which the callers report as an unknown system.
  if (version.dwPlatformId != VER_PLATFORM_WIN32_NT || version.dwMajorVersion <= 4) return rating;

  const uint32_t major = version.dwMajorVersion;
  const uint32_t minor = version.dwMinorVersion;
  const uint16_t suite = version.wSuiteMask;
  const bool workstation = version.wProductType == VER_NT_WORKSTATION;

  std::string& name = rating.name;
  name = "Microsoft ";

  if (major == 6 && minor == 0) {
    const uint32_t productInfoType = ProductInfoType();
    name += workstation ? "Windows Vista " : "Windows Server 2008 ";
    name += VistaEdition(productInfoType);
    if (architecture == PROCESSOR_ARCHITECTURE_AMD64)
      name += ", 64-bit";
    else if (architecture == PROCESSOR_ARCHITECTURE_INTEL)
      name += ", 32-bit";
    // A server can report product number 6 too, so the workstation test is needed. No service pack
    // is required here.
    if (workstation && productInfoType == 6) rating.server = rating.client = true;
  } else if (major == 5 && minor == 2) {
    enum class Family { R2, Storage, XpX64, Server2003 };
    Family family;
    // Tested before the suite mask, so an R2 system with mask 0x2000 is rated as R2 and can be
    // accepted.
    if (GetSystemMetrics(SM_SERVERR2) != 0) {
      family = Family::R2;
      name += "Windows Server 2003 R2, ";
    } else if (suite == 0x2000) {
      family = Family::Storage;
      name += "Windows Storage Server 2003";
    } else if (workstation && architecture == PROCESSOR_ARCHITECTURE_AMD64) {
      family = Family::XpX64;
      name += "Windows XP Professional x64 Edition";
    } else {
      family = Family::Server2003;
      name += "Windows Server 2003, ";
    }
    if (!workstation) {
      const char* edition = Server2003Edition(architecture, suite);
      if (family == Family::Storage && *edition != '\0') name += ", ";
      name += edition;
      // The x64 and Itanium editions have their own names, so this is the x86 one.
      const bool x86Standard = std::strcmp(edition, "Standard Edition") == 0;
      if (x86Standard && (family == Family::R2 || family == Family::Server2003))
        rating.server = IsServicePackAtLeast(version, 2, 0);
    }
  } else if (major == 5 && minor == 1) {
    name += "Windows XP ";
    // Must test the same bit as XpEdition, or name and verdict would disagree.
    const bool professional = !(suite & 0x200);
    name += XpEdition(suite);
    if (professional) rating.server = rating.client = IsServicePackAtLeast(version, 2, 0);
  } else if (major == 5 && minor == 0) {
    name += "Windows 2000 ";
    const char* edition = Windows2000Edition(version.wProductType, suite);
    name += edition;
    if (workstation)
      rating.server = rating.client = IsServicePackAtLeast(version, 4, 0);
    else if (std::strcmp(edition, "Server") == 0)
      rating.server = IsServicePackAtLeast(version, 4, 0);
  }

  AppendBuild(name, version.dwBuildNumber);
  // Bounded by the field, so a text that fills it without a terminator is not read past its end.
  const size_t servicePackLength = strnlen(version.szCSDVersion, sizeof version.szCSDVersion);
  if (servicePackLength > 0) {
    name += ' ';
    name.append(version.szCSDVersion, servicePackLength);
  }
  return rating;
}

}  // namespace dorvent
