// The instrument host on an engineer's own data, the steps its walks share: a client typed on
// frame 1, a make and model on frame 3 and a vehicle of both on frame 2, then the vehicle's test
// on frame 0; every value typed as an engineer types it.
#pragma once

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
#include <functional>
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

namespace hostwalk {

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
public:
  // When set, runs on each filled frame just before a step presses its save, with `save` pressing
  // it as the step does; the step then presses it again itself.
  std::function<void(QWidget* frame, const std::string& what, const std::function<void()>& save)> beforeSave;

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
    if (beforeSave) beforeSave(f, "új ügyfél mentése", [f] { Press(f, "tbDataSetPost1"); });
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
    if (beforeSave) beforeSave(f, "új gépjármű mentése", [f] { Press(f, "tbDataSetPost1"); });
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

}  // namespace hostwalk
