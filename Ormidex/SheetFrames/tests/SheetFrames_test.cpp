// The proof-sheet and plaque replacement frames in the test's own process on the demo station, as
// one table over both profiles: binding, the code lists, the vehicle choice and its lock against
// another workplace's process, the sheet's lock, closing, the completeness check with its
// validators and the technology grid's layout, driven through the frames' controls.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include <QDate>
#include <QLabel>
#include <QTest>
#include <QMenu>
#include <QToolButton>

#include "ChildProcess.h"
#include "DbHandler/DbHandler.h"
#include "FailureLoop.h"
#include "Frame4Station.h"
#include "InstrumentSerialCases.h"
#include "RunTool.h"
#include "KvqFrames.h"
#include "KvqGlobals.h"
#include "LimitModel.h"
#include "ModelBuilder.h"
#include "QelCliStl/FncLoader.h"
#include "QelTest.h"
#include "RdmTanPreview.h"
#include "SheetFrameFixture.h"
#include "SheetFrameHarness.h"
#include "QelTransBase.h"
#include "QelDbApi/QelDbFunctions.h"
#include "SheetFrameStation.h"
#include "PrintServices.h"
#include "Vcl/Actions.h"
#include "Win/DataFolder.h"
#include "Vcl/ComboBox.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/DateEdit.h"
#include "Vcl/EditMask.h"
#include "Vcl/MessageBox.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"
#include "dm_SharedModule.h"
#include "frm_IglapPot.h"
#include "frm_PlakettPot.h"

namespace {

using sheetframe::Control;
using sheetframe::SheetFrameCore;
using sheetframe::SheetFrameForm;
using sheetframe::SheetFrameProfile;
using sheettest::Code;
using sheettest::kDiesel;
using sheettest::kPetrol;

constexpr char kOwnerIncomplete[] = "A gépjárműhöz rendelt ügyfél adatai hiányosan vannak kitöltve!";

using sheettest::ComboItems;
using sheettest::Golden;

class SheetFrames : public sheettest::SheetFrameFixture<int, sheettest::SheetStation> {
protected:
  SheetFrames() : SheetFrameFixture("sheetframes") {}
  std::unique_ptr<SheetFrameForm> NewFrame() override {
    if (Proof()) return std::make_unique<TfrmIglapPot>();
    return std::make_unique<TfrmPlakettPot>();
  }
  bool Proof() const { return GetParam() == 5; }
  // Everything a replacement asks for, on the petrol vehicle's first sheet.
  void FillAll() {
    Choose(kPetrol);
    FillSheetData();
    Type(frame->meKm, "120000");
  }
  // The sheet's data of FillAll: all but the vehicle and its odometer.
  void FillSheetData() {
    Type(frame->meSheetNum, "12345678");
    Type(frame->meOldNum, "B123456789");
    if (Proof()) {
      Pick(frame->cbAgenda, "B0501231000126");
      Pick(frame->cbVerifNum, "B0000010");
    }
    Pick(frame->cbAdmin, "Szabó Júlia");
  }
};

INSTANTIATE_TEST_SUITE_P(Profiles, SheetFrames, ::testing::Values(5, 6), [](const ::testing::TestParamInfo<int>& info) {
  return info.param == 5 ? std::string("IglapPot") : std::string("PlakettPot");
});

TEST(SheetFrameProfiles, EachProfileKeepsItsFramesDifferences) {
  struct Case {
    int type;
    const char* unit;
    const char* caption;
    int help;
    const char* letter;
    const char* group;
    bool sheets;
    int* flag;
    size_t required;
    bool computedValidity;
    sheetframe::PrintKind print;
  };
  using sheetframe::PrintKind;
  const std::vector<Case> cases = {
      {5, "frm_IglapPot", "Igazolólap pótlás", 7000, "I", "00000000000000000000005", true, &gIglapPotPar, 9, false,
       PrintKind::IssuedCertificate},
      {6, "frm_PlakettPot", "Plakett pótlás", 8000, "P", "00000000000000000000006", false, &gPlakettPotPar, 7, false,
       PrintKind::IssuedCertificate},
      {7, "frm_ElsoForg", "Első forgalomba helyezés", 5100, "E", "00000000000000000000007", true, nullptr, 7, true,
       PrintKind::FirstRegistration},
      {7, "frm_ElsoForgPar", "Első forgalomba helyezés", 5100, "F", "00000000000000000000011", true, nullptr, 7, true,
       PrintKind::IssuedCertificate},
  };
  ASSERT_EQ(cases.size(), SheetFrameProfile::All().size());
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const SheetFrameProfile& p = *SheetFrameProfile::All()[i];
    SCOPED_TRACE(p.className);
    EXPECT_EQ(c.type, p.frameType);
    EXPECT_STREQ(c.unit, p.unit);
    EXPECT_STREQ(c.caption, p.caption);
    EXPECT_EQ(c.help, p.helpContext);
    EXPECT_STREQ(c.letter, p.kindLetter);
    EXPECT_STREQ(c.group, p.group);
    EXPECT_EQ(c.sheets, p.Has(Control::Agenda) && p.Has(Control::VerifNum));
    EXPECT_EQ(c.sheets, p.sheetLockOnChange);
    EXPECT_EQ(c.sheets, p.typeChangeLoadsLogs);
    EXPECT_EQ(c.sheets, p.oneKindLoadsLogs);
    EXPECT_EQ(c.flag, p.parameterMode);
    // The completeness check tests the sheet choice only where the frame has one.
    EXPECT_EQ(c.required, p.required.size());
    EXPECT_EQ(c.computedValidity, p.computedValidity);
    EXPECT_EQ(c.computedValidity, !p.Has(Control::OldNum) && !p.Has(Control::Cause) && !p.Has(Control::Valid));
    EXPECT_TRUE(c.print == p.print);
    // Only the parameter variant of type 7 checks the values and derives the value columns.
    if (c.type == 7) {
      EXPECT_EQ(std::string(c.letter) == "F", p.checkLimits);
      EXPECT_EQ(std::string(c.letter) == "F", p.derivesAlways);
      EXPECT_EQ(std::string(c.letter) == "E", p.clearsAlternative);
    }
  }
}

TEST_P(SheetFrames, BindsTwiceAndClearsToAnEmptyForm) {
  // Bound again: the view has its eleven members once, and the form is cleared.
  frame->Init(true);
  for (const char* member : {"GEPJARMU", "GEPJ_UGYFEL", "UGYFEL", "CIMEK", "HAJTOANYAG", "HAJT_IGLAP",
                             "MOTORKIV_KEVEREK", "GEPJ_FAJTAK", "SZOLG_HASZ", "OSZTALY", "BESOROLAS"})
    EXPECT_NE(nullptr, Core().FCarView.FindTable(member, false)) << member;
  const std::string date = vcl::FromQt(frame->lDate->text());
  ASSERT_EQ(11u, date.size());
  EXPECT_EQ('.', date.back());
  EXPECT_TRUE(frame->cbPlColor->isEnabled());
  EXPECT_EQ(0, frame->cbPlColor->ItemCount());
  EXPECT_FALSE(frame->aSavePrint->Enabled());
  EXPECT_EQ(2, frame->sgTech->ColCount());
  EXPECT_EQ(2, frame->sgTech->RowCount());
  EXPECT_EQ(200, frame->sgTech->ColWidths(0));
  EXPECT_EQ(-1, Core().FCarLock);
  EXPECT_EQ(-1, Core().FSheetLock);
  EXPECT_EQ(Proof(), frame->findChild<QWidget*>("cbAgenda") != nullptr);
  EXPECT_EQ(Proof(), frame->findChild<QWidget*>("cbVerifNum") != nullptr);
  EXPECT_EQ(Proof() ? "Régi igazolólapszám:" : "Igazolólap száma:", vcl::FromQt(frame->lOldNum->text()));
  // Unbound, a frame only clears itself.
  TfrmPlakettPot unbound;
  unbound.Init(false);
  EXPECT_FALSE(unbound.Core().FCarView.IsBound());
}

TEST_P(SheetFrames, BindingFailsWithTheDatabaseOrMapCode) {
  // No log database: 2000 naming it.
  DbDescMap empty;
  Core().services.descMap = [&empty] { return &empty; };
  try {
    frame->Init(true);
    FAIL() << "bound without the log database";
  } catch (const QelExceptBase& e) {
    EXPECT_EQ(2000, e.GetCode());
    EXPECT_EQ(0u, std::string(e.what()).find("Táblatér nem elérhető!")) << e.what();
  }
  // The databases described, but a connection handle the client library does not know: a new
  // frame's measurement map cannot bind (10015), and with it the frame's binding fails.
  DbDescMap gone;
  gone.SetConnection(station.connection);
  ASSERT_TRUE(gone.OpenAllTablespaces());
  gone.SetConnection(-1);
  std::unique_ptr<SheetFrameForm> fresh;
  if (Proof())
    fresh = std::make_unique<TfrmIglapPot>();
  else
    fresh = std::make_unique<TfrmPlakettPot>();
  fresh->Core().services.descMap = [&gone] { return &gone; };
  try {
    fresh->Core().Init(true);
    FAIL() << "bound on a connection the library does not know";
  } catch (const QelExceptBase& e) {
    EXPECT_EQ(10015, e.GetCode());
  }
}

TEST_P(SheetFrames, ChoosingAVehicleFillsItsDataAndTheLists) {
  Choose(kPetrol);
  EXPECT_EQ(std::vector<std::string>{"GJ_RENDSZAM 0"}, picks);
  NoBoxes();
  EXPECT_EQ("ABC123", vcl::FromQt(frame->lRegNum->text()));
  EXPECT_EQ("2019.03.15", vcl::FromQt(frame->lUseDate->text()));
  EXPECT_EQ("2019", vcl::FromQt(frame->lProdDate->text()));
  // One kind of the frame's letter: chosen, without the change handler, so no grid yet.
  ASSERT_EQ(1, frame->cbType->ItemCount());
  EXPECT_EQ(0, frame->cbType->ItemIndex());
  EXPECT_EQ(Proof() ? "Adminisztratív tanúsítvány 6" : "Adminisztratív tanúsítvány 8", frame->cbType->ItemText(0));
  EXPECT_FALSE(GridLaidOut());
  if (Proof()) {
    EXPECT_EQ(std::vector<std::string>{"B0501231000126"}, ComboItems(frame->cbAgenda));
    EXPECT_EQ(-1, frame->cbAgenda->ItemIndex());
  }
  // Clerks sorted by name, the deleted one left out; causes in table order, the first chosen.
  EXPECT_EQ((std::vector<std::string>{"Szabó Júlia", "Tóth Gábor"}), ComboItems(frame->cbAdmin));
  EXPECT_EQ(-1, frame->cbAdmin->ItemIndex());
  EXPECT_EQ((std::vector<std::string>{"Elveszett", "Megrongálódott", "Eltulajdonították"}), ComboItems(frame->cbCause));
  EXPECT_EQ(0, frame->cbCause->ItemIndex());
  // The colour of the fuel and class, chosen and fixed.
  EXPECT_EQ("Zöld", frame->cbPlColor->Text());
  EXPECT_FALSE(frame->cbPlColor->isEnabled());
  EXPECT_EQ(DbHandler::RecordCounter(kPetrol), Core().FCarLock);
  EXPECT_FALSE(Lockable("GEPJARMU", kPetrol));
  // The diesel vehicle: its own kind and log; the petrol vehicle is let go.
  Choose(kDiesel);
  EXPECT_EQ("DEF456", vcl::FromQt(frame->lRegNum->text()));
  EXPECT_EQ(Proof() ? "Adminisztratív tanúsítvány 7" : "Adminisztratív tanúsítvány 9", frame->cbType->ItemText(0));
  if (Proof()) {
    EXPECT_EQ(std::vector<std::string>{"D0501231000126"}, ComboItems(frame->cbAgenda));
  }
  EXPECT_TRUE(Lockable("GEPJARMU", kPetrol));
  EXPECT_FALSE(Lockable("GEPJARMU", kDiesel));
}

TEST_P(SheetFrames, AnotherValidityDayKeepsTheServersTimeOfDay) {
  Choose(kPetrol);
  const double offered = static_cast<double>(Core().form.valid);
  ASSERT_GT(offered, 0);
  const double timeOfDay = offered - std::floor(offered);
  frame->dtpValid->SetDate(TDateTime(std::floor(offered) + 30));
  frame->meKm->SetText("1");
  EXPECT_DOUBLE_EQ(std::floor(offered) + 30 + timeOfDay, static_cast<double>(Core().form.valid));
}

TEST_P(SheetFrames, ListEdgesFollowTheStationsRows) {
  DbDescription& muszer = station.Db("NOXKMUSZER");
  // Two kinds of the letter: none chosen, no logs yet.
  kindtest::Add(muszer, "TAN_FAJTA_FELTETEL",
                {{"HA_ID", Code(1)}, {"KVO_ID", Code(4)}, {"TAF_ID", Code(Proof() ? 7 : 9)}});
  // A colour the list lacks: the box stays open, nothing chosen.
  kindtest::Change(station.Db("NOXKNAPLO"), "ERVENYES_KAPCS", "ERK_ID", {{"ERK_ID", Code(1)}}, "PLASZ_ID", Code(77));
  Choose(kPetrol);
  EXPECT_EQ(2, frame->cbType->ItemCount());
  EXPECT_EQ(-1, frame->cbType->ItemIndex());
  if (Proof()) {
    EXPECT_EQ(0, frame->cbAgenda->ItemCount());
  }
  EXPECT_TRUE(frame->cbPlColor->isEnabled());
  EXPECT_EQ(-1, frame->cbPlColor->ItemIndex());
  NoBoxes();

  // Eleven kinds: the model's text keys put "10" before "2".
  for (int k = 20; k < 29; ++k) {
    kindtest::Add(
        muszer, "TAN_FAJTA",
        {{"TAF_ID", Code(k)}, {"TAF_FAJTA", Proof() ? "I" : "P"}, {"TAF_CAPTION", "Fajta " + std::to_string(k)}});
    kindtest::Add(muszer, "TAN_FAJTA_FELTETEL", {{"HA_ID", Code(1)}, {"KVO_ID", Code(4)}, {"TAF_ID", Code(k)}});
  }
  Choose(kPetrol);
  ASSERT_EQ(11, frame->cbType->ItemCount());
  EXPECT_EQ("Fajta 28", frame->cbType->ItemText(2));

  // No colour rule for the fuel and class: the model's code, the box open.
  kindtest::Remove(station.Db("NOXKNAPLO"), "ERVENYES_KAPCS", "ERK_ID", {{"ERK_ID", Code(1)}});
  kindtest::Remove(station.Db("NOXKNAPLO"), "ERVENYES_KAPCS", "ERK_ID", {{"ERK_ID", Code(2)}});
  kindtest::Remove(station.Db("NOXKNAPLO"), "ERVENYES_KAPCS", "ERK_ID", {{"ERK_ID", Code(7)}});
  kindtest::Remove(station.Db("NOXKNAPLO"), "ERVENYES_KAPCS", "ERK_ID", {{"ERK_ID", Code(8)}});
  Choose(kPetrol);
  const std::vector<std::string> boxes = Boxes();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ(0u, boxes[0].find("Hiba kód: 10002")) << boxes[0];
  EXPECT_TRUE(frame->cbPlColor->isEnabled());
}

TEST_P(SheetFrames, NoKindShowsNothing) {
  kindtest::Remove(station.Db("NOXKMUSZER"), "TAN_FAJTA_FELTETEL", "HA_ID_KVO_ID",
                   {{"HA_ID", Code(1)}, {"KVO_ID", Code(4)}});
  Choose(kPetrol);
  NoBoxes();
  EXPECT_EQ(0, frame->cbType->ItemCount());
  EXPECT_EQ("ABC123", vcl::FromQt(frame->lRegNum->text()));
}

TEST_P(SheetFrames, ProofSheetListsFollowKindAndLog) {
  if (!Proof()) GTEST_SKIP() << "the plaque frame has no log or sheet choice";
  Choose(kPetrol);
  Pick(frame->cbAgenda, "B0501231000126");
  EXPECT_EQ((std::vector<std::string>{"B0000010", "B0000011", "B0000012", "B0000013", "B0000014"}),
            ComboItems(frame->cbVerifNum));
  EXPECT_EQ(-1, frame->cbVerifNum->ItemIndex());
  // A kind without a log type.
  kindtest::Add(station.Db("NOXKMUSZER"), "TAN_FAJTA_FELTETEL",
                {{"HA_ID", Code(1)}, {"KVO_ID", Code(4)}, {"TAF_ID", Code(12)}});
  kindtest::Change(station.Db("NOXKMUSZER"), "TAN_FAJTA", "TAF_ID", {{"TAF_ID", Code(12)}}, "TAF_FAJTA", "I");
  kindtest::Change(station.Db("NOXKMUSZER"), "TAN_FAJTA", "TAF_ID", {{"TAF_ID", Code(12)}}, "TAF_TOROLT", "");
  Choose(kPetrol);
  Pick(frame->cbType, "Adminisztratív tanúsítvány 12");
  std::vector<std::string> boxes = Boxes();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ(0u, boxes[0].find("A megadott tanúsítványfajta ismeretlen (TAF_ID=" + Code(12) + ")")) << boxes[0];
  EXPECT_EQ(0, frame->cbAgenda->ItemCount());
  // A stock link to a missing descriptor fails the whole sheet list.
  Pick(frame->cbType, "Adminisztratív tanúsítvány 6");
  kindtest::Add(station.Db("NOXKRAKT"), "TANUS_KESZLEI", {{"KEL_ID", Code(9999)}, {"TAN_ID", Code(815)}});
  Pick(frame->cbAgenda, "B0501231000126");
  boxes = Boxes();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ(0u, boxes[0].find("A TANUS_KESZLEI nem létező KESZLET_LEIRO rekordra mutat(" + Code(9999) + ")"))
      << boxes[0];
  EXPECT_EQ(0, frame->cbVerifNum->ItemCount());
  // A log without sheets in the issuable store is not offered.
  for (int kel : {1011, 1012, 1013, 1014, 1015})
    kindtest::Change(station.Db("NOXKRAKT"), "KESZLET_LEIRO", "KEL_ID", {{"KEL_ID", Code(kel)}}, "KEL_MENNYI", "0");
  Choose(kPetrol);
  EXPECT_EQ(0, frame->cbAgenda->ItemCount());
}

TEST_P(SheetFrames, CancelledSearchChangesNothing) {
  Choose(kPetrol);
  const int32_t lock = Core().FCarLock;
  pickAnswer = false;
  pickedId = kDiesel;
  frame->pmiVin->trigger();
  EXPECT_EQ("GJ_ALVAZSZAM 0", picks.back());
  EXPECT_EQ("ABC123", vcl::FromQt(frame->lRegNum->text()));
  EXPECT_EQ(lock, Core().FCarLock);
  NoBoxes();
}

TEST_P(SheetFrames, AVehicleHeldElsewhereKeepsTheOldOneWithItsLocks) {
  FillAll();
  const int32_t sheet = Core().FSheetLock;
  qeltest::ChildProcess other("hold-record", {"GEPJARMU", std::to_string(DbHandler::RecordCounter(kDiesel))});
  ASSERT_EQ('L', other.Receive());
  Choose(kDiesel);
  const std::vector<std::string> boxes = Boxes();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ(std::string("Az gépjármű nem választható ki, mert ") + clitest::kAdminName + " már használatba vette!",
            boxes[0]);
  EXPECT_EQ("ABC123", vcl::FromQt(frame->lRegNum->text()));
  EXPECT_EQ(DbHandler::RecordCounter(kPetrol), Core().FCarLock);
  EXPECT_EQ(sheet, Core().FSheetLock);
  EXPECT_FALSE(Lockable("GEPJARMU", kPetrol));
  EXPECT_TRUE(GridLaidOut());
  // The same vehicle again: kept locked, the form refilled, the sheet let go.
  Choose(kPetrol);
  EXPECT_EQ(DbHandler::RecordCounter(kPetrol), Core().FCarLock);
  EXPECT_EQ(-1, Core().FSheetLock);
  if (Proof()) {
    EXPECT_TRUE(Lockable("TANUSITVANY", sheettest::kSheetB10));
  }
  EXPECT_FALSE(GridLaidOut());
}

TEST_P(SheetFrames, IncompleteOwnerDataRefusesTheVehicle) {
  Choose(kPetrol);
  kindtest::Change(station.Db("NOXKNAPLO"), "UGYFEL", "UF_ID", {{"UF_ID", Code(401)}}, "UBFT_ID", "");
  Choose(kDiesel);
  const std::vector<std::string> boxes = Boxes();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ(kOwnerIncomplete, boxes[0]);
  EXPECT_EQ("ABC123", vcl::FromQt(frame->lRegNum->text()));
  EXPECT_EQ(DbHandler::RecordCounter(kPetrol), Core().FCarLock);
  EXPECT_TRUE(Lockable("GEPJARMU", kDiesel));
}

TEST_P(SheetFrames, AFirstRegistrationDateOfZeroShowsBarePoints) {
  kindtest::Change(station.Db("NOXKNAPLO"), "GEPJARMU", "GJ_ID", {{"GJ_ID", kPetrol}}, "GJ_FORGALOMBA", "0");
  // The completeness check refuses such a vehicle; the label's form is the core's.
  Core().FillCar(kPetrol);
  EXPECT_EQ("0..", Core().form.labels["lUseDate"]);
  Core().FillCar(kDiesel);
  EXPECT_EQ("2012.06.20", Core().form.labels["lUseDate"]);
}

TEST_P(SheetFrames, ClosingAsksOnlyWhenSomethingWasEntered) {
  // Nothing entered: closed without a question.
  EXPECT_TRUE(frame->HideFrame());
  NoBoxes();
  frame->Init(false);
  frame->show();
  FillAll();
  // No: the frame stays with its data and locks.
  vcl::MessageBoxService::Instance().Script({vcl::IDNO});
  EXPECT_FALSE(frame->HideFrame());
  const std::vector<std::string> boxes = Boxes();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ("Az ablak bezárásával az eddig felvitt adatok elvesznek. Folytatja?", boxes[0]);
  EXPECT_TRUE(frame->isVisible());
  EXPECT_FALSE(Lockable("GEPJARMU", kPetrol));
  // Yes: hidden, both locks released.
  vcl::MessageBoxService::Instance().Script({vcl::IDYES});
  EXPECT_TRUE(frame->HideFrame());
  EXPECT_TRUE(frame->isHidden());
  EXPECT_EQ(-1, Core().FCarLock);
  EXPECT_EQ(-1, Core().FSheetLock);
  EXPECT_TRUE(Lockable("GEPJARMU", kPetrol));
  EXPECT_TRUE(Lockable("TANUSITVANY", sheettest::kSheetB10));
}

TEST_P(SheetFrames, SheetLocksExcludeOtherWorkplaces) {
  if (!Proof()) GTEST_SKIP() << "the plaque frame takes no sheet";
  FillAll();
  ASSERT_EQ(DbHandler::RecordCounter(sheettest::kSheetB10), Core().FSheetLock);
  EXPECT_FALSE(Lockable("TANUSITVANY", sheettest::kSheetB10));
  // A "D" sheet whose digits equal the held "B" sheet's is another certificate: free.
  EXPECT_TRUE(Lockable("TANUSITVANY", sheettest::kSheetD10));
  // Typing the odometer keeps the sheet held throughout.
  ExpectTypingKeepsTheSheetHeld();
  // A sheet held elsewhere: refused naming the holder, the held sheet stays chosen.
  {
    qeltest::ChildProcess other("hold-record",
                                {"TANUSITVANY", std::to_string(DbHandler::RecordCounter(sheettest::kSheetB11))});
    ASSERT_EQ('L', other.Receive());
    Pick(frame->cbVerifNum, "B0000011");
    const std::vector<std::string> boxes = Boxes();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(std::string("Az igazololap nem választható, mert ") + clitest::kAdminName + " már használatba vette!",
              boxes[0]);
    EXPECT_EQ("B0000010", frame->cbVerifNum->Text());
    EXPECT_EQ(DbHandler::RecordCounter(sheettest::kSheetB10), Core().FSheetLock);
    // The holder dies: its lock is reclaimed and the sheet can be chosen.
    other.Kill();
  }
  Pick(frame->cbVerifNum, "B0000011");
  NoBoxes();
  EXPECT_EQ(DbHandler::RecordCounter(sheettest::kSheetB11), Core().FSheetLock);
  EXPECT_TRUE(Lockable("TANUSITVANY", sheettest::kSheetB10));
  EXPECT_TRUE(Core().HoldsLocks());
}

TEST_P(SheetFrames, EveryRequiredInputDecidesTheGrid) {
  FillAll();
  ASSERT_TRUE(GridLaidOut());
  NoBoxes();
  // Each input emptied in turn resets the grid; refilled, the grid comes back.
  struct Case {
    const char* name;
    std::function<void()> empty;
    std::function<void()> refill;
  };
  std::vector<Case> cases = {
      {"sheet number", [&] { Type(frame->meSheetNum, ""); }, [&] { Type(frame->meSheetNum, "12345678"); }},
      {"old number", [&] { Type(frame->meOldNum, ""); }, [&] { Type(frame->meOldNum, "D123456789"); }},
      {"odometer", [&] { Type(frame->meKm, ""); }, [&] { Type(frame->meKm, "5"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.empty();
    EXPECT_FALSE(GridLaidOut());
    c.refill();
    EXPECT_TRUE(GridLaidOut());
  }
  // Values typed into the grid stay through changes that do not decide the layout.
  frame->sgTech->SetCells(1, 1, "beirt");
  frame->sgTechSetEditText(1, 1, "beirt");
  Type(frame->meKm, "6");
  Pick(frame->cbCause, "Megrongálódott");
  EXPECT_EQ("beirt", frame->sgTech->Cells(1, 1));
  // A new vehicle decides anew.
  Choose(kPetrol);
  EXPECT_FALSE(GridLaidOut());
}

TEST(SheetFrameValidators, EdgeTexts) {
  struct Case {
    const char* text;
    bool sheet, old, km;
  };
  const std::vector<Case> cases = {
      {"", true, true, true},
      {"        ", true, true, true},
      {"00000000", false, false, true},
      {"12345678", true, false, true},
      {"-5", true, false, false},
      {"abc", false, false, false},
      {" -  -       ", false, true, false},
      {"B123456789", false, true, false},
      {"D012345678", false, true, false},
      {"b123456789", false, false, false},
      {"A123456789", false, false, false},
      {"B1234", false, false, false},
      {"B12 456789", false, false, false},
      {"0", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("'") + c.text + "'");
    EXPECT_EQ(c.sheet, SheetFrameCore::SheetNumValid(c.text));
    EXPECT_EQ(c.old, SheetFrameCore::OldNumValid(c.text));
    EXPECT_EQ(c.km, SheetFrameCore::KmValid(c.text));
  }
}

TEST_P(SheetFrames, ATypedOldNumberIsJudgedByItsValidator) {
  int pos = 0;
  Type(frame->meOldNum, "B12");
  EXPECT_FALSE(frame->meOldNum->Validate(frame->meOldNum->EditText(), pos));
  Type(frame->meOldNum, "D123456789");
  EXPECT_TRUE(frame->meOldNum->Validate(frame->meOldNum->EditText(), pos));
  Type(frame->meSheetNum, "00000000");
  EXPECT_FALSE(frame->meSheetNum->Validate(frame->meSheetNum->EditText(), pos));
  Type(frame->meSheetNum, "");
  EXPECT_TRUE(frame->meSheetNum->Validate(frame->meSheetNum->EditText(), pos));
  EXPECT_TRUE(Core().IsMaskEmpty(Control::SheetNum));
  EXPECT_EQ("A megadott adat nem megfelelő!", frame->meKm->QelErrorText);
}

// The old number typed as it is printed on the sheet is no number of the field's form: leaving
// refuses it once, saying the form, and the field is empty again.
TEST_P(SheetFrames, AnOldNumberTypedAsPrintedIsRefusedNamingTheForm) {
  frame->show();
  frame->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
  Boxes();
  QTest::mouseClick(frame->meOldNum, Qt::LeftButton);
  QTest::keyClick(frame->meOldNum, Qt::Key_Home);
  QTest::keyClicks(frame->meOldNum, "B0000010");
  QTest::keyClick(frame->meOldNum, Qt::Key_Tab);
  EXPECT_EQ(std::vector<std::string>{"A megadott adat nem megfelelő! A mező formája: B-00-0000000."}, Boxes());
  EXPECT_TRUE(Core().IsOldNumEmpty());
}

TEST_P(SheetFrames, TheGridIsLaidOutFromTheMap) {
  FillAll();
  QelMuszMap& map = Core().FMuszMap;
  const std::string group = Proof() ? "00000000000000000000005" : "00000000000000000000006";
  const int rows = map.GetGroupRowCount(group) + 1, cols = map.GetGroupColCount(group) + 1;
  ASSERT_GT(rows, 2);
  EXPECT_EQ(std::max(rows, 2), frame->sgTech->RowCount());
  EXPECT_EQ(std::max(cols, 2), frame->sgTech->ColCount());
  EXPECT_EQ(map.GetColumnCaption(group, 0), frame->sgTech->Cells(0, 0));
  EXPECT_FALSE(frame->sgTech->Cells(0, 0).empty());
  for (int r = 1; r < rows; ++r) {
    EXPECT_EQ(map.GetRowCaption(group, r), frame->sgTech->Cells(0, r));
    for (int c = 1; c < cols; ++c) EXPECT_EQ(!map.IsCellEditable(group, c, r), frame->sgTech->DisabledCell(c, r));
  }
  EXPECT_TRUE(frame->sgTech->isVisibleTo(frame.get()));
  EXPECT_EQ(1, frame->sgTech->Col());
  std::string serial;
  EXPECT_TRUE(map.GetValue("MUSZER_GYARISZAM", &serial));
  EXPECT_FALSE(serial.empty());
}

// Numbers typed with keys as people write them: a left cell shows and stores its mask's form, or
// stays in edit as typed with a hint.
TEST_P(SheetFrames, ALeftCellReadsTheTypedNumberIntoItsMaskInGridAndMap) {
  FillAll();
  frame->resize(1280, 800);
  frame->show();
  const std::string group = Proof() ? "00000000000000000000005" : "00000000000000000000006";
  QelMuszMap& map = Core().FMuszMap;
  vcl::TStringGrid* grid = frame->sgTech;
  ASSERT_FALSE(grid->DisabledCell(3, 1));
  ASSERT_FALSE(grid->DisabledCell(3, 2));
  ASSERT_EQ("9999;1;_", map.GetCellEditMask(group, 3, 1));
  ASSERT_EQ("9,99;1;_", map.GetCellEditMask(group, 3, 2));
  sheettest::ExpectTypedCells(grid,
                              {{"a whole number", 3, 1, "850", "850"},
                               {"a point for the comma", 3, 2, "0.1", "0,10"},
                               {"blanks and a short decimal", 3, 2, " 1,5 ", "1,50"},
                               {"a letter", 3, 2, "O,5", nullptr},
                               {"too many decimals", 3, 2, "0,125", nullptr}},
                              [&](int col, int row) { return map.GetCellData(group, col, row); });
  EXPECT_TRUE(vcl::MessageBoxService::Instance().Records().empty());
}

TEST_P(SheetFrames, AGroupOfThreeTypesGivesFourRowsUnderTheCaptions) {
  // The kind's group keeps its first three measurement types.
  DbDescription& muszer = station.Db("NOXKMUSZER");
  const std::string kind = Code(Proof() ? 6 : 8), group = Code(Proof() ? 5 : 6);
  kindtest::Remove(muszer, "TANF_MEREST", "TAF_ID_MTCS_ID", {{"TAF_ID", kind}, {"MTCS_ID", group}});
  for (int type : {4, 5, 6})
    kindtest::Add(
        muszer, "TANF_MEREST",
        {{"TAF_ID", kind}, {"MTCS_ID", group}, {"MTIP_ID", Code(type)}, {"SORSZAM", std::to_string(type - 3)}});
  FillAll();
  QelMuszMap& map = Core().FMuszMap;
  ASSERT_EQ(3, map.GetGroupRowCount(group));
  EXPECT_EQ(4, frame->sgTech->RowCount());
  EXPECT_EQ(map.GetGroupColCount(group) + 1, frame->sgTech->ColCount());
  for (int c = 1; c < frame->sgTech->ColCount(); ++c) EXPECT_FALSE(frame->sgTech->Cells(c, 0).empty()) << c;
  for (int r = 1; r < 4; ++r) EXPECT_EQ(map.GetRowCaption(group, r), frame->sgTech->Cells(0, r));
  EXPECT_TRUE(frame->sgTech->isVisibleTo(frame.get()));
}

TEST_P(SheetFrames, TypingOnAnEditableCellClearsItsHashMarks) {
  FillAll();
  QelMuszMap& map = Core().FMuszMap;
  const std::string group = Proof() ? "00000000000000000000005" : "00000000000000000000006";
  int col = -1, row = -1;
  for (int r = 1; r < frame->sgTech->RowCount() && col < 0; ++r)
    for (int c = 1; c < frame->sgTech->ColCount() && col < 0; ++c)
      if (map.IsCellEditable(group, c, r)) col = c, row = r;
  ASSERT_GE(col, 1);
  std::vector<std::string> fields;
  ASSERT_TRUE(map.GetCellFields(group, col, row, fields));
  ASSERT_FALSE(fields.empty());
  const auto marked = [&] {
    bool any = false;
    for (const std::string& f : fields) any = any || map.IsHashMarked(f);
    return any;
  };
  map.SetCellHashMark(group, col, row, true);
  ASSERT_TRUE(marked());
  frame->sgTech->FocusCell(col, row);
  // Keys that are no input leave the marks; "+" clears them and reaches the grid unchanged.
  for (char key : {'\b', '#'}) {
    frame->sgTechKeyPress(key);
    EXPECT_TRUE(marked());
  }
  char plus = '+';
  frame->sgTechKeyPress(plus);
  EXPECT_EQ('+', plus);
  EXPECT_FALSE(marked());
}

TEST_P(SheetFrames, AGroupWithoutTypesHidesTheGrid) {
  kindtest::Remove(station.Db("NOXKMUSZER"), "TANF_MEREST", "TAF_ID_MTCS_ID",
                   {{"TAF_ID", Code(Proof() ? 6 : 8)}, {"MTCS_ID", Code(Proof() ? 5 : 6)}});
  FillAll();
  EXPECT_EQ(2, frame->sgTech->RowCount());
  EXPECT_FALSE(frame->sgTech->isVisibleTo(frame.get()));
}

TEST_P(SheetFrames, AKindThatFailsToLoadKeepsTheGrid) {
  Choose(kPetrol);
  kindtest::Remove(station.Db("NOXKMUSZER"), "TAN_FAJTA", "TAF_ID", {{"TAF_ID", Code(Proof() ? 6 : 8)}});
  FillSheetData();
  Boxes();
  Type(frame->meKm, "1");
  const std::vector<std::string> boxes = Boxes();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ(0u, boxes[0].find("Hibás az alap adatbázis!")) << boxes[0];
  EXPECT_FALSE(GridLaidOut());
  std::string serial;
  Core().FMuszMap.GetValue("MUSZER_GYARISZAM", &serial);
}

TEST(SheetFrameInstrument, SerialsAreOfferedInByteOrderThePlaceholderLast) {
  qeltest::ExpectInstrumentSerialChoice(QelMuszMap::ChooseInstrumentSerial);
}

}  // namespace
namespace {

// The grid's editing on a laid-out grid: the clerk's text reaches the cell, then the grid's event.
class SheetGridEditing : public SheetFrames {
protected:
  void SetUp() override {
    SheetFrames::SetUp();
    FillAll();
    group = Proof() ? Code(5) : Code(6);
    // The demo kinds give their cell fields no types; typed, the map reads them back.
    QelMuszMap& map = Core().FMuszMap;
    for (int r = 1; r < frame->sgTech->RowCount(); ++r)
      for (int c = 1; c < frame->sgTech->ColCount(); ++c) {
        std::vector<std::string> fields;
        map.GetCellFields(group, c, r, fields);
        for (const std::string& f : fields) map.CreateValue("ELLENORIZENDO", "MEZOTIPUSOK", f) = "2";
      }
    Boxes();
  }
  void TearDown() override {
    *Core().Profile().parameterMode = 0;
    SheetFrames::TearDown();
  }
  void Edit(int col, int row, const std::string& text) {
    frame->sgTech->SetCells(col, row, text);
    frame->sgTechSetEditText(col, row, text);
  }
  std::string Data(int col, int row) { return Core().FMuszMap.GetCellData(group, col, row); }
  bool Marked(int col, int row) {
    std::vector<std::string> fields;
    Core().FMuszMap.GetCellFields(group, col, row, fields);
    bool any = false;
    for (const std::string& f : fields) any = any || Core().FMuszMap.IsHashMarked(f);
    return any;
  }
  // One of the two alternative intervals and every value the fuel shows typed in every row.
  void FillRows() {
    for (int r = 1; r < frame->sgTech->RowCount(); ++r) {
      Edit(1, r, "0-9999");
      for (int c = 3; c < frame->sgTech->ColCount(); ++c)
        if (!frame->sgTech->DisabledCell(c, r)) Edit(c, r, "1234");
    }
  }
  std::string group;
};

INSTANTIATE_TEST_SUITE_P(Profiles, SheetGridEditing, ::testing::Values(5, 6),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param == 5 ? std::string("IglapPot") : std::string("PlakettPot");
                         });

TEST_P(SheetGridEditing, OneAlternativeEmptiesTheOtherInGridMapAndMarks) {
  Edit(2, 2, "1,00-2,00");
  Core().FMuszMap.SetCellHashMark(group, 2, 2, true);
  Edit(1, 2, "2,0-3,0");
  EXPECT_EQ("", frame->sgTech->Cells(2, 2));
  EXPECT_EQ("", Data(2, 2));
  EXPECT_FALSE(Marked(2, 2));
  EXPECT_EQ("2,0-3,0", Data(1, 2));
  Core().FMuszMap.SetCellHashMark(group, 1, 2, true);
  Edit(2, 2, "4,00-5,00");
  EXPECT_EQ("", frame->sgTech->Cells(1, 2));
  EXPECT_EQ("", Data(1, 2));
  EXPECT_FALSE(Marked(1, 2));
  // A value column's edit touches no other cell: the limit typed stays beside the row's value.
  Edit(3, 2, "7,89");
  EXPECT_EQ("4,00-5,00", frame->sgTech->Cells(2, 2));
  EXPECT_EQ("4,00-5,00", Data(2, 2));
  EXPECT_EQ("7,89", Data(3, 2));
  NoBoxes();
}

TEST_P(SheetGridEditing, ParameterModeDerivesTheValueColumnByFuelAndProfile) {
  struct Case {
    const char* name;
    int mode;
    const char* fuel;  // empty: the vehicle's own (group 3)
    int row;
    const char* text;
    const char* proof;  // column 3 after the edit
    const char* plaque;
  };
  const std::vector<Case> cases = {
      {"mode off", 0, "", 2, "2,0-3,0", "", ""},
      // 2.500 with the comma the mask has, then as the mask shows it.
      {"comma mask", 1, "", 2, "2,0-3,0", "2,50", "2,50"},
      {"blanks in the bounds", 1, "", 1, "1 000-2 000", "1.50", "1500"},
      {"fuel group 5", 1, "00000000000000000000006", 2, "2,0-3,0", "2,50", "2,50"},
      {"fuel group 4 leaves column 3", 1, "00000000000000000000004", 2, "2,0-3,0", "", ""},
      {"no fuel group", 1, "00000000000000000000099", 2, "2,0-3,0", "", ""},
      {"not a number", 1, "", 2, "x-y", "0,00", "0,00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    *Core().Profile().parameterMode = c.mode;
    std::string ignored, fuel = c.fuel;
    if (fuel.empty()) fuel = Code(1);
    Core().FMuszMap.SetValue("HAJTOANYAG_ID", fuel, &ignored);
    Edit(3, c.row, "");
    Edit(1, c.row, c.text);
    EXPECT_EQ(Proof() ? c.proof : c.plaque, frame->sgTech->Cells(3, c.row));
    EXPECT_EQ(Proof() ? c.proof : c.plaque, Data(3, c.row));
  }
  NoBoxes();
}

TEST_P(SheetGridEditing, TheFlagIsReadAtEachEdit) {
  Edit(1, 2, "2,0-3,0");
  EXPECT_EQ("", Data(3, 2));
  (Proof() ? gIglapPotPar : gPlakettPotPar) = 1;
  Edit(1, 2, "4,0-6,0");
  EXPECT_EQ("5,00", Data(3, 2));
  // The other frame type's flag is not this frame's.
  (Proof() ? gIglapPotPar : gPlakettPotPar) = 0;
  (Proof() ? gPlakettPotPar : gIglapPotPar) = 1;
  Edit(1, 2, "8,0-9,0");
  EXPECT_EQ("5,00", Data(3, 2));
  (Proof() ? gPlakettPotPar : gIglapPotPar) = 0;
}

TEST_P(SheetGridEditing, TheSaveIsOfferedOnlyForACompleteGridUnderTheFramesLocks) {
  ASSERT_FALSE(frame->aSavePrint->Enabled());
  FillRows();
  // The petrol vehicle's gas column is disabled: disabled cells count as filled.
  ASSERT_EQ(5, frame->sgTech->ColCount());
  EXPECT_TRUE(frame->sgTech->DisabledCell(4, 1));
  EXPECT_TRUE(frame->aSavePrint->Enabled());
  // Both alternatives of a row empty; a skeleton of the mask is empty too.
  Edit(1, 2, "");
  EXPECT_FALSE(frame->aSavePrint->Enabled());
  const std::string skeleton = vcl::EditMask(Core().FMuszMap.GetCellEditMask(group, 2, 2)).EmptyEditText();
  ASSERT_FALSE(skeleton.empty());
  Edit(2, 2, skeleton);
  EXPECT_FALSE(frame->aSavePrint->Enabled());
  Edit(2, 2, "1-2");
  EXPECT_TRUE(frame->aSavePrint->Enabled());
  // An enabled value column left empty keeps it off, whatever the alternatives hold.
  Edit(3, 1, "");
  EXPECT_FALSE(frame->aSavePrint->Enabled());
  Edit(3, 1, "850");
  EXPECT_TRUE(frame->aSavePrint->Enabled());
  // A frame that lost its vehicle's lock offers no save.
  const int32_t held = Core().FCarLock;
  Core().FCarLock = -1;
  Core().CheckGrid();
  EXPECT_FALSE(Core().form.savePrint);
  Core().FCarLock = held;
  // No data rows: nothing to fill.
  Core().form.grid.Resize(4, 1);
  Core().CheckGrid();
  EXPECT_TRUE(Core().form.savePrint);
}

TEST_P(SheetGridEditing, AnInputChangeTakesTheSaveBack) {
  FillRows();
  ASSERT_TRUE(frame->aSavePrint->Enabled());
  Type(frame->meKm, "120001");
  EXPECT_FALSE(frame->aSavePrint->Enabled());
}

}  // namespace
namespace {

// A replacement ready to save: everything chosen, validity 11 June 2008 late in the day.
class SheetSaveValues : public SheetFrames {
protected:
  void SetUp() override {
    SheetFrames::SetUp();
    FillAll();
    frame->dtpValid->SetDate(TDateTime(39610.75));
    Boxes();
  }
  std::string IssueDate() { return vcl::FromQt(frame->lDate->text()); }
  // The station's replacement log as the model finds it.
  std::map<std::string, std::string> ReplacementLog() {
    std::map<std::string, std::string> log;
    EXPECT_EQ(0, Core().FMuszMap.GetPotloNaplo(&log));
    return log;
  }
};

INSTANTIATE_TEST_SUITE_P(Profiles, SheetSaveValues, ::testing::Values(5, 6),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param == 5 ? std::string("IglapPot") : std::string("PlakettPot");
                         });

TEST_P(SheetSaveValues, TheSaveParametersAreTheNineteenKeysInTheirOrder) {
  SheetFrameCore::Params params = {{"MARADEK", "x"}, {"CSAK_MERES", "9"}};
  Core().SetParams(params);
  const auto log = ReplacementLog();
  const auto logValue = [&log](const char* key) { return log.count(key) != 0 ? log.at(key) : std::string(); };
  const Golden golden = {
      {"CSAK_MERES", "2"},
      {"ELSOFORG", "0"},
      {"IGT_ID", Code(1)},
      {"PLASZ_ID", Code(1)},
      {"PLAKETT_SZIN_ID", Code(1)},
      {"NAP_ID", Proof() ? sheettest::kPetrolLog : logValue("NAP_ID")},
      {"NAP_SZAM", Proof() ? "B0501231000126" : logValue("NAP_SZAM")},
      {"GJ_ID", kPetrol},
      {"MIN_ID", Code(1)},
      {"KM_ORA_ALLAS", frame->meKm->Text()},
      // The issue date the frame shows, not the first registration.
      {"KIALLITAS", IssueDate()},
      {"ERVENYESSEG", "2008.06.11."},
      {"UGYI_DOL_ID", Code(303)},
      {"UGYINTEZO_ID", Code(303)},
      {"TANA_DOL_ID", Code(303)},
      {"MUNKALAPSZAM", "12345678"},
      {"PPO_ID", Code(1)},
      {"TAN_ID", Proof() ? sheettest::kSheetB10 : ""},
      {"IGAZOLOLAPSZAM", Proof() ? "B0000010" : "B123456789"},
  };
  ASSERT_NO_FATAL_FAILURE(ExpectParamsInOrder(golden, params));
  EXPECT_EQ(19u, params.size());
  EXPECT_NE(IssueDate(), vcl::FromQt(frame->lUseDate->text()));
  EXPECT_FALSE(logValue("NAP_SZAM").empty());
}

TEST_P(SheetSaveValues, TheMapGetsTheFortyEightFieldsInTheirOrder) {
  SheetFrameCore::Params params;
  Core().SetParams(params);
  Core().FillMap(params);
  const Golden golden =
      sheettest::Joined({{
                             {"VIZSGALATI_NAPLOSZAM", Proof() ? "B0501231000126" : params["NAP_SZAM"]},
                             {"RENDSZAM", "ABC123"},
                             {"KM_ALLAS", "120000"},
                         },
                         sheettest::PetrolVehicleFields(),
                         {
                             {"IGAZOLOLAP_SZAM", Proof() ? "B0000010" : "B123456789"},
                             {"PLAKETT_SZIN", "Zöld"},
                             {"PLAKETT_SZIN_ID", Code(1)},
                             {"ERVENYESSEG_IDO", "2008.06.11."},
                             {"TANUSITVANYADO_NEV", "Szabó Júlia"},
                             {"TANUSITVANYADO_AZON", "U-001"},
                             {"DATUM", IssueDate()},
                             {"POTLAS_OK", "Elveszett"},
                             {"POTLAS_OK_ID", Code(1)},
                             {"MUNKALAP_SZAM", "12345678"},
                             {"UGYINTEZO_AZON", "U-001"},
                             {"UGYINTEZO_NEV", "Szabó Júlia"},
                             {"LEJART_IGLAP_SORSZAM", "B123456789"},
                         },
                         sheettest::PetrolOwnerFields()});
  ASSERT_EQ(48u, golden.size());
  ASSERT_NO_FATAL_FAILURE(ExpectMapInOrder(golden));
}

TEST_P(SheetSaveValues, TrimmedCopiesGoToTheMapTheParametersKeepTheEditsText) {
  Core().form.km = " 42    ";
  Core().form.sheetNum = " 1234567";
  Core().form.oldNum = " B12345678 ";
  SheetFrameCore::Params params;
  Core().SetParams(params);
  Core().FillMap(params);
  EXPECT_EQ(" 42    ", params["KM_ORA_ALLAS"]);
  EXPECT_EQ(" 1234567", params["MUNKALAPSZAM"]);
  EXPECT_EQ("42", Value("KM_ALLAS"));
  EXPECT_EQ("1234567", Value("MUNKALAP_SZAM"));
  EXPECT_EQ("B12345678", Value("LEJART_IGLAP_SORSZAM"));
  // The plaque's sheet number is the old-number edit as it is.
  EXPECT_EQ(Proof() ? "B0000010" : " B12345678 ", params["IGAZOLOLAPSZAM"]);
}

TEST_P(SheetSaveValues, TheFirstRegistrationIsRebuiltPieceByPiece) {
  const std::vector<std::pair<std::string, std::string>> cases = {{"0", "0.."}, {"200105", "2001.05."}};
  for (const auto& [stored, written] : cases) {
    SCOPED_TRACE(stored);
    kindtest::Change(station.Db("NOXKNAPLO"), "GEPJARMU", "GJ_ID", {{"GJ_ID", kPetrol}}, "GJ_FORGALOMBA", stored);
    Core().FillCar(kPetrol);
    SheetFrameCore::Params params;
    Core().FillMap(params);
    EXPECT_EQ(written, Value("ELSO_FORG_HELYEZES"));
  }
}

TEST_P(SheetSaveValues, TheChosenClerkIsFoundByItsIdWhateverTheListOrder) {
  // Read last, listed first.
  kindtest::Add(station.Db("NOXKALAP"), "DOLGOZO",
                {{"DOL_ID", Code(399)}, {"DGT_ID", Code(2)}, {"DOL_NEV", "Aladár Antal"}, {"DOL_AZONOSITO", "U-099"}});
  FillAll();
  ASSERT_GE(Core().FAdmins.size(), 2u);
  const bool reordered = PickEachClerk([this](SheetFrameCore::Params& params, const auto& clerk) {
    EXPECT_EQ(clerk.at("DOL_ID"), params["UGYI_DOL_ID"]);
    EXPECT_EQ(clerk.at("DOL_AZON"), Value("TANUSITVANYADO_AZON"));
    EXPECT_EQ(clerk.at("DOL_AZON"), Value("UGYINTEZO_AZON"));
    EXPECT_EQ(clerk.at("DOL_NEV"), Value("UGYINTEZO_NEV"));
    EXPECT_EQ(clerk.at("DOL_NEV"), Value("TANUSITVANYADO_NEV"));
  });
  // The list sorts by name, so it shows the clerks in another order than they were read.
  EXPECT_TRUE(reordered);
}

TEST_P(SheetSaveValues, ARefusedReplacementLogStopsThePlaqueAfterFiveKeys) {
  if (Proof()) GTEST_SKIP() << "the proof-sheet frame's log is the chosen one";
  kindtest::Remove(station.Db("NOXKNAPLO"), "NAPLO", "NAT_NAA", {{"NAT_ID", Code(3)}, {"NAA_ID", Code(1)}});
  auto* fail = reinterpret_cast<QelDbFn_FailNthWrite*>(::dlsym(FncLoader::Instance().module, "QelDbFailNthWrite"));
  ASSERT_NE(nullptr, fail);
  ASSERT_EQ(0, fail(station.connection, 1, 10054));
  SheetFrameCore::Params params;
  std::string text;
  try {
    Core().SetParams(params);
  } catch (const std::exception& e) {
    text = e.what();
  }
  fail(station.connection, 0, 0);
  EXPECT_EQ("Hiba kód: 10054", text);
  EXPECT_EQ(5u, params.size());
  EXPECT_EQ(Code(1), params["PLAKETT_SZIN_ID"]);
}

}  // namespace
namespace {

using sheettest::Rows;

// A replacement with its grid filled and a validity of tomorrow, saved as the clerk saves it,
// the printouts recorded.
class SheetSave : public SheetGridEditing {
protected:
  void SetUp() override {
    SheetGridEditing::SetUp();
    CertificatePrintServices recording;
    recording.CertificatePage = [this](QelMuszMap& printed, int page, int) {
      headersAtPrint = Headers();
      Printed(printed, std::to_string(page));
    };
    RecordPrints(recording);
    SetValidity(1);
    FillRows();
    ASSERT_TRUE(frame->aSavePrint->Enabled());
    Boxes();
  }
  void TearDown() override {
    StopRecordingPrints();
    SheetGridEditing::TearDown();
  }
  // The validity `days` after the server's day, late in the day.
  void SetValidity(int days) {
    double now = dmSharedModule->GetServerDateTime();
    int mode = 1;
    const double today = std::floor(static_cast<double>(dmSharedModule->SetDayTime(now, mode)));
    frame->dtpValid->SetDate(TDateTime(today + days + 0.9));
  }
  int Certificates() { return Rows(station.Db("NOXKNAPLO"), "TANUSITVANY"); }
  std::string Serial() {
    RdmTable t(station.Db("NOXKNAPLO"), "TANUSITVANY");
    t["TAN_ID"] = sheettest::kSheetB10;
    return t.Find("TAN_ID") ? static_cast<std::string>(t["TAN_SORSZAM"]) : std::string("?");
  }
  std::string DumpPath() { return win::DataFile("dump.txt"); }

  int headersAtPrint = -1;
};

INSTANTIATE_TEST_SUITE_P(Profiles, SheetSave, ::testing::Values(5, 6), [](const ::testing::TestParamInfo<int>& info) {
  return info.param == 5 ? std::string("IglapPot") : std::string("PlakettPot");
});

TEST_P(SheetSave, ASaveStoresPrintsAfterTheCommitClearsAndReleases) {
  const int headers = Headers(), certificates = Certificates();
  const int32_t car = Core().FCarLock;
  Press();
  const std::vector<std::string> boxes = Boxes();
  ASSERT_EQ(1u, boxes.size()) << (boxes.size() > 1 ? boxes[1] : std::string());
  EXPECT_EQ("Biztosan menteni kívánja a tanúsítványt?", boxes[0]);
  EXPECT_EQ(headers + 1, Headers());
  // The proof sheet's certificate row is completed; the plaque writes a row of its own.
  EXPECT_EQ(certificates + (Proof() ? 0 : 1), Certificates());
  ASSERT_FALSE(prints.empty());
  EXPECT_EQ("ABC123", prints[0].substr(0, 6));
  EXPECT_EQ(0, depthAtPrint);
  EXPECT_EQ(headers + 1, headersAtPrint);
  EXPECT_EQ("", vcl::FromQt(frame->lRegNum->text()));
  EXPECT_EQ(2, frame->sgTech->RowCount());
  EXPECT_FALSE(frame->aSavePrint->Enabled());
  EXPECT_EQ(-1, Core().FCarLock);
  EXPECT_EQ(-1, Core().FSheetLock);
  EXPECT_TRUE(frame4test::Lockable(station, "GEPJARMU", car));
  std::string plate;
  EXPECT_FALSE(Core().FMuszMap.GetValue("RENDSZAM", &plate) && !plate.empty());
}

// The printout is made from what the save stored: each row shows the factory interval or the
// regulation limit the clerk typed (the two are alternatives of a row) and, beside it, the row's value.
TEST_P(SheetSave, ThePrintoutShowsTheFactoryIntervalOrTheLimitAndTheValueOfEveryRow) {
  struct Row {
    std::string caption, factory, limit, value;
  };
  std::vector<Row> printedRows;
  std::string limitCaption, valueCaption;
  CertificatePrintServices recording;
  recording.CertificatePage = [&](QelMuszMap& printed, int page, int) {
    const TanMainDataType data = RdmTanPreview::Gather(&printed, page);
    limitCaption = data.TechData.Col2;
    valueCaption = data.TechData.Col3;
    for (const TechDataType& r : data.TechDatas) printedRows.push_back({r.Col0, r.Col1, r.Col2, r.Col3});
  };
  RecordPrints(recording);
  // The idle speed's factory interval, every other row's regulation limit, and every row's value
  // beside it.
  std::vector<Row> typed;
  std::vector<bool> valueTaken;  // a row whose class takes no value prints none
  for (int r = 1; r < frame->sgTech->RowCount(); ++r) {
    const std::string caption = frame->sgTech->Cells(0, r);
    valueTaken.push_back(!frame->sgTech->DisabledCell(3, r));
    if (r == 1) {
      Edit(1, r, "800-900");
      Edit(3, r, "850");
      typed.push_back({caption, "800-900", "", Data(3, r)});
    } else {
      Edit(1, r, "");
      Edit(2, r, "0-9999");
      typed.push_back({caption, "", Data(2, r), Data(3, r)});
    }
  }
  ASSERT_TRUE(frame->aSavePrint->Enabled());
  Press();
  ASSERT_EQ(typed.size(), printedRows.size());
  EXPECT_EQ("Határérték", limitCaption);
  EXPECT_EQ("Eredmény", valueCaption);
  for (size_t i = 0; i < typed.size(); ++i) {
    SCOPED_TRACE(typed[i].caption);
    EXPECT_EQ(typed[i].caption, printedRows[i].caption);
    EXPECT_EQ(typed[i].factory, printedRows[i].factory);
    EXPECT_EQ(typed[i].limit, printedRows[i].limit);
    EXPECT_EQ(typed[i].value, printedRows[i].value);
    EXPECT_NE(typed[i].value.empty(), valueTaken[i]);
  }
}

}  // namespace
namespace {

using sheettest::OtherWorkplace;

class SheetSaveFailures : public SheetSave {
protected:
  // Validity changed, the grid filled.
  void Validity(int days) {
    SetValidity(days);
    FillRows();
    Boxes();
  }
  // Nothing stored, the form and the locks kept.
  void NothingStored(int headers, int certificates) {
    EXPECT_EQ(headers, Headers());
    EXPECT_EQ(certificates, Certificates());
    EXPECT_TRUE(prints.empty());
    EXPECT_EQ("ABC123", vcl::FromQt(frame->lRegNum->text()));
    EXPECT_NE(-1, Core().FCarLock);
    EXPECT_EQ(Proof(), Core().FSheetLock != -1);
    EXPECT_GT(frame->sgTech->RowCount(), 2);
  }
};

INSTANTIATE_TEST_SUITE_P(Profiles, SheetSaveFailures, ::testing::Values(5, 6),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param == 5 ? std::string("IglapPot") : std::string("PlakettPot");
                         });

TEST_P(SheetSaveFailures, TheValidityMustBeALaterDayThanTheServers) {
  const int headers = Headers(), certificates = Certificates();
  for (int days : {0, -1}) {
    SCOPED_TRACE(days);
    Validity(days);
    Press();
    const std::vector<std::string> boxes = Boxes();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(
        "Nem megfelelő érvényességi idő! \r\nAz érvényességi idő nem lehet kisebb és nem lehet egyenlő az aktuális "
        "dátummal.",
        boxes[0]);
  }
  NothingStored(headers, certificates);
  Validity(1);
  Press();
  EXPECT_EQ(headers + 1, Headers());
}

// The validity offered is the server's moment: left untouched, the save refuses it, so that the
// clerk types the validity of the sheet being replaced.
TEST_P(SheetGridEditing, TheOfferedValidityIsTheServersDayAndIsRefusedUntouched) {
  double now = dmSharedModule->GetServerDateTime();
  int mode = 1;
  const double today = std::floor(static_cast<double>(dmSharedModule->SetDayTime(now, mode)));
  EXPECT_EQ(today, std::floor(static_cast<double>(Core().form.valid)));
  EXPECT_EQ(Core().form.valid, frame->dtpValid->Date() + (Core().form.valid - std::floor(Core().form.valid)));
  FillRows();
  ASSERT_TRUE(frame->aSavePrint->Enabled());
  const int headers = Rows(station.Db("NOXKMUSZER"), "XML_BLOB_HEADER");
  // A save that went on would print: recorded, not previewed.
  RecordPrints(CertificatePrintServices{});
  Press();
  StopRecordingPrints();
  EXPECT_EQ(std::vector<std::string>{"Nem megfelelő érvényességi idő! \r\nAz érvényességi idő nem lehet kisebb és nem "
                                     "lehet egyenlő az aktuális dátummal."},
            Boxes());
  EXPECT_EQ(headers, Rows(station.Db("NOXKMUSZER"), "XML_BLOB_HEADER"));
}

// The offered validity must be replaced, so the clerk types it after the grid: committing it
// decides again whether the sheet can be saved, as a grid edit does, and the save is offered
// without the grid being touched again.
TEST_P(SheetGridEditing, TheValidityTypedAfterTheGridOffersTheSave) {
  frame->resize(1280, 800);
  frame->show();
  frame->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
  FillRows();
  ASSERT_TRUE(frame->aSavePrint->Enabled());
  double now = dmSharedModule->GetServerDateTime();
  int mode = 1;
  const double tomorrow = std::floor(static_cast<double>(dmSharedModule->SetDayTime(now, mode))) + 1;
  const std::string keys =
      QDate(1899, 12, 30).addDays(static_cast<qint64>(tomorrow)).toString("yyyy.MM.dd").toStdString();
  vcl::TMaskEdit* valid = frame->dtpValid->Edit();
  QTest::mouseClick(valid, Qt::LeftButton);
  QTest::keyClick(valid, Qt::Key_Home);
  QTest::keyClicks(valid, QString::fromStdString(keys));
  QTest::keyClick(valid, Qt::Key_Tab);
  EXPECT_EQ(tomorrow, std::floor(static_cast<double>(Core().form.valid))) << keys;
  EXPECT_TRUE(frame->aSavePrint->Enabled());
  EXPECT_TRUE(Boxes().empty());
}

TEST_P(SheetSaveFailures, NoKeepsEverything) {
  const int headers = Headers(), certificates = Certificates();
  vcl::MessageBoxService::Instance().Script({vcl::IDNO});
  Press();
  EXPECT_EQ(1u, Boxes().size());
  NothingStored(headers, certificates);
  EXPECT_TRUE(frame->aSavePrint->Enabled());
}

TEST_P(SheetSaveFailures, TheDumpGoesToTheDataFolderPrivatelyAtEveryPressOfThePlaque) {
  const std::string path = DumpPath();
  std::filesystem::remove(path);
  vcl::MessageBoxService::Instance().Script({vcl::IDNO});
  Press();
  Boxes();
  ASSERT_EQ(!Proof(), std::filesystem::exists(path));
  if (Proof()) return;
  struct stat st {};
  ASSERT_EQ(0, ::lstat(path.c_str(), &st));
  EXPECT_EQ(0600u, st.st_mode & 0777);
  // A link planted in its place is not followed.
  std::filesystem::remove(path);
  const std::string target = path + ".target";
  { std::ofstream(target) << "keep"; }
  std::filesystem::create_symlink(target, path);
  vcl::MessageBoxService::Instance().Script({vcl::IDNO});
  Press();
  Boxes();
  std::ifstream in(target);
  std::string text;
  std::getline(in, text);
  EXPECT_EQ("keep", text);
  std::filesystem::remove(path);
  std::filesystem::remove(target);
}

TEST_P(SheetSaveFailures, AReversedLimitIntervalIsShownAndStopsBeforeTheQuestion) {
  const int headers = Headers(), certificates = Certificates();
  Edit(1, 2, "5,0-1,0");
  Boxes();
  Press();
  const std::vector<std::string> boxes = Boxes();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_NE("Biztosan menteni kívánja a tanúsítványt?", boxes[0]);
  EXPECT_FALSE(boxes[0].empty());
  NothingStored(headers, certificates);
}

TEST_P(SheetSaveFailures, ALockLostToAnotherWorkplaceRefusesTheStoreNamingTheHolder) {
  const int headers = Headers(), certificates = Certificates();
  // The frame believes it holds its lock; another workplace has it meanwhile.
  const char* table = Proof() ? "TANUSITVANY" : "GEPJARMU";
  const int32_t number = Proof() ? Core().FSheetLock : Core().FCarLock;
  const std::vector<std::string> boxes = PressWithTheLockTaken(table, number);
  ASSERT_EQ(2u, boxes.size());
  EXPECT_NE(std::string::npos, boxes[1].find("már használatba vette!")) << boxes[1];
  NothingStored(headers, certificates);
  EXPECT_EQ(0, Core().FMuszMap.trans.Depth());
}

TEST_P(SheetSaveFailures, AFailedPrintShowsItsOwnTextTheCertificateStaysStored) {
  ExpectAFailedPrintShownAndStored();
  EXPECT_EQ("", vcl::FromQt(frame->lRegNum->text()));
  // The vehicle stays held until the frame is closed.
  EXPECT_NE(-1, Core().FCarLock);
  EXPECT_TRUE(frame->HideFrame());
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(-1, Core().FCarLock);
}

TEST_P(SheetSaveFailures, ARefusedSerialStopsBeforeTheStore) {
  const int headers = Headers(), certificates = Certificates();
  // A kind without the serial field refuses it.
  ModelSubkeys* data = Core().FMuszMap.FindKey("ADATOK", "ERTEKEK");
  ASSERT_NE(nullptr, data);
  ASSERT_EQ(1u, data->erase("SORSZAM"));
  Press();
  const std::vector<std::string> boxes = Boxes();
  ASSERT_EQ(2u, boxes.size());
  EXPECT_EQ("Ismeretlen virtuális mezőnév!", boxes[1]);
  NothingStored(headers, certificates);
  EXPECT_EQ(0, Core().FMuszMap.trans.Depth());
}

TEST_P(SheetSaveFailures, AFailedStoreBurnsTheSerialAndKeepsFormAndLocks) {
  auto* fail = reinterpret_cast<QelDbFn_FailNthWrite*>(::dlsym(FncLoader::Instance().module, "QelDbFailNthWrite"));
  ASSERT_NE(nullptr, fail);
  std::map<std::string, std::string> log;
  ASSERT_EQ(0, Core().FMuszMap.GetPotloNaplo(&log));
  const auto maxSerial = [this] {
    RdmTable t(station.Db("NOXKNAPLO"), "TANUSITVANY");
    t.Select("", 5);
    long most = 0;
    while (t.Fetch()) most = std::max(most, static_cast<long>(t["TAN_SORSZAM"]));
    return most;
  };
  const long before = maxSerial();
  const int headers = Headers(), certificates = Certificates();
  // The serial takes three writes of its own (after the plaque's two of its log's transaction);
  // the next one is the store's first.
  ASSERT_EQ(0, fail(station.connection, Proof() ? 4 : 6, 10054));
  Press();
  fail(station.connection, 0, 0);
  const std::vector<std::string> boxes = Boxes();
  ASSERT_EQ(2u, boxes.size());
  EXPECT_EQ("Időtúllépés történt!", boxes[1]);
  NothingStored(headers, certificates);
  EXPECT_EQ(0, Core().FMuszMap.trans.Depth());
  EXPECT_TRUE(qeltest::RunQuietly(QELCLI_TEST_CREATE_TOOL, {"--check", station.File()}));
  // Pressed again, the certificate is stored with the next serial: the first one is gone.
  Press();
  Boxes();
  EXPECT_EQ(headers + 1, Headers());
  EXPECT_EQ(before + 2, maxSerial());
  EXPECT_EQ(-1, Core().FCarLock);
}

}  // namespace
namespace {

TEST_P(SheetSaveFailures, EveryFailingWriteOfTheStoreLeavesAllOrNothing) {
  std::map<std::string, std::string> log;
  ASSERT_EQ(0, Core().FMuszMap.GetPotloNaplo(&log));
  const int headers = Headers(), certificates = Certificates();
  const auto check = [&](bool completed, int) {
    if (completed) {
      EXPECT_EQ(headers + 1, Headers());
      EXPECT_EQ(certificates + (Proof() ? 0 : 1), Certificates());
      EXPECT_FALSE(prints.empty());
      EXPECT_EQ(-1, Core().FCarLock);
    } else {
      NothingStored(headers, certificates);
    }
  };
  EXPECT_GT(EachFailingSave(Proof() ? 3 : 5, check), 10);
}

}  // namespace
namespace {

// The single-value derivation on a map built in memory: one row of the whole-number measurement
// type with one field behind each of four columns, the fourth column's field optional.
class SheetSingleValue : public ::testing::TestWithParam<int> {
protected:
  void Build(bool fourthHasField, bool wholeNumberType) {
    const std::string group = core.Profile().group;
    const int mtip = wholeNumberType ? 6 : 7;
    modeltest::ModelBuilder b(core.FMuszMap);
    b.MeasureType("1_1", mtip, std::stoi(group));
    for (int c = 1; c <= 4; ++c)
      b.Cell("1_1", "c" + std::to_string(c), c, c, 1, c == 4 && !fourthHasField ? "" : "F" + std::to_string(c));
    b.DataField("HAJTOANYAG_ID", 1, Code(1));
    core.form.grid = sheetframe::SheetGrid{};
    core.form.grid.Resize(5, 2);
  }
  void Fuel(int code) {
    std::string ignored;
    core.FMuszMap.SetValue("HAJTOANYAG_ID", Code(code), &ignored);
  }
  sheetframe::SheetFrameCore core{GetParam() == 5 ? SheetFrameProfile::IglapPot() : SheetFrameProfile::PlakettPot()};
};

INSTANTIATE_TEST_SUITE_P(Profiles, SheetSingleValue, ::testing::Values(5, 6),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param == 5 ? std::string("IglapPot") : std::string("PlakettPot");
                         });

TEST_P(SheetSingleValue, HalfTheValueByFuelGroupAWholeNumberForTheWholeNumberType) {
  struct Case {
    const char* name;
    int fuel;
    bool wholeType;
    const char* text;
    const char* third;
    const char* fourth;
  };
  const std::vector<Case> cases = {
      {"750 group 3", 1, true, "750", "375", ""}, {"751 group 3", 1, true, "751", "375", ""},
      {"-3 group 3", 1, true, "-3", "-1", ""},    {"another type", 1, false, "751", "375.500", ""},
      {"group 4", 4, true, "750", "", "375.000"}, {"group 5", 6, true, "750", "375", "375"},
      {"no group", 99, true, "750", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    core.FMuszMap.Clear();
    Build(true, c.wholeType);
    Fuel(c.fuel);
    gPlakettPotPar = gIglapPotPar = 1;
    core.SetEditText(1, 1, c.text);
    gPlakettPotPar = gIglapPotPar = 0;
    EXPECT_EQ(c.third, core.form.grid.Cell(3, 1));
    EXPECT_EQ(c.fourth, core.form.grid.Cell(4, 1));
    EXPECT_EQ(c.third, core.FMuszMap.GetCellData(core.Profile().group, 3, 1));
    EXPECT_EQ(c.text, core.form.grid.Cell(1, 1));
  }
}

TEST_P(SheetSingleValue, ADerivedColumnWithoutFieldsShowsTheMapsValueAgain) {
  Build(false, true);
  Fuel(6);
  gPlakettPotPar = gIglapPotPar = 1;
  core.SetEditText(2, 1, "750");
  gPlakettPotPar = gIglapPotPar = 0;
  EXPECT_EQ("375", core.form.grid.Cell(3, 1));
  // Nothing stored behind column 4, so nothing shown there: the grid never counts it as filled.
  EXPECT_EQ(core.FMuszMap.GetCellData(core.Profile().group, 4, 1), core.form.grid.Cell(4, 1));
  EXPECT_EQ("", core.form.grid.Cell(4, 1));
  EXPECT_TRUE(core.IsCellEmpty(4, 1));
}

}  // namespace
namespace {

// The measured values fail the kind's evaluation: a checked type whose value is over its maximum.
TEST_P(SheetSaveFailures, AFailedEvaluationIsShownBeforeTheQuestionStoresNothingAndTakesNoSerial) {
  RdmTable t(station.Db("NOXKNAPLO"), "TANUSITVANY");
  const auto serials = [&t] {
    std::vector<std::string> all;
    t.Select("", 5);
    while (t.Fetch()) all.push_back(static_cast<std::string>(t["TAN_SORSZAM"]));
    return all;
  };
  const std::vector<std::string> before = serials();
  const int headers = Headers(), certificates = Certificates();
  limittest::LimitType(Core().FMuszMap, "9_9", 7, "X", 9);
  Core().FMuszMap.CreateValue("9_9", "CAPTION", "ERTEK") = "Próbamérés";
  limittest::Cells(Core().FMuszMap, "9_9", {{"GY_X_MAX", "10"}, {"N_X", "50"}, {"G_X", "50"}});
  Press();
  const std::vector<std::string> boxes = Boxes();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ(
      "A tanúsítvány a következő értékek miatt nem kaphat megfelelő minősítést:\r\n\r\nA megadott mért érték "
      "nagyobb a maximum határértéknél (Próbamérés)\r\n",
      boxes[0]);
  NothingStored(headers, certificates);
  EXPECT_EQ(before, serials()) << "no serial is taken";
  EXPECT_EQ(0, Core().FMuszMap.trans.Depth());
}

}  // namespace
namespace sheetkill {

// Another workplace replacing the petrol vehicle's sheet (argument 1: the frame type) on a frame of
// its own. It says 'S' and waits to be killed where argument 2 says: "store", at the store's first
// reading of the server's clock within the save's transaction (the blob already written), or
// "print", in the print after the commit, before the frame lets go of its locks.
qeltest::ChildProcess* g_self = nullptr;
SheetFrameCore* g_core = nullptr;
bool g_inStore = false;
void Hang() {
  g_self->Send('S');
  g_self->Receive();
}
int32_t HangingClock(int32_t, int64_t* seconds) {
  if (g_inStore && g_core != nullptr && g_core->FMuszMap.trans.Depth() > 0) Hang();
  *seconds = static_cast<int64_t>(std::time(nullptr));
  return 0;
}

int ReplaceAndHang(qeltest::ChildProcess& self, const std::vector<std::string>& args) {
  if (args.size() != 2) return 2;
  const int32_t connection = clitest::ConnectWorkplace(clitest::kAdminName, clitest::kAdminPassword);
  if (connection == 0) return 3;
  g_self = &self;
  g_inStore = args[1] == "store";
  QelTransBase::SetServerClock(HangingClock);
  CertificatePrintServices printing;
  printing.CertificatePage = [inPrint = !g_inStore](QelMuszMap&, int, int) {
    if (inPrint) Hang();
  };
  SetPrintServices(printing);
  ormidextest::BindLibrary(connection);
  QWidget searchDialog;
  frmGepjarmuKereses = &searchDialog;
  kvq::FrameRows()[kvq::kSlotVehicleSearch].pick = [](QWidget*, const std::string&, bool, std::string& id) {
    id = kPetrol;
    return true;
  };
  const bool proof = args[0] == "5";
  std::unique_ptr<SheetFrameForm> frame;
  if (proof)
    frame = std::make_unique<TfrmIglapPot>();
  else
    frame = std::make_unique<TfrmPlakettPot>();
  frame->Init(true);
  frame->show();
  const auto pick = [](vcl::TComboBox* box, const char* caption) {
    const int at = box->findText(vcl::ToQt(caption));
    box->setCurrentIndex(at);
    emit box->activated(at);
    return at >= 0;
  };
  frame->pmiRegNum->trigger();
  frame->meSheetNum->SetText("12345678");
  frame->meOldNum->SetText("B123456789");
  if (proof && !(pick(frame->cbAgenda, "B0501231000126") && pick(frame->cbVerifNum, "B0000010"))) return 4;
  if (!pick(frame->cbAdmin, "Szabó Júlia")) return 5;
  frame->meKm->SetText("120000");
  double now = dmSharedModule->GetServerDateTime();
  int mode = 1;
  frame->dtpValid->SetDate(TDateTime(std::floor(static_cast<double>(dmSharedModule->SetDayTime(now, mode))) + 1.9));
  SheetFrameCore& core = frame->Core();
  const std::string group = proof ? Code(5) : Code(6);
  for (int r = 1; r < frame->sgTech->RowCount(); ++r) {
    for (int c = 1; c < frame->sgTech->ColCount(); ++c) {
      std::vector<std::string> fields;
      core.FMuszMap.GetCellFields(group, c, r, fields);
      for (const std::string& f : fields) core.FMuszMap.CreateValue("ELLENORIZENDO", "MEZOTIPUSOK", f) = "2";
    }
    frame->sgTech->SetCells(1, r, "0-9999");
    frame->sgTechSetEditText(1, r, "0-9999");
    for (int c = 3; c < frame->sgTech->ColCount(); ++c) {
      if (frame->sgTech->DisabledCell(c, r)) continue;
      frame->sgTech->SetCells(c, r, "1234");
      frame->sgTechSetEditText(c, r, "1234");
    }
  }
  if (!frame->aSavePrint->Enabled()) return 6;
  g_core = &core;
  frame->aSavePrint->Execute();
  return 7;
}
const bool kReplaceAndHang = qeltest::RegisterChildRole("replace-and-hang", ReplaceAndHang);

}  // namespace sheetkill

namespace {

TEST_P(SheetFrames, AWorkplaceKilledInTheSaveLeavesAllOfItOrNoneAndItsLocksAreReclaimed) {
  struct Case {
    const char* name;
    const char* where;  // the child's argument
    bool stored;        // the whole save stays
  } cases[] = {
      {"killed within the store's transaction", "store", false},
      {"killed in the print, after the commit", "print", true},
  };
  const auto headers = [this] { return Rows(station.Db("NOXKMUSZER"), "XML_BLOB_HEADER"); };
  const auto certificates = [this] { return Rows(station.Db("NOXKNAPLO"), "TANUSITVANY"); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int headersBefore = headers(), certificatesBefore = certificates();
    {
      qeltest::ChildProcess other("replace-and-hang", {std::to_string(GetParam()), c.where});
      ASSERT_EQ('S', other.Receive()) << "the child's exit status: " << other.Wait();
      EXPECT_FALSE(Lockable("GEPJARMU", kPetrol)) << "the other workplace holds the vehicle while it saves";
      // The cleared form lets go of the used sheet before the print.
      if (Proof() && !c.stored) {
        EXPECT_FALSE(Lockable("TANUSITVANY", sheettest::kSheetB10));
      }
      other.Kill();
      EXPECT_EQ(128 + SIGKILL, other.Wait());
    }
    const int added = c.stored ? 1 : 0;
    EXPECT_EQ(headersBefore + added, headers());
    // The proof sheet's certificate row is completed; the plaque writes a row of its own.
    EXPECT_EQ(certificatesBefore + (Proof() ? 0 : added), certificates());
    EXPECT_TRUE(Lockable("GEPJARMU", kPetrol));
    if (Proof()) {
      EXPECT_TRUE(Lockable("TANUSITVANY", sheettest::kSheetB10));
    }
    EXPECT_TRUE(qeltest::RunQuietly(QELCLI_TEST_CREATE_TOOL, {"--check", station.File()}));
  }
}

}  // namespace
