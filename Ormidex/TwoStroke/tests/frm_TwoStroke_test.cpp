// Frame type 8 as a host gets it: made by KVQ_Init and shown by KVQ_ShowFrame on a station with
// the model's instrument-test fixture, two kinds of class "U", two-stroke and other vehicles,
// issuers, data sources and the mode and result tables; driven as a clerk drives it and observed
// through its controls, its measurement map, the station's rows and the recorded boxes.
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <cstdlib>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <map>
#include <string>
#include <vector>

#include <dlfcn.h>

#include "ActionLooks.h"
#include "FailureLoop.h"
#include "Frame4Station.h"
#include "QelCliStl/DbDescError.h"
#include "QelCliStl/FncLoader.h"
#include "QelDbApi/QelDbFunctions.h"
#include "SeededStation.h"
#include "KindStation.h"
#include "Ormidex/KvqExports.h"
#include "Ormidex/KvqFrames.h"
#include "Ormidex/KvqGlobals.h"
#include "OrmidexTestHost.h"
#include "QelCliStl/RdmTable.h"
#include "RunTool.h"
#include "ShownTexts.h"
#include "Vcl/Actions.h"
#include "Vcl/ComboBox.h"
#include "Vcl/Help.h"
#include "Vcl/ListView.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/MessageBox.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"
#include "Ormidex/LimitView/frm_LimitView.h"
#include "Ormidex/dm_SharedModule.h"
#include "Vcl/RichView.h"
#include "frm_TwoStroke.h"

namespace {

using kindtest::Id;
using ormidextest::OrmidexTestHost;

// The tests look for the lock of Id(801) under record 801 of GEPJARMU, and likewise for 802, 804
// and 805. An id here, its seed row and the record numbers in the tests therefore change together.
const std::string kTwoStroke = Id(801), kNotTwoStroke = Id(802), kNoKind = Id(803), kPrivate = Id(804),
                  kIncomplete = Id(805);
// kKindA is listed as "Kétütemű A" and has two subjective checks. kKindB is listed as "Kétütemű
// B", has no checks, so its measurement page opens at once, and has no field for the certificate
// serial, so a close that needs one is refused.
const std::string kKindA = Id(10), kKindB = Id(11);
// 10:20:30 local time on 2 March 2021 (winter time: UTC+1), and an hour later.
constexpr std::time_t kStamp = 1614676830;
// The stamp is 09:20:30 in UTC. The text holds only where the process runs in a zone one hour
// ahead in winter, so the zone of the test run is part of this expectation.
constexpr const char* kStampText = "2021.03.02. 10:20:30";
// Assigned to the fixture's clock in mid-test to tell a reload, which stamps the time anew, from a
// plain refresh, which keeps the first stamp.
constexpr std::time_t kLater = kStamp + 3600;
constexpr const char* kLaterText = "2021.03.02. 11:20:30";

class TwoStrokeStation : public kindtest::KindStation {
public:
  // The seed directories come from the build as string literals and join the file names at compile
  // time. The constructor throws when the attachments can't be loaded, so a test stops here and
  // not later at an empty limit table.
  TwoStrokeStation()
      : KindStation(true,
                    {"NOXKALAP.mtt.seed", "NOXKNAPLO.mtt.seed", "NOXKMUSZER.mtt.seed", "NOXKMUSZER.close.seed",
                     "NOXKNAPLO.close.seed", DEMO_SEED_DIR "/NOXKMUSZER.lists.demo.seed",
                     DEMO_SEED_DIR "/NOXKALAP.lists.demo.seed", MUSZERTAN_SEED_DIR "/NOXKALAP.frame.seed",
                     TWOSTROKE_SEED_DIR "/NOXKALAP.twostroke.seed", TWOSTROKE_SEED_DIR "/NOXKNAPLO.twostroke.seed",
                     TWOSTROKE_SEED_DIR "/NOXKMUSZER.twostroke.seed"}) {
    // The limit tables, as the first start loads them.
    if (!qeltest::RunQuietly(QELCLI_TEST_CREATE_TOOL, {"--attachments", FRAME4_ATTACHMENT_DIR, File()}))
      throw std::runtime_error("the attachments failed");
  }
};

// The service is shared by the whole process, so scripted answers and recorded boxes would pass
// from one test to the next. SetUp and TearDown therefore reset it, and tests reset it again
// before they count the boxes of a new step.
vcl::MessageBoxService& Boxes() { return vcl::MessageBoxService::Instance(); }

using qeltest::BoxTexts;
using qeltest::ComboItems;

// A car-data link that counts how often the frame's reload asks it.
class CountingLink : public Abs2kdb {
public:
  // Leaves the list it is given as it was and counts the call. A kind change that reloads the map
  // adds one, a plain refresh adds none, so the tests read the number of reloads from this count.
  void GetDataList(const std::string&, std::vector<AutoDataSt>&, bool) override { ++calls; }
  int SetDataList(const std::string&, const std::vector<SDataSt>&) override { return 0; }
  bool IsAUModell(const std::string&) override { return false; }
  int calls = 0;
};

// Runs the frame through the library's exported functions and replaces three things from outside:
// the clock, the vehicle search and the car-data link. The hooks for these point into the fixture
// object, so TearDown must take them out again before the object dies.
class FrameEight : public ::testing::Test {
public:
  // The order matters. Global state is reset first, the clock and the search are in place before
  // the frame exists, and the connection comes before KVQ_Init because a frame that cannot bind is
  // not kept. The link can be handed over only once there is a frame to take it.
  void SetUp() override {
    kvq::ResetState();
    Boxes().Reset();
    // The lambda reads the member on each call, so a test moves the time by assigning to clock,
    // without installing anything again.
    TfrmTwoStroke::SetWorkstationClock([this] { return clock; });
    // Stands in for the search dialog. Each call notes the field and the work-order flag, as in
    // "GJ_RENDSZAM 0", then answers with the next queued id. An empty queue means the clerk
    // cancelled, which also ends the search that reopens after a refused vehicle.
    kvq::FrameRows()[kvq::kSlotVehicleSearch].pick = [this](QWidget*, const std::string& field, bool workOrders,
                                                            std::string& id) {
      picks.push_back(field + (workOrders ? " 1" : " 0"));
      if (pickIds.empty()) return false;
      id = pickIds.front();
      pickIds.pop_front();
      return true;
    };
    ASSERT_EQ(KVQ_OK, KVQ_ConnectToConnection(host.connection)) << KVQ_GetErrorText();
    ASSERT_EQ(KVQ_OK, KVQ_Init(0, static_cast<int32_t>(host.parentHandle), KVQ_FRAME_TWO_STROKE)) << KVQ_GetErrorText();
    // The library's own search dialog is not part of this test binary: a stand-in answers.
    if (frmGepjarmuKereses == nullptr) frmGepjarmuKereses = new QWidget;
    ASSERT_EQ(KVQ_OK, KVQ_ShowFrame(KVQ_FRAME_TWO_STROKE)) << KVQ_GetErrorText();
    f = TwoStrokeFrame();
    ASSERT_NE(nullptr, f);
    f->SetPlv6Kdb(&link);
    host.parent->resize(900, 760);
    // Qt reports a child as visible only when its parents are shown too, so without this the
    // visibility and focus checks would fail for the wrong reason.
    host.parent->show();
  }
  // f is null where a test has shut the library down itself. Anything that needs the frame is done
  // before KVQ_DeInit destroys it, and the hooks that capture this fixture are cleared afterwards.
  void TearDown() override {
    if (f != nullptr) {
      f->SetPlv6Kdb(nullptr);
      // Nothing is under way any more: hiding asks nothing.
      f->aBreak->SetEnabled(false);
    }
    // One test points the global connection at an unknown handle. Putting the real one back here
    // lets KVQ_DeInit work on it however that test ended.
    gConnection = host.connection;
    EXPECT_EQ(KVQ_OK, KVQ_DeInit()) << KVQ_GetErrorText();
    KVQ_CloseConnection();
    KVQ_GetErrorText();
    kvq::ResetState();
    kvq::FrameRows()[kvq::kSlotVehicleSearch].pick = nullptr;
    TfrmTwoStroke::SetWorkstationClock(nullptr);
    Boxes().Reset();
  }

  // Answers "<nincs>" for a field the map does not have, so that a missing field can't be taken
  // for one that is there but empty.
  std::string Map(const std::string& field) {
    std::string value;
    return f->Core.MuszMap.GetValue(field, &value) ? value : "<nincs>";
  }
  // Qt emits activated when a user picks an item, not on setCurrentIndex, so the signal is raised
  // by hand to run the frame's handler. A caption that is not in the list ends this helper but not
  // the test that called it.
  void Choose(vcl::TComboBox* combo, const std::string& caption) {
    const int index = combo->findText(vcl::ToQt(caption), Qt::MatchExactly);
    ASSERT_GE(index, 0) << caption;
    combo->setCurrentIndex(index);
    emit combo->activated(index);
  }
  // Choosing by position is needed where two items have the same caption, since findText stops at
  // the first, and for clearing a choice with -1.
  void ChooseIndex(vcl::TComboBox* combo, int index) {
    combo->setCurrentIndex(index);
    emit combo->activated(index);
  }
  // A page whose tab is hidden keeps its index in the tab widget, so indexOf finds it in both
  // states.
  bool TabShown(QWidget* page) { return f->PageControl1->isTabVisible(f->PageControl1->indexOf(page)); }
  // The clerk searches by plate and the dialog answers with these vehicles, then is cancelled.
  void Search(std::initializer_list<std::string> ids) {
    // The queue is replaced, not extended, so ids left over from an earlier search can't answer
    // this one.
    pickIds.assign(ids.begin(), ids.end());
    f->aRegNum->Execute();
  }
  // The two-stroke vehicle chosen, then issuer, odometer and data source.
  void CompleteBase(const char* kind = "Kétütemű A") {
    // The vehicle must come first, because loading it fills the kind list and chooses the first
    // kind. The kind is picked only when it differs from that one: each pick reloads the map, and
    // tests count the reloads.
    Search({kTwoStroke});
    if (f->cbTanFajta->Text() != kind) Choose(f->cbTanFajta, kind);
    Choose(f->cbTanAdo, "Első Kiadó");
    // Keys are added to what the field holds, so the odometer must be empty here. A test that
    // calls CompleteBase again clears the form in between.
    QTest::keyClicks(f->meGjKmSzamlalo, "1234");
    Choose(f->cbDbAzon, "AlfaX2");
  }
  // Joins the status and result of each stored certificate of the vehicle, for example "1/…001;"
  // after a passed close and "2/…003;" after an interrupt. An empty string means nothing was
  // stored, and a test stored twice would show two pieces, so comparing with one piece also rules
  // out duplicates.
  std::string MttOf(const std::string& gjId) {
    RdmTable t(f->Core.DbNaplo, "MUSZER_TANUSITVANY");
    t.Select("");
    std::string rows;
    while (t.Fetch())
      if (static_cast<std::string>(t["GJ_ID"]) == gjId)
        rows += static_cast<std::string>(t["MTT_STATUS"]) + "/" + static_cast<std::string>(t["MTT_RESULT"]) + ";";
    return rows;
  }

  // Members are destroyed in reverse order, so the host and its station, declared first, outlast
  // the link and the queues. The frame pointer below is borrowed: the library makes and destroys
  // the frame.
  OrmidexTestHost<TwoStrokeStation> host;
  TfrmTwoStroke* f = nullptr;
  CountingLink link;
  std::time_t clock = kStamp;
  std::deque<std::string> pickIds;
  std::vector<std::string> picks;
};

// --- Structure and lifecycle ---

TEST_F(FrameEight, IsBuiltWithItsControlsUnderTheirNamesAndTexts) {
  EXPECT_EQ(host.parent.get(), f->parentWidget());
  EXPECT_EQ(5200, vcl::HelpContext(f));
  EXPECT_EQ(QSize(706, 669), f->minimumSize());
  const std::vector<std::string> pages = {"Törzsadatok", "Szubjektív vizsgálat", "Mérési adatok"};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(pages[i], vcl::FromQt(f->PageControl1->tabText(i)));
  // The one row ending in false is aRepairClose, which stays invisible;
  // TheActionsFollowTheStateOfTheTest looks at that again in each state it visits.
  qeltest::ExpectActionLooks(
      {
          {f->aRendszam, "Gépjármű keresése", "Gépjármű keresése", 0, true},
          {f->aBegin, "Ellenőrzés", "Ellenőrzés indítása", 1, true},
          {f->aClose, "Tanusítvány mentése", "Tanusítvány mentése", 2, true},
          {f->aRepairClose, "Javitással megfelelt", "Tanúsítvány mentése javitással mevfeleltként", 5, false},
          {f->aBadClose, "Sikertelen vizsga", "Sikertelen vizsga", 3, true},
          {f->aBreak, "Megszakítás", "Megszakítás", 4, true},
          {f->aLimitShow, "Határérték táblázat", "Határérték táblázat", 6, true},
          {f->aRegNum, "Rendszám szerint", "Rendszám szerint", -1, true},
          {f->aVin, "Alvázszám szerint", "Alvázszám szerint", -1, true},
      },
      true);
  EXPECT_EQ("Search", f->aRegNum->Category());
  // The toolbar buttons have texts of their own. The button tbClose says "Megfelelt mérés mentése"
  // while aClose says "Tanusítvány mentése", so a button must not simply take over the caption of
  // its action.
  EXPECT_EQ("Megfelelt mérés mentése", vcl::FromQt(f->findChild<QToolButton*>("tbClose")->text()));
  EXPECT_EQ("Sikertelen mérés mentése", vcl::FromQt(f->findChild<QToolButton*>("tbBadClose")->text()));
  EXPECT_EQ("99999999;0;_", f->meGjKmSzamlalo->EditMask());
  EXPECT_EQ("A megadott adat nem megfelelő!", f->meGjKmSzamlalo->QelErrorText);
  EXPECT_FALSE(f->GroupBox1->isVisible()) << "the owner's group is never shown";
  EXPECT_TRUE(f->eGjRendszam->ReadOnly());
  EXPECT_EQ(Qt::NoFocus, f->eGjRendszam->focusPolicy());
  EXPECT_FALSE(f->cbSzubjEredmeny->isEnabled());
  for (QWidget* hidden :
       std::initializer_list<QWidget*>{f->cbA4LambdaSzonda, f->lA4LambdaSzonda, f->cbB1FustolesBes, f->lB1FustolesBes,
                                       f->cbB1SpecFord, f->lB1SpecFord, f->gbVakuum})
    EXPECT_FALSE(hidden->isVisible()) << vcl::FromQt(hidden->objectName());
  // Before a vehicle is chosen only the base data page is offered; the other two open as inputs
  // and results come in.
  EXPECT_TRUE(TabShown(f->tsAlap));
  EXPECT_FALSE(TabShown(f->tsSzubjektiv));
  EXPECT_FALSE(TabShown(f->tsMuszer));
  for (const char* name :
       {"cbTanAdo",    "cbTanFajta", "cbDbAzon",    "eGk",      "lvSzubjektiv", "qelsgAlap", "mMegjegyzes",
        "pMegjegyzes", "ToolBar1",   "tbSearch",    "pmSearch", "GroupBox3",    "GroupBox5", "Panel1",
        "GroupBox6",   "GroupBox4",  "gbMotorolaj", "eMotorho", "cbVakuum",     "cbFHP"})
    EXPECT_NE(nullptr, f->findChild<QObject*>(name)) << name;
  EXPECT_EQ(2, f->qelsgAlap->ColCount());
  EXPECT_EQ(2, f->qelsgAlap->RowCount());
}

// With true the form loses the odometer, data source, modes, checks and grid but keeps issuer,
// kind, vehicle, owner and remark. With false those go as well. The map is already emptied by the
// first call, although the kind still shows in its list.
TEST_F(FrameEight, ClearFormKeepsTheVehicleOnlyWhenAsked) {
  CompleteBase();
  f->mMegjegyzes->setPlainText(vcl::ToQt("megjegyzés"));
  ASSERT_TRUE(TabShown(f->tsSzubjektiv));
  const std::string issuer = f->cbTanAdo->Text(), kind = f->cbTanFajta->Text();
  // Remembered to show that clearing the form does not free the vehicle. The lock goes when the
  // frame is hidden, a test is closed or another vehicle is taken.
  const int lock = f->Core.LockedRecNo;

  f->ClearForm(true);
  EXPECT_EQ(issuer, f->cbTanAdo->Text());
  EXPECT_EQ(kind, f->cbTanFajta->Text());
  EXPECT_EQ("KET001", f->eGjRendszam->Text());
  EXPECT_EQ("Kétütem Kft.", f->eUfNev->Text());
  EXPECT_EQ("megjegyzés", vcl::FromQt(f->mMegjegyzes->toPlainText()));
  // The odometer is a masked edit, so it needs the cast for the three pointers to have one type in
  // the list.
  for (vcl::TEdit* emptied : {static_cast<vcl::TEdit*>(f->meGjKmSzamlalo), f->eGk, f->eMotorho})
    EXPECT_EQ("", emptied->Text());
  EXPECT_EQ(-1, f->cbDbAzon->ItemIndex());
  EXPECT_EQ(-1, f->cbVakuum->ItemIndex());
  EXPECT_TRUE(f->Core.VakuumId.empty());
  EXPECT_EQ(0, f->lvSzubjektiv->ItemCount());
  EXPECT_EQ(2, f->qelsgAlap->RowCount());
  EXPECT_TRUE(f->Core.MuszMap.GetTanusitvanyTipus().empty()) << "the map is emptied";
  EXPECT_FALSE(TabShown(f->tsSzubjektiv));
  EXPECT_FALSE(TabShown(f->tsMuszer));

  f->ClearForm(false);
  EXPECT_EQ(-1, f->cbTanAdo->ItemIndex());
  EXPECT_EQ(0, f->cbTanFajta->ItemCount());
  EXPECT_EQ("", f->eGjRendszam->Text());
  EXPECT_EQ("", f->eUfNev->Text());
  EXPECT_FALSE(f->cbUfJogiSzemely->isChecked());
  EXPECT_EQ("", vcl::FromQt(f->mMegjegyzes->toPlainText()));
  // The choices behind the controls and the lock stay.
  EXPECT_EQ(kTwoStroke, f->Core.GjId);
  EXPECT_EQ(kKindA, f->Core.TanFajtaId);
  EXPECT_EQ(Id(81), f->Core.TanAdoId);
  EXPECT_EQ(lock, f->Core.LockedRecNo);
}

TEST_F(FrameEight, HidingWithNothingUnderWayAsksNothingAndLetsTheVehicleGo) {
  Search({kTwoStroke});
  ASSERT_EQ(801, f->Core.LockedRecNo);
  // LockedRecNo is the frame's own note, with -1 for none. Lockable asks the station's table, so
  // the two together show that the note and the real lock agree.
  EXPECT_FALSE(frame4test::Lockable(host.station, "GEPJARMU", 801));
  EXPECT_EQ(KVQ_OK, KVQ_HideFrame(KVQ_FRAME_TWO_STROKE));
  EXPECT_FALSE(f->isVisible());
  EXPECT_TRUE(Boxes().Records().empty());
  EXPECT_EQ(-1, f->Core.LockedRecNo);
  EXPECT_TRUE(frame4test::Lockable(host.station, "GEPJARMU", 801));
  // Nothing held: hiding again still succeeds.
  EXPECT_EQ(KVQ_OK, KVQ_HideFrame(KVQ_FRAME_TWO_STROKE));
}

// A frame left unbound would stay so once the server serves again: Init answers why, keeps no
// frame, and the next Init on a connection that serves makes it whole.
TEST_F(FrameEight, AFrameThatCannotBindIsNotKeptAndInitAnswersWhy) {
  ASSERT_EQ(KVQ_OK, KVQ_DeInit());
  ASSERT_EQ(nullptr, TwoStrokeFrame());
  // The frame has been destroyed, so the pointer is cleared to keep TearDown from touching it. The
  // frame made at the end of this test is never stored in f; KVQ_DeInit removes it.
  f = nullptr;
  // A handle the library does not know: its connection cannot serve.
  gConnection = 987654;
  EXPECT_EQ(10015, KVQ_Init(0, static_cast<int32_t>(host.parentHandle), KVQ_FRAME_TWO_STROKE));
  // rfind with start 0 gives 0 only when the text begins with the phrase. What follows the phrase
  // is left open.
  EXPECT_EQ(0u, std::string(KVQ_GetErrorText()).rfind("Hibás kapcsolat!", 0)) << KVQ_GetErrorText();
  EXPECT_EQ(nullptr, TwoStrokeFrame()) << "no frame kept unbound";
  gConnection = host.connection;
  EXPECT_EQ(KVQ_OK, KVQ_Init(0, static_cast<int32_t>(host.parentHandle), KVQ_FRAME_TWO_STROKE)) << KVQ_GetErrorText();
  EXPECT_NE(nullptr, TwoStrokeFrame());
}

// --- Vehicle choice ---

TEST_F(FrameEight, ATwoStrokeVehicleIsLoadedOnceWithItsOwnerAndKinds) {
  Search({kTwoStroke});
  EXPECT_EQ(std::vector<std::string>{"GJ_RENDSZAM 0"}, picks) << "every vehicle, no work-order filter";
  // What is streamed after the expectation is evaluated only when it fails, that is when there is
  // at least one box, so front() is never called on an empty list.
  EXPECT_TRUE(Boxes().Records().empty()) << BoxTexts().front();
  EXPECT_EQ(kTwoStroke, f->Core.GjId);
  EXPECT_EQ(801, f->Core.LockedRecNo);
  const std::pair<vcl::TEdit*, const char*> shown[] = {{f->eGjRendszam, "KET001"},
                                                       {f->eGjAlvazszam, "VIN801"},
                                                       {f->eGjGyartmany, "FECSKE"},
                                                       {f->eGjTipus, "Fecske 2T"},
                                                       {f->eGjKivitel, "F2 50"},
                                                       {f->eGjJarmuFajta, "Motorkerékpár"},
                                                       {f->eGjHajtoanyag, "Benzin"},
                                                       {f->eGjKVO, "Katalizátor nélküli"},
                                                       {f->eGjMKK, "Kétütemű, keverékolajos"},
                                                       {f->eGjBES, "Benzines, katalizátor nélküli"},
                                                       {f->eGjHasznalat, "Magáncélú"},
                                                       {f->eGjGyartasiEv, "1988"},
                                                       {f->eGjForgHelyezes, "2004.03.15"},
                                                       {f->eGjTeljesitmeny, "2"},
                                                       {f->eGjHengerurtartalom, "50"},
                                                       {f->eGjMegengOsszesTomeg, "160"},
                                                       {f->eUfNev, "Kétütem Kft."},
                                                       {f->eUfTelepules, "Budapest"}};
  for (const auto& [edit, text] : shown) EXPECT_EQ(text, edit->Text()) << vcl::FromQt(edit->objectName());
  EXPECT_TRUE(f->cbUfJogiSzemely->isChecked()) << "UBFT_ID other than …01";
  EXPECT_EQ((std::vector<std::string>{"Kétütemű A", "Kétütemű B"}), ComboItems(f->cbTanFajta));
  EXPECT_EQ("Kétütemű A", f->cbTanFajta->Text());
  EXPECT_EQ(kKindA, f->Core.TanFajtaId);
  // One load, one refresh: the car data were asked once, with the vehicle already in the map.
  EXPECT_EQ(1, link.calls);
  EXPECT_EQ("KET001", Map("RENDSZAM"));
  EXPECT_EQ("1", Map("TULAJ_JOGI_SZEMELY"));
  EXPECT_EQ("6", Map("KIVITEL_KEVEREKKEPZES_KOD"));
  EXPECT_EQ(kStampText, Map("FELULVIZSG_KEZDET"));
  // The measurement page is not the current one, so isVisible would be false in any case.
  // isVisibleTo asks whether the group would show if its page did.
  EXPECT_TRUE(f->gbVakuum->isVisibleTo(f->tsMuszer));
  // The enabled state is worked out in the action's update handler, so the test runs Update before
  // it reads the flag.
  f->aRendszam->Update();
  EXPECT_FALSE(f->aRendszam->Enabled()) << "a kind is chosen: the search is closed";

  // The private owner of another two-stroke vehicle leaves "Jogi személy" unchecked.
  f->ClearForm(false);
  Search({kPrivate});
  EXPECT_FALSE(f->cbUfJogiSzemely->isChecked());
  EXPECT_EQ("0", Map("TULAJ_JOGI_SZEMELY"));
  EXPECT_EQ(804, f->Core.LockedRecNo);
  EXPECT_TRUE(frame4test::Lockable(host.station, "GEPJARMU", 801)) << "the earlier vehicle was let go";
}

TEST_F(FrameEight, AVehicleThatIsNotTwoStrokeIsLetGoAtOnceAndTheSearchReopens) {
  bool lockableAtTheBox = false;
  // The answerer runs while the box is open, so it sees the lock as it is at that moment. A look
  // after the search would not tell whether the vehicle was freed before or after the message.
  Boxes().SetAnswerer([&](const vcl::MessageBoxRecord&) {
    lockableAtTheBox = frame4test::Lockable(host.station, "GEPJARMU", 802);
    return vcl::IDOK;
  });
  Search({kNotTwoStroke});
  EXPECT_EQ(std::vector<std::string>{"Az Ön által kiválasztott gépjármű nem kétütemű, ezért itt nem állíthat ki róla "
                                     "tanúsítványt! Kérem válaszon újra."},
            BoxTexts());
  EXPECT_TRUE(lockableAtTheBox) << "released before the message";
  EXPECT_EQ((std::vector<std::string>{"GJ_RENDSZAM 0", "GJ_RENDSZAM 0"}), picks) << "the same search again";
  // A refused vehicle leaves "-1" as the id, not an empty string. EditInterrupt treats that value
  // as nothing to interrupt.
  EXPECT_EQ("-1", f->Core.GjId);
  EXPECT_EQ(-1, f->Core.LockedRecNo);
  EXPECT_EQ("", f->eGjRendszam->Text());
  EXPECT_EQ(0, f->cbTanFajta->ItemCount());
  // A two-stroke vehicle in the reopened search is taken.
  Boxes().Reset();
  // One Execute uses up both ids: the first is refused and the search reopens by the same field,
  // the second is taken. That makes two picks and one message.
  pickIds = {kNotTwoStroke, kTwoStroke};
  picks.clear();
  f->aVin->Execute();
  EXPECT_EQ((std::vector<std::string>{"GJ_ALVAZSZAM 0", "GJ_ALVAZSZAM 0"}), picks);
  EXPECT_EQ(kTwoStroke, f->Core.GjId);
  EXPECT_TRUE(frame4test::Lockable(host.station, "GEPJARMU", 802));
}

TEST_F(FrameEight, AVehicleHeldElsewhereOrIncompleteLeavesTheEarlierOneWithItsLock) {
  Search({kTwoStroke});
  // The frame already holds this record itself. Choosing the same vehicle again must not run into
  // its own lock or drop it.
  Search({kTwoStroke});
  ASSERT_EQ(801, f->Core.LockedRecNo) << "the same vehicle again keeps its lock";
  ASSERT_TRUE(Boxes().Records().empty());
  // The lock is held by another process, as on a second workstation. Waiting for the 'L' makes
  // sure the child has the record before the frame tries for it; without the wait the outcome
  // would depend on timing.
  qeltest::ChildProcess other("hold-record", {"GEPJARMU", "804"});
  ASSERT_EQ('L', other.Receive());
  Search({kPrivate});
  EXPECT_EQ(std::vector<std::string>{"Az gépjármű nem választható ki, mert ADMIN már használatba vette!"}, BoxTexts());
  EXPECT_EQ(kTwoStroke, f->Core.GjId);
  EXPECT_EQ("KET001", f->eGjRendszam->Text());
  EXPECT_EQ(801, f->Core.LockedRecNo);
  EXPECT_FALSE(frame4test::Lockable(host.station, "GEPJARMU", 801)) << "still held";

  Boxes().Reset();
  // The new vehicle turns out incomplete only after it was picked. The earlier vehicle and its
  // lock must outlast that, and the new record must be left free, so 801 stays locked and 805 can
  // be locked.
  Search({kIncomplete});
  EXPECT_EQ(std::vector<std::string>{"A gépjármű adatai hiányosan vannak kitöltve!"}, BoxTexts());
  EXPECT_EQ(kTwoStroke, f->Core.GjId);
  EXPECT_EQ(801, f->Core.LockedRecNo);
  EXPECT_FALSE(frame4test::Lockable(host.station, "GEPJARMU", 801));
  EXPECT_TRUE(frame4test::Lockable(host.station, "GEPJARMU", 805));
}

TEST_F(FrameEight, AMissingVehicleRowLoadsNothingUnderItsId) {
  Search({kTwoStroke});
  Boxes().Reset();
  // LoadVehicle reports the missing row by its return value and by a box. It must not store the
  // new id before the row is found, or the frame would show one vehicle and hold the id of
  // another.
  EXPECT_EQ(10002, f->LoadVehicle(Id(899)));
  EXPECT_EQ(std::vector<std::string>{"A gépjármű nem található az adatbázisban!"}, BoxTexts());
  EXPECT_EQ(kTwoStroke, f->Core.GjId);
  EXPECT_EQ("KET001", f->eGjRendszam->Text());
  EXPECT_FALSE(f->IsTwoStroke(Id(899)));
  EXPECT_TRUE(f->IsTwoStroke(kTwoStroke));
  EXPECT_FALSE(f->IsTwoStroke(kNotTwoStroke));
}

TEST_F(FrameEight, TheOdometerGoesIntoTheMapOnEveryKeystroke) {
  Search({kTwoStroke});
  QTest::keyClicks(f->meGjKmSzamlalo, "12");
  EXPECT_EQ("12", Map("KM_ALLAS"));
  QTest::keyClick(f->meGjKmSzamlalo, Qt::Key_Backspace);
  EXPECT_EQ("1", Map("KM_ALLAS"));
  int pos = 0;
  // An empty odometer and one of zeros are both valid, a negative number is not. The handler
  // judges the text in the control and not the one it is given, which is why "ignored" can be
  // passed each time.
  for (const auto& [text, valid] :
       std::vector<std::pair<const char*, bool>>{{"", true}, {"00000000", true}, {"-1", false}}) {
    f->meGjKmSzamlalo->SetText(text);
    EXPECT_EQ(valid, f->meGjKmSzamlaloQelOnValidate("ignored", pos)) << text;
  }
}

// --- Lists ---

TEST_F(FrameEight, IssuersOfOneNameEachGiveTheirOwnIdentifier) {
  CompleteBase();
  EXPECT_EQ((std::vector<std::string>{"Bíró Béla", "Első Kiadó", "Harmadik Kiadó", "Kiss Anna", "Kiss Anna"}),
            ComboItems(f->cbTanAdo));
  std::vector<std::string> ids;
  // Items 3 and 4 have the same caption, so the issuer can't be looked up by its name. The number
  // kept with each item leads to its own id and code.
  for (int index : {3, 4}) {
    ChooseIndex(f->cbTanAdo, index);
    ids.push_back(f->Core.TanAdoId + " " + Map("TANUSITVANYADO_AZON") + " " + Map("TANUSITVANYADO_NEV"));
  }
  EXPECT_EQ((std::vector<std::string>{Id(401) + " T-401 Kiss Anna", Id(402) + " T-402 Kiss Anna"}), ids);
}

TEST_F(FrameEight, AVehicleWithoutAKindOfClassUIsOfferedNone) {
  Search({kNoKind});
  EXPECT_EQ(kNoKind, f->Core.GjId);
  EXPECT_EQ(0, f->cbTanFajta->ItemCount());
  EXPECT_TRUE(f->Core.TanFajtaId.empty());
  EXPECT_EQ(0, link.calls) << "no kind change ran";
}

TEST_F(FrameEight, DataSourcesAreTheActiveNamedVersionsJoinedWithoutSeparators) {
  CompleteBase();
  // Name and version are joined without a separator, so "AlfaX" with "2" shows as "AlfaX2" and
  // can't be split again. The map gets both parts from the row in DbAzonMap that belongs to the
  // item's number.
  EXPECT_EQ((std::vector<std::string>{"AUTODATA01", "AUDATA05", "AlfaX2"}), ComboItems(f->cbDbAzon));
  EXPECT_EQ("AlfaX", Map("ADATBAZIS"));
  EXPECT_EQ("2", Map("VERZIOSZAM"));
  QTest::keyClicks(f->eGk, "GK 7");
  EXPECT_EQ("GK 7", Map("GK_AZONOSITO_SZAM"));
  // A list out of step with its map says so and writes nothing.
  f->Core.DbAzonMap.erase(0);
  Choose(f->cbDbAzon, "AUTODATA01");
  ASSERT_EQ(1u, Boxes().Records().size());
  EXPECT_NE(std::string::npos, Boxes().Records()[0].text.find("Adatszinkronizációs hiba!"));
  EXPECT_EQ("AlfaX", Map("ADATBAZIS"));
}

TEST_F(FrameEight, EnterInTheKindListOpensTheSearchOnlyWhileNoKindIsChosen) {
  QTest::keyClick(f->cbTanFajta, Qt::Key_Return);
  EXPECT_TRUE(f->pmSearch->isVisible());
  f->pmSearch->hide();
  Search({kTwoStroke});
  QTest::keyClick(f->cbTanFajta, Qt::Key_Return);
  EXPECT_FALSE(f->pmSearch->isVisible());
}

// --- The interrupt question ---

TEST_F(FrameEight, NoToTheInterruptKeepsTheKindInForce) {
  CompleteBase();
  // The enabled flag of aBreak is what tells the kind change that a test is under way. It is set
  // by hand because no update of the action has run yet.
  f->aBreak->SetEnabled(true);
  Boxes().Script({vcl::IDNO});
  Choose(f->cbTanFajta, "Kétütemű B");
  ASSERT_EQ(1u, Boxes().Records().size());
  EXPECT_EQ("Kérdés", Boxes().Records()[0].caption);
  EXPECT_EQ("Biztos, hogy megszakítja a vizsgálatot?", Boxes().Records()[0].text);
  // The list already shows the clerk's new choice when the question comes, so a No has to put the
  // old caption back as well as leave the core alone.
  EXPECT_EQ("Kétütemű A", f->cbTanFajta->Text());
  EXPECT_EQ(kKindA, f->Core.TanFajtaId);
  EXPECT_EQ("AlfaX2", f->cbDbAzon->Text()) << "nothing was reset";
  EXPECT_EQ("K1 tanúsítvány", f->Core.MuszMap.GetTanusitvanyTipusCaption());
}

TEST_F(FrameEight, YesToTheInterruptClosesTheTestAsInterruptedAndLoadsTheNewKind) {
  CompleteBase();
  f->aBreak->SetEnabled(true);
  Boxes().Script({vcl::IDYES});
  Choose(f->cbTanFajta, "Kétütemű B");
  EXPECT_EQ(std::vector<std::string>{"Biztos, hogy megszakítja a vizsgálatot?"}, BoxTexts());
  // Status 2 stands beside the failed result here. The interrupt stores the test under the old
  // kind, which has the serial field it needs, before the new kind is loaded into the map.
  EXPECT_EQ("2/" + Id(3) + ";", MttOf(kTwoStroke)) << "closed as interrupted, failed";
  EXPECT_EQ(kKindB, f->Core.TanFajtaId);
  EXPECT_EQ("K2 tanúsítvány", f->Core.MuszMap.GetTanusitvanyTipusCaption());
  EXPECT_EQ(-1, f->cbDbAzon->ItemIndex()) << "the data source is chosen again";
  EXPECT_EQ(kTwoStroke, f->Core.GjId);
  EXPECT_FALSE(frame4test::Lockable(host.station, "GEPJARMU", 801)) << "the vehicle stays held";
}

// The kind in force has no field for the serial, so the interrupt fails after the Yes. The change
// of kind must then be undone: list, core and map all stay at "Kétütemű B", and no certificate is
// stored.
TEST_F(FrameEight, ARefusedSerialPutsTheKindInForceBackInTheList) {
  CompleteBase("Kétütemű B");
  ASSERT_EQ(kKindB, f->Core.TanFajtaId);
  f->aBreak->SetEnabled(true);
  Boxes().Script({vcl::IDYES});
  Choose(f->cbTanFajta, "Kétütemű A");
  ASSERT_EQ(2u, Boxes().Records().size()) << "the question and the refusal";
  EXPECT_EQ("Kétütemű B", f->cbTanFajta->Text());
  EXPECT_EQ(kKindB, f->Core.TanFajtaId);
  EXPECT_EQ("K2 tanúsítvány", f->Core.MuszMap.GetTanusitvanyTipusCaption());
  EXPECT_EQ("", MttOf(kTwoStroke));
}

// --- Refresh ---

TEST_F(FrameEight, TheRefreshCopiesTheFrameIntoTheMap) {
  CompleteBase();
  f->mMegjegyzes->setPlainText(vcl::ToQt("első\nmásodik"));
  f->RefreshMap(false);
  // The last rows depend on the checks. Both checks of this kind still stand at their default,
  // which does not pass, so the total is "Nem felelt meg" with Id(3).
  const std::vector<std::pair<const char*, std::string>> fields = {
      {"MERESVEZERLO_PRG_SORSZAM", "Kétütemű A"},
      {"TANUSITVANYADO_NEV", "Első Kiadó"},
      {"TANUSITVANYADO_AZON", "K-81"},
      {"ADATBAZIS", "AlfaX"},
      {"VERZIOSZAM", "2"},
      {"GK_AZONOSITO_SZAM", ""},
      {"TULAJ_JOGI_SZEMELY", "1"},
      {"KM_ALLAS", "1234"},
      {"MOTOR_TELJESITMENY", "2"},
      {"HENGERURTARTALOM", "50"},
      {"LEGNAGYOBB_OSSZES_TOMEG", "160"},
      {"TULAJ_IRSZAM", "1146"},
      {"TULAJ_VAROS", "Budapest"},
      {"TULAJ_KOZTERULET", "Hungária körút"},
      {"TULAJ_HAZSZAM", "40"},
      {"TULAJ_NEV", "Kétütem Kft."},
      {"RENDSZAM", "KET001"},
      {"ALVAZSZAM", "VIN801"},
      {"GYARTMANY", "FECSKE"},
      {"TIPUS", "Fecske 2T"},
      {"KIVITEL", "F2 50"},
      {"JARMUFAJTA", "Motorkerékpár"},
      {"JARMUFAJTA_ID", Id(3)},
      {"HAJTOANYAG", "Benzin"},
      {"HAJTOANYAG_ID", Id(1)},
      {"GYARTO_KOD", "FEC"},
      {"TIPUS_KOD", "F2"},
      {"MOTORKOD", "FK50"},
      {"MOTORSZAM", "M801"},
      {"KORNYEZETVEDELMI_OSZTALY", "Katalizátor nélküli"},
      {"KORNYEZETVEDELMI_OSZTALY_ID", Id(1)},
      {"KORNYEZETVEDELMI_OSZTALY_KOD", "0"},
      {"KIVITEL_KEVEREKKEPZES", "Kétütemű, keverékolajos"},
      {"KIVITEL_KEVEREKKEPZES_ID", Id(16)},
      {"KIVITEL_KEVEREKKEPZES_KOD", "6"},
      {"UZEMBESOROLAS", "Benzines, katalizátor nélküli"},
      {"UZEMBESOROLAS_ID", Id(2)},
      {"HASZNALAT_MODJA", "Magáncélú"},
      {"HASZNALAT_MODJA_ID", Id(1)},
      {"GYARTASI_EV", "1988"},
      {"ELSO_FORG_HELYEZES", "2004.03.15"},
      {"SZEMRE_EREDMENY", "Nem felelt meg"},
      {"SZEMRE_EREDMENY_ID", Id(3)},
  };
  for (const auto& [field, value] : fields) EXPECT_EQ(value, Map(field)) << field;
  // The memo's lines, as the model keeps a multi-line text.
  EXPECT_EQ(0u, Map("MEGJEGYZES").rfind("első\r\nmásodik", 0)) << Map("MEGJEGYZES");
}

TEST_F(FrameEight, StampsAndTheInstrumentAreSetOnlyWhenTheKindIsLoaded) {
  CompleteBase();
  EXPECT_EQ(kStampText, Map("FELULVIZSG_KEZDET"));
  EXPECT_EQ(kStampText, Map("DATUM"));
  // The instrument: the first serial in byte order that the kind's map takes, else the placeholder.
  std::string expected = "1111111";
  for (const std::string& serial : f->Core.MuszMap.GetInstrumentSerials()) {
    if (serial == "1111111") continue;
    // The serials are tried on a copy of the map, so a serial the kind accepts does not replace
    // the instrument already set in the frame.
    QelMuszMap probe;
    probe = f->Core.MuszMap;
    std::string err;
    if (probe.SetValue("MUSZER_GYARISZAM", serial, &err)) {
      expected = serial;
      break;
    }
  }
  EXPECT_EQ(expected, Map("MUSZER_GYARISZAM"));
  // From here on the clock is an hour ahead. Typing and a new issuer refresh the map without
  // taking the new time, the change of kind reloads it and does.
  clock = kLater;
  QTest::keyClicks(f->meGjKmSzamlalo, "5");
  Choose(f->cbTanAdo, "Harmadik Kiadó");
  EXPECT_EQ(kStampText, Map("FELULVIZSG_KEZDET")) << "no reload";
  Choose(f->cbTanFajta, "Kétütemű B");
  EXPECT_EQ(kLaterText, Map("FELULVIZSG_KEZDET"));
  EXPECT_EQ(kLaterText, Map("DATUM"));
  EXPECT_EQ(2, link.calls) << "one per reload: the vehicle's first kind and the change";
}

TEST_F(FrameEight, AReloadWithoutAKindLoadsNothingButBuildsAnEmptyGrid) {
  CompleteBase();
  ASSERT_TRUE(f->qelsgAlap->isVisibleTo(f->tsMuszer));
  // The kind is removed behind the controls' back, which leaves the list showing one. The refresh
  // must go by the core's id, build the smallest grid of two columns and two rows, and hide it.
  f->Core.TanFajtaId.clear();
  f->Core.MuszMap.Clear();
  f->RefreshMap(true);
  EXPECT_TRUE(Boxes().Records().empty());
  EXPECT_EQ(2, f->qelsgAlap->ColCount());
  EXPECT_EQ(2, f->qelsgAlap->RowCount());
  EXPECT_FALSE(f->qelsgAlap->isVisibleTo(f->tsMuszer));
}

TEST_F(FrameEight, ThePagesOpenOnlyWithEveryBaseInput) {
  // Each case starts from a complete form and takes one input away again through its own change
  // handler, so a page that stays open points at the input the check forgot.
  struct Case {
    const char* name;
    std::function<void(FrameEight&)> undo;
  };
  const std::vector<Case> cases = {
      {"no odometer",
       [](FrameEight& t) {
         t.f->meGjKmSzamlalo->SetText("");
         t.f->meGjKmSzamlaloChange();
       }},
      {"no issuer", [](FrameEight& t) { t.ChooseIndex(t.f->cbTanAdo, -1); }},
      {"no data source", [](FrameEight& t) { t.ChooseIndex(t.f->cbDbAzon, -1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // This kind has no subjective checks, so the measurement page opens as soon as the base data
    // are there. With "Kétütemű A" it would stay shut and the checks after the undo would prove
    // nothing.
    CompleteBase("Kétütemű B");
    ASSERT_TRUE(TabShown(f->tsSzubjektiv));
    ASSERT_TRUE(TabShown(f->tsMuszer)) << "no checks: passed";
    ASSERT_TRUE(f->aLimitShow->Enabled());
    c.undo(*this);
    EXPECT_FALSE(TabShown(f->tsSzubjektiv));
    EXPECT_FALSE(TabShown(f->tsMuszer));
    EXPECT_FALSE(f->aLimitShow->Enabled());
    // Empties the odometer and the lists, so that the next round types into an empty field.
    f->ClearForm(false);
  }
  // No kind: the vehicle without a kind of class "U".
  Search({kNoKind});
  Choose(f->cbTanAdo, "Első Kiadó");
  QTest::keyClicks(f->meGjKmSzamlalo, "1");
  Choose(f->cbDbAzon, "AlfaX2");
  EXPECT_FALSE(TabShown(f->tsSzubjektiv));
}

// --- Modes ---

TEST_F(FrameEight, ModeRowsAreNumberedByIdUnderSortedCaptionsAndWriteThreeFields) {
  auto& rows = f->Core.FustolesBesMap;
  ASSERT_FALSE(rows.empty());
  // The list is sorted by caption while the rows are numbered in the order of their ids. The
  // number kept with the item joins the two, so position and row number must not be mixed up.
  for (int i = 0; i < f->cbB1FustolesBes->ItemCount(); ++i) {
    const long number = f->cbB1FustolesBes->ItemObject(i);
    EXPECT_EQ(rows.at(number).caption, f->cbB1FustolesBes->ItemText(i));
    if (i > 0) {
      EXPECT_FALSE(vcl::SortsBefore(f->cbB1FustolesBes->ItemText(i), f->cbB1FustolesBes->ItemText(i - 1)));
    }
  }
  // Starting from -1, each number must be one more than the last, so the numbers run from 0
  // without gaps, and the id of each row must be greater than that of the row before.
  long previous = -1;
  for (const auto& [number, row] : rows) {
    EXPECT_EQ(previous + 1, number);
    if (number > 0) {
      EXPECT_LT(rows.at(number - 1).id, row.id);
    }
    previous = number;
  }
  CompleteBase();
  const int calls = link.calls;
  // Numbers count from 0 and ids from 1, so row 2 is the mode with Id(3).
  Choose(f->cbVakuum, f->Core.VakuumMap.at(2).caption);
  EXPECT_EQ(Id(3), f->Core.VakuumId);
  EXPECT_EQ(f->Core.VakuumMap.at(2).code, Map("ALAPELOGYUJTAS_MERESI_MOD_KOD"));
  EXPECT_EQ(Id(3), Map("ALAPELOGYUJTAS_MERESI_MOD_ID"));
  EXPECT_EQ(f->Core.VakuumMap.at(2).caption, Map("ALAPELOGYUJTAS_MERESI_MOD"));
  Choose(f->cbFHP, f->Core.FhpMap.at(0).caption);
  EXPECT_EQ(Id(1), Map("ALAPELOGYUJTAS_FHP_ID"));
  // A mode goes straight into its three map fields. It does not reload the map, so the car data
  // are not asked again.
  EXPECT_EQ(calls, link.calls);
  std::string message = "előtte";
  // The mode is now the one that can't be measured while the place is measurable, so the two
  // disagree and the mode's message replaces the text already in the string.
  EXPECT_FALSE(f->CheckIgnitionModes(message));
  EXPECT_EQ("Nem mérhető alapelőgyújtás mérési mód esetén az alapelőgyújtás helye sem mérhető!", message);
}

TEST(TwoStrokeIgnition, TheModeAndThePlaceAgreeOnBeingMeasurable) {
  struct Case {
    const char* name;
    std::string mode, place;
    const char* message;
  };
  // The same id means "not measurable" for the mode and for the place. An unchosen, empty id
  // counts as different from it, so one side not measurable and the other unchosen already fails,
  // while both unchosen pass.
  const std::string no = Id(3);
  const std::vector<Case> cases = {
      {"mode not measurable, place unchosen", no, "",
       "Nem mérhető alapelőgyújtás mérési mód esetén az alapelőgyújtás helye sem mérhető!"},
      {"place not measurable, mode chosen", Id(1), no,
       "Nem mérhető alapelőgyújtás hely esetén az alapelőgyújtás sem mérhető!"},
      {"place not measurable, mode unchosen", "", no,
       "Nem mérhető alapelőgyújtás hely esetén az alapelőgyújtás sem mérhető!"},
      {"both not measurable", no, no, nullptr},
      {"both measurable", Id(1), Id(2), nullptr},
      {"both unchosen", "", "", nullptr},
  };
  twostroke::FormState form;
  // An empty set of services is enough, because this rule looks at nothing but the two ids in the
  // core. No station or frame is needed.
  twostroke::TwoStrokeCore core(form, {});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    core.VakuumId = c.mode;
    core.FhpId = c.place;
    // Filled beforehand to show that the rule leaves the string alone when it passes.
    std::string message = "kept";
    EXPECT_EQ(c.message == nullptr, core.CheckIgnitionModes(message));
    EXPECT_EQ(c.message == nullptr ? "kept" : c.message, message);
  }
}

// --- Subjective checks ---

TEST_F(FrameEight, ChecksStartAtTheDefaultAndStepOneZeroTwoOne) {
  CompleteBase();
  ASSERT_EQ(2, f->lvSzubjektiv->ItemCount());
  EXPECT_EQ("Lámpák", f->lvSzubjektiv->Caption(0));
  EXPECT_EQ("Fékek", f->lvSzubjektiv->Caption(1));
  for (int i = 0; i < 2; ++i) {
    // State 1 is "Javítandó", 0 is "Megfelelő" and 2 is "Nem megfelelő". A check that nobody has
    // touched therefore does not pass.
    EXPECT_EQ(1, f->lvSzubjektiv->ItemStateIndex(i));
    EXPECT_EQ(i, f->lvSzubjektiv->ItemData(i));
    EXPECT_EQ("Javítandó", f->lvSzubjektiv->SubItem(i, 0));
  }
  EXPECT_EQ("Nem felelt meg", f->cbSzubjEredmeny->Text());
  EXPECT_FALSE(TabShown(f->tsMuszer));
  EXPECT_FALSE(f->aBegin->Enabled());

  std::vector<std::string> steps;
  // From 1 the steps give 0, 2 and 1, so after the third the first check is back at its default.
  // That is why one more step, by the space bar, is enough to pass it below.
  for (int i = 0; i < 3; ++i) {
    f->lvSzubjektiv->SetItemIndex(0);
    f->lvSzubjektivDblClick();
    steps.push_back(f->lvSzubjektiv->SubItem(0, 0));
  }
  EXPECT_EQ((std::vector<std::string>{"Megfelelő", "Nem megfelelő", "Javítandó"}), steps);
  // The space bar steps like a double click; both checks out of the default pass the total.
  f->lvSzubjektiv->SetItemIndex(0);
  f->lvSzubjektiv->setFocus();
  QTest::keyClick(f->lvSzubjektiv, Qt::Key_Space);
  f->lvSzubjektiv->SetItemIndex(1);
  QTest::keyClick(f->lvSzubjektiv, Qt::Key_Space);
  EXPECT_EQ(0, f->lvSzubjektiv->ItemStateIndex(1));
  EXPECT_EQ("Megfelelt", f->cbSzubjEredmeny->Text());
  EXPECT_EQ(Id(1), Map("SZEMRE_EREDMENY_ID"));
  // The measurement page opens when the total of the checks passes, not when the base data are
  // complete; before the last check passed it was still shut.
  EXPECT_TRUE(TabShown(f->tsMuszer));
  EXPECT_TRUE(f->aBegin->Enabled());
  EXPECT_TRUE(f->aLimitShow->Enabled());
  // A refresh keeps the results the model holds.
  QTest::keyClicks(f->meGjKmSzamlalo, "9");
  EXPECT_EQ(0, f->lvSzubjektiv->ItemStateIndex(0));
  EXPECT_TRUE(TabShown(f->tsMuszer));
  // The page shows the kind's grid: captions, the factory cell disabled, the measured one not.
  f->PageControl1->setCurrentWidget(f->tsMuszer);
  // One column for the captions, then the factory value and the measured value. The current cell
  // starts at column 1, the disabled one.
  EXPECT_EQ(3, f->qelsgAlap->ColCount());
  EXPECT_EQ(2, f->qelsgAlap->RowCount());
  EXPECT_TRUE(f->qelsgAlap->DisabledCell(1, 1));
  EXPECT_FALSE(f->qelsgAlap->DisabledCell(2, 1));
  EXPECT_EQ("Kétütemű CO", f->qelsgAlap->Cells(0, 1));
  EXPECT_EQ(1, f->qelsgAlap->Col());
  EXPECT_EQ(1, f->qelsgAlap->Row());
}

TEST_F(FrameEight, AKindWithoutChecksPassesAndATotalTheTableLacksFails) {
  CompleteBase("Kétütemű B");
  EXPECT_EQ(0, f->lvSzubjektiv->ItemCount());
  EXPECT_EQ("Megfelelt", f->cbSzubjEredmeny->Text());
  EXPECT_TRUE(TabShown(f->tsMuszer));
  // The passed total is missing from the list of totals: nothing opens the measurement.
  for (auto it = f->Core.SzubjVegeredmenyMap.begin(); it != f->Core.SzubjVegeredmenyMap.end(); ++it)
    if (it->second["SZUV_ID"] == Id(1)) {
      // Erasing ends the iterator's life, so the loop has to stop right here.
      f->Core.SzubjVegeredmenyMap.erase(it);
      break;
    }
  // Any key in the odometer causes a refresh, which works the total out again. The check still
  // passes, but its row is no longer in the list, so the id stays empty and everything that
  // depends on it closes.
  QTest::keyClicks(f->meGjKmSzamlalo, "1");
  ASSERT_TRUE(TabShown(f->tsSzubjektiv));
  EXPECT_EQ(-1, f->cbSzubjEredmeny->ItemIndex());
  EXPECT_TRUE(f->Core.SzuvId.empty());
  EXPECT_FALSE(TabShown(f->tsMuszer));
  EXPECT_FALSE(f->aBegin->Enabled());
  EXPECT_FALSE(f->aLimitShow->Enabled());
}

}  // namespace

namespace {

// Uses the demo station instead of the fixture's, so it does the fixture's setup and clean-up
// itself. It walks one test from the search to the stored certificate.
TEST(TwoStrokeDemo, TheDemoTwoStrokeVehicleReachesItsMeasurementPage) {
  kvq::ResetState();
  Boxes().Reset();
  OrmidexTestHost<qeltest::DemoStation> host;
  // The limit tables, as the first start loads them.
  ASSERT_TRUE(
      qeltest::RunQuietly(QELCLI_TEST_CREATE_TOOL, {"--attachments", FRAME4_ATTACHMENT_DIR, host.station.File()}));
  std::vector<std::string> picks;
  kvq::FrameRows()[kvq::kSlotVehicleSearch].pick = [&](QWidget*, const std::string& field, bool, std::string& id) {
    picks.push_back(field);
    id = "00000000000000000000505";
    // Only the first search is answered. If the frame refused the vehicle and searched again, that
    // search would be cancelled instead of offering the same vehicle forever.
    return picks.size() == 1;
  };
  ASSERT_EQ(KVQ_OK, KVQ_ConnectToConnection(host.connection)) << KVQ_GetErrorText();
  ASSERT_EQ(KVQ_OK, KVQ_Init(0, static_cast<int32_t>(host.parentHandle), KVQ_FRAME_TWO_STROKE)) << KVQ_GetErrorText();
  if (frmGepjarmuKereses == nullptr) frmGepjarmuKereses = new QWidget;
  ASSERT_EQ(KVQ_OK, KVQ_ShowFrame(KVQ_FRAME_TWO_STROKE)) << KVQ_GetErrorText();
  TfrmTwoStroke* f = TwoStrokeFrame();
  ASSERT_NE(nullptr, f);
  host.parent->resize(900, 760);
  host.parent->show();
  auto choose = [](vcl::TComboBox* combo, int index) {
    combo->setCurrentIndex(index);
    emit combo->activated(index);
  };
  f->aRegNum->Execute();
  EXPECT_TRUE(Boxes().Records().empty()) << BoxTexts().front();
  EXPECT_EQ("KET505", f->eGjRendszam->Text());
  EXPECT_EQ("00000000000000000000013", f->Core.TanFajtaId);
  choose(f->cbTanAdo, 0);
  QTest::keyClicks(f->meGjKmSzamlalo, "23456");
  choose(f->cbDbAzon, 0);
  ASSERT_TRUE(f->PageControl1->isTabVisible(1));
  for (int i = 0; i < f->lvSzubjektiv->ItemCount(); ++i) {
    // One step takes a check from its default to passed, so a single double click on each is
    // enough.
    f->lvSzubjektiv->SetItemIndex(i);
    f->lvSzubjektivDblClick();
  }
  EXPECT_TRUE(f->PageControl1->isTabVisible(2)) << "every check passed";
  f->PageControl1->setCurrentWidget(f->tsMuszer);
  choose(f->cbVakuum, 0);
  choose(f->cbFHP, 0);
  EXPECT_EQ("00000000000000000000001", f->Core.VakuumId);
  EXPECT_TRUE(Boxes().Records().empty()) << BoxTexts().front();
  // The clerk types the idle speed and CO, checks, and closes the test as passed.
  host.parent->activateWindow();
  // Key events go to the widget with the focus, and focus is given only in an active window.
  // Without the wait the typing below could get lost.
  ASSERT_TRUE(QTest::qWaitForWindowActive(host.parent.get()));
  // The first character goes to the grid, which opens the cell's editor, and the rest goes to
  // whatever then has the focus. For "1200" the grid gets the 1 and the editor gets 200.
  auto type = [&](int col, int row, const char* text) {
    f->qelsgAlap->SetCol(col);
    f->qelsgAlap->SetRow(row);
    f->qelsgAlap->setFocus();
    QTest::keyClick(f->qelsgAlap, text[0]);
    QTest::keyClicks(QApplication::focusWidget(), text + 1);
  };
  type(2, 1, "1200");
  type(2, 2, "0,5");
  // Moving off the row leaves the last cell, so its text is finished before the check reads the
  // map.
  f->qelsgAlap->SetRow(3);
  EXPECT_EQ("1200", f->qelsgAlap->Cells(2, 1).substr(0, 4));
  f->aBegin->Execute();
  EXPECT_TRUE(Boxes().Records().empty()) << BoxTexts().front();
  ASSERT_TRUE(f->Core.MeresKezdve);
  for (vcl::TAction* action : {f->aBegin, f->aClose, f->aBadClose, f->aBreak}) action->Update();
  if (const char* path = std::getenv("TWOSTROKE_SCREENSHOT")) f->grab().save(QString::fromLocal8Bit(path));
  // The kind's limit table, looked at and closed.
  std::string limits;
  // Execute does not return while the limit view is open. The timer has to be set beforehand so
  // that it fires inside the view's own event loop, reads the text and presses the button;
  // otherwise the test would hang.
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* view = qobject_cast<TfrmLimitView*>(w); view != nullptr && view->isModal() && view->isVisible()) {
        limits = view->rveLimit->Text();
        view->btnOk->click();
      }
  });
  f->aLimitShow->Execute();
  EXPECT_NE(std::string::npos, limits.find("Határértékek: 2U")) << limits;
  Boxes().Script({vcl::IDYES});
  f->aClose->Execute();
  EXPECT_EQ(std::vector<std::string>{"Biztosan lezárja a mérést?"}, BoxTexts());
  EXPECT_TRUE(f->Core.MuszMap.GetTanusitvanyTipus().empty()) << "closed and reset";
  EXPECT_EQ(-1, f->Core.LockedRecNo);
  {
    RdmTable t(f->Core.DbNaplo, "MUSZER_TANUSITVANY");
    t.Select("");
    std::string closed;
    while (t.Fetch())
      if (static_cast<std::string>(t["GJ_ID"]) == "00000000000000000000505")
        closed += static_cast<std::string>(t["MTT_STATUS"]) + "/" + static_cast<std::string>(t["MTT_RESULT"]) + ";";
    EXPECT_EQ("1/00000000000000000000001;", closed);
  }
  // Nothing is under way any more, as the next idle update finds.
  f->aBreak->Update();
  EXPECT_EQ(KVQ_OK, KVQ_DeInit()) << KVQ_GetErrorText();
  KVQ_CloseConnection();
  kvq::ResetState();
  // The lambda captures picks, a local of this test, by reference, so it must not stay installed
  // after the test returns.
  kvq::FrameRows()[kvq::kSlotVehicleSearch].pick = nullptr;
  Boxes().Reset();
}

}  // namespace

namespace {

TEST_F(FrameEight, ASecondInitLeavesTheFrameAsItIsAndEveryActionStartsAtTheGridsFirstCell) {
  CompleteBase("Kétütemű B");
  // A repeated Init for a frame that exists succeeds and changes nothing: the same object, its
  // inputs and its lock stay. A host may call it in the middle of a test without losing data.
  ASSERT_EQ(KVQ_OK, KVQ_Init(0, static_cast<int32_t>(host.parentHandle), KVQ_FRAME_TWO_STROKE));
  EXPECT_EQ(f, TwoStrokeFrame());
  EXPECT_EQ("AlfaX2", f->cbDbAzon->Text()) << "nothing was cleared";
  EXPECT_EQ(801, f->Core.LockedRecNo);
  // Before an action runs, the grid's current cell goes to column 1, row 1.
  f->qelsgAlap->SetCol(2);
  ASSERT_EQ(2, f->qelsgAlap->Col());
  // No id is queued, so the search itself is cancelled. The cell moves all the same, since that
  // step belongs to every action and comes before it runs.
  f->aVin->Execute();
  EXPECT_EQ(1, f->qelsgAlap->Col());
  EXPECT_EQ(1, f->qelsgAlap->Row());
}

}  // namespace

namespace {

// --- The measurement grid and the free-text fields ---

constexpr const char* kGroup = "00000000000000000000010";

class FrameEightGrid : public FrameEight {
public:
  // The measurement page of "Kétütemű A": every check passed, its one row of a disabled factory
  // value (K_CO_GY) and an editable measured value (K_CO).
  void OpenMeasurement(const char* kind = "Kétütemű A") {
    CompleteBase(kind);
    // Steps each check once, from the default to passed. For a kind without checks the loop does
    // nothing and the page is open already.
    for (int i = 0; i < f->lvSzubjektiv->ItemCount(); ++i) {
      f->lvSzubjektiv->SetItemIndex(i);
      f->lvSzubjektivDblClick();
    }
    ASSERT_TRUE(TabShown(f->tsMuszer));
    f->PageControl1->setCurrentWidget(f->tsMuszer);
    ASSERT_TRUE(f->qelsgAlap->DisabledCell(1, 1));
    ASSERT_FALSE(f->qelsgAlap->DisabledCell(2, 1));
  }
  bool Hashed(const char* field) { return f->Core.MuszMap.IsHashMarked(field); }
};

// Number cells are read as typed, their decimals kept as typed; a text that cannot be read stays
// whole. FillZeros, the tidying of a half, is what cells of other masks still get.
TEST(TwoStrokeCells, ANumberCellIsReadAsTypedAndEachHalfOfARangeGetsItsZeros) {
  struct Case {
    const char* name;
    const char* text;
    const char* mask;
    const char* want;
  };
  // In "  ,50-12,  " the lower half gets a zero before its comma and the upper half loses a comma
  // with nothing after it, which gives "0,50-12". "1 2-3" under "99999" stays as typed, because
  // that mask has room for one number and not for a range.
  const Case cells[] = {
      {"no value", "---", "99,99", "---"},
      {"a decimal closed up", "12, 5", "99,99", "12,5"},
      {"typed with a point", "1.5", "9,99", "1,5"},
      {"both halves of a range", "  ,50-12,  ", "99,99-99,99", "0,50-12"},
      {"one place after the upper comma", "12,5-12, ", "99,9-99,9", "12,5-12"},
      {"no whole part", " ,5", "9,9", "0,5"},
      {"a leading minus", "-3,  ", "#9,99", "-3"},
      {"a mask longer than the text", "1, 5", "9,99999-99,999", "1,5"},
      {"a range where one number belongs: kept", "1 2-3", "99999", "1 2-3"},
      {"too many decimals: kept", "1,555", "9,99", "1,555"},
      {"a mask of letters", "ab", ">LL", "ab"},
      {"an empty text", "", "99,99", ""},
  };
  for (const Case& c : cells) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.want, TfrmTwoStroke::NormaliseCellText(c.text, c.mask));
  }
  // FillZeros keeps the length: a zero takes the place of a blank and is never inserted. "  ,50"
  // becomes " 0,50", while ",5" has no blank before its comma and stays. After the comma it needs
  // two blank places, so "12,  " changes and "12, " does not. The mask in these rows is unused.
  const Case parts[] = {
      {"empty", "", "", ""},
      {"nothing before the comma", "  ,50", "", " 0,50"},
      {"a comma first", ",5", "", ",5"},
      {"no comma", "  ", "", "  "},
      {"no decimals, two places", "12,  ", "", "12,0 "},
      {"no decimals, one place", "12, ", "", "12, "},
      {"digits on both sides", "1,5", "", "1,5"},
  };
  for (const Case& c : parts) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.want, TfrmTwoStroke::FillZeros(c.text));
  }
  // Columns 1 and 2 are each other's partner, and 0 means that a column has none.
  EXPECT_EQ(2, twostroke::PartnerColumn(1));
  EXPECT_EQ(1, twostroke::PartnerColumn(2));
  EXPECT_EQ(0, twostroke::PartnerColumn(3));
}

TEST_F(FrameEightGrid, TypingIntoAColumnEmptiesItsPartnerAlsoWhenThePartnerIsDisabled) {
  OpenMeasurement();
  std::string mask;
  f->qelsgAlapGetEditMask(1, 1, mask);
  EXPECT_EQ(f->Core.MuszMap.GetCellEditMask(kGroup, 1, 1), mask);
  ASSERT_TRUE(f->Core.MuszMap.SetData(kGroup, 1, 1, "3,5"));
  f->Core.MuszMap.SetHashMark("K_CO_GY", true);
  f->Core.MuszMap.SetHashMark("K_CO", true);
  // The value and the marks were put into the map directly. Showing the page builds the grid from
  // the map, so the cells now hold what the typing is meant to clear.
  f->tsMuszerShow();
  ASSERT_EQ("3,5", f->qelsgAlap->Cells(1, 1));

  f->qelsgAlap->SetCol(2);
  f->qelsgAlap->setFocus();
  QTest::keyClick(f->qelsgAlap, Qt::Key_7);
  EXPECT_EQ("7", f->qelsgAlap->Cells(2, 1));
  EXPECT_EQ("7", Map("K_CO"));
  EXPECT_FALSE(Hashed("K_CO")) << "the typed cell's mark goes";
  // A row holds either the factory value or the measured one. The partner is emptied in the grid
  // and in the map together with its hash mark, even though the clerk could not edit it.
  EXPECT_EQ("", f->qelsgAlap->Cells(1, 1)) << "the disabled partner is emptied too";
  EXPECT_EQ("", Map("K_CO_GY"));
  EXPECT_FALSE(Hashed("K_CO_GY"));
}

TEST_F(FrameEightGrid, OnlyAValueKeyInAnEnabledCellClearsItsHashMarks) {
  OpenMeasurement();
  struct Case {
    const char* name;
    char key;
    bool clears;
  };
  const Case cases[] = {
      {"a letter", 'a', true}, {"a capital", 'Z', true},
      {"a digit", '5', true},  {"minus", '-', true},
      {"plus", '+', true},     {"a full stop", '.', true},
      {"a comma", ',', true},  {"Backspace", '\b', false},
      {"a blank", ' ', false}, {"an accented letter", '\xE1', false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set again for each case, because the case before may have cleared it.
    f->Core.MuszMap.SetHashMark("K_CO", true);
    f->qelsgAlap->SetCol(2);
    // The handler takes the key by reference and could change or swallow it, so it gets a copy to
    // compare with.
    char key = c.key;
    f->qelsgAlapKeyPress(key);
    EXPECT_EQ(c.key, key) << "the key goes on unchanged";
    EXPECT_EQ(!c.clears, Hashed("K_CO"));
  }
  // A disabled cell: nothing.
  f->Core.MuszMap.SetHashMark("K_CO_GY", true);
  f->qelsgAlap->SetCol(1);
  char key = '7';
  f->qelsgAlapKeyPress(key);
  EXPECT_TRUE(Hashed("K_CO_GY"));
}

TEST_F(FrameEightGrid, TheCellBeingLeftIsTidiedInTheGridAndInTheMap) {
  OpenMeasurement();
  host.parent->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(host.parent.get()));
  f->qelsgAlap->SetCol(2);
  f->qelsgAlap->setFocus();
  // The first key opens the cell's editor, which takes the rest.
  QTest::keyClick(f->qelsgAlap, '-');
  ASSERT_NE(nullptr, QApplication::focusWidget());
  QTest::keyClicks(QApplication::focusWidget(), " ,5");
  ASSERT_EQ("- ,5", f->qelsgAlap->Cells(2, 1));
  ASSERT_EQ("- ,5", Map("K_CO"));
  // Leaving the grid tidies the current cell: the stored value is the one shown.
  f->eMotorho->setFocus();
  EXPECT_EQ("-0,5", f->qelsgAlap->Cells(2, 1));
  EXPECT_EQ("-0,5", Map("K_CO"));
  // So does moving to another cell, which the grid asks about while the left cell is current.
  f->qelsgAlap->SetCol(2);
  // The handler writes the map and the next line writes the grid, so both hold the untidy text
  // before the cell is left.
  f->qelsgAlapSetEditText(2, 1, "  ,50-12,  ");
  f->qelsgAlap->SetCells(2, 1, "  ,50-12,  ");
  bool can = true;
  // The arguments name the cell being entered, but the one to tidy is the current cell, column 2.
  // Each half goes through the zero filling: "  ,50" gives " 0,50" and "12,  " gives "12,0 ".
  f->qelsgAlapSelectCellEx(1, 1, can);
  EXPECT_TRUE(can);
  EXPECT_EQ(" 0,50-12,0 ", f->qelsgAlap->Cells(2, 1));
  // The map keeps its values without the blanks around them.
  EXPECT_EQ("0,50-12,0", Map("K_CO"));
}

// Keys typed into a number cell as people type them: leaving the grid shows and stores the number
// as typed (a point read as the comma), or shows its hint once and goes back to what it held.
TEST_F(FrameEightGrid, ANumberTypedWithKeysIsShownAndStoredAsTypedOrRefused) {
  RdmTable masks(f->Core.DbMuszer, "MERES_MASZK");
  masks.ClearRecBuffer();
  // The masks are changed in the station before the kind is loaded, because the cells take their
  // masks from the map built by that load. The assertion on the cell's mask below confirms that
  // the change arrived.
  masks["MTIP_ID"] = "00000000000000000000004";
  ASSERT_TRUE(masks.Find("MTIP_ID"));
  for (const char* field : {"ERTEK_MASZK", "FU_MASZK", "GYARI_MASZK"}) masks[field] = "9,99;1;_";
  ASSERT_TRUE(masks.Update());
  OpenMeasurement();
  ASSERT_EQ("9,99;1;_", f->Core.MuszMap.GetCellEditMask(kGroup, 2, 1));
  host.parent->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(host.parent.get()));
  struct Case {
    const char* name;
    const char* keys;
    const char* shown;  // nullptr: refused
  };
  // The mask has one whole digit and two decimals. "12" is refused for its second whole digit and
  // "1,5x" for its letter, while ",5" is completed to "0,5".
  const Case cases[] = {
      {"with a comma", "1,5", "1,5"}, {"with a point", "1.5", "1,5"},      {"no whole part", ",5", "0,5"},
      {"a letter", "1,5x", nullptr},  {"two whole digits", "12", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    f->qelsgAlap->SetCol(2);
    f->qelsgAlap->setFocus();
    // Lets the pending focus events run first, so that the first key reaches the grid and not the
    // field clicked in the round before.
    QApplication::processEvents();
    // The focus is looked up again for each key, because the first key moves it from the grid into
    // the cell's editor.
    for (const char* k = c.keys; *k != '\0'; ++k)
      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : f->qelsgAlap, *k);
    QTest::mouseClick(f->eMotorho, Qt::LeftButton);
    QApplication::processEvents();
    if (c.shown != nullptr) {
      EXPECT_EQ(c.shown, f->qelsgAlap->Cells(2, 1));
      EXPECT_EQ(c.shown, Map("K_CO"));
      EXPECT_EQ("", f->qelsgAlap->RefusedHint());
    } else {
      EXPECT_EQ("", f->qelsgAlap->Cells(2, 1)) << "back to what it held";
      EXPECT_EQ("", Map("K_CO"));
      EXPECT_FALSE(f->qelsgAlap->EditorMode());
      EXPECT_EQ("", f->qelsgAlap->RefusedHint());
      ASSERT_EQ(1u, Boxes().Records().size()) << "the hint once";
      EXPECT_NE(std::string::npos, Boxes().Records()[0].text.find("A cella formája:"));
      // The box has been counted, so it is cleared here. Later rounds then count from zero, and
      // the check after the loop finds that accepted numbers raised none.
      Boxes().Reset();
    }
    // The cell and its map field are emptied separately, so the next refused text has "" to go
    // back to.
    f->qelsgAlap->SetCells(2, 1, "");
    f->qelsgAlapSetEditText(2, 1, "");
  }
  EXPECT_TRUE(Boxes().Records().empty());
}

TEST_F(FrameEightGrid, RemarkAndTemperatureGoIntoTheMapOnEveryChange) {
  OpenMeasurement();
  f->mMegjegyzes->setFocus();
  QTest::keyClicks(f->mMegjegyzes, "ab");
  // The map keeps a remark as lines, each closed by CR LF.
  EXPECT_EQ("ab\r\n", Map("MEGJEGYZES"));
  QTest::keyClick(f->mMegjegyzes, Qt::Key_Return);
  QTest::keyClicks(f->mMegjegyzes, "c");
  EXPECT_EQ("ab\r\nc\r\n", Map("MEGJEGYZES"));
  f->mMegjegyzes->clear();
  EXPECT_EQ(std::string::npos, Map("MEGJEGYZES").find("ab"));
  f->mMegjegyzesDblClick();

  f->eMotorho->setFocus();
  QTest::keyClicks(f->eMotorho, "85");
  EXPECT_EQ("85", Map("MOTORHOMERSEKLET_ALTERNATIV"));
  // The field takes 20 characters in all. After "85" there is room for 18 of the 30 nines, and the
  // map must hold the shortened text that is shown.
  QTest::keyClicks(f->eMotorho, std::string(30, '9').c_str());
  EXPECT_EQ(20u, f->eMotorho->Text().size());
  EXPECT_EQ(f->eMotorho->Text(), Map("MOTORHOMERSEKLET_ALTERNATIV"));
  f->eMotorho->clear();
  EXPECT_EQ("", Map("MOTORHOMERSEKLET_ALTERNATIV"));
}

}  // namespace

namespace {

// --- Starting, closing and interrupting ---

class FrameEightClose : public FrameEightGrid {
public:
  // The measurement page with the ignition mode and place chosen.
  void ChooseModes(const char* kind = "Kétütemű A") {
    OpenMeasurement(kind);
    Choose(f->cbVakuum, "Vákuummal");
    Choose(f->cbFHP, "Lendkerék");
    CheckOnlyTheMeasuredValue();
  }
  // Changes the flags in the map now in force, so it must run after the kind is loaded. From then
  // on the typed value alone decides whether the check passes.
  void CheckOnlyTheMeasuredValue() {
    // The model's fixture marks its instrument fields checked, which no typed test fills: here
    // only the measured value is, as on a two-stroke kind.
    for (auto& [field, flag] : f->Core.MuszMap.CreateKey("ELLENORIZENDO", "MEZONEVEK")) flag = "0";
    f->Core.MuszMap.CreateValue("ELLENORIZENDO", "MEZONEVEK", "K_CO") = "1";
  }
  // A value measured and checked by "Ellenőrzés".
  void Started() {
    ChooseModes();
    f->qelsgAlapSetEditText(2, 1, "1,5");
    f->aBegin->Execute();
    ASSERT_TRUE(f->Core.MeresKezdve) << (BoxTexts().empty() ? "" : BoxTexts().front());
    // Clears the boxes, so a test that begins here counts its own questions from zero.
    Boxes().Reset();
  }
  bool Enabled(vcl::TAction* action) {
    // Works the state out first, since the flag may still be the one from before the last step.
    action->Update();
    return action->Enabled();
  }
  // Makes the nth write from now on fail; 0: none.
  void FailWrite(int nth) {
    // The hook is looked up by name in the database library that is already loaded, and a library
    // without it fails the assertion below. Each call starts the count anew, and 0 switches the
    // failing off.
    auto* fail = reinterpret_cast<QelDbFn_FailNthWrite*>(::dlsym(FncLoader::Instance().module, "QelDbFailNthWrite"));
    ASSERT_NE(nullptr, fail);
    ASSERT_EQ(0, fail(host.connection, nth, nth > 0 ? 10054 : 0));
  }
  long SiteSerial() {
    // Reads the highest certificate number among the partner rows. Tests compare it before and
    // after a step to see whether a serial was used up, whatever its value is.
    RdmTable partner(f->Core.DbAlap, "PARTNER");
    partner.Select("");
    long highest = 0;
    while (partner.Fetch()) highest = std::max(highest, static_cast<long>(partner["PAR_TANSZAM"]));
    return highest;
  }
  // The frame still holds the test: kind, typed value, vehicle and its lock.
  void ExpectKept() {
    EXPECT_FALSE(f->Core.MuszMap.GetTanusitvanyTipus().empty());
    EXPECT_EQ("1,5", Map("K_CO"));
    EXPECT_EQ("KET001", f->eGjRendszam->Text());
    EXPECT_EQ(801, f->Core.LockedRecNo);
    EXPECT_FALSE(frame4test::Lockable(host.station, "GEPJARMU", 801));
  }
  // Answered Yes, `refused` runs with the second write failing: the question and the refusal
  // shown, nothing stored, the test kept. Then Yes again: `done` stores the test as `mtt`.
  void ExpectRefusedThenStored(const std::function<void()>& refused, const std::function<void()>& done,
                               const std::string& mtt) {
    Boxes().Reset();
    Boxes().Script({vcl::IDYES});
    // Failing the second write lets the first one of the serial through. The refusal therefore
    // comes when something has already been written, and the empty certificate list shows that no
    // test was stored from it.
    FailWrite(2);
    refused();
    // Switched off before anything is checked, so that a failure still waiting can't hit a later
    // write.
    FailWrite(0);
    EXPECT_EQ(2u, Boxes().Records().size());
    EXPECT_EQ("", MttOf(kTwoStroke));
    ExpectKept();
    Boxes().Reset();
    Boxes().Script({vcl::IDYES});
    done();
    EXPECT_EQ(mtt, MttOf(kTwoStroke));
  }
  // The frame is back at its start and the vehicle free.
  void ExpectReleased() {
    EXPECT_TRUE(f->Core.MuszMap.GetTanusitvanyTipus().empty());
    EXPECT_EQ("", f->eGjRendszam->Text());
    EXPECT_EQ(-1, f->cbTanAdo->ItemIndex());
    EXPECT_FALSE(f->Core.MeresKezdve);
    EXPECT_EQ(-1, f->Core.LockedRecNo);
    EXPECT_TRUE(frame4test::Lockable(host.station, "GEPJARMU", 801));
    for (vcl::TAction* a : {f->aBreak, f->aBadClose, f->aClose}) EXPECT_FALSE(Enabled(a)) << a->Caption();
  }
};

TEST_F(FrameEightClose, TheActionsFollowTheStateOfTheTest) {
  struct Row {
    const char* state;
    bool begin, close, badClose, brk;
  };
  std::vector<std::pair<Row, std::vector<bool>>> seen;
  auto look = [&](Row row) {
    // The order is that of the fields in Row: begin, close, badClose, brk. The results are
    // gathered here and compared at the end, so one wrong state doesn't keep the later ones from
    // being visited.
    seen.push_back({row, {Enabled(f->aBegin), Enabled(f->aClose), Enabled(f->aBadClose), Enabled(f->aBreak)}});
    EXPECT_FALSE(Enabled(f->aRepairClose));
    EXPECT_FALSE(f->aRepairClose->Visible());
  };
  look({"reset", false, false, false, false});
  CompleteBase();
  look({"kind loaded", false, false, false, true});
  f->mMegjegyzes->setPlainText("x");
  look({"with a remark", false, false, true, true});
  // The remark alone opens the failed close, with no measurement behind it. It is taken out again
  // so that the following rows show the effect of the modes.
  f->mMegjegyzes->clear();
  for (int i = 0; i < f->lvSzubjektiv->ItemCount(); ++i) {
    f->lvSzubjektiv->SetItemIndex(i);
    f->lvSzubjektivDblClick();
  }
  look({"measurement page, no modes", false, false, false, true});
  Choose(f->cbVakuum, "Vákuummal");
  look({"the mode alone", false, false, false, true});
  Choose(f->cbFHP, "Lendkerék");
  look({"mode and place", true, false, false, true});
  f->qelsgAlapSetEditText(2, 1, "1,5");
  CheckOnlyTheMeasuredValue();
  // Saving as passed is offered only after this check has succeeded. Choosing the modes and typing
  // the value are not enough.
  f->aBegin->Execute();
  look({"checked", true, true, false, true});
  for (const auto& [row, got] : seen) {
    SCOPED_TRACE(row.state);
    EXPECT_EQ((std::vector<bool>{row.begin, row.close, row.badClose, row.brk}), got);
  }
}

TEST_F(FrameEightClose, EllenorzesNamesTheMissingValueAndPassesOnceItIsThere) {
  ChooseModes();
  // Remembered because the check asks the car data again, whether it passes or fails.
  const int asked = link.calls;
  f->aBegin->Execute();
  ASSERT_EQ(1u, Boxes().Records().size());
  EXPECT_EQ(0u, Boxes().Records()[0].text.rfind("Hiányzó ", 0)) << Boxes().Records()[0].text;
  EXPECT_EQ("Nem felel meg", Map("MERT_ERTEKEK_EREDMENY"));
  EXPECT_EQ(Id(3), Map("MERT_ERTEKEK_EREDMENY_ID"));
  EXPECT_FALSE(f->Core.MeresKezdve);
  EXPECT_FALSE(Enabled(f->aClose));
  EXPECT_GT(link.calls, asked) << "the car-data limits are filled also after a failure";

  Boxes().Reset();
  f->qelsgAlapSetEditText(2, 1, "1,5");
  const int before = link.calls;
  f->aBegin->Execute();
  EXPECT_TRUE(Boxes().Records().empty());
  EXPECT_EQ("Megfelel", Map("MERT_ERTEKEK_EREDMENY"));
  EXPECT_EQ(Id(1), Map("MERT_ERTEKEK_EREDMENY_ID"));
  EXPECT_TRUE(f->Core.MeresKezdve);
  EXPECT_TRUE(Enabled(f->aClose));
  EXPECT_GT(link.calls, before);
  EXPECT_EQ("1,5", f->qelsgAlap->Cells(2, 1)) << "the grid is built again from the map";

  // Ignition mode and place that disagree fail the check after the map's own.
  Boxes().Reset();
  // The value is still good, so the map's own check passes and the disagreement between mode and
  // place is what fails. MeresKezdve goes back to false, so a test that had passed must pass again
  // before it can be saved.
  Choose(f->cbFHP, "Nem mérhető");
  f->aBegin->Execute();
  EXPECT_EQ(std::vector<std::string>{"Nem mérhető alapelőgyújtás hely esetén az alapelőgyújtás sem mérhető!"},
            BoxTexts());
  EXPECT_FALSE(f->Core.MeresKezdve);
}

TEST_F(FrameEightClose, APassedCloseAsksThenTakesTheSerialClosesAndLetsTheVehicleGo) {
  Started();
  // No: nothing happens.
  Boxes().Script({vcl::IDNO});
  f->aClose->Execute();
  ASSERT_EQ(1u, Boxes().Records().size());
  EXPECT_EQ("Kérdés", Boxes().Records()[0].caption);
  EXPECT_EQ("Biztosan lezárja a mérést?", Boxes().Records()[0].text);
  // The low byte of the flags holds the buttons and the icon. Anything set above it is masked out
  // and left open.
  EXPECT_EQ(vcl::MB_YESNO | vcl::MB_ICONQUESTION, Boxes().Records()[0].flags & 0xFF);
  EXPECT_EQ("", MttOf(kTwoStroke));
  EXPECT_EQ("Megfelel", Map("MERT_ERTEKEK_EREDMENY"));
  EXPECT_TRUE(Enabled(f->aClose));
  // The value gone: the evaluation fails, no question, and the action stays enabled.
  Boxes().Reset();
  f->qelsgAlapSetEditText(2, 1, "");
  // The close evaluates the test again before it asks, so a value removed after the check is still
  // caught. Unlike a failed check, this leaves MeresKezdve true, and the clerk can correct the
  // value and close at once.
  f->aClose->Execute();
  ASSERT_EQ(1u, Boxes().Records().size());
  EXPECT_EQ(0u, Boxes().Records()[0].text.rfind("Hiányzó ", 0));
  EXPECT_EQ("Nem felel meg", Map("MERT_ERTEKEK_EREDMENY"));
  EXPECT_TRUE(f->Core.MeresKezdve);
  EXPECT_TRUE(Enabled(f->aClose));
  // Yes: closed as passed with the next serial.
  Boxes().Reset();
  f->qelsgAlapSetEditText(2, 1, "1,5");
  const long serial = SiteSerial();
  Boxes().Script({vcl::IDYES});
  f->aClose->Execute();
  EXPECT_EQ(std::vector<std::string>{"Biztosan lezárja a mérést?"}, BoxTexts());
  EXPECT_EQ("1/" + Id(1) + ";", MttOf(kTwoStroke));
  EXPECT_NE(serial, SiteSerial()) << "a serial was taken";
  ExpectReleased();
}

TEST_F(FrameEightClose, ARefusedCloseShowsItsTextAndKeepsTheDataAndTheLock) {
  Started();
  const long serial = SiteSerial();
  // The first write after those of the serial fails: a serial is taken, the close refused.
  for (int nth = 1; nth < 40 && SiteSerial() == serial; ++nth) {
    Boxes().Reset();
    Boxes().Script({vcl::IDYES});
    FailWrite(nth);
    f->aClose->Execute();
    FailWrite(0);
  }
  ASSERT_EQ(2u, Boxes().Records().size()) << "the question and the refusal";
  EXPECT_FALSE(Boxes().Records()[1].text.empty());
  EXPECT_EQ("", MttOf(kTwoStroke));
  // A serial is not given back when the close after it fails, so the retry below takes a further
  // one and numbers may be skipped.
  EXPECT_NE(serial, SiteSerial()) << "the serial taken stays used";
  ExpectKept();
  EXPECT_TRUE(Enabled(f->aClose)) << "the clerk can try again";
  Boxes().Reset();
  Boxes().Script({vcl::IDYES});
  f->aClose->Execute();
  EXPECT_EQ("1/" + Id(1) + ";", MttOf(kTwoStroke));
  ExpectReleased();
}

TEST_F(FrameEightClose, NoSerialStopsEveryCloseBeforeAnythingIsClosed) {
  Started();
  f->mMegjegyzes->setPlainText("hibás");
  struct Way {
    const char* name;
    vcl::TAction* action;
  };
  // All three ways run on the same test one after another. That works only because each refusal
  // leaves the value, the vehicle and its lock as they were, which ExpectKept checks after each.
  for (const Way& way : {Way{"passed", f->aClose}, Way{"failed", f->aBadClose}, Way{"interrupted", f->aBreak}}) {
    SCOPED_TRACE(way.name);
    Boxes().Reset();
    Boxes().Script({vcl::IDYES});
    FailWrite(1);
    way.action->Execute();
    FailWrite(0);
    ASSERT_EQ(2u, Boxes().Records().size());
    EXPECT_EQ(QelExceptBase(10054).what(), Boxes().Records()[1].text);
    EXPECT_EQ("", MttOf(kTwoStroke));
    ExpectKept();
  }
}

TEST_F(FrameEightClose, ASerialTheMapRefusesStopsTheCloseWithAnError) {
  // "Kétütemű B" has no field for the serial.
  ChooseModes("Kétütemű B");
  f->qelsgAlapSetEditText(2, 1, "1,5");
  f->aBegin->Execute();
  ASSERT_TRUE(f->Core.MeresKezdve);
  Boxes().Reset();
  Boxes().Script({vcl::IDYES});
  f->aClose->Execute();
  ASSERT_EQ(2u, Boxes().Records().size());
  // The refusal comes from the map and not from the database, so no write has to fail here. The
  // lock and the kind stay, as after a failed write.
  EXPECT_EQ("Hiba", Boxes().Records()[1].caption);
  EXPECT_EQ("", MttOf(kTwoStroke));
  EXPECT_EQ(801, f->Core.LockedRecNo);
  EXPECT_FALSE(f->Core.MuszMap.GetTanusitvanyTipus().empty());
}

TEST_F(FrameEightClose, AFailedTestNeedsARemarkAndClosesAsFailedWithoutAnEvaluation) {
  ChooseModes();
  f->qelsgAlapSetEditText(2, 1, "1,5");
  EXPECT_FALSE(Enabled(f->aBadClose));
  f->mMegjegyzes->setPlainText("füstöl");
  ASSERT_TRUE(Enabled(f->aBadClose));
  Boxes().Script({vcl::IDNO});
  f->aBadClose->Execute();
  EXPECT_EQ(std::vector<std::string>{"Biztos, hogy a jármű nem megfelelt?"}, BoxTexts());
  EXPECT_EQ("", MttOf(kTwoStroke));
  // A passed close would have filled this field before its question. The failed close skips the
  // evaluation, so the field is still empty even though the value typed in is a good one.
  EXPECT_EQ("", Map("MERT_ERTEKEK_EREDMENY")) << "no evaluation ran";
  // Refused: all stays; then done.
  const auto close = [this] { f->aBadClose->Execute(); };
  // The same action is used for the refused round and the retry. In the second round no write
  // fails, and the stored row has status 1, closed, with the failed result.
  ExpectRefusedThenStored(close, close, "1/" + Id(3) + ";");
  EXPECT_EQ(1u, Boxes().Records().size());
  ExpectReleased();
}

TEST_F(FrameEightClose, AnInterruptStoresTheTestAsInterruptedUnlessRefused) {
  ChooseModes();
  f->qelsgAlapSetEditText(2, 1, "1,5");
  Boxes().Script({vcl::IDNO});
  f->aBreak->Execute();
  EXPECT_EQ(std::vector<std::string>{"Biztos, hogy megszakítja a vizsgálatot?"}, BoxTexts());
  EXPECT_EQ("", MttOf(kTwoStroke));
  const auto interrupt = [this] { f->aBreak->Execute(); };
  ExpectRefusedThenStored(interrupt, interrupt, "2/" + Id(3) + ";");
  EXPECT_EQ(1u, Boxes().Records().size());
  ExpectReleased();
  // A refused vehicle leaves nothing to interrupt.
  f->Core.GjId = "-1";
  // With "-1" as the vehicle the answer is true, so the caller may go on, and no question is
  // asked: the one box counted is still that of the interrupt before.
  EXPECT_TRUE(f->EditInterrupt());
  EXPECT_EQ(1u, Boxes().Records().size());
}

TEST_F(FrameEightClose, AnInterruptFailingHalfWayStoresNothingAndARetryStoresTheTestOnce) {
  // Counts the stored measurements by their header rows. Together with MttOf this shows whether
  // the measurement and the certificate are stored or undone as one.
  auto storedMeasurements = [&] {
    RdmTable headers(f->Core.DbMuszer, "XML_BLOB_HEADER");
    headers.Select("");
    int rows = 0;
    while (headers.Fetch()) ++rows;
    return rows;
  };
  Started();
  ASSERT_EQ(0, storedMeasurements());
  // Every write from the serial's on fails in turn until the interrupt goes through.
  int nth = 1;
  for (; nth < 200; ++nth) {
    SCOPED_TRACE(nth);
    Boxes().Reset();
    Boxes().Script({vcl::IDYES});
    FailWrite(nth);
    f->aBreak->Execute();
    FailWrite(0);
    if (MttOf(kTwoStroke) != "") break;
    ASSERT_EQ(2u, Boxes().Records().size()) << "the question and the refusal";
    EXPECT_EQ(0, storedMeasurements()) << "the drop goes with the failed close";
    ExpectKept();
  }
  ASSERT_LT(3, nth) << "the drop and the close wrote something before the last one";
  EXPECT_EQ("2/" + Id(3) + ";", MttOf(kTwoStroke));
  // One row is left after all the failed rounds, so none of them left a measurement behind.
  EXPECT_EQ(1, storedMeasurements());
  ExpectReleased();
}

TEST_F(FrameEightClose, ClosingTheFrameDuringATestAsksAndInterruptsOrStays) {
  ChooseModes();
  f->qelsgAlapSetEditText(2, 1, "1,5");
  ASSERT_TRUE(Enabled(f->aBreak));
  ASSERT_TRUE(f->aBreak->Enabled());
  ASSERT_TRUE(f->isVisible());
  Boxes().Script({vcl::IDNO});
  // 40000 is how the frame tells the host that it refused to hide. The host must keep the window
  // open, since the test is still in it.
  EXPECT_EQ(40000, KVQ_HideFrame(KVQ_FRAME_TWO_STROKE));
  ASSERT_EQ(1u, Boxes().Records().size());
  EXPECT_EQ("Ablak bezárás", Boxes().Records()[0].caption);
  EXPECT_EQ("Az ablak bezárásával az eddig felvitt adatok elvesznek. Folytatja?", Boxes().Records()[0].text);
  EXPECT_TRUE(f->isVisible());
  ExpectKept();
  // Yes, but the interrupt is refused: the frame stays with its test. Yes again: interrupted and
  // hidden.
  ExpectRefusedThenStored(
      [this] {
        EXPECT_EQ(40000, KVQ_HideFrame(KVQ_FRAME_TWO_STROKE));
        EXPECT_TRUE(f->isVisible());
      },
      [this] {
        EXPECT_EQ(KVQ_OK, KVQ_HideFrame(KVQ_FRAME_TWO_STROKE));
        EXPECT_FALSE(f->isVisible());
      },
      "2/" + Id(3) + ";");
  EXPECT_EQ(-1, f->Core.LockedRecNo);
  EXPECT_TRUE(frame4test::Lockable(host.station, "GEPJARMU", 801));
}

TEST_F(FrameEightClose, EveryFailingWriteOfAPassedCloseLeavesItClosedWholeOrOpenWithItsData) {
  Started();
  qeltest::FailureLoop loop;
  loop.failNth = [&](int nth) { FailWrite(nth); };
  loop.operation = [&] {
    Boxes().Reset();
    Boxes().Script({vcl::IDYES});
    f->aClose->Execute();
    // An emptied kind is the sign of a finished close, because the frame resets itself only after
    // the certificate is stored.
    return f->Core.MuszMap.GetTanusitvanyTipus().empty();
  };
  loop.check = [&](bool completed, int failed) {
    // The station file is checked after every round, including the refused ones, so that a write
    // breaking off halfway can't leave damaged tables unnoticed.
    EXPECT_TRUE(qeltest::RunQuietly(QELCLI_TEST_CREATE_TOOL, {"--check", host.station.File()})) << failed;
    if (completed) {
      EXPECT_EQ("1/" + Id(1) + ";", MttOf(kTwoStroke));
      EXPECT_TRUE(frame4test::Lockable(host.station, "GEPJARMU", 801));
      return;
    }
    EXPECT_EQ(2u, Boxes().Records().size()) << "the refusal is shown";
    EXPECT_EQ("", MttOf(kTwoStroke));
    ExpectKept();
  };
  // More than one round means that at least one write really failed before the close went through.
  EXPECT_GT(loop.Run(), 1);
}

}  // namespace

namespace {

// --- The limit-table view ---

class FrameEightLimits : public FrameEight {
public:
  TfrmLimitView* Shared() { return qobject_cast<TfrmLimitView*>(frmLimitView); }
  // What a view shows of the RTF text.
  static std::string Shown(const std::string& rtf) {
    // Sends the RTF through the same kind of view as the frame uses, so that the tests compare
    // plain text with plain text and not with markup.
    vcl::TRichView view;
    view.LoadRTFFromText(rtf);
    view.Format();
    return view.Text();
  }
  static std::string File(const std::string& name) {
    // Read in binary so that the bytes are compared as they were stored, with no line ends
    // changed.
    std::ifstream in(std::string(FRAME4_ATTACHMENT_DIR) + "/" + name + ".rtf", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  // Points the attachment at new bytes.
  void Replace(const std::string& name, const std::string& bytes) {
    DbDescription& muszer = f->Core.DbMap["NOXKMUSZER"];
    // The new bytes go into a blob of their own and the attachment row is then pointed at it. The
    // row is found by name and type together.
    int32_t lobId = -1;
    muszer.WriteLob(lobId, bytes.data(), static_cast<int>(bytes.size()), false);
    RdmTable t(muszer, "CSATOLMANY");
    t["CS_NEV"] = name;
    t["CS_BLOB_TIP"] = "RTF";
    ASSERT_TRUE(t.Find("NEV_BTIP"));
    t["CS_BLOB_ID"] = static_cast<long>(lobId);
    ASSERT_TRUE(t.Update(true));
  }
};

TEST_F(FrameEightLimits, TheSharedViewShowsTheTableOfEachOfTheSixKinds) {
  TfrmLimitView* view = Shared();
  ASSERT_NE(nullptr, view) << "KVQ_Init made the shared view";
  EXPECT_EQ(nullptr, view->parentWidget());
  EXPECT_EQ("Rendeleti határérték táblázat", vcl::FromQt(view->windowTitle()));
  EXPECT_EQ(3100, vcl::HelpContext(view));
  EXPECT_TRUE(view->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(Qt::Tool, view->windowFlags() & Qt::WindowType_Mask);
  EXPECT_EQ("Rendben", vcl::FromQt(view->btnOk->text()));
  const std::pair<const char*, const char*> kinds[] = {
      {"00000000000000000000001", "TAN_A1"}, {"00000000000000000000002", "TAN_A2"},
      {"00000000000000000000003", "TAN_A3"}, {"00000000000000000000004", "TAN_A4"},
      {"00000000000000000000005", "TAN_B1"}, {"00000000000000000000013", "TAN_2U"}};
  for (const auto& [kind, name] : kinds) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(view->ShowLimits(kind));
    EXPECT_EQ(kind, view->Kind);
    // Each table replaces the one before whole.
    EXPECT_EQ(Shown(File(name)), view->rveLimit->Text());
    // name + 4 steps over "TAN_", so for "TAN_A1" the text must contain "Határértékek: A1".
    EXPECT_NE(std::string::npos, view->rveLimit->Text().find(std::string("Határértékek: ") + (name + 4)))
        << view->rveLimit->Text();
  }
  EXPECT_TRUE(Boxes().Records().empty());
  view->show();
  view->btnOk->click();
  EXPECT_FALSE(view->isVisible());
  view->show();
  EXPECT_EQ(KVQ_OK, KVQ_HideFrame(KVQ_FRAME_TWO_STROKE));
  EXPECT_FALSE(view->isVisible()) << "hiding a frame hides the view";
}

TEST_F(FrameEightLimits, TheSharedViewReadsATableOnceAndAFreshViewReadsItAgain) {
  ASSERT_TRUE(Shared()->ShowLimits("00000000000000000000001"));
  // The table is replaced behind a view that has already read it. The shared view goes on showing
  // its copy, so a changed table appears only in a view made afterwards.
  Replace("TAN_A1", "{\\rtf1 Új tábla}");
  ASSERT_TRUE(Shared()->ShowLimits("00000000000000000000001"));
  EXPECT_EQ(Shown(File("TAN_A1")), Shared()->rveLimit->Text()) << "the copy read first";
  TfrmLimitView fresh;
  ASSERT_TRUE(fresh.ShowLimits("00000000000000000000001"));
  EXPECT_EQ("Új tábla", fresh.rveLimit->Text());
}

TEST_F(FrameEightLimits, AKindWithoutATableEmptiesTheViewAndSaysSo) {
  TfrmLimitView* view = Shared();
  ASSERT_TRUE(view->ShowLimits("00000000000000000000013"));
  EXPECT_FALSE(view->ShowLimits("00000000000000000000099"));
  EXPECT_EQ("", view->rveLimit->Text()) << "no other kind's table stays";
  EXPECT_EQ(std::vector<std::string>{"Ehhez a tanúsítványfajtához nincs határérték táblázat."}, BoxTexts());
  // The kind without a table is kept too, as an empty entry.
  ASSERT_EQ(1u, view->Attachments.count("00000000000000000000099"));
  EXPECT_EQ("", view->Attachments["00000000000000000000099"]);
  // Six tables and the empty entry make seven, although only one of the six kinds was asked for.
  // The first call thus reads all the tables at once.
  EXPECT_EQ(7u, view->Attachments.size());
  // A table whose attachment is gone: the same.
  {
    RdmTable t(f->Core.DbMap["NOXKMUSZER"], "CSATOLMANY");
    t["CS_NEV"] = "TAN_A3";
    t["CS_BLOB_TIP"] = "RTF";
    ASSERT_TRUE(t.Find("NEV_BTIP"));
    ASSERT_TRUE(t.Delete());
  }
  TfrmLimitView fresh;
  EXPECT_FALSE(fresh.ShowLimits("00000000000000000000003"));
  EXPECT_EQ("", fresh.rveLimit->Text());
}

TEST_F(FrameEightLimits, ADocumentIsReadUpToItsFirstZeroByte) {
  // The zero byte is added as a character, since a string literal would end at it. The second
  // document behind it must not appear.
  Replace("TAN_A2", std::string("{\\rtf1 eleje}") + '\0' + "{\\rtf1 vége}");
  TfrmLimitView view;
  ASSERT_TRUE(view.ShowLimits("00000000000000000000002"));
  EXPECT_EQ("eleje", view.rveLimit->Text());
}

TEST_F(FrameEightLimits, AnUnboundReaderRaisesItsErrorWhichTheFrameShows) {
  // The global is taken away so that the reader has nothing to read from. It has to be back before
  // TearDown, because the library goes on using it.
  TdmSharedModule* shared = dmSharedModule;
  dmSharedModule = nullptr;
  std::string text;
  {
    TfrmLimitView unbound;
    try {
      // The view itself lets the error out. The second half of the test runs the same case through
      // the frame, which catches it and shows the same text in a box.
      unbound.ShowLimits("00000000000000000000001");
      ADD_FAILURE() << "an unbound reader read";
    } catch (const DbDescError& e) {
      EXPECT_EQ(2003, e.GetCode());
      text = e.what();
    }
  }
  f->Core.TanFajtaId = "00000000000000000000001";
  f->aLimitShowExecute();
  dmSharedModule = shared;
  EXPECT_EQ(std::vector<std::string>{text}, BoxTexts());
}

TEST_F(FrameEightLimits, TheFramesOwnViewIsModalAndFreedOnceClosed) {
  f->Core.TanFajtaId = "00000000000000000000013";
  // A QPointer turns null when its object is destroyed, so it can be asked about the view after
  // the view is gone; a plain pointer could not.
  QPointer<TfrmLimitView> seen;
  bool modal = false;
  std::string shown;
  // The call below blocks until the view is closed, so the timer works from inside it. It leaves
  // out the shared view, notes what is shown and presses the button that lets the call return.
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* view = qobject_cast<TfrmLimitView*>(w); view != nullptr && view != frmLimitView && view->isVisible())
        seen = view;
    if (seen.isNull()) return;
    modal = seen->isModal();
    shown = seen->rveLimit->Text();
    QTest::mouseClick(seen->btnOk, Qt::LeftButton);
  });
  f->aLimitShow->SetEnabled(true);
  f->aLimitShowExecute();
  EXPECT_TRUE(modal);
  EXPECT_EQ(Shown(File("TAN_2U")), shown);
  EXPECT_TRUE(seen.isNull()) << "the view is freed after closing";
  EXPECT_TRUE(Boxes().Records().empty());
}

}  // namespace
