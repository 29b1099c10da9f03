// Gathering receipts against a real station with invoices recorded by the billing module: the
// item name, the last item, sheet and plaque, the storno reference, the settings row, the
// record reset, and every failure's text and code; the receipt shows in the preview, which a
// catcher closes at once, keeping the pages it showed.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "BillStation.h"
#include "DbSchema/NOXKALAP.h"
#include "PreviewCatcher.h"
#include "TdmNoxBizPrint.h"

using namespace billing;
using billtest::BillStation;

namespace noxbizprint_test {

// These ids decide what a piece of stock counts as on the receipt. The tests change the article of
// KEL-1 or KEL-2 to turn a sheet or a plaque into something else.
constexpr const char* kSheetArticle = "00000000000000000000001";
constexpr const char* kPlaqueArticle = "00000000000000000000003";

// On top of the billing station the fixture binds the printing object to the same database and
// records one invoice for TAN-1. The tests share its id in invoice, the message of the last call
// in text, and the caught previews in shown.
class NoxBizPrint : public BillStation {
protected:
  void SetUp() override {
    BillStation::SetUp();
    // The extra table ties a colour to an article. Its single row names the article of
    // kPlaqueArticle, so that plaque prints as Kék while other plaque articles have no colour.
    Open(
        {"database NOXKNAPLO\ntable PLAKETT_SZIN PLASZ_ID PLASZ_NEV CIKK_ID\n"
         "row PLASZ-3 Kék 00000000000000000000003\n"});
    // All three tablespaces are opened before OpenTables, which binds to the tables described
    // there and throws when they are missing, as the last test shows.
    for (auto [name, kind] : {std::pair{"NOXKALAP", kAlap}, {"NOXKNAPLO", kNaplo}, {"NOXKRAKT", kRakt}})
      ASSERT_TRUE(shared->GetDbDescMap().OpenTablespace(name, kind)) << name;
    print.OpenTables(shared->GetDbDescMap());
    ASSERT_EQ(0, bill->RecordInvoice("TAN-1", false, &invoice));
  }

  int ById(const std::string& id, bool original = true) { return print.PrintById(id, text, original); }
  // The invoice is already recorded when this runs. It still changes the receipt, because the
  // article of a linked piece is read at printing time and not kept in the invoice.
  void SetArticle(const char* kelId, const char* article) {
    Change<Keszlet_Leiro>(kRakt, kelId, Keszlet_Leiro::Fld::KEL_ID,
                          [&](Keszlet_Leiro& k) { SetText(k.CIK_ID, article); });
  }
  // Removes the links of one item round by round until the search answers 10002. The recorded item
  // has two links, KEL-1 and KEL-2, so a single find and delete could leave one behind. The key
  // record is built afresh in each round.
  void DropStockLinks(const std::string& szeId) {
    for (;;) {
      Keszlei_Szamlatet l{};
      SetText(l.SZE_ID, szeId);
      const int rc = Db().FindRec(kNaplo, l, Keszlei_Szamlatet::kRecNo, Keszlei_Szamlatet::Fld::SZE_ID);
      if (rc == 10002) return;
      ASSERT_EQ(0, rc);
      ASSERT_EQ(0, Db().DelRec(kNaplo, l, Keszlei_Szamlatet::kRecNo, Keszlei_Szamlatet::Fld::SZE_ID));
    }
  }
  // diffPage is stored as the raw byte given: 1 and the character '1' are different settings, and
  // the tests use both.
  void Settings(char diffPage, int16_t count) {
    dbs::noxkalap::PRINTINFO p{};
    SetText(p.PRI_ID, "00000000000000000000001");
    p.PRI_DIFF_PAGE = diffPage;
    p.PRI_COUNT = count;
    Add(kAlap, p);
  }

  TdmNoxBizPrint print;
  std::string invoice;
  std::string text;
  qeltest::PreviewCatcher catcher;
  // A reference to the catcher's own list, so it must be declared after catcher: members are
  // initialised in the order of declaration.
  std::vector<report::Document>& shown = catcher.shown;
};

// Company and number are compared with the stored header, while the client, the texts and the
// amounts are compared with fixed values, so a wrong header cannot hide a wrong receipt.
TEST_F(NoxBizPrint, GathersTheRecordedInvoice) {
  ASSERT_EQ(0, ById(invoice)) << text;
  ASSERT_EQ(1u, shown.size());
  const Szamla_Fej h = Header(invoice);
  const CertifData& c = print.GetCertifData();
  const NoxBizData& n = print.GetNoxBizData();
  EXPECT_EQ(Text(h.SZF_SZAMLASZAM), c.CertifHead.num);
  EXPECT_EQ("", c.CertifHead.numRef);
  EXPECT_EQ(Text(h.SZF_NEV), c.CertifCompany.name);
  // Addresses are joined as postal code, full stop, town, comma, street, as in "6723. Szeged,
  // Petőfi utca 3." for the client.
  EXPECT_EQ(Text(h.SZF_IRSZ) + ". " + Text(h.SZF_TELEPUL) + ", " + Text(h.SZF_KOZTERHSZ), c.CertifCompany.addr);
  EXPECT_EQ(Text(h.SZF_ADOSZAM), c.CertifCompany.tax);
  EXPECT_EQ("Kovács János", c.CertifClient.name);
  EXPECT_EQ("6723. Szeged, Petőfi utca 3.", c.CertifClient.addr);
  EXPECT_EQ("Ügyintéző Ilona", c.CertifHead.sign1);
  EXPECT_EQ("U001", c.CertifHead.sign2);
  // Stored as UTC: 2008-06-15 10:00 UTC.
  EXPECT_EQ("2008.06.15. 10:00:00", c.CertifHead.date.ToString(false));
  EXPECT_EQ("Környezetvédelmi igazolólap és plakett", c.CertifItem.name);
  EXPECT_EQ("1875", c.CertifItem.brutto);
  // The gross amount is also spelled out in Hungarian: 1875 becomes one unbroken word.
  EXPECT_EQ("egyezernyolcszázhetvenöt", c.CertifItem.bruttoText);
  EXPECT_EQ("ABC123", n.regNum);
  EXPECT_EQ("A000001", n.iglap);
  EXPECT_EQ("Kék", n.plakett);
  EXPECT_EQ("1", n.quantity);
  // There is no settings row in this station, so the defaults apply: three copies and no page
  // break between them.
  EXPECT_EQ(3, c.copies);
  EXPECT_EQ(0, c.newPage);
  // Follows the original argument, which ById sets to true unless told otherwise.
  EXPECT_EQ(1, c.firstPrint);
  EXPECT_EQ(0, c.storno);
}

// Articles ending in 1 and 2 count as sheets, 3 and 4 as plaques, 5 and 9 as neither. The item
// name is built from what was found, and when nothing is found it falls back to the plaque's name,
// with sheet number and colour both empty.
TEST_F(NoxBizPrint, ItemNameFollowsTheSheetAndPlaqueFound) {
  struct Case {
    const char* name;
    const char* sheetArticle;   // article of KEL-1
    const char* plaqueArticle;  // article of KEL-2
    const char* itemName;
    const char* iglap;
    const char* plakett;
  };
  const std::vector<Case> cases = {
      {"both", kSheetArticle, kPlaqueArticle, "Környezetvédelmi igazolólap és plakett", "A000001", "Kék"},
      {"plaque only", "00000000000000000000009", kPlaqueArticle, "Környezetvédelmi plakett", "", "Kék"},
      {"sheet only", kSheetArticle, "00000000000000000000009", "Környezetvédelmi igazolólap", "A000001", ""},
      {"neither", "00000000000000000000009", "00000000000000000000005", "Környezetvédelmi plakett", "", ""},
      // The second sheet article and the second plaque article count too; no colour row: empty.
      {"other kinds", "00000000000000000000002", "00000000000000000000004", "Környezetvédelmi igazolólap és plakett",
       "A000001", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both pieces are set in every case, which undoes the previous one; the same invoice is
    // printed again each time.
    SetArticle("KEL-1", c.sheetArticle);
    SetArticle("KEL-2", c.plaqueArticle);
    ASSERT_EQ(0, ById(invoice)) << text;
    EXPECT_EQ(c.itemName, print.GetCertifData().CertifItem.name);
    EXPECT_EQ(c.iglap, print.GetNoxBizData().iglap);
    EXPECT_EQ(c.plakett, print.GetNoxBizData().plakett);
  }
}

TEST_F(NoxBizPrint, TheLastItemSheetAndPlaqueWin) {
  // A second item with its own amounts, linked to a second sheet.
  AddPiece("KEL-9", kSheetArticle, "A000009");
  // Copying the existing item keeps its invoice id, so the new row belongs to the same invoice.
  // Net and VAT remain those of the copy; only gross, unit price and quantity are changed and
  // checked.
  Szamla_Tetel t = Items(invoice).front();
  SetText(t.SZE_ID, "SZE-ZZZ");
  t.SZE_BRUTTO = 2000;
  t.SZE_EGYSEGAR = 1000;
  t.SZE_DARAB = 2;
  Add(kNaplo, t);
  // The second item is linked to a sheet alone. That lets the test tell the last plaque found from
  // the plaque of the last item.
  Keszlei_Szamlatet l{};
  SetText(l.SZE_ID, "SZE-ZZZ");
  SetText(l.KEL_ID, "KEL-9");
  Add(kNaplo, l);

  ASSERT_EQ(0, ById(invoice)) << text;
  const std::vector<Szamla_Tetel> items = Items(invoice);
  ASSERT_EQ(2u, items.size());
  // Selection order is key order: the added item sorts last.
  EXPECT_EQ("2000", print.GetCertifData().CertifItem.brutto);
  EXPECT_EQ("kettőezer", print.GetCertifData().CertifItem.bruttoText);
  EXPECT_EQ("1000", print.GetNoxBizData().unitPrice);
  EXPECT_EQ("2", print.GetNoxBizData().quantity);
  EXPECT_EQ("A000009", print.GetNoxBizData().iglap);
  // The last item has no plaque, yet the colour is not emptied: the one found through the first
  // item stays. The sheet was found twice, so A000009 replaced A000001.
  EXPECT_EQ("Kék", print.GetNoxBizData().plakett);
}

// Without a settings row the receipt has three copies on one page. With one, PRI_COUNT gives the
// copies, and only the byte value 1 in PRI_DIFF_PAGE puts each on its own page; the character '1'
// does not. A count of 0 is a success that shows no preview.
TEST_F(NoxBizPrint, CopiesAndPageBreaksComeFromTheSettingsRow) {
  struct Case {
    const char* name;
    bool row;
    char diffPage;
    int16_t count;
    int copies;
    uint8_t newPage;
    int pages;  // of the preview; 0: none shown
  };
  const std::vector<Case> cases = {
      {"no row: three copies on one page", false, 0, 0, 3, 0, 1},
      {"two, byte 1: a page each", true, 1, 2, 2, 1, 2},
      {"two, character 1: one page", true, '1', 2, 2, 0, 1},
      {"none: no preview", true, 1, 0, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reopening gives a station without the settings row and the invoice of the case before.
    // Recording, opening the tablespaces and binding the tables are therefore repeated here as in
    // SetUp.
    Reopen();
    // The catcher outlives Reopen, so previews of earlier cases would otherwise be counted again.
    shown.clear();
    ASSERT_EQ(0, bill->RecordInvoice("TAN-1", false, &invoice));
    for (auto [name, kind] : {std::pair{"NOXKALAP", kAlap}, {"NOXKNAPLO", kNaplo}, {"NOXKRAKT", kRakt}})
      ASSERT_TRUE(shared->GetDbDescMap().OpenTablespace(name, kind)) << name;
    if (c.row) Settings(c.diffPage, c.count);
    print.OpenTables(shared->GetDbDescMap());
    // The old message proves that a successful call clears text, which is checked where no preview
    // is shown.
    text = "earlier";
    ASSERT_EQ(0, ById(invoice)) << text;
    EXPECT_EQ(c.copies, print.GetCertifData().copies);
    EXPECT_EQ(c.newPage, print.GetCertifData().newPage);
    if (c.pages == 0) {
      EXPECT_TRUE(shown.empty());
      EXPECT_EQ("", text);
      continue;
    }
    ASSERT_EQ(1u, shown.size());
    ASSERT_EQ(c.pages, shown[0].PageCount());
    // Each copy carries one qrdbCopy label, so adding them up over all pages gives the number of
    // copies however they are spread: two on one page, or one on each of two.
    size_t copies = 0;
    for (const report::Page& page : shown[0].pages) copies += page.ItemsOf("qrdbCopy").size();
    EXPECT_EQ(static_cast<size_t>(c.copies), copies);
  }
}

// One printing object serves four receipts that alternate between storno and ordinary. Each must
// start from an empty record, otherwise the storno flag or the reference number of one would show
// on the next.
TEST_F(NoxBizPrint, StornoPrintsWithTheCancelledNumberAndTheRecordIsReset) {
  std::string storno;
  ASSERT_EQ(0, bill->Storno(invoice, &storno)) << storno;
  const std::string cancelledNumber = Text(Header(invoice).SZF_SZAMLASZAM);

  // The storno invoice by certificate: the storno receipt with the reference.
  ASSERT_EQ(0, print.PrintForCertificate("TAN-1", text, true, true)) << text;
  // TAN-1 now leads to two invoices, and the third argument picks the storno one. Its reference is
  // the number of the invoice it cancels, not its own.
  EXPECT_EQ(1, print.GetCertifData().storno);
  EXPECT_EQ(cancelledNumber, print.GetCertifData().CertifHead.numRef);
  EXPECT_EQ(Text(Header(storno).SZF_SZAMLASZAM), print.GetCertifData().CertifHead.num);

  // The cancelled invoice as an ordinary receipt; nothing of the storno stays.
  ASSERT_EQ(0, print.PrintForCertificate("TAN-1", text, false, true)) << text;
  EXPECT_EQ(0, print.GetCertifData().storno);
  EXPECT_EQ("", print.GetCertifData().CertifHead.numRef);
  EXPECT_EQ(cancelledNumber, print.GetCertifData().CertifHead.num);

  // By id, the storno invoice is a storno receipt; a reprint is no original.
  ASSERT_EQ(0, ById(storno, false)) << text;
  // PrintById takes no storno argument; the kind is found from the invoice itself.
  EXPECT_EQ(1, print.GetCertifData().storno);
  EXPECT_EQ(0, print.GetCertifData().firstPrint);
  EXPECT_EQ(cancelledNumber, print.GetCertifData().CertifHead.numRef);

  // By number, the cancelled one again as ordinary.
  ASSERT_EQ(0, print.PrintByNumber(cancelledNumber, text, false)) << text;
  EXPECT_EQ(0, print.GetCertifData().storno);
  // One preview per call, in order: storno, ordinary, storno reprint, ordinary reprint. The
  // indexes 0 to 3 below rely on this order.
  ASSERT_EQ(4u, shown.size());

  // What the previews showed: three copies on one page each time.
  const auto texts = [this](size_t print, const char* element) {
    // Collects the texts of one named element on the first page of a preview. The parameter print
    // is an index here and hides the member of that name; at() throws if the preview or page is
    // missing, which fails the test.
    std::vector<std::string> out;
    for (const report::Item* item : shown.at(print).pages.at(0).ItemsOf(element)) out.push_back(item->text);
    return out;
  };
  const std::vector<std::string> originals = {"1 példány", "2 példány", "3 példány"};
  const std::vector<std::string> copies = {"1 példány másolat", "2 példány másolat", "3 példány másolat"};
  EXPECT_EQ(std::vector<std::string>(3, "Számviteli bizonylat sztornó"), texts(0, "qrlTitle"));
  EXPECT_EQ(std::vector<std::string>(3, cancelledNumber), texts(0, "qrdbCertifNumRef"));
  EXPECT_EQ(std::vector<std::string>(3, "Hiv. szám:"), texts(0, "qrlCertifNumRef"));
  EXPECT_EQ(originals, texts(0, "qrdbCopy"));
  // The size is asserted first because the next line reads element 0.
  ASSERT_EQ(3u, texts(0, "qrdbItemBruttoText").size());
  // The closing sentence turns with the direction of the money: a storno receipt says it was
  // handed over (átadtam), an ordinary one that it was received (átvettem).
  EXPECT_NE(std::string::npos, texts(0, "qrdbItemBruttoText")[0].find("megbízásából átadtam."));
  // The cancelled invoice: ordinary, no reference line.
  EXPECT_EQ(std::vector<std::string>(3, "Számviteli bizonylat"), texts(1, "qrlTitle"));
  EXPECT_TRUE(texts(1, "qrlCertifNumRef").empty());
  EXPECT_NE(std::string::npos, texts(1, "qrdbItemBruttoText")[0].find("megbízásából átvettem."));
  // Reprints: the copy labels say so, the title never does.
  EXPECT_EQ(copies, texts(2, "qrdbCopy"));
  EXPECT_EQ(std::vector<std::string>(3, "Számviteli bizonylat sztornó"), texts(2, "qrlTitle"));
  EXPECT_EQ(copies, texts(3, "qrdbCopy"));
  EXPECT_EQ(std::vector<std::string>(3, "Számviteli bizonylat"), texts(3, "qrlTitle"));
}

TEST_F(NoxBizPrint, CertificateLookUps) {
  // No invoice link: nothing printed, no text.
  text.clear();
  // A certificate without an invoice is not an error: the call returns 0, so callers cannot tell
  // from the code alone that something was printed.
  EXPECT_EQ(0, print.PrintForCertificate("TAN-NONE", text, false, true));
  EXPECT_EQ("", text);
  EXPECT_TRUE(shown.empty());
  // One invoice, storno asked.
  EXPECT_EQ(10002, print.PrintForCertificate("TAN-1", text, true, true));
  EXPECT_EQ("Sikertelen keresés!", text);
  EXPECT_TRUE(shown.empty());
  // Two ordinary invoices, storno asked: none of the wanted kind.
  Szamlaf_Tan extra{};
  // The second link names the same invoice again. That is enough to take the path for several
  // invoices, where neither of the two is a storno.
  SetText(extra.SZF_ID, invoice);
  SetText(extra.TAN_ID, "TAN-1");
  Add(kNaplo, extra);
  text.clear();
  EXPECT_EQ(10002, print.PrintForCertificate("TAN-1", text, true, true));
  EXPECT_EQ("Sikertelen keresés!", text);
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(0, print.PrintForCertificate("TAN-1", text, false, true)) << text;
  // Although two links match, one receipt is shown and not one for each.
  EXPECT_EQ(1u, shown.size());
}

// Broken data found by the printing code itself gives -1 and a Hungarian message naming the number
// or the key concerned. No preview may open in any of these cases.
TEST_F(NoxBizPrint, FailuresGiveTheirTextAndCode) {
  struct Case {
    const char* name;
    std::function<void()> breakIt;
    std::function<int()> run;
    std::string text;
    int code;
  };
  // Number and item id are taken from the invoice of SetUp, but each case records a new one on a
  // reopened station. The expected texts hold because a fresh station hands out the same number
  // and item id again.
  const std::string number = Text(Header(invoice).SZF_SZAMLASZAM);
  const std::string szeId = Text(Items(invoice).front().SZE_ID);
  // The lambdas capture this and so read invoice when they run, after the loop has recorded it
  // anew; number and szeId are copied.
  auto byCert = [this]() { return print.PrintForCertificate("TAN-1", text, false, true); };
  auto byId = [this]() { return print.PrintById(invoice, text, true); };
  auto byNumber = [this, number]() { return print.PrintByNumber(number, text, true); };
  const std::vector<Case> cases = {
      {"single header missing", [this]() { Delete<Szamla_Fej>(kNaplo, invoice.c_str(), Szamla_Fej::Fld::SZF_ID); },
       byCert, "Sérült az adatbázis! A hivatkozott számla nem található!", -1},
      {"one of several headers missing",
       [this]() {
         // With a second link the header is looked up among several, and the message comes without
         // the opening sentence about a damaged database that the single case has.
         Szamlaf_Tan extra{};
         SetText(extra.SZF_ID, "SZF-GONE");
         SetText(extra.TAN_ID, "TAN-1");
         Add(kNaplo, extra);
       },
       [this]() { return print.PrintForCertificate("TAN-1", text, true, true); }, "A hivatkozott számla nem található!",
       -1},
      {"unknown id", []() {}, [this]() { return print.PrintById("SZF-NONE", text, true); },
       "Sérült az adatbázis! A hivatkozott számla nem található!", -1},
      {"unknown number", []() {}, [this]() { return print.PrintByNumber("X/1", text, true); },
       "A X/1 azonosítójú számla nem található!", -1},
      {"number held twice",
       [this]() {
         // The twin has its own id but the same number, so the search by number finds two rows,
         // and the message states that count.
         Szamla_Fej copy = Header(invoice);
         SetText(copy.SZF_ID, "SZF-TWIN");
         Add(kNaplo, copy);
       },
       byNumber, "A " + number + " azonosítójú számla 2 példányban van az adatbázisban!", -1},
      {"cancelled invoice missing",
       [this]() {
         // A filled SZF_ID_STORIG marks the invoice as the storno of another one. As that other
         // one does not exist, its number cannot be fetched for the reference.
         Change<Szamla_Fej>(kNaplo, invoice.c_str(), Szamla_Fej::Fld::SZF_ID,
                            [](Szamla_Fej& f) { SetText(f.SZF_ID_STORIG, "SZF-GONE"); });
       },
       byId, "Az eredeti számla nem található!", -1},
      {"no items", [this, szeId]() { Delete<Szamla_Tetel>(kNaplo, szeId.c_str(), Szamla_Tetel::Fld::SZE_ID); }, byId,
       "A " + number + " számlán nincs tétel!", -1},
      {"item without stock link", [this, szeId]() { DropStockLinks(szeId); }, byId,
       "A hivatkozott tétel nem található! (KESZLEI_SZAMLATET: " + szeId + ")", -1},
      {"linked stock item missing", [this]() { Delete<Keszlet_Leiro>(kRakt, "KEL-2", Keszlet_Leiro::Fld::KEL_ID); },
       byId, "A hivatkozott tétel nem található! (KESZLET_LEIRO: KEL-2)", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reopen();
    ASSERT_EQ(0, bill->RecordInvoice("TAN-1", false, &invoice));
    for (auto [name, kind] : {std::pair{"NOXKALAP", kAlap}, {"NOXKNAPLO", kNaplo}, {"NOXKRAKT", kRakt}})
      ASSERT_TRUE(shared->GetDbDescMap().OpenTablespace(name, kind)) << name;
    print.OpenTables(shared->GetDbDescMap());
    // The damage is done after recording and binding, since recording itself needs several of
    // these rows; the printing code meets it when it reads.
    c.breakIt();
    text.clear();
    // The call must come before the comparison of text, which it fills.
    EXPECT_EQ(c.code, c.run());
    EXPECT_EQ(c.text, text);
    EXPECT_TRUE(shown.empty());
  }
}

TEST_F(NoxBizPrint, ClientLayerErrorsKeepTheirCode) {
  // A description without the log database's tables: the binding fails with the layer's code.
  DbDescMap empty;
  EXPECT_ANY_THROW(print.OpenTables(empty));
  // Printing without OpenTables does not throw but returns a code and a message. The code differs
  // from -1, which stands for the printing code's own findings, so callers can tell the two kinds
  // of failure apart.
  TdmNoxBizPrint unopened;
  EXPECT_NE(0, unopened.PrintById(invoice, text, true));
  EXPECT_FALSE(text.empty());
  EXPECT_NE(-1, unopened.PrintById(invoice, text, true));
}

}  // namespace noxbizprint_test
