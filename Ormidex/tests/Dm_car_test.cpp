// The vehicle data module and frame of frame type 2, driven as a clerk drives them: browsing in
// identifier order with the current owner, the code lists and their narrowing, the save chain in
// its order, owner history written with the vehicle, the lock against a second workplace, the
// catalogue's model pick and car-data link, and the rights of the twelve actions.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <utility>

#include "CarFixture.h"
#include "ChildProcess.h"
#include "RegistryLocks.h"
#include "FailureLoop.h"
#include "TdmKdb.h"
#include "VehicleNarrowingCases.h"
#include "Vcl/Actions.h"
#include "Vcl/Application.h"
#include "Vcl/StringGrid.h"

namespace ormidextest {
namespace {

using Texts = std::vector<std::string>;

// A masked edit's value reads blanks where nothing is filled.
std::string Trimmed(const vcl::TEdit* edit) {
  const std::string t = edit->Text();
  const size_t first = t.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : t.substr(first, t.find_last_not_of(' ') - first + 1);
}

// A workplace that saves the editable vehicle again and again, its owner switching between two
// clients, until it is killed; it says 'S' after its first save.
int SaveOwnersForever(qeltest::ChildProcess& self, const std::vector<std::string>& args) {
  static int argc = 1;
  static char name[] = "car-saver";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  vcl::Application::SetTestMode(true);
  int32_t connection = 0;
  if (clitest::Connect(args[0], kCarClerk, 22, "NOXKNAPLO", &connection, kCarClerkPassword) != 0) return 2;
  dmSharedModule = new TdmSharedModule();
  int handle = connection;
  dmSharedModule->SetDbHandler(handle);
  std::unique_ptr<QWidget> frame(kvq::FrameRows()[KVQ_FRAME_CAR].construct());
  kvq::FrameRows()[KVQ_FRAME_CAR].prepareOnCreate(frame.get());
  TdmCar* dm = dmCar;
  for (int i = 0; i < 20 && dm->gepjarmu.GJ_ID != kEditable; ++i) dm->GoNext();
  if (dm->gepjarmu.GJ_ID != kEditable) return 3;
  bool other = false;
  for (int round = 0;; ++round) {
    dm->DataSetEdit1->Execute();
    if (dm->state != TdmCar::stEdit) return 4;
    other = !other;
    dm->SetOwnerPicker([other](std::string& id) {
      id = other ? "U02" : "U01";
      return true;
    });
    dm->aUgyfelkeres->Execute();
    dm->DataSetPost1->Execute();
    if (dm->state != TdmCar::stBrowse) return 5;
    if (round == 0) self.Send('S');
  }
}
const bool kSaveOwnersForever = qeltest::RegisterChildRole("save-car-owners", SaveOwnersForever);

// Fills every required field of a vehicle the clerk types in full (owner chosen separately).
void TypeComplete(TfrmCar& f, const char* plate) {
  using Typed = std::pair<vcl::TEdit*, const char*>;
  using Chosen = std::pair<vcl::TComboBox*, const char*>;
  const Typed first[] = {
      {f.meRendszam, plate}, {f.eGyartEv, "2010"}, {f.eAlvazszam, "VIN9001"}, {f.eMotorszam, "MOT9001"}};
  // In this order: fuel narrows the classes, the class the mixtures and classifications.
  const Chosen lists[] = {{f.cbJarmufajta, "Személygépkocsi"},  {f.cbHajtoanyag, "Benzin"}, {f.cbKVO, "4 Euro 4"},
                          {f.cbKivitel, "11 Befecskendezéses"}, {f.cbUzem, "Normál"},       {f.cbHasznalat, "Magán"}};
  const Typed then[] = {
      {f.eForgalombahelyez, "20100315"}, {f.meLbbTomeg, "1700"}, {f.meVol, "1598"}, {f.mePower, "74"}};
  for (const auto& [edit, text] : first) CarTest::Type(edit, text);
  for (const auto& [combo, text] : lists) CarTest::Choose(combo, text);
  for (const auto& [edit, text] : then) CarTest::Type(edit, text);
  // Make, type, model and engine code come from the catalogue's model.
  f.Module()->TakeModel("MO1");
}

TEST_F(CarTest, BrowsesInIdentifierOrderWithTheCurrentOwnerAndStopsAtBothEnds) {
  std::vector<std::string> plates = {dm->gepjarmu.GJ_RENDSZAM};
  for (int i = 0; i < 7; ++i) {
    ASSERT_TRUE(dm->GoNext());
    plates.push_back(dm->gepjarmu.GJ_RENDSZAM);
  }
  const Texts forward = {"ABC123", "BCD234", "XYZ999", "EDIT101", "ENDED12", "DELTA13", "NULLA14", "NULLA14"};
  EXPECT_EQ(forward, plates);
  ASSERT_TRUE(dm->GoFirst());
  ASSERT_TRUE(dm->GoPrior());
  EXPECT_EQ("ABC123", dm->gepjarmu.GJ_RENDSZAM);

  struct Case {
    const char* plate;
    const char* owner;
    const char* payer;
    const char* settlement;
  } cases[] = {
      {"ABC123", "Alfa Kft.", "Magánszemély", "Budapest"},
      {"XYZ999", "", "", ""},                   // the open link names a client that is not there
      {"ENDED12", "", "", ""},                  // every link has ended
      {"DELTA13", "Delta Zrt.", "", "Szeged"},  // an inactive payer type shows none
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plate);
    GoTo(c.plate);
    EXPECT_EQ(c.owner, frame->eTulaj->Text());
    EXPECT_EQ(c.payer, frame->ebBefizTip->Text());
    EXPECT_EQ(c.settlement, frame->eHelyseg->Text());
  }
}

TEST_F(CarTest, ShowsDatesOfZeroEmptyAndNumbersOfZeroAsZero) {
  GoTo("NULLA14");
  EXPECT_EQ("", Trimmed(frame->eGyartEv));
  EXPECT_EQ("", Trimmed(frame->eForgalombahelyez));
  EXPECT_EQ("0", Trimmed(frame->meLbbTomeg));
  EXPECT_EQ("0", Trimmed(frame->meVol));
  EXPECT_EQ("0", Trimmed(frame->mePower));
  EXPECT_EQ(-1, frame->cbHajtoanyag->ItemIndex());
  GoTo("EDIT101");
  // The date shows through the mask with dots and reads back as the same number.
  EXPECT_EQ("2010.03.15", frame->eForgalombahelyez->EditText());
  dm->ReadForm();
  EXPECT_EQ(20100315, dm->gepjarmu.GJ_FORGALOMBA);
  EXPECT_EQ("Benzin", frame->cbHajtoanyag->Text());
  EXPECT_EQ("4 Euro 4", frame->cbKVO->Text());
  EXPECT_EQ("11 Befecskendezéses", frame->cbKivitel->Text());
}

TEST_F(CarTest, AnEmptyTableShowsAnEmptyFrameOnEveryMove) {
  ASSERT_TRUE(registrytest::EmptyTable(host.connection, "NOXKNAPLO", "GEPJARMU", "GJ_ID"));
  for (bool (TdmCar::*move)() : {&TdmCar::GoFirst, &TdmCar::GoNext, &TdmCar::GoPrior, &TdmCar::GoLast}) {
    EXPECT_TRUE((dm->*move)());
    EXPECT_EQ("", dm->gepjarmu.GJ_ID);
    EXPECT_EQ("", Trimmed(frame->meRendszam));
    EXPECT_EQ("0", Trimmed(frame->mePower));
  }
  // Nothing shown, nothing to lock.
  dm->DataSetEdit1->Execute();
  EXPECT_EQ(TdmCar::stBrowse, dm->state);
  EXPECT_EQ(-1, dm->lockNo);
}

TEST_F(CarTest, FuelAndClassNarrowTheirListsEachEntryOnce) {
  dm->DataSetInsert1->Execute();
  // The table the station's vehicle page passes as well.
  for (const mdtest::VehicleNarrowingCase& c : mdtest::VehicleNarrowingCases()) {
    SCOPED_TRACE(c.name);
    Choose(frame->cbHajtoanyag, c.fuel);
    EXPECT_EQ(c.classes, dm->ItemTexts(TdmCar::kClass));
    EXPECT_EQ(static_cast<int>(c.classes.size()), frame->cbKVO->ItemCount());
    EXPECT_EQ(-1, frame->cbKVO->ItemIndex());
    if (c.cls == nullptr) continue;
    Choose(frame->cbKVO, c.cls);
    EXPECT_EQ(c.mixtures, dm->ItemTexts(TdmCar::kMixture));
    EXPECT_EQ(c.classifications, dm->ItemTexts(TdmCar::kClassification));
    // A narrowing clears the selections it rebuilt.
    EXPECT_EQ(-1, frame->cbKivitel->ItemIndex());
    EXPECT_EQ(-1, frame->cbUzem->ItemIndex());
  }
  Choose(frame->cbHajtoanyag, "Benzin");
  Choose(frame->cbKVO, "4 Euro 4");
  // A class chosen without a fuel keeps the kinds and lists the classifications stored without both.
  const Texts mixtures = dm->ItemTexts(TdmCar::kMixture);
  dm->FilterMixturesAndClassifications(0, -1);
  EXPECT_EQ(mixtures, dm->ItemTexts(TdmCar::kMixture));
  EXPECT_EQ(Texts{}, dm->ItemTexts(TdmCar::kClassification));
}

TEST_F(CarTest, CodePositionsAndIdsStayInsideTheirLists) {
  struct Case {
    int list;
    int position;
    const char* id;
  } cases[] = {{TdmCar::kFuel, 0, "HA1"}, {TdmCar::kFuel, 2, "HA3"}, {TdmCar::kFuel, 3, ""},
               {TdmCar::kFuel, -1, ""},   {TdmCar::kKind, 1, "F2"},  {10999, 0, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.list) + "/" + std::to_string(c.position));
    EXPECT_EQ(c.id, dm->CodeAt(c.list, c.position));
  }
  EXPECT_EQ(1, dm->IndexOfCode(TdmCar::kFuel, "HA2"));
  EXPECT_EQ(-1, dm->IndexOfCode(TdmCar::kFuel, "ha2"));
  EXPECT_EQ(-1, dm->IndexOfCode(10999, "HA2"));
  // The fixed lists are filled once a frame: a later showing adds nothing.
  kvq::FrameRows()[KVQ_FRAME_CAR].refresh(frame.get());
  EXPECT_EQ(3, frame->cbHajtoanyag->ItemCount());
}

TEST_F(CarTest, TheSaveChainStopsAtItsFirstFailingRuleInOrder) {
  const std::string ownerQuestion = "Menti tulajdonos adatok nélkül a jármű adatokat?";
  const std::string fuelMessage =
      "A jármű beállított hajtóanyaga nem azonos a hozzárendelt autóadat hajtóanyagával!\nA jármű nem menthető!";
  struct Case {
    const char* name;
    std::function<void(TfrmCar&)> change;
    bool owner;  // an owner picked; else a name shown without a client, answered by `answer`
    int answer;
    Texts boxes;
    bool saved;
  };
  // clang-format off
  const Case cases[] = {
      {"no owner, No", [](TfrmCar&) {}, false, vcl::IDNO, {ownerQuestion}, false},
      {"no owner, Yes", [](TfrmCar&) {}, false, vcl::IDYES, {ownerQuestion}, true},
      {"an incomplete year", [](TfrmCar& f) { Type(f.eGyartEv, "201"); }, true, 0, {"A megadott adat nem megfelelő!"},
       false},
      {"a blank in the chassis number", [](TfrmCar& f) { Type(f.eAlvazszam, "VIN 01"); }, true, 0,
       {"Az alvázszám nem megengedett karaktereket tartalmaz!"}, false},
      {"an accented capital in the chassis number", [](TfrmCar& f) { Type(f.eAlvazszam, "VINÁ01"); }, true, 0,
       {"Az alvázszám nem megengedett karaktereket tartalmaz!"}, false},
      {"a hyphen in the engine number", [](TfrmCar& f) { Type(f.eMotorszam, "MOT-01"); }, true, 0,
       {"A motorszám nem megengedett karaktereket tartalmaz!"}, false},
      {"no model (saved)", [](TfrmCar& f) { f.Module()->gepjarmu.KDB_ID.clear(); }, true, 0,
       {"Nem található a hozzerendelt modell."}, true},
      {"no maker", [](TfrmCar& f) { f.Module()->gepjarmu.KDB_ID = "MO9"; }, true, 0,
       {"Nem található a hozzerendelt gyártó."}, false},
      {"a petrol fuel on a diesel maker", [](TfrmCar& f) { f.Module()->gepjarmu.KDB_ID = "MO2"; }, true, 0,
       {fuelMessage}, false},
      {"a station's diesel maker", [](TfrmCar& f) { f.Module()->gepjarmu.KDB_ID = "SMO1"; }, true, 0, {fuelMessage},
       false},
      {"the last day of this month", [](TfrmCar& f) { Type(f.eForgalombahelyez, "20240630"); }, true, 0, {}, true},
      {"the first day of the next month", [](TfrmCar& f) { Type(f.eForgalombahelyez, "20240701"); }, true, 0,
       {"A forgalomba helyezés nem lehet nagyobb az aktuális dátumnál."}, false},
      {"made two years after the registration", [](TfrmCar& f) { Type(f.eGyartEv, "2012"); }, true, 0, {}, true},
      {"made three years after the registration", [](TfrmCar& f) { Type(f.eGyartEv, "2013"); }, true, 0,
       {"A gyártási év maximum 2 évvel lehet nagyobb az első forgalomba helyezés événél."}, false},
  };
  // clang-format on
  dm->SetOwnerPicker([](std::string& id) {
    id = "U01";
    return true;
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t before = Vehicles().size();
    dm->GoFirst();
    dm->DataSetInsert1->Execute();
    if (c.owner)
      dm->aUgyfelkeres->Execute();
    else
      Type(frame->eTulaj, "Névtelen");
    TypeComplete(*frame, "NEW1");
    c.change(*frame);
    ASSERT_TRUE(dm->CanPost());
    vcl::MessageBoxService::Instance().Reset();
    if (!c.owner) vcl::MessageBoxService::Instance().Script({c.answer});
    dm->DataSetPost1->Execute();
    Texts texts;
    for (const auto& box : Boxes()) texts.push_back(box.text);
    EXPECT_EQ(c.boxes, texts);
    EXPECT_EQ(before + (c.saved ? 1 : 0), Vehicles().size());
    // A save that stops keeps the entry going with what was typed (the date rules included).
    EXPECT_EQ(c.saved ? TdmCar::stBrowse : TdmCar::stInsert, dm->state);
    if (!c.saved) {
      EXPECT_EQ("NEW1", Trimmed(frame->meRendszam));
    }
    if (dm->state == TdmCar::stInsert) dm->DataSetCancel1->Execute();
    // A second "Mentés" after a save cannot insert the vehicle again.
    dm->DataSetPost1->Execute();
    EXPECT_EQ(before + (c.saved ? 1 : 0), Vehicles().size());
  }
}

TEST_F(CarTest, MassCapacityAndPowerRefuseZeroAndAcceptBlanks) {
  const std::pair<const char*, bool> cases[] = {{"", true}, {"0", false}, {"00000", false}, {"1", true}};
  for (const auto& [text, ok] : cases) {
    SCOPED_TRACE(std::string("'") + text + "'");
    Type(frame->meLbbTomeg, text);
    Type(frame->meVol, text);
    Type(frame->mePower, text);
    EXPECT_EQ(ok, frame->meLbbTomegQelOnValidate());
    EXPECT_EQ(ok, frame->meVolQelOnValidate());
    EXPECT_EQ(ok, frame->mePowerQelOnValidate());
  }
}

// The first registration typed by keys as a clerk types it: a half-typed or impossible date is
// refused at once with the kit's box, the field gets back the date it held, and the clerk goes on.
TEST_F(CarTest, AFirstRegistrationThatIsNoDateIsRefusedWhereItIsTyped) {
  GoTo("EDIT101");
  dm->DataSetEdit1->Execute();
  frame->resize(900, 700);
  frame->show();
  frame->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
  QelCustomMaskEdit* first = frame->eForgalombahelyez;
  const std::string held = first->Text();
  ASSERT_FALSE(held.empty());
  const struct {
    const char* name;
    const char* keys;
    bool refused;
  } cases[] = {{"the thirty-first of February", "20210231", true},
               {"a month that is not in the year", "20211301", true},
               {"the year alone", "2021", true},
               {"a real day", "20210315", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vcl::MessageBoxService::Instance().Reset();
    const std::string before = first->Text();
    first->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(first, c.keys);
    QTest::keyClick(first, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_NE(first, QApplication::focusWidget()) << "the clerk goes where he went";
    if (c.refused) {
      ASSERT_EQ(1u, Boxes().size());
      EXPECT_EQ("A megadott adat nem megfelelő!", Boxes()[0].text);
      EXPECT_EQ(before, first->Text());
    } else {
      EXPECT_TRUE(Boxes().empty());
      EXPECT_EQ(c.keys, first->Text());
    }
  }
  dm->DataSetCancel1->Execute();
}

TEST_F(CarTest, SavesWriteTheVehicleWithItsOwnerHistoryInOneTransaction) {
  // A new vehicle with an owner: one row and one current link, stamped by the workplace clock.
  g_carWorkplaceNow = kCarNow + 77;
  dm->DataSetInsert1->Execute();
  vcl::MessageBoxService::Instance().Reset();
  dm->SetOwnerPicker([](std::string& id) {
    id = "U02";
    return true;
  });
  dm->aUgyfelkeres->Execute();
  EXPECT_EQ("Béta Bt.", frame->eTulaj->Text());
  EXPECT_EQ("Cég", frame->ebBefizTip->Text());
  TypeComplete(*frame, "NEW2");
  // The engine code keeps its blanks.
  Type(frame->eMotorkod, " Z16 ");
  dm->DataSetPost1->Execute();
  EXPECT_TRUE(Boxes().empty());
  ASSERT_EQ(TdmCar::stBrowse, dm->state);
  const std::string id = dm->gepjarmu.GJ_ID;
  ASSERT_EQ(23u, id.size());
  EXPECT_EQ("NEW2", Trimmed(frame->meRendszam));
  const Texts link = {Links(id).at(0)[2], Links(id).at(0)[3], Links(id).at(0)[4]};
  EXPECT_EQ((Texts{"U02", std::to_string(kCarNow + 77), "0"}), link);
  EXPECT_EQ(1u, Links(id).size());
  EXPECT_EQ(" Z16 ", Rows("NOXKNAPLO", "GEPJARMU", {"GJ_MOTORKOD"}).back()[0]);

  // The same owner again writes no link; another owner ends the current one and starts its own.
  struct Case {
    const char* name;
    const char* owner;
    size_t links;
  } cases[] = {{"the same owner", "U02", 1}, {"another owner", "U01", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_carWorkplaceNow += 100;
    dm->DataSetEdit1->Execute();
    ASSERT_EQ(TdmCar::stEdit, dm->state);
    const std::string owner = c.owner;
    dm->SetOwnerPicker([owner](std::string& chosen) {
      chosen = owner;
      return true;
    });
    dm->aUgyfelkeres->Execute();
    dm->DataSetPost1->Execute();
    EXPECT_EQ(TdmCar::stBrowse, dm->state);
    EXPECT_EQ(-1, dm->lockNo);
    EXPECT_EQ(c.links, Links(id).size());
  }
  int current = 0;
  for (const Texts& row : Links(id)) {
    if (row[4] == "0") {
      ++current;
      EXPECT_EQ("U01", row[2]);
    } else {
      EXPECT_EQ(std::to_string(g_carWorkplaceNow), row[4]);
    }
  }
  EXPECT_EQ(1, current);
}

TEST_F(CarTest, ALongCatalogueMakeIsShownAndStoredCutToItsWidth) {
  GoTo("EDIT101");
  dm->DataSetEdit1->Execute();
  // The maker's name has 20 characters; the make keeps 15, the type and model 30.
  ASSERT_TRUE(dm->TakeModel("MO3"));
  EXPECT_EQ("Hosszúnevű Gyár", frame->eGyartmany->Text());
  EXPECT_EQ("ABCDEFGHIJKLMNOPQRSTUVWXY", frame->eMotorkod->Text());
  dm->DataSetPost1->Execute();
  ASSERT_EQ(TdmCar::stBrowse, dm->state);
  for (const Texts& v : Vehicles()) {
    if (v[0] == kEditable) {
      EXPECT_EQ("Hosszúnevű Gyár", v[2]);
    }
  }
  EXPECT_EQ("MO3", dm->gepjarmu.KDB_ID);
}

TEST_F(CarTest, AnUpdateOfAVanishedVehicleWritesNothingAndKeepsEditing) {
  GoTo("EDIT101");
  dm->DataSetEdit1->Execute();
  ASSERT_EQ(101, dm->lockNo);
  ASSERT_TRUE(registrytest::DeleteRow(host.connection, "NOXKNAPLO", "GEPJARMU", "GJ_ID", {{"GJ_ID", kEditable}}));
  Type(frame->meRendszam, "GONE1");
  const size_t before = Vehicles().size();
  dm->DataSetPost1->Execute();
  ASSERT_FALSE(Boxes().empty());
  EXPECT_NE(std::string::npos, Boxes().back().text.find("Az adat nem található az adatbázisban!"));
  EXPECT_EQ(TdmCar::stEdit, dm->state);
  EXPECT_EQ(101, dm->lockNo);
  EXPECT_EQ(before, Vehicles().size());
}

TEST_F(CarTest, EditIsRefusedWhileAnotherWorkplaceHoldsTheVehicle) {
  GoTo("EDIT101");
  registrytest::ExpectEditWaitsForTheHolder(
      *dm, {host.station.File(), "GEPJARMU", 101},
      "Az gépjármű adatai nem módosíthatóak, mert " + std::string(clitest::kAdminName) + " már szerkeszti azokat!",
      [this] { return frame->meRendszam->isEnabled(); });
}

TEST_F(CarTest, CancelRestoresTheStoredVehicleOrTheFirstAndReleasesTheLock) {
  GoTo("EDIT101");
  dm->DataSetEdit1->Execute();
  Type(frame->meRendszam, "TYPED1");
  dm->DataSetCancel1->Execute();
  EXPECT_EQ(TdmCar::stBrowse, dm->state);
  EXPECT_EQ(-1, dm->lockNo);
  EXPECT_EQ("EDIT101", Trimmed(frame->meRendszam));
  EXPECT_FALSE(frame->meRendszam->isEnabled());
  registrytest::ExpectLockFree({host.station.File(), "GEPJARMU", 101});

  // A new vehicle's cancel shows the first vehicle and writes nothing, an owner picked included.
  const size_t before = Vehicles().size();
  dm->DataSetInsert1->Execute();
  dm->SetOwnerPicker([](std::string& id) {
    id = "U01";
    return true;
  });
  dm->aUgyfelkeres->Execute();
  Type(frame->meRendszam, "TYPED2");
  dm->DataSetCancel1->Execute();
  EXPECT_EQ("ABC123", Trimmed(frame->meRendszam));
  EXPECT_EQ(before, Vehicles().size());
}

TEST_F(CarTest, HideAsksOnlyWithTypedDataAndNoKeepsTheFrameAndItsLock) {
  struct Case {
    const char* name;
    bool edit;
    bool clear;
    int answer;
    bool hidden;
    size_t boxes;
  } cases[] = {{"browsing", false, false, vcl::IDNO, true, 0},
               {"editing, every field emptied", true, true, vcl::IDNO, true, 0},
               {"editing with data, No", true, false, vcl::IDNO, false, 1},
               {"editing with data, Yes", true, false, vcl::IDYES, true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vcl::MessageBoxService::Instance().Reset();
    frame->show();
    GoTo("EDIT101");
    if (c.edit) dm->DataSetEdit1->Execute();
    if (c.clear) frame->ClearControls();
    vcl::MessageBoxService::Instance().Script({c.answer});
    const bool closed = kvq::FrameRows()[KVQ_FRAME_CAR].closeRequest(frame.get());
    EXPECT_EQ(c.hidden, closed);
    EXPECT_EQ(c.hidden, frame->isHidden());
    EXPECT_EQ(c.boxes, Boxes().size());
    if (c.boxes == 1) {
      EXPECT_EQ("Az ablak bezárásával az eddig felvitt adatok elvesznek. Folytatja?", Boxes()[0].text);
    }
    EXPECT_EQ(c.edit && !c.hidden ? 101 : -1, dm->lockNo);
    if (dm->state == TdmCar::stEdit) dm->DataSetCancel1->Execute();
  }
}

TEST_F(CarTest, TheModelPickTakesMakeAndModelFromEitherTableAndCountsTheCloseBoxAsCancel) {
  GoTo("EDIT101");
  dm->DataSetEdit1->Execute();
  ASSERT_TRUE(dm->aJarmukeres->Visible());
  struct Case {
    const char* name;
    const char* model;
    const char* make;
    const char* type;
    const char* power;
  } cases[] = {
      {"a station model of a station maker", "SMO1", "Sajátgyártó", "Sajáttípus", "81"},
      {"a factory model", "MO2", "Dieselwerk", "Furgon", "90"},
      // Not found: the vehicle and the frame keep what they had.
      {"a model whose maker is missing", "MO9", "Dieselwerk", "Furgon", "90"},
      {"a model in neither table", "NOPE", "Dieselwerk", "Furgon", "90"},
      {"no model chosen", "", "Dieselwerk", "Furgon", "90"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dm->TakeModel(c.model);
    EXPECT_EQ(c.make, frame->eGyartmany->Text());
    EXPECT_EQ(c.type, frame->eTipus->Text());
    EXPECT_EQ(c.power, Trimmed(frame->mePower));
  }
  EXPECT_EQ("MO2", dm->gepjarmu.KDB_ID);

  // Through the picker: the catalogue frame is borrowed and given back; the close box is Cancel
  // even after an earlier "Rendben".
  TdmKdb* kdb = static_cast<TfraKdb*>(catalogue.get())->Module();
  kdb->Confirmed = true;
  QWidget* home = catalogue->parentWidget();
  bool borrowed = false;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "frmCarImpl" && w->isVisible()) {
        borrowed = catalogue->parentWidget() == w;
        w->close();
      }
  });
  closer.start(20);
  dm->aJarmukeres->Execute();
  closer.stop();
  EXPECT_TRUE(borrowed);
  EXPECT_EQ("Dieselwerk", frame->eGyartmany->Text());
  EXPECT_EQ(home, catalogue->parentWidget());
  EXPECT_FALSE(kdb->aOk->Visible());

  // Without the catalogue frame "Kivitelek" is hidden.
  dm->DataSetCancel1->Execute();
  Open(kCarClerk, false);
  dm->aJarmukeres->Update();
  EXPECT_FALSE(dm->aJarmukeres->Visible());
}

TEST_F(CarTest, TheCatalogueLinkAnswersThroughTheVehiclesModel) {
  ASSERT_NE(nullptr, link);
  std::vector<AutoDataSt> lines;
  link->GetDataList("NO SUCH VEHICLE", lines, false);
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(0, link->SetDataList("NO SUCH VEHICLE", {}));
  EXPECT_FALSE(link->IsAUModell("NO SUCH VEHICLE"));
  // A vehicle without KDB_ID asks the catalogue about no model.
  link->GetDataList("ZZZVUD0000000 000000104", lines, true);
  EXPECT_TRUE(lines.empty());
  // Unattached, it answers nothing.
  ToKdb unattached;
  unattached.GetDataList(kEditable, lines, false);
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(0, unattached.SetDataList(kEditable, {}));
  EXPECT_FALSE(unattached.IsAUModell(kEditable));
  // Attached, a vehicle with its model reaches the catalogue's lines for that model.
  std::vector<AutoDataSt> direct;
  static_cast<TfraKdb*>(catalogue.get())->Module()->GetDataList("MO1", direct, false);
  link->GetDataList(kEditable, lines, false);
  EXPECT_EQ(direct.size(), lines.size());
  // A line of the station's own goes to the vehicle's model, its id from the catalogue's counter.
  EXPECT_EQ(0, link->SetDataList(kEditable, {SDataSt{7, "1.6 16V"}}));
  const std::vector<Texts> stored = Rows("KDB", "S_DATAS", {"DCode", "MO_ID", "DataLine"});
  ASSERT_EQ(1u, stored.size());
  EXPECT_EQ("000000001", stored[0][0].substr(14));
  EXPECT_EQ((Texts{"MO1", "1.6 16V"}), (Texts{stored[0][1], stored[0][2]}));
}

TEST_F(CarTest, EveryActionAsksItsRightAndEachExecuteAsksAgain) {
  struct Case {
    const char* name;
    std::vector<long> rights;
    Texts enabled;  // in browse state
  } cases[] = {
      {"everything",
       AllRights(),
       {"DataSetFirst1", "DataSetPrior1", "DataSetNext1", "DataSetLast1", "DataSetInsert1", "DataSetDelete1",
        "DataSetEdit1", "FindGepjarmu1"}},
      {"browsing only", {48, 49, 50, 51}, {"DataSetFirst1", "DataSetPrior1", "DataSetNext1", "DataSetLast1"}},
      {"edit without browsing", {53, 54, 55}, {"DataSetDelete1", "DataSetEdit1"}},
      {"search alone", {56}, {"FindGepjarmu1"}},
      {"nothing", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string account = std::string("AUTO") + std::to_string(&c - cases);
    MakeClerk(account.c_str(), c.rights);
    frame.reset();
    catalogue.reset();
    frmKdb = nullptr;
    delete dmSharedModule;
    dmSharedModule = nullptr;
    connection = host.station.Connect(account.c_str(), kCarClerkPassword);
    ASSERT_NE(0, connection);
    dmSharedModule = new TdmSharedModule();
    int handle = connection;
    dmSharedModule->SetDbHandler(handle);
    frame.reset(static_cast<TfrmCar*>(kvq::FrameRows()[KVQ_FRAME_CAR].construct()));
    dm = dmCar;
    kvq::FrameRows()[KVQ_FRAME_CAR].prepareOnCreate(frame.get());
    Texts enabled;
    for (vcl::TAction* a : {dm->DataSetFirst1, dm->DataSetPrior1, dm->DataSetNext1, dm->DataSetLast1,
                            dm->DataSetInsert1, dm->DataSetDelete1, dm->DataSetEdit1, dm->DataSetPost1,
                            dm->DataSetCancel1, dm->FindGepjarmu1, dm->aUgyfelkeres, dm->aJarmukeres}) {
      a->Update();
      if (a->Enabled()) enabled.push_back(a->Name());
    }
    EXPECT_EQ(c.enabled, enabled);
    // An execute without its right changes nothing.
    dm->DataSetInsert1Execute();
    EXPECT_EQ(std::count(c.rights.begin(), c.rights.end(), 52) ? TdmCar::stInsert : TdmCar::stBrowse, dm->state);
  }
  // Owner and model picks only while editing, with their rights.
  Open(kCarClerk);
  dm->aUgyfelkeres->Update();
  EXPECT_FALSE(dm->aUgyfelkeres->Enabled());
  GoTo("EDIT101");
  dm->DataSetEdit1->Execute();
  dm->aUgyfelkeres->Update();
  dm->aJarmukeres->Update();
  dm->DataSetPost1->Update();
  dm->DataSetCancel1->Update();
  EXPECT_TRUE(dm->aUgyfelkeres->Enabled());
  EXPECT_TRUE(dm->aJarmukeres->Enabled());
  EXPECT_TRUE(dm->DataSetPost1->Enabled());
  EXPECT_TRUE(dm->DataSetCancel1->Enabled());
}

TEST_F(CarTest, DeleteRemovesTheVehicleWithAllItsOwnerLinksThenShowsTheNext) {
  GoTo("EDIT101");
  vcl::MessageBoxService::Instance().Script({vcl::IDOK});
  dm->DataSetDelete1->Execute();
  EXPECT_EQ("Biztos, hogy törölni akarja a gépjárművet?", Boxes().at(0).text);
  EXPECT_TRUE(Links(kEditable).empty());
  for (const Texts& v : Vehicles()) EXPECT_NE(kEditable, v[0]);
  EXPECT_EQ("ENDED12", dm->gepjarmu.GJ_RENDSZAM);
}

TEST_F(CarTest, AWorkplaceKilledInsideItsSavesLeavesOneCurrentOwner) {
  for (int delay : {0, 3, 7, 15, 40}) {
    SCOPED_TRACE("killed after " + std::to_string(delay) + " ms");
    qeltest::ChildProcess saver("save-car-owners", {host.station.File()});
    ASSERT_EQ('S', saver.Receive()) << saver.Wait();
    QThread::msleep(static_cast<unsigned long>(delay));
    saver.Kill();
    saver.Wait();
    int current = 0;
    for (const Texts& row : Links(kEditable)) current += row[4] == "0" ? 1 : 0;
    EXPECT_EQ(1, current);
    // Its lock went with it: this workplace may edit the vehicle.
    GoTo("EDIT101");
    dm->DataSetEdit1->Execute();
    EXPECT_EQ(TdmCar::stEdit, dm->state);
    dm->DataSetCancel1->Execute();
  }
}

TEST_F(CarTest, AFailingWriteLeavesEveryRowOfTheSaveOrNone) {
  // A new vehicle with an owner, then an edit with a new owner.
  for (const bool edit : {false, true}) {
    SCOPED_TRACE(edit ? "an edit with a new owner" : "a new vehicle with an owner");
    size_t vehiclesBefore = 0, linksBefore = 0;
    qeltest::FailureLoop loop;
    loop.failNth = [this](int nth) { CarFailNthWrite(connection, nth, 10009); };
    loop.operation = [&] {
      vcl::MessageBoxService::Instance().Reset();
      vehiclesBefore = Vehicles().size();
      linksBefore = Rows("NOXKNAPLO", "GEPJ_UGYFEL", {"GJUF_ID"}).size();
      if (edit) {
        GoTo("EDIT101");
        dm->DataSetEdit1->Execute();
      } else {
        dm->GoFirst();
        dm->DataSetInsert1->Execute();
        TypeComplete(*frame, "FAIL1");
      }
      dm->SetOwnerPicker([](std::string& id) {
        id = "U04";
        return true;
      });
      dm->aUgyfelkeres->Execute();
      dm->DataSetPost1->Execute();
      const bool done = dm->state == TdmCar::stBrowse;
      if (!done) dm->DataSetCancel1->Execute();
      return done;
    };
    loop.check = [&](bool completed, int) {
      const size_t links = Rows("NOXKNAPLO", "GEPJ_UGYFEL", {"GJUF_ID"}).size();
      if (edit) {
        // Ending the old link and starting the new one: both or neither.
        EXPECT_EQ(completed ? linksBefore + 1 : linksBefore, links);
        int current = 0;
        for (const Texts& row : Links(kEditable)) current += row[4] == "0" ? 1 : 0;
        EXPECT_EQ(1, current);
      } else {
        EXPECT_EQ(completed ? vehiclesBefore + 1 : vehiclesBefore, Vehicles().size());
        EXPECT_EQ(completed ? linksBefore + 1 : linksBefore, links);
      }
    };
    EXPECT_GT(loop.Run(), 0);
  }
}

TEST_F(CarTest, TheVehicleSearchShowsTheChosenVehicleWithWorkOrdersOff) {
  std::string asked;
  std::string answer = kEditable;
  bool ok = true;
  dm->SetVehiclePicker([&](const std::string& field, std::string& id) {
    asked = field;
    id = answer;
    return ok;
  });
  frame->Alvzszmszerintikeress1->trigger();
  EXPECT_EQ("GJ_ALVAZSZAM", asked);
  EXPECT_EQ("EDIT101", Trimmed(frame->meRendszam));
  EXPECT_EQ("Alfa Kft.", frame->eTulaj->Text());
  // Cancelled: the shown vehicle stays; a vanished one shows an empty frame.
  ok = false;
  frame->Rendszmszerintikeress1->trigger();
  EXPECT_EQ("GJ_RENDSZAM", asked);
  EXPECT_EQ("EDIT101", Trimmed(frame->meRendszam));
  ok = true;
  answer = "-1";
  frame->Rendszmszerintikeress1->trigger();
  EXPECT_EQ("", Trimmed(frame->meRendszam));
  EXPECT_EQ(TdmCar::stBrowse, dm->state);
}

// Frames 3 and 2 through libormidex.so as a host makes them: the vehicle frame shown in the host's
// panel, a vehicle edited under its lock and saved with the tool bar, then hidden; the frame drawn
// to a picture.
TEST_F(CarTest, TheLibraryShowsFrameTwoAndAClerkEditsAVehicleUnderItsLock) {
  const OrmidexFunctions& lib = host.Library();
  ASSERT_EQ(KVQ_OK, lib.KVQ_ConnectToConnection(connection)) << lib.KVQ_GetErrorText();
  const auto panel = static_cast<int32_t>(host.parentHandle);
  ASSERT_EQ(KVQ_OK, lib.KVQ_Init(0, panel, KVQ_FRAME_KDB)) << lib.KVQ_GetErrorText();
  ASSERT_EQ(KVQ_OK, lib.KVQ_Init(0, panel, KVQ_FRAME_CAR)) << lib.KVQ_GetErrorText();
  ASSERT_EQ(KVQ_OK, lib.KVQ_ShowFrame(KVQ_FRAME_CAR)) << lib.KVQ_GetErrorText();
  host.parent->resize(900, 700);
  host.parent->show();
  QWidget* shown = host.parent->findChild<QWidget*>("frmCar");
  ASSERT_NE(nullptr, shown);
  EXPECT_TRUE(shown->isVisible());
  shown->resize(host.parent->size());
  auto* plate = shown->findChild<vcl::TEdit*>("meRendszam");
  auto* power = shown->findChild<vcl::TEdit*>("mePower");
  ASSERT_NE(nullptr, plate);
  EXPECT_EQ("ABC123", Trimmed(plate));
  const auto click = [&](const char* button) {
    auto* b = shown->findChild<QToolButton*>(button);
    ASSERT_NE(nullptr, b) << button;
    vcl::Application::Instance().Idle();
    QTest::mouseClick(b, Qt::LeftButton);
  };
  for (int i = 0; i < 3; ++i) click("tbDataSetNext1");
  EXPECT_EQ("EDIT101", Trimmed(plate));
  click("tbDataSetEdit1");
  EXPECT_TRUE(plate->isEnabled());
  {
    qeltest::ChildProcess other("hold-registry-lock", {host.station.File(), "GEPJARMU", "101"});
    EXPECT_EQ(4, other.Wait());
  }
  power->SetText("80");
  vcl::Application::Instance().Idle();
  shown->grab().save(QString::fromStdString(std::string(ORMIDEX_SCREENSHOT_DIR) + "/car-frame-edit.png"));
  click("tbDataSetPost1");
  EXPECT_FALSE(plate->isEnabled());
  EXPECT_EQ("80", Rows("NOXKNAPLO", "GEPJARMU", {"GJ_ID", "GJ_MOTORTELJ"}).at(3).at(1));
  EXPECT_TRUE(Boxes().empty()) << Boxes()[0].text;
  EXPECT_EQ(KVQ_OK, lib.KVQ_HideFrame(KVQ_FRAME_CAR));
  EXPECT_FALSE(shown->isVisible());
  EXPECT_EQ(KVQ_OK, lib.KVQ_DeInit());
  lib.KVQ_CloseConnection();
}

// A host that logs in again without a new KVQ_Init keeps frames bound to the first connection:
// showing frame 2 then fails once, with the database layer's code and its text with where it was
// raised, for the host to show in one box; the library shows none and the frame stays hidden.
TEST_F(CarTest, AFrameLeftOnAnEarlierLoginFailsItsShowOnceWithTheDatabasesCodeAndText) {
  const OrmidexFunctions& lib = host.Library();
  const auto login = [&] {
    return lib.KVQ_InitConnection(ormidextest::kClientName, clitest::kAdminName, clitest::kAdminPassword, 0);
  };
  ASSERT_EQ(KVQ_OK, login()) << lib.KVQ_GetErrorText();
  const auto panel = static_cast<int32_t>(host.parentHandle);
  ASSERT_EQ(KVQ_OK, lib.KVQ_Init(0, panel, KVQ_FRAME_CAR)) << lib.KVQ_GetErrorText();
  ASSERT_EQ(KVQ_OK, lib.KVQ_ShowFrame(KVQ_FRAME_CAR)) << lib.KVQ_GetErrorText();
  ASSERT_EQ(KVQ_OK, lib.KVQ_HideFrame(KVQ_FRAME_CAR));
  ASSERT_EQ(KVQ_OK, lib.KVQ_CloseConnection());
  ASSERT_EQ(KVQ_OK, login()) << lib.KVQ_GetErrorText();
  vcl::MessageBoxService::Instance().Reset();
  EXPECT_EQ(10015, lib.KVQ_ShowFrame(KVQ_FRAME_CAR));
  const std::string text = lib.KVQ_GetErrorText();
  EXPECT_EQ(0u, text.find("Hibás kapcsolat!")) << text;
  EXPECT_NE(std::string::npos, text.find("DbDescription::Go")) << "where it was raised: " << text;
  EXPECT_TRUE(Boxes().empty()) << Boxes().size() << " boxes, the first: " << Boxes()[0].text;
  QWidget* shown = host.parent->findChild<QWidget*>("frmCar");
  ASSERT_NE(nullptr, shown);
  EXPECT_FALSE(shown->isVisible());
  EXPECT_EQ(KVQ_OK, lib.KVQ_DeInit());
  lib.KVQ_CloseConnection();
}

}  // namespace
}  // namespace ormidextest
