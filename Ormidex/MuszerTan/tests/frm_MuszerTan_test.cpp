// Frame type 0 as a host gets it: made by KVQ_Init and shown by KVQ_ShowFrame on a station with
// the model's kind fixture, the demo lists and the frame's header fields, then driven as a clerk
// drives it; observed through its controls, its measurement map and the recorded boxes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ActionLooks.h"
#include "FrameZeroOnHost.h"
#include "KindStation.h"
#include "MuszerTanRules.h"
#include "Ormidex/KvqExports.h"
#include "Ormidex/KvqFrames.h"
#include "Ormidex/KvqGlobals.h"
#include "OrmidexTestHost.h"
#include "QelUtils/QelExcept.h"
#include "ShownTexts.h"
#include "Vcl/ComboBox.h"
#include "Vcl/Help.h"
#include "Vcl/ListView.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/MessageBox.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "Vcl/StringGrid.h"
#include "Vcl/TQelActionList.h"
#include "Vcl/Text.h"
#include "frm_MuszerTan.h"

namespace {

using kindtest::Add;
using ormidextest::OrmidexTestHost;

// Each test starts from a frame opened on a freshly seeded station with a fixed clock and an empty
// box record, and ends by closing the library and putting those shared settings back. Most tests
// offer the kinds, pick captions through Choose, which sends the event a real pick would send, and
// then read the result back with Map. Setting an index or a member directly sends no such event,
// and several tests use that to tell a full refresh from a narrower store. The library state, the
// clock and the box service outlive a single test, so the order of steps in SetUp and TearDown
// matters.
constexpr const char* kKind1 = "00000000000000000000001";
constexpr const char* kKind2 = "00000000000000000000002";
constexpr const char* kKind4 = "00000000000000000000004";
constexpr const char* kKind5 = "00000000000000000000005";
// Ids are unique only within their own table: the petrol id is the same text as kKind1, and
// kClass4 the same as kKind4. They have separate names so that a condition row shows which column
// each one belongs to.
constexpr const char* kPetrol = "00000000000000000000001";
constexpr const char* kClass4 = "00000000000000000000004";
// 10:20:30 local time on 2 March 2021 (winter time: UTC+1).
constexpr std::time_t kStamp = 1614676830;
// The same instant as kStamp, written in local time. 1614676830 is 09:20:30 UTC, so the text
// matches only where the process runs one hour ahead of UTC on that date.
constexpr const char* kStampText = "2021.03.02. 10:20:30";

class FrameStation : public kindtest::KindStation {
public:
  // The seed paths are joined by the compiler from adjacent literals, so DEMO_SEED_DIR and
  // MUSZERTAN_SEED_DIR have to be defined as string literals. The expected captions, ids and row
  // counts in the tests below rest on these five files.
  FrameStation()
      : KindStation(true, {DEMO_SEED_DIR "/NOXKMUSZER.lists.demo.seed", DEMO_SEED_DIR "/NOXKALAP.lists.demo.seed",
                           MUSZERTAN_SEED_DIR "/NOXKMUSZER.frame.seed", MUSZERTAN_SEED_DIR "/NOXKNAPLO.frame.seed",
                           MUSZERTAN_SEED_DIR "/NOXKALAP.frame.seed"}) {}
};

// One service is shared by the whole process. Records left by one test would be counted in the
// next, which is why the fixture resets it at both ends and some tests reset it again just before
// the step they check.
vcl::MessageBoxService& Boxes() { return vcl::MessageBoxService::Instance(); }

using qeltest::ComboItems;

// A car-data link that records its calls and what the frame's map held for the issuer's name at
// each of them.
class RecordingLink : public Abs2kdb {
public:
  // Only a reference to the map is kept, so the link must not be called once the frame that owns
  // the map is gone.
  explicit RecordingLink(QelMuszMap& map) : map_(map) {}
  void GetDataList(const std::string&, std::vector<AutoDataSt>&, bool) override {
    // The issuer string starts out empty and the result of GetValue is not looked at, so a field
    // that cannot be read and an empty one both give "GetDataList issuer=".
    std::string issuer;
    map_.GetValue("TANUSITVANYADO_NEV", &issuer);
    calls.push_back("GetDataList issuer=" + issuer);
  }
  // The other two calls of the interface give neutral answers and are not recorded, so calls holds
  // nothing but GetDataList entries.
  int SetDataList(const std::string&, const std::vector<SDataSt>&) override { return 0; }
  bool IsAUModell(const std::string&) override { return false; }
  std::vector<std::string> calls;

private:
  QelMuszMap& map_;
};

// Holds the station and a bare pointer to the frame under test. KVQ_DeInit ends the frame's life,
// so f may not be used after it; a test that calls it itself sets f to nullptr, and TearDown then
// skips the steps that need the frame.
class FrameZero : public ::testing::Test {
public:
  void SetUp() override {
    kvq::ResetState();
    Boxes().Reset();
    // The clock is replaced before the frame is opened, so a time stamped during construction or
    // the first show is already the fixed one.
    TfrmMuszerTan::SetWorkstationClock([] { return kStamp; });
    f = ormidextest::OpenFrameZero(host);
    ASSERT_NE(nullptr, f);
    // The host window gets a size above the frame's minimum of 706 by 669 and is really shown, as
    // visibility, focus and key events depend on a shown parent.
    host.parent->resize(900, 760);
    host.parent->show();
  }
  void TearDown() override {
    // A test may have given the frame a link that lived on its own stack. That object is already
    // destroyed when TearDown runs, so the pointer is taken away before closing can reach it.
    if (f != nullptr) f->SetPlv6Kdb(nullptr);
    // No certificate left under way, so closing the frame asks nothing.
    if (f != nullptr) f->GetMuszMap()->Clear();
    // An expectation and not an assertion: if closing fails, the connection, the global state and
    // the clock are still put back for the next test.
    EXPECT_EQ(KVQ_OK, KVQ_DeInit()) << KVQ_GetErrorText();
    KVQ_CloseConnection();
    KVQ_GetErrorText();
    kvq::ResetState();
    TfrmMuszerTan::SetWorkstationClock(nullptr);
    Boxes().Reset();
  }

  // A field the map does not give comes back as "<nincs>", an empty one as "". A test that expects
  // "" therefore also proves that the field exists for the loaded kind.
  std::string Map(const std::string& field) {
    std::string value;
    return f->GetMuszMap()->GetValue(field, &value) ? value : "<nincs>";
  }
  // The clerk picks the item with this caption.
  void Choose(vcl::TComboBox* combo, const std::string& caption) {
    const int index = combo->findText(vcl::ToQt(caption), Qt::MatchExactly);
    ASSERT_GE(index, 0) << caption;
    combo->setCurrentIndex(index);
    emit combo->activated(index);
  }
  // Asks whether the tab is offered at all, not whether it is the current page.
  bool TabShown(QWidget* page) { return f->PageControl1->isTabVisible(f->PageControl1->indexOf(page)); }
  // The kinds of the petrol vehicle in class 4, as the vehicle loader offers them.
  void OfferKinds() { ASSERT_EQ(0, f->FillCertificateKinds(f->cbTanFajta, kPetrol, kClass4)); }
  // Issuer, kind 1 (or another), odometer and data source chosen as a clerk would.
  void CompleteHeader(const char* kindCaption = "PRG01") {
    OfferKinds();
    Choose(f->cbTanAdo, "Bíró Béla");
    Choose(f->cbTanFajta, kindCaption);
    QTest::keyClicks(f->meGjKmSzamlalo, "123456");
    Choose(f->cbDbAzon, "AUTODATA01");
  }
  // Puts each recorded box into one string as "caption: text", so that the number, order and
  // wording of the boxes can be compared in a single expectation.
  std::vector<std::string> BoxTexts() {
    std::vector<std::string> texts;
    for (const vcl::MessageBoxRecord& r : Boxes().Records()) texts.push_back(r.caption + ": " + r.text);
    return texts;
  }

  // The host is a member, so it is destroyed only after TearDown has run, and the station is still
  // there while the library closes the frame.
  OrmidexTestHost<FrameStation> host;
  TfrmMuszerTan* f = nullptr;
};

// --- Structure and lifecycle ---

TEST_F(FrameZero, IsBuiltWithItsControlsUnderTheirNamesAndTexts) {
  EXPECT_EQ(host.parent.get(), f->parentWidget());
  EXPECT_EQ(host.parent->rect(), f->geometry());
  EXPECT_EQ(4100, vcl::HelpContext(f));
  EXPECT_EQ("IDH_A1", vcl::HelpKeyword(f));
  EXPECT_EQ(QSize(706, 669), f->minimumSize());
  const std::vector<std::string> pages = {"Törzsadatok", "Szubjektív vizsgálat", "Műszeres mérés"};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(pages[i], vcl::FromQt(f->PageControl1->tabText(i)));
  qeltest::ExpectActionLooks(
      {
          {f->aRendszam, "Gépjármű keresés", "Gépjármű keresés", 0},
          {f->aBegin, "Mérés indítása", "Műszeres mérés indítása", 1},
          {f->aClose, "Tanusítvány mentése", "Tanusítvány mentése", 2},
          {f->aRepairClose, "Javitással megfelelt", "Tanúsítvány mentése javitással mevfeleltként", 5},
          {f->aBadClose, "Sikertelen vizsga", "Sikertelen vizsga", 3},
          {f->aBreak, "Megszakítás", "Megszakítás", 4},
          {f->aLimitShow, "Határérték táblázat", "Rendeleti határértékek táblázata a jármű paramétereinek függvényében",
           6},
          {f->aRegNum, "Rendszám szerint", "Rendszám szerint", -1},
          {f->aVin, "Alvázszám szerint", "Alvázszám szerint", -1},
      },
      false);
  // The button carries a text of its own, different from the caption "Tanusítvány mentése" that
  // aClose has, so setting up the action must not overwrite it.
  auto* closeButton = f->findChild<QToolButton*>("tbClose");
  ASSERT_NE(nullptr, closeButton);
  EXPECT_EQ("Megfelelt mérés mentése", vcl::FromQt(closeButton->text()));
  EXPECT_EQ("A megadott adat nem megfelelő!", f->meGjKmSzamlalo->QelErrorText);
  // In an edit mask a 9 takes an optional digit, here seven of them. The middle 0 keeps literals
  // out of the stored text, and the last part makes the underscore the sign for an empty place.
  EXPECT_EQ("9999999;0;_", f->meGjKmSzamlalo->EditMask());
  // The library's limit view exists: its action is offered.
  EXPECT_TRUE(f->aLimitShow->Visible());
  // findChild looks a control up by its object name, so this fails when a control is built but not
  // named, which a check of the member pointer would not notice.
  for (const char* name : {"cbTanAdo",     "cbTanFajta",   "cbA4LambdaSzonda", "cbB1FustolesBes",
                           "cbB1SpecFord", "cbDbAzon",     "cbSzubjEredmeny",  "cbVakuum",
                           "cbFHP",        "qelsgAlap",    "qelsgLambda",      "qelsgHiba",
                           "qelsgOBD",     "lvSzubjektiv", "mMegjegyzes",      "mMuszeresMegjegyzes",
                           "eGk",          "eMotorho",     "meGjKmSzamlalo",   "pMegjegyzesek",
                           "ToolBar1",     "tbSearch"})
    EXPECT_NE(nullptr, f->findChild<QObject*>(name)) << name;
}

TEST_F(FrameZero, ConstructionOpensNothingAndBindingReportsItsFailures) {
  // A second frame made directly, outside the library, shows the state before a connection is
  // bound: no tablespace, no lock (-1), no issuers and no kind in the map.
  TfrmMuszerTan fresh;
  EXPECT_FALSE(fresh.FDbDescMap.HasTablespace("NOXKALAP"));
  EXPECT_EQ(-1, fresh.FVehicleLock);
  EXPECT_EQ(0, fresh.cbTanAdo->ItemCount());
  EXPECT_TRUE(fresh.GetMuszMap()->GetTanusitvanyTipus().empty());

  // A handle the library does not know: its connection cannot serve, never a station without tables.
  try {
    // ADD_FAILURE stands straight after the call and so runs only if no exception came. Otherwise
    // a silent success would pass the test without checking a code.
    fresh.SetDbHandler(987654);
    ADD_FAILURE() << "bound";
  } catch (const QelExceptBase& e) {
    EXPECT_EQ(10015, e.GetCode());
  }

  DbDescMap map;
  map.SetConnection(host.connection);
  ASSERT_TRUE(map.OpenAllTablespaces());
  // Takes the one SYSDB row that names NOXKMUSZER away, so the connection works but the tablespace
  // cannot be found. That case has its own code, 2000, apart from the 10015 of an unknown handle.
  ASSERT_EQ(1, kindtest::Remove(*map.GetDescriptor("SYSDB"), "TABLESPACE", "NAME", {{"NAME", "NOXKMUSZER"}}));
  TfrmMuszerTan unbound;
  try {
    unbound.SetDbHandler(host.connection);
    ADD_FAILURE() << "no exception";
  } catch (const QelExceptBase& e) {
    EXPECT_EQ(2000, e.GetCode());
  }
}

TEST_F(FrameZero, ClearingEmptiesTheCertificateAndKeepsTheVehicleOnlyWhenAsked) {
  // What each clear empties: kept by ClearForm(true), kept by ClearForm(false).
  struct Row {
    const char* what;
    std::function<bool(TfrmMuszerTan*)> filled;
    bool keptByTrue;
    bool keptByFalse;
  };
  // Each row pairs a test for "this is filled" with what it should say after each of the two
  // clears. The true/false rows are vehicle, owner, issuer and remarks; false/false are the
  // results and choices of the current certificate; true/true are ids and the lock, which neither
  // clear touches, even when the list behind them is emptied.
  const std::vector<Row> rows = {
      {"issuer chosen", [](TfrmMuszerTan* f) { return f->cbTanAdo->ItemIndex() >= 0; }, true, false},
      {"kind list", [](TfrmMuszerTan* f) { return f->cbTanFajta->ItemCount() > 0; }, true, false},
      {"owner name", [](TfrmMuszerTan* f) { return f->eUfNev->Text() == "Tulaj"; }, true, false},
      {"legal person", [](TfrmMuszerTan* f) { return f->cbUfJogiSzemely->isChecked(); }, true, false},
      {"plate", [](TfrmMuszerTan* f) { return f->eGjRendszam->Text() == "ABC-123"; }, true, false},
      {"remark memo", [](TfrmMuszerTan* f) { return !f->mMegjegyzes->toPlainText().isEmpty(); }, true, false},
      {"instrument memo", [](TfrmMuszerTan* f) { return !f->mMuszeresMegjegyzes->toPlainText().isEmpty(); }, true,
       false},
      {"odometer", [](TfrmMuszerTan* f) { return !f->meGjKmSzamlalo->Text().empty(); }, false, false},
      {"engine oil text", [](TfrmMuszerTan* f) { return !f->eMotorho->Text().empty(); }, false, false},
      {"ignition mode", [](TfrmMuszerTan* f) { return !f->FIgnitionModeId.empty(); }, false, false},
      {"ignition mode box", [](TfrmMuszerTan* f) { return f->cbVakuum->ItemIndex() >= 0; }, false, false},
      {"ignition box shown", [](TfrmMuszerTan* f) { return !f->gbVakuum->isHidden(); }, false, false},
      {"subjective list", [](TfrmMuszerTan* f) { return f->lvSzubjektiv->ItemCount() > 0; }, false, false},
      {"base grid rows", [](TfrmMuszerTan* f) { return f->qelsgAlap->RowCount() > 2; }, false, false},
      {"map kind", [](TfrmMuszerTan* f) { return !f->GetMuszMap()->GetTanusitvanyTipus().empty(); }, false, false},
      {"subjective tab", [](TfrmMuszerTan* f) { return f->PageControl1->isTabVisible(1); }, false, false},
      {"passed flag", [](TfrmMuszerTan* f) { return f->FCanSaveAsPassed; }, false, false},
      {"A3 mark since clear", [](TfrmMuszerTan* f) { return f->FA3SwitchedSinceClear; }, false, false},
      {"chosen kind id", [](TfrmMuszerTan* f) { return f->FTafId == kKind1; }, true, true},
      {"issuer id", [](TfrmMuszerTan* f) { return !f->FDolId.empty(); }, true, true},
      {"vehicle lock", [](TfrmMuszerTan* f) { return f->FVehicleLock == 77; }, true, true},
  };
  for (const bool keep : {true, false}) {
    SCOPED_TRACE(keep ? "ClearForm(true)" : "ClearForm(false)");
    // Both rounds start from a full clear, so nothing the first round kept can make a row look
    // filled in the second. It also empties the kind list, which CompleteHeader then offers again.
    f->ClearForm(false);
    CompleteHeader();
    f->eUfNev->SetText("Tulaj");
    f->cbUfJogiSzemely->setChecked(true);
    f->eGjRendszam->SetText("ABC-123");
    f->mMegjegyzes->setPlainText("megjegyzes");
    f->mMuszeresMegjegyzes->setPlainText("muszeres");
    f->eMotorho->SetText("80");
    Choose(f->cbVakuum, "Vákuummal");
    f->lvSzubjektiv->AddItem("Fékek");
    f->FCanSaveAsPassed = true;
    f->FA3SwitchedSinceClear = true;
    // The number is made up for the test and stands for no lock taken on the station. It is set
    // back to -1 after the comparison so that neither the next round nor the closing of the frame
    // works with it.
    f->FVehicleLock = 77;
    f->FDolId = "00000000000000000000404";
    f->PageControl1->setTabVisible(2, true);
    f->PageControl1->setCurrentWidget(f->tsMuszer);
    // The state before the clear is asserted too. Without it a row that was never filled would
    // count as cleared.
    for (const Row& row : rows) ASSERT_TRUE(row.filled(f)) << row.what << " before the clear";
    f->ClearForm(keep);
    for (const Row& row : rows) EXPECT_EQ(keep ? row.keptByTrue : row.keptByFalse, row.filled(f)) << row.what;
    f->FVehicleLock = -1;
    EXPECT_EQ(2, f->qelsgAlap->ColCount());
    EXPECT_EQ(1, f->qelsgAlap->FixedRows());
    // Only the choice in this box is cleared. Its three items come from a table that does not
    // depend on the certificate, so they stay.
    EXPECT_EQ(3, f->cbVakuum->ItemCount());
    EXPECT_EQ(f->tsAlap, f->PageControl1->currentWidget());
    EXPECT_FALSE(f->aBegin->Enabled());
    EXPECT_FALSE(f->aLimitShow->Enabled());
  }
}

TEST_F(FrameZero, ShowingFrameZeroAgainClearsWhatWasTyped) {
  QTest::keyClicks(f->meGjKmSzamlalo, "4321");
  f->mMegjegyzes->setPlainText("gepelt");
  ASSERT_EQ(KVQ_OK, KVQ_ShowFrame(KVQ_FRAME_MUSZERTAN));
  EXPECT_EQ("", f->meGjKmSzamlalo->Text());
  EXPECT_TRUE(f->mMegjegyzes->toPlainText().isEmpty());
  EXPECT_FALSE(f->isHidden());
  // A second round of typing and showing proves that the clearing belongs to each show, and not
  // only to the first one after the frame was made.
  QTest::keyClicks(f->meGjKmSzamlalo, "99");
  ASSERT_EQ(KVQ_OK, KVQ_ShowFrame(KVQ_FRAME_MUSZERTAN));
  EXPECT_EQ("", f->meGjKmSzamlalo->Text());
}

TEST_F(FrameZero, HidingWithoutATestAsksNothingAndReleasesTheVehicleLock) {
  ASSERT_EQ(KVQ_OK, KVQ_HideFrame(KVQ_FRAME_MUSZERTAN));
  EXPECT_TRUE(f->isHidden());
  EXPECT_TRUE(Boxes().Records().empty());
  EXPECT_EQ(-1, f->FVehicleLock);
}

// --- Code lists ---

TEST_F(FrameZero, IssuersLeaveTheDeletedOutAndEachOfOneNameFindsItsOwnRecord) {
  EXPECT_EQ((std::vector<std::string>{"Bíró Béla", "Kiss Anna", "Kiss Anna"}), ComboItems(f->cbTanAdo));
  OfferKinds();
  Choose(f->cbTanFajta, "PRG01");
  std::map<std::string, std::string> numbers;
  // The two people of the same name are picked by index, since Choose would find the first of them
  // both times. The map is keyed by the id the frame stored: had both items led to one record, it
  // would hold one entry and not two.
  for (const int index : {1, 2}) {
    f->cbTanAdo->setCurrentIndex(index);
    emit f->cbTanAdo->activated(index);
    numbers[f->FDolId] = Map("TANUSITVANYADO_AZON");
    EXPECT_EQ("Kiss Anna", Map("TANUSITVANYADO_NEV"));
  }
  EXPECT_EQ(
      (std::map<std::string, std::string>{{"00000000000000000000401", "T-401"}, {"00000000000000000000402", "T-402"}}),
      numbers);
}

TEST_F(FrameZero, MoreThanTenKindsStillGiveTheChosenKindsId) {
  const std::string diesel = "00000000000000000000009";
  // Names run against the ids: id 20 is "Fajta 32" and id 31 is "Fajta 21". The sorted list
  // therefore starts with the last record, and an id taken from the list position would be wrong.
  for (int n = 20; n < 32; ++n) {
    const std::string id = modeltest::Id(n);
    Add(f->FDbMuszer, "TAN_FAJTA",
        {{"TAF_ID", id}, {"TAF_FAJTA", "N"}, {"TAF_NEV", "Fajta " + std::to_string(52 - n)}});
    Add(f->FDbMuszer, "TAN_FAJTA_FELTETEL", {{"HA_ID", diesel}, {"KVO_ID", kClass4}, {"TAF_ID", id}});
  }
  ASSERT_EQ(0, f->FillCertificateKinds(f->cbTanFajta, diesel, kClass4));
  ASSERT_EQ(12, f->cbTanFajta->ItemCount());
  EXPECT_EQ("Fajta 21", f->cbTanFajta->ItemText(0));
  // The reader files them under "0", "1", "10", "11", "2" ...: list key 2 is the eleventh kind.
  EXPECT_EQ(modeltest::Id(30), f->FCertificateKinds.at(2));
  for (const int n : {20, 25, 30, 31}) {
    SCOPED_TRACE(n);
    Choose(f->cbTanFajta, "Fajta " + std::to_string(52 - n));
    EXPECT_EQ(modeltest::Id(n), f->FTafId);
  }
}

TEST_F(FrameZero, AConditionNamingAMissingKindOffersNoKind) {
  const std::string lpg = "00000000000000000000008";
  // The first condition is a good one and names kind 1. It shows that one broken condition empties
  // the whole list, and that the valid kind is not offered on its own.
  Add(f->FDbMuszer, "TAN_FAJTA_FELTETEL", {{"HA_ID", lpg}, {"KVO_ID", kClass4}, {"TAF_ID", kKind1}});
  Add(f->FDbMuszer, "TAN_FAJTA_FELTETEL", {{"HA_ID", lpg}, {"KVO_ID", kClass4}, {"TAF_ID", modeltest::Id(99)}});
  // A chosen kind and an open page are set up beforehand, so that the empty id and the hidden tab
  // below can only come from the failed fill.
  f->FTafId = kKind1;
  f->PageControl1->setTabVisible(1, true);
  EXPECT_EQ(10002, f->FillCertificateKinds(f->cbTanFajta, lpg, kClass4));
  EXPECT_EQ(0, f->cbTanFajta->ItemCount());
  EXPECT_TRUE(f->FTafId.empty());
  EXPECT_TRUE(f->FCertificateKinds.empty());
  EXPECT_FALSE(TabShown(f->tsSzubjektiv));
}

TEST_F(FrameZero, DataSourcesOfferOnlyActiveNamedVersionsAndNoneMayBeChosen) {
  // Four incomplete entries: an active version without a name, a named one whose flag is the
  // character "1" and not the byte 1, a database name without versions and a type without names.
  // None of them may add an item to the two expected.
  Add(f->FDbAlap, "DBVERZIO", {{"DBV_ID", "4"}, {"DBN_ID", "1"}, {"DBV_NEV", ""}, {"DBV_AKTIV", "\x01"}});
  Add(f->FDbAlap, "DBVERZIO", {{"DBV_ID", "5"}, {"DBN_ID", "2"}, {"DBV_NEV", "07"}, {"DBV_AKTIV", "1"}});
  Add(f->FDbAlap, "DBNEV", {{"DBN_ID", "3"}, {"DBT_ID", "1"}, {"DBN_NEV", "URES"}});
  Add(f->FDbAlap, "DBTYPE", {{"DBT_ID", "2"}, {"DBT_NEV", "NEVTELEN"}});
  f->eGk->SetText("GK-1");
  ASSERT_EQ(0, f->FillDataSources());
  EXPECT_EQ((std::vector<std::string>{"AUTODATA01", "AUDATA05"}), ComboItems(f->cbDbAzon));
  EXPECT_EQ("", f->eGk->Text());

  OfferKinds();
  Choose(f->cbTanFajta, "PRG01");
  f->eGk->SetText("GK-7");
  Choose(f->cbDbAzon, "AUDATA05");
  // The chosen item "AUDATA05" is one caption in the list but reaches the map as two fields, the
  // name "AUDATA" and the version "05".
  EXPECT_EQ("AUDATA", Map("ADATBAZIS"));
  EXPECT_EQ("05", Map("VERZIOSZAM"));
  EXPECT_EQ("GK-7", Map("GK_AZONOSITO_SZAM"));
  // Setting the index sends no event, so StoreDataSource is called directly. With nothing chosen
  // it returns 1 and empties both database fields, but still writes the identifier typed in eGk.
  f->cbDbAzon->SetItemIndex(-1);
  EXPECT_EQ(1, f->StoreDataSource());
  EXPECT_EQ("", Map("ADATBAZIS"));
  EXPECT_EQ("", Map("VERZIOSZAM"));
  EXPECT_EQ("GK-7", Map("GK_AZONOSITO_SZAM"));
}

TEST_F(FrameZero, TheOtherListsComeFromTheirTablesInIdOrder) {
  EXPECT_EQ((std::vector<std::string>{"Megfelelt", "Nem felelt meg"}), ComboItems(f->cbSzubjEredmeny));
  // The second final result has id 3, so a position in the list cannot be turned into an id by
  // adding one. The stored row has to be looked up.
  EXPECT_EQ("00000000000000000000003", f->FSubjFinalResults.at(1).at("SZUV_ID"));
  ASSERT_EQ(3u, f->FSubjResults.size());
  EXPECT_EQ("Megfelelő", f->FSubjResults.at(0).at("SZUE_NEV"));
  EXPECT_EQ((std::vector<std::string>{"Vákuummal", "Vákuum nélkül", "Nem mérhető"}), ComboItems(f->cbVakuum));
  // This box is sorted by caption and not by id: "Nem mérhető" stands first here, while the lambda
  // test below finds its id to be 3.
  EXPECT_EQ((std::vector<std::string>{"Nem mérhető", "Szélessávú szonda", "Ugrásos szonda"}),
            ComboItems(f->cbA4LambdaSzonda));
  for (vcl::TComboBox* combo : {f->cbVakuum, f->cbFHP, f->cbA4LambdaSzonda, f->cbB1FustolesBes, f->cbB1SpecFord})
    EXPECT_EQ(-1, combo->ItemIndex());
}

// --- The header into the map ---

TEST_F(FrameZero, TheHeaderReachesTheMapFieldByField) {
  OfferKinds();
  Choose(f->cbTanFajta, "PRG01");
  struct Edit {
    vcl::TEdit* edit;
    const char* field;
  };
  // clang-format off
  const Edit edits[] = {
      {f->eGjTeljesitmeny, "MOTOR_TELJESITMENY"}, {f->eGjHengerurtartalom, "HENGERURTARTALOM"},
      {f->eGjMegengOsszesTomeg, "LEGNAGYOBB_OSSZES_TOMEG"}, {f->eUfIrszam, "TULAJ_IRSZAM"},
      {f->eUfTelepules, "TULAJ_VAROS"}, {f->eUfKozter, "TULAJ_KOZTERULET"}, {f->eUfHazszam, "TULAJ_HAZSZAM"},
      {f->eUfNev, "TULAJ_NEV"}, {f->eGjRendszam, "RENDSZAM"}, {f->eGjAlvazszam, "ALVAZSZAM"},
      {f->eGjGyartmany, "GYARTMANY"}, {f->eGjTipus, "TIPUS"}, {f->eGjKivitel, "KIVITEL"},
      {f->eGjJarmuFajta, "JARMUFAJTA"}, {f->eGjHajtoanyag, "HAJTOANYAG"}, {f->eGjGyartmanyKodszam, "GYARTO_KOD"},
      {f->eGjTipusKodszam, "TIPUS_KOD"}, {f->eGjMotorkod, "MOTORKOD"}, {f->eGjKVO, "KORNYEZETVEDELMI_OSZTALY"},
      {f->eGjMKK, "KIVITEL_KEVEREKKEPZES"}, {f->eGjBES, "UZEMBESOROLAS"}, {f->eGjHasznalat, "HASZNALAT_MODJA"},
      {f->eGjGyartasiEv, "GYARTASI_EV"}, {f->eGjForgHelyezes, "ELSO_FORG_HELYEZES"},
  };
  // clang-format on
  struct Member {
    std::string* member;
    const char* field;
  };
  const Member members[] = {
      {&f->FGjfId, "JARMUFAJTA_ID"},
      {&f->FHaId, "HAJTOANYAG_ID"},
      {&f->FGjMotorszam, "MOTORSZAM"},
      {&f->FKvoId, "KORNYEZETVEDELMI_OSZTALY_ID"},
      {&f->FKvoKod, "KORNYEZETVEDELMI_OSZTALY_KOD"},
      {&f->FMkkId, "KIVITEL_KEVEREKKEPZES_ID"},
      {&f->FMkkKod, "KIVITEL_KEVEREKKEPZES_KOD"},
      {&f->FBesId, "UZEMBESOROLAS_ID"},
      {&f->FSzhId, "HASZNALAT_MODJA_ID"},
      {&f->FSzuvNev, "SZEMRE_EREDMENY"},
      {&f->FSzuvId, "SZEMRE_EREDMENY_ID"},
  };
  // One counter runs through both tables, so each value is unique: the 24 edits get "ertek 0" to
  // "ertek 23" and the 11 members "tag 24" to "tag 34". Two fields exchanged by mistake would show
  // up with each other's number.
  int n = 0;
  for (const Edit& e : edits) e.edit->SetText("ertek " + std::to_string(n++));
  for (const Member& m : members) *m.member = "tag " + std::to_string(n++);
  f->cbUfJogiSzemely->setChecked(true);
  f->mMegjegyzes->setPlainText(vcl::ToQt("első sor\nmásodik sor"));
  // The members were set without an event, so something has to start a refresh after them. Typing
  // the odometer last does it, and the test needs no call of UpdateMuszMap to find the whole
  // header in the map.
  QTest::keyClicks(f->meGjKmSzamlalo, "98765");
  n = 0;
  for (const Edit& e : edits) EXPECT_EQ("ertek " + std::to_string(n++), Map(e.field)) << e.field;
  for (const Member& m : members) EXPECT_EQ("tag " + std::to_string(n++), Map(m.field)) << m.field;
  EXPECT_EQ("1", Map("TULAJ_JOGI_SZEMELY"));
  EXPECT_EQ("98765", Map("KM_ALLAS"));
  // The memo separates lines with a bare line feed, while the map stores a carriage return and a
  // line feed.
  EXPECT_EQ("első sor\r\nmásodik sor", Map("MEGJEGYZES"));
  EXPECT_EQ("PRG01", Map("MERESVEZERLO_PRG_SORSZAM"));
  EXPECT_EQ(kStampText, Map("FELULVIZSG_KEZDET"));
  EXPECT_EQ(kStampText, Map("DATUM"));
  f->cbUfJogiSzemely->setChecked(false);
  f->UpdateMuszMap(false);
  EXPECT_EQ("0", Map("TULAJ_JOGI_SZEMELY"));
}

TEST_F(FrameZero, WithoutAKindTheGridsAreLaidOutTheTimesStampedAndTheHeaderCopied) {
  OfferKinds();
  Choose(f->cbTanFajta, "PRG01");
  TfrmMuszerTan::SetWorkstationClock([] { return kStamp + 3600; });
  // Only the frame's chosen id is emptied; the map still holds kind 1. The refresh therefore has
  // no kind to load, yet it lays the base grid out from the map again and brings the two rows set
  // here back to three.
  f->FTafId.clear();
  f->eGjRendszam->SetText("XYZ-987");
  f->qelsgAlap->SetRowCount(2);
  f->UpdateMuszMap(true);
  EXPECT_EQ("2021.03.02. 11:20:30", Map("FELULVIZSG_KEZDET"));
  EXPECT_EQ("2021.03.02. 11:20:30", Map("DATUM"));
  EXPECT_EQ("XYZ-987", Map("RENDSZAM"));
  EXPECT_EQ(3, f->qelsgAlap->RowCount());
  EXPECT_TRUE(Boxes().Records().empty());
}

TEST_F(FrameZero, AKindThatCannotBeLoadedIsReportedAndTheMapKeepsItsHeader) {
  OfferKinds();
  Choose(f->cbTanFajta, "PRG01");
  f->eGjRendszam->SetText("ELOTTE");
  f->UpdateMuszMap(false);
  f->eGjRendszam->SetText("UTANA");
  // No kind has this id, so loading it must fail. The plate changed just before tells whether the
  // header was copied all the same: the map has to keep "ELOTTE", and also the kind it held.
  f->FTafId = modeltest::Id(99);
  Boxes().Reset();
  f->UpdateMuszMap(true);
  ASSERT_EQ(1u, Boxes().Records().size());
  EXPECT_FALSE(Boxes().Records()[0].text.empty());
  EXPECT_EQ("ELOTTE", Map("RENDSZAM"));
  EXPECT_EQ(kKind1, f->GetMuszMap()->GetTanusitvanyTipus());
}

TEST_F(FrameZero, AfterTheA3MarkTheProgramNumberAndIssuerNameStayAsWritten) {
  CompleteHeader();
  std::string err;
  f->GetMuszMap()->SetValue("MERESVEZERLO_PRG_SORSZAM", "A3 szerint", &err);
  f->GetMuszMap()->SetValue("TANUSITVANYADO_NEV", "Atallito", &err);
  // With this mark set, a refresh leaves the program number and the issuer's name as another step
  // wrote them. The issuer's number is not covered and follows the new choice: the first "Kiss
  // Anna" gives T-401.
  f->FA3SwitchedSinceClear = true;
  Choose(f->cbTanAdo, "Kiss Anna");
  EXPECT_EQ("A3 szerint", Map("MERESVEZERLO_PRG_SORSZAM"));
  EXPECT_EQ("Atallito", Map("TANUSITVANYADO_NEV"));
  EXPECT_EQ("T-401", Map("TANUSITVANYADO_AZON"));
}

TEST_F(FrameZero, TheSubjectivePageWaitsForACompleteHeader) {
  struct Case {
    const char* name;
    const char* kind;
    std::function<void(FrameZero*, TfrmMuszerTan*)> change;
    bool shown;
  };
  // Each case starts complete and then spoils or adds one thing. Kinds 4 and 5 need modes of their
  // own besides the common header: one lambda mode for kind 4, and both the smoke class and the
  // speed handling for kind 5.
  const std::vector<Case> cases = {
      {"kind 1 complete", "PRG01", [](FrameZero*, TfrmMuszerTan*) {}, true},
      {"odometer emptied", "PRG01", [](FrameZero*, TfrmMuszerTan* f) { f->meGjKmSzamlalo->SetText(""); }, false},
      {"odometer of blanks", "PRG01", [](FrameZero*, TfrmMuszerTan* f) { f->meGjKmSzamlalo->SetText("   "); }, false},
      {"no issuer", "PRG01", [](FrameZero*, TfrmMuszerTan* f) { f->cbTanAdo->SetItemIndex(-1); }, false},
      {"no kind", "PRG01", [](FrameZero*, TfrmMuszerTan* f) { f->cbTanFajta->SetItemIndex(-1); }, false},
      {"no data source", "PRG01", [](FrameZero*, TfrmMuszerTan* f) { f->cbDbAzon->SetItemIndex(-1); }, false},
      {"kind 4 without a lambda mode", "PRG04", [](FrameZero*, TfrmMuszerTan*) {}, false},
      {"kind 4 with a lambda mode", "PRG04",
       [](FrameZero* t, TfrmMuszerTan* f) { t->Choose(f->cbA4LambdaSzonda, "Ugrásos szonda"); }, true},
      {"kind 5 with the smoke class only", "PRG05",
       [](FrameZero* t, TfrmMuszerTan* f) { t->Choose(f->cbB1FustolesBes, "Feltöltött"); }, false},
      {"kind 5 with both", "PRG05",
       [](FrameZero* t, TfrmMuszerTan* f) {
         t->Choose(f->cbB1FustolesBes, "Feltöltött");
         t->Choose(f->cbB1SpecFord, "Alapjárati mérés");
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    f->ClearForm(false);
    CompleteHeader(c.kind);
    c.change(this, f);
    // Most changes above are made without an event, so the frame has not looked at the header
    // again. This call makes it decide anew whether the pages may be shown.
    f->UpdateMuszMap(false);
    EXPECT_EQ(c.shown, f->IsHeaderComplete());
    EXPECT_EQ(c.shown, TabShown(f->tsSzubjektiv));
    if (!c.shown) {
      EXPECT_FALSE(TabShown(f->tsMuszer));
      EXPECT_FALSE(f->aLimitShow->Enabled());
    }
  }
}

TEST_F(FrameZero, AnIssuerThatCannotBeReadIsReportedInTheTopMostBoxAndLeftEmpty) {
  CompleteHeader();
  ASSERT_EQ("T-404", Map("TANUSITVANYADO_AZON"));
  // An empty descriptor takes the place of the opened one, so reading the issuer's record fails
  // although an issuer is still chosen in the box.
  f->FDbAlap = DbDescription();
  Boxes().Reset();
  EXPECT_EQ(1, f->StoreIssuer());
  ASSERT_EQ(1u, Boxes().Records().size());
  const vcl::MessageBoxRecord& box = Boxes().Records()[0];
  EXPECT_EQ("Hiba történt!", box.caption);
  EXPECT_FALSE(box.hasOwner);
  // The box has no owner window, so the topmost flag is what keeps it from opening behind the
  // host's window.
  EXPECT_EQ(vcl::MB_TOPMOST, box.flags & vcl::MB_TOPMOST);
  EXPECT_NE(std::string::npos, box.text.find("\n-------------------------------------------------\n\n"
                                             "Kiegészítő információk:\nHibakód:\t"));
  // The whole text, with the additional information, has to fit into 511 bytes, so a long error
  // message may not push it over.
  EXPECT_LE(box.text.size(), 511u);
  // The number T-404 stored before must not stay behind, or the certificate would carry an issuer
  // that could not be read.
  EXPECT_EQ("", Map("TANUSITVANYADO_AZON"));
}

TEST_F(FrameZero, TheLimitTableShowsTheChosenKindOnTopOnceTheViewExists) {
  kvq::FrameRow& limits = kvq::FrameRows()[kvq::kSlotLimitView];
  // limits refers to the row in the library's own table, while saved is a copy. The row is changed
  // in place to a plain widget and a recorder, and has to be put back because the table is shared
  // with the other tests.
  const kvq::FrameRow saved = limits;
  std::vector<std::string> shown;
  limits.construct = []() -> QWidget* { return new QWidget(); };
  limits.showLimits = [&shown](QWidget*, const std::string& kind) { shown.push_back(kind); };
  // Initialises the same frame type on the same parent once more, now that the limit view's row
  // can construct a widget. The test goes on using f, so the frame made in SetUp has to stay in
  // use.
  ASSERT_EQ(KVQ_OK, KVQ_Init(0, static_cast<int32_t>(host.parentHandle), KVQ_FRAME_MUSZERTAN)) << KVQ_GetErrorText();
  ASSERT_EQ(KVQ_OK, KVQ_ShowFrame(KVQ_FRAME_MUSZERTAN)) << KVQ_GetErrorText();
  EXPECT_TRUE(f->aLimitShow->Visible());
  OfferKinds();
  Choose(f->cbTanFajta, "PRG02");
  f->aLimitShowExecute();
  EXPECT_EQ((std::vector<std::string>{kKind2}), shown);
  ASSERT_NE(nullptr, frmLimitView);
  EXPECT_TRUE(frmLimitView->isVisible());
  EXPECT_TRUE(frmLimitView->windowFlags() & Qt::WindowStaysOnTopHint);
  f->GetMuszMap()->Clear();
  // Closed here and not left to TearDown, so that the widget made by the replaced row is gone
  // before the row is restored and before shown, which the recorder refers to, leaves its scope.
  // TearDown closes once more, and that has to succeed too.
  EXPECT_EQ(KVQ_OK, KVQ_DeInit());
  f = nullptr;
  limits = saved;
}

// --- Header fields ---

TEST_F(FrameZero, EachKindShowsItsControlsAndHelpTopic) {
  struct Case {
    const char* kind;
    bool lambda, smoke, ignition, alternative;
    int help;
  };
  // Kinds 1 to 3 share the ignition group, kind 4 alone has the lambda mode and kind 5 alone the
  // smoke controls. The alternative box belongs to kinds 3 and 5. Running through the kinds on one
  // frame also shows that each choice hides what the previous kind had shown.
  const Case cases[] = {
      {"PRG01", false, false, true, false, 4100}, {"PRG02", false, false, true, false, 4200},
      {"PRG03", false, false, true, true, 4200},  {"PRG04", true, false, false, false, 4300},
      {"PRG05", false, true, false, true, 4000},
  };
  OfferKinds();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Choose(f->cbTanFajta, c.kind);
    EXPECT_EQ(c.lambda, !f->cbA4LambdaSzonda->isHidden());
    EXPECT_EQ(c.lambda, !f->lA4LambdaSzonda->isHidden());
    EXPECT_EQ(c.smoke, !f->cbB1FustolesBes->isHidden());
    EXPECT_EQ(c.smoke, !f->cbB1SpecFord->isHidden());
    EXPECT_EQ(c.smoke, !f->lB1SpecFord->isHidden());
    EXPECT_EQ(c.ignition, !f->gbVakuum->isHidden());
    EXPECT_EQ(c.alternative, !f->gbMotorolaj->isHidden());
    EXPECT_EQ(c.help, vcl::HelpContext(f));
    EXPECT_FALSE(f->FA3Switched);
  }
}

TEST_F(FrameZero, TheFirstKindChoiceAsksNothingAndKeepsVehicleOwnerAndIssuers) {
  OfferKinds();
  f->eGjRendszam->SetText("ABC-123");
  f->eUfNev->SetText("Tulaj");
  // A made-up lock number: the kind choice may neither release nor replace it. The test sets it
  // back to -1 at its end, as it stands for no real lock.
  f->FVehicleLock = 5;
  Choose(f->cbTanFajta, "PRG02");
  EXPECT_TRUE(Boxes().Records().empty());
  EXPECT_EQ(kKind2, f->FTafId);
  EXPECT_EQ(kKind2, f->GetMuszMap()->GetTanusitvanyTipus());
  EXPECT_EQ("ABC-123", f->eGjRendszam->Text());
  EXPECT_EQ("Tulaj", f->eUfNev->Text());
  EXPECT_EQ(5, f->FVehicleLock);
  EXPECT_EQ(3, f->cbTanAdo->ItemCount());
  f->FVehicleLock = -1;
}

TEST_F(FrameZero, RefusingTheInterruptionQuestionRestoresThePreviousKind) {
  CompleteHeader();
  ASSERT_TRUE(TabShown(f->tsSzubjektiv));
  // An enabled aBreak is how the frame knows that an examination is running; without it the new
  // choice would bring no question. The test turned it on by hand and turns it off again at the
  // end.
  f->aBreak->SetEnabled(true);
  Boxes().Script({vcl::IDNO});
  Choose(f->cbTanFajta, "PRG02");
  EXPECT_EQ((std::vector<std::string>{"Kérdés: Biztos, hogy megszakítja a vizsgálatot?"}), BoxTexts());
  // The box already showed "PRG02" when the question came, so after the refusal the frame has to
  // set the old caption back itself. The id and the typed odometer must be as before, and no wait
  // cursor may remain.
  EXPECT_EQ("PRG01", f->cbTanFajta->Text());
  EXPECT_EQ(kKind1, f->FTafId);
  EXPECT_EQ("123456", f->meGjKmSzamlalo->Text());
  EXPECT_EQ(Qt::ArrowCursor,
            QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor);
  f->aBreak->SetEnabled(false);
}

TEST_F(FrameZero, AChosenSourceWithoutAnEntryIsASynchronisationError) {
  CompleteHeader();
  Choose(f->cbDbAzon, "AUDATA05");
  // The item is put into the box only, not into the frame's list of sources, so the two no longer
  // agree. The map must keep the source stored before, and the direct call reports 10002.
  f->cbDbAzon->AddItem("IDEGEN", 0);
  Boxes().Reset();
  Choose(f->cbDbAzon, "IDEGEN");
  ASSERT_EQ(1u, Boxes().Records().size());
  EXPECT_EQ("Adatszinkronizációs hiba!", Boxes().Records()[0].text);
  EXPECT_EQ(vcl::MB_ICONERROR, Boxes().Records()[0].flags & vcl::MB_ICONMASK);
  EXPECT_EQ("AUDATA", Map("ADATBAZIS"));
  EXPECT_EQ(10002, f->StoreDataSource());
}

TEST_F(FrameZero, TheOdometerTakesSevenDigitsAndRefusesWhatIsNoWholeNumber) {
  // Underscores and blanks count as empty places, so an untouched mask is valid. "12345678" passes
  // too, because the check looks only for a whole number; the mask is what holds the length to
  // seven.
  const std::pair<const char*, bool> cases[] = {
      {"", true}, {"_______", true}, {"  12___", true}, {"-1_____", false}, {"12345678", true}};
  for (const auto& [text, ok] : cases) {
    SCOPED_TRACE(text);
    int pos = 0;
    EXPECT_EQ(ok, f->meGjKmSzamlaloQelOnValidate(text, pos));
  }
  OfferKinds();
  Choose(f->cbTanFajta, "PRG01");
  f->meGjKmSzamlalo->setFocus();
  // The mask refuses the minus sign and has no place for an eighth digit, so of nine keys the
  // digits 1 to 7 remain.
  QTest::keyClicks(f->meGjKmSzamlalo, "-12345678");
  EXPECT_EQ("1234567", f->meGjKmSzamlalo->Text());
  EXPECT_EQ("1234567", Map("KM_ALLAS"));
  f->meGjKmSzamlalo->SetText("");
  EXPECT_EQ("", Map("KM_ALLAS"));
}

TEST_F(FrameZero, EnterInTheKindListRunsTheVehicleSearchOnlyWhileNoKindIsChosen) {
  std::vector<std::string> executed;
  // The original handler is copied first and called from the new one, so the action still runs as
  // usual and its name is noted before it does.
  const auto original = f->ActionList1->OnExecute;
  f->ActionList1->OnExecute = [&](vcl::TAction* action, bool& handled) {
    executed.push_back(action->Name());
    original(action, handled);
  };
  OfferKinds();
  f->cbTanFajta->setFocus();
  QTest::keyClick(f->cbTanFajta, Qt::Key_Return);
  EXPECT_EQ((std::vector<std::string>{"aRendszam"}), executed);
  Choose(f->cbTanFajta, "PRG01");
  executed.clear();
  QTest::keyClick(f->cbTanFajta, Qt::Key_Return);
  EXPECT_TRUE(executed.empty());
}

TEST_F(FrameZero, TheRemarkComesFromTheRemarkMemoOnlyAndADoubleClickDoesNothing) {
  OfferKinds();
  Choose(f->cbTanFajta, "PRG01");
  f->mMegjegyzes->setFocus();
  QTest::keyClicks(f->mMegjegyzes, "hiba");
  EXPECT_EQ("hiba", Map("MEGJEGYZES"));
  // The instrument memo has its own text and must not reach MEGJEGYZES, although it too changes
  // while the same certificate is open.
  f->mMuszeresMegjegyzes->setPlainText("muszer szoveg");
  EXPECT_EQ("hiba", Map("MEGJEGYZES"));
  QTest::mouseDClick(f->mMegjegyzes->viewport(), Qt::LeftButton);
  EXPECT_EQ("hiba", vcl::FromQt(f->mMegjegyzes->toPlainText()));
  EXPECT_EQ("hiba", Map("MEGJEGYZES"));
  f->eMotorho->SetText("90 fok");
  EXPECT_EQ("90 fok", Map("MOTORHOMERSEKLET_ALTERNATIV"));
}

// --- Measurement modes ---

TEST_F(FrameZero, ASortedModeListStoresTheRowBehindTheChosenItem) {
  OfferKinds();
  Choose(f->cbTanFajta, "PRG05");
  f->cbB1FustolesBes->setCurrentIndex(0);
  emit f->cbB1FustolesBes->activated(0);
  EXPECT_EQ("Feltöltött", f->cbB1FustolesBes->Text());
  // The item at index 0 of the sorted box has id 2, so the stored row comes from the data behind
  // the item and not from its position. Code, id and name in the map all have to come from that
  // same row.
  EXPECT_EQ("00000000000000000000002", f->FSmokeClassId);
  EXPECT_EQ("F", Map("FUSTOLES_SZERINTI_BESOROLAS_KOD"));
  EXPECT_EQ("00000000000000000000002", Map("FUSTOLES_SZERINTI_BESOROLAS_ID"));
  EXPECT_EQ("Feltöltött", Map("FUSTOLES_SZERINTI_BESOROLAS"));
  Choose(f->cbB1SpecFord, "Korlátozott fordulatszám");
  EXPECT_EQ("K", Map("SPEC_FORDULATSZAM_KEZELES_KOD"));
  EXPECT_EQ("00000000000000000000002", Map("SPEC_FORDULATSZAM_KEZELES_ID"));
}

TEST_F(FrameZero, TheIgnitionChoicesMustAgreeAndDoNotRefreshTheFrame) {
  struct Case {
    const char* mode;
    const char* place;
    bool ok;
  };
  // The two choices agree when both are "Nem mérhető" or neither is. The check writes its message
  // only when they differ, so "semmi" has to survive in the two good cases.
  const Case cases[] = {{"Nem mérhető", "Lendkerék", false},
                        {"Vákuummal", "Nem mérhető", false},
                        {"Nem mérhető", "Nem mérhető", true},
                        {"Vákuum nélkül", "Szíjtárcsa", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " / " + c.place);
    f->ClearForm(false);
    OfferKinds();
    Choose(f->cbTanFajta, "PRG01");
    // An issuer set without its event: only a refresh would write the name.
    f->cbTanAdo->SetItemIndex(0);
    Choose(f->cbVakuum, c.mode);
    Choose(f->cbFHP, c.place);
    std::string message = "semmi";
    EXPECT_EQ(c.ok, f->CheckIgnitionModeAndPlace(message));
    EXPECT_EQ(c.ok, message == "semmi");
    EXPECT_EQ(c.mode, Map("ALAPELOGYUJTAS_MERESI_MOD"));
    EXPECT_EQ(c.place, Map("ALAPELOGYUJTAS_FHP"));
    EXPECT_EQ("", Map("TANUSITVANYADO_NEV"));
  }
}

TEST_F(FrameZero, ALambdaModeFillsTheFactoryLimitsBeforeTheRefresh) {
  RecordingLink link(*f->GetMuszMap());
  f->SetPlv6Kdb(&link);
  OfferKinds();
  Choose(f->cbTanFajta, "PRG04");
  // Choosing the kind may already have called the link. The record is emptied so that only the
  // call caused by the lambda mode is compared.
  link.calls.clear();
  // Set without its event, so the issuer's name can reach the map only through a refresh. The link
  // sees it still empty, and afterwards it is there: the limits were fetched first. In the other
  // order the record would read "GetDataList issuer=Bíró Béla".
  f->cbTanAdo->SetItemIndex(0);
  Choose(f->cbA4LambdaSzonda, "Nem mérhető");
  EXPECT_EQ((std::vector<std::string>{"GetDataList issuer="}), link.calls);
  EXPECT_EQ("Bíró Béla", Map("TANUSITVANYADO_NEV"));
  EXPECT_EQ("00000000000000000000003", Map("LAMBDA_SZONDA_MERESI_MOD_ID"));
  EXPECT_EQ("N", Map("LAMBDA_SZONDA_MERESI_MOD_KOD"));
}

// --- Grids ---

TEST_F(FrameZero, GridsAreLaidOutFromTheKindsGroups) {
  OfferKinds();
  Choose(f->cbTanFajta, "PRG01");
  QelMuszMap& map = *f->GetMuszMap();
  struct Case {
    vcl::TStringGrid* grid;
    const char* group;
  };
  const Case cases[] = {{f->qelsgAlap, "00000000000000000000001"},
                        {f->qelsgOBD, "00000000000000000000002"},
                        {f->qelsgLambda, "00000000000000000000003"},
                        {f->qelsgHiba, "00000000000000000000004"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.group);
    const int rows = map.GetGroupRowCount(c.group), cols = map.GetGroupColCount(c.group);
    // One line is added for the captions, and a grid never goes below two by two. The base group
    // with its 2 rows gives 3, and the lambda group with no column gives max(0 + 1, 2) = 2. An
    // empty group keeps this smallest grid but is hidden.
    EXPECT_EQ(std::max(rows + 1, 2), c.grid->RowCount());
    EXPECT_EQ(std::max(cols + 1, 2), c.grid->ColCount());
    EXPECT_EQ(rows > 0, !c.grid->isHidden());
    EXPECT_EQ(1, c.grid->Col());
    EXPECT_EQ(1, c.grid->Row());
    for (int col = 0; col < c.grid->ColCount(); ++col) {
      EXPECT_EQ(map.GetColumnCaption(c.group, col), c.grid->Cells(col, 0));
      for (int row = 1; row < c.grid->RowCount(); ++row) {
        if (col == 0) {
          EXPECT_EQ(map.GetRowCaption(c.group, row), c.grid->Cells(0, row));
        } else {
          EXPECT_EQ(map.GetCellData(c.group, col, row), c.grid->Cells(col, row));
          EXPECT_EQ(!map.IsCellEditable(c.group, col, row), c.grid->DisabledCell(col, row)) << col << "," << row;
        }
      }
    }
  }
  // The fixture's kind 1: two base rows, a lambda group whose one cell has no column, no OBD or
  // fault rows; its base cells are partly editable.
  EXPECT_EQ(3, f->qelsgAlap->RowCount());
  EXPECT_EQ(2, f->qelsgLambda->ColCount());
  EXPECT_TRUE(f->qelsgOBD->isHidden());
  EXPECT_TRUE(f->qelsgHiba->isHidden());
  // Counting both sorts of cell makes sure the comparison above saw locked and editable ones, so
  // it could not pass on a map that answers the same for each cell.
  int disabled = 0, enabled = 0;
  for (int col = 1; col < f->qelsgAlap->ColCount(); ++col)
    for (int row = 1; row < f->qelsgAlap->RowCount(); ++row)
      ++(f->qelsgAlap->DisabledCell(col, row) ? disabled : enabled);
  EXPECT_GT(disabled, 0);
  EXPECT_GT(enabled, 0);
}

TEST_F(FrameZero, TheBaseGridStartsOnRowTwoForKindsTwoToFive) {
  OfferKinds();
  Choose(f->cbTanFajta, "PRG02");
  EXPECT_EQ(3, f->qelsgAlap->RowCount());
  EXPECT_EQ(2, f->qelsgAlap->Row());
  EXPECT_EQ(1, f->qelsgAlap->Col());
  EXPECT_EQ(1, f->qelsgOBD->Row());
  Choose(f->cbTanFajta, "PRG01");
  EXPECT_EQ(1, f->qelsgAlap->Row());
  // Kind 4 of the fixture has no base rows: its one grid row is the one there is.
  Choose(f->cbTanFajta, "PRG04");
  ASSERT_EQ(kKind4, f->GetMuszMap()->GetTanusitvanyTipus());
  EXPECT_EQ(2, f->qelsgAlap->RowCount());
  EXPECT_EQ(1, f->qelsgAlap->Row());
}

TEST_F(FrameZero, LeavingACellRewritesItToItsMaskUnlessTheLambdaEditIsRunning) {
  OfferKinds();
  Choose(f->cbTanFajta, "PRG01");
  QelMuszMap& map = *f->GetMuszMap();
  vcl::TStringGrid* base = f->qelsgAlap;
  base->SetCol(1);
  base->SetRow(1);
  // Setting the text alone does not rewrite it; moving to row 2 leaves the cell and does. The
  // blank pair after the second comma becomes "0 ", while the single blank after the first comma
  // only separates the values and stays. A text of dashes comes through unchanged.
  base->SetCells(1, 1, "1, -2,  ");
  base->SetRow(2);
  EXPECT_EQ(muszertan::NormalizeCellText("1, -2,  ", map.GetCellEditMask("00000000000000000000001", 1, 1)),
            base->Cells(1, 1));
  EXPECT_EQ("1, -2,0 ", base->Cells(1, 1));
  base->SetCells(1, 2, "---");
  base->SetRow(1);
  EXPECT_EQ("---", base->Cells(1, 2));

  vcl::TStringGrid* lambda = f->qelsgLambda;
  lambda->SetCells(1, 1, "3,  -4,  ");
  // The same leaving event is sent twice, with the flag on and off. While the flag is on the cell
  // keeps its text, so a rewrite cannot interfere with an edit still in progress; with it off both
  // values get their decimal zero.
  f->FLambdaSetTextBusy = true;
  f->qelsgLambdaExit();
  EXPECT_EQ("3,  -4,  ", lambda->Cells(1, 1));
  f->FLambdaSetTextBusy = false;
  f->qelsgLambdaExit();
  EXPECT_EQ("3,0 -4,0 ", lambda->Cells(1, 1));
  EXPECT_FALSE(f->FLambdaCellRewrite);

  // The OBD grid does not take part in this rewriting: a selection there leaves the text as it was
  // typed.
  f->qelsgOBD->SetCells(1, 1, "5,  -6,  ");
  bool can = true;
  f->qelsgOBDSelectCellEx(1, 1, can);
  EXPECT_EQ("5,  -6,  ", f->qelsgOBD->Cells(1, 1));
}

TEST_F(FrameZero, AnActionFirstPutsEveryGridOnItsFirstCell) {
  OfferKinds();
  Choose(f->cbTanFajta, "PRG02");
  // Kind 2 starts the base grid on row 2, so the move to row 1 below can be seen. With kind 1 the
  // check would pass even if the action moved nothing.
  ASSERT_EQ(2, f->qelsgAlap->Row());
  f->ActionList1->ExecuteAction(f->aRegNum);
  EXPECT_EQ(1, f->qelsgAlap->Row());
  EXPECT_EQ(1, f->qelsgAlap->Col());
}

// The OBD grid holds only measured data: an edit empties its columns on screen and the typed
// value is stored (kind 2 of the fixture has an OBD cell).
TEST_F(FrameZero, AnObdEditEmptiesItsGridAndStoresTheValue) {
  CompleteHeader("PRG02");
  const char* obd = "00000000000000000000002";
  ASSERT_GT(f->GetMuszMap()->GetGroupRowCount(obd), 0);
  for (int row = 1; row < f->qelsgOBD->RowCount(); ++row)
    for (int col = 1; col < f->qelsgOBD->ColCount(); ++col) f->qelsgOBD->SetCells(col, row, "7");
  std::string stored;
  // How many decimals the cell's mask asks for is left open, so the spellings are tried from the
  // shortest on, and the first one the map accepts ends the loop. For the same reason only the
  // first character is compared with the grid.
  for (const char* typed : {"8", "8,0", "8,00"}) {
    f->qelsgOBDSetEditText(1, 1, typed);
    stored = f->GetMuszMap()->GetCellData(obd, 1, 1);
    if (!stored.empty()) break;
  }
  EXPECT_FALSE(stored.empty()) << "the typed value reaches the map";
  EXPECT_EQ(stored.substr(0, 1), f->qelsgOBD->Cells(1, 1).substr(0, 1));
  // The cells were filled with "7" before, so an empty one has been cleared by the edit. The
  // edited cell is left out, and only the first two columns are looked at.
  for (int row = 1; row < f->qelsgOBD->RowCount(); ++row)
    for (int col = 1; col < f->qelsgOBD->ColCount() && col <= 2; ++col)
      if (row != 1 || col != 1) {
        EXPECT_EQ("", f->qelsgOBD->Cells(col, row)) << col << "," << row;
      }
  EXPECT_FALSE(f->FObdEditBusy);
}

// Typing into one of the base grid's alternative columns empties the other in the grid and in the
// map and takes the hash marks of both away (kind 1 of the fixture has both cells in row 1).
TEST_F(FrameZero, TypingIntoOneAlternativeColumnEmptiesTheOther) {
  CompleteHeader();
  const char* base = "00000000000000000000001";
  QelMuszMap& map = *f->GetMuszMap();
  int row = -1;
  std::vector<std::string> first, second;
  // The row is searched for and not fixed, since a row without both alternative cells would have
  // nothing to empty. The condition on row ends the search at the first match.
  for (int r = 1; r <= map.GetGroupRowCount(base) && row < 0; ++r)
    if (map.GetCellFields(base, 1, r, first) && map.GetCellFields(base, 2, r, second) && !first.empty() &&
        !second.empty())
      row = r;
  ASSERT_GT(row, 0) << "a base row with both alternative cells";
  // Both directions are run, so a rule that works from column 1 to column 2 only would fail.
  // Before each, the other cell gets a text and a hash mark, so that there is something to take
  // away.
  for (const auto& [typed, other] : {std::pair{1, 2}, std::pair{2, 1}}) {
    SCOPED_TRACE(typed);
    const std::string& otherField = (other == 1 ? first : second).back();
    map.SetCellHashMark(base, other, row, true);
    ASSERT_TRUE(map.IsHashMarked(otherField));
    f->qelsgAlap->SetCells(other, row, "9");
    f->qelsgAlapSetEditText(typed, row, "1");
    EXPECT_EQ("", f->qelsgAlap->Cells(other, row));
    EXPECT_EQ("", map.GetCellData(base, other, row));
    EXPECT_FALSE(map.IsHashMarked(otherField));
  }
}

}  // namespace
