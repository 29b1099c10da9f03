// Frame 0 on the demo station from the vehicle to the end of its test: the vehicle picked,
// checked and locked against another workplace, shown with its owner; and the four ways a test
// ends, each with its question, certificate number, model call and the frame afterwards.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include <string>
#include <vector>

#include "ChildProcess.h"
#include "FlowFrame.h"
#include "Ormidex/LimitView/frm_LimitView.h"
#include "Vcl/RichView.h"

namespace {

using muszertanflow::FlowFrame;
using muszertanflow::kCar;
using muszertanflow::kCompanyCar;

// Compared as a whole with the box shown, so the wording and the holder's name both count.
constexpr const char* kHeldText = "Az gépjármű nem választható ki, mert ADMIN már használatba vette!";

class MuszerTanVehicle : public FlowFrame {};

TEST_F(MuszerTanVehicle, PickingAVehicleShowsItWithItsOwnerAndMovesTheLockToIt) {
  Pick(kCar);
  EXPECT_EQ(std::vector<std::string>{"GJ_RENDSZAM 1"}, picks);
  EXPECT_EQ(kCar, f->FGjId);
  // The frame and its map each keep the vehicle's id, and the two must agree after a pick.
  EXPECT_EQ(kCar, f->FMuszMap.VehicleId);
  // The lock is kept as a record number: 501 for kCar, 504 for kCompanyCar, and -1 once nothing is
  // held.
  EXPECT_EQ(501, f->FVehicleLock);
  EXPECT_FALSE(VehicleLockable(kCar));
  const std::vector<std::pair<vcl::TEdit*, std::string>> shown = {
      {f->eGjRendszam, "ABC123"},         {f->eGjAlvazszam, "DEMO0000000000001"},
      {f->eGjGyartmany, "SÓLYOM"},        {f->eGjTipus, "Sólyom S1"},
      {f->eGjKivitel, "S1 1.6"},          {f->eGjTeljesitmeny, "77"},
      {f->eGjHengerurtartalom, "1598"},   {f->eGjMegengOsszesTomeg, "1450"},
      {f->eGjGyartmanyKodszam, "SOL"},    {f->eGjTipusKodszam, "S1"},
      {f->eGjMotorkod, "SM16"},           {f->eGjGyartasiEv, "2019"},
      {f->eGjForgHelyezes, "2019.03.15"}, {f->eUfNev, "Fekete Zoltán"}};
  for (const auto& [edit, text] : shown) EXPECT_EQ(text, edit->Text()) << vcl::FromQt(edit->objectName());
  // For these fields the test asks for some text, not a particular one.
  for (vcl::TEdit* code : {f->eGjJarmuFajta, f->eGjHajtoanyag, f->eGjKVO, f->eGjMKK, f->eGjBES, f->eGjHasznalat})
    EXPECT_FALSE(code->Text().empty()) << vcl::FromQt(code->objectName());
  EXPECT_EQ("M100001", f->FGjMotorszam);
  EXPECT_EQ("00000000000000000000001", f->FHaId);
  EXPECT_EQ("00000000000000000000004", f->FKvoId);
  EXPECT_FALSE(f->cbUfJogiSzemely->isChecked());
  EXPECT_GT(f->cbTanFajta->ItemCount(), 0);
  EXPECT_FALSE(TabShown(f->tsMuszer));
  EXPECT_FALSE(f->aLimitShow->Enabled());

  // Another vehicle by its chassis number: the lock moves, the company owner is a legal person.
  pickedId = kCompanyCar;
  // This action searches by another column, GJ_ALVAZSZAM instead of GJ_RENDSZAM, but must load and
  // lock the vehicle in the same way.
  f->aVin->Execute();
  EXPECT_EQ("GJ_ALVAZSZAM 1", picks.back());
  EXPECT_EQ("JKL012", f->eGjRendszam->Text());
  EXPECT_EQ("Tavasz Bt.", f->eUfNev->Text());
  EXPECT_TRUE(f->cbUfJogiSzemely->isChecked());
  EXPECT_EQ(504, f->FVehicleLock);
  // The move has two halves: the first vehicle is free again and the second one is held. A lock
  // that was taken without releasing the old one would fail here.
  EXPECT_TRUE(VehicleLockable(kCar));
  EXPECT_FALSE(VehicleLockable(kCompanyCar));

  // The held vehicle again: still held. Cancelling the dialog changes nothing.
  Pick(kCompanyCar);
  EXPECT_EQ(504, f->FVehicleLock);
  EXPECT_FALSE(VehicleLockable(kCompanyCar));
  // The dialog is cancelled while another vehicle is set as its choice, so a frame that ignored
  // the answer would visibly switch to kCar.
  pickAnswer = false;
  pickedId = kCar;
  f->aRegNum->Execute();
  EXPECT_EQ(kCompanyCar, f->FGjId);
  EXPECT_EQ("JKL012", f->eGjRendszam->Text());
  EXPECT_FALSE(VehicleLockable(kCompanyCar));
  EXPECT_TRUE(TakeBoxes().empty());
}

TEST_F(MuszerTanVehicle, AVehicleAnotherWorkplaceHoldsIsRefusedAndThePreviousOneStaysHeld) {
  Pick(kCar);
  // The record is held by a separate process, as it would be from a second workplace, so the
  // refusal comes from a real conflict.
  qeltest::ChildProcess other("hold-record", {"GEPJARMU", "504"});
  // Waits until the child reports the lock. Without this the pick could run first and succeed.
  ASSERT_EQ('L', other.Receive());
  Pick(kCompanyCar);
  EXPECT_EQ(std::vector<std::string>{kHeldText}, TakeBoxes());
  EXPECT_EQ(kCar, f->FGjId);
  EXPECT_EQ("ABC123", f->eGjRendszam->Text());
  EXPECT_EQ(501, f->FVehicleLock);
  EXPECT_FALSE(VehicleLockable(kCar)) << "the previous vehicle is still held";
  other.Kill();
  // The child has to be gone before the next pick, because its lock ends with the process.
  other.Wait();
  Pick(kCompanyCar);
  EXPECT_EQ(504, f->FVehicleLock);
  EXPECT_TRUE(VehicleLockable(kCar));
}

TEST_F(MuszerTanVehicle, IncompleteDataShowTheModelsTextAndKeepThePreviousVehicle) {
  Pick(kCar);
  // One emptied column is enough to make the row incomplete. It is changed after the first pick,
  // so a vehicle is already shown and held when the refusal comes.
  kindtest::Change(Db("NOXKNAPLO"), "GEPJARMU", "GJ_ID", {{"GJ_ID", kCompanyCar}}, "GJ_MOTORSZAM", "");
  Pick(kCompanyCar);
  // The records are read instead of the bare texts, because the icon is checked as well.
  const std::vector<vcl::MessageBoxRecord> boxes = Boxes().Records();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ("A gépjármű adatai hiányosan vannak kitöltve!", boxes[0].text);
  EXPECT_EQ(vcl::MB_ICONERROR, boxes[0].flags & vcl::MB_ICONMASK);
  EXPECT_EQ(kCar, f->FGjId);
  EXPECT_EQ("ABC123", f->eGjRendszam->Text());
  EXPECT_EQ(501, f->FVehicleLock);
  EXPECT_FALSE(VehicleLockable(kCar));
  // The refused vehicle must not stay locked, or other workplaces would be shut out of a vehicle
  // that nobody has open.
  EXPECT_TRUE(VehicleLockable(kCompanyCar));
}

TEST_F(MuszerTanVehicle, LoadingShowsWhatTheRowsHoldAndNothingOfAVanishedRow) {
  Pick(kCar);
  // The company car's owner link ended and its first registration unknown.
  kindtest::Change(Db("NOXKNAPLO"), "GEPJ_UGYFEL", "GJUF_ID", {{"GJUF_ID", "00000000000000000000605"}}, "GJUF_VEGE",
                   "1700000000");
  kindtest::Change(Db("NOXKNAPLO"), "GEPJARMU", "GJ_ID", {{"GJ_ID", kCompanyCar}}, "GJ_FORGALOMBA", "0");
  // LoadVehicle is called directly, so neither the dialog nor the lock takes part. Zero means that
  // the row was found and shown.
  EXPECT_EQ(0, f->LoadVehicle(kCompanyCar));
  EXPECT_EQ("JKL012", f->eGjRendszam->Text());
  // An unknown date of 0 leaves the two separators without year, month and day.
  EXPECT_EQ("..", f->eGjForgHelyezes->Text());
  // The name is left over from kCar, picked at the start: without a current owner link the load
  // does not touch the owner's fields.
  EXPECT_EQ("Fekete Zoltán", f->eUfNev->Text()) << "an ended owner link leaves the owner shown";
  EXPECT_FALSE(f->cbUfJogiSzemely->isChecked());

  // No row has this id. The load returns an error code and empties the vehicle's fields, so
  // nothing of the company car stays on the screen.
  EXPECT_EQ(10002, f->LoadVehicle("00000000000000000000599"));
  for (vcl::TEdit* edit : {f->eGjRendszam, f->eGjAlvazszam, f->eGjTipus, f->eGjHajtoanyag, f->eGjKVO, f->eGjGyartasiEv})
    EXPECT_EQ("", edit->Text()) << vcl::FromQt(edit->objectName());
  EXPECT_EQ("..", f->eGjForgHelyezes->Text());
  EXPECT_EQ("", f->FHaId);
  EXPECT_TRUE(TakeBoxes().empty());
}

// The library's shared limit view, on the tables the first start loads.
TEST_F(MuszerTanVehicle, TheLimitTableShowsTheKindsTableWithoutWaitingAndReadsItOnce) {
  // The tool puts the attachments into the station's file first, since the limit table shown below
  // comes from there.
  ASSERT_TRUE(
      qeltest::RunQuietly(QELCLI_TEST_CREATE_TOOL, {"--attachments", FRAME4_ATTACHMENT_DIR, host.station.File()}));
  auto* view = qobject_cast<TfrmLimitView*>(frmLimitView);
  ASSERT_NE(nullptr, view) << "KVQ_Init made the shared view";
  PrepareA1();
  PassVisualChecks();
  // The action's visible and enabled states are worked out in Update, so it is called before they
  // are checked.
  f->aLimitShow->Update();
  ASSERT_TRUE(f->aLimitShow->Visible());
  ASSERT_TRUE(f->aLimitShow->Enabled());
  f->aLimitShow->Execute();
  // Back here with the view still open: it never waited for the clerk.
  EXPECT_TRUE(view->isVisible());
  EXPECT_FALSE(view->isModal());
  EXPECT_EQ(muszertanflow::kKindA1, view->Kind);
  const std::string shown = view->rveLimit->Text();
  EXPECT_NE(std::string::npos, shown.find("Határértékek: A1")) << shown;
  // With the attachment gone the second show still has the table: nothing is read again.
  ASSERT_EQ(
      1, kindtest::Remove(Db("NOXKMUSZER"), "CSATOLMANY", "NEV_BTIP", {{"CS_NEV", "TAN_A1"}, {"CS_BLOB_TIP", "RTF"}}));
  // The button hides the view, so the second Execute has to show it again. It must do so from what
  // was loaded before, as the attachment's row no longer exists.
  view->btnOk->click();
  EXPECT_FALSE(view->isVisible());
  f->aLimitShow->Execute();
  EXPECT_TRUE(view->isVisible());
  EXPECT_EQ(shown, view->rveLimit->Text());
  EXPECT_TRUE(TakeBoxes().empty());
}

// --- Closing ---

class MuszerTanClose : public FlowFrame {};

// One way of ending a test: how the clerk starts it, its question, and the test's row after it.
struct CloseWay {
  const char* name;
  // A plain function pointer, so that the lambdas without captures and ChooseOtherKind fit the
  // same field.
  void (*run)(TfrmMuszerTan* f);
  const char* question;
  const char* row;       // status | result of the test's row after a success
  bool releases;         // a success empties the frame and gives the vehicle back
  bool resetsOnFailure;  // a model failure still resets the frame for the new kind
};

// Setting the index from code does not make Qt emit activated, which is reserved for the user's
// choice, so the signal is sent by hand. Index 0 switches to 1, any other index to 0.
void ChooseOtherKind(TfrmMuszerTan* f) {
  const int other = f->cbTanFajta->ItemIndex() == 0 ? 1 : 0;
  f->cbTanFajta->setCurrentIndex(other);
  emit f->cbTanFajta->activated(other);
}

// The rows differ in status, 1 for a failed close and 2 for an interruption, but carry the same
// result id. A change of kind is stored like an interruption, yet it keeps the vehicle.
const CloseWay kWays[] = {
    {"failed", [](TfrmMuszerTan* f) { f->aBadClose->Execute(); }, "Biztos, hogy a jármű nem megfelelt?",
     "1|00000000000000000000003", true, false},
    {"interrupted", [](TfrmMuszerTan* f) { f->aBreak->Execute(); }, "Biztos, hogy megszakítja a vizsgálatot?",
     "2|00000000000000000000003", true, false},
    {"kindChange", ChooseOtherKind, "Biztos, hogy megszakítja a vizsgálatot?", "2|00000000000000000000003", false,
     true},
};

class MuszerTanCloseWays : public MuszerTanClose, public ::testing::WithParamInterface<CloseWay> {
protected:
  // The remark is set before the start because the failed close is not offered without one. Id,
  // row and counter are read after the start: a successful close empties the map, and the start's
  // own effects must not count as the close's.
  void Prepare() {
    PrepareA1();
    ASSERT_GT(f->cbTanFajta->ItemCount(), 1) << "the demo car is offered a second kind";
    f->mMegjegyzes->setPlainText(vcl::ToQt("Füstöl"));
    StartTest();
    mttId = f->FMuszMap.GetMeresId();
    openRow = TestRow(mttId);
    counter = SiteCounter();
    for (vcl::TAction* action : {f->aBadClose, f->aBreak}) action->Update();
  }
  std::string mttId;
  std::string openRow;
  long counter = 0;
};

TEST_P(MuszerTanCloseWays, ASuccessTakesANumberAndClosesTheTest) {
  const CloseWay& way = GetParam();
  Prepare();
  // The answer is queued before the action runs, because the question is asked and answered within
  // that call.
  Boxes().Answer(vcl::IDYES);
  way.run(f);
  const std::vector<vcl::MessageBoxRecord> boxes = Boxes().Records();
  ASSERT_EQ(1u, boxes.size()) << boxes.back().text;
  EXPECT_EQ(way.question, boxes[0].text);
  EXPECT_EQ("Kérdés", boxes[0].caption);
  EXPECT_EQ(vcl::MB_YESNO | vcl::MB_ICONQUESTION, boxes[0].flags);
  EXPECT_NE(counter, SiteCounter()) << "a certificate number taken";
  // The row is looked up by the id remembered in Prepare, since the map no longer holds it after a
  // success.
  EXPECT_EQ(way.row, TestRow(mttId));
  // The two branches separate the ways that finish with the vehicle from the change of kind, which
  // goes straight on with it.
  if (way.releases) {
    EXPECT_EQ(-1, f->FVehicleLock);
    EXPECT_TRUE(VehicleLockable(kCar)) << "a second workplace can take the vehicle";
    EXPECT_EQ(0, f->cbTanFajta->ItemCount());
    EXPECT_EQ("", f->eGjRendszam->Text());
    EXPECT_EQ("", f->mMegjegyzes->toPlainText().toStdString());
    EXPECT_TRUE(f->FMuszMap.GetTanusitvanyTipus().empty());
    f->aRendszam->Update();
    EXPECT_TRUE(f->aRendszam->Enabled());
  } else {
    // The new kind starts afresh on the same vehicle, which stays held.
    EXPECT_EQ(501, f->FVehicleLock);
    EXPECT_FALSE(VehicleLockable(kCar));
    EXPECT_EQ("ABC123", f->eGjRendszam->Text());
    EXPECT_NE(muszertanflow::kKindA1, f->FTafId);
    // The new kind has no started test yet, so the old test's id must not be carried over.
    EXPECT_TRUE(f->FMuszMap.IsMeresIdEmpty());
  }
}

TEST_P(MuszerTanCloseWays, AModelFailureShowsItsTextAndKeepsTheTestOpen) {
  const CloseWay& way = GetParam();
  Prepare();
  // The final result the close names is gone: the model refuses the close after the number.
  kindtest::Remove(Db("NOXKMUSZER"), "VEGEREDMENY", "V_ID", {{"V_ID", "00000000000000000000003"}});
  Boxes().Answer(vcl::IDYES);
  way.run(f);
  const std::vector<vcl::MessageBoxRecord> boxes = Boxes().Records();
  // The first box is the question, the second the model's text. Exactly two are expected, so the
  // failure is reported once.
  ASSERT_EQ(2u, boxes.size());
  EXPECT_EQ("A megadott végeredmény nem ismert!", boxes[1].text);
  EXPECT_EQ(vcl::MB_OK, boxes[1].flags) << "a plain message box";
  EXPECT_NE(counter, SiteCounter()) << "the burnt number is not given back";
  EXPECT_EQ(openRow, TestRow(mttId)) << "the test's row as it was";
  EXPECT_EQ(501, f->FVehicleLock);
  EXPECT_FALSE(VehicleLockable(kCar));
  EXPECT_EQ("ABC123", f->eGjRendszam->Text());
  // A change of kind goes through on the frame even though the old test's row stays open. The
  // other two ways keep the kind, the test's id and the number already taken.
  if (way.resetsOnFailure) {
    EXPECT_NE(muszertanflow::kKindA1, f->FTafId);
  } else {
    EXPECT_EQ(muszertanflow::kKindA1, f->FMuszMap.GetTanusitvanyTipus());
    EXPECT_EQ(mttId, f->FMuszMap.GetMeresId());
    EXPECT_FALSE(Map("SORSZAM").empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, MuszerTanCloseWays, ::testing::ValuesIn(kWays),
                         [](const ::testing::TestParamInfo<CloseWay>& info) { return std::string(info.param.name); });

TEST_F(MuszerTanClose, WithoutTheSitesPartnerRowNothingIsClosed) {
  PrepareA1();
  f->mMegjegyzes->setPlainText(vcl::ToQt("Füstöl"));
  StartTest();
  const std::string mttId = f->FMuszMap.GetMeresId();
  const std::string before = TestRow(mttId);
  // The row is removed after the start, so the test is properly open and the refusal can come from
  // nothing but the close.
  kindtest::Remove(Db("NOXKALAP"), "PARTNER", "PAR_ID", {{"PAR_ID", "00000000000000000000102"}});
  struct Case {
    const char* name;
    void (*run)(TfrmMuszerTan* f);
  };
  const Case cases[] = {{"failed", [](TfrmMuszerTan* f) { f->aBadClose->Execute(); }},
                        {"interrupted", [](TfrmMuszerTan* f) { f->aBreak->Execute(); }},
                        {"kindChange", ChooseOtherKind}};
  // The three ways run one after the other on the same open test. That works because each refusal
  // has to leave the row, the id, the kind and the lock as they were.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    f->aBadClose->Update();
    f->aBreak->Update();
    Boxes().Answer(vcl::IDYES);
    c.run(f);
    const std::vector<std::string> texts = TakeBoxes();
    ASSERT_EQ(2u, texts.size());
    // The refusal comes while the number is being issued, which is before anything is written to
    // the test's row.
    EXPECT_EQ("A tanúsítvány sorszáma nem adható ki, mert hiányzik a telephely partner adata!", texts[1]);
    EXPECT_EQ(before, TestRow(mttId));
    EXPECT_EQ(mttId, f->FMuszMap.GetMeresId());
    EXPECT_EQ(muszertanflow::kKindA1, f->FTafId) << "a refused kind change keeps the kind under way";
    EXPECT_EQ(501, f->FVehicleLock);
    EXPECT_FALSE(VehicleLockable(kCar));
  }
}

TEST_F(MuszerTanClose, ActionsAreOfferedOnlyWhenTheirTestAllowsThem) {
  // The enabled state changes when Update runs, so it is called again after each change below and
  // before each expectation.
  for (vcl::TAction* a : {f->aClose, f->aBadClose, f->aBreak, f->aRepairClose}) a->Update();
  EXPECT_FALSE(f->aBreak->Enabled());
  EXPECT_FALSE(f->aBadClose->Enabled());
  EXPECT_FALSE(f->aClose->Enabled());
  EXPECT_FALSE(f->aRepairClose->Enabled());
  EXPECT_FALSE(f->aRepairClose->Visible());
  PrepareA1();
  f->aBreak->Update();
  f->aBadClose->Update();
  EXPECT_TRUE(f->aBreak->Enabled()) << "a kind chosen is a certificate under way";
  EXPECT_FALSE(f->aBadClose->Enabled()) << "no remark yet";
  // Typed as key events, so the remark arrives the way a clerk would enter it. A single character
  // is enough.
  QTest::keyClicks(f->mMegjegyzes, "x");
  f->aBadClose->Update();
  EXPECT_TRUE(f->aBadClose->Enabled());
  f->aClose->Update();
  EXPECT_FALSE(f->aClose->Enabled());
  PassVisualChecks();
  ASSERT_TRUE(TabShown(f->tsMuszer));
  f->aClose->Update();
  EXPECT_FALSE(f->aClose->Enabled()) << "no start found the data passable";
  // The flag is set directly instead of through a start. This shows that it was the one condition
  // still missing for the passed close.
  f->FCanSaveAsPassed = true;
  f->aClose->Update();
  EXPECT_TRUE(f->aClose->Enabled());
  f->aRepairClose->Update();
  EXPECT_FALSE(f->aRepairClose->Enabled());
}

TEST_F(MuszerTanClose, APassedCloseWhoseChecksFailStoresTheFailureAndClosesNothing) {
  PrepareA1();
  PassVisualChecks();
  StartTest();
  const std::string mttId = f->FMuszMap.GetMeresId();
  const long counter = SiteCounter();
  f->aClose->Update();
  ASSERT_TRUE(f->aClose->Enabled());
  // No answer is queued, because this way asks no question. The single box expected below is the
  // one about the failed checks.
  f->aClose->Execute();
  const std::vector<vcl::MessageBoxRecord> boxes = Boxes().Records();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_FALSE(boxes[0].text.empty());
  EXPECT_EQ(vcl::MB_OK, boxes[0].flags);
  // The failure is kept in the map as text and as id, while the unchanged counter shows that no
  // certificate number was used up.
  EXPECT_EQ("Nem felel meg", Map("MERT_ERTEKEK_EREDMENY"));
  EXPECT_EQ("00000000000000000000003", Map("MERT_ERTEKEK_EREDMENY_ID"));
  EXPECT_EQ(counter, SiteCounter());
  EXPECT_EQ(mttId, f->FMuszMap.GetMeresId());
  EXPECT_EQ(501, f->FVehicleLock);
}

TEST_F(MuszerTanClose, PickInstrumentKeepsTheOneThatMeasuredElseTakesTheFirstThatSuits) {
  PrepareA1();
  // Id, serial number and active flag vary, the remaining columns are the same. The instruments
  // therefore differ in nothing else that could decide the choice.
  auto registerInstrument = [this](const char* id, const char* serial, const char* active) {
    kindtest::Add(Db("NOXKNAPLO"), "MUSZER",
                  {{"MUS_ID", id},
                   {"MUF_ID", "00000000000000000000001"},
                   {"MUS_GYARISZ", serial},
                   {"MUS_GYART", "Minta Műszer Kft."},
                   {"MUS_TIP", "GA-100"},
                   {"MUS_CHK", "1A2B"},
                   {"MUS_ALK", "11110100"},
                   {"MUS_AKTIV", active},
                   {"MUS_HITELERV", "20301231"},
                   {"MUS_KALIB_VEG", "20301231"}});
  };
  // The placeholder alone (the demo instrument retired): the placeholder, here made fit for A1.
  kindtest::Change(Db("NOXKNAPLO"), "MUSZER", "MUS_ID", {{"MUS_ID", "00000000000000000000002"}}, "MUS_ALK", "11110100");
  kindtest::Change(Db("NOXKNAPLO"), "MUSZER", "MUS_ID", {{"MUS_ID", "00000000000000000000001"}}, "MUS_AKTIV", "0");
  // The map is updated before each PickInstrument, so that the choice is made on the rows as just
  // changed.
  f->UpdateMuszMap(true);
  f->PickInstrument();
  EXPECT_EQ("1111111", Map("MUSZER_GYARISZAM"));
  // Two more, of which only the larger serial is active: that one.
  registerInstrument("00000000000000000000011", "GA-2001", "0");
  registerInstrument("00000000000000000000012", "GA-3001", "1");
  f->UpdateMuszMap(true);
  f->PickInstrument();
  // The placeholder 1111111 still suits and sorts before GA-3001, yet it is passed over. It is
  // taken when no other instrument suits, not because its serial is the smallest.
  EXPECT_EQ("GA-3001", Map("MUSZER_GYARISZAM"));
  // The instrument that measured is kept while it suits, though a smaller serial suits too.
  kindtest::Change(Db("NOXKNAPLO"), "MUSZER", "MUS_ID", {{"MUS_ID", "00000000000000000000001"}}, "MUS_AKTIV", "1");
  f->UpdateMuszMap(true);
  std::string err;
  // GA-3001 is entered as the instrument that measured. With the demo instrument active again
  // there is an alternative, so keeping GA-3001 is a real choice.
  ASSERT_TRUE(f->FMuszMap.SetValue("MUSZER_GYARISZAM", "GA-3001", &err)) << err;
  f->PickInstrument();
  EXPECT_EQ("GA-3001", Map("MUSZER_GYARISZAM"));
}

TEST_F(MuszerTanClose, NoToTheInterruptionKeepsTheKindAndTheOpenTest) {
  PrepareA1();
  StartTest();
  const std::string mttId = f->FMuszMap.GetMeresId();
  const long counter = SiteCounter();
  Boxes().Answer(vcl::IDNO);
  // The answer No comes after the list has already moved to the other kind, so the frame has to
  // hold on to A1 by itself.
  ChooseOtherKind(f);
  EXPECT_EQ(1u, TakeBoxes().size());
  EXPECT_EQ(muszertanflow::kKindA1, f->FTafId);
  EXPECT_EQ(mttId, f->FMuszMap.GetMeresId());
  EXPECT_EQ(counter, SiteCounter());
  // The kind under way missing from the list: No interrupts it all the same.
  f->FCertificateKinds.clear();
  Boxes().Answer(vcl::IDNO);
  ChooseOtherKind(f);
  // The same answer now has the opposite effect. The counter moves and the row gets status 2, as
  // if the clerk had said Yes.
  EXPECT_NE(counter, SiteCounter());
  EXPECT_EQ("2|00000000000000000000003", TestRow(mttId));
  EXPECT_TRUE(f->FMuszMap.IsMeresIdEmpty());
  // As with a confirmed change of kind, the vehicle stays held after the interruption.
  EXPECT_EQ(501, f->FVehicleLock);
}

TEST_F(MuszerTanClose, ClosingTheFrameDuringATestInterruptsIt) {
  PrepareA1();
  StartTest();
  const std::string mttId = f->FMuszMap.GetMeresId();
  Boxes().Answer(vcl::IDYES);
  // The frame is closed through the library's own call, not through an action. It asks a different
  // question from the interrupt action but leaves the same row, status 2, and releases the
  // vehicle.
  EXPECT_EQ(KVQ_OK, KVQ_HideFrame(KVQ_FRAME_MUSZERTAN));
  const std::vector<std::string> texts = TakeBoxes();
  ASSERT_EQ(1u, texts.size());
  EXPECT_EQ("Az ablak bezárásával az eddig felvitt adatok elvesznek. Folytatja?", texts[0]);
  EXPECT_EQ("2|00000000000000000000003", TestRow(mttId));
  EXPECT_TRUE(VehicleLockable(kCar));
}

}  // namespace
