// Recording an invoice against a real station: the rows written, the numbering, the price type
// and payer, the reads that stop it before anything is written, and its level in the callers'
// transactions.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "BillStation.h"
#include "DbIds/FixedIds.h"
#include "QelCliStl/DbDescMap.h"

using namespace billing;
using billtest::BillStation;
using billtest::Written;

namespace {

// Every test starts on a station that has been set up and opened, so its body can call
// bill->RecordInvoice at once. Rows changed or recorded within one test stay until it ends or
// calls Reopen, which matters in the tests that loop over cases.
class RecordInvoice : public BillStation {
protected:
  void SetUp() override {
    BillStation::SetUp();
    Open();
  }
};

// The amounts hang together: the two stock pieces bring 1000 and 500, so the single item is net
// 1500; 25 percent of that is 375, and the gross is 1875. Changing a seeded price or quantity
// moves all of these at once.
TEST_F(RecordInvoice, WritesTheHeaderTheLinkTheItemAndItsStockLinks) {
  std::string id;
  ASSERT_EQ(0, bill->RecordInvoice("TAN-1", false, &id));
  ASSERT_EQ(23u, id.size());
  const Written w = Stored();
  ASSERT_EQ(1u, w.headers.size());
  const Szamla_Fej& h = w.headers[0];
  EXPECT_EQ(id, Text(h.SZF_ID));
  EXPECT_EQ(ids::noxknaplo::SZAMLA_FEJ::kPaymentMode, Text(h.FM_ID));
  EXPECT_EQ(ids::noxknaplo::SZAMLA_FEJ::kStateLive, Text(h.SZA_ID));
  EXPECT_EQ(ids::noxknaplo::SZAMLA_FEJ::kInvoiceType, Text(h.SZT_ID));
  EXPECT_EQ("00000000000000000000001", Text(h.VAL_ID));
  EXPECT_EQ("PAR-TELEP", Text(h.PAR_ID));
  // The last eight characters are a five-digit serial, a slash and a two-digit year. The counter
  // stands at 1208 beforehand, which gives 00012/08.
  EXPECT_EQ("CS F02T0100012/08", Text(h.SZF_SZAMLASZAM));
  // The time is held as one decimal number, year first: 20080615100000 reads as 2008-06-15
  // 10:00:00.
  EXPECT_EQ(20080615100000.0, h.SZF_KELT);
  EXPECT_EQ(0, h.SZF_NYOMPELD);
  EXPECT_EQ("10400000-11111111", Text(h.SZF_PENZFORGSZ));
  EXPECT_EQ("12345678-2-06", Text(h.SZF_ADOSZAM));
  EXPECT_EQ("06-09-000001", Text(h.SZF_BEJEGY));
  EXPECT_EQ("Próba Vizsgáló Kft.", Text(h.SZF_NEV));
  EXPECT_EQ("6720", Text(h.SZF_IRSZ));
  EXPECT_EQ("Szeged", Text(h.SZF_TELEPUL));
  EXPECT_EQ("Kárász utca 7.", Text(h.SZF_KOZTERHSZ));
  // The later telephone wins; the contact of another type is ignored; the web address is cut.
  EXPECT_EQ("+36 62 222 222", Text(h.SZF_TELEFON));
  EXPECT_EQ("+36 62 111 112", Text(h.SZF_FAX));
  EXPECT_EQ("iroda@proba-vizsgalo.hu", Text(h.SZF_EMAIL));
  EXPECT_EQ(std::string("https://www.proba-vizsgalo-allomas.hu").substr(0, 30), Text(h.SZF_WEB));
  EXPECT_EQ("", Text(h.SZF_ID_STORIG));
  EXPECT_EQ("TN", Text(h.SZF_ELSZA));
  billtest::ExpectSeededInvoiceHeader(h);

  ASSERT_EQ(1u, w.links.size());
  EXPECT_EQ(id, Text(w.links[0].SZF_ID));
  EXPECT_EQ("TAN-1", Text(w.links[0].TAN_ID));

  ASSERT_EQ(1u, w.items.size());
  const Szamla_Tetel& t = w.items[0];
  EXPECT_EQ(id, Text(t.SZF_ID));
  EXPECT_EQ(23u, Text(t.SZE_ID).size());
  EXPECT_EQ(1, t.SZE_DARAB);
  EXPECT_EQ(25, t.SZE_AFA);
  EXPECT_EQ("db", Text(t.SZE_MENNYEGYS));
  EXPECT_EQ(1500, t.SZE_EGYSEGAR);
  EXPECT_EQ(1500, t.SZE_NETTO);
  EXPECT_EQ(375, t.SZE_AFANETTO);
  EXPECT_EQ(1875, t.SZE_BRUTTO);
  EXPECT_EQ("4911, 8310", Text(t.SZE_VTSZ_SZJ));
  EXPECT_EQ("AFA-25", Text(t.AFA_ID));

  ASSERT_EQ(2u, w.stockLinks.size());
  EXPECT_EQ("KEL-1", Text(w.stockLinks[0].KEL_ID));
  // The value of a stock link is that piece's share of the item's net amount: 1000 here and 500
  // below add up to SZE_NETTO 1500.
  EXPECT_EQ(1000, w.stockLinks[0].KLST_ERTEK);
  EXPECT_EQ("KEL-2", Text(w.stockLinks[1].KEL_ID));
  EXPECT_EQ(500, w.stockLinks[1].KLST_ERTEK);
  // Both pieces must point at the same item, since two pieces of stock are billed here as one
  // line.
  for (const Keszlei_Szamlatet& l : w.stockLinks) EXPECT_EQ(Text(t.SZE_ID), Text(l.SZE_ID));

  // The counter holds the next serial times 100 plus the year, so using serial 12 of 2008 moves it
  // from 1208 to 1308.
  EXPECT_EQ(1308, Counter());
  EXPECT_EQ(0, Db().Depth());
}

// Splitting the counter by 100 gives the next serial and its year. If that year differs from the
// clock's, the serial starts again at 1: 1308 read in 2009 yields 00001/09 and leaves 209, the
// second serial of 2009. A counter of 0 takes the same path.
TEST_F(RecordInvoice, NumbersByTheYearOfTheServerClock) {
  struct Case {
    const char* name;
    int32_t counter;
    uint32_t clock;
    const char* number;
    int32_t after;
  };
  const std::vector<Case> cases = {
      {"the twelfth of 2008", 1208, billtest::k20080615At10, "CS F02T0100012/08", 1308},
      {"the first of 2009 after 2008", 1308, billtest::k20090110At10, "CS F02T0100001/09", 209},
      {"a counter never used", 0, billtest::k20090110At10, "CS F02T0100001/09", 209},
      {"the ninety-ninth", 9908, billtest::k20080615At10, "CS F02T0100099/08", 10008},
      {"the hundredth follows", 10008, billtest::k20080615At10, "CS F02T0100100/08", 10108},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Counter and clock are both set in each case because the station is not reopened: the
    // previous case has already moved the counter on.
    SetCounter(c.counter);
    billtest::SetClock(c.clock);
    std::string id;
    ASSERT_EQ(0, bill->RecordInvoice("TAN-1", false, &id));
    // Invoices of earlier cases are still stored, so the header is fetched by the id just returned
    // and not taken as the first one.
    EXPECT_EQ(c.number, Text(Header(id).SZF_SZAMLASZAM));
    EXPECT_EQ(c.after, Counter());
  }
}

// The station's own identifier is part of the invoice number, so lengthening it makes the number
// outgrow its field. The call must refuse with 2040 instead of storing a cut number, which could
// collide with another one.
TEST_F(RecordInvoice, ANumberLongerThanItsFieldIsRefusedAndNothingWritten) {
  // "CS " + 15 + 3 characters of prefix and 8 of number: 29 > 20.
  Change<Partner>(kAlap, "PAR-FVH", Partner::Fld::PAR_ID,
                  [](Partner& p) { SetText(p.PAR_AZONOSITO, "FVH-0000000002"); });
  std::string id = "unchanged";
  EXPECT_EQ(2040, bill->RecordInvoice("TAN-1", false, &id));
  // The out parameter is written on success alone; a caller may keep an older id in it across a
  // failed call.
  EXPECT_EQ("unchanged", id);
  EXPECT_EQ(0u, Stored().Rows());
  // The refused number is not used up: the counter still says 1208, so the next invoice gets
  // serial 12 and the series has no gap.
  EXPECT_EQ(1208, Counter());
  EXPECT_EQ(0, Db().Depth());
}

// Two inputs choose the price: the ownUse argument, and whether the certificate carries a PPO_ID.
// The same two pieces of stock cost net 900, 1200 or 1500 accordingly. The payer depends on ownUse
// alone: the site when it is true, otherwise the client of the certificate.
TEST_F(RecordInvoice, PriceTypeAndPayerFollowTheUse) {
  struct Case {
    const char* name;
    bool ownUse;
    const char* ppoId;
    double netto;
    const char* payer;
    const char* street;
    const char* payerType;
  };
  const std::vector<Case> cases = {
      {"own use: the site pays the own-use prices", true, "", 900, "Próba Telephely Kft.", "Tisza Lajos körút 5/B",
       ids::noxkalap::UGYFBEFIZTIP::kLegal},
      {"a replacement certificate", false, "PPO-1", 1200, "Kovács János", "Petőfi utca 3.", "00000000000000000000003"},
      {"an ordinary certificate", false, "", 1500, "Kovács János", "Petőfi utca 3.", "00000000000000000000003"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string ppo = c.ppoId;
    // PPO_ID is written in every case, also when empty; otherwise the value PPO-1 of the second
    // case would still be there in the third and give 1200 instead of 1500.
    Change<Tanusitvany>(kNaplo, "TAN-1", Tanusitvany::Fld::TAN_ID, [&](Tanusitvany& t) { SetText(t.PPO_ID, ppo); });
    std::string id;
    ASSERT_EQ(0, bill->RecordInvoice("TAN-1", c.ownUse, &id));
    const Szamla_Fej h = Header(id);
    EXPECT_EQ(c.netto, h.SZF_NETTO);
    EXPECT_EQ(c.payer, Text(h.SZF_UF_NEV));
    EXPECT_EQ(c.street, Text(h.SZF_UF_KOZTERHSZ));
    EXPECT_EQ(c.payerType, Text(h.UBFT_ID));
    // The registration number comes out the same in every case, even when the site and not the
    // client is the payer.
    EXPECT_EQ("ABC123", Text(h.SZF_RENDSZAM));
  }
}

TEST_F(RecordInvoice, QuantityZeroGivesNoStockLinkAndAllZeroGivesOneZeroItem) {
  // With KEL-2 at zero only the 1000 of KEL-1 is left: the item's net falls from 1500 to 1000 and
  // one stock link is written instead of two.
  Change<Keszlet_Leiro>(kRakt, "KEL-2", Keszlet_Leiro::Fld::KEL_ID, [](Keszlet_Leiro& k) { k.KEL_MENNYI = 0; });
  std::string id;
  ASSERT_EQ(0, bill->RecordInvoice("TAN-1", false, &id));
  ASSERT_EQ(1u, Items(id).size());
  EXPECT_EQ(1000, Items(id)[0].SZE_NETTO);
  ASSERT_EQ(1u, StockLinks(Text(Items(id)[0].SZE_ID)).size());

  // KEL-2 is still zero from the first half, so now nothing is left to bill. The invoice is
  // recorded all the same, with one item of zero amounts and no stock link, so an invoice never
  // lacks an item here.
  Change<Keszlet_Leiro>(kRakt, "KEL-1", Keszlet_Leiro::Fld::KEL_ID, [](Keszlet_Leiro& k) { k.KEL_MENNYI = 0; });
  ASSERT_EQ(0, bill->RecordInvoice("TAN-1", false, &id));
  ASSERT_EQ(1u, Items(id).size());
  EXPECT_EQ(0, Items(id)[0].SZE_BRUTTO);
  EXPECT_EQ(0u, StockLinks(Text(Items(id)[0].SZE_ID)).size());
  EXPECT_EQ(0, Header(id).SZF_BRUTTO);
}

// Each case breaks one read before the level: its code comes back, nothing is written, the
// counter stays.
TEST_F(RecordInvoice, AFailedReadBeforeTheLevelWritesNothing) {
  struct Case {
    const char* name;
    std::function<void()> breakIt;
    std::string certificate;
    bool ownUse;
    // The code of the failing read is handed through unchanged: 10002 for a row that is not found,
    // 10054 for the clock failure set up in the second case.
    int code;
  };
  const std::vector<Case> cases = {
      {"no such certificate", [] {}, "TAN-NINCS", false, 10002},
      {"the server clock fails", [] { billtest::FailClock(10054); }, "TAN-1", false, 10054},
      {"the certificate's log is missing", [this] { Delete<Naplo>(kNaplo, "NAP-1", Naplo::Fld::NAP_ID); }, "TAN-1",
       false, 10002},
      {"no price rows at all",
       [this] {
         // All six price rows go, so the search for prices itself comes back empty. The own-use
         // case further down removes CIA-6 alone and fails at a later point, where other prices
         // exist but not the wanted one.
         for (const char* id : {"CIA-1", "CIA-2", "CIA-3", "CIA-4", "CIA-5", "CIA-6"})
           Delete<Cikkar>(kRakt, id, Cikkar::Fld::CIA_ID);
       },
       "TAN-1", false, 10002},
      {"no company data", [this] { Delete<Cegadatok>(kAlap, "CEG-1", Cegadatok::Fld::CEG_ID); }, "TAN-1", false, 10002},
      {"the company's address is missing", [this] { Delete<Cimek>(kAlap, "CIM-CEG", Cimek::Fld::CIM_ID); }, "TAN-1",
       false, 10002},
      {"no inspection station", [this] { Delete<Partner>(kAlap, "PAR-FVH", Partner::Fld::PAR_ID); }, "TAN-1", false,
       10002},
      {"the site's county is missing", [this] { Delete<Megyekod>(kNaplo, "MEK-CS", Megyekod::Fld::MEK_ID); }, "TAN-1",
       false, 10002},
      {"a linked contact is missing", [this] { Delete<Elerhetoseg>(kAlap, "ELE-3", Elerhetoseg::Fld::ELE_ID); },
       "TAN-1", false, 10002},
      {"own use without the site's address", [this] { Delete<Cimek>(kAlap, "CIM-TELEP", Cimek::Fld::CIM_ID); }, "TAN-1",
       true, 10002},
      {"no stock links",
       [this] {
         // The links are listed by certificate first, then each one is found again and deleted by
         // its stock id, because a list of several rows cannot be deleted in one call here.
         Tanus_Keszlei key{};
         SetText(key.TAN_ID, "TAN-1");
         std::vector<Tanus_Keszlei> rows;
         ASSERT_EQ(0, Db().FindList(kRakt, key, rows, key.kRecNo, Tanus_Keszlei::Fld::TAN_ID));
         for (Tanus_Keszlei& r : rows) {
           ASSERT_EQ(0, Db().FindRec(kRakt, r, r.kRecNo, Tanus_Keszlei::Fld::KEL_ID));
           ASSERT_EQ(0, Db().DelRec(kRakt, r, r.kRecNo, Tanus_Keszlei::Fld::KEL_ID));
         }
       },
       "TAN-1", false, 10002},
      {"a stock descriptor is missing", [this] { Delete<Keszlet_Leiro>(kRakt, "KEL-2", Keszlet_Leiro::Fld::KEL_ID); },
       "TAN-1", false, 10002},
      {"an article is missing", [this] { Delete<Cikk>(kRakt, "00000000000000000000003", Cikk::Fld::CIK_ID); }, "TAN-1",
       false, 10002},
      {"no price for the own-use price type", [this] { Delete<Cikkar>(kRakt, "CIA-6", Cikkar::Fld::CIA_ID); }, "TAN-1",
       true, 10002},
      {"the VAT class is missing", [this] { Delete<Afa>(kRakt, "AFA-25", Afa::Fld::AFA_ID); }, "TAN-1", false, 10002},
      {"no identifier can be drawn",
       [this] {
         // The row planted for SZAMLA_FEJ holds a NEXTID from which no further identifier can be
         // drawn, so the header never gets its key.
         dbs::noxknaplo::NOXKNAPLOSYS counter{};
         SetText(counter.TABLE_NAME, "SZAMLA_FEJ");
         counter.NEXTID = 1000000000;
         Add(kNaplo, counter);
       },
       "TAN-1", false, 10002},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh station per case: each breaks something for good.
    ASSERT_NO_FATAL_FAILURE(Reopen());
    // An ASSERT inside breakIt leaves only the lambda; this wrapper turns it into the end of the
    // test, so a case whose damage failed is not judged as if it had worked.
    ASSERT_NO_FATAL_FAILURE(c.breakIt());
    std::string id = "unchanged";
    EXPECT_EQ(c.code, bill->RecordInvoice(c.certificate, c.ownUse, &id));
    // The clock failure is set through a free function and not through the station, so it is
    // cleared after every call and cannot reach the next case.
    billtest::FailClock(0);
    EXPECT_EQ("unchanged", id);
    EXPECT_EQ(0u, Stored().Rows());
    EXPECT_EQ(1208, Counter());
    EXPECT_EQ(0, Db().Depth());
  }
}

TEST_F(RecordInvoice, AnOuterLevelRolledBackTakesTheInvoiceAndTheNumberWithIt) {
  ASSERT_EQ(0, Db().BeginTransaction("Mentés"));
  std::string id;
  ASSERT_EQ(0, bill->RecordInvoice("TAN-1", false, &id));
  // RecordInvoice has closed its own level and the caller's is still open, hence 1 and not 0. Its
  // rows are final only when the caller commits.
  EXPECT_EQ(1, Db().Depth());
  EXPECT_EQ(1308, Counter()) << "inside the caller's transaction";
  ASSERT_EQ(0, Db().EndTransaction(false));
  EXPECT_EQ(0u, Stored().Rows());
  EXPECT_EQ(1208, Counter());

  // Committed with the caller, it stays.
  ASSERT_EQ(0, Db().BeginTransaction("Mentés"));
  ASSERT_EQ(0, bill->RecordInvoice("TAN-1", false, &id));
  ASSERT_EQ(0, Db().EndTransaction(true));
  EXPECT_EQ(1u, Stored().headers.size());
  // The rollback gave the number back, so the second recording gets serial 12 again.
  EXPECT_EQ("CS F02T0100012/08", Text(Header(id).SZF_SZAMLASZAM));
}

// Here the surrounding transaction belongs to the client layer and not to Db(). Billing joins it,
// so a failure in billing must spoil the whole transaction, even if the owner ignores the returned
// code and tries to commit.
TEST_F(RecordInvoice, AFailureJoinedToTheClientLayersTransactionFailsItsOwnersCommit) {
  DbDescMap owner;
  // Both sides must use the same connection; on a connection of its own the owner's transaction
  // would not contain billing's rows.
  owner.SetConnection(connection);
  // Committed with the owner when billing succeeds.
  ASSERT_EQ(0, owner.TransactionBegin("Jelölés"));
  std::string id;
  ASSERT_EQ(0, bill->RecordInvoice("TAN-1", false, &id));
  EXPECT_EQ(0, owner.TransactionEnd(true));
  EXPECT_EQ(1u, Stored().headers.size());
  EXPECT_EQ(1308, Counter());

  // A failure inside billing's joined level: the owner's commit fails and nothing stays.
  Change<Partner>(kAlap, "PAR-FVH", Partner::Fld::PAR_ID,
                  [](Partner& p) { SetText(p.PAR_AZONOSITO, "FVH-0000000002"); });
  ASSERT_EQ(0, owner.TransactionBegin("Jelölés"));
  EXPECT_EQ(2040, bill->RecordInvoice("TAN-1", false, &id));
  // Billing has left its own level although the owner's transaction is still open, so Depth does
  // not count the owner's.
  EXPECT_EQ(0, Db().Depth());
  EXPECT_NE(0, owner.TransactionEnd(true));
  // The one header is that of the first half; the failed attempt added none, and the counter stays
  // at 1308.
  EXPECT_EQ(1u, Stored().headers.size());
  EXPECT_EQ(1308, Counter());
}

}  // namespace
