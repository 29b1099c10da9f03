// Loads libdorvent.so as an installer does and talks to it only through its exports and a string
// stack, with the Windows version facts supplied to the copy of the version layer inside it.
#include "Dorvent.h"
#include "Win/WinVersion.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <malloc.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using PluginFunction = decltype(&IsInString);
using SetFactsFunction = decltype(&win::SetWindowsVersionFacts);

// Checks the built library against tables of Windows systems and texts. Windows assembles the
// version facts, Supply hands them to the library's setter, and InstallerStack plays the installer
// that passes texts in and collects the answers. Supplied facts stay in force from call to call,
// so a test supplies them before it asks for a verdict, and the fixture withdraws them afterwards.
// Answers are mostly compared as whole stacks, top first, so a missing, extra or misplaced push
// shows up as a difference. LoadPlugin has to succeed before a function pointer is used, which
// SetUp and the one test without the fixture assert.
struct Plugin {
  PluginFunction isAcceptableClient = nullptr;
  PluginFunction isAcceptableServer = nullptr;
  PluginFunction isInString = nullptr;
  SetFactsFunction setFacts = nullptr;
};

// Loaded once per process and never unloaded, as an installer keeps its plug-ins for the run.
const Plugin* LoadPlugin() {
  // The lambda runs on the first call only. A failed load is remembered as null as well, so later
  // tests in the same process fail at their assertion instead of trying again.
  static const Plugin* plugin = []() -> const Plugin* {
    // RTLD_NOW makes an unresolved symbol fail here rather than in the middle of a test.
    // RTLD_LOCAL keeps the library's symbols out of the global lookup, so its functions are
    // reached through dlsym on this handle.
    void* handle = dlopen(DORVENT_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return nullptr;
    // Static, because the returned pointer is used long after the lambda has ended.
    static Plugin loaded;
    // A name the library does not export gives a null pointer here; SetUp asserts each of the four
    // separately, so the failure shows which one is absent.
    loaded.isAcceptableClient = reinterpret_cast<PluginFunction>(dlsym(handle, "IsAcceptableClient"));
    loaded.isAcceptableServer = reinterpret_cast<PluginFunction>(dlsym(handle, "IsAcceptableServer"));
    loaded.isInString = reinterpret_cast<PluginFunction>(dlsym(handle, "IsInString"));
    loaded.setFacts = reinterpret_cast<SetFactsFunction>(dlsym(handle, "SetWindowsVersionFacts"));
    return &loaded;
  }();
  return plugin;
}

// The installer's side of the string stack: items are calloc blocks of the size the plug-in
// expects, and whatever the plug-in pushed is checked for that size when popped.
class InstallerStack {
public:
  // The string size must be at least 1, since Push subtracts one from it before converting to an
  // unsigned type. The plug-in stores the variables pointer without reading the block, so its
  // contents do not influence an answer.
  explicit InstallerStack(int stringSize = 1024)
      : stringSize_(stringSize), variables_(25 * static_cast<size_t>(stringSize)) {}
  // The object owns the chain of items; a copy would free the same blocks a second time.
  InstallerStack(const InstallerStack&) = delete;
  InstallerStack& operator=(const InstallerStack&) = delete;
  ~InstallerStack() {
    while (top_ != nullptr) {
      // Read before the item is freed, as the link lives inside the block. Items the plug-in
      // pushed are released here too, which works because both sides use calloc and free.
      StackItem* below = top_->link;
      std::free(top_);
      top_ = below;
    }
  }

  // Cuts the text as PushString does: with string size 5, "Windows" is stored as "Wind". calloc
  // has zeroed the block, so the terminator is already in place after the copied characters.
  void Push(std::string_view text) {
    auto* item = static_cast<StackItem*>(std::calloc(1, ItemSize()));
    const size_t length = std::min(text.size(), static_cast<size_t>(stringSize_ - 1));
    std::memcpy(Text(item), text.data(), length);
    item->link = top_;
    top_ = item;
  }

  // No value means an empty stack, which is different from an item holding an empty text. PopAll
  // relies on this: two empty items come back as two empty strings and do not end its loop early.
  std::optional<std::string> Pop() {
    if (top_ == nullptr) return std::nullopt;
    StackItem* item = top_;
    // The allocator may round a block up, so the usable size is compared with at-least and not for
    // equality.
    EXPECT_GE(malloc_usable_size(item), ItemSize());
    // Returns the full string size when no terminator is found, which the next expectation
    // reports. The item has one byte more than that, so building the string stays inside the block
    // even then.
    const size_t length = strnlen(Text(item), static_cast<size_t>(stringSize_));
    EXPECT_LT(length, static_cast<size_t>(stringSize_)) << "text not terminated within the item";
    std::string text(Text(item), length);
    top_ = item->link;
    std::free(item);
    return text;
  }

  // Every text on the stack, top first, leaving it empty.
  std::vector<std::string> PopAll() {
    std::vector<std::string> texts;
    while (auto text = Pop()) texts.push_back(*text);
    return texts;
  }

  // Passes the address of top_, so the plug-in pops and pushes by changing this object's own head
  // pointer.
  void Call(PluginFunction function) { function(nullptr, stringSize_, variables_.data(), &top_); }

private:
  // The text member is declared with one character while the block holds many more, so the address
  // is computed from the start of the item.
  static char* Text(StackItem* item) { return reinterpret_cast<char*>(item) + offsetof(StackItem, text); }
  // Must stay the same formula as in PushString. offsetof is used because sizeof would count
  // padding after text: with 8-byte pointers the offset is 8, so string size 1024 needs 8 + 1024 +
  // 1 = 1033 bytes.
  size_t ItemSize() const { return offsetof(StackItem, text) + static_cast<size_t>(stringSize_) + 1; }

  int stringSize_;
  std::vector<char> variables_;
  StackItem* top_ = nullptr;
};

// One Windows system as the version layer describes it, built up by named steps.
class Windows {
public:
  // Starts as a workstation of the NT family, so a server or Windows 98 has to be asked for by a
  // step. The architecture keeps its default, which the version 6.0 cases expect to read as
  // 32-bit. GetProductInfo is offered from major version 6 on.
  Windows(uint32_t major, uint32_t minor, uint32_t build) {
    facts_.version.dwMajorVersion = major;
    facts_.version.dwMinorVersion = minor;
    facts_.version.dwBuildNumber = build;
    facts_.version.dwPlatformId = win::VER_PLATFORM_WIN32_NT;
    facts_.version.wProductType = win::VER_NT_WORKSTATION;
    facts_.hasNativeSystemInfo = true;
    facts_.hasProductInfo = major >= 6;
  }
  // The comma operator does the assignment and then yields the object, so steps can be chained.
  // The reference may point to a temporary, so a chain's result has to be copied, as the functions
  // returning Windows and VersionCase do, or used within the same expression.
  Windows& Server() { return facts_.version.wProductType = win::VER_NT_SERVER, *this; }
  // Replaces the whole mask and adds nothing to it: Server2003().Suite(0x2) no longer has the
  // 0x110 it started with.
  Windows& Suite(uint16_t mask) { return facts_.version.wSuiteMask = mask, *this; }
  Windows& Platform(uint32_t id) { return facts_.version.dwPlatformId = id, *this; }
  Windows& R2() { return facts_.serverR2 = 1, *this; }
  Windows& ProductInfo(uint32_t type) { return facts_.productInfoType = type, *this; }
  // The numbers decide the verdict and the text only ends up in the name, so a case can set them
  // independently. The text must fit szCSDVersion with its terminator, as strcpy does not check.
  Windows& ServicePack(uint16_t major, uint16_t minor, const char* text) {
    facts_.version.wServicePackMajor = major;
    facts_.version.wServicePackMinor = minor;
    std::strcpy(facts_.version.szCSDVersion, text);
    return *this;
  }
  Windows& ServicePack(uint16_t major) {
    // The temporary string lives until the end of the full expression, so the pointer is still
    // valid while the other overload copies it. ServicePack(3) gives 3.0 and "Service Pack 3".
    return ServicePack(major, 0, ("Service Pack " + std::to_string(major)).c_str());
  }
  Windows& Architecture(uint16_t architecture) {
    // Sets both answers, so the result does not depend on which of the two system calls the
    // plug-in uses.
    facts_.processorArchitecture = facts_.nativeArchitecture = architecture;
    return *this;
  }
  // A 32-bit installer on a 64-bit system sees x86 unless it asks for the native architecture.
  Windows& Wow64() {
    // The two answers differ on purpose. For Server 2003, reading the x86 one would give "Standard
    // Edition" and an acceptance, while the native one gives "Standard x64 Edition" and a refusal.
    facts_.processorArchitecture = win::PROCESSOR_ARCHITECTURE_INTEL;
    facts_.nativeArchitecture = win::PROCESSOR_ARCHITECTURE_AMD64;
    return *this;
  }
  // kernel32.dll without GetNativeSystemInfo; its answer would be wrong if it were asked.
  Windows& WithoutNativeInfo(uint16_t architecture) {
    facts_.hasNativeSystemInfo = false;
    facts_.processorArchitecture = architecture;
    facts_.nativeArchitecture = win::PROCESSOR_ARCHITECTURE_IA64;
    return *this;
  }
  const win::WindowsVersionFacts& Facts() const { return facts_; }

private:
  win::WindowsVersionFacts facts_{};
};

constexpr uint16_t kX86 = win::PROCESSOR_ARCHITECTURE_INTEL;
constexpr uint16_t kItanium = win::PROCESSOR_ARCHITECTURE_IA64;
constexpr uint16_t kX64 = win::PROCESSOR_ARCHITECTURE_AMD64;

Windows Xp() { return Windows(5, 1, 2600); }
// An accepted base case: 0x110 contains none of the edition bits, so on x86 it reads as Standard
// Edition, and service pack 2 is just enough. Cases then change a fact and show what that does to
// name and verdict.
Windows Server2003() { return Windows(5, 2, 3790).Server().Suite(0x110).ServicePack(2); }
// Has no GetNativeSystemInfo, so the cases built on it also run the GetSystemInfo path. Service
// pack 4 is the lowest accepted one.
Windows Windows2000() { return Windows(5, 0, 2195).WithoutNativeInfo(kX86).ServicePack(4); }
Windows Vista() { return Windows(6, 0, 6000); }
Windows Server2008() { return Windows(6, 0, 6001).Server().ServicePack(1); }

constexpr const char* kYes = "SUPPORTED";
constexpr const char* kNo = "NOT SUPPORTED";

class DorventTest : public ::testing::Test {
protected:
  void SetUp() override {
    plugin_ = LoadPlugin();
    // A fatal assertion in SetUp keeps the test body from running, so the bodies can use plugin_
    // and its pointers without checking them.
    ASSERT_NE(nullptr, plugin_) << dlerror();
    ASSERT_NE(nullptr, plugin_->isAcceptableClient);
    ASSERT_NE(nullptr, plugin_->isAcceptableServer);
    ASSERT_NE(nullptr, plugin_->isInString);
    ASSERT_NE(nullptr, plugin_->setFacts);
  }
  void TearDown() override {
    // GoogleTest calls TearDown even after SetUp failed, so both pointers may still be null here.
    if (plugin_ != nullptr && plugin_->setFacts != nullptr) plugin_->setFacts(nullptr);
  }

  void Supply(const Windows& windows) { plugin_->setFacts(&windows.Facts()); }

  // What an acceptance function leaves on an empty stack: the name on top, the verdict under it.
  std::vector<std::string> Ask(PluginFunction function, int stringSize = 1024) {
    // A new stack for each question, so the result holds nothing but what this call pushed.
    InstallerStack stack(stringSize);
    stack.Call(function);
    return stack.PopAll();
  }

  std::string InString(const std::vector<std::string>& pushed) {
    InstallerStack stack;
    // The last element ends up on top and is therefore the text searched in: {"XP", "Windows XP"}
    // looks for "XP" in "Windows XP".
    for (const auto& text : pushed) stack.Push(text);
    stack.Call(plugin_->isInString);
    const auto answer = stack.PopAll();
    EXPECT_EQ(1u, answer.size()) << "both texts are consumed and one answer is pushed";
    // The expectation above does not stop the test, so an empty result must not reach front().
    return answer.empty() ? std::string() : answer.front();
  }

  const Plugin* plugin_ = nullptr;
};

// One row of the version table. The system is held by value because the building steps return
// references to temporaries; client and server are the expected verdicts for the same name.
struct VersionCase {
  const char* what;
  Windows windows;
  std::string name;
  const char* client;
  const char* server;
};

TEST_F(DorventTest, RatesAndNamesEachWindowsVersion) {
  // Names are compared character for character. Where the edition is empty, as in "Server 2003,
  // (build 3790)", one space comes from the family text and one from AppendBuild. Rows that differ
  // in a single fact, such as service pack 1 and 2, mark the border of a rule, so keep them in
  // pairs when a limit changes.
  const std::vector<VersionCase> cases = {
      {"XP Professional SP1", Xp().ServicePack(1), "Microsoft Windows XP Professional (build 2600) Service Pack 1", kNo,
       kNo},
      {"XP Professional SP2", Xp().ServicePack(2), "Microsoft Windows XP Professional (build 2600) Service Pack 2",
       kYes, kYes},
      {"XP Professional SP3", Xp().ServicePack(3), "Microsoft Windows XP Professional (build 2600) Service Pack 3",
       kYes, kYes},
      {"XP Professional without service pack", Xp(), "Microsoft Windows XP Professional (build 2600)", kNo, kNo},
      {"service pack 1.5 is below 2.0", Xp().ServicePack(1, 5, "Service Pack 1.5"),
       "Microsoft Windows XP Professional (build 2600) Service Pack 1.5", kNo, kNo},
      {"XP Home SP2", Xp().Suite(0x300).ServicePack(2), "Microsoft Windows XP Home Edition (build 2600) Service Pack 2",
       kNo, kNo},
      {"XP Home SP3", Xp().Suite(0x300).ServicePack(3), "Microsoft Windows XP Home Edition (build 2600) Service Pack 3",
       kNo, kNo},

      {"Server 2003 Standard x86 SP2", Server2003(),
       "Microsoft Windows Server 2003, Standard Edition (build 3790) Service Pack 2", kNo, kYes},
      {"Server 2003 Standard x86 SP1", Server2003().ServicePack(1),
       "Microsoft Windows Server 2003, Standard Edition (build 3790) Service Pack 1", kNo, kNo},
      {"Server 2003 R2 Standard x86 SP2", Server2003().R2(),
       "Microsoft Windows Server 2003 R2, Standard Edition (build 3790) Service Pack 2", kNo, kYes},
      {"Server 2003 R2 Standard x86 SP1", Server2003().R2().ServicePack(1),
       "Microsoft Windows Server 2003 R2, Standard Edition (build 3790) Service Pack 1", kNo, kNo},
      {"Server 2003 Standard x64", Server2003().Architecture(kX64),
       "Microsoft Windows Server 2003, Standard x64 Edition (build 3790) Service Pack 2", kNo, kNo},
      {"Server 2003 Standard x64 under a 32-bit installer", Server2003().Wow64(),
       "Microsoft Windows Server 2003, Standard x64 Edition (build 3790) Service Pack 2", kNo, kNo},
      {"architecture from GetSystemInfo without GetNativeSystemInfo", Server2003().WithoutNativeInfo(kX64),
       "Microsoft Windows Server 2003, Standard x64 Edition (build 3790) Service Pack 2", kNo, kNo},
      {"Server 2003 Enterprise x64", Server2003().Suite(0x2).Architecture(kX64),
       "Microsoft Windows Server 2003, Enterprise x64 Edition (build 3790) Service Pack 2", kNo, kNo},
      {"Server 2003 Datacenter x64", Server2003().Suite(0x82).Architecture(kX64),
       "Microsoft Windows Server 2003, Datacenter x64 Edition (build 3790) Service Pack 2", kNo, kNo},
      {"Server 2003 Datacenter Itanium", Server2003().Suite(0x82).Architecture(kItanium),
       "Microsoft Windows Server 2003, Datacenter Edition for Itanium-based Systems (build 3790) "
       "Service Pack 2",
       kNo, kNo},
      {"Server 2003 Enterprise Itanium", Server2003().Suite(0x2).Architecture(kItanium),
       "Microsoft Windows Server 2003, Enterprise Edition for Itanium-based Systems (build 3790) "
       "Service Pack 2",
       kNo, kNo},
      {"Server 2003 Itanium without edition bits", Server2003().Architecture(kItanium),
       "Microsoft Windows Server 2003,  (build 3790) Service Pack 2", kNo, kNo},
      {"Compute Cluster wins over Datacenter", Server2003().Suite(0x4080),
       "Microsoft Windows Server 2003, Compute Cluster Edition (build 3790) Service Pack 2", kNo, kNo},
      {"Datacenter wins over Enterprise", Server2003().Suite(0x82),
       "Microsoft Windows Server 2003, Datacenter Edition (build 3790) Service Pack 2", kNo, kNo},
      {"Enterprise wins over Web", Server2003().Suite(0x402),
       "Microsoft Windows Server 2003, Enterprise Edition (build 3790) Service Pack 2", kNo, kNo},
      {"Server 2003 Web", Server2003().Suite(0x400),
       "Microsoft Windows Server 2003, Web Edition (build 3790) Service Pack 2", kNo, kNo},
      {"Storage Server 2003 x86", Server2003().Suite(0x2000),
       "Microsoft Windows Storage Server 2003, Standard Edition (build 3790) Service Pack 2", kNo, kNo},
      {"Storage Server 2003 without edition text", Server2003().Suite(0x2000).Architecture(kItanium),
       "Microsoft Windows Storage Server 2003 (build 3790) Service Pack 2", kNo, kNo},
      {"storage bit among others is no Storage Server", Server2003().Suite(0x2002),
       "Microsoft Windows Server 2003, Enterprise Edition (build 3790) Service Pack 2", kNo, kNo},
      {"R2 is tested before Storage Server", Server2003().Suite(0x2000).R2(),
       "Microsoft Windows Server 2003 R2, Standard Edition (build 3790) Service Pack 2", kNo, kYes},
      {"XP Professional x64", Windows(5, 2, 3790).Architecture(kX64).ServicePack(2),
       "Microsoft Windows XP Professional x64 Edition (build 3790) Service Pack 2", kNo, kNo},
      {"workstation of version 5.2 on x86", Windows(5, 2, 3790), "Microsoft Windows Server 2003,  (build 3790)", kNo,
       kNo},

      {"2000 Professional SP4", Windows2000(), "Microsoft Windows 2000 Professional (build 2195) Service Pack 4", kYes,
       kYes},
      {"2000 Professional SP3", Windows2000().ServicePack(3),
       "Microsoft Windows 2000 Professional (build 2195) Service Pack 3", kNo, kNo},
      {"2000 Server SP4", Windows2000().Server(), "Microsoft Windows 2000 Server (build 2195) Service Pack 4", kNo,
       kYes},
      {"2000 Server SP3", Windows2000().Server().ServicePack(3),
       "Microsoft Windows 2000 Server (build 2195) Service Pack 3", kNo, kNo},
      {"2000 Advanced Server SP4", Windows2000().Server().Suite(0x2),
       "Microsoft Windows 2000 Advanced Server (build 2195) Service Pack 4", kNo, kNo},
      {"2000 Datacenter Server SP4", Windows2000().Server().Suite(0x82),
       "Microsoft Windows 2000 Datacenter Server (build 2195) Service Pack 4", kNo, kNo},

      {"Vista Business without service pack", Vista().ProductInfo(6),
       "Microsoft Windows Vista Business Edition, 32-bit (build 6000)", kYes, kYes},
      {"Vista Business SP1 x64", Windows(6, 0, 6001).ProductInfo(6).Architecture(kX64).ServicePack(1),
       "Microsoft Windows Vista Business Edition, 64-bit (build 6001) Service Pack 1", kYes, kYes},
      {"Vista x64 under a 32-bit installer", Vista().ProductInfo(6).Wow64(),
       "Microsoft Windows Vista Business Edition, 64-bit (build 6000)", kYes, kYes},
      {"Vista Home Premium", Vista().ProductInfo(3),
       "Microsoft Windows Vista Home Premium Edition, 32-bit (build 6000)", kNo, kNo},
      {"Vista Ultimate", Vista().ProductInfo(1), "Microsoft Windows Vista Ultimate Edition, 32-bit (build 6000)", kNo,
       kNo},
      {"Vista with an unlisted product number", Vista().ProductInfo(5), "Microsoft Windows Vista , 32-bit (build 6000)",
       kNo, kNo},
      {"business product number on a server", Server2008().ProductInfo(6),
       "Microsoft Windows Server 2008 Business Edition, 32-bit (build 6001) Service Pack 1", kNo, kNo},
      {"Server 2008 Standard is not the 2003 one", Server2008().ProductInfo(7).Architecture(kX64),
       "Microsoft Windows Server 2008 Standard Edition, 64-bit (build 6001) Service Pack 1", kNo, kNo},
      {"version 6.0 on Itanium has no bitness", Server2008().ProductInfo(15).Architecture(kItanium),
       "Microsoft Windows Server 2008 Enterprise Edition for Itanium-based Systems (build 6001) "
       "Service Pack 1",
       kNo, kNo},

      {"version 6.1", Windows(6, 1, 7600).ProductInfo(6), "Microsoft  (build 7600)", kNo, kNo},
      {"version 6.1 SP1", Windows(6, 1, 7601).ProductInfo(6).ServicePack(1), "Microsoft  (build 7601) Service Pack 1",
       kNo, kNo},
      {"build number printed as a signed number", Windows(6, 1, 0xFFFFFFFF), "Microsoft  (build -1)", kNo, kNo},
      {"version 10.0", Windows(10, 0, 19045).ProductInfo(48), "Microsoft  (build 19045)", kNo, kNo},
      {"NT 4.0", Windows(4, 0, 1381).ServicePack(6), "Unknown OS!", kNo, kNo},
      {"Windows 98", Windows(4, 10, 2222).Platform(win::VER_PLATFORM_WIN32_WINDOWS), "Unknown OS!", kNo, kNo},
  };
  for (const auto& c : cases) {
    // Adds the row's label to a failure message, since all rows share the same two expectations.
    SCOPED_TRACE(c.what);
    Supply(c.windows);
    // The name comes first because it is pushed last. The outer parentheses are needed: without
    // them the preprocessor would split the macro argument at the comma inside the braces.
    EXPECT_EQ((std::vector<std::string>{c.name, c.client}), Ask(plugin_->isAcceptableClient));
    EXPECT_EQ((std::vector<std::string>{c.name, c.server}), Ask(plugin_->isAcceptableServer));
  }
}

TEST_F(DorventTest, NamesEveryVersion60EditionAndAcceptsOnlyVistaBusiness) {
  // Besides the named numbers, the list has 0 and unlisted neighbours such as 5, 16 and 26, which
  // must give an empty edition. A number added to VistaEdition needs a row here.
  const std::vector<std::pair<uint32_t, std::string>> editions = {
      {1, "Ultimate Edition"},
      {2, "Home Basic Edition"},
      {3, "Home Premium Edition"},
      {4, "Enterprise Edition"},
      {6, "Business Edition"},
      {7, "Standard Edition"},
      {8, "Datacenter Edition"},
      {9, "Small Business Server"},
      {10, "Enterprise Edition"},
      {11, "Starter Edition"},
      {12, "Datacenter Edition (core installation)"},
      {13, "Standard Edition (core installation)"},
      {14, "Enterprise Edition (core installation)"},
      {15, "Enterprise Edition for Itanium-based Systems"},
      {17, "Web Server Edition"},
      {18, "Cluster Server Edition"},
      {25, "Small Business Server Premium Edition"},
      {0, ""},
      {5, ""},
      {16, ""},
      {19, ""},
      {24, ""},
      {26, ""},
  };
  for (const auto& [number, edition] : editions) {
    SCOPED_TRACE(number);
    Supply(Vista().ProductInfo(number));
    // Acceptance hangs on the number, not on the edition text.
    const char* verdict = number == 6 ? kYes : kNo;
    // With an empty edition the name reads "Windows Vista , 32-bit", as the bitness is appended
    // regardless.
    const std::string vista = "Microsoft Windows Vista " + edition + ", 32-bit (build 6000)";
    EXPECT_EQ((std::vector<std::string>{vista, verdict}), Ask(plugin_->isAcceptableClient));
    EXPECT_EQ((std::vector<std::string>{vista, verdict}), Ask(plugin_->isAcceptableServer));

    // The same numbers on a server give the same edition texts, but not even number 6 is accepted,
    // because the product type is no longer workstation.
    Supply(Server2008().ProductInfo(number));
    const std::string server = "Microsoft Windows Server 2008 " + edition + ", 32-bit (build 6001) Service Pack 1";
    EXPECT_EQ((std::vector<std::string>{server, kNo}), Ask(plugin_->isAcceptableServer));
  }
}

TEST_F(DorventTest, WithoutWindowsNothingIsSupportedAndTheOsIsUnknown) {
  // Linux: the version query fails, with or without facts supplied earlier in the process.
  plugin_->setFacts(nullptr);
  // The failed query returns a rating with an empty name and both verdicts false, and PushVerdict
  // puts "Unknown OS!" in place of the empty name.
  const std::vector<std::string> unknown = {"Unknown OS!", kNo};
  EXPECT_EQ(unknown, Ask(plugin_->isAcceptableClient));
  EXPECT_EQ(unknown, Ask(plugin_->isAcceptableServer));
}

TEST_F(DorventTest, TextsAreCutToTheStringSize) {
  Supply(Xp().ServicePack(2));
  // Size 16 leaves 15 characters: the name is cut after "Windo", while the nine of "SUPPORTED"
  // fit.
  EXPECT_EQ((std::vector<std::string>{"Microsoft Windo", kYes}), Ask(plugin_->isAcceptableClient, 16));
  EXPECT_EQ((std::vector<std::string>{"Micr", "SUPP"}), Ask(plugin_->isAcceptableServer, 5));
  // Size 1 has room for the terminator only. Two items are still pushed, both empty, so the
  // installer can pop as many as usual.
  EXPECT_EQ((std::vector<std::string>{"", ""}), Ask(plugin_->isAcceptableServer, 1));
}

TEST_F(DorventTest, AnswersGoAboveWhatTheInstallerLeftOnTheStack) {
  Supply(Server2003());
  InstallerStack stack;
  // Two items the plug-in has no business with; they must come back unchanged and in order beneath
  // the name and the verdict.
  stack.Push("lent");
  stack.Push("fent");
  stack.Call(plugin_->isAcceptableServer);
  EXPECT_EQ((std::vector<std::string>{"Microsoft Windows Server 2003, Standard Edition (build 3790) Service Pack 2",
                                      kYes, "fent", "lent"}),
            stack.PopAll());
}

TEST_F(DorventTest, WithoutAStackTopPointerNothingHappens) {
  Supply(Xp().ServicePack(2));
  std::vector<char> variables(1024);
  // PushString and PopString return at once without a stack-top pointer. In IsInString both texts
  // then stay empty, the comparison still runs, and its answer goes nowhere.
  plugin_->isAcceptableClient(nullptr, 1024, variables.data(), nullptr);
  plugin_->isAcceptableServer(nullptr, 1024, variables.data(), nullptr);
  plugin_->isInString(nullptr, 1024, variables.data(), nullptr);
  // The next call with a stack still works from a clean call state.
  EXPECT_EQ(2u, Ask(plugin_->isAcceptableClient).size());
}

// Lists the text to find first, the order in which the two are pushed.
struct InStringCase {
  const char* what;
  std::string toFind;
  std::string searchIn;
  std::string expected;
};

TEST_F(DorventTest, IsInStringComparesRegardlessOfTheCaseOfAToZ) {
  const std::string xp = "Microsoft Windows XP Professional";
  // "aab" in "aaab" fails at the first position and matches at the second, so the search has to
  // step back after a partial match. The bytes of accented letters lie outside a-z and are
  // compared unchanged: "TANús" is found in "tanúsítvány", but "ÁNY" is not.
  const std::vector<InStringCase> cases = {
      {"a part in the middle", "Windows XP", xp, "1"},
      {"case of a-z differs", "windows xp PROFESSIONAL", xp, "1"},
      {"at the start", "mICRO", xp, "1"},
      {"at the end", "sional", xp, "1"},
      {"the whole text", xp, xp, "1"},
      {"after a false start", "aab", "aaab", "1"},
      {"missing", "Home", xp, "0"},
      {"split by other text", "Windows Professional", xp, "0"},
      {"empty in empty", "", "", "1"},
      {"empty in a text", "", xp, "1"},
      {"a text in empty", "a", "", "0"},
      {"longer than the text searched", "abcd", "abc", "0"},
      {"same accented letters", "ány", "Tanúsítvány", "1"},
      {"accented letters differing in case", "ÁNY", "tanúsítvány", "0"},
      {"accented capitals against small letters", "tanúsítvány", "TANÚSÍTVÁNY", "0"},
      {"letters around accented ones still fold", "TANús", "tanúsítvány", "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The script pushes the text to find first, so the text to search in is on top.
    EXPECT_EQ(c.expected, InString({c.toFind, c.searchIn}));
  }
}

TEST_F(DorventTest, IsInStringWithFewerThanTwoTexts) {
  // The second pop fails and the first text is searched for in itself.
  EXPECT_EQ("1", InString({"Windows"}));
  // One empty item takes the same path: the failed second pop leaves the buffer empty, and an
  // empty text to find always counts as found.
  EXPECT_EQ("1", InString({""}));
  // Nothing at all reads as two empty texts.
  EXPECT_EQ("1", InString({}));
}

TEST_F(DorventTest, IsInStringTakesOnlyTheTopTwoTexts) {
  InstallerStack stack;
  // Lies below the two texts in use and must still be there afterwards, under the answer.
  stack.Push("marad");
  stack.Push("XP");
  stack.Push("Windows xp");
  stack.Call(plugin_->isInString);
  EXPECT_EQ((std::vector<std::string>{"1", "marad"}), stack.PopAll());
}

TEST_F(DorventTest, IsInStringCutsTextsToItsWorkBuffer) {
  // With a string size above the work buffer only the first 1023 characters are compared.
  InstallerStack stack(4096);
  stack.Push("B");
  // The capital B of the other item matches only the final "b", character 1024. The cut removes it
  // and 1023 times "A" remain, so the answer is "0"; comparing the whole text would give "1".
  stack.Push(std::string(1023, 'a') + "b");
  stack.Call(plugin_->isInString);
  EXPECT_EQ((std::vector<std::string>{"0"}), stack.PopAll());

  // PopAll has emptied the stack, so it can be used again. Both texts lose their differing last
  // character and are equal after upper-casing, which gives "1".
  stack.Push(std::string(1023, 'a') + "c");
  stack.Push(std::string(1023, 'A') + "d");
  stack.Call(plugin_->isInString);
  EXPECT_EQ((std::vector<std::string>{"1"}), stack.PopAll());
}

// Runs in a process of its own (each test does), so no facts were ever supplied.
TEST(DorventOnLinux, ReportsUnknownOsWithoutSuppliedFacts) {
  // Without the fixture there is no SetUp or TearDown, so this test checks the load itself and
  // never calls the setter, not even with null.
  const Plugin* plugin = LoadPlugin();
  ASSERT_NE(nullptr, plugin) << dlerror();
  InstallerStack stack;
  stack.Call(plugin->isAcceptableClient);
  stack.Call(plugin->isAcceptableServer);
  // Both calls share one stack, so the server's name and verdict lie above those of the client.
  EXPECT_EQ((std::vector<std::string>{"Unknown OS!", kNo, "Unknown OS!", kNo}), stack.PopAll());
}

}  // namespace
