// The stock look-ups of the certificate prints: link order, quantities, the requested outputs
// and a link whose descriptor is missing.
#include "TanShared.h"

#include <cstring>

#include "PrintStation.h"
#include "RecordText_p.h"

namespace printtest {
namespace {

// Runs FindSheetAndPlaque and ListCertificateItems against the station's database, after
// AddStockLink has tied stock items to a certificate. The two calls report trouble differently:
// the list returns a code, while the sheet and plaque search throws TanSharedError carrying that
// code. Its bool result only tells whether everything asked for was found.
class TanSharedTest : public PrintStation {
protected:
  // A null pointer means that kind is not asked for, so its absence cannot turn the result false.
  bool Find(const std::string& tanId, KeszletLeiro* sheet, KeszletLeiro* plaque) {
    TanSharedEx lookup(connection);
    return lookup.FindSheetAndPlaque(tanId, sheet, plaque);
  }
  // Compares the whole record byte by byte, so a value left in any field shows, not just one in
  // the number.
  static bool Cleared(const KeszletLeiro& item) {
    KeszletLeiro zero{};
    return std::memcmp(&zero, &item, sizeof item) == 0;
  }
};

const std::string kTan = Id(501);

TEST_F(TanSharedTest, FindsTheFirstQualifyingItemOfEachKind) {
  struct Case {
    const char* name;
    std::vector<std::string> links;
    bool wantSheet, wantPlaque;
    bool found;
    std::string sheetNumber, plaqueNumber;  // empty: the output stays cleared
  };
  // A false result does not imply empty outputs: with kSheetB1 and kPlaqueGone the sheet is still
  // filled with IG-B0001 while the plaque stays cleared.
  const std::vector<Case> cases = {
      {"no links", {}, true, true, false, "", ""},
      {"a sheet of quantity 0 never qualifies", {kSheetB0}, true, false, false, "", ""},
      {"two qualifying sheets: the first link wins", {kSheetB2, kSheetB1}, true, false, true, "IG-B0002", ""},
      {"sheet only: the plaque output is not asked", {kSheetB1}, true, false, true, "IG-B0001", ""},
      {"both outputs filled", {kPlaque, kSheetD1}, true, true, true, "IG-D0001", "PL-0001"},
      {"a plaque of negative quantity is not on hand", {kSheetB1, kPlaqueGone}, true, true, false, "IG-B0001", ""},
      {"nothing asked counts as found", {}, false, false, true, "", ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own certificate, Id(601) onwards, so links added for one case cannot leak
    // into the next.
    const std::string tan = Id(600 + ++n);
    for (const std::string& link : c.links) AddStockLink(tan, link);
    KeszletLeiro sheet{}, plaque{};
    EXPECT_EQ(c.found, Find(tan, c.wantSheet ? &sheet : nullptr, c.wantPlaque ? &plaque : nullptr));
    EXPECT_EQ(c.sheetNumber, print::FieldText(sheet.KEL_EGYAZON));
    if (c.sheetNumber.empty()) {
      EXPECT_TRUE(Cleared(sheet));
    }
    EXPECT_EQ(c.plaqueNumber, print::FieldText(plaque.KEL_EGYAZON));
    if (c.plaqueNumber.empty()) {
      EXPECT_TRUE(Cleared(plaque));
    }
  }
}

TEST_F(TanSharedTest, ListsDescriptorsInLinkOrder) {
  AddStockLink(kTan, kPlaque);
  AddStockLink(kTan, kSheetB1);
  TanSharedEx lookup(connection);
  // Starts with three blank records: ending with two shows that the call replaces the contents, as
  // appending would give five.
  std::vector<KeszletLeiro> items(3);
  ASSERT_EQ(0, lookup.ListCertificateItems(kTan, items));
  ASSERT_EQ(2u, items.size());
  EXPECT_EQ("PL-0001", print::FieldText(items[0].KEL_EGYAZON));
  EXPECT_EQ("IG-B0001", print::FieldText(items[1].KEL_EGYAZON));
  EXPECT_EQ(1.0, items[1].KEL_MENNYI);
}

TEST_F(TanSharedTest, MissingDescriptorRaisesNotFound) {
  AddStockLink(kTan, kSheetB1);
  AddStockLink(kTan, Id(999));
  TanSharedEx lookup(connection);
  std::vector<KeszletLeiro> items;
  EXPECT_EQ(10002, lookup.ListCertificateItems(kTan, items));
  // The descriptor read before the missing one stays in the list despite the error code.
  EXPECT_EQ(1u, items.size());
  KeszletLeiro sheet{};
  try {
    lookup.FindSheetAndPlaque(kTan, &sheet, nullptr);
    // Reached only if the call returns normally, which would otherwise let the test pass
    // unnoticed.
    ADD_FAILURE() << "no exception";
  } catch (const TanSharedError& e) {
    EXPECT_EQ(10002, e.Code());
  }
}

TEST_F(TanSharedTest, FailedCodeTableReadRaisesItsCode) {
  AddStockLink(kTan, kSheetB1);
  TanSharedEx lookup(connection);
  // Link list, descriptor, then the proof-sheet types.
  FailNthRead(3, 10054);
  KeszletLeiro sheet{};
  try {
    lookup.FindSheetAndPlaque(kTan, &sheet, nullptr);
    ADD_FAILURE() << "no exception";
  } catch (const TanSharedError& e) {
    // 10054 differs from the 10002 of a missing descriptor, so the injected code must arrive
    // unchanged.
    EXPECT_EQ(10054, e.Code());
  }
}

}  // namespace
}  // namespace printtest
