// The stand-in for the Windows version queries: no Windows until facts are supplied, then exactly
// those facts, with the later kernel32.dll exports present only when the facts say so.
#include "Win/WinVersion.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace win;

namespace {

class WinVersionTest : public ::testing::Test {
protected:
  void TearDown() override { SetWindowsVersionFacts(nullptr); }

  static WindowsVersionFacts ServerFacts() {
    WindowsVersionFacts facts{};
    facts.version.dwMajorVersion = 5;
    facts.version.dwMinorVersion = 2;
    facts.version.dwBuildNumber = 3790;
    facts.version.dwPlatformId = VER_PLATFORM_WIN32_NT;
    std::strcpy(facts.version.szCSDVersion, "Service Pack 2");
    facts.version.wServicePackMajor = 2;
    facts.version.wSuiteMask = 0x110;
    facts.version.wProductType = VER_NT_SERVER;
    facts.processorArchitecture = PROCESSOR_ARCHITECTURE_INTEL;
    facts.hasNativeSystemInfo = true;
    facts.nativeArchitecture = PROCESSOR_ARCHITECTURE_AMD64;
    facts.hasProductInfo = true;
    facts.productInfoType = 7;
    facts.serverR2 = 1;
    return facts;
  }
};

TEST_F(WinVersionTest, ReportsNoWindowsWithoutFacts) {
  OSVERSIONINFOEXA info{};
  info.dwOSVersionInfoSize = sizeof info;
  EXPECT_EQ(0, GetVersionExA(&info));
  EXPECT_EQ(nullptr, GetKernel32ProcAddress("GetNativeSystemInfo"));
  EXPECT_EQ(nullptr, GetKernel32ProcAddress("GetProductInfo"));
  EXPECT_EQ(0, GetSystemMetrics(SM_SERVERR2));
}

TEST_F(WinVersionTest, ReportsTheSuppliedFacts) {
  const WindowsVersionFacts facts = ServerFacts();
  SetWindowsVersionFacts(&facts);

  OSVERSIONINFOEXA info{};
  info.dwOSVersionInfoSize = sizeof info;
  ASSERT_NE(0, GetVersionExA(&info));
  EXPECT_EQ(156u, info.dwOSVersionInfoSize);
  EXPECT_EQ(5u, info.dwMajorVersion);
  EXPECT_EQ(2u, info.dwMinorVersion);
  EXPECT_EQ(3790u, info.dwBuildNumber);
  EXPECT_STREQ("Service Pack 2", info.szCSDVersion);
  EXPECT_EQ(0x110, info.wSuiteMask);
  EXPECT_EQ(VER_NT_SERVER, info.wProductType);

  SYSTEM_INFO system{};
  GetSystemInfo(&system);
  EXPECT_EQ(PROCESSOR_ARCHITECTURE_INTEL, system.wProcessorArchitecture);
  const FARPROC native = GetKernel32ProcAddress("GetNativeSystemInfo");
  ASSERT_NE(nullptr, native);
  reinterpret_cast<GetNativeSystemInfoProc>(native)(&system);
  EXPECT_EQ(PROCESSOR_ARCHITECTURE_AMD64, system.wProcessorArchitecture);

  const FARPROC product = GetKernel32ProcAddress("GetProductInfo");
  ASSERT_NE(nullptr, product);
  uint32_t type = 0;
  EXPECT_NE(0, reinterpret_cast<GetProductInfoProc>(product)(6, 0, 0, 0, &type));
  EXPECT_EQ(7u, type);
  EXPECT_EQ(1, GetSystemMetrics(SM_SERVERR2));
  EXPECT_EQ(nullptr, GetKernel32ProcAddress("GetTickCount64"));
}

TEST_F(WinVersionTest, RefusesARecordOfAnotherSize) {
  const WindowsVersionFacts facts = ServerFacts();
  SetWindowsVersionFacts(&facts);
  OSVERSIONINFOEXA info{};
  info.dwOSVersionInfoSize = 148;
  EXPECT_EQ(0, GetVersionExA(&info));
  EXPECT_EQ(0u, info.dwMajorVersion);
}

TEST_F(WinVersionTest, LaterExportsFollowTheFacts) {
  WindowsVersionFacts facts = ServerFacts();
  facts.hasNativeSystemInfo = false;
  facts.hasProductInfo = false;
  SetWindowsVersionFacts(&facts);
  EXPECT_EQ(nullptr, GetKernel32ProcAddress("GetNativeSystemInfo"));
  EXPECT_EQ(nullptr, GetKernel32ProcAddress("GetProductInfo"));
}

TEST_F(WinVersionTest, ServicePackTextAlwaysEndsInTheRecord) {
  WindowsVersionFacts facts = ServerFacts();
  std::memset(facts.version.szCSDVersion, 'x', sizeof facts.version.szCSDVersion);
  SetWindowsVersionFacts(&facts);
  OSVERSIONINFOEXA info{};
  info.dwOSVersionInfoSize = sizeof info;
  ASSERT_NE(0, GetVersionExA(&info));
  EXPECT_EQ(127u, strnlen(info.szCSDVersion, sizeof info.szCSDVersion));
}

}  // namespace
