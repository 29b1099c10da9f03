// Cancelling an invoice by a storno invoice against a real station: the storno's rows and number,
// the old invoice's state, the relink to the stock the certificate now holds, and the refusals
// that leave everything as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "DbIds/FixedIds.h"

#include "BillStation.h"

using namespace billing;
using billtest::BillStation;
using billtest::Written;

namespace {

// Checks that a storno mirrors the billed invoice under a new number, and that a refused one
// changes nothing. Every test starts from an invoice recorded on 15 June, which moves the counter
// from 1208 to 1308, and cancels with the clock at 09:00 UTC on the 16th. Results are read back
// from the stored rows rather than taken from the module. Tests that need a broken or altered
// station change rows directly through the handler between recording and cancelling.
constexpr uint32_t k20080616At09 = 1213606800;

// The clock moves on only after the recording, so a storno that copied the old dates would differ
// from one that takes the current time.
class Storno : public BillStation {
protected:
  void SetUp() override {
    BillStation::SetUp();
    Open();
    ASSERT_EQ(0, bill->RecordInvoice("TAN-1", false, &billed));
    billtest::SetClock(k20080616At09);
  }

  // Deletes every row of the key value the setter writes into the key record.
  template <typename T>
  void DeleteAll(int kind, int key, const std::function<void(T&)>& setKey) {
    // Each pass deletes the first match and searches again with a fresh key record, since the find
    // fills the record. Code 10002, not found, is the normal end; any other code stops the test.
    for (;;) {
      T rec{};
      setKey(rec);
      const int rc = Db().FindRec(kind, rec, T::kRecNo, key);
      if (rc == 10002) return;
      ASSERT_EQ(0, rc);
      ASSERT_EQ(0, Db().DelRec(kind, rec, T::kRecNo, key));
    }
  }

  // The identifier of the invoice to cancel. Reopening the station makes it stale, so it must be
  // recorded again afterwards.
  std::string billed;
};

// Company and certificate are both changed after billing, so each field of the storno shows its
// source: company data is read anew, while payer, vehicle and mileage must come from the old
// invoice and not from the certificate.
TEST_F(Storno, CancelsTheInvoiceByAStornoOfTheSameAmounts) {
  const Szamla_Fej before = Header(billed);
  // The company changes, and so do the certificate's plate and client, after billing.
  Change<Cegadatok>(kAlap, "CEG-1", Cegadatok::Fld::CEG_ID, [](Cegadatok& c) { SetText(c.CEG_NEV, "Új Név Kft."); });
  Change<Elerhetoseg>(kAlap, "ELE-5", Elerhetoseg::Fld::ELE_ID,
                      [](Elerhetoseg& e) { SetText(e.ELE_ADAT, "+36 62 333 333"); });
  Change<Tanusitvany>(kNaplo, "TAN-1", Tanusitvany::Fld::TAN_ID, [](Tanusitvany& t) {
    SetText(t.TAN_RENDSZAM, "XYZ999");
    SetText(t.TAN_UF_NEV, "Más Ügyfél");
    t.TAN_KILOMETER = 1;
  });

  std::string storno;
  ASSERT_EQ(0, bill->Storno(billed, &storno));
  ASSERT_EQ(23u, storno.size());
  EXPECT_NE(billed, storno);

  const Szamla_Fej old = Header(billed);
  EXPECT_EQ(ids::noxknaplo::SZAMLA_FEJ::kStateCancelled, Text(old.SZA_ID));
  // The state is blanked in copies and the rest compared byte for byte, so a change to any other
  // field of the old header is caught.
  Szamla_Fej oldRest = old, beforeRest = before;
  std::memset(oldRest.SZA_ID, 0, sizeof oldRest.SZA_ID);
  std::memset(beforeRest.SZA_ID, 0, sizeof beforeRest.SZA_ID);
  EXPECT_EQ(0, std::memcmp(&oldRest, &beforeRest, sizeof oldRest)) << "only the state changes";

  const Szamla_Fej s = Header(storno);
  EXPECT_EQ(ids::noxknaplo::SZAMLA_FEJ::kStateStorno, Text(s.SZA_ID));
  EXPECT_EQ(billed, Text(s.SZF_ID_STORIG));
  // The counter stood at 1308, so the storno draws 13 of year 08 and leaves 1408.
  EXPECT_EQ("CS F02T0100013/08", Text(s.SZF_SZAMLASZAM));
  EXPECT_EQ(1408, Counter());
  // The clock's time is stored as digits of date and time in UTC: 09:00 on 16 June becomes
  // 20080616090000.
  EXPECT_EQ(20080616090000.0, s.SZF_KELT);
  EXPECT_EQ("PAR-TELEP", Text(s.PAR_ID));
  // The company as it is now.
  EXPECT_EQ("Új Név Kft.", Text(s.SZF_NEV));
  EXPECT_EQ("+36 62 333 333", Text(s.SZF_TELEFON));
  EXPECT_EQ("Kárász utca 7.", Text(s.SZF_KOZTERHSZ));
  EXPECT_EQ("TN", Text(s.SZF_ELSZA));
  // Same sign, same amounts; the payer, vehicle and clerk as billed.
  billtest::ExpectSeededInvoiceHeader(s);
  EXPECT_EQ(Text(before.VAL_ID), Text(s.VAL_ID));

  const auto items = Items(storno);
  ASSERT_EQ(1u, items.size());
  const Szamla_Tetel oldItem = Items(billed).at(0);
  EXPECT_NE(Text(oldItem.SZE_ID), Text(items[0].SZE_ID));
  // Only the item's own identifier and its invoice's may differ, so both are blanked before
  // comparing.
  Szamla_Tetel a = items[0], b = oldItem;
  std::memset(a.SZE_ID, 0, sizeof a.SZE_ID);
  std::memset(b.SZE_ID, 0, sizeof b.SZE_ID);
  std::memset(a.SZF_ID, 0, sizeof a.SZF_ID);
  std::memset(b.SZF_ID, 0, sizeof b.SZF_ID);
  EXPECT_EQ(0, std::memcmp(&a, &b, sizeof a)) << "the item is a copy";
  const auto links = StockLinks(Text(items[0].SZE_ID));
  ASSERT_EQ(2u, links.size());
  EXPECT_EQ("KEL-1", Text(links[0].KEL_ID));
  EXPECT_EQ(1000, links[0].KLST_ERTEK);
  EXPECT_EQ("KEL-2", Text(links[1].KEL_ID));
  EXPECT_EQ(500, links[1].KLST_ERTEK);

  Szamlaf_Tan tanLink{};
  SetText(tanLink.SZF_ID, storno);
  ASSERT_EQ(0, Db().FindRec(kNaplo, tanLink, tanLink.kRecNo, Szamlaf_Tan::Fld::SZF_ID));
  EXPECT_EQ("TAN-1", Text(tanLink.TAN_ID));
  EXPECT_EQ(0, Db().Depth());
}

// Recording cuts the street to 60 bytes before adding the house number, while the storno builds
// the line from the current address and keeps all 70. A new invoice is recorded because the one
// from SetUp predates the long street.
TEST_F(Storno, TheStornosStreetLineKeepsTheWholeStreet) {
  const std::string street = "Hosszú nevű felülvizsgáló állomás melletti kis mellékutca a vasút mögé";
  ASSERT_EQ(70u, street.size()) << "bytes of the system's code page";
  Change<Cimek>(kAlap, "CIM-CEG", Cimek::Fld::CIM_ID, [&](Cimek& c) { SetText(c.CIM_KOZTER, street); });
  std::string recorded, storno;
  ASSERT_EQ(0, bill->RecordInvoice("TAN-1", false, &recorded));
  EXPECT_EQ(street.substr(0, 60) + " 7.", Text(Header(recorded).SZF_KOZTERHSZ));
  ASSERT_EQ(0, bill->Storno(recorded, &storno));
  EXPECT_EQ(street + " 7.", Text(Header(storno).SZF_KOZTERHSZ));
}

// The first storno creates both refused states: a cancelled invoice and a storno. A refusal must
// leave the output string, the row count and the counter alone, so no number is lost.
TEST_F(Storno, ACancelledInvoiceAndAStornoCannotBeCancelled) {
  std::string storno;
  ASSERT_EQ(0, bill->Storno(billed, &storno));
  const size_t rows = Stored().Rows();
  struct Case {
    const char* name;
    std::string id;
  };
  for (const Case& c : std::vector<Case>{
           {"a second storno", billed}, {"a storno of the storno", storno}, {"no such invoice", "SZF-NINCS"}}) {
    SCOPED_TRACE(c.name);
    std::string out = "unchanged";
    EXPECT_EQ(10002, bill->Storno(c.id, &out));
    EXPECT_EQ("unchanged", out);
    EXPECT_EQ(rows, Stored().Rows());
    EXPECT_EQ(1408, Counter());
  }
}

TEST_F(Storno, RelinksToADescriptorOfTheSamePieceThatTheCertificateHolds) {
  // The plaque billed as KEL-2 is now held under KEL-3 (same number, a quantity); KEL-2 is empty.
  AddPiece("KEL-3", "00000000000000000000003", "P000001", 1);
  // Holding a quantity is not enough; this row ties the new descriptor to the certificate.
  Tanus_Keszlei link{};
  SetText(link.KEL_ID, "KEL-3");
  SetText(link.TAN_ID, "TAN-1");
  Add(kRakt, link);
  Change<Keszlet_Leiro>(kRakt, "KEL-2", Keszlet_Leiro::Fld::KEL_ID, [](Keszlet_Leiro& k) { k.KEL_MENNYI = 0; });

  std::string storno;
  ASSERT_EQ(0, bill->Storno(billed, &storno));
  auto links = StockLinks(Text(Items(storno).at(0).SZE_ID));
  ASSERT_EQ(2u, links.size());
  EXPECT_EQ("KEL-1", Text(links[0].KEL_ID));
  EXPECT_EQ("KEL-3", Text(links[1].KEL_ID));
  // Only the descriptor changes; the link keeps the value of 500 that was billed.
  EXPECT_EQ(500, links[1].KLST_ERTEK);

  // Without a quantity anywhere the billed descriptor stays.
  std::string again, storno2;
  ASSERT_EQ(0, bill->RecordInvoice("TAN-1", false, &again));
  // Now neither KEL-2 nor KEL-3 has a quantity, so there is nothing to relink to.
  Change<Keszlet_Leiro>(kRakt, "KEL-3", Keszlet_Leiro::Fld::KEL_ID, [](Keszlet_Leiro& k) { k.KEL_MENNYI = 0; });
  ASSERT_EQ(0, bill->Storno(again, &storno2));
  links = StockLinks(Text(Items(storno2).at(0).SZE_ID));
  std::vector<std::string> ids;
  for (const auto& l : links) ids.push_back(Text(l.KEL_ID));
  EXPECT_EQ((std::vector<std::string>{"KEL-1", "KEL-3"}), ids) << "the recording billed KEL-3, the one counted then";
}

TEST_F(Storno, AFailureInsideTheLevelLeavesTheOldInvoiceOrdinary) {
  struct Case {
    const char* name;
    std::function<void()> breakIt;
  };
  // Each case removes one kind of row that the storno needs. The lambdas read the billed
  // identifier when they run, so they act on the invoice recorded after the reopening.
  const std::vector<Case> cases = {
      {"an item without stock links",
       [this] {
         const std::string item = Text(Items(billed).at(0).SZE_ID);
         DeleteAll<Keszlei_Szamlatet>(kNaplo, Keszlei_Szamlatet::Fld::SZE_ID,
                                      [&](Keszlei_Szamlatet& k) { SetText(k.SZE_ID, item); });
       }},
      {"an invoice without a certificate link",
       [this] {
         DeleteAll<Szamlaf_Tan>(kNaplo, Szamlaf_Tan::Fld::SZF_ID, [&](Szamlaf_Tan& t) { SetText(t.SZF_ID, billed); });
       }},
      {"a certificate without stock links",
       [this] {
         DeleteAll<Tanus_Keszlei>(kRakt, Tanus_Keszlei::Fld::TAN_ID,
                                  [](Tanus_Keszlei& t) { SetText(t.TAN_ID, "TAN-1"); });
       }},
      {"an invoice without items",
       [this] {
         DeleteAll<Szamla_Tetel>(kNaplo, Szamla_Tetel::Fld::SZF_ID,
                                 [&](Szamla_Tetel& t) { SetText(t.SZF_ID, billed); });
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Deleted rows would carry over into the next case, so every case gets a fresh station and its
    // own invoice.
    ASSERT_NO_FATAL_FAILURE(Reopen());
    ASSERT_EQ(0, bill->RecordInvoice("TAN-1", false, &billed));
    ASSERT_NO_FATAL_FAILURE(c.breakIt());
    // Counted after the deletion, so the comparison below sees only what the refused storno left
    // behind.
    const size_t rows = Stored().Rows();
    std::string out = "unchanged";
    EXPECT_EQ(10002, bill->Storno(billed, &out));
    EXPECT_EQ("unchanged", out);
    EXPECT_EQ(ids::noxknaplo::SZAMLA_FEJ::kStateLive, Text(Header(billed).SZA_ID));
    EXPECT_EQ(rows, Stored().Rows());
    // 1308 is the recording's step alone; a number drawn by the failed storno would have left
    // 1408.
    EXPECT_EQ(1308, Counter());
    EXPECT_EQ(0, Db().Depth());
  }
}

// Both calls succeed inside the caller's transaction, yet its rollback takes back the rows, the
// old invoice's state and the counter. The second round can therefore cancel the same invoice and
// draw 13 and 14 again, this time committed.
TEST_F(Storno, JoinsTheMarkingTransactionAndRecordsTheOwnUseInvoiceInIt) {
  ASSERT_EQ(0, Db().BeginTransaction("Jelölés"));
  std::string storno, own;
  ASSERT_EQ(0, bill->Storno(billed, &storno));
  ASSERT_EQ(0, bill->RecordInvoice("TAN-1", true, &own));
  ASSERT_EQ(0, Db().EndTransaction(false));
  EXPECT_EQ(ids::noxknaplo::SZAMLA_FEJ::kStateLive, Text(Header(billed).SZA_ID));
  EXPECT_EQ(1u, Stored().headers.size());
  EXPECT_EQ(1308, Counter());

  ASSERT_EQ(0, Db().BeginTransaction("Jelölés"));
  ASSERT_EQ(0, bill->Storno(billed, &storno));
  ASSERT_EQ(0, bill->RecordInvoice("TAN-1", true, &own));
  ASSERT_EQ(0, Db().EndTransaction(true));
  EXPECT_EQ("CS F02T0100013/08", Text(Header(storno).SZF_SZAMLASZAM));
  EXPECT_EQ("CS F02T0100014/08", Text(Header(own).SZF_SZAMLASZAM));
  EXPECT_EQ(ids::noxkalap::UGYFBEFIZTIP::kLegal, Text(Header(own).UBFT_ID));
  EXPECT_EQ(900, Header(own).SZF_NETTO);
}

}  // namespace
