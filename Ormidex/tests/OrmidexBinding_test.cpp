// The library as a host meets it: loaded by the hosts' binder from its file, its exported names
// against the table of export numbers, its version facts, and its connection exports on the host's
// own connection.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "OrmidexTestHost.h"
#include "QelCliStl/FncLoader.h"
#include "QelUtils/QelUtils.h"
#include "RunTool.h"
#include "Win/VersionResource.h"

namespace {

using ormidextest::OrmidexTestHost;

// The names of the symbols the file defines for others.
std::set<std::string> DefinedDynamicSymbols(const std::string& path) {
  std::string out;
  if (qeltest::RunCapturing("/usr/bin/nm", {"-D", "--defined-only", path}, out) != 0)
    throw std::runtime_error("nm failed: " + out);
  std::set<std::string> names;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    const size_t blank = line.rfind(' ');
    if (blank != std::string::npos) names.insert(line.substr(blank + 1));
  }
  return names;
}

class OrmidexBinding : public ::testing::Test {
protected:
  void SetUp() override { ormidex::ResetBinding(); }
  void TearDown() override { ormidex::ResetBinding(); }
  OrmidexTestHost<> host;
};

TEST_F(OrmidexBinding, ExportsOnlyNamesOfTheTableEachBoundUnderItsNumber) {
  const std::set<std::string> exported = DefinedDynamicSymbols(ORMIDEX_TEST_LIBRARY);
  std::set<std::string> table;
  for (const kvq::ExportEntry& e : kvq::kExports) table.insert(e.name);
  for (const std::string& name : exported)
    EXPECT_TRUE(table.count(name)) << name << " is exported but not in the table";
  for (const char* built :
       {"KVQ_ConnectToConnection", "KVQ_InitConnection", "KVQ_CloseConnection", "KVQ_GetErrorText", "KVQ_Init",
        "KVQ_ShowFrame", "KVQ_HideFrame", "KVQ_ResizeFrame", "KVQ_DeInit", "KVQ_AlignToClient", "KVQ_SetKey",
        "KVQ_SetSubWin", "KVQ_SetGepjmID", "KVQ_SetFrameClosedCallbackFn", "KVQ_SetFrameParam",
        "KVQ_SetMuszerTanusPrintCallbackFn", "KVQ_SetMuszerCallbackFn", "KVQ_SetMuszerTanusSaveCallbackFn"})
    EXPECT_TRUE(exported.count(built)) << built;

  const OrmidexFunctions& lib = host.Library();
  for (const kvq::ExportEntry& e : kvq::kExports) {
    SCOPED_TRACE(e.name);
    EXPECT_EQ(exported.count(e.name) != 0, lib.ByNumber(e.number) != nullptr);
  }
  EXPECT_EQ(reinterpret_cast<void*>(lib.KVQ_ConnectToConnection), lib.ByNumber(6));
  EXPECT_EQ(reinterpret_cast<void*>(lib.KVQ_GetErrorText), lib.ByNumber(19));
  EXPECT_EQ(nullptr, lib.ByNumber(0));
  EXPECT_EQ(nullptr, lib.ByNumber(31));
}

TEST_F(OrmidexBinding, NamesAMissingLibraryAndEachMissingExport) {
  {
    qeltest::EnvGuard env;
    env.Set(ormidex::kLibraryVariable, "/nincs/ilyen/libormidex.so");
    std::string error;
    EXPECT_FALSE(ormidex::BindLibrary(error));
    EXPECT_NE(std::string::npos, error.find("/nincs/ilyen/libormidex.so")) << error;
    EXPECT_EQ(nullptr, ormidex::Functions().KVQ_GetErrorText);
  }
  std::string error;
  std::vector<std::string> missing;
  ASSERT_TRUE(ormidex::BindLibrary(error, &missing)) << error;
  const std::set<std::string> absent(missing.begin(), missing.end());
  // The library exports every function of the table now: none is missing, each is bound.
  EXPECT_TRUE(absent.empty()) << *absent.begin();
  EXPECT_NE(nullptr, ormidex::Functions().KVQ_TanPrint);
  EXPECT_NE(nullptr, ormidex::Functions().KVQ_GetMuszerek);
}

TEST_F(OrmidexBinding, TakesARelativeNameFromTheProgramsFolder) {
  qeltest::EnvGuard env;
  env.Set(ormidex::kLibraryVariable, "libormidex.so");
  const std::string path = ormidex::LibraryPath();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ('/', path[0]);
  EXPECT_EQ(qelutils::GetModuleName(nullptr).substr(0, qelutils::GetModuleName(nullptr).rfind('/')) + "/libormidex.so",
            path);
  env.Set(ormidex::kLibraryVariable, nullptr);
  EXPECT_EQ(path, ormidex::LibraryPath());
}

TEST_F(OrmidexBinding, CarriesItsVersionFacts) {
  const std::optional<win::VersionRecord> record = win::ReadVersionRecord(ORMIDEX_TEST_LIBRARY);
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(2u, record->fixed.dwFileType);
  EXPECT_EQ(0x00010000u, record->fixed.dwFileVersionMS);
  ASSERT_EQ(1u, record->translations.size());
  std::map<std::string, std::string> strings(record->translations[0].strings.begin(),
                                             record->translations[0].strings.end());
  EXPECT_EQ("Ormidex", strings["ProductName"]);
  EXPECT_EQ("1.0.0.0", strings["FileVersion"]);
}

// The loaded library binds the database client library the host loaded, so the host's handle is
// the same connection inside it; an unknown handle is refused with the client's code.
TEST_F(OrmidexBinding, TakesTheHostsConnectionThroughItsExports) {
  // Nothing tells the library where the client library lies: it takes the copy the host loaded.
  qeltest::EnvGuard env;
  env.Set(FncLoader::kLibraryVariable, nullptr);
  const OrmidexFunctions& lib = host.Library();
  ASSERT_NE(nullptr, lib.KVQ_ConnectToConnection);
  EXPECT_EQ(KVQ_OK, lib.KVQ_ConnectToConnection(host.connection));
  EXPECT_STREQ("", lib.KVQ_GetErrorText());
  EXPECT_EQ(KVQ_OK, lib.KVQ_CloseConnection());
  EXPECT_EQ(KVQ_NO_CONNECTION, lib.KVQ_CloseConnection());

  const int32_t refused = lib.KVQ_ConnectToConnection(host.connection + 4711);
  EXPECT_NE(KVQ_OK, refused);
  EXPECT_STRNE("", lib.KVQ_GetErrorText());
  EXPECT_EQ(KVQ_NO_CONNECTION, lib.KVQ_CloseConnection());
}

// A host without a Qt application is never shown a window that would end its process: no
// connection 20000 without a text, 4 naming the missing application for a window before any
// KVQ_Init, and KVQ_Init makes the frame in the library's own application.
TEST_F(OrmidexBinding, TheWindowExportsAnswerAHostWithoutAQtApplication) {
  std::string out;
  ASSERT_EQ(0, qeltest::RunCapturing(ORMIDEX_BARE_HOST,
                                     {ormidextest::kClientName, clitest::kAdminName, clitest::kAdminPassword}, out))
      << out;
  const char* expected[] = {
      "SendAllXML 20000 \n", "InitConnection 4 ", "InitConnection 0 \n", "SendAllXML 4 ",
      "TanPrint 20000 \n",   "Init 0 \n",         "DeInit 0 \n",         "CloseConnection 0 \n",
  };
  std::istringstream lines(out);
  for (const char* line : expected) {
    std::string got;
    do ASSERT_TRUE(std::getline(lines, got)) << out;
    while (!got.starts_with("kvq: "));
    got = got.substr(5) + "\n";
    EXPECT_TRUE(got.starts_with(line)) << got;
    if (got.find(" 4 ") != std::string::npos) {
      EXPECT_NE(std::string::npos, got.find("QApplication")) << got;
    }
  }
}

}  // namespace
