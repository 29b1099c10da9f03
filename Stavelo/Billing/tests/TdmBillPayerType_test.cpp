// The payer type of a certificate's vehicle owner: the vehicle by plate and chassis, its owner
// links valid on the certificate's local date, the last valid one deciding.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DbIds/FixedIds.h"

#include "BillStation.h"

using namespace billing;
using billtest::BillStation;

namespace {

// 2008-06-14 10:00 UTC, 2008-06-14 22:30 UTC (00:30 local on the 15th), 2008-06-15 22:30 UTC
// (00:30 local on the 16th); links start in 2001.
const char* const kVehicles = R"(database NOXKNAPLO
table UGYFEL UF_ID UF_NEV UBFT_ID
row UF-2 "Második Bt." 00000000000000000000004
row UF-3 "Harmadik Kft." 00000000000000000000005

table GEPJARMU GJ_ID GJ_RENDSZAM GJ_ALVAZSZAM
row GJ-2 ABC123 VIN0002
row GJ-3 END1 VINE
row GJ-4 TWO1 VINT
row GJ-5 MID1 VINM
row GJ-6 NXT1 VINN
row GJ-7 DUP1 VIND
row GJ-8 DUP1 VIND

table GEPJ_UGYFEL GJUF_ID GJ_ID UF_ID GJUF_KEZDET GJUF_VEGE
row GJUF-2 GJ-2 UF-2 978307200 0
row GJUF-3 GJ-3 UF-2 978307200 1213437600
row GJUF-4A GJ-4 UF-2 978307200 0
row GJUF-4B GJ-4 UF-3 978307200 0
row GJUF-5 GJ-5 UF-2 978307200 1213482600
row GJUF-6 GJ-6 UF-3 1213569000 0
row GJUF-7 GJ-7 UF-2 978307200 0
row GJUF-8 GJ-8 UF-3 978307200 0
)";

// The vehicles are added to the folder's seeds, so ABC123 exists twice: with VIN0001 from the seed
// files and with VIN0002 from the text above.
class PayerType : public BillStation {
protected:
  void SetUp() override {
    BillStation::SetUp();
    Open({kVehicles});
  }
};

// An empty string means that no owner was valid on the day; the lookup itself applies no default.
TEST_F(PayerType, TheOwnerOnTheCertificatesLocalDate) {
  struct Case {
    const char* name;
    const char* plate;
    const char* chassis;
    const char* type;
  };
  // Local time is two hours ahead of UTC here. MID1's link ends at 22:30 UTC on the 14th, which is
  // already the 15th locally, so it counts. NXT1's starts at 22:30 UTC on the 15th, locally the
  // 16th, so it does not. For TWO1 both links are valid and GJUF-4B, the later row, gives UF-3's
  // type.
  const std::vector<Case> cases = {
      {"no vehicle of the plate", "NINCS", "VIN0001", ""},
      {"the chassis differs", "ABC123", "VIN9999", ""},
      {"an open link", "ABC123", "VIN0001", "00000000000000000000003"},
      {"two vehicles of one plate: the one with the chassis", "ABC123", "VIN0002", "00000000000000000000004"},
      {"two vehicles with plate and chassis alike: the last", "DUP1", "VIND", "00000000000000000000005"},
      {"a link ended the day before", "END1", "VINE", ""},
      {"two valid links: the last", "TWO1", "VINT", "00000000000000000000005"},
      {"a link ended at 00:30 local on the day counts", "MID1", "VINM", "00000000000000000000004"},
      {"a link started at 00:30 local the next day does not", "NXT1", "VINN", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.type, bill->FindOwnerPayerType(c.plate, c.chassis, 20080615));
  }
}

// The certificate exists only in memory: plate, chassis and issue date are set, and they are
// enough for the choice. Where the lookup finds no owner, GetPayerType answers the private type
// instead of an empty identifier.
TEST_F(PayerType, TheCertificatesPayerTypeFallsBackToTheDefault) {
  Tanusitvany tan{};
  SetText(tan.TAN_RENDSZAM, "ABC123");
  SetText(tan.TAN_ALVAZSZAM, "VIN0002");
  tan.TAN_KIALLITAS = 20080615;
  EXPECT_EQ("00000000000000000000004", bill->GetPayerType(tan));
  SetText(tan.TAN_ALVAZSZAM, "VIN9999");
  EXPECT_EQ(ids::noxkalap::UGYFBEFIZTIP::kPrivate, bill->GetPayerType(tan));
  // END1's link ended at noon local time on the 14th, so on the 15th the vehicle is found but has
  // no valid owner.
  SetText(tan.TAN_RENDSZAM, "END1");
  SetText(tan.TAN_ALVAZSZAM, "VINE");
  EXPECT_EQ(ids::noxkalap::UGYFBEFIZTIP::kPrivate, bill->GetPayerType(tan));
  // On the day the link ended it still counts.
  tan.TAN_KIALLITAS = 20080614;
  EXPECT_EQ("00000000000000000000004", bill->GetPayerType(tan));
}

// The stored certificate is moved to the vehicle with two owners before billing. The type ending
// in 5 on the header, not the seeded owner's 3, shows that recording looks the owner up from the
// certificate as it stands.
TEST_F(PayerType, AnInvoiceToAClientCarriesItsOwnersPayerType) {
  Change<Tanusitvany>(kNaplo, "TAN-1", Tanusitvany::Fld::TAN_ID, [](Tanusitvany& t) {
    SetText(t.TAN_RENDSZAM, "TWO1");
    SetText(t.TAN_ALVAZSZAM, "VINT");
  });
  std::string id;
  ASSERT_EQ(0, bill->RecordInvoice("TAN-1", false, &id));
  EXPECT_EQ("00000000000000000000005", Text(Header(id).UBFT_ID));
}

}  // namespace
