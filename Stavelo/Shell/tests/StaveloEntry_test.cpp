// The program entry's binding of the EDI and the instrument library: a missing library or one without its
// functions stops the start-up with "Inicializációs hiba" naming it; the real library binds quietly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EdiLibrary.h"
#include "OrmidexBinding/OrmidexBinding.h"
#include "QelTest.h"
#include "StaveloEntry.h"
#include "Vcl/MessageBox.h"

namespace staveloentry_test {

// The one box a stopped start-up shows: an error box "Inicializációs hiba" naming `named`; null
// (the test failed) when there is not exactly one box.
const vcl::MessageBoxRecord* InitialisationBox(const vcl::MessageBoxService& boxes, const std::string& named) {
  EXPECT_EQ(1u, boxes.Records().size());
  if (boxes.Records().size() != 1) return nullptr;
  const vcl::MessageBoxRecord& box = boxes.Records()[0];
  EXPECT_EQ("Inicializációs hiba", box.caption);
  EXPECT_NE(std::string::npos, box.text.find(named)) << box.text;
  EXPECT_EQ(unsigned(vcl::MB_ICONERROR), box.flags & unsigned(vcl::MB_ICONERROR));
  return &box;
}

TEST(StaveloEntryEdi, AMissingLibraryOrFunctionStopsTheStartUpInABoxNamingIt) {
  struct Case {
    const char* name;
    std::string library;
    std::string named;  // empty: binds without a box
  };
  const std::vector<Case> cases = {
      {"no library", "/nonexistent/libhalcor.so", "/nonexistent/libhalcor.so"},
      {"a library without the functions", QELCLI_TEST_LIBRARY, "EdiInit"},
      {"the EDI library", EDI_TEST_LIBRARY, ""},
  };
  qeltest::EnvGuard env;
  vcl::MessageBoxService& boxes = vcl::MessageBoxService::Instance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    edi::SetFunctions({});
    boxes.Reset();
    env.Set(edi::kLibraryVariable, c.library.c_str());
    EXPECT_EQ(c.named.empty(), StaveloEntry::BindEdiLibrary());
    if (c.named.empty()) {
      EXPECT_TRUE(boxes.Records().empty());
      EXPECT_TRUE(edi::Functions().Complete());
      continue;
    }
    const vcl::MessageBoxRecord* box = InitialisationBox(boxes, c.named);
    ASSERT_NE(nullptr, box);
    EXPECT_FALSE(box->hasOwner);
    EXPECT_FALSE(edi::Functions().Complete());
  }
  edi::SetFunctions({});
  boxes.Reset();
}

}  // namespace staveloentry_test

namespace staveloentry_test {

TEST(StaveloEntryInstrument, AMissingLibraryOrExportStopsTheStartUpInABoxNamingIt) {
  struct Case {
    const char* name;
    std::string library;
    const char* dropped;  // an export taken out of the bound table
    std::string named;    // empty: binds without a box
  };
  const std::vector<Case> cases = {
      {"no library", "/nonexistent/libormidex.so", nullptr, "/nonexistent/libormidex.so"},
      {"a library without the exports", QELCLI_TEST_LIBRARY, nullptr, "KVQ_Init"},
      {"the instrument library", ORMIDEX_TEST_LIBRARY, nullptr, ""},
      {"the instrument library without its key export", ORMIDEX_TEST_LIBRARY, "KVQ_SetKey", "KVQ_SetKey"},
  };
  qeltest::EnvGuard env;
  vcl::MessageBoxService& boxes = vcl::MessageBoxService::Instance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ormidex::ResetBinding();
    boxes.Reset();
    env.Set(ormidex::kLibraryVariable, c.library.c_str());
    if (c.dropped != nullptr) {
      std::string error;
      ASSERT_TRUE(ormidex::BindLibrary(error)) << error;
      OrmidexFunctions table = ormidex::Functions();
      table.KVQ_SetKey = nullptr;
      ormidex::SetFunctions(table);
    }
    EXPECT_EQ(c.named.empty(), StaveloEntry::BindInstrumentLibrary());
    if (c.named.empty()) {
      EXPECT_TRUE(boxes.Records().empty());
      EXPECT_NE(nullptr, ormidex::Functions().KVQ_ConnectToConnection);
      continue;
    }
    ASSERT_NE(nullptr, InitialisationBox(boxes, c.named));
  }
  ormidex::ResetBinding();
  boxes.Reset();
}

}  // namespace staveloentry_test
