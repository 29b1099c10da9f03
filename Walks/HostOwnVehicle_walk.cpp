// The instrument host on an engineer's own data: a client typed on frame 1, a make and model on
// frame 3 and a vehicle of both on frame 2 (frame 2 shown alone first, as `--frame 2` starts it),
// then that vehicle's tests, certificate, replacements and first registration on frames 0 and
// 4-8, every value typed as an engineer types it (ranges, half dates and letters too), every
// stored row and printout read back, and the host's window within a 1280x800 screen throughout.
#include "OwnVehicleWalk.h"

namespace {

using namespace hostwalk;

// Frames 1 to 3 make the walk's vehicle: frame 2 alone first, then the client, the make and model
// and the vehicle, each read back from the station.
TEST_F(OwnVehicleWalk, FramesOneToThreeMakeAClientAModelAndAVehicleOfBoth) {
  auto window = Start(2);
  ASSERT_NE(nullptr, window);
  QWidget* car = Child(window->Panel(), "frmCar");
  ASSERT_NE(nullptr, car);
  EXPECT_EQ("", Boxed()) << Log(*window);
  walk::ExpectWhole(car, "frame 2 alone");
  ExpectFits(*window, "frame 2 alone");
  // The model pick borrows the catalogue frame, which frame 3 makes: not offered before it.
  EXPECT_TRUE(Child(car, "bKivitelKeres")->isHidden());

  ASSERT_NO_FATAL_FAILURE(TypeClient(*window));
  EXPECT_EQ(
      std::string(kClient) + "|" + kPostalCode + "|" + kTown + "|" + kStreet + "|" + kHouse,
      One(std::string("SELECT UF_NEV, CIM_IRSZAM, CIM_TELEPULES, CIM_KOZTER, CIM_HAZSZAM FROM \"NOXKNAPLO$UGYFEL\" u "
                      "JOIN \"NOXKALAP$CIMEK\" c ON c.CIM_ID || '' = u.CIM_ID || '' WHERE UF_NEV || '' = '") +
          kClient + "'"));
  ASSERT_NO_FATAL_FAILURE(TypeMakeAndModel(*window));
  EXPECT_EQ(std::string(kMake) + "|" + kType + "|" + kModel + "|" + kEngine + "|1398|66",
            One(std::string("SELECT co_name, mo_name1, mo_name2, mo_enginecode, trim(mo_hengerurtartalom), "
                            "trim(mo_teljesitmeny) FROM \"KDB$S_MODEL\" m JOIN \"KDB$S_COMPANY\" c ON "
                            "c.co_id || '' = m.mo_co_id || '' WHERE mo_name1 || '' = '") +
                kType + "'"));
  ASSERT_NO_FATAL_FAILURE(TypeVehicle(*window, kFourStroke));
  EXPECT_EQ(
      std::string(kPlate) + "|" + kChassis + "|" + kMake + "|" + kType + "|" + kModel + "|20210315|" + kEngine + "|" +
          kClient + "|0",
      One(std::string("SELECT GJ_RENDSZAM, GJ_ALVAZSZAM, GJ_GYARTMANY, GJ_TIPUS, GJ_MODELL, GJ_FORGALOMBA, "
                      "GJ_MOTORKOD, UF_NEV, GJUF_VEGE FROM \"NOXKNAPLO$GEPJARMU\" g JOIN \"NOXKNAPLO$GEPJ_UGYFEL\" l "
                      "ON l.GJ_ID || '' = g.GJ_ID || '' JOIN \"NOXKNAPLO$UGYFEL\" u ON u.UF_ID || '' = l.UF_ID || '' "
                      "WHERE GJ_RENDSZAM || '' = '") +
          kPlate + "'"));
  EXPECT_NE("",
            One(std::string("SELECT KDB_ID FROM \"NOXKNAPLO$GEPJARMU\" WHERE GJ_RENDSZAM || '' = '") + kPlate + "'"))
      << "the catalogue model is linked";
  EXPECT_TRUE(CloseHost(*window)) << Log(*window);
}

// Frame 0 on the vehicle: the factory value of the one cell that takes it, typed as an engineer
// types it, then an A1 test closed as passed and one the script answers as not passed, closed as
// failed; both read back.
TEST_F(OwnVehicleWalk, Frame0TestsTheVehicleAsPassedThenAsFailed) {
  auto window = Start(2, PassThenFailScript());
  ASSERT_NE(nullptr, window);
  ASSERT_NO_FATAL_FAILURE(MakeVehicle(*window));
  QWidget* f = OpenA1(*window, kPlate);
  ASSERT_NE(nullptr, f);
  auto* pages = Child<QTabWidget>(f, "PageControl1");
  pages->setCurrentWidget(Child(f, "tsMuszer"));
  auto* grid = Child<vcl::TStringGrid>(f, "qelsgAlap");
  ASSERT_NE(nullptr, grid);
  ASSERT_EQ("Motorhőmérséklet", grid->Cells(0, 2));
  ASSERT_FALSE(grid->DisabledCell(1, 2));
  // A range where one number belongs, a letter, then the factory temperature.
  ExpectCellRefused(grid, 1, 2, "0.97 - 1.03");
  ExpectCellRefused(grid, 1, 2, "8O");
  walk::TypeCell(grid, 1, 2, "80");
  EXPECT_EQ("80,0", grid->Cells(1, 2));
  EXPECT_EQ("", Boxed());
  walk::ExpectWhole(f, "frame 0's measuring page");
  ASSERT_NO_FATAL_FAILURE(MeasureAndClose(*window, f, "tbClose"));
  // The second test: the script answers 3, which only the failed close takes.
  f = OpenA1(*window, kPlate);
  ASSERT_NE(nullptr, f);
  ASSERT_NO_FATAL_FAILURE(
      MeasureAndClose(*window, f, "tbBadClose",
                      "A tanúsítvány megfeleltként nem menthető. A hiba oka a megjegyzésben került rögzítésre.\n",
                      "Biztos, hogy a jármű nem megfelelt?\n"));
  EXPECT_EQ((std::vector<std::string>{"1|00000000000000000000001", "1|00000000000000000000003"}),
            All("SELECT MTT_STATUS, MTT_RESULT FROM \"NOXKNAPLO$MUSZER_TANUSITVANY\" WHERE GJ_ID || '' = " +
                VehicleOf(kPlate) + " ORDER BY MTT_RESULT || ''"));
  EXPECT_TRUE(CloseHost(*window)) << Log(*window);
}

// Frame 4: the vehicle's passed test issued as a certificate with a log, a sheet, a clerk and a
// work-sheet number; the host's save and print callbacks get its id, and the certificate is stored.
TEST_F(OwnVehicleWalk, Frame4IssuesTheVehiclesPassedTest) {
  auto window = Start(2, PassThenFailScript());
  ASSERT_NE(nullptr, window);
  ASSERT_NO_FATAL_FAILURE(MakeVehicle(*window));
  ASSERT_NO_FATAL_FAILURE(PassA1(*window));
  QWidget* f = ChooseFrame(*window, 4, "frmIglapKiadas");
  ASSERT_NE(nullptr, f);
  ASSERT_TRUE(SearchFrame4ByPlate(f, kPlate));
  EXPECT_EQ("", Boxed()) << Log(*window);
  auto* measurements = Child<vcl::TListView>(f, "lvMeresek");
  ASSERT_EQ(1, measurements->ItemCount()) << "the passed test";
  measurements->setFocus();
  measurements->SetItemIndex(0);
  for (const char* name : {"cbNaploSzam", "cbIglapSzam", "cbUgyintezo"}) Choose(Child<vcl::TComboBox>(f, name), 0);
  Type(Child(f, "eMunkalap"), "4711");
  walk::ExpectWhole(f, "frame 4");
  ExpectFits(*window, "frame 4 with its measurement");
  Boxes().Script({vcl::IDYES, vcl::IDYES});
  Press(f, "tbSavePrint");
  TakeBoxes();
  const std::string log = Log(*window);
  EXPECT_NE(std::string::npos, log.find("save callback (")) << log;
  EXPECT_NE(std::string::npos, log.find("print callback (")) << log;
  EXPECT_EQ(std::string(kPlate) + "|4711",
            One(std::string("SELECT TAN_RENDSZAM, TAN_MUNKALAPSZAM FROM \"NOXKNAPLO$TANUSITVANY\" WHERE TAN_RENDSZAM "
                            "|| '' = '") +
                kPlate + "'"));
  EXPECT_TRUE(CloseHost(*window)) << log;
}

// A replacement frame on the walk's vehicle.
struct Replacement {
  uint32_t frame;
  const char* name;
  bool proof;  // a log and its sheet are chosen
};

class OwnReplacementWalk : public OwnVehicleWalk, public ::testing::WithParamInterface<Replacement> {};

// The replacement typed as an engineer types it: the validity after a refused half-typed and
// impossible date, a factory interval in the idle speed's row, a refused letter, the regulation
// limits of the other rows and every row's measured value; saved, its measurement and intervals
// stored against their own rows and its printout carrying each row's typed values.
TEST_P(OwnReplacementWalk, TheReplacementIsSavedAndItsPrintoutCarriesTheTypedValues) {
  const Replacement& r = GetParam();
  auto window = Start(2);
  ASSERT_NE(nullptr, window);
  ASSERT_NO_FATAL_FAILURE(MakeVehicle(*window));
  QWidget* f = ChooseFrame(*window, r.frame, r.name);
  ASSERT_NE(nullptr, f);
  auto* byPlate = f->findChild<vcl::TAction*>("aRegNum");
  ASSERT_TRUE(SearchByKeys([&] { byPlate->Execute(); }, kPlate)) << "no search dialog";
  ASSERT_EQ("", Boxed()) << Log(*window);
  if (r.proof) {
    Pick(f, "cbAgenda", "B0501231000126");
    PickFirst(f, "cbVerifNum");
  }
  PickFirst(f, "cbAdmin");
  Type(Child(f, "meSheetNum"), "12345678");
  Type(Child(f, "meOldNum"), "B000000001");
  Type(Child(f, "meKm"), "45678");
  auto* valid = Child<vcl::TDateEdit>(f, "dtpValid");
  ASSERT_NE(nullptr, valid);
  ExpectDateRefused(valid, "2");
  ExpectDateRefused(valid, "20270231");
  const QDate validity = QDate::currentDate().addYears(2);
  Type(valid->Edit(), validity.toString("yyyyMMdd").toStdString());
  QTest::keyClick(valid->Edit(), Qt::Key_Tab);
  EXPECT_EQ("", Boxed());

  auto* grid = Child<vcl::TStringGrid>(f, "sgTech");
  ASSERT_NE(nullptr, grid);
  ASSERT_EQ("Alapjárati fordulatszám", grid->Cells(0, 1)) << walk::GridText(grid);
  walk::TypeCell(grid, 1, 1, "800 - 900");
  EXPECT_EQ("800-900", grid->Cells(1, 1)) << "the factory interval in its mask's form";
  ExpectCellRefused(grid, 3, 2, "O,2");
  // The idle speed's value beside its factory interval, which stays; each other row's regulation
  // limit (the alternative to a factory interval) and its value.
  const char* limits[] = {nullptr, "0,00-0,50", "0-200", "2500-2800", "0,00-0,30", "0,970-1,030"};
  const char* values[] = {"850", "0.2", "120", "2650", "0,1", "1"};
  const char* shown[] = {"850", "0,20", "120", "2650", "0,10", "1,000"};
  for (int row = 1; row < grid->RowCount() && row <= 6; ++row) {
    if (limits[row - 1] != nullptr && !grid->DisabledCell(2, row)) {
      walk::TypeCell(grid, 2, row, limits[row - 1]);
      EXPECT_EQ(limits[row - 1], grid->Cells(2, row)) << grid->Cells(0, row);
    }
    if (grid->DisabledCell(3, row)) continue;
    walk::TypeCell(grid, 3, row, values[row - 1]);
    EXPECT_EQ(shown[row - 1], grid->Cells(3, row)) << grid->Cells(0, row);
  }
  EXPECT_EQ("800-900", grid->Cells(1, 1)) << "a value typed beside the factory interval keeps it";
  EXPECT_EQ("", Boxed());
  walk::ExpectWhole(f, r.name);
  ExpectFits(*window, std::string(r.name) + " with its grid typed");

  hostwalk::PreviewCloser printouts(station.DataDir());
  Boxes().Script({vcl::IDYES});
  Press(f, "tbSavePrint");
  EXPECT_EQ("Biztosan menteni kívánja a tanúsítványt?\n", Boxed()) << Log(*window);
  ASSERT_EQ(1u, printouts.texts.size()) << "the printout is previewed";
  walk::ExpectWhole(printouts.docs, r.name);
  // The printout, as pdftotext reads it (UTF-8): each row with what was typed into it.
  const std::string printed = printouts.texts[0];
  for (const char* text :
       {"800-900", "850", "0,00-0,50", "2500-2800", "0,970-1,030", "0,20", "2650", "0,10", "1,000", kPlate})
    EXPECT_NE(std::string::npos, printed.find(win1250::ToUtf8(text))) << text << "\n" << printed;
  EXPECT_NE(std::string::npos, printed.find(validity.toString("yyyy.MM.dd.").toStdString())) << printed;
  // The measured values stored with the certificate.
  const std::vector<std::string> stored =
      All("SELECT MEE_EREDMENY FROM \"NOXKNAPLO$MERESI_EREDMENY\" r JOIN \"NOXKNAPLO$TANUSITVANY\" t ON t.TAN_ID || '' "
          "= r.TAN_ID || '' WHERE TAN_RENDSZAM || '' = '" +
          std::string(kPlate) + "' AND MEE_EREDMENY || '' <> ''");
  for (const char* value : {"850", "0,20", "2650", "0,10", "1,000"})
    EXPECT_NE(stored.end(), std::find(stored.begin(), stored.end(), value)) << value;
  // Each interval typed is stored against its own row's result: the factory one (kind 1) with the
  // idle speed's value, a regulation limit (kind 2) with the raised idle speed's.
  const auto intervalOf = [&](const char* interval) {
    return All(
        "SELECT ADF_ID, MTIP_ID, MO_ID, MEE_EREDMENY FROM \"NOXKNAPLO$GYARI_ADAT\" g JOIN "
        "\"NOXKNAPLO$MERESI_EREDMENY\" r ON r.MEE_ID || '' = g.MEE_ID || '' WHERE GYA_ERTEK || '' = '" +
        std::string(interval) + "'");
  };
  EXPECT_EQ((std::vector<std::string>{"00000000000000000000001|00000000000000000000004|00000000000000000000003|850"}),
            intervalOf("800-900"));
  EXPECT_EQ((std::vector<std::string>{"00000000000000000000002|00000000000000000000007|00000000000000000000003|2650"}),
            intervalOf("2500-2800"));
  EXPECT_TRUE(CloseHost(*window)) << Log(*window);
}

INSTANTIATE_TEST_SUITE_P(Frames, OwnReplacementWalk,
                         ::testing::Values(Replacement{5, "frmIglapPot", true}, Replacement{6, "frmPlakettPot", false}),
                         [](const ::testing::TestParamInfo<Replacement>& info) {
                           return std::string(info.param.name);
                         });

// Frame 7: the vehicle's first registration with a log, a sheet, the clerk, the numbers and every
// technological value typed; saved and its printout previewed.
TEST_F(OwnVehicleWalk, Frame7RegistersTheVehicleFirst) {
  auto window = Start(2);
  ASSERT_NE(nullptr, window);
  ASSERT_NO_FATAL_FAILURE(MakeVehicle(*window));
  QWidget* f = ChooseFrame(*window, 7, "frmElsoForg");
  ASSERT_NE(nullptr, f);
  auto* byPlate = f->findChild<vcl::TAction*>("aRegNum");
  ASSERT_TRUE(SearchByKeys([&] { byPlate->Execute(); }, kPlate)) << "no search dialog";
  ASSERT_EQ("", Boxed()) << Log(*window);
  Pick(f, "cbAgenda", "B0501231000126");
  PickFirst(f, "cbVerifNum");
  PickFirst(f, "cbAdmin");
  Type(Child(f, "meSheetNum"), "12345678");
  Type(Child(f, "meKm"), "12");
  auto* grid = Child<vcl::TStringGrid>(f, "sgTech");
  ASSERT_NE(nullptr, grid);
  ASSERT_GT(grid->RowCount(), 2) << Log(*window);
  ExpectCellRefused(grid, 1, 1, "8oo");
  walk::FillGrid(grid);
  EXPECT_EQ("", Boxed()) << walk::GridText(grid);
  walk::ExpectWhole(f, "frmElsoForg");
  ExpectFits(*window, "frame 7 with its grid typed");
  hostwalk::PreviewCloser printouts(station.DataDir());
  Boxes().Script({vcl::IDYES});
  Press(f, "tbSavePrint");
  EXPECT_EQ("Biztosan menteni kívánja a tanúsítványt?\n", Boxed()) << Log(*window);
  ASSERT_EQ(1u, printouts.texts.size()) << "the printout is previewed";
  walk::ExpectWhole(printouts.docs, "frmElsoForg");
  EXPECT_NE(std::string::npos, printouts.texts[0].find(kPlate)) << printouts.texts[0];
  // The one-byte flag holds the number itself.
  EXPECT_EQ("\x01", One(std::string("SELECT TAN_ELSOFORG FROM \"NOXKNAPLO$TANUSITVANY\" WHERE TAN_RENDSZAM || '' = '") +
                        kPlate + "'"));
  EXPECT_TRUE(CloseHost(*window)) << Log(*window);
}

// Frame 8: the walk's four-stroke vehicle is refused in a box one reads whole; a two-stroke one of
// the same make, typed on frame 2, is tested and closed as passed.
TEST_F(OwnVehicleWalk, Frame8RefusesTheFourStrokeVehicleAndTestsATwoStrokeOne) {
  auto window = Start(2);
  ASSERT_NE(nullptr, window);
  ASSERT_NO_FATAL_FAILURE(MakeVehicle(*window));
  const VehicleKind twoStroke{kTwoStrokePlate, kTwoStrokeChassis, "0 Katalizátor nélküli", "6 Kétütemű, keverékolajos",
                              "Benzines, kétütemű"};
  ASSERT_NO_FATAL_FAILURE(TypeVehicle(*window, twoStroke));
  QWidget* f = ChooseFrame(*window, 8, "frmTwoStroke");
  ASSERT_NE(nullptr, f);
  auto* byPlate = f->findChild<vcl::TAction*>("aRegNum");
  // The search comes back after a refused vehicle, for the engineer to choose again.
  std::vector<std::string> refused;
  int searched = 0;
  ShowCounter shows("frmGepjarmuKereses");
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    auto* filter = dialog != nullptr ? dialog->findChild<QLineEdit*>("eFilter") : nullptr;
    // Each showing of the search is answered once.
    if (filter == nullptr || searched >= shows.count || searched >= 2) return;
    if (searched == 1) refused = TakeBoxes();
    filter->setFocus();
    filter->selectAll();
    QTest::keyClicks(filter, searched++ == 0 ? kPlate : kTwoStrokePlate);
    walk::Settle(300);
    QTest::keyClick(filter, Qt::Key_Return);
  });
  answer.start(50);
  byPlate->Execute();
  answer.stop();
  EXPECT_EQ(2, searched);
  ASSERT_EQ(1u, refused.size());
  EXPECT_EQ(0u, refused[0].find("Az Ön által kiválasztott gépjármű nem kétütemű")) << refused[0];
  ASSERT_EQ("", Boxed()) << Log(*window);
  const auto combo = [&](const char* name) { return f->findChild<vcl::TComboBox*>(name); };
  Choose(combo("cbTanAdo"), 0);
  Type(Child(f, "meGjKmSzamlalo"), "23456");
  Choose(combo("cbDbAzon"), 0);
  auto* checks = Child<vcl::TListView>(f, "lvSzubjektiv");
  checks->setFocus();
  for (int i = 0; i < checks->ItemCount(); ++i) {
    checks->SetItemIndex(i);
    for (int n = 0; n < 3 && checks->ItemStateIndex(i) == 1; ++n) QTest::keyClick(checks, Qt::Key_Space);
  }
  auto* pages = Child<QTabWidget>(f, "PageControl1");
  pages->setCurrentWidget(Child(f, "tsMuszer"));
  Choose(combo("cbVakuum"), 0);
  Choose(combo("cbFHP"), 0);
  ASSERT_EQ("", Boxed()) << Log(*window);
  auto* grid = Child<vcl::TStringGrid>(f, "qelsgAlap");
  ASSERT_NE(nullptr, grid);
  ExpectCellRefused(grid, 2, 1, "12OO");
  walk::TypeCell(grid, 2, 1, "1200");
  walk::TypeCell(grid, 2, 2, "0.5");
  EXPECT_EQ("1200", grid->Cells(2, 1));
  EXPECT_EQ("0,5", grid->Cells(2, 2).substr(0, 3));
  walk::ExpectWhole(f, "frmTwoStroke");
  ExpectFits(*window, "frame 8 on its measuring page");
  QTest::mouseClick(Child<QToolButton>(f, "tbBegin"), Qt::LeftButton);
  ASSERT_EQ("", Boxed()) << Log(*window);
  Boxes().Script({vcl::IDYES});
  Press(f, "tbClose");
  EXPECT_EQ("Biztosan lezárja a mérést?\n", Boxed());
  EXPECT_EQ("1|00000000000000000000001",
            One("SELECT MTT_STATUS, MTT_RESULT FROM \"NOXKNAPLO$MUSZER_TANUSITVANY\" WHERE GJ_ID || '' = " +
                VehicleOf(kTwoStrokePlate)));
  EXPECT_TRUE(CloseHost(*window)) << Log(*window);
}

}  // namespace
