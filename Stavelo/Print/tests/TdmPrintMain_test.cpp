// The print centre module: the rights Init applies, the vehicle searches with their kinds, sheet
// filter and "Nincs" cells, the sheet lists of a log and by number, and the voucher lists of a
// log and by number with their failures.
#include "dm_PrintMain.h"

#include <QLabel>

#include <QToolButton>

#include "CentreStation.h"
#include "Utanusitvanybase.h"
#include "RecordText_p.h"
#include "Utanusitvanybase.h"
#include "Vcl/Actions.h"
#include "Vcl/MessageBox.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "Vcl/Text.h"

namespace printtest {
namespace centre_module_test {

using Table = std::vector<std::vector<std::string>>;

class PrintMainModule : public CentreStation {};

std::vector<std::string> Ids(const std::vector<TdmPrintMain::Tanusitvany>& rows) {
  std::vector<std::string> ids;
  for (const auto& r : rows) ids.push_back(print::FieldText(r.TAN_ID));
  return ids;
}

TEST_F(PrintMainModule, InitEnablesTheActionsByRightsAndHidesWhatHasNoService) {
  struct Case {
    const char* name;
    long account;
    bool plate, vin, print1, print2, print3;
  };
  const std::vector<Case> cases = {
      {"every right", 901, true, true, true, true, true},
      {"no right", 902, false, false, false, false, false},
      {"67, 69 and 71", 903, true, false, true, false, true},
      {"68, 70 and 101", 904, false, true, false, true, false},
  };
  OpenCentre();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseRights(c.account);
    dm->Init();
    EXPECT_EQ(c.plate, dm->aRendszamKeres->Enabled());
    EXPECT_EQ(c.vin, dm->aAlvazKeres->Enabled());
    EXPECT_EQ(c.print1, dm->aPrint1->Enabled());
    EXPECT_EQ(c.print2, dm->aPrint2->Enabled());
    EXPECT_EQ(c.print3, dm->aPrint3->Enabled());
    EXPECT_FALSE(dm->aMegsem->Visible());
    EXPECT_FALSE(frame->tbCancelCar->isVisible());
    // No receipt print yet: neither the voucher page nor its action.
    EXPECT_FALSE(frame->PageControl1->isTabVisible(2));
    EXPECT_FALSE(dm->aPrintBiz->Visible());
  }
}

TEST_F(PrintMainModule, VoucherPrintNeedsRight101AndASelectedVoucher) {
  FillServiceRows(false, true);
  OpenCentre();
  frame->hide();
  frame->show();
  EXPECT_TRUE(frame->PageControl1->isTabVisible(2));
  EXPECT_TRUE(dm->aPrintBiz->Visible());
  ShowPage(2);
  ASSERT_EQ(0, dm->ListVouchersByNumber("SZ"));
  struct Case {
    const char* name;
    long account;
    int row;
    bool enabled;
  };
  for (const Case& c : std::vector<Case>{{"right 101, a voucher selected", 904, 0, true},
                                         {"right 101, none selected", 904, -1, false},
                                         {"every right but no selection", 901, -1, false},
                                         {"no right 101, a voucher selected", 903, 1, false}}) {
    SCOPED_TRACE(c.name);
    UseRights(c.account);
    Select(frame->lvBizSzam, c.row);
    dm->aPrintBiz->Update();
    EXPECT_EQ(c.enabled, dm->aPrintBiz->Enabled());
  }
}

TEST_F(PrintMainModule, PlateSearchListsEachCertificateOnceInIdOrderWithItsColumns) {
  OpenCentre();
  ScriptVehicle(1, "VA");
  dm->aRendszamKeres->Execute();
  EXPECT_EQ(std::vector<int>{28007}, pickedKeys);
  // "ABC12 " as stored and trimmed; C00203 lies in the issuing store and is left out.
  const Table expected = {
      {"B202600011", "C00201", "Kék", "Megfelelt", "2026.01.01", "Normál"},
      {"B202600011", "C00202", "Kék", "Megfelelt", "2026.01.02", "Forgalomba helyezés"},
      {"B202600012", "Nincs", "Kék", "Megfelelt", "2026.01.04", "Csak mérés"},
      {"B202600012", "Nincs", "Kék", "Nem felelt meg", "2026.01.05", "Sikertelen"},
      {"B202600011", "C00206", "Kék", "Megfelelt", "2026.01.06", "Igazolólap pótlás"},
      {"P2026/000001", "Nincs", "Kék", "Megfelelt", "2026.01.07", "Plakett pótlás"},
      {"Nincs", "Nincs", "Nincs", "Nincs", "2026.01.08", "Csak mérés"},
  };
  EXPECT_EQ(expected, Rows(frame->lvTanusitvanyok));
  EXPECT_EQ((std::vector<std::string>{Id(201), Id(202), Id(204), Id(205), Id(206), Id(207), Id(208)}),
            Ids(dm->VehicleRows()));
  EXPECT_TRUE(Boxes().empty());

  // A plate without blanks finds the same certificate by both reads: listed once.
  ScriptVehicle(1, "VC");
  dm->aRendszamKeres->Execute();
  EXPECT_EQ((std::vector<std::string>{Id(210)}), Ids(dm->VehicleRows()));
  EXPECT_EQ(1, frame->lvTanusitvanyok->ItemCount());
  // A first registration without a stock link counts as a measurement only.
  EXPECT_EQ("Csak mérés", frame->lvTanusitvanyok->SubItem(0, 4));
}

TEST_F(PrintMainModule, AnInvalidIssueDateIsListedEmpty) {
  OpenCentre();
  for (const int32_t invalid : {20261399, 20260230, 0}) {
    SCOPED_TRACE(invalid);
    TdmPrintMain::Tanusitvany cert{};
    Set(cert.TAN_ID, Id(210));
    ASSERT_EQ(0, Db().FindRec(22, cert, cert.kRecNo, TdmPrintMain::Tanusitvany::Fld::TAN_ID));
    cert.TAN_KIALLITAS = invalid;
    ASSERT_EQ(0, Db().BeginTransaction());
    ASSERT_EQ(0, Db().ModRec(22, cert, cert.kRecNo, TdmPrintMain::Tanusitvany::Fld::TAN_ID));
    ASSERT_EQ(0, Db().EndTransaction(true));
    ScriptVehicle(1, "VC");
    dm->aRendszamKeres->Execute();
    ASSERT_EQ(1, frame->lvTanusitvanyok->ItemCount());
    EXPECT_EQ("", frame->lvTanusitvanyok->SubItem(0, 3));
  }
}

TEST_F(PrintMainModule, ChassisSearchKeepsTheOrderOfTheReadAndShowsTheVehicle) {
  OpenCentre();
  ScriptVehicle(1, "VA");
  dm->aAlvazKeres->Execute();
  EXPECT_EQ(std::vector<int>{28014}, pickedKeys);
  TdmPrintMain::Tanusitvany key{};
  Set(key.TAN_ALVAZSZAM, "VIN-A");
  std::vector<TdmPrintMain::Tanusitvany> read;
  ASSERT_EQ(0, Db().FindList(22, key, read, key.kRecNo, TdmPrintMain::Tanusitvany::Fld::TAN_ALVAZSZAM));
  std::vector<std::string> expected;
  for (const auto& r : read)
    if (print::FieldText(r.TAN_ID) != Id(kInStock)) expected.push_back(print::FieldText(r.TAN_ID));
  EXPECT_EQ(expected, Ids(dm->VehicleRows()));
  EXPECT_EQ(static_cast<int>(expected.size()), frame->lvTanusitvanyok->ItemCount());

  const std::vector<std::pair<QLabel*, std::string>> labels = {
      {frame->lRendszam, "ABC12 "},
      {frame->lGyartmany, "Škoda"},
      {frame->lTipusKivitel, "Octavia kombi"},
      {frame->lAlvazszam, "VIN-A"},
      {frame->lHajtoanyag, "Benzin"},
      {frame->lGyartmanyKodszam, "GY-11"},
      {frame->lTipusKodszam, "TK-77"},
      {frame->lMotorTipusJel, "CJZA"},
      {frame->lMotorKivitelKeverek, "Négyütemű, befecskendezéses"},
      {frame->lGyartasiEv, "2004"},
      {frame->lJarmufajta, "Személygépkocsi"},
      {frame->lKornyOsztaly, "Euro 4"},
      {frame->lHasznalatModja, "Magáncélú"},
  };
  for (const auto& [label, text] : labels)
    EXPECT_EQ(text, vcl::FromQt(label->text())) << label->objectName().toStdString();
  EXPECT_EQ("2005", frame->meForgHelyEv->Text());
}

TEST_F(PrintMainModule, CancelledOrIncompleteVehicleLeavesTheListsEmptyAndTheLabels) {
  OpenCentre();
  ScriptVehicle(1, "VA");
  dm->aRendszamKeres->Execute();
  ASSERT_GT(frame->lvTanusitvanyok->ItemCount(), 0);
  struct Case {
    const char* name;
    int result;
    const char* vehicle;
    size_t boxes;
  };
  for (const Case& c : std::vector<Case>{{"cancelled", 2, "", 0}, {"incomplete", 1, "VB", 1}}) {
    SCOPED_TRACE(c.name);
    vcl::MessageBoxService::Instance().Reset();
    ScriptVehicle(c.result, c.vehicle);
    dm->aRendszamKeres->Execute();
    EXPECT_EQ(0, frame->lvTanusitvanyok->ItemCount());
    EXPECT_TRUE(dm->VehicleRows().empty());
    EXPECT_EQ("ABC12 ", vcl::FromQt(frame->lRendszam->text()));
    ASSERT_EQ(c.boxes, Boxes().size());
    if (c.boxes == 1) {
      EXPECT_EQ("A gépjármű adatai nincsenek megfelelően kitöltve!", Boxes()[0].text);
    }
  }
}

TEST_F(PrintMainModule, SheetsOfALogShowTheirStoreOrThePlateWithTheReplacementStatus) {
  OpenCentre();
  struct Case {
    const char* name;
    std::string log;
    Table rows;
  };
  const std::vector<Case> cases = {
      {"sheets in their stores",
       kLog11,
       {{"C00201", "Kiadott"}, {"C00202", "Kiadott"}, {"C00203", "Központi raktár"}, {"C00206", "Kiadott"}}},
      {"without sheet: measurement only and failed",
       kLog12,
       {{"R204", "     ABC12-Csak mérés"}, {"R205", "     ABC12-Csak mérés"}}},
      {"plaque replacement", kPLog, {{"R207", "     ABC12-Plakett pótlás"}}},
      {"first registration without sheet", kLog14, {{"R210", "     XYZ99-Csak mérés"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(0, dm->ListSheets(c.log, true));
    EXPECT_EQ(c.rows, Rows(frame->lvIglapok));
    EXPECT_EQ(c.rows.size(), dm->SheetRows().size());
  }
}

TEST_F(PrintMainModule, SheetNumberSearchTakesLinkedSheetsOnHand) {
  OpenCentre();
  // C00209 lies in stock without a certificate, C00210 has no quantity.
  EXPECT_EQ(0, dm->ListSheets("C002", false));
  EXPECT_EQ((Table{{"C00201", "Kiadott"}, {"C00202", "Kiadott"}, {"C00203", "Központi raktár"}, {"C00206", "Kiadott"}}),
            Rows(frame->lvIglapok));
  EXPECT_EQ((std::vector<std::string>{Id(201), Id(202), Id(203), Id(206)}), Ids(dm->SheetRows()));
  EXPECT_EQ(0, dm->ListSheets("C0021", false));
  EXPECT_EQ(0, frame->lvIglapok->ItemCount());
  EXPECT_EQ(0, dm->ListSheets("", false));
  EXPECT_EQ(0, frame->lvIglapok->ItemCount());
}

TEST_F(PrintMainModule, KindNamesEveryKindAndNincsWhenTheStockLinkCannotBeRead) {
  OpenCentre();
  struct Case {
    int cert;
    std::string text;
  };
  for (const Case& c : std::vector<Case>{{kNormal, "Normál"},
                                         {kFirstReg, "Forgalomba helyezés"},
                                         {kSheetRepl, "Igazolólap pótlás"},
                                         {kPlaqueRepl, "Plakett pótlás"},
                                         {kMeasureOnly, "Csak mérés"},
                                         {kFailedCert, "Sikertelen"}}) {
    SCOPED_TRACE(c.cert);
    TdmPrintMain::Tanusitvany t{};
    Set(t.TAN_ID, Id(c.cert));
    ASSERT_EQ(0, Db().FindRec(22, t, t.kRecNo, TdmPrintMain::Tanusitvany::Fld::TAN_ID));
    TdmPrintMain::Kind kind{};
    ASSERT_EQ(0, dm->CertificateKind(t, kind));
    EXPECT_EQ(c.text, TdmPrintMain::KindText(kind, t));
  }
  // The replacement read fails as not found, the stock link read with a database error.
  TdmPrintMain::Tanusitvany t{};
  Set(t.TAN_ID, Id(kNormal));
  FailNthRead(2, 10054);
  TdmPrintMain::Kind kind{};
  EXPECT_EQ(10054, dm->CertificateKind(t, kind));
  FailNthRead(0, 0);
}

// Issue times are stored in UTC and shown in local time.
TEST_F(PrintMainModule, VouchersOfALogAndByNumberWithTheirReferencesDatesAndSheets) {
  FillServiceRows(false, true);
  OpenCentre();
  EXPECT_EQ(0, dm->ListVouchersOfLog(kLog11));
  EXPECT_EQ((Table{{"SZ0001", "", "2026.01.10. 13:34:56", "C00201"},
                   {"SZ0002", "", "2026.01.11. 09:09:10", ""},
                   {"SZ0003", "SZ0001", "2026.01.12. 16:00:00", "C00201"}}),
            Rows(frame->lvBizSzam));
  // Every voucher from the text on, not only those that begin with it.
  EXPECT_EQ(0, dm->ListVouchersByNumber("SZ0002"));
  EXPECT_EQ((Table{{"SZ0002", "", "2026.01.11. 09:09:10", ""},
                   {"SZ0003", "SZ0001", "2026.01.12. 16:00:00", "C00201"},
                   {"SZ0004", "<<Adatbázis hiba!>>", "2026.01.13. 08:06:05", ""},
                   {"TA0001", "", "2026.01.14. 11:11:12", ""}}),
            Rows(frame->lvBizSzam));
  // Nothing from the text on: the list stays empty.
  EXPECT_EQ(10002, dm->ListVouchersByNumber("TA0002"));
  EXPECT_EQ(0, frame->lvBizSzam->ItemCount());
}

// The log search lists the numbers that begin with the text, in number order; with nothing from
// the text on it answers 10002, with later numbers only an empty list.
TEST_F(PrintMainModule, LogSearchListsThePrefixMatchesInNumberOrder) {
  OpenCentre();
  dm->SetCurrentLogList(TdmPrintMain::LogList::Naplok);
  struct Case {
    const char* typed;
    int rc;
    std::vector<std::string> listed;
  };
  const std::vector<Case> cases = {
      {"B2026", 0, {"B2026/000001", "B202600011", "B202600012", "B202600021"}},
      {"B2026000", 0, {"B202600011", "B202600012", "B202600021"}},
      {"B20260001", 0, {"B202600011", "B202600012"}},
      {"B202600012", 0, {"B202600012"}},
      {"B202600011", 0, {"B202600011"}},
      {"D", 0, {"D2026/000001", "D202600011"}},
      {"P", 0, {"P2026/000001"}},
      {"p2026/00000", 0, {"p2026/000002"}},
      {"B3", 0, {}},
      {"E", 0, {}},
      {"q", 10002, {}},
      {"~", 10002, {}},
      {"", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(c.rc, dm->SearchLogs(c.typed));
    std::vector<std::string> listed;
    for (const auto& log : dm->LogRows(TdmPrintMain::LogList::Naplok)) listed.push_back(print::FieldText(log.NAP_SZAM));
    EXPECT_EQ(c.listed, listed);
  }
}

TEST_F(PrintMainModule, FailedVoucherListingEmptiesTheListAndTheMap) {
  FillServiceRows(false, true);
  OpenCentre();
  ASSERT_EQ(0, dm->ListVouchersOfLog(kLog11));
  ASSERT_EQ(3, frame->lvBizSzam->ItemCount());
  // The certificate of log 13 is linked to a voucher that is not there.
  EXPECT_EQ(0, dm->ListVouchersOfLog(kLog13));
  EXPECT_EQ(0, frame->lvBizSzam->ItemCount());
  EXPECT_TRUE(dm->Vouchers().empty());
}

TEST_F(PrintMainModule, VoucherSheetCountsMissingItemsAsNoneAndReturnsOtherCodes) {
  OpenCentre();
  TdmPrintMain::KeszletLeiro item{};
  EXPECT_EQ(0, dm->FindVoucherSheet(Id(301), item));
  EXPECT_EQ("C00201", print::FieldText(item.KEL_EGYAZON));
  EXPECT_EQ(10002, dm->FindVoucherSheet(Id(302), item));
  EXPECT_EQ(10002, dm->FindVoucherSheet(Id(399), item));
  FailNthRead(1, 10054);
  EXPECT_EQ(10054, dm->FindVoucherSheet(Id(301), item));
  FailNthRead(0, 0);
}

// The listing by number makes two reads: the vouchers with their sheets, then the cancelled
// vouchers they name. A failed first read shows nothing and answers its code; a failed second one
// shows the rows with the database error where a cancelled voucher is named.
TEST_F(PrintMainModule, EachFailedReadOfTheVoucherListingKeepsItsOutcome) {
  FillServiceRows(false, true);
  OpenCentre();
  ASSERT_EQ(0, dm->ListVouchersByNumber("SZ"));
  const Table all = Rows(frame->lvBizSzam);
  ASSERT_EQ(5u, all.size());
  Table cancelledFailed = all;
  for (auto& row : cancelledFailed)
    if (!row[1].empty()) row[1] = "<<Adatbázis hiba!>>";
  struct Case {
    int nth;
    int rc;
    Table rows;
  };
  for (const Case& c : {Case{1, 10054, {}}, Case{2, 0, cancelledFailed}, Case{3, 0, all}}) {
    SCOPED_TRACE(c.nth);
    FailNthRead(c.nth, 10054);
    EXPECT_EQ(c.rc, dm->ListVouchersByNumber("SZ"));
    EXPECT_EQ(c.rows, Rows(frame->lvBizSzam));
    EXPECT_EQ(c.rows.size(), dm->Vouchers().size());
    FailNthRead(0, 0);
  }
}

// The listing by number reads the vouchers and their sheets in one joined read; each row must
// still show what the walk of that one voucher finds: items without links, a piece numbered "0"
// passed over, a link to a missing piece ending the walk without a sheet, a sheet on a later item,
// two items with sheets (the first inserted wins, though its identifier sorts last), cancelled
// vouchers found and missing, and a number listed twice (the first header's row only).
TEST_F(PrintMainModule, VoucherListingByNumberShowsWhatEachVouchersOwnWalkFinds) {
  struct Voucher {
    int id;
    const char* number;
    int cancelled;                        // 0: none
    std::vector<std::vector<int>> items;  // per item, its linked pieces in order
    const char* sheet;
    bool listed = true;
  };
  const std::vector<Voucher> vouchers = {
      {501, "UA0001", 0, {{}, {205, 202}}, "C00202"},
      {502, "UA0002", 0, {{299, 201}}, ""},
      {503, "UA0003", 0, {{205}, {203}}, "C00203"},
      {504, "UA0004", 0, {}, ""},
      {505, "UA0005", 0, {{205}}, ""},
      {506, "UA0006", 501, {{201}}, "C00201"},
      {507, "UA0007", 599, {{210, 205}}, "C00210"},
      {508, "UA0008", 0, {{203}, {202}}, "C00203"},
      {509, "UA0003", 0, {{202}}, "C00202", false},
  };
  namespace nap = dbs::noxknaplo;
  // Identifiers that sort against their insertion order.
  int item = 700;
  for (const Voucher& v : vouchers) {
    TdmPrintMain::SzamlaFej header{};
    Set(header.SZF_ID, Id(v.id));
    Set(header.SZF_SZAMLASZAM, v.number);
    header.SZF_KELT = 20260115101010;
    if (v.cancelled != 0) Set(header.SZF_ID_STORIG, Id(v.cancelled));
    ASSERT_EQ(0, Db().NewRec(nap::kDbNumber, header, header.kRecNo));
    for (const std::vector<int>& pieces : v.items) {
      TdmPrintMain::SzamlaTetel line{};
      Set(line.SZE_ID, Id(--item));
      Set(line.SZF_ID, Id(v.id));
      ASSERT_EQ(0, Db().NewRec(nap::kDbNumber, line, line.kRecNo));
      for (int piece : pieces) {
        TdmPrintMain::KeszleiSzamlatet link{};
        Set(link.SZE_ID, Id(item));
        Set(link.KEL_ID, Id(piece));
        ASSERT_EQ(0, Db().NewRec(nap::kDbNumber, link, link.kRecNo));
      }
    }
  }
  FillServiceRows(false, true);
  OpenCentre();
  ASSERT_EQ(0, dm->ListVouchersByNumber("UA"));
  Table expected;
  for (const Voucher& v : vouchers) {
    SCOPED_TRACE(v.number);
    const std::string cancelled = v.cancelled == 501 ? "UA0001" : v.cancelled != 0 ? "<<Adatbázis hiba!>>" : "";
    if (v.listed) expected.push_back({v.number, cancelled, "2026.01.15. 11:10:10", v.sheet});
    TdmPrintMain::KeszletLeiro piece{};
    const int rc = dm->FindVoucherSheet(Id(v.id), piece);
    EXPECT_EQ(std::string(v.sheet), rc == 0 ? print::FieldText(piece.KEL_EGYAZON) : std::string());
  }
  EXPECT_EQ(expected, Rows(frame->lvBizSzam));
}

}  // namespace centre_module_test
}  // namespace printtest
