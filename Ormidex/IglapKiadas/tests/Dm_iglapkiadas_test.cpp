// The proof-sheet data module and frame in the test's own process, on a station whose
// measurements the model's own writers stored: the vehicle's choice and its lock against another
// workplace's process, the hand-over to the external program, the stored measurements, and the
// log, sheet and clerk lists with the sheet's lock.
#include "Dm_iglapkiadas.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <dlfcn.h>

#include <QCheckBox>
#include <QTest>

#include "CloseStation.h"
#include "DbHandler/DbHandler.h"
#include "FakeTransferHome.h"
#include "Frame4Open.h"
#include "Frame4Station.h"
#include "KillLoops.h"
#include "Frm_iglapkiadas.h"
#include "KvqFrames.h"
#include "KvqGlobals.h"
#include "KvqHost.h"
#include "FailureLoop.h"
#include "HandedStation.h"
#include "PreviewCatcher.h"
#include "PrintRunners.h"
#include "PrintServices.h"
#include "QelCliStl/FncLoader.h"
#include "QelDbApi/QelDbFunctions.h"
#include "QelTest.h"
#include "ReportFixture.h"
#include "SheetFrameHarness.h"
#include "ShownTexts.h"
#include "Typing.h"
#include "Vcl/Actions.h"
#include "Vcl/ComboBox.h"
#include "Vcl/ListView.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/MessageBox.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "Vcl/RichView.h"
#include "Win/Clock.h"
#include "dm_SharedModule.h"

namespace {

using frame4test::Id;
using frame4test::kAbc;
using frame4test::kXyz;
using mtttest::kComplete;
using mtttest::kIssuer;
using qeltest::ComboItems;

constexpr char kClerkName[] = "Ügyintéző Éva";

// Kept outside the fixture because the clock hook takes a plain function. The child process that
// issues on its own frame installs the same Workplace function.
int64_t g_workplace = closetest::g_workplaceSeconds;
int64_t Workplace() { return g_workplace; }

// The station is a member and the frame is made in SetUp, so a test can call TearDown and SetUp
// itself to get a fresh frame on the same stored rows. Such calls must come in pairs: after a lone
// TearDown the framework's own would delete the frame a second time.
class Frame4 : public ::testing::Test, protected sheettest::FrameHarness {
protected:
  Frame4() : FrameHarness("frame4") { pickAnswer = true; }
  // The clocks, the sender and the bound connection are in place before the frame opens, so what
  // the frame reads while opening already comes from the pinned times and this station. The server
  // stands at noon UTC of 2008-06-15.
  void SetUp() override {
    savetest::g_serverSeconds = savetest::kNoon;
    QelTransBase::SetServerClock(savetest::PinnedClock);
    win::SetSystemClock(Workplace);
    QelMuszMap2Xml::SetCurrent(&sender);
    Install(station.connection);
    frame = frame4test::OpenForIssue();
    dm = dmIglapKiadas;
  }
  // The frame goes first, while the library is still bound. The global pointer to it is cleared by
  // hand, and the hooks are set back to null so that the next test does not run on this one's
  // clocks or sender.
  void TearDown() override {
    delete frame;
    frmIglapKiadas = nullptr;
    Uninstall();
    QelMuszMap2Xml::SetCurrent(nullptr);
    win::SetSystemClock(nullptr);
    QelTransBase::SetServerClock(nullptr);
  }

  // Reading the texts also takes them away, so many tests call this without using the result, to
  // drop earlier boxes before the step they check.
  std::vector<std::string> Boxes() { return qeltest::TakeBoxTexts(); }
  // One row reads "time|result|key", for example "2008.06.14. 14:00:00|Megfelelt|0". The last part
  // is the item's data, the key of its row in MeresRows, which differs from its place in the list.
  std::vector<std::string> Listed() {
    std::vector<std::string> rows;
    for (int i = 0; i < frame->lvMeresek->ItemCount(); ++i)
      rows.push_back(frame->lvMeresek->Caption(i) + "|" + frame->lvMeresek->SubItem(i, 0) + "|" +
                     std::to_string(frame->lvMeresek->ItemData(i)));
    return rows;
  }
  // A closed instrument test of the complete vehicle, stored by the model, closed at the server
  // time; its MTT_ID.
  std::string Closed(int64_t seconds, const std::string& result) {
    // The model itself stores the measurement, so the frame meets rows as a real closing leaves
    // them. The result Id(1) is a pass and Id(3) a failure.
    QelMuszMap m;
    EXPECT_EQ(0, m.Init(station.connection));
    std::string err;
    EXPECT_EQ(0, m.LoadCertificateKind(Id(1), &err)) << err;
    EXPECT_TRUE(m.SetValue("MUSZER_GYARISZAM", "200", &err)) << err;
    EXPECT_TRUE(m.SetValue("TANUSITVANYADO_AZON", kIssuer, &err)) << err;
    // What the preview and the plaque colour read: the vehicle's fuel, class and identifiers.
    for (const auto& [field, value] : {std::pair<const char*, std::string>{"HAJTOANYAG_ID", Id(1)},
                                       {"KORNYEZETVEDELMI_OSZTALY_ID", Id(1)},
                                       {"HASZNALAT_MODJA_ID", Id(1)},
                                       {"ELSO_FORG_HELYEZES", "2001.03.01."},
                                       {"KORNYEZETVEDELMI_OSZTALY_KOD", "4"},
                                       {"ALVAZSZAM", "W0L31"},
                                       {"MOTORKOD", "Z16"},
                                       {"KIVITEL_KEVEREKKEPZES_KOD", "K"}})
      EXPECT_TRUE(m.SetValue(field, value, &err)) << field << ": " << err;
    EXPECT_EQ(0, m.CreateMtt(kComplete, kIssuer));
    // The server's clock moves for the closing alone and then returns to noon. So the measurement
    // gets the wanted age while the rest of the test runs at noon: kNoon - 86400 gives one closed
    // a day ago.
    savetest::g_serverSeconds = seconds;
    EXPECT_EQ(0, m.CloseTanusitvany(result, kComplete, 1, false, &err)) << err;
    savetest::g_serverSeconds = savetest::kNoon;
    return m.GetMeresId();
  }
  // An interrupted measurement of the vehicle: the model's dump stored as a blob with its header
  // of type 1 (or the given type), written at the server time; its XBH_ID.
  int Interrupted(int64_t serverSeconds, int type = 1, bool emptyBlob = false, bool sizeZero = false) {
    // The map is filled and dumped without CreateMtt or CloseTanusitvany, so there is a blob with
    // its header but no closed measurement. The remark "tárolt" is what the tests look for to see
    // that this dump was loaded.
    QelMuszMap m;
    EXPECT_EQ(0, m.Init(station.connection));
    std::string err;
    EXPECT_EQ(0, m.LoadCertificateKind(Id(1), &err)) << err;
    EXPECT_TRUE(m.SetValue("MEGJEGYZES", "tárolt", &err)) << err;
    int address = 0, size = 0;
    if (emptyBlob) {
      // A stored block whose text is empty: its first byte is the terminating zero.
      size = 4;
      address = m.fieldValueBlob.Write("\0\0\0", size);
    } else {
      EXPECT_EQ(0, m.StoreMapBlob(m, &address, &size, &err)) << err;
    }
    // The blob stays stored as it is; the header alone says 0, which is the case of a header that
    // contradicts its blob.
    if (sizeZero) size = 0;
    savetest::g_serverSeconds = serverSeconds;
    int status = 0, xbhId = 0;
    EXPECT_EQ(0, m.WriteXmlBlobHeader(&address, &size, "", kComplete, "", &type, &status, 0, 0, 0, &xbhId, &err))
        << err;
    savetest::g_serverSeconds = savetest::kNoon;
    return xbhId;
  }
  // The clerk picks an item of a box.
  static void Pick(vcl::TComboBox* box, int item) {
    // Qt sends activated when a user picks an item, not when code sets the index, so the signal is
    // emitted here to run what the frame does on a pick.
    box->SetItemIndex(item);
    emit box->activated(item);
  }
  void Choose(int item) { frame->lvMeresek->SetItemIndex(item); }
  std::string MapValue(const char* field) {
    // "<nincs>" stands for a field the map does not hold, which keeps it apart from a field held
    // with an empty value.
    std::string v;
    return dm->MuszMap.GetValue(field, &v) ? v : "<nincs>";
  }

  // As a member it outlives each frame, so rows written before a TearDown and SetUp pair are still
  // there for the next frame.
  frame4test::Frame4Station station;
  savetest::RecordingSender sender;
  TfrmIglapKiadas* frame = nullptr;
  TdmIglapKiadas* dm = nullptr;
};

// Record 41 of GEPJARMU belongs to kAbc and record 44 to kXyz. Moving from one to the other has to
// leave 44 held and 41 free, since a vehicle left locked could not be chosen at another workplace.
TEST_F(Frame4, ChoosingAVehicleFillsItsCopyLocksItAndReleasesThePreviousOne) {
  dm->SetGepj(kAbc);
  EXPECT_EQ(kAbc, dm->GjId);
  EXPECT_EQ("ABC123", dm->GjRendszam);
  EXPECT_EQ("1", dm->GjTurbo);
  EXPECT_EQ("ABC123 ", frame->meRendszam->Text());
  EXPECT_EQ("VIN0001", frame->eAlvazszam->Text());
  EXPECT_EQ(41, dm->GepjLockNo);
  EXPECT_FALSE(frame4test::Lockable(station, "GEPJARMU", 41));
  dm->SetGepj(kXyz);
  EXPECT_EQ(44, dm->GepjLockNo);
  EXPECT_TRUE(frame4test::Lockable(station, "GEPJARMU", 41));
  // An id that is not in GEPJARMU (the dialog's "-1") changes nothing and shows nothing.
  dm->SetGepj("-1");
  EXPECT_EQ(kXyz, dm->GjId);
  EXPECT_EQ(44, dm->GepjLockNo);
  EXPECT_TRUE(Boxes().empty());
  // The same vehicle again keeps its lock.
  dm->SetGepj(kXyz);
  EXPECT_EQ(44, dm->GepjLockNo);
  EXPECT_FALSE(frame4test::Lockable(station, "GEPJARMU", 44));
}

// The refusal has to come before the frame gives anything up: had the old lock been released
// first, the clerk would be left with kXyz on the screen and nobody holding it.
TEST_F(Frame4, AVehicleHeldByAnotherWorkplaceIsRefusedAndThePreviousOneKeptWithItsLock) {
  dm->SetGepj(kXyz);
  qeltest::ChildProcess other("hold-record", {"GEPJARMU", "41"});
  // 'L' tells that the other process has its lock. Without waiting for it the choice below could
  // win the race and no refusal would be seen.
  ASSERT_EQ('L', other.Receive());
  dm->SetGepj(kAbc);
  EXPECT_EQ(std::vector<std::string>({"Az gépjármű nem választható ki, mert ADMIN már használatba vette!"}), Boxes());
  EXPECT_EQ(kXyz, dm->GjId);
  EXPECT_EQ("XYZ999 ", frame->meRendszam->Text());
  EXPECT_EQ(44, dm->GepjLockNo);
  EXPECT_FALSE(frame4test::Lockable(station, "GEPJARMU", 44)) << "the previous vehicle is still held";
  // The holder dies: its lock is reclaimed and the vehicle can be chosen.
  other.Kill();
  // Waiting makes sure the process is really gone before its lock is tried for.
  other.Wait();
  dm->SetGepj(kAbc);
  EXPECT_EQ(kAbc, dm->GjId);
  EXPECT_EQ(41, dm->GepjLockNo);
}

// The hand-over follows the lock, so a refused vehicle leaves the log empty. When the hand-over
// itself fails, the choice is undone: the new lock is given back and the old vehicle stays.
TEST_F(Frame4, TheExternalProgramGetsTheVehicleOnlyOnceItsLockIsGranted) {
  qeltest::TempDir home("ovra");
  qeltest::EnvGuard env;
  ormidextest::InstallFakeTransfer(home, env);
  {
    DbDescription alap = (*dmSharedModule->GetDbDescMap())["NOXKALAP"];
    // This setting turns the hand-over on. It is written after the frame was opened and still
    // takes effect at the next choice.
    kindtest::Add(alap, "INFORMATION", {{"INF_ID", "EXTERNAL_MODULE_ID"}, {"INF_DATA", "OVR"}});
  }
  const auto log = [&] { return home.Content("log.txt"); };
  qeltest::ChildProcess other("hold-record", {"GEPJARMU", "41"});
  ASSERT_EQ('L', other.Receive());
  dm->SetGepj(kAbc);
  EXPECT_EQ("", log()) << "a refused vehicle is not handed over";
  Boxes();
  dm->SetGepj(kXyz);
  // The first argument after the program's mode is 1 when a vehicle is chosen; after an issue it
  // is 2. The plate goes without the trailing space the mask edit shows.
  EXPECT_EQ("prog:" + home.Path("bin/transfer") + "\narg:Transfer\narg:1\narg:XYZ999\ncwd:" + home.Dir() + "\n", log());
  EXPECT_EQ(kXyz, dm->GjId);

  // Without OVRA_HOME the message, then the error box; the previous vehicle and lock stay.
  env.Set("OVRA_HOME", nullptr);
  // The other process releases the vehicle and confirms it with 'U', so what stops the next choice
  // is the unset variable and no longer the lock.
  other.Send('R');
  ASSERT_EQ('U', other.Receive());
  dm->SetGepj(kAbc);
  EXPECT_EQ(std::vector<std::string>(
                {"A OVRA_HOME környezeti változó nincs beállítva!", "A OVRA_HOME környezeti változó nincs beállítva!"}),
            Boxes());
  EXPECT_EQ(kXyz, dm->GjId);
  EXPECT_EQ(44, dm->GepjLockNo);
  EXPECT_TRUE(frame4test::Lockable(station, "GEPJARMU", 41)) << "the new lock went back";
}

TEST_F(Frame4, StoredMeasurementsAreListedNewestFirstWithLocalTimes) {
  // Budapest summer time: the server's 12:00 UTC is 14:00 local.
  const std::string older = Closed(savetest::kNoon - 86400, Id(1));
  const std::string newer = Closed(savetest::kNoon, Id(3));
  const int interrupted = Interrupted(savetest::kNoon - 3600);
  // Type 2 is what a header carries once its measurement is issued, so this one must not be
  // listed: three rows are expected from four stored measurements.
  Interrupted(savetest::kNoon, 2);
  dm->SetGepj(kComplete);
  // The rows keep the order in which they were read, the closed ones before the interrupted one,
  // while the list is sorted by time. The interrupted one was written at 11:00 UTC, shows as 13:00
  // and stands second although its key is 2.
  ASSERT_EQ(3u, dm->MeresRows.size());
  EXPECT_EQ(older, dm->MeresRows[0]["MTT_ID"]);
  EXPECT_EQ(newer, dm->MeresRows[1]["MTT_ID"]);
  EXPECT_EQ(std::to_string(interrupted), dm->MeresRows[2]["XBH_ID"]);
  // The newest first whatever the order of the rows; the header's UTC time shown in local time.
  EXPECT_EQ(std::vector<std::string>({"2008.06.15. 14:00:00|Nem felelt meg|1", "2008.06.15. 13:00:00|Megszakított|2",
                                      "2008.06.14. 14:00:00|Megfelelt|0"}),
            Listed());
}

// Five measurements with different times: a closed one, a good interrupted one and three whose
// load fails, each for a reason of its own. What matters after a failure is that nothing of the
// measurement loaded before is left to be issued by mistake.
TEST_F(Frame4, ChoosingAMeasurementLoadsItAndAFailedLoadLeavesNothingToIssue) {
  const std::string closed = Closed(savetest::kNoon, Id(1));
  const int good = Interrupted(savetest::kNoon - 60);
  const int zero = Interrupted(savetest::kNoon - 120, 1, false, true);
  const int empty = Interrupted(savetest::kNoon - 180, 1, true);
  const int gone = Interrupted(savetest::kNoon - 240);
  dm->SetGepj(kComplete);
  ASSERT_EQ(5u, dm->MeresRows.size());
  {
    DbDescription muszer = (*dmSharedModule->GetDbDescMap())["NOXKMUSZER"];
    // Removed after the list was filled, so the row is still offered and the failure comes when it
    // is chosen.
    kindtest::Remove(muszer, "XML_BLOB_HEADER", "XBH_ID", {{"XBH_ID", std::to_string(gone)}});
  }
  const auto itemOf = [&](const std::string& id) {
    for (int i = 0; i < frame->lvMeresek->ItemCount(); ++i) {
      const auto& row = dm->MeresRows[frame->lvMeresek->ItemData(i)];
      // A row carries MTT_ID when the measurement was closed and XBH_ID when it was interrupted,
      // so the field that is present decides which id is compared.
      if (row.count("MTT_ID") ? row.at("MTT_ID") == id : row.at("XBH_ID") == id) return i;
    }
    return -1;
  };
  Choose(itemOf(closed));
  EXPECT_EQ(closed, frame->SelectedMeresId);
  EXPECT_FALSE(dm->MuszMap.IsMeresIdEmpty());
  EXPECT_FALSE(dm->XbhMeres);
  EXPECT_TRUE(Boxes().empty());
  Choose(itemOf(std::to_string(good)));
  EXPECT_TRUE(dm->XbhMeres);
  EXPECT_EQ(good, dm->XbhId);
  EXPECT_EQ("tárolt\r\n", MapValue("MEGJEGYZES")) << "a remark keeps its line end";

  struct Case {
    const char* name;
    int id;
    const char* text;
  };
  for (const Case& c :
       {Case{"size 0", zero, "Érvénytelen blobheader bejegyzés!"}, Case{"empty blob", empty, "Üres blob bejegyzés!"},
        Case{"header gone", gone, "A keresett XBH_ID nem található!"}}) {
    SCOPED_TRACE(c.name);
    // The good measurement is loaded before each failing one. Otherwise the empty map below could
    // simply be the state left by the case before.
    Choose(itemOf(std::to_string(good)));
    Boxes();
    Choose(itemOf(std::to_string(c.id)));
    EXPECT_EQ(std::vector<std::string>({c.text}), Boxes());
    // The field is gone from the map, not just emptied: MapValue answers "<nincs>" and not "".
    EXPECT_EQ("<nincs>", MapValue("MEGJEGYZES")) << "the map is cleared";
    EXPECT_FALSE(dm->XbhMeres);
    EXPECT_EQ(0, dm->XbhId);
    EXPECT_EQ("", frame->SelectedMeresId);
    EXPECT_FALSE(frame->cbLambdaNeeded->isVisible());
    EXPECT_EQ(-1, frame->cbIglapSzam->ItemIndex());
  }
  // A closed row deleted after the list was filled.
  {
    DbDescription naplo = (*dmSharedModule->GetDbDescMap())["NOXKNAPLO"];
    kindtest::Remove(naplo, "MUSZER_TANUSITVANY", "MTT_ID", {{"MTT_ID", closed}});
  }
  Choose(itemOf(std::to_string(good)));
  Boxes();
  Choose(itemOf(closed));
  // Just the number of boxes is checked here, with the cleared map that follows from the failed
  // load.
  EXPECT_EQ(1u, Boxes().size());
  EXPECT_TRUE(dm->MuszMap.IsMeresIdEmpty());
  EXPECT_EQ("<nincs>", MapValue("MEGJEGYZES"));
  // No row chosen: only the id goes.
  Choose(itemOf(std::to_string(good)));
  // Dropping the choice differs from a failed load: SelectedMeresId is emptied, but the map keeps
  // the values of the last measurement.
  Choose(-1);
  EXPECT_EQ("", frame->SelectedMeresId);
  EXPECT_EQ("tárolt\r\n", MapValue("MEGJEGYZES")) << "a remark keeps its line end";
}

TEST_F(Frame4, ALoadedPassingMeasurementOffersItsLogsSheetsAndClerks) {
  const std::string closed = Closed(savetest::kNoon, Id(1));
  dm->SetGepj(kComplete);
  Choose(0);
  ASSERT_EQ(closed, frame->SelectedMeresId);
  EXPECT_TRUE(frame->cbNaploSzam->isVisibleTo(frame));
  EXPECT_EQ(std::vector<std::string>({"A0112340108"}), ComboItems(frame->cbNaploSzam)) << "only the log with sheets";
  EXPECT_EQ(std::vector<std::string>({kClerkName}), ComboItems(frame->cbUgyintezo));
  Pick(frame->cbNaploSzam, 0);
  // The sheet list is filled by the choice of the log, so the log has to be picked first.
  // B000000123 and D000000123 share their digits and are still two entries.
  EXPECT_EQ(std::vector<std::string>({"B000000123", "D000000123", "B000000124"}), ComboItems(frame->cbIglapSzam));
  EXPECT_EQ("A0112340108", MapValue("VIZSGALATI_NAPLOSZAM"));
  Pick(frame->cbUgyintezo, 0);
  EXPECT_EQ(Id(84), dm->UgyintezoId);
  EXPECT_EQ(kClerkName, MapValue("UGYINTEZO_NEV"));
  // -1 drops the clerk's id, which the save uses, while the name in the map stays.
  dm->SelectUgyintezo(-1);
  EXPECT_EQ("", dm->UgyintezoId);
  EXPECT_EQ(kClerkName, MapValue("UGYINTEZO_NEV")) << "the map keeps the names";

  // A failed measurement is a measurement only: no logs, no sheets.
  const std::string failed = Closed(savetest::kNoon + 60, Id(3));
  // Choosing the same vehicle again reads its measurements again. The failed one was closed 60
  // seconds later, so it is now the first item.
  dm->SetGepj(kComplete);
  Choose(0);
  ASSERT_EQ(failed, frame->SelectedMeresId);
  // The failed result alone turns CsakMeres on; the log box is then hidden and emptied, though the
  // passing measurement before it had offered a log.
  EXPECT_TRUE(dm->CsakMeres);
  EXPECT_FALSE(frame->cbNaploSzam->isVisibleTo(frame));
  EXPECT_TRUE(ComboItems(frame->cbNaploSzam).empty());
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(Frame4, LogsTheModelCannotListShowItsTextAndOfferNone) {
  {
    DbDescription rakt = (*dmSharedModule->GetDbDescMap())["NOXKRAKT"];
    // The new row points at KESZLET_LEIRO 699, which does not exist. This one broken link fails
    // the whole listing: the log A0112340108, offered in the test above, is not offered either.
    kindtest::Add(rakt, "TANUS_KESZLEI", {{"KEL_ID", Id(699)}, {"TAN_ID", frame4test::kSheetB124}});
  }
  Closed(savetest::kNoon, Id(1));
  dm->SetGepj(kComplete);
  Choose(0);
  EXPECT_EQ(std::vector<std::string>({"A TANUS_KESZLEI nem létező KESZLET_LEIRO rekordra mutat(" + Id(699) + ")"}),
            Boxes());
  EXPECT_TRUE(ComboItems(frame->cbNaploSzam).empty());
}

TEST_F(Frame4, ASheetIsHeldByItsCertificateAndAnotherWorkplacesSheetIsRefused) {
  Closed(savetest::kNoon, Id(1));
  dm->SetGepj(kComplete);
  Choose(0);
  Pick(frame->cbNaploSzam, 0);
  // RecordCounter turns the certificate's id into the number its record is locked by, so the test
  // can compare the frame's lock with one it works out itself.
  const int32_t b123 = DbHandler::RecordCounter(frame4test::kSheetB123);
  const int32_t d123 = DbHandler::RecordCounter(frame4test::kSheetD123);
  const int32_t b124 = DbHandler::RecordCounter(frame4test::kSheetB124);

  Pick(frame->cbIglapSzam, 0);
  EXPECT_EQ(b123, dm->IglapLockNo);
  EXPECT_EQ("B000000123", MapValue("IGAZOLOLAP_SZAM"));
  // A "D" sheet with the same digits is another certificate: another workplace may hold it.
  qeltest::ChildProcess other("hold-record", {"TANUSITVANY", std::to_string(d123)});
  // The D sheet is held by another process while this frame holds the B sheet with the same
  // digits, which shows that the lock goes by the certificate and not by the sheet's number.
  ASSERT_EQ('L', other.Receive());
  Pick(frame->cbIglapSzam, 1);
  EXPECT_EQ(std::vector<std::string>({"Az igazololap nem választható, mert ADMIN már használatba vette!"}), Boxes());
  EXPECT_EQ(b123, dm->IglapLockNo) << "the held sheet stays chosen and locked";
  EXPECT_EQ("B000000123", MapValue("IGAZOLOLAP_SZAM"));
  // The combo box was already moved to the refused item by the pick, so the frame has to set it
  // back. Otherwise the clerk would see one sheet and issue another.
  EXPECT_EQ("B000000123", frame->cbIglapSzam->Text());
  EXPECT_FALSE(frame4test::Lockable(station, "TANUSITVANY", b123));
  // Choosing the held sheet again changes nothing; another free one moves the lock.
  dm->SelectIglap("B000000123");
  // The sheet is held by this frame already, so the second choice must not be taken for a sheet in
  // use.
  EXPECT_EQ(b123, dm->IglapLockNo);
  Pick(frame->cbIglapSzam, 2);
  // The new sheet is locked and the old one released, so the frame holds one sheet at a time.
  EXPECT_EQ(b124, dm->IglapLockNo);
  EXPECT_TRUE(frame4test::Lockable(station, "TANUSITVANY", b123));
  EXPECT_FALSE(frame4test::Lockable(station, "TANUSITVANY", b124));
  // The station's issuing page holds sheets by the same number: it cannot take this one either.
  other.Send('X');
  other.Wait();
  qeltest::ChildProcess station2("hold-record", {"TANUSITVANY", std::to_string(b124)});
  // 'N' is the answer of a process that was refused the lock.
  EXPECT_EQ('N', station2.Receive());
}

TEST_F(Frame4, ClosingAsksWhenSomethingWasEnteredAndReleasesBothLocks) {
  int closedCalls = 0;
  static int* counter = nullptr;
  counter = &closedCalls;
  // The lambda captures nothing, so it reaches the count through the static pointer. The count is
  // a local of this test, which is why the callback is taken back at the end.
  kvq::Host().frameClosed = [] { ++*counter; };
  Closed(savetest::kNoon, Id(1));
  dm->SetGepj(kComplete);
  Choose(0);
  Pick(frame->cbNaploSzam, 0);
  Pick(frame->cbIglapSzam, 0);
  const int32_t sheet = dm->IglapLockNo;
  ASSERT_NE(-1, sheet);
  // The answers are scripted before the call, because the question is asked and answered inside
  // HideFrame.
  vcl::MessageBoxService::Instance().Script({vcl::IDNO});
  EXPECT_FALSE(dm->HideFrame());
  ASSERT_EQ(1u, vcl::MessageBoxService::Instance().Records().size());
  const vcl::MessageBoxRecord box = vcl::MessageBoxService::Instance().Records()[0];
  EXPECT_EQ("Az ablak bezárásával az eddig felvitt adatok elvesznek. Folytatja?", box.text);
  EXPECT_EQ("Ablak bezárás", box.caption);
  // The mask keeps the lowest 12 bits, where the buttons, the icon and the default button are;
  // higher flags are not compared. With the second button as default, a hasty Enter means No.
  EXPECT_EQ(vcl::MB_YESNO | vcl::MB_ICONWARNING | vcl::MB_DEFBUTTON2, box.flags & 0xFFF);
  EXPECT_TRUE(frame->isVisible());
  EXPECT_EQ(0, closedCalls);
  // After No the frame is still in use, so the vehicle must still be held.
  EXPECT_FALSE(frame4test::Lockable(station, "GEPJARMU", dm->GepjLockNo));

  vcl::MessageBoxService::Instance().Script({vcl::IDYES});
  // The number is saved before closing, because the frame sets its own to -1 and the release could
  // not be checked afterwards.
  const int32_t vehicle = dm->GepjLockNo;
  EXPECT_TRUE(dm->HideFrame());
  EXPECT_TRUE(frame->isHidden());
  EXPECT_EQ(1, closedCalls);
  EXPECT_EQ(-1, dm->GepjLockNo);
  EXPECT_EQ(-1, dm->IglapLockNo);
  EXPECT_TRUE(frame4test::Lockable(station, "GEPJARMU", vehicle));
  EXPECT_TRUE(frame4test::Lockable(station, "TANUSITVANY", sheet));
  // Hidden already: true without a question or a callback.
  Boxes();
  EXPECT_TRUE(dm->HideFrame());
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(1, closedCalls);
  kvq::Host().frameClosed = nullptr;
}

TEST_F(Frame4, AChosenClerkAloneIsEnteredData) {
  Closed(savetest::kNoon, Id(1));
  dm->SetGepj(kComplete);
  Choose(0);
  Pick(frame->cbUgyintezo, 0);
  vcl::MessageBoxService::Instance().Script({vcl::IDNO});
  EXPECT_FALSE(dm->HideFrame());
  EXPECT_EQ(1u, Boxes().size());
  // Dropped again, nothing is entered: closed without a question.
  dm->SelectUgyintezo(-1);
  // The id and the box are cleared separately: SelectUgyintezo does not move the box by itself in
  // this test.
  frame->cbUgyintezo->SetItemIndex(-1);
  EXPECT_TRUE(dm->HideFrame());
  EXPECT_TRUE(Boxes().empty());
}

// The dialog is replaced by the harness, which answers with pickedId and pickAnswer and records
// each call in picks. An entry such as "GJ_RENDSZAM 1" is the searched field and the filter.
TEST_F(Frame4, TheSearchMenuPicksThroughTheDialogWithTheWorkOrderFilter) {
  pickedId = kXyz;
  dm->Rendszmszerintikeress1->trigger();
  EXPECT_EQ(kXyz, dm->GjId);
  pickAnswer = false;
  pickedId = kAbc;
  // An id is set this time too, so the unchanged vehicle shows that the dialog's answer is obeyed
  // and not merely an empty id ignored.
  dm->Alvzszmszerintikeress1->trigger();
  EXPECT_EQ(kXyz, dm->GjId) << "a cancelled search chooses nothing";
  EXPECT_EQ(std::vector<std::string>({"GJ_RENDSZAM 1", "GJ_ALVAZSZAM 1"}), picks);
}

TEST_F(Frame4, TheExpiredSheetMustBeginWithBOrD) {
  struct Case {
    const char* typed;
    std::string stored;
    bool refused;
  };
  for (const Case& c :
       {Case{"A", "", true}, Case{"B121234567", "B121234567", false}, Case{"D991234567", "D991234567", false}}) {
    SCOPED_TRACE(c.typed);
    frame->meLejartIglap->SetText("");
    Boxes();
    // The text is typed into the focused box key by key, as SetText would not run the check of the
    // first character. The refused "A" is also taken out of the box again.
    frame->meLejartIglap->setFocus();
    mdtest::TypeText(frame->meLejartIglap, c.typed);
    EXPECT_EQ(c.refused ? std::vector<std::string>({"Az igazolólapszámnak 'B' vagy 'D' betűvel kell kezdődnie!"})
                        : std::vector<std::string>(),
              Boxes());
    EXPECT_EQ(c.stored, frame->meLejartIglap->Text());
  }
}

}  // namespace

// ---- Issuing: the host's callbacks recorded and answered by script ----
namespace {

// The host: records both callbacks with the id handed over, answers the save callback from its
// script (0 once it has run out) and, when asked, writes a row of its own inside it, as the
// station writes its receipt.
struct RecordingHost {
  // The callbacks in the order they came, as "save <id>" or "print <id>". The id is empty when no
  // certificate was issued, which gives "save ".
  std::vector<std::string> calls;
  std::vector<int32_t> answers;
  bool writes = false;
  std::string tag = "HOST_RECEIPT";
  bool wrote = false;  // the host's own write went through

  // Static because the library takes a plain function and a user pointer; the host comes back
  // through that pointer.
  static int32_t Save(const char* id, void* self) {
    auto* host = static_cast<RecordingHost*>(self);
    host->calls.push_back(std::string("save ") + id);
    if (host->writes) {
      // The row is written through the frame's own map, so it belongs to the transaction the issue
      // has open and disappears with it when the issue is rolled back.
      DbDescription alap = (*dmSharedModule->GetDbDescMap())["NOXKALAP"];
      kindtest::Add(alap, "INFORMATION", {{"INF_ID", host->tag}, {"INF_DATA", id}});
      // Reached only when Add did not throw, so it tells a host whose write went through from one
      // whose write was the failing one.
      host->wrote = true;
    }
    if (host->answers.empty()) return 0;
    // Answers are used up from the front: with {9000, 0} the first save is answered 9000, the
    // second 0, and later ones get 0 as well.
    const int32_t answer = host->answers.front();
    host->answers.erase(host->answers.begin());
    return answer;
  }
  static int32_t Print(const char* id, void* self) {
    static_cast<RecordingHost*>(self)->calls.push_back(std::string("print ") + id);
    return 0;
  }
};

// Like the read twin of the attachment tests: it lets the nth write counted from the call fail
// with the given code, and nth 0 takes the failure back. A commit counts as a write too.
int32_t FailNthWriteOf(int32_t connection, int32_t nth, int32_t code) {
  auto fn = reinterpret_cast<QelDbFn_FailNthWrite*>(::dlsym(FncLoader::Instance().module, "QelDbFailNthWrite"));
  return fn == nullptr ? -1 : fn(connection, nth, code);
}

int32_t g_sharedClockFails = 0;
// Gives back the error code and leaves the time unset, as a server that cannot be asked.
int32_t FailingSharedClock(int32_t, uint32_t*) { return g_sharedClockFails; }

class Frame4Issue : public Frame4 {
protected:
  void SetUp() override {
    // The base opens the frame first; the printer is replaced after it. The pages then land in
    // prints and open no preview.
    Frame4::SetUp();
    PrintServices().CertificatePage = [this](QelMuszMap& m, int page, int) {
      std::string plate;
      m.GetValue("RENDSZAM", &plate);
      // "inside" while the issue's transaction is open: its printout would hold it for as long as
      // the preview is shown, and every other workplace's writes with it.
      prints.push_back(std::to_string(page) + " " + plate + (dm->MuszMap.trans.Depth() > 0 ? " inside" : ""));
    };
  }
  void TearDown() override {
    // The printing hook captures this fixture, so it must be gone before the fixture is. The
    // shared clock is reset as well, or one test's failing clock would stop the issues of the
    // next.
    PrintServices().CertificatePage = nullptr;
    TdmSharedModule::SetServerClock(nullptr);
    Frame4::TearDown();
  }
  // The user data points at the member itself. A test may therefore assign a new RecordingHost to
  // host after registering: the address stays the same.
  void Register(bool save, bool print) {
    dm->SaveCallback = save ? &RecordingHost::Save : nullptr;
    dm->SaveUserData = &host;
    dm->PrintCallback = print ? &RecordingHost::Print : nullptr;
    dm->PrintUserData = &host;
  }
  // The measurement chosen with the log, its first sheet, the clerk and a work sheet; the
  // sheet's certificate id.
  std::string ChooseAll() {
    // The order matters: the vehicle lists the measurements, the measurement the logs, and the log
    // the sheets. The vehicle and the sheet are locked on the way.
    dm->SetGepj(kComplete);
    Choose(0);
    Pick(frame->cbNaploSzam, 0);
    Pick(frame->cbIglapSzam, 0);
    Pick(frame->cbUgyintezo, 0);
    frame->eMunkalap->SetText("4711");
    // Text set by code is handed on by hand here, and the actions are refreshed, so that the issue
    // is offered with the work sheet entered.
    dm->SetMunkalapSzam(frame->eMunkalap->Text());
    dm->RefreshActions();
    // The rows are keyed by the certificate's id and carry the sheet's number, so the id is found
    // by the text shown in the box. "" means no row has that number.
    for (const auto& [key, row] : dm->IglapRows)
      if (row.at("IGLAPSZAM") == frame->cbIglapSzam->Text()) return key;
    return "";
  }
  int Count(const char* db, const char* table, const char* key, const std::string& value) {
    DbDescription d = (*dmSharedModule->GetDbDescMap())[db];
    return frame4test::CountRows(d, table, key, value);
  }
  // Issuing a closed measurement stores one more header for the vehicle, so the tests count
  // headers before and after: one more means issued, the same number means rolled back.
  int Headers() { return Count("NOXKMUSZER", "XML_BLOB_HEADER", "GJ_ID", kComplete); }
  bool HostWrote() { return Count("NOXKALAP", "INFORMATION", "INF_ID", host.tag) > 0; }
  bool VehicleFree() { return frame4test::Lockable(station, "GEPJARMU", DbHandler::RecordCounter(kComplete)); }
  bool SheetFree(const std::string& tanId) {
    return frame4test::Lockable(station, "TANUSITVANY", DbHandler::RecordCounter(tanId));
  }

  RecordingHost host;
  std::vector<std::string> prints;
};

TEST_F(Frame4Issue, TheIssueEndsAsTheHostAndTheClerkAnswer) {
  struct Case {
    const char* name;
    // The host answers 0 to accept, 9000 to have the clerk asked about the work sheet, and another
    // code such as 5 to refuse.
    std::vector<int32_t> answers;
    int yesNo;  // the clerk's answer to the work-sheet question; 0 when none is asked
    bool issued;
    std::vector<std::string> boxes;
    // The locks survive in the case of 9000 and No alone; a refusal with 5 releases them like a
    // finished issue does.
    bool locksKept;
  };
  const std::string refusal =
      "A tanúsítvány mentése sikertelen.\nA kiválasztott méréshez nem található tanúsítvány! (5)";
  const Case cases[] = {
      {"accepted", {0}, 0, true, {}, false},
      {"9000 and Yes", {9000}, vcl::IDYES, true, {"question"}, false},
      {"9000 and No", {9000}, vcl::IDNO, false, {"question"}, true},
      {"refused with 5", {5}, 0, false, {refusal}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh frame but keeps the station and its rows. That is why the headers are
    // compared with a count taken in the same round and the host's row has a tag of its own for
    // each case.
    Frame4Issue::TearDown();
    Frame4Issue::SetUp();
    Closed(savetest::kNoon, Id(1));
    const std::string tanId = ChooseAll();
    ASSERT_FALSE(tanId.empty());
    host = RecordingHost{};
    host.answers = c.answers;
    host.writes = true;
    host.tag = std::string("HOST_") + c.name;
    Register(true, true);
    ASSERT_TRUE(dm->aSaveTan->Enabled());
    Boxes();
    const int before = Headers();
    if (c.yesNo != 0) vcl::MessageBoxService::Instance().Script({c.yesNo});
    dm->aSaveTan->Execute();

    std::vector<std::string> boxes;
    for (const vcl::MessageBoxRecord& r : vcl::MessageBoxService::Instance().Records()) {
      // The question is known by its caption and recorded under a short name, so the table can
      // tell it from a refusal, whose full text is compared.
      if (r.caption == "Kérdés") {
        EXPECT_EQ(
            "A tanúsítvány nem kerülhet munkalapra, mert már a munkalap tartalmaz egy tanúsítványt!\r\n"
            "Mégis kiállítja a tanúsítványt?",
            r.text);
        EXPECT_EQ(vcl::MB_YESNO | vcl::MB_ICONQUESTION, r.flags & 0xFFF);
        boxes.push_back("question");
      } else {
        boxes.push_back(r.text);
      }
    }
    vcl::MessageBoxService::Instance().Reset();
    EXPECT_EQ(c.boxes, boxes);
    EXPECT_EQ(c.issued ? before + 1 : before, Headers()) << "the certificate's stored measurement";
    EXPECT_EQ(c.issued, HostWrote()) << "what the host wrote goes with the issue";
    // The save callback is called once in every case, since it is the host that decides. The print
    // callback follows only for an issue that was kept.
    std::vector<std::string> calls = {"save " + tanId};
    if (c.issued) calls.push_back("print " + tanId);
    EXPECT_EQ(calls, host.calls);
    EXPECT_TRUE(prints.empty()) << "the host prints when it has a save callback";
    EXPECT_EQ(!c.locksKept, VehicleFree());
    EXPECT_EQ(!c.locksKept, SheetFree(tanId));
    // The frame is reset in all four cases, also where its locks are kept.
    EXPECT_TRUE(frame->SelectedMeresId.empty()) << "the frame is reset";
  }
}

// "Nem" to the work-sheet question resets the frame but keeps the sheet's lock: the clerk then
// chooses everything again, the held sheet or another, and issues on it.
TEST_F(Frame4Issue, AfterNoToTheWorkSheetQuestionTheHeldSheetOrAnotherIsChosenAgainAndIssued) {
  for (const int sheet : {0, 1}) {
    SCOPED_TRACE(sheet == 0 ? "the held sheet" : "another sheet");
    Frame4Issue::TearDown();
    Frame4Issue::SetUp();
    Closed(savetest::kNoon, Id(1));
    const std::string heldTanId = ChooseAll();
    ASSERT_FALSE(heldTanId.empty());
    host = RecordingHost{};
    // The first attempt gets 9000 and, with No, is undone; the second gets 0 and goes through.
    host.answers = {9000, 0};
    Register(true, true);
    vcl::MessageBoxService::Instance().Script({vcl::IDNO});
    dm->aSaveTan->Execute();
    vcl::MessageBoxService::Instance().Reset();
    ASSERT_FALSE(SheetFree(heldTanId)) << "the sheet stays held";

    // ChooseAll takes the first sheet, the held one, and the pick after it either repeats it or
    // moves to the next. Choosing the held sheet again must fill the map although its lock is not
    // taken anew.
    ChooseAll();
    Pick(frame->cbIglapSzam, sheet);
    const std::string sheetNumber = frame->cbIglapSzam->Text();
    std::string tanId;
    for (const auto& [key, row] : dm->IglapRows)
      if (row.at("IGLAPSZAM") == sheetNumber) tanId = key;
    EXPECT_EQ(sheetNumber, MapValue("IGAZOLOLAP_SZAM"));
    EXPECT_EQ(DbHandler::RecordCounter(tanId), dm->IglapLockNo);
    ASSERT_TRUE(dm->aSaveTan->Enabled());
    // With sheet 0 the held lock goes on being used; with sheet 1 it has to be released, or a
    // sheet nobody issues on would stay blocked.
    EXPECT_EQ(sheet != 0, SheetFree(heldTanId)) << "a sheet left is released";

    const int before = Headers();
    dm->aSaveTan->Execute();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(before + 1, Headers());
    // The host was not replaced between the attempts, so its list starts with the save that ended
    // in No, which has no print after it.
    EXPECT_EQ(std::vector<std::string>({"save " + heldTanId, "save " + tanId, "print " + tanId}), host.calls);
    EXPECT_TRUE(SheetFree(tanId));
  }
}

TEST_F(Frame4Issue, WithoutASaveCallbackTheLibraryPrintsOnceTheIssueIsCommitted) {
  Closed(savetest::kNoon, Id(1));
  ChooseAll();
  Register(false, true);
  dm->aSaveTan->Execute();
  EXPECT_TRUE(Boxes().empty());
  ASSERT_FALSE(prints.empty());
  // No page may be marked "inside": each was printed with the transaction depth back at 0.
  for (const std::string& p : prints) EXPECT_EQ(std::string::npos, p.find("inside")) << p;
  EXPECT_EQ(std::vector<std::string>({"print " + frame4test::kSheetB123}), host.calls);
  EXPECT_TRUE(VehicleFree());
  // The parameters the frame handed to the save. MUNKALAPSZAM is empty even though 4711 was
  // entered, and TAN_ID is the certificate of the chosen sheet, B000000123.
  EXPECT_EQ("IGT_ID=" + Id(1) + ";ELSOFORG=0;MUNKALAPSZAM=;IGAZOLOLAPSZAM=B000000123;UGYINTEZO_ID=" + Id(84) +
                ";TAN_ID=" + frame4test::kSheetB123 + ";CSAK_MERES=0;GJ_ID=" + kComplete,
            [&] {
              std::string text;
              for (const char* key : {"IGT_ID", "ELSOFORG", "MUNKALAPSZAM", "IGAZOLOLAPSZAM", "UGYINTEZO_ID", "TAN_ID",
                                      "CSAK_MERES", "GJ_ID"})
                text += std::string(text.empty() ? "" : ";") + key + "=" + dm->SaveParams[key];
              return text;
            }());
}

TEST_F(Frame4Issue, AMeasurementSevenDaysOldIsIssuedOneSecondOlderOnlyAsAMeasurement) {
  // The limit itself is still accepted: 604800 seconds pass and 604801 are refused.
  for (const int64_t age : {int64_t{7 * 86400}, int64_t{7 * 86400 + 1}}) {
    SCOPED_TRACE(age);
    Frame4Issue::TearDown();
    Frame4Issue::SetUp();
    host = RecordingHost{};
    Closed(savetest::kNoon - age, Id(1));
    ChooseAll();
    Register(true, true);
    Boxes();
    const int before = Headers();
    dm->aSaveTan->Execute();
    const bool old = age > 7 * 86400;
    EXPECT_EQ(old ? std::vector<std::string>({"A mérés befejezési ideje túl régi, ezért \"Csak mérés\" nyomtatható!"})
                  : std::vector<std::string>(),
              Boxes());
    EXPECT_EQ(old ? before : before + 1, Headers());
    // The refusal comes before anything is saved, so the vehicle stays locked and the clerk can go
    // on at once with the measurement-only save below.
    EXPECT_EQ(old, !VehicleFree()) << "a refused issue keeps everything";
    if (!old) continue;
    // Measurement only: no age limit, no sheet, the host gets no certificate id.
    ASSERT_TRUE(dm->aCsakMeres->Enabled());
    dm->aCsakMeres->Execute();
    EXPECT_EQ(before + 1, Headers());
    EXPECT_EQ("1", dm->SaveParams["CSAK_MERES"]);
    EXPECT_EQ(std::vector<std::string>({"save ", "print "}), host.calls) << "no sheet, so no certificate id";
  }
}

TEST_F(Frame4Issue, AServerClockThatCannotBeTrustedStopsTheIssueBeforeItBegins) {
  Closed(savetest::kNoon, Id(1));
  ChooseAll();
  Register(true, true);
  g_sharedClockFails = 10014;
  // Installed after everything was chosen, so the failing clock is met by the issue and not by the
  // steps that lead to it.
  TdmSharedModule::SetServerClock(FailingSharedClock);
  Boxes();
  const int before = Headers();
  dm->aSaveTan->Execute();
  EXPECT_EQ(std::vector<std::string>(
                {"A szerver rendszer ideje hibásan van beállítva!\r\nKérem állítsa be a pontos időt a szerveren!"}),
            Boxes());
  EXPECT_EQ(before, Headers());
  EXPECT_TRUE(host.calls.empty());
  EXPECT_FALSE(VehicleFree());
  // The choice and the locks stay, so the issue can be tried again once the server's time is
  // right.
  EXPECT_FALSE(frame->SelectedMeresId.empty());
}

TEST_F(Frame4Issue, AnInterruptedMeasurementIsMarkedIssuedAndPrintedByTheLibraryWithoutTheSaveCallback) {
  // An interrupted measurement carries no overall result: it is issued as a measurement only.
  const int xbh = Interrupted(savetest::kNoon);
  dm->SetGepj(kComplete);
  Choose(0);
  ASSERT_TRUE(dm->XbhMeres);
  ASSERT_TRUE(dm->CsakMeres);
  // There is no log or sheet to pick for a measurement-only save; the clerk and the work sheet are
  // enough for the issue to be offered.
  Pick(frame->cbUgyintezo, 0);
  frame->eMunkalap->SetText("4711");
  Register(true, true);
  dm->RefreshActions();
  EXPECT_FALSE(dm->aCsakMeres->Enabled()) << "an interrupted measurement is not offered for measurement only";
  ASSERT_TRUE(dm->aSaveTan->Enabled());
  dm->aSaveTan->Execute();
  // The library marks the header as issued itself, so there is nothing for the host to save, and
  // the print callback gets an empty id.
  EXPECT_EQ(std::vector<std::string>({"print "}), host.calls) << "the header was found: no save callback";
  EXPECT_FALSE(prints.empty());
  for (const std::string& p : prints) EXPECT_EQ(std::string::npos, p.find("inside")) << p;
  DbDescription muszer = (*dmSharedModule->GetDbDescMap())["NOXKMUSZER"];
  RdmTable header(muszer, "XML_BLOB_HEADER");
  header["XBH_ID"] = static_cast<long>(xbh);
  ASSERT_TRUE(header.Find("XBH_ID"));
  // The header went from type 1 to type 2 in its place; this is what takes the measurement off the
  // list checked below.
  EXPECT_EQ(2, static_cast<long>(header["XBH_TYPE"]));
  EXPECT_TRUE(VehicleFree());
  dm->SetGepj(kComplete);
  EXPECT_TRUE(Listed().empty()) << "an issued measurement is offered no more";

  // A header gone meanwhile: the host's save callback decides, and the library prints nothing.
  const int gone = Interrupted(savetest::kNoon);
  dm->SetGepj(kComplete);
  Choose(0);
  Pick(frame->cbUgyintezo, 0);
  frame->eMunkalap->SetText("4711");
  // The same table object is moved to the second header and deletes it while the frame has the
  // measurement loaded, so the issue finds nothing to mark.
  header["XBH_ID"] = static_cast<long>(gone);
  ASSERT_TRUE(header.Find("XBH_ID"));
  header.Delete();
  host.calls.clear();
  prints.clear();
  dm->aSaveTan->Execute();
  EXPECT_EQ(std::vector<std::string>({"save ", "print "}), host.calls);
  EXPECT_TRUE(prints.empty());
}

// While a refusal or a failed save is on the screen the issue's transaction is over: another
// workplace's write goes through at once instead of waiting on the clerk.
TEST_F(Frame4Issue, AnotherWorkplaceWritesWhileTheRefusalBoxIsOpen) {
  struct Case {
    const char* name;
    bool saveFails;
    std::string box;
  };
  const Case cases[] = {
      {"the host refuses", false,
       "A tanúsítvány mentése sikertelen.\nA kiválasztott méréshez nem található tanúsítvány! (5)"},
      {"the save fails", true, "A tanúsítvány mentése sikertelen!\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Frame4Issue::TearDown();
    Frame4Issue::SetUp();
    Closed(savetest::kNoon, Id(1));
    ChooseAll();
    host = RecordingHost{};
    host.answers = {5};
    Register(true, true);
    // A second connection to the same station plays the other workplace. It needs a map of its
    // own, because the frame's map holds the transaction of the issue.
    const int32_t other = station.Connect(clitest::kAdminName, clitest::kAdminPassword);
    DbDescMap elsewhere;
    elsewhere.SetConnection(other);
    ASSERT_TRUE(elsewhere.OpenAllTablespaces());
    std::vector<std::string> shown;
    int begun = -1, committed = -1;
    // The answerer runs while the box is open, exactly the moment in question. If the transaction
    // cannot begin, committed stays -1 and the checks below show which step was held up.
    vcl::MessageBoxService::Instance().SetAnswerer([&](const vcl::MessageBoxRecord& r) {
      shown.push_back(r.text);
      begun = elsewhere.TransactionBegin("ELSEWHERE");
      if (begun == 0) {
        DbDescription alap = elsewhere["NOXKALAP"];
        // The id differs between the two cases because both run on one station, and the count at
        // the end expects exactly one row.
        kindtest::Add(alap, "INFORMATION", {{"INF_ID", std::string("ELSEWHERE_") + (c.saveFails ? "1" : "2")}});
        committed = elsewhere.TransactionEnd(true);
      }
      return vcl::IDOK;
    });
    if (c.saveFails) {
      ASSERT_EQ(0, FailNthWriteOf(station.connection, 1, 10014));
    }
    dm->aSaveTan->Execute();
    FailNthWriteOf(station.connection, 0, 0);
    vcl::MessageBoxService::Instance().Reset();
    ASSERT_EQ(1u, shown.size());
    // rfind from position 0 asks whether the text begins with the expected one; a failed save adds
    // its own reason after that.
    EXPECT_EQ(0u, shown[0].rfind(c.box, 0)) << shown[0];
    EXPECT_EQ(0, begun) << "the other workplace begins at once";
    EXPECT_EQ(0, committed);
    EXPECT_EQ(1, Count("NOXKALAP", "INFORMATION", "INF_ID", std::string("ELSEWHERE_") + (c.saveFails ? "1" : "2")));
  }
}

TEST_F(Frame4Issue, AFailedSaveShowsItsTextCallsNoHostAndKeepsTheFrame) {
  Closed(savetest::kNoon, Id(1));
  ChooseAll();
  Register(true, true);
  const std::string chosen = frame->SelectedMeresId;
  Boxes();
  // The save's first write fails.
  ASSERT_EQ(0, FailNthWriteOf(station.connection, 1, 10014));
  dm->aSaveTan->Execute();
  FailNthWriteOf(station.connection, 0, 0);
  const std::vector<std::string> boxes = Boxes();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ(0u, boxes[0].rfind("A tanúsítvány mentése sikertelen!\r\n", 0)) << boxes[0];
  EXPECT_TRUE(host.calls.empty());
  EXPECT_TRUE(prints.empty());
  // Unlike a refusal by the host, which resets the frame, a failed save leaves the measurement
  // chosen for another try.
  EXPECT_EQ(chosen, frame->SelectedMeresId) << "the frame keeps its choice";
}

TEST_F(Frame4Issue, EveryFailingWriteLeavesTheWholeIssueOrNothingAndAFailedCommitPrintsNothing) {
  // Write 1, 2, 3 ... of the issue fails in turn (the commit among them) until an issue completes.
  int nth = 1;
  int commitFailures = 0;
  // The loop ends at the first round in which no write is hit: if the issue makes n writes, rounds
  // 1 to n fail and round n + 1 completes. The 200 merely stops a loop that would never complete.
  for (; nth < 200; ++nth) {
    SCOPED_TRACE("write " + std::to_string(nth) + " fails");
    Closed(savetest::kNoon, Id(1));
    const std::string tanId = ChooseAll();
    ASSERT_TRUE(dm->aSaveTan->Enabled());
    host = RecordingHost{};
    host.writes = true;
    // The tag carries the round, because HostWrote must not find a row left by an earlier round.
    host.tag = "HOST_" + std::to_string(nth);
    prints.clear();
    Register(true, true);
    Boxes();
    const int before = Headers();
    ASSERT_EQ(0, FailNthWriteOf(station.connection, nth, 10014));
    dm->aSaveTan->Execute();
    FailNthWriteOf(station.connection, 0, 0);
    // Completion is judged by the stored header and not by the lack of a box, so a half-done issue
    // could not pass for a finished one.
    const bool completed = Headers() == before + 1;
    EXPECT_EQ(completed, HostWrote());
    if (completed) {
      EXPECT_EQ(std::vector<std::string>({"save " + tanId, "print " + tanId}), host.calls);
      break;
    }
    EXPECT_EQ(before, Headers());
    EXPECT_TRUE(prints.empty());
    EXPECT_EQ(0, std::count(host.calls.begin(), host.calls.end(), "print " + tanId)) << "no print callback";
    EXPECT_FALSE(Boxes().empty()) << "the failure is shown";
    // The host writes inside its callback, after the model's save. If that write succeeded and the
    // issue is still not there, the failure came later, at the commit.
    if (host.wrote) {
      // Everything but the commit went through: the commit failed. Nothing printed, no print
      // callback, and the frame keeps its choice and its locks.
      ++commitFailures;
      EXPECT_EQ(std::vector<std::string>({"save " + tanId}), host.calls);
      EXPECT_FALSE(VehicleFree());
      EXPECT_FALSE(SheetFree(tanId));
      EXPECT_FALSE(frame->SelectedMeresId.empty());
    }
    // The next round starts from a fresh frame on the same station.
    Frame4Issue::TearDown();
    Frame4Issue::SetUp();
  }
  // At least two rounds failed before one completed; an armed failure that was never reached would
  // complete in round 1 and prove nothing.
  EXPECT_GT(nth, 2) << "the issue writes more than once";
  EXPECT_EQ(1, commitFailures);
}

TEST_F(Frame4Issue, AnotherWorkplaceHoldingTheSheetAtIssueTimeRefusesTheIssueNamingIt) {
  Closed(savetest::kNoon, Id(1));
  ChooseAll();
  Register(true, true);
  // The sheet's lock is lost to another workplace (as when its holder released and another took it).
  const int32_t number = DbHandler::RecordCounter(frame4test::kSheetB123);
  {
    RdmTable locks((*dmSharedModule->GetDbDescMap())["NOXKNAPLO"], "TANUSITVANY");
    // The lock is released behind the frame's back. The frame still has the number in IglapLockNo,
    // so the issue has to find out for itself that the sheet is no longer its own.
    locks.UnlockRecord(number);
  }
  qeltest::ChildProcess other("hold-record", {"TANUSITVANY", std::to_string(number)});
  ASSERT_EQ('L', other.Receive());
  Boxes();
  const int before = Headers();
  dm->aSaveTan->Execute();
  EXPECT_EQ(std::vector<std::string>({"Az igazololap nem választható, mert ADMIN már használatba vette!"}), Boxes());
  // The refusal comes before the save: no header is written and the host is not called.
  EXPECT_EQ(before, Headers());
  EXPECT_TRUE(host.calls.empty());
  other.Send('X');
  other.Wait();
}

TEST_F(Frame4Issue, TheExternalProgramGetsTheIssuedVehicleAfterEveryIssueThatReachesTheStep) {
  qeltest::TempDir home("ovra2");
  qeltest::EnvGuard env;
  ormidextest::InstallFakeTransfer(home, env);
  // Reading the log also deletes it, so each call gives only what was handed over since the one
  // before.
  const auto log = [&] {
    const std::string text = home.Content("log.txt");
    std::filesystem::remove(home.Path("log.txt"));
    return text;
  };
  // 0 and 5 hand the vehicle over, also though 5 is a refusal. 9000 answered with No stops before
  // that step.
  for (const int32_t answer : {0, 5, 9000}) {
    SCOPED_TRACE(answer);
    Closed(savetest::kNoon, Id(1));
    ChooseAll();
    {
      DbDescription alap = (*dmSharedModule->GetDbDescMap())["NOXKALAP"];
      if (Count("NOXKALAP", "INFORMATION", "INF_ID", "EXTERNAL_MODULE_ID") == 0)
        kindtest::Add(alap, "INFORMATION", {{"INF_ID", "EXTERNAL_MODULE_ID"}, {"INF_DATA", "OVR"}});
    }
    // Drops whatever choosing the vehicle handed over, so that the log read after the issue holds
    // the issue's own call with argument 2.
    log();
    // The model's fixture does not keep the plate with the measurement.
    dm->MuszMap.SetValue("RENDSZAM", "MTT031", nullptr);
    host = RecordingHost{};
    host.answers = {answer};
    Register(true, true);
    // No is scripted in every round, but a question is asked only after 9000.
    vcl::MessageBoxService::Instance().Script({vcl::IDNO});
    dm->aSaveTan->Execute();
    Boxes();
    EXPECT_EQ(answer == 9000
                  ? ""
                  : "prog:" + home.Path("bin/transfer") + "\narg:Transfer\narg:2\narg:MTT031\ncwd:" + home.Dir() + "\n",
              log());
    // The vehicle is chosen again for the next round (No kept its lock).
    dm->SetGepj(kComplete);
  }
}

TEST_F(Frame4Issue, WithoutASaveCallbackTheLibrarysOwnPrintoutReadsBackFromItsPdfWithTheAccents) {
  Closed(savetest::kNoon, Id(1));
  ChooseAll();
  // The model's fixture does not keep the plate with the measurement.
  dm->MuszMap.SetValue("RENDSZAM", "MTT031", nullptr);
  Register(false, true);
  qeltest::PreviewCatcher catcher;
  // Puts the library's real printouts in the place of the recording hook from SetUp; the catcher
  // takes the preview they open.
  RegisterPrintouts();
  dm->aSaveTan->Execute();
  SetPrintServices({});
  EXPECT_TRUE(Boxes().empty());
  ASSERT_FALSE(catcher.shown.empty()) << "the library printed the issued certificate";
  qeltest::TempDir dir("frame4pdf");
  // The printed document is turned into a PDF and its text read back, so lost or wrongly encoded
  // accents would show here.
  const std::string text = reporttest::PdfText(catcher.shown[0], dir.Path("issued.pdf"));
  EXPECT_NE(std::string::npos, text.find("MTT031")) << text;
  // The station's name, the sheet, and the validity and colour the frame gave it.
  for (const char* shown : {"Győri Telephely", "B000000123", "2010.06.15.", "Sárga", "Gépkocsi azonosító adatok"})
    EXPECT_NE(std::string::npos, text.find(reporttest::Utf8(shown))) << shown << "\n" << text;
  EXPECT_EQ(std::vector<std::string>({"print " + frame4test::kSheetB123}), host.calls);
}

}  // namespace

namespace frame4test {

// Another workplace writing a row of INFORMATION (argument 1): says 'W' when it went through and
// 'B' when the station refused it (a write held up past the time-out).
int WriteARow(qeltest::ChildProcess& self, const std::vector<std::string>& args) {
  // Runs in a child process. The exit statuses 2 and 3 mean that it never got to the write, which
  // keeps a failed set-up apart from the answer 'B'.
  const int32_t connection = clitest::ConnectWorkplace(clitest::kAdminName, clitest::kAdminPassword);
  if (connection == 0) return 2;
  DbDescMap map;
  map.SetConnection(connection);
  if (!map.OpenAllTablespaces()) return 3;
  try {
    DbDescription alap = map["NOXKALAP"];
    kindtest::Add(alap, "INFORMATION", {{"INF_ID", args[0]}, {"INF_DATA", "másik munkahely"}});
    self.Send('W');
  } catch (const std::exception&) {
    self.Send('B');
  }
  return 0;
}
// The constant exists for its initialiser, which registers the role before main runs; the name is
// the one the tests give to ChildProcess.
const bool kWriteARow = qeltest::RegisterChildRole("write-a-row", WriteARow);

// Another workplace issuing the vehicle's measurement on its own frame: its host's save callback
// writes the host's row; it says 'S' and waits to be killed inside the save callback (argument
// "save": within the issue's transaction) or inside the print callback (argument "print": once the
// issue is committed, before the frame lets go of its locks).
qeltest::ChildProcess* g_issuer = nullptr;
// 'S' tells the parent that the point was reached, and Receive then blocks. The parent sends
// nothing more and kills the process while it waits here.
void Hang() {
  g_issuer->Send('S');
  g_issuer->Receive();
}
int32_t WriteTheHostsRow(const char* id, void* hang) {
  // The row is written before the wait, so the kill finds a transaction with the host's write in
  // it; the parent can then check that the write vanished with the issue.
  DbDescription alap = (*dmSharedModule->GetDbDescMap())["NOXKALAP"];
  kindtest::Add(alap, "INFORMATION", {{"INF_ID", "HOST_KILLED"}, {"INF_DATA", id}});
  if (hang != nullptr) Hang();
  return 0;
}
int32_t HangInPrint(const char*, void*) {
  Hang();
  return 0;
}

// Repeats the set-up of the fixture, as a child process has none, and picks the first item of each
// list. Its exit statuses tell the parent what went wrong: 2 no connection, 3 and 6 an action not
// offered, 4 the issue returned although it should have hung, 5 the kill not armed, 7 a box shown.
int IssueAndHang(qeltest::ChildProcess& self, const std::vector<std::string>& args) {
  const int32_t connection = clitest::ConnectWorkplace(clitest::kAdminName, clitest::kAdminPassword);
  if (connection == 0) return 2;
  savetest::g_serverSeconds = savetest::kNoon;
  QelTransBase::SetServerClock(savetest::PinnedClock);
  win::SetSystemClock(Workplace);
  savetest::RecordingSender sender;
  QelMuszMap2Xml::SetCurrent(&sender);
  ormidextest::BindLibrary(connection);
  TfrmIglapKiadas* frame = frame4test::OpenForIssue();
  TdmIglapKiadas* dm = dmIglapKiadas;
  dm->SetGepj(kComplete);
  frame->lvMeresek->SetItemIndex(0);
  for (vcl::TComboBox* box : {frame->cbNaploSzam, frame->cbIglapSzam, frame->cbUgyintezo}) {
    box->SetItemIndex(0);
    emit box->activated(0);
  }
  frame->eMunkalap->SetText("4711");
  dm->SetMunkalapSzam(frame->eMunkalap->Text());
  dm->RefreshActions();
  if (!dm->aSaveTan->Enabled()) return 3;
  g_issuer = &self;
  dm->SaveCallback = WriteTheHostsRow;
  if (!args.empty() && args[0] == "killed-at") {
    // Killed at the nth write of the issue, host's row and post included; 0 when it got through.
    auto* fail = reinterpret_cast<QelDbFn_FailNthWrite*>(::dlsym(FncLoader::Instance().module, "QelDbFailNthWrite"));
    // The special code ends the process at the nth write instead of failing the write. It is armed
    // after the frame is filled, so write 1 is the first one after the choices.
    if (fail == nullptr || fail(connection, std::stoi(args.at(1)), QELDB_KILL_AT_WRITE) != 0) return 5;
    dm->SaveUserData = nullptr;
    // The host writes a row of its own for this kind of save.
    static std::string hostRow;
    // Static because the callback below captures nothing and still needs the name.
    hostRow = "HOST_" + args.at(2);
    dm->SaveCallback = [](const char* id, void*) -> int32_t {
      DbDescription alap = (*dmSharedModule->GetDbDescMap())["NOXKALAP"];
      kindtest::Add(alap, "INFORMATION", {{"INF_ID", hostRow}, {"INF_DATA", id}});
      return 0;
    };
    dm->PrintCallback = [](const char*, void*) -> int32_t { return 0; };
    vcl::TAction* action = args.at(2) == "measurement-only" ? dm->aCsakMeres : dm->aSaveTan;
    if (!action->Enabled()) return 6;
    vcl::MessageBoxService::Instance().Reset();
    action->Execute();
    // A box means the save was refused, not done.
    for (const vcl::MessageBoxRecord& r : vcl::MessageBoxService::Instance().Records())
      std::fprintf(stderr, "box: %s\n", r.text.c_str());
    return vcl::MessageBoxService::Instance().Records().empty() ? 0 : 7;
  }
  const bool inPrint = !args.empty() && args[0] == "print";
  // The save callback hangs when its user data is not null. For "print" it gets null, so the save
  // passes, the issue is committed and the wait comes in the print callback.
  dm->SaveUserData = inPrint ? nullptr : &self;
  dm->PrintCallback = inPrint ? HangInPrint : nullptr;
  dm->aSaveTan->Execute();
  return 4;
}
const bool kIssueAndHang = qeltest::RegisterChildRole("issue-and-hang", IssueAndHang);

}  // namespace frame4test

namespace {

TEST_F(Frame4Issue, AnotherWorkplaceWritesWhileTheLibrarysPreviewOfTheIssueIsOpen) {
  Closed(savetest::kNoon, Id(1));
  ChooseAll();
  Register(false, true);
  qeltest::PreviewCatcher catcher;
  RegisterPrintouts();
  std::vector<char> answers;
  bool inside = false;
  // Called while a preview is open. The child process tries its write at that moment and its
  // answer is kept, numbered by the previews seen so far: OTHER_0, OTHER_1 and so on.
  catcher.whilePreview = [&] {
    inside = inside || dm->MuszMap.trans.Depth() > 0;
    qeltest::ChildProcess other("write-a-row", {"OTHER_" + std::to_string(answers.size())});
    answers.push_back(other.Receive());
    EXPECT_EQ(0, other.Wait());
  };
  const int before = Headers();
  dm->aSaveTan->Execute();
  SetPrintServices({});
  EXPECT_EQ(before + 1, Headers());
  ASSERT_FALSE(answers.empty()) << "the library showed its printout";
  EXPECT_FALSE(inside) << "the preview opens once the issue's transaction has ended";
  for (size_t i = 0; i < answers.size(); ++i) {
    // 'B' would mean that the open preview held up the other workplace's write.
    EXPECT_EQ('W', answers[i]) << "preview " << i;
    EXPECT_EQ(1, Count("NOXKALAP", "INFORMATION", "INF_ID", "OTHER_" + std::to_string(i)));
  }
}

TEST_F(Frame4Issue, AWorkplaceKilledInTheIssueLeavesAllOfItOrNoneAndItsLocksAreReclaimed) {
  struct Case {
    const char* name;
    const char* where;  // the child's argument
    // This is decided by the commit: a kill in the save callback comes before it and leaves
    // nothing, a kill in the print callback comes after it and leaves the whole issue.
    bool stored;        // the whole issue stays
  } cases[] = {
      {"killed inside the save callback, within the transaction", "save", false},
      {"killed inside the print callback, after the commit", "print", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Frame4Issue::TearDown();
    Frame4Issue::SetUp();
    Closed(savetest::kNoon, Id(1));
    const int before = Headers();
    // Counted anew in each round, as the second case runs on the station the first one left.
    const int rowsBefore = Count("NOXKALAP", "INFORMATION", "INF_ID", "HOST_KILLED");
    {
      qeltest::ChildProcess other("issue-and-hang", {c.where});
      ASSERT_EQ('S', other.Receive()) << "the child's exit status: " << other.Wait();
      EXPECT_FALSE(VehicleFree()) << "the other workplace holds the vehicle while it issues";
      other.Kill();
      // The status of a process ended by a signal is 128 plus the signal's number, here 137. It
      // proves that the child was killed while waiting and had not ended by itself.
      EXPECT_EQ(128 + SIGKILL, other.Wait());
    }
    EXPECT_EQ(c.stored ? before + 1 : before, Headers());
    EXPECT_EQ(c.stored ? rowsBefore + 1 : rowsBefore, Count("NOXKALAP", "INFORMATION", "INF_ID", "HOST_KILLED"))
        << "the host's row goes with the issue";
    EXPECT_TRUE(VehicleFree());
    EXPECT_TRUE(SheetFree(frame4test::kSheetB123));
    // The station's file is checked by the tool from outside, since a kill in the middle of a
    // write must not damage it.
    EXPECT_TRUE(qeltest::RunQuietly(QELCLI_TEST_CREATE_TOOL, {"--check", station.File()}));
    // After the kill within the transaction nothing was issued, so the measurement and the sheet
    // must be usable again; the steps below prove it by issuing on them.
    if (c.stored) continue;

    // This workplace issues the same measurement on the same sheet.
    const std::string tanId = ChooseAll();
    EXPECT_EQ(frame4test::kSheetB123, tanId);
    host.writes = true;
    Register(true, true);
    ASSERT_TRUE(dm->aSaveTan->Enabled());
    dm->aSaveTan->Execute();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(before + 1, Headers());
    EXPECT_TRUE(HostWrote());
  }
}

// The issue and the measurement-only save, each killed at every one of its writes in turn.
TEST_F(Frame4Issue, AWorkplaceKilledAtEachWriteOfTheIssueLeavesAllOfItOrNone) {
  // Every round starts a process and opens a frame, so the loop runs only where it is asked for.
  if (!Frame4KillLoops()) GTEST_SKIP() << "OrmidexIglapKiadas_slow_tests runs it";
  for (const char* what : {"issue", "measurement-only"}) {
    SCOPED_TRACE(what);
    Frame4Issue::TearDown();
    Frame4Issue::SetUp();
    Closed(savetest::kNoon, Id(1));
    // Taken once for the whole loop: a round that was killed before its commit stores nothing, so
    // the count stays valid until the round that completes.
    const int before = Headers();
    const std::string hostRow = std::string("HOST_") + what;
    const int rowsBefore = Count("NOXKALAP", "INFORMATION", "INF_ID", hostRow);
    qeltest::KillLoop loop;
    loop.runKilledAt = [&](int nth) {
      qeltest::ChildProcess other("issue-and-hang", {"killed-at", std::to_string(nth), what});
      const int status = other.Wait();
      // Killed after its commit (by a write that follows it), the save went through.
      return status == 128 + SIGKILL && Headers() > before ? 0 : status;
    };
    // Runs after each round. The header and the host's row are compared through the same number,
    // so one without the other fails, and both locks must be free again after the kill.
    loop.check = [&](bool completed, int killedAt) {
      EXPECT_EQ(std::vector<std::string>{"ok"}, qeltest::IntegrityFindings(station.File(), QEL_COLLATION_MODULE))
          << killedAt;
      const int stored = Headers() - before;
      EXPECT_EQ(completed ? 1 : 0, stored);
      EXPECT_EQ(rowsBefore + stored, Count("NOXKALAP", "INFORMATION", "INF_ID", hostRow))
          << "the host's row goes with it";
      EXPECT_TRUE(VehicleFree());
      EXPECT_TRUE(SheetFree(frame4test::kSheetB123));
    };
    const int writes = loop.Run();
    // At least one write was hit, so the loop did test something; the number found is put on
    // record for each kind of save.
    EXPECT_LT(0, writes);
    RecordProperty(std::string(what) + "Writes", writes);
  }
}

// ---- Validity, plaque colour and the preview ----

TEST_F(Frame4Issue, ThePreviewShowsTheMeasurementWithValidityAndColourAndValuesLiterally) {
  Closed(savetest::kNoon, Id(1));
  ChooseAll();
  EXPECT_TRUE(Boxes().empty());
  // The model's fixture does not keep the plate with the measurement.
  dm->MuszMap.SetValue("RENDSZAM", "MTT031", nullptr);
  // The plate was changed in the map alone, so the preview has to be built again to show it.
  dm->RefreshPreview();
  // The server's noon of 2008-06-15 plus the rule's 2 years.
  EXPECT_EQ("2010.06.15.", MapValue("ERVENYESSEG_IDO"));
  EXPECT_EQ("00000000000000000000002", MapValue("PLAKETT_SZIN_ID"));
  EXPECT_EQ("Sárga", MapValue("PLAKETT_SZIN"));
  // The colour is held three ways, as an id, as a name in the map and as the text of the box, and
  // the three must agree.
  EXPECT_EQ("Sárga", frame->cbPlakettSzin->Text());
  const std::string shown = frame->rvIglapPreview->Text();
  for (const char* part : {"MTT031", "B000000123", "2010.06.15.", "Sárga"})
    EXPECT_NE(std::string::npos, shown.find(part)) << part << " in " << shown;
  EXPECT_EQ(std::string::npos, shown.find("RENDSZAM")) << "no placeholder is left";

  // A value with RTF's own characters and an accented letter shows as it is.
  dm->MuszMap.SetValue("RENDSZAM", "AB{1}\\ő", nullptr);
  dm->RefreshPreview();
  // Braces and the backslash are control characters in RTF. Put in unescaped they would vanish or
  // break the document, so finding them in the shown text proves the escaping.
  EXPECT_NE(std::string::npos, frame->rvIglapPreview->Text().find("AB{1}\\ő"));
}

TEST_F(Frame4Issue, ThePlaceholderTakesItsFirstFieldOrElseItsSecond) {
  Closed(savetest::kNoon, Id(1));
  ChooseAll();
  struct Case {
    const char* first;  // nullptr: the model lacks the field
    const char* second;
    const char* expected;
  } cases[] = {{"", "2,5", "2,5"}, {"1,5", "2,5", "1,5"}, {"", "", ""}};
  for (const Case& c : cases) {
    // The whole "first+second" text is one placeholder. The brackets around it are not part of it
    // and must survive: "" and "2,5" give "x[2,5]y", "1,5" and "2,5" give "x[1,5]y".
    dm->PreviewText = "x[GY_ALAPJARATI_CO_MIN+F_ALAPJARATI_CO_MIN]y";
    dm->MuszMap.SetValue("GY_ALAPJARATI_CO_MIN", c.first, nullptr);
    dm->MuszMap.SetValue("F_ALAPJARATI_CO_MIN", c.second, nullptr);
    EXPECT_EQ(0, dm->ReplacePreviewField("GY_ALAPJARATI_CO_MIN+F_ALAPJARATI_CO_MIN"));
    EXPECT_EQ(std::string("x[") + c.expected + "]y", dm->PreviewText);
  }
  // Fields the model does not hold: removed, or refused when the kind checks them.
  dm->PreviewText = "a NINCS_ILYEN_MEZO b";
  EXPECT_EQ(0, dm->ReplacePreviewField("NINCS_ILYEN_MEZO"));
  // The placeholder goes and the spaces on both sides stay, hence two of them.
  EXPECT_EQ("a  b", dm->PreviewText);
  dm->PreviewText = "nincs benne";
  // 1 means that the text has no such placeholder, even though the model knows the field; the text
  // is left as it was.
  EXPECT_EQ(1, dm->ReplacePreviewField("RENDSZAM"));
  EXPECT_EQ("nincs benne", dm->PreviewText);
}

TEST_F(Frame4Issue, AMissingTemplateOrPlaceholderLeavesThePreviewEmptyNotThePreviousOne) {
  Closed(savetest::kNoon, Id(1));
  ChooseAll();
  // Makes sure there was a preview first, so the empty one below is a result of the deleted
  // template.
  ASSERT_FALSE(frame->rvIglapPreview->Text().empty());
  DbDescription muszer = (*dmSharedModule->GetDbDescMap())["NOXKMUSZER"];
  RdmTable t(muszer, "CSATOLMANY");
  t["CS_NEV"] = "IGPREV_B";
  t["CS_BLOB_TIP"] = "RTF";
  ASSERT_TRUE(t.Find("NEV_BTIP"));
  t.Delete();
  // The reader of the frame keeps its copy: a new frame reads the table again.
  Frame4Issue::TearDown();
  Frame4Issue::SetUp();
  ChooseAll();
  EXPECT_EQ("", frame->rvIglapPreview->Text());

  // A template without one placeholder is never shown.
  std::string bytes = "{\\rtf1 RENDSZAM}";
  int32_t lob = -1;
  // The muszer description and the rows belong to the station, so the new template is there for
  // the frame opened next.
  muszer.WriteLob(lob, bytes.data(), static_cast<int>(bytes.size()), false);
  kindtest::Add(muszer, "CSATOLMANY",
                {{"CS_NEV", "IGPREV_B"}, {"CS_BLOB_TIP", "RTF"}, {"CS_BLOB_ID", std::to_string(lob)}});
  Frame4Issue::TearDown();
  Frame4Issue::SetUp();
  ChooseAll();
  EXPECT_EQ("", frame->rvIglapPreview->Text());
}

TEST_F(Frame4Issue, ValidityIsComputedOncePerMeasurementAndClampsTheLeapDay) {
  // Noon of 2004-02-29 (UTC) on the server: two years on is 2006-02-28.
  Closed(savetest::kNoon, Id(1));
  // The clock is moved after the closing and before the choice, since the validity is worked out
  // from the server's time when the preview is first built, not from the closing time.
  savetest::g_serverSeconds = 1078056000;
  ChooseAll();
  dm->MuszMap.SetValue("RENDSZAM", "MTT031", nullptr);
  EXPECT_EQ("2006.02.28.", MapValue("ERVENYESSEG_IDO"));
  // Kept on later refreshes, whatever the clock says now.
  savetest::g_serverSeconds = savetest::kNoon;
  dm->RefreshPreview();
  EXPECT_EQ("2006.02.28.", MapValue("ERVENYESSEG_IDO"));
  // Without a rule: the message, the value empty, the preview still built.
  dm->MuszMap.SetValue("ERVENYESSEG_IDO", "", nullptr);
  dm->GjForgalomba = 0;  // the year 0 is older than any rule
  Boxes();
  dm->RefreshPreview();
  EXPECT_EQ(std::vector<std::string>({"Az érvényességi idő nem meghatározható!"}), Boxes());
  EXPECT_EQ("", MapValue("ERVENYESSEG_IDO"));
  // A validity that cannot be determined leaves its place empty but does not stop the rest of the
  // preview.
  EXPECT_NE(std::string::npos, frame->rvIglapPreview->Text().find("MTT031"));
}

TEST_F(Frame4Issue, AColourTheProgramDoesNotNameClearsTheBoxAndTheName) {
  Closed(savetest::kNoon, Id(1));
  ChooseAll();
  ASSERT_EQ("Sárga", MapValue("PLAKETT_SZIN"));
  // Diesel in class 1 has a rule of colour 3.
  dm->MuszMap.SetValue("HAJTOANYAG_ID", "1", nullptr);
  dm->SetPlakettSzin();
  // The id of the colour is stored although it has no name here. The name and the box must be
  // emptied, or they would go on showing "Sárga" beside the id of another colour.
  EXPECT_EQ("00000000000000000000003", MapValue("PLAKETT_SZIN_ID"));
  EXPECT_EQ("", MapValue("PLAKETT_SZIN"));
  EXPECT_EQ("", frame->cbPlakettSzin->Text());
  // No colour for the fuel: the message; what was there stays.
  dm->MuszMap.SetValue("HAJTOANYAG_ID", "00000000000000000000009", nullptr);
  Boxes();
  dm->SetPlakettSzin();
  EXPECT_EQ(std::vector<std::string>({"A plakettszín nem meghatározható!"}), Boxes());
  // When no rule is found the old id is kept, in contrast to the unnamed colour above, which
  // replaced it.
  EXPECT_EQ("00000000000000000000003", MapValue("PLAKETT_SZIN_ID"));
}

TEST_F(Frame4Issue, AFailedMeasurementOnlyComputesNothingAndShowsNoPreview) {
  Closed(savetest::kNoon, Id(3));
  dm->SetGepj(kComplete);
  Choose(0);
  ASSERT_TRUE(dm->CsakMeres);
  // Validity and colour are not even tried for a failed measurement: a try without a result would
  // have shown a box.
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ("", MapValue("ERVENYESSEG_IDO"));
  EXPECT_EQ("", MapValue("PLAKETT_SZIN_ID"));
  EXPECT_EQ("", frame->rvIglapPreview->Text());
}

}  // namespace
