// The first-registration page on the demo station, offscreen: the demo vehicle found, a petrol log
// chosen, its first sheet reserved, the factory data typed and saved with recording billing and
// receipt services; the rows the save wrote, the refusals that write nothing, the rights of the
// three actions, and the printout of the saved certificate on its prepared page.
#include <dlfcn.h>

#include <QApplication>

#include "DbIds/FixedIds.h"
#include "SheetHolder.h"
#include "ElsoForgStation.h"
#include "PrintCentreServices.h"
#include "Report/Printers.h"
#include "QelCliStl/FncLoader.h"
#include "QelDbApi/QelDbFunctions.h"
#include "TfraPrintMain.h"
#include "Vcl/ListView.h"
#include "dm_PrintMain.h"

namespace elsoforg_test {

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
  const Case cases[] = {{0, true, true, true},   {23, false, true, true}, {88, false, true, true},
                        {24, true, false, true}, {89, true, false, true}, {25, true, true, false},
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
    if (Text(r.TAN_ID) == kCertificate)
      written.push_back(Text(r.MTIP_ID).substr(21) + (r.MEE_GAZ ? "g " : " ") + Text(r.MEE_EREDMENY));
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
  EXPECT_EQ((std::vector<std::string>{"Budapest", "Járműfelügyeleti Osztály", "D0001T0001", "TÜNDÉR", "T3 125"}), bold);
  // The authority is named once: its county, the fixed words, then its office.
  std::string paragraph;
  for (const auto& run : print.qrtRich->Runs()) paragraph += run.text;
  EXPECT_NE(std::string::npos, paragraph.find("Budapest-i Közlekedési Felügyelet Járműfelügyeleti Osztály által"))
      << paragraph;
  EXPECT_EQ(paragraph.find("Közlekedési Felügyelet"), paragraph.rfind("Közlekedési Felügyelet")) << paragraph;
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
  for (const CompleteCase& c :
       {CompleteCase{1, "900-800", false}, CompleteCase{1, "800-900", true}, CompleteCase{2, "0,90-0,50", false},
        CompleteCase{2, "0,50-0,90", true}, CompleteCase{3, " ", false}}) {
    SCOPED_TRACE(c.text);
    const std::string kept = grid->Cells(1, c.row);
    grid->SetCells(1, c.row, c.text);
    EXPECT_EQ(c.complete, dm->IsGridComplete());
    grid->SetCells(1, c.row, kept);
  }
}

// The printouts' certificate: the demo's prepared row `id` given a plaque colour and a class.
dbs::noxknaplo::TANUSITVANY GivePlaqueAndClass(DbHandler& db, const char* id) {
  dbs::noxknaplo::TANUSITVANY c{};
  SetText(c.TAN_ID, id);
  EXPECT_EQ(0, db.FindRec(22, c, c.kRecNo, dbs::noxknaplo::TANUSITVANY::Fld::TAN_ID));
  SetText(c.PLASZ_ID, Code(1));
  SetText(c.KVO_ID, Code(2));
  EXPECT_EQ(0, db.ModRec(22, c, c.kRecNo, dbs::noxknaplo::TANUSITVANY::Fld::TAN_ID));
  return c;
}

// A measurement result of the certificate: its type, gas flag, value and grid column, and its
// factory value when it has one.
struct StoredResult {
  const char* id;
  int type;
  char gas;
  const char* value;
  const char* column;
  const char* factory;
};

void StoreResults(DbHandler& db, const char* certificate, const std::vector<StoredResult>& results) {
  for (const StoredResult& r : results) {
    dbs::noxknaplo::MERESI_EREDMENY row{};
    SetText(row.MEE_ID, r.id);
    SetText(row.MTIP_ID, Code(r.type));
    SetText(row.TAN_ID, certificate);
    SetText(row.MEE_EREDMENY, r.value);
    SetText(row.MO_ID, r.column);
    row.MEE_GAZ = r.gas;
    ASSERT_EQ(0, db.NewRec(22, row, row.kRecNo));
    if (r.factory == nullptr) continue;
    dbs::noxknaplo::GYARI_ADAT factory{};
    SetText(factory.GYA_ID, std::string("G") + r.id);
    SetText(factory.MEE_ID, r.id);
    SetText(factory.GYA_ERTEK, r.factory);
    ASSERT_EQ(0, db.NewRec(22, factory, factory.kRecNo));
  }
}

// What a prepared page printed of one element, in order.
std::vector<std::string> TextsOf(const report::Page& page, const char* element) {
  std::vector<std::string> out;
  for (const report::Item* item : page.ItemsOf(element)) out.push_back(item->text);
  return out;
}

// Results of certificate 812 as a table of printed rows: consecutive values of one type share a
// row, separated ones do not; the lambda rows get their overlay; other types and results of a
// grid column the page has no place for never print; a factory value of its own replaces the
// result's unless that is empty.
TEST_F(ElsoForgPage, ThePrintoutMergesConsecutiveResultsOfATypeAndMarksTheLambdaRows) {
  const char* id = "00000000000000000000812";
  dbs::noxknaplo::TANUSITVANY c = GivePlaqueAndClass(Db(), id);
  const std::string lambdaName = std::string(1, static_cast<char>(0xB3)) + " (lambda-légviszony)";
  dbs::noxknaplo::MERES_TIPUS lambda{};
  SetText(lambda.MTIP_ID, Code(9));
  ASSERT_EQ(0, Db().FindRec(22, lambda, lambda.kRecNo, dbs::noxknaplo::MERES_TIPUS::Fld::MTIP_ID));
  SetText(lambda.MTIP_NEV, lambdaName);
  ASSERT_EQ(0, Db().ModRec(22, lambda, lambda.kRecNo, dbs::noxknaplo::MERES_TIPUS::Fld::MTIP_ID));
  StoreResults(Db(), id,
               {
                   {"R01", 9, 0, "0,97-1,03", "", nullptr},
                   {"R02", 9, 1, "1,00", "", nullptr},
                   {"R03", 4, 0, "750-850", "", nullptr},
                   {"R04", 4, 1, "", "", "777"},
                   {"R05", 9, 0, "9", "M1", nullptr},
                   {"R06", 10, 0, "5", "", nullptr},
                   {"R07", 5, 0, "0,3", "", "0,1-0,3"},
                   {"R08", 9, 0, "1", "", nullptr},
               });
  TfrmElsoForgPrint print(shared.get());
  ASSERT_TRUE(print.Prepare(id));
  const report::Page& page = print.qRep->Prepare().pages.at(0);
  const auto texts = [&page](const char* element) { return TextsOf(page, element); };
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

// A first registration the instrument library's frame stored names each row's grid column: the
// factory interval or its alternative, the normal run's value, prints as the factory data, the gas
// run's value as the gas operation's, whatever the row's gas flag; an evaluation column prints nothing.
TEST_F(ElsoForgPage, AFrameStoredFirstRegistrationPrintsItsRowsByTheirColumns) {
  namespace columns = ids::noxkmuszer::MUSZERTAN_OSZLOPOK;
  const char* id = "00000000000000000000812";
  GivePlaqueAndClass(Db(), id);
  // Idle speed given by its factory interval, its CO by the normal run's value, the raised idle
  // CO of a gas vehicle by its factory interval (a gas result) and the gas run's value.
  StoreResults(Db(), id,
               {
                   {"R01", 4, 0, "750-850", columns::kFactoryLimit, "750-850"},
                   {"R02", 4, 0, "", columns::kNormalValue, nullptr},
                   {"R03", 4, 1, "", columns::kGasValue, nullptr},
                   {"R04", 5, 0, "", columns::kFactoryLimit, ""},
                   {"R05", 5, 0, "0,20", columns::kNormalValue, nullptr},
                   {"R06", 5, 0, "Rendben", columns::kNormalEvaluation, nullptr},
                   {"R07", 8, 1, "0,1-0,3", columns::kFactoryLimit, "0,1-0,3"},
                   {"R08", 8, 1, "0,10", columns::kGasValue, nullptr},
               });
  TfrmElsoForgPrint print(shared.get());
  ASSERT_TRUE(print.Prepare(id));
  const report::Page& page = print.qRep->Prepare().pages.at(0);
  EXPECT_EQ((std::vector<std::string>{"Alapjárati fordulatszám", "CO alapjáraton", "CO emelt alapjáraton"}),
            TextsOf(page, "QRDBText1"));
  EXPECT_EQ((std::vector<std::string>{"750-850", "0,20", "0,1-0,3"}), TextsOf(page, "QRDBText2"));
  EXPECT_EQ((std::vector<std::string>{"0,10"}), TextsOf(page, "QRDBText3"));
}

}  // namespace elsoforg_test

namespace elsoforg_test {

// The printout saved as a PDF and read back: the accented title and the sheet survive.
TEST_F(ElsoForgPage, ThePrintoutsPdfKeepsTheAccents) {
  Fill();
  dm->aNyomtatExecute();
  ASSERT_EQ(1u, billed.size());
  TfrmElsoForgPrint print(shared.get());
  ASSERT_TRUE(print.Prepare(kCertificate));
  const std::string pdf = station.File() + ".elsoforg.pdf";
  report::SavePdf(print.qRep->Prepare(), pdf);
  std::string utf8;
  ASSERT_EQ(0, qeltest::RunCapturing("/usr/bin/pdftotext", {"-layout", pdf, "-"}, utf8)) << utf8;
  // The tool writes UTF-8; the program's texts are Windows-1250.
  const std::string text = vcl::FromQt(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
  EXPECT_NE(std::string::npos, text.find("BENZINES TANÚSÍTVÁNY ELSŐ FORGALOMBA HELYEZÉSHEZ")) << text;
  EXPECT_NE(std::string::npos, text.find("B0000010")) << text;
  EXPECT_NE(std::string::npos, text.find("Járműfelügyeleti Osztály")) << text;
  std::filesystem::remove(pdf);
}

// A printout that cannot run says so to its caller, which then tells the clerk where to reprint:
// no printer and no PDF target, previewed or printed; with the PDF target it prints to the file.
TEST_F(ElsoForgPage, APrintoutWithoutAnyTargetSaysItDidNotRun) {
  Fill();
  dm->aNyomtatExecute();
  ASSERT_EQ(1u, billed.size());
  TfrmElsoForgPrint print(shared.get());
  report::Printers& printers = report::Printers::Instance();
  printers.SetTestPrinters({});
  EXPECT_FALSE(print.PrintCertificate(kCertificate, false));
  EXPECT_FALSE(print.PrintCertificate(kCertificate, true));
  qeltest::TempDir out("elsoforgpdf");
  printers.SetTestPrinters({}, 0, true);
  printers.SetPdfFolder(out.Path("nyomtatas"));
  std::string chosen;
  printers.SetPdfFileChooser([&](const std::string& suggested) { return chosen = suggested; });
  EXPECT_TRUE(print.PrintCertificate(kCertificate, false));
  printers.SetPdfFileChooser(nullptr);
  printers.SetPdfFolder({});
  printers.LeaveTestMode();
  // The name is the system's text; the file on disk carries it in UTF-8.
  EXPECT_FALSE(chosen.empty());
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(out.Path("nyomtatas")))
    files += entry.path().extension() == ".pdf" ? 1 : 0;
  EXPECT_EQ(1, files);
}

// Which filled page may be saved: every field, the sheet held, a validity, a complete grid or an
// empty one with the qualification "without technical inspection".
TEST_F(ElsoForgPage, SavingNeedsEveryFieldTheHeldSheetAValidityAndAGrid) {
  Fill();
  ASSERT_TRUE(dm->UpdateSaveState(false));
  auto qualification = [this](int code) {
    for (size_t i = 0; i < dm->Minositesek.size(); ++i)
      if (Text(dm->Minositesek[i].MIN_ID) == Code(code))
        for (int item = 0; item < frame->cbFelulvizsgalatMinositese->ItemCount(); ++item)
          if (frame->cbFelulvizsgalatMinositese->ItemObject(item) == static_cast<int32_t>(i))
            frame->cbFelulvizsgalatMinositese->SetItemIndex(item);
  };
  vcl::TStringGrid* grid = frame->sgTechnikaiAdatok;
  auto setGrid = [grid](const std::vector<std::string>& cells) {
    for (int r = 1; r < grid->RowCount(); ++r) grid->SetCells(1, r, cells[static_cast<size_t>(r - 1)]);
  };
  std::vector<std::string> filled;
  for (int r = 1; r < grid->RowCount(); ++r) filled.push_back(grid->Cells(1, r));
  const std::vector<std::string> empty(filled.size(), "");
  struct Case {
    const char* name;
    std::function<void()> spoil;
    bool ready;
  };
  const Case cases[] = {
      {"filled", [] {}, true},
      {"no clerk", [this] { frame->ebUgyintezo->SetText(""); }, false},
      {"no issuer", [this] { frame->ebFelulvizsgalatVegzo->SetText(""); }, false},
      {"no work sheet", [this] { frame->meMunkalapszam->SetText(""); }, false},
      {"no odometer", [this] { frame->meKMOraallas->SetText(""); }, false},
      {"no colour", [this] { frame->cbPlakettSzin->SetItemIndex(-1); }, false},
      {"no log", [this] { frame->cbNaplo->SetItemIndex(-1); }, false},
      {"the sheet not held", [this] { dm->FoglaltIglap = "B0000011"; }, false},
      {"no validity", [this] { frame->laErv->setText("__.__.__"); }, false},
      {"a row missing", [&] { grid->SetCells(1, 2, ""); }, false},
      {"an empty grid", [&] { setGrid(empty); }, false},
      {"an empty grid without technical inspection", [&] { setGrid(empty), qualification(3); }, true},
      {"a part grid without technical inspection", [&] { grid->SetCells(1, 2, ""), qualification(3); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string clerk = frame->ebUgyintezo->Text(), issuer = frame->ebFelulvizsgalatVegzo->Text();
    const std::string sheet = dm->FoglaltIglap, validity = vcl::FromQt(frame->laErv->text());
    const int colour = frame->cbPlakettSzin->ItemIndex(), log = frame->cbNaplo->ItemIndex();
    const int kind = frame->cbFelulvizsgalatMinositese->ItemIndex();
    c.spoil();
    EXPECT_EQ(c.ready, dm->UpdateSaveState(true));
    EXPECT_EQ(c.ready, dm->aNyomtat->Enabled());
    frame->ebUgyintezo->SetText(clerk);
    frame->ebFelulvizsgalatVegzo->SetText(issuer);
    frame->meMunkalapszam->SetText("12345678");
    frame->meKMOraallas->SetText("00000012");
    frame->cbPlakettSzin->SetItemIndex(colour);
    frame->cbNaplo->SetItemIndex(log);
    frame->cbFelulvizsgalatMinositese->SetItemIndex(kind);
    dm->FoglaltIglap = sheet;
    frame->laErv->setText(vcl::ToQt(validity));
    setGrid(filled);
  }
}

// Gas vehicles of classes 8 and 9 and hybrids of class 9 pick their plaque colour by hand.
TEST_F(ElsoForgPage, TheColourComboOpensForGasClassesEightAndNineAndHybridsOfNine) {
  Fill();
  const struct {
    int fuel, cls;
    bool open;
  } cases[] = {{5, 8, true}, {5, 9, true}, {5, 7, false}, {8, 9, true}, {8, 8, false}, {1, 9, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.fuel) + "/" + std::to_string(c.cls));
    SetText(dm->Context->Gepjarmu_.HA_ID, Code(c.fuel));
    SetText(dm->Context->Gepjarmu_.KVO_ID, Code(c.cls));
    dm->ShowVehicleData();
    EXPECT_EQ(c.open, frame->cbPlakettSzin->isEnabled());
  }
}

TEST_F(ElsoForgPage, ASheetHeldElsewhereIsAskedForAndAFailedSaveOrCancelKeepsTheSheetHeld) {
  qeltest::ChildProcess child("hold-sheet", {station.File(), "B0000011"});
  ASSERT_EQ('L', child.Receive()) << child.Wait();
  Fill();
  ASSERT_EQ("B0000010", dm->FoglaltIglap);
  TdmShared second;
  second.SetConnection(station.Connect(clitest::kAdminName, clitest::kAdminPassword));
  for (int kind : {21, 22, 23}) ASSERT_EQ(0, second.GetDbHandler()->OpenDb(kind));
  TTanusitvanyBase there(&second);
  std::string holder;
  auto othersCanLock = [&](const char* sheet) {
    const bool free = there.LockSheetCertificate(sheet, holder) == 0;
    if (free) there.UnlockSheetCertificate(sheet);
    return free;
  };

  vcl::MessageBoxService::Instance().Reset();
  vcl::MessageBoxService::Instance().Script({vcl::IDCANCEL});
  ASSERT_TRUE(Choose(frame->cbIgazololapSzam, "B0000011"));
  dm->cbIgazololapSzamChange();
  const auto& boxes = vcl::MessageBoxService::Instance().Records();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ("Foglalt igazolólap!", boxes[0].caption);
  EXPECT_NE(std::string::npos, boxes[0].text.find(std::string("már ") + clitest::kAdminName + " használja"));
  EXPECT_EQ("B0000010", dm->FoglaltIglap);
  EXPECT_EQ("B0000010", frame->cbIgazololapSzam->Text());
  EXPECT_FALSE(othersCanLock("B0000010"));

  // Retry once the other workplace let go: the new sheet is held, the previous one free.
  vcl::MessageBoxService::Instance().Reset();
  vcl::MessageBoxService::Instance().SetAnswerer([&child](const vcl::MessageBoxRecord&) {
    child.Send('R');
    EXPECT_EQ('U', child.Receive());
    return vcl::IDRETRY;
  });
  ASSERT_TRUE(Choose(frame->cbIgazololapSzam, "B0000011"));
  dm->cbIgazololapSzamChange();
  EXPECT_EQ("B0000011", dm->FoglaltIglap);
  EXPECT_TRUE(othersCanLock("B0000010"));
  EXPECT_FALSE(othersCanLock("B0000011"));

  // A failed save keeps the sheet; leaving the page lets it go.
  dm->UpdateSaveState(true);
  invoiceResult = 10015;
  EXPECT_EQ(10015, dm->Save());
  EXPECT_EQ("B0000011", dm->FoglaltIglap);
  EXPECT_FALSE(othersCanLock("B0000011"));
  dm->LeaveFrame(nullptr);
  EXPECT_EQ("", dm->FoglaltIglap);
  EXPECT_TRUE(othersCanLock("B0000011"));
  child.Send('Q');
  EXPECT_EQ(0, child.Wait());
}

// The logs offered to the demo petrol vehicle, one change of the demo station per case.
struct LogCase {
  const char* name;
  std::function<void(DbHandler&)> change;
  std::vector<std::string> offered;
};
template <typename Row, typename Field>
void ChangeRows(DbHandler& db, int kind, const std::vector<std::string>& ids, char (Row::*key)[24], Field field,
                const std::function<void(Row&)>& change) {
  for (const std::string& id : ids) {
    Row row{};
    SetText(row.*key, id);
    ASSERT_EQ(0, db.FindRec(kind, row, Row::kRecNo, field)) << id;
    change(row);
    ASSERT_EQ(0, db.ModRec(kind, row, Row::kRecNo, field)) << id;
  }
}
const std::vector<std::string> kPetrolCertificates = {"00000000000000000000811", "00000000000000000000812",
                                                      "00000000000000000000813", "00000000000000000000814",
                                                      "00000000000000000000815"};
const std::vector<std::string> kPetrolSheets = {"00000000000000000001011", "00000000000000000001012",
                                                "00000000000000000001013", "00000000000000000001014",
                                                "00000000000000000001015"};
// The demo petrol fuel given one sheet type only.
void OnlySheetType(DbHandler& db, int type) {
  using Row = dbs::noxknaplo::HAJT_IGLAP;
  Row key{};
  SetText(key.HA_ID, Code(1));
  std::vector<Row> rows;
  ASSERT_EQ(0, db.FindList(22, key, rows, Row::kRecNo, Row::Fld::HA_ID));
  for (size_t i = 0; i < rows.size(); ++i) {
    Row row = key;
    ASSERT_EQ(0, db.DelRec(22, row, Row::kRecNo, Row::Fld::HA_ID));
  }
  Row only = key;
  SetText(only.IGT_ID, Code(type));
  ASSERT_EQ(0, db.NewRec(22, only, Row::kRecNo));
}
const std::vector<LogCase>& LogCases() {
  using Naplo = dbs::noxknaplo::NAPLO;
  using Tan = dbs::noxknaplo::TANUSITVANY;
  using Leiro = dbs::noxkrakt::KESZLET_LEIRO;
  static const std::vector<LogCase> cases = {
      {"TheOpenPetrolLog", [](DbHandler&) {}, {"B0501231000126"}},
      {"AClosedLogIsNotOffered",
       [](DbHandler& db) {
         ChangeRows<Naplo>(db, 22, {"00000000000000000000702"}, &Naplo::NAP_ID, Naplo::Fld::NAP_ID,
                           [](Naplo& n) { SetText(n.NAA_ID, Code(2)); });
       },
       {}},
      {"ALogWhoseCertificatesAreAllUsedIsNotOffered",
       [](DbHandler& db) {
         ChangeRows<Tan>(db, 22, kPetrolCertificates, &Tan::TAN_ID, Tan::Fld::TAN_ID,
                         [](Tan& t) { SetText(t.TAN_ALVAZSZAM, "USED"); });
       },
       {}},
      {"ALogWithOneBlankCertificateLeftIsOffered",
       [](DbHandler& db) {
         ChangeRows<Tan>(db, 22, {kPetrolCertificates.begin(), kPetrolCertificates.end() - 1}, &Tan::TAN_ID,
                         Tan::Fld::TAN_ID, [](Tan& t) { SetText(t.TAN_ALVAZSZAM, "USED"); });
       },
       {"B0501231000126"}},
      {"SheetsInTheIssuedStoreAreNotOnHand",
       [](DbHandler& db) {
         ChangeRows<Leiro>(db, 23, kPetrolSheets, &Leiro::KEL_ID, Leiro::Fld::KEL_ID,
                           [](Leiro& l) { SetText(l.RAK_ID, Code(5)); });
       },
       {}},
      {"SheetsOfQuantityZeroAreNotOnHand",
       [](DbHandler& db) {
         ChangeRows<Leiro>(db, 23, kPetrolSheets, &Leiro::KEL_ID, Leiro::Fld::KEL_ID,
                           [](Leiro& l) { l.KEL_MENNYI = 0; });
       },
       {}},
      {"AFuelWhoseOnlySheetTypeIs08TakesBothKindsOfLog",
       [](DbHandler& db) { OnlySheetType(db, 8); },
       {"B0501231000126", "D0501231000126"}},
      {"AFuelWhoseOnlySheetTypeIsDieselTakesTheDieselLog",
       [](DbHandler& db) { OnlySheetType(db, 2); },
       {"D0501231000126"}},
      {"AnOpenPetrolLogWithoutCertificatesIsNotOffered",
       [](DbHandler& db) {
         Naplo empty{};
         SetText(empty.NAP_ID, "00000000000000000000799");
         SetText(empty.NAT_ID, Code(1));
         SetText(empty.NAA_ID, Code(1));
         SetText(empty.NAP_SZAM, "B0501231000999");
         ASSERT_EQ(0, db.NewRec(22, empty, Naplo::kRecNo));
       },
       {"B0501231000126"}},
  };
  return cases;
}
class LogList : public ElsoForgPage, public ::testing::WithParamInterface<size_t> {};

TEST_P(LogList, OffersOpenLogsOfTheFuelWithABlankCertificateOnASheetOnHand) {
  const LogCase& c = LogCases()[GetParam()];
  ASSERT_EQ(0, Db().BeginTransaction());
  c.change(Db());
  ASSERT_EQ(0, Db().EndTransaction(!HasFatalFailure()));
  if (HasFatalFailure()) return;
  ASSERT_EQ(0, dm->Refresh(true));
  ASSERT_EQ(0, dm->Refresh(false));
  dm->aFindRszExecute();
  std::vector<std::string> offered;
  for (int i = 0; i < frame->cbNaplo->ItemCount(); ++i) offered.push_back(frame->cbNaplo->ItemText(i));
  EXPECT_EQ(c.offered, offered);
}
INSTANTIATE_TEST_SUITE_P(Cases, LogList, ::testing::Range<size_t>(0, LogCases().size()),
                         [](const auto& info) { return std::string(LogCases()[info.param].name); });

// The chosen log's number gives the validity's sheet kind (B petrol, D diesel, anything else none)
// and a use of 03 or higher counts as 02; the page shows the issue date and the validity's end, or
// without a validity the empty date and one window.
TEST_F(ElsoForgPage, TheLogsNumberAndTheVehiclesUseChooseTheValidity) {
  Fill();
  TTanusitvanyBase::Gepjarmu& vehicle = dm->Context->Gepjarmu_;
  const int year = std::atoi(std::to_string(vehicle.GJ_FORGALOMBA).substr(0, 4).c_str());
  const struct {
    const char* log;
    std::string kind;
  } logs[] = {{"B0501231000126", Code(1)}, {"D0501231000126", Code(2)}, {"b0501231000126", ""}, {"X0501231000126", ""}};
  const struct { int use, read; } uses[] = {{1, 1}, {2, 2}, {3, 2}, {5, 2}};
  // Every validity of the fuel is made one of use 02, so only a use read as 02 finds one.
  std::vector<dbs::noxknaplo::ERVENYES_KAPCS> validities;
  ASSERT_EQ(0, Db().GetAllRec(22, validities, dbs::noxknaplo::ERVENYES_KAPCS::kRecNo));
  ASSERT_EQ(0, Db().BeginTransaction());
  for (auto& row : validities) {
    if (Text(row.HA_ID) != Text(dm->Context->Hajtoanyag_.HA_ID)) continue;
    SetText(row.SZH_ID, Code(2));
    ASSERT_EQ(
        0, Db().ModRec(22, row, dbs::noxknaplo::ERVENYES_KAPCS::kRecNo, dbs::noxknaplo::ERVENYES_KAPCS::Fld::ERK_ID));
  }
  ASSERT_EQ(0, Db().EndTransaction(true));
  TDateTime now;
  ASSERT_EQ(0, shared->GetServerDateTime(now));
  int found = 0, missing = 0;
  for (const auto& l : logs)
    for (const auto& u : uses) {
      SCOPED_TRACE(std::string(l.log) + " use " + std::to_string(u.use));
      SetText(vehicle.SZH_ID, Code(u.use));
      ValidityResult expected;
      const bool valid = shared->CheckValidity(year, Text(dm->Context->Hajtoanyag_.HA_ID), Text(vehicle.KVO_ID),
                                               Code(u.read), l.kind, Text(vehicle.MKK_ID), expected);
      if (l.kind == Code(1)) {
        EXPECT_EQ(u.read == 2, valid);
      }
      if (l.kind.empty()) {
        EXPECT_FALSE(valid);
      }
      const size_t windows = infos.size();
      dm->ApplyVehicleData(l.log);
      QCoreApplication::processEvents();
      EXPECT_EQ("2026.12.15", vcl::FromQt(frame->laKelt->text()));
      if (valid) {
        ++found;
        EXPECT_EQ(certificate_page::DateText(now, expected.years), vcl::FromQt(frame->laErv->text()));
        EXPECT_EQ(expected.plaqueColour, dm->Context->PlakettSzin);
        EXPECT_EQ(windows, infos.size());
      } else {
        ++missing;
        EXPECT_EQ("__.__.__", vcl::FromQt(frame->laErv->text()));
        EXPECT_EQ("", dm->Context->PlakettSzin);
        EXPECT_EQ(-1, frame->cbPlakettSzin->ItemIndex());
        ASSERT_EQ(windows + 1, infos.size());
        EXPECT_NE(std::string::npos,
                  infos.back().find("Az autóadatok alapján a plakettszín és az évjárat nem meghatározható!"));
      }
    }
  EXPECT_GT(found, 0);
  EXPECT_GT(missing, 0);
}

// Every read of the list failing in turn: a log whose sheet types, logs or certificates cannot be
// read is left out without a window, the rest of the page goes on; once the reads succeed the log
// is back.
TEST_F(ElsoForgPage, AnUnreadableListingLeavesTheLogOutWithoutAWindow) {
  auto* fail = reinterpret_cast<QelDbFn_FailNthRead*>(::dlsym(FncLoader::Instance().module, "QelDbFailNthRead"));
  ASSERT_NE(nullptr, fail);
  ASSERT_EQ(0, dm->Refresh(true));
  ASSERT_EQ(0, dm->Refresh(false));
  dm->aFindRszExecute();
  const std::vector<std::string> all{"B0501231000126"};
  auto offered = [this] {
    std::vector<std::string> out;
    for (int i = 0; i < frame->cbNaplo->ItemCount(); ++i) out.push_back(frame->cbNaplo->ItemText(i));
    return out;
  };
  ASSERT_EQ(all, offered());
  vcl::MessageBoxService::Instance().Reset();
  int leftOut = 0;
  for (int nth = 1; nth <= 40; ++nth) {
    SCOPED_TRACE(nth);
    ASSERT_EQ(0, fail(Db().GetConnection(), nth, 10054));
    EXPECT_EQ(0, dm->FillLogList());
    ASSERT_EQ(0, fail(Db().GetConnection(), 0, 0));
    const std::vector<std::string> got = offered();
    EXPECT_TRUE(got.empty() || got == all) << ::testing::PrintToString(got);
    if (got.empty()) ++leftOut;
  }
  EXPECT_GE(leftOut, 3) << "the sheet types, the logs and the log's certificates each leave it out";
  EXPECT_TRUE(vcl::MessageBoxService::Instance().Records().empty());
  EXPECT_EQ(0, dm->FillLogList());
  EXPECT_EQ(all, offered());
}

}  // namespace elsoforg_test

namespace elsoforg_test {

// The print centre finds the saved certificate under the vehicle and reprints it through the
// first registration's own printout.
TEST_F(ElsoForgPage, ThePrintCentreReprintsASavedCertificate) {
  Fill();
  dm->aNyomtatExecute();
  ASSERT_EQ(1u, billed.size());
  TfrmElsoForgPrint print(shared.get());
  std::vector<std::string> asked;
  PrintCentreServices services;
  services.PrintFirstRegistration = [&](const std::string& id, bool preview) {
    asked.push_back(id + (preview ? " preview" : ""));
    print.PrintCertificate(id, preview);
  };
  TdmPrintMain centre(shared.get());
  centre.SetServices(services);
  TfraPrintMain centreFrame(nullptr, &centre);
  centre.Init();
  // Found by its chassis number; the handlers run directly, the centre's rights are not what this
  // test is about.
  centre.aAlvazKeresExecute();
  vcl::TListView* list = centreFrame.lvTanusitvanyok;
  int row = -1;
  for (int i = 0; i < list->ItemCount(); ++i)
    if (list->SubItem(i, 0) == "B0000010") row = i;
  ASSERT_GE(row, 0);
  EXPECT_EQ("Forgalomba helyezés", list->SubItem(row, list->ColumnCount() - 2));
  list->SetItemIndex(row);
  // The preview is closed as soon as it is up.
  QTimer closer;
  closer.setInterval(5);
  QObject::connect(&closer, &QTimer::timeout, [] {
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
  closer.start();
  centre.aPrint1Execute();
  EXPECT_EQ(std::vector<std::string>{std::string(kCertificate) + " preview"}, asked);
  ASSERT_TRUE(print.qRep->Prepared());
  const report::Page& page = print.qRep->Prepare().pages.at(0);
  EXPECT_NE(nullptr, page.FindText("BENZINES TANÚSÍTVÁNY ELSŐ FORGALOMBA HELYEZÉSHEZ"));
  EXPECT_NE(nullptr, page.FindText("B0000010"));
}

}  // namespace elsoforg_test
