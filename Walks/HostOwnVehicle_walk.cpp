// The instrument host on an engineer's own data: a client typed on frame 1, a make and model on
// frame 3 and a vehicle of both on frame 2 (frame 2 shown alone first, as `--frame 2` starts it),
// then that vehicle's tests, certificate, replacements and first registration on frames 0 and
// 4-8, every value typed as an engineer types it (ranges, half dates and letters too), every
// stored row and printout read back, and the host's window within a 1280x800 screen throughout.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "HostWalk.h"
#include "StationWalk.h"
#include "TypedText.h"
#include "Vcl/Actions.h"
#include "Vcl/Application.h"
#include "Vcl/ComboBox.h"
#include "Vcl/DateEdit.h"
#include "Vcl/ListView.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/MessageBox.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"
#include "WalkStation.h"
#include "Win/CodePage.h"

namespace {

// The walk's own data, with accents wherever a field takes them.
constexpr char kClient[] = "Őrhegyi Ödön Kft.";
constexpr char kPostalCode[] = "7632";
constexpr char kTown[] = "Pécs";
constexpr char kStreet[] = "Űrhajós utca";
constexpr char kHouse[] = "12/B";
constexpr char kMake[] = "Ékes Motor";
constexpr char kType[] = "Ékes Á4";
constexpr char kModel[] = "Á4 1.4 benzin";
constexpr char kEngine[] = "ÉK14";
constexpr char kPlate[] = "EKE411";
constexpr char kChassis[] = "WEKES0000000000A1";
// A two-stroke vehicle of the same make and model for frame 8.
constexpr char kTwoStrokePlate[] = "EKE222";
constexpr char kTwoStrokeChassis[] = "WEKES0000000000B2";

// What a vehicle typed on frame 2 is.
struct VehicleKind {
  const char* plate;
  const char* chassis;
  const char* cls;
  const char* mixture;
  const char* classification;
};
const VehicleKind kFourStroke{kPlate, kChassis, "4 Szabályozott katalizátoros", "1 Négyütemű, külső keverékképzésű",
                              "Benzines, szabályozott katalizátoros"};

// Counts the showings of the top-level widgets of one object name.
class ShowCounter : public QObject {
public:
  explicit ShowCounter(const char* name) : name_(name) { qApp->installEventFilter(this); }
  ~ShowCounter() override { qApp->removeEventFilter(this); }
  int count = 0;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->objectName() == name_) ++count;
    return false;
  }

private:
  QString name_;
};

class OwnVehicleWalk : public hostwalk::HostWalk {
protected:
  void SetUp() override {
    HostWalk::SetUp();
    if (HasFatalFailure()) return;
    // Frame 0 runs in the library, as in the A1 walk.
    ASSERT_TRUE(station.Sql(hostwalk::SqliteStatementOf(hostwalk::Recipe("host-a1"))));
  }

  // The host as `--frame N` starts it, with a script when one is named.
  std::unique_ptr<ormidexhost::HostWindow> Start(uint32_t frame, const std::string& script = {}) {
    station.Env().Set(ormidexhost::kPasswordVariable, demotest::kPassword);
    ormidexhost::HostOptions options;
    options.frame = frame;
    options.script = script;
    // Frame 4 as the station sets it, as `make host` starts it (`--param 4=0`).
    options.params = {{4, "0"}};
    auto window = Host(options);
    if (window == nullptr || !window->Start()) {
      ADD_FAILURE() << "the host did not start on frame " << frame;
      return nullptr;
    }
    return window;
  }
  // Both A1 example scripts in one: the first test passes, the second is taken as not passed.
  std::string PassThenFailScript() {
    const std::string path = station.DataDir() + "/a1-pass-then-fail.txt";
    std::ofstream out(path, std::ios::binary);
    for (const char* example : {"Ormidex/Host/examples/a1-pass.txt", "Ormidex/Host/examples/a1-not-passed.txt"})
      out << std::ifstream(walks::WalkStation::Source(example), std::ios::binary).rdbuf() << "\n";
    return path;
  }
  std::string Boxed() {
    std::string out;
    for (const std::string& text : TakeBoxes()) out += text + "\n";
    return out;
  }
  // The one row a query of the station file answers, in the system's code page; the query's
  // texts in it too (the file holds UTF-8 and compares by the bytes: `|| ''` leaves the collation).
  std::string One(const std::string& query) {
    const std::vector<std::string> rows = station.Rows(win1250::ToUtf8(query));
    return rows.size() == 1 ? win1250::FromUtf8(rows[0], win1250::OnUnmapped::QuestionMark)
                            : "<" + std::to_string(rows.size()) + " rows>";
  }
  std::vector<std::string> All(const std::string& query) {
    std::vector<std::string> rows;
    for (const std::string& row : station.Rows(win1250::ToUtf8(query)))
      rows.push_back(win1250::FromUtf8(row, win1250::OnUnmapped::QuestionMark));
    return rows;
  }
  static std::string VehicleOf(const char* plate) {
    return std::string("(SELECT GJ_ID FROM \"NOXKNAPLO$GEPJARMU\" WHERE GJ_RENDSZAM || '' = '") + plate + "')";
  }

  // A date typed into a field and the field left with Tab: a half-typed or impossible one is
  // refused at once with the kit's box, the field shows what it held, and the focus goes on.
  void ExpectDateRefused(QWidget* field, const std::string& keys) {
    SCOPED_TRACE(keys);
    ASSERT_NE(nullptr, field);
    const auto text = [field] {
      if (auto* date = qobject_cast<vcl::TDateEdit*>(field)) return date->Text();
      if (auto* edit = qobject_cast<vcl::TEdit*>(field)) return edit->Text();
      return std::string("?");
    };
    const std::string before = text();
    QWidget* typed = field->focusProxy() != nullptr ? field->focusProxy() : field;
    Type(typed, keys);
    QTest::keyClick(typed, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(1u, TakeBoxes().size()) << "refused at once with one box";
    EXPECT_EQ(before, text()) << "the field shows what it held";
    EXPECT_NE(typed, QApplication::focusWidget()) << "the focus goes where the engineer sent it";
  }
  // Keys typed into a grid's cell that cannot be read into its form: its hint once, the cell back
  // to what it held.
  void ExpectCellRefused(vcl::TStringGrid* grid, int col, int row, const std::string& keys) {
    SCOPED_TRACE(keys);
    const std::string before = grid->Cells(col, row);
    walk::TypeCell(grid, col, row, keys);
    const std::vector<std::string> boxes = TakeBoxes();
    ASSERT_EQ(1u, boxes.size()) << walk::GridText(grid);
    EXPECT_NE(std::string::npos, boxes[0].find("A cella formája:")) << boxes[0];
    EXPECT_EQ(before, grid->Cells(col, row));
  }

  // Frame 1: "Új ügyfél", the client's name and address typed, the payer type, "Mentés".
  void TypeClient(ormidexhost::HostWindow& window) {
    QWidget* f = ChooseFrame(window, 1, "frmClientHandler");
    ASSERT_NE(nullptr, f);
    Press(f, "tbDataSetInsert1");
    Type(Child(f, "eName"), kClient);
    Type(Child(f, "eIranyitoszam"), kPostalCode);
    Type(Child(f, "eTelepules"), kTown);
    Type(Child(f, "eKozter"), kStreet);
    Type(Child(f, "eHazszam"), kHouse);
    auto* payer = Child<vcl::TComboBox>(f, "cdBefTip");
    ASSERT_NE(nullptr, payer);
    ASSERT_TRUE(walk::ChooseItem(payer, payer->ItemText(payer->ItemCount() - 1)));
    walk::ExpectWhole(f, "frame 1");
    Press(f, "tbDataSetPost1");
    EXPECT_EQ("", Boxed()) << Log(window);
  }

  // Frame 3: under "Ottó motor" a new make, then a new model of it.
  void TypeMakeAndModel(ormidexhost::HostWindow& window) {
    QWidget* f = ChooseFrame(window, 3, "fraKdb");
    ASSERT_NE(nullptr, f);
    auto* tree = Child<QTreeWidget>(f, "trGyartok");
    ASSERT_NE(nullptr, tree);
    const QList<QTreeWidgetItem*> petrol = tree->findItems(vcl::ToQt("Ottó motor"), Qt::MatchExactly);
    ASSERT_EQ(1, petrol.size());
    tree->setCurrentItem(petrol.front());
    walk::Dialogs dialogs;
    dialogs.Expect("frmUjGyartmany", [](QWidget* d) {
      Type(d->findChild<QWidget*>("eName"), kMake);
      walk::ExpectWhole(d, "frmUjGyartmany");
      QTest::mouseClick(d->findChild<QPushButton*>("bOk"), Qt::LeftButton);
    });
    Press(f, "tbUjGyartmany");
    ASSERT_TRUE(dialogs.Done()) << "no new-make dialog";
    EXPECT_EQ("", Boxed()) << Log(window);
    const QList<QTreeWidgetItem*> makes = tree->findItems(vcl::ToQt(kMake), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(1, makes.size()) << "the new make in the tree";
    tree->setCurrentItem(makes.front());
    QApplication::processEvents();
    dialogs.Expect("frmUjModel", [](QWidget* d) {
      for (const auto& [name, keys] : std::vector<std::pair<const char*, const char*>>{{"eTipus", kType},
                                                                                       {"eModel", kModel},
                                                                                       {"eMotorkod", kEngine},
                                                                                       {"eHengerszam", "4"},
                                                                                       {"eUrtartalom", "1398"},
                                                                                       {"eTeljesitmeny", "66"}})
        Type(d->findChild<QWidget*>(name), keys);
      walk::ExpectWhole(d, "frmUjModel");
      QTest::mouseClick(d->findChild<QPushButton*>("bOk"), Qt::LeftButton);
    });
    Press(f, "tbUjKivitel");
    ASSERT_TRUE(dialogs.Done()) << "no new-model dialog";
    EXPECT_EQ("", Boxed()) << Log(window);
    walk::ExpectWhole(f, "frame 3");
  }

  // Frame 2: "Új adat", the owner through "Ügyfelek", the make and model through "Kivitelek",
  // the rest typed and chosen, the first registration after a refused impossible and half-typed
  // one, "Mentés".
  void TypeVehicle(ormidexhost::HostWindow& window, const VehicleKind& v) {
    QWidget* f = ChooseFrame(window, 2, "frmCar");
    ASSERT_NE(nullptr, f);
    Press(f, "tbDataSetInsert1");
    walk::Dialogs dialogs;
    dialogs.Expect("frmClientSearch", [](QWidget* d) {
      auto* name = d->findChild<QLineEdit*>("eName");
      name->setFocus();
      qeltest::TypeText(name, std::string(kClient).substr(0, 6));
      walk::Settle(100);
      walk::ExpectWhole(d, "frmClientSearch");
      QTest::keyClick(name, Qt::Key_Return);
    });
    Press(f, "bTulajkeres");
    ASSERT_TRUE(dialogs.Done()) << "no client search";
    EXPECT_EQ(kClient, Child<vcl::TEdit>(f, "eTulaj")->Text());
    dialogs.Expect("frmCarImpl", TakeFirstModelOf(kMake));
    Press(f, "bKivitelKeres");
    ASSERT_TRUE(dialogs.Done()) << "no model picker";
    EXPECT_EQ(kMake, Child<vcl::TEdit>(f, "eGyartmany")->Text());
    EXPECT_EQ(kType, Child<vcl::TEdit>(f, "eTipus")->Text());
    Type(Child(f, "meRendszam"), v.plate);
    Type(Child(f, "eAlvazszam"), v.chassis);
    Type(Child(f, "eMotorszam"), "MOT0001");
    Type(Child(f, "eGyartEv"), "2021");
    Type(Child(f, "meLbbTomeg"), "1380");
    Pick(f, "cbJarmufajta", "Személygépkocsi");
    Pick(f, "cbHajtoanyag", "Benzin");
    Pick(f, "cbKVO", v.cls);
    Pick(f, "cbHasznalat", "Magáncélú");
    Pick(f, "cbKivitel", v.mixture);
    Pick(f, "cbUzem", v.classification);
    QWidget* first = Child(f, "eForgalombahelyez");
    ExpectDateRefused(first, "20210231");
    ExpectDateRefused(first, "2021");
    Type(first, "20210315");
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_EQ("", Boxed());
    walk::ExpectWhole(f, "frame 2");
    ExpectFits(window, "frame 2 with a vehicle typed");
    Press(f, "tbDataSetPost1");
    EXPECT_EQ("", Boxed()) << Log(window);
  }

  // Frames 1 to 3: the client, the make and model, the vehicle of both.
  void MakeVehicle(ormidexhost::HostWindow& window, const VehicleKind& v = kFourStroke) {
    ASSERT_NO_FATAL_FAILURE(TypeClient(window));
    ASSERT_NO_FATAL_FAILURE(TypeMakeAndModel(window));
    ASSERT_NO_FATAL_FAILURE(TypeVehicle(window, v));
  }

  // Frame 0 up to its measuring page: the vehicle searched by its plate, the first issuer, kind
  // A1, the odometer, the data source, every visual check passed, both ignition modes "Nem mérhető".
  QWidget* OpenA1(ormidexhost::HostWindow& window, const char* plate) {
    QWidget* f = ChooseFrame(window, 0, "frmMuszerTan");
    if (f == nullptr) return nullptr;
    const auto combo = [&](const char* name) { return f->findChild<vcl::TComboBox*>(name); };
    auto* byPlate = f->findChild<QAction*>("pmiRegNum");
    EXPECT_TRUE(SearchByKeys([&] { byPlate->trigger(); }, plate)) << "no search dialog";
    EXPECT_EQ("", Boxed()) << Log(window);
    Choose(combo("cbTanAdo"), 0);
    Choose(combo("cbTanFajta"), combo("cbTanFajta")->findText("A1"));
    Type(f->findChild<QWidget*>("meGjKmSzamlalo"), "45678");
    Choose(combo("cbDbAzon"), combo("cbDbAzon")->findText("AUTODATA01"));
    auto* checks = f->findChild<vcl::TListView*>("lvSzubjektiv");
    checks->setFocus();
    for (int i = 0; i < checks->ItemCount(); ++i) {
      checks->SetItemIndex(i);
      for (int n = 0; n < 3 && checks->ItemStateIndex(i) == 1; ++n) QTest::keyClick(checks, Qt::Key_Space);
    }
    for (const char* name : {"cbVakuum", "cbFHP"}) Choose(combo(name), combo(name)->findText(vcl::ToQt("Nem mérhető")));
    EXPECT_EQ("", Boxed()) << Log(window);
    ExpectFits(window, "frame 0 on its measuring page");
    return f;
  }
  // "Mérés indítása", then the close the script's answer allows ("Megfelelt mérés mentése" or
  // "Sikertelen mérés mentése") and "Igen".
  void MeasureAndClose(ormidexhost::HostWindow& window, QWidget* f, const char* close, const std::string& said = "",
                       const std::string& question = "Biztosan lezárja a mérést?\n") {
    auto* begin = f->findChild<vcl::TAction*>("aBegin");
    ASSERT_NE(nullptr, begin);
    begin->Update();
    ASSERT_TRUE(begin->Enabled()) << Log(window);
    QTest::mouseClick(f->findChild<QToolButton*>("tbBegin"), Qt::LeftButton);
    EXPECT_EQ(said, Boxed()) << Log(window);
    // A test not to be saved as passed closes as failed with the engineer's remark.
    if (!said.empty()) Type(Child(f, "mMegjegyzes"), "Ismételt mérés szükséges.");
    Boxes().Script({vcl::IDYES});
    Press(f, close);
    EXPECT_EQ(question, Boxed()) << Log(window);
  }
  // Frame 0: an A1 test of the vehicle closed as passed.
  void PassA1(ormidexhost::HostWindow& window) {
    QWidget* f = OpenA1(window, kPlate);
    ASSERT_NE(nullptr, f);
    ASSERT_NO_FATAL_FAILURE(MeasureAndClose(window, f, "tbClose"));
  }
};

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
// impossible date, a factory interval in the idle speed's row, a refused letter, the measured
// values of the other rows; saved, its measurement and factory interval stored and its printout
// carrying each row's typed value.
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
  ExpectCellRefused(grid, 2, 2, "O,2");
  // A value in each other row's measured column (the row's alternative to its factory value).
  const char* values[] = {nullptr, "0.2", "120", "2650", "0,1", "1"};
  const char* shown[] = {nullptr, "0,20", "120", "2650", "0,10", "1,000"};
  for (int row = 2; row < grid->RowCount() && row <= 6; ++row) {
    if (grid->DisabledCell(2, row)) continue;
    walk::TypeCell(grid, 2, row, values[row - 1]);
    EXPECT_EQ(shown[row - 1], grid->Cells(2, row)) << grid->Cells(0, row);
  }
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
  for (const char* text : {"800-900", "0,20", "2650", "0,10", "1,000", kPlate})
    EXPECT_NE(std::string::npos, printed.find(win1250::ToUtf8(text))) << text << "\n" << printed;
  EXPECT_NE(std::string::npos, printed.find(validity.toString("yyyy.MM.dd.").toStdString())) << printed;
  // The measured values stored with the certificate.
  const std::vector<std::string> stored =
      All("SELECT MEE_EREDMENY FROM \"NOXKNAPLO$MERESI_EREDMENY\" r JOIN \"NOXKNAPLO$TANUSITVANY\" t ON t.TAN_ID || '' "
          "= r.TAN_ID || '' WHERE TAN_RENDSZAM || '' = '" +
          std::string(kPlate) + "' AND MEE_EREDMENY || '' <> ''");
  for (const char* value : {"0,20", "2650", "0,10", "1,000"})
    EXPECT_NE(stored.end(), std::find(stored.begin(), stored.end(), value)) << value;
  // The factory interval typed is stored against its own row's result, the idle speed's, though
  // the group's grid is read from its last column on and reaches the factory cell first.
  EXPECT_EQ((std::vector<std::string>{"00000000000000000000001|00000000000000000000004|00000000000000000000003"}),
            All("SELECT ADF_ID, MTIP_ID, MO_ID FROM \"NOXKNAPLO$GYARI_ADAT\" g JOIN \"NOXKNAPLO$MERESI_EREDMENY\" r "
                "ON r.MEE_ID || '' = g.MEE_ID || '' WHERE GYA_ERTEK || '' = '800-900'"));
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
