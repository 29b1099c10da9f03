// The first-registration page on the demo station, offscreen: the demo vehicle found, a petrol log
// chosen, its first sheet reserved, the factory data typed and saved with recording billing and
// receipt services; the rows the save wrote, the refusals that write nothing, the rights of the
// three actions, and the printout of the saved certificate on its prepared page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "AutoDataSt.h"
#include "DbHandler/DbHandler.h"
#include "FieldText.h"
#include "MeasurementRecord.h"
#include "QelMuszMap2Xml.h"
#include "QelTest.h"
#include "Raktardatamodule.h"
#include "Report/Font.h"
#include "Report/PageModel.h"
#include "Report/Printables.h"
#include "Report/Render.h"
#include "RunTool.h"
#include "StationCache.h"
#include "TdmKdb.h"
#include "TdmShared.h"
#include "TfrmInfoWin.h"
#include "UserStation.h"
#include "Vcl/Actions.h"
#include "Vcl/ComboBox.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/MessageBox.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"
#include "Win/Clock.h"
#include "dm_ElsoForg.h"
#include "fra_ElsoForg.h"
#include "frm_ElsoForgPrint.h"

namespace elsoforg_test {

using fieldtext::SetText;
using fieldtext::Text;
using measurement_record::Code;

constexpr const char* kVehicle = "00000000000000000000503";
constexpr const char* kClerk = "00000000000000000000303";
constexpr const char* kIssuer = "00000000000000000000301";
constexpr const char* kCertificate = "00000000000000000000811";
// 2026-12-15 09:00.
constexpr int64_t kNow = 1797321600;
int64_t EfClock() { return kNow; }
int EfServerClock(int32_t, uint32_t* seconds) {
  *seconds = static_cast<uint32_t>(kNow);
  return 0;
}

class NoSend : public QelMuszMap2Xml {
public:
  bool SendRecord(long, std::string*, std::string*, int, int) override { return true; }
};

class ElsoForgPage : public ::testing::Test {
protected:
  void SetUp() override {
    vcl::MessageBoxService::Instance().Reset();
    win::SetSystemClock(EfClock);
    DbHandler::SetServerClock(EfServerClock);
    std::vector<std::string> seeds;
    for (const auto& entry : std::filesystem::directory_iterator(DEMO_SEED_DIR))
      if (entry.path().string().ends_with(".demo.seed")) seeds.push_back(entry.path().string());
    std::sort(seeds.begin(), seeds.end());
    ASSERT_TRUE(qeltest::LoadSeeds(QELCLI_TEST_CREATE_TOOL, seeds, station.File()));
    const int32_t connection = station.Connect(clitest::kAdminName, clitest::kAdminPassword);
    ASSERT_NE(0, connection);
    shared = std::make_unique<TdmShared>();
    shared->SetConnection(connection);
    for (int kind : {21, 22, 23}) ASSERT_EQ(0, Db().OpenDb(kind));
    shared->GetDbDescMap().OpenAllTablespaces();
    catalogue = std::make_unique<TdmKdb>(shared.get());
    catalogue->Init(true);
    stock = std::make_unique<TdmRaktar>(shared.get());
    QelMuszMap2Xml::SetCurrent(&sender);
    TTanusitvanyBase::SetVehiclePicker([](int, std::string& id) {
      id = kVehicle;
      return 1;
    });
    TdmElsoForg::SetEmployeePicker([](const std::string& type, std::string& id) {
      id = type == Code(2) ? kClerk : kIssuer;
      return 1;
    });
    frame = std::make_unique<TfraElsoForg>(nullptr, shared.get());
    dm = frame->Module();
    dm->SetRightCheck([this](long n) { return held.count(n) != 0; });
    dm->SetCatalogue(catalogue.get());
    dm->SetStock(stock.get());
    IssuingServices services;
    services.PrintCertificate = [this](const std::string& id, bool preview) {
      printed.push_back(id + (preview ? " preview" : ""));
    };
    services.RecordInvoice = [this](std::string id, bool, std::string*) {
      billed.push_back(id);
      return invoiceResult;
    };
    services.PrintForCertificate = [this](const std::string& id, std::string&, bool, bool) {
      receipts.push_back(id);
      return 0;
    };
    dm->SetServices(services);
    infoCloser = new QTimer();
    infoCloser->setInterval(2);
    QObject::connect(infoCloser, &QTimer::timeout, [this] {
      if (frmInfoWin == nullptr || !frmInfoWin->isVisible()) return;
      infos.push_back(vcl::FromQt(frmInfoWin->InfoCaption->text()) + "|" +
                      vcl::FromQt(frmInfoWin->Text->toPlainText()));
      frmInfoWin->bbOk->click();
    });
    infoCloser->start();
  }
  void TearDown() override {
    delete infoCloser;
    frame.reset();
    delete frmInfoWin;
    QelMuszMap2Xml::SetCurrent(nullptr);
    TTanusitvanyBase::SetVehiclePicker(nullptr);
    TdmElsoForg::SetEmployeePicker(nullptr);
    DbHandler::SetServerClock(nullptr);
    win::SetSystemClock(nullptr);
    vcl::MessageBoxService::Instance().Reset();
  }
  DbHandler& Db() { return *shared->GetDbHandler(); }

  static bool Choose(vcl::TComboBox* combo, const std::string& text) {
    for (int i = 0; i < combo->ItemCount(); ++i)
      if (combo->ItemText(i) == text) {
        combo->SetItemIndex(i);
        if (combo->OnChange) combo->OnChange();
        return true;
      }
    return false;
  }

  // The page filled for a save of the first petrol sheet with six factory rows.
  void Fill() {
    ASSERT_EQ(0, dm->Refresh(true));
    ASSERT_EQ(0, dm->Refresh(false));
    dm->aFindRszExecute();
    ASSERT_TRUE(Choose(frame->cbNaplo, "B0501231000126"));
    dm->aUgyintKeresExecute();
    dm->aTanadKeresExecute();
    frame->meMunkalapszam->SetText("12345678");
    frame->meKMOraallas->SetText("00000012");
    const char* values[] = {"750-850", "0,30-0,50", "0900", "2500-2800", "0,30", "0,97-1,03"};
    for (int r = 1; r < frame->sgTechnikaiAdatok->RowCount() && r <= 6; ++r)
      frame->sgTechnikaiAdatok->SetCells(1, r, values[r - 1]);
    dm->UpdateSaveState(true);
  }

  template <typename T>
  std::vector<T> All(int kind) {
    std::vector<T> rows;
    Db().GetAllRec(kind, rows, T::kRecNo);
    return rows;
  }
  dbs::noxknaplo::TANUSITVANY Certificate() {
    dbs::noxknaplo::TANUSITVANY c{};
    SetText(c.TAN_ID, kCertificate);
    EXPECT_EQ(0, Db().FindRec(22, c, c.kRecNo, dbs::noxknaplo::TANUSITVANY::Fld::TAN_ID));
    return c;
  }

  clitest::UserStation station;
  std::unique_ptr<TdmShared> shared;
  std::unique_ptr<TdmKdb> catalogue;
  std::unique_ptr<TdmRaktar> stock;
  std::unique_ptr<TfraElsoForg> frame;
  TdmElsoForg* dm = nullptr;
  NoSend sender;
  std::set<long> held = {23, 24, 25, 88, 89, 90};
  std::vector<std::string> printed, billed, receipts, infos;
  int invoiceResult = 0;
  QTimer* infoCloser = nullptr;
};

TEST_F(ElsoForgPage, TheDemoVehicleGetsAPetrolLogItsFirstSheetAndSixFactoryRows) {
  Fill();
  EXPECT_EQ("B0501231000126", frame->cbNaplo->Text());
  EXPECT_EQ(1, frame->cbNaplo->ItemCount()) << "the diesel log takes no sheet of a petrol vehicle";
  EXPECT_EQ("B0000010", frame->cbIgazololapSzam->Text());
  EXPECT_EQ("B0000010", dm->FoglaltIglap);
  EXPECT_EQ(2, frame->sgTechnikaiAdatok->ColCount()) << "no gas column for petrol";
  EXPECT_EQ(7, frame->sgTechnikaiAdatok->RowCount());
  EXPECT_EQ("Alapjárati fordulatszám", frame->sgTechnikaiAdatok->Cells(0, 1));
  EXPECT_NE("__.__.__", vcl::FromQt(frame->laErv->text()));
  EXPECT_TRUE(dm->aNyomtat->Enabled());
  EXPECT_EQ("0000-0000;1;_", dm->CellMask(1, 1));
  if (const char* dir = std::getenv("ELSOFORG_SHOT_DIR")) {
    frame->resize(1100, 820);
    frame->show();
    frame->grab().save(vcl::ToQt(std::string(dir) + "/elsoforg-page.png"));
  }
}

TEST_F(ElsoForgPage, EachActionNeedsBothOfItsRights) {
  Fill();
  struct Case {
    long missing;
    bool plate, chassis, save;
  };
  const Case cases[] = {{0, true, true, true},     {23, false, true, true},  {88, false, true, true},
                        {24, true, false, true},   {89, true, false, true},  {25, true, true, false},
                        {90, true, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.missing);
    held = {23, 24, 25, 88, 89, 90};
    held.erase(c.missing);
    dm->aFindRszUpdate();
    dm->aFindAlvszUpdate();
    dm->UpdateSaveState(true);
    EXPECT_EQ(c.plate, dm->aFindRsz->Enabled());
    EXPECT_EQ(c.chassis, dm->aFindAlvsz->Enabled());
    EXPECT_EQ(c.save, dm->aNyomtat->Enabled());
  }
}

TEST_F(ElsoForgPage, TheSaveCompletesTheCertificateGivesOutSheetAndPlaqueAndWritesTwoResultsPerType) {
  Fill();
  const size_t resultsBefore = All<dbs::noxknaplo::MERESI_EREDMENY>(22).size();
  dm->aNyomtatExecute();
  ASSERT_EQ(std::vector<std::string>{std::string(kCertificate) + " preview"}, printed);
  EXPECT_EQ(std::vector<std::string>{kCertificate}, billed);
  EXPECT_EQ(std::vector<std::string>{kCertificate}, receipts);
  const auto certificate = Certificate();
  EXPECT_EQ(1, certificate.TAN_ELSOFORG);
  EXPECT_EQ("DEMO0000000000003", Text(certificate.TAN_ALVAZSZAM));
  std::vector<std::string> written;
  for (const auto& r : All<dbs::noxknaplo::MERESI_EREDMENY>(22))
    if (Text(r.TAN_ID) == kCertificate) written.push_back(Text(r.MTIP_ID).substr(21) + (r.MEE_GAZ ? "g " : " ") + Text(r.MEE_EREDMENY));
  EXPECT_EQ(resultsBefore + 12, All<dbs::noxknaplo::MERESI_EREDMENY>(22).size());
  EXPECT_NE(written.end(), std::find(written.begin(), written.end(), "04 750-850"));
  EXPECT_NE(written.end(), std::find(written.begin(), written.end(), "04g ---"));
  EXPECT_TRUE(dm->FoglaltIglap.empty()) << "a committed save releases its sheet";
  // The typed factory data went back to the model as the station's own lines.
  std::vector<AutoDataSt> lines;
  catalogue->GetDataList("000000000000000000000003", lines, false);
  std::vector<std::string> own;
  for (const AutoDataSt& line : lines)
    if (!line.SDataLine.empty()) own.push_back(std::to_string(line.NameCode) + "=" + line.SDataLine);
  EXPECT_NE(own.end(), std::find(own.begin(), own.end(), "55=750")) << ::testing::PrintToString(own);
  EXPECT_NE(own.end(), std::find(own.begin(), own.end(), "1055=850")) << ::testing::PrintToString(own);
  EXPECT_EQ(0, dm->factoryData->idleSpeedMin) << "the refresh after the save starts the next vehicle empty";
  EXPECT_TRUE(frame->ebUgyintezo->Text().size() > 0) << "the clerk stays chosen";

  // The printout of the saved certificate.
  TfrmElsoForgPrint print(shared.get());
  ASSERT_TRUE(print.Prepare(kCertificate));
  const report::Document& doc = print.qRep->Prepare();
  ASSERT_EQ(1, doc.PageCount());
  const report::Page& page = doc.pages[0];
  EXPECT_NE(nullptr, page.FindText("BENZINES TANÚSÍTVÁNY ELSŐ FORGALOMBA HELYEZÉSHEZ"));
  EXPECT_NE(nullptr, page.FindText("B0000010"));
  std::vector<std::string> bold;
  for (const auto& run : print.qrtRich->Runs())
    if (run.font.bold) bold.push_back(run.text);
  EXPECT_EQ((std::vector<std::string>{"Budapest", "Fővárosi Közlekedési Felügyelet", "D0001T0001", "TÜNDÉR", "T3 125"}),
            bold);
  const auto factory = page.ItemsOf("QRDBText2");
  const auto gas = page.ItemsOf("QRDBText3");
  ASSERT_EQ(6u, factory.size()) << "one printed row per type: factory and gas values merge";
  EXPECT_EQ("750-850", factory[0]->text);
  EXPECT_EQ("---", gas[0]->text);
  if (const char* dir = std::getenv("ELSOFORG_SHOT_DIR")) report::SavePdf(doc, std::string(dir) + "/elsoforg.pdf");
}

TEST_F(ElsoForgPage, ARefusedIntervalOrClerkWritesNothingAndKeepsTheSheet) {
  Fill();
  frame->sgTechnikaiAdatok->SetCells(1, 1, "850-750");
  EXPECT_EQ(-1, dm->Save());
  EXPECT_EQ("B0000010", dm->FoglaltIglap);
  EXPECT_EQ(0, Certificate().TAN_ELSOFORG);
  ASSERT_FALSE(infos.empty());
  EXPECT_NE(std::string::npos, infos.back().find("A gyári intervallum rosszul van megadva!"));

  frame->sgTechnikaiAdatok->SetCells(1, 1, "750-850");
  invoiceResult = 10005;
  EXPECT_EQ(10005, dm->Save());
  EXPECT_EQ("B0000010", dm->FoglaltIglap) << "a failed save keeps the sheet reserved for the retry";
  EXPECT_EQ(0, Certificate().TAN_ELSOFORG);
  EXPECT_TRUE(Text(Certificate().TAN_ALVAZSZAM).empty());
  EXPECT_NE(std::string::npos, infos.back().find("Sikertelen mentés (10005)"));
}

TEST_F(ElsoForgPage, TheGridTakesTheCatalogueByTypeItsMasksAndItsCompleteness) {
  ASSERT_EQ(0, dm->Refresh(true));
  ASSERT_EQ(0, dm->Refresh(false));
  dm->aFindRszExecute();
  ASSERT_TRUE(Choose(frame->cbNaplo, "B0501231000126"));
  vcl::TStringGrid* grid = frame->sgTechnikaiAdatok;
  EXPECT_EQ("1300-1500", grid->Cells(1, 1));
  EXPECT_EQ("2,5-4,5", grid->Cells(1, 2));
  EXPECT_EQ("1500", grid->Cells(1, 3));
  EXPECT_EQ("", grid->Cells(1, 4));

  // The demo motorcycle is of class 01: its sixth row takes no input.
  struct MaskCase {
    int col, row;
    const char* mask;
  };
  for (const MaskCase& c : {MaskCase{1, 1, "0000-0000;1;_"}, MaskCase{1, 2, "0,00-0,00;1;_"},
                            MaskCase{1, 4, "0000-0000;1;_"}, MaskCase{1, 6, "---;1;_"}, MaskCase{0, 1, ""}}) {
    SCOPED_TRACE(std::to_string(c.col) + "," + std::to_string(c.row));
    EXPECT_EQ(c.mask, dm->CellMask(c.col, c.row));
  }
  const std::string single = dm->CellMask(1, 3);
  EXPECT_EQ(std::string::npos, single.find('-')) << single;

  const char* filled[] = {"750-850", "0,30-0,50", "0900", "2500-2800", "0,30", "0,97-1,03"};
  for (int r = 1; r <= 6; ++r) grid->SetCells(1, r, filled[r - 1]);
  EXPECT_TRUE(dm->IsGridComplete());
  struct CompleteCase {
    int row;
    const char* text;
    bool complete;
  };
  for (const CompleteCase& c : {CompleteCase{1, "900-800", false}, CompleteCase{1, "800-900", true},
                                CompleteCase{2, "0,90-0,50", false}, CompleteCase{2, "0,50-0,90", true},
                                CompleteCase{3, " ", false}}) {
    SCOPED_TRACE(c.text);
    const std::string kept = grid->Cells(1, c.row);
    grid->SetCells(1, c.row, c.text);
    EXPECT_EQ(c.complete, dm->IsGridComplete());
    grid->SetCells(1, c.row, kept);
  }
}

// Results of certificate 812 as a table of printed rows: consecutive values of one type share a
// row, separated ones do not; the lambda rows get their overlay; other types and results with a
// model id never print; a factory value of its own replaces the result's unless that is empty.
TEST_F(ElsoForgPage, ThePrintoutMergesConsecutiveResultsOfATypeAndMarksTheLambdaRows) {
  const char* id = "00000000000000000000812";
  dbs::noxknaplo::TANUSITVANY c{};
  SetText(c.TAN_ID, id);
  ASSERT_EQ(0, Db().FindRec(22, c, c.kRecNo, dbs::noxknaplo::TANUSITVANY::Fld::TAN_ID));
  SetText(c.PLASZ_ID, Code(1));
  SetText(c.KVO_ID, Code(2));
  ASSERT_EQ(0, Db().ModRec(22, c, c.kRecNo, dbs::noxknaplo::TANUSITVANY::Fld::TAN_ID));
  const std::string lambdaName = std::string(1, static_cast<char>(0xB3)) + " (lambda-légviszony)";
  dbs::noxknaplo::MERES_TIPUS lambda{};
  SetText(lambda.MTIP_ID, Code(9));
  ASSERT_EQ(0, Db().FindRec(22, lambda, lambda.kRecNo, dbs::noxknaplo::MERES_TIPUS::Fld::MTIP_ID));
  SetText(lambda.MTIP_NEV, lambdaName);
  ASSERT_EQ(0, Db().ModRec(22, lambda, lambda.kRecNo, dbs::noxknaplo::MERES_TIPUS::Fld::MTIP_ID));
  struct Result {
    const char* id;
    int type;
    char gas;
    const char* value;
    const char* model;
    const char* factory;
  };
  const Result results[] = {
      {"R01", 9, 0, "0,97-1,03", "", nullptr}, {"R02", 9, 1, "1,00", "", nullptr},
      {"R03", 4, 0, "750-850", "", nullptr},   {"R04", 4, 1, "", "", "777"},
      {"R05", 9, 0, "9", "M1", nullptr},       {"R06", 10, 0, "5", "", nullptr},
      {"R07", 5, 0, "0,3", "", "0,1-0,3"},     {"R08", 9, 0, "1", "", nullptr},
  };
  for (const Result& r : results) {
    dbs::noxknaplo::MERESI_EREDMENY row{};
    SetText(row.MEE_ID, r.id);
    SetText(row.MTIP_ID, Code(r.type));
    SetText(row.TAN_ID, id);
    SetText(row.MEE_EREDMENY, r.value);
    SetText(row.MO_ID, r.model);
    row.MEE_GAZ = r.gas;
    ASSERT_EQ(0, Db().NewRec(22, row, row.kRecNo));
    if (r.factory == nullptr) continue;
    dbs::noxknaplo::GYARI_ADAT factory{};
    SetText(factory.GYA_ID, std::string("G") + r.id);
    SetText(factory.MEE_ID, r.id);
    SetText(factory.GYA_ERTEK, r.factory);
    ASSERT_EQ(0, Db().NewRec(22, factory, factory.kRecNo));
  }
  TfrmElsoForgPrint print(shared.get());
  ASSERT_TRUE(print.Prepare(id));
  const report::Page& page = print.qRep->Prepare().pages.at(0);
  auto texts = [&page](const char* element) {
    std::vector<std::string> out;
    for (const report::Item* item : page.ItemsOf(element)) out.push_back(item->text);
    return out;
  };
  EXPECT_EQ((std::vector<std::string>{lambdaName, "Alapjárati fordulatszám", "CO alapjáraton", lambdaName}),
            texts("QRDBText1"));
  EXPECT_EQ((std::vector<std::string>{"0,97-1,03", "750-850", "0,1-0,3", "1"}), texts("QRDBText2"));
  // Only the first row has a gas value (an empty text prints nothing): the empty own value of the
  // type-04 gas result keeps its factory value off the page.
  EXPECT_EQ((std::vector<std::string>{"1,00"}), texts("QRDBText3"));
  const auto overlays = page.ItemsOf("qrlL");
  ASSERT_EQ(2u, overlays.size()) << "only the two lambda rows";
  EXPECT_EQ("l", overlays[0]->text);
  EXPECT_EQ("Symbol", overlays[0]->font.name);
  EXPECT_EQ(QString(QChar(0x03BB)), report::TextToQt(overlays[0]->font, overlays[0]->text));
  EXPECT_NE(nullptr, page.FindText("BENZINES TANÚSÍTVÁNY ELSŐ FORGALOMBA HELYEZÉSHEZ"));

  // A colour the table does not hold stops the print with one window.
  SetText(c.PLASZ_ID, Code(99));
  ASSERT_EQ(0, Db().ModRec(22, c, c.kRecNo, dbs::noxknaplo::TANUSITVANY::Fld::TAN_ID));
  vcl::MessageBoxService::Instance().Reset();
  EXPECT_FALSE(print.Prepare(id));
  const auto& boxes = vcl::MessageBoxService::Instance().Records();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ("Tanúsítvány nyomtatás", boxes[0].caption);
}

}  // namespace elsoforg_test
