// The proof-sheet data module and frame in the test's own process, on a station whose
// measurements the model's own writers stored: the vehicle's choice and its lock against another
// workplace's process, the hand-over to the external program, the stored measurements, and the
// log, sheet and clerk lists with the sheet's lock.
#include "Dm_iglapkiadas.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <QCheckBox>
#include <QTest>

#include "CloseStation.h"
#include "DbHandler/DbHandler.h"
#include "Frame4Station.h"
#include "Frm_iglapkiadas.h"
#include "KvqFrames.h"
#include "KvqGlobals.h"
#include "KvqHost.h"
#include "QelTest.h"
#include "Typing.h"
#include "Vcl/ComboBox.h"
#include "Vcl/ListView.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/MessageBox.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "Win/Clock.h"
#include "dm_SharedModule.h"

namespace {

using frame4test::Id;
using frame4test::kAbc;
using frame4test::kXyz;
using mtttest::kComplete;
using mtttest::kIssuer;

constexpr char kClerkName[] = "Ügyintéző Éva";

int64_t g_workplace = closetest::g_workplaceSeconds;
int64_t Workplace() { return g_workplace; }

class Frame4 : public ::testing::Test {
protected:
  void SetUp() override {
    vcl::MessageBoxService::Instance().Reset();
    savetest::g_serverSeconds = savetest::kNoon;
    QelTransBase::SetServerClock(savetest::PinnedClock);
    win::SetSystemClock(Workplace);
    QelMuszMap2Xml::SetCurrent(&sender);
    gConnection = station.connection;
    dmSharedModule = new TdmSharedModule();
    int handle = station.connection;
    dmSharedModule->SetDbHandler(handle);
    frmGepjarmuKereses = &searchDialog;
    kvq::FrameRows()[kvq::kSlotVehicleSearch].pick = [this](QWidget*, const std::string& field, bool workOrders,
                                                            std::string& id) {
      picks.push_back(field + (workOrders ? " 1" : " 0"));
      id = pickedId;
      return pickAnswer;
    };
    frame = new TfrmIglapKiadas();
    frmIglapKiadas = frame;
    dm = dmIglapKiadas;
    dm->CsakMeresParam = false;
    dm->Init(true);
    frame->show();
  }
  void TearDown() override {
    delete frame;
    frmIglapKiadas = nullptr;
    kvq::FrameRows()[kvq::kSlotVehicleSearch].pick = nullptr;
    frmGepjarmuKereses = nullptr;
    delete dmSharedModule;
    dmSharedModule = nullptr;
    gConnection = -1;
    QelMuszMap2Xml::SetCurrent(nullptr);
    win::SetSystemClock(nullptr);
    QelTransBase::SetServerClock(nullptr);
    vcl::MessageBoxService::Instance().Reset();
  }

  std::vector<std::string> Boxes() {
    std::vector<std::string> texts;
    for (const vcl::MessageBoxRecord& r : vcl::MessageBoxService::Instance().Records()) texts.push_back(r.text);
    vcl::MessageBoxService::Instance().Reset();
    return texts;
  }
  std::vector<std::string> Listed() {
    std::vector<std::string> rows;
    for (int i = 0; i < frame->lvMeresek->ItemCount(); ++i)
      rows.push_back(frame->lvMeresek->Caption(i) + "|" + frame->lvMeresek->SubItem(i, 0) + "|" +
                     std::to_string(frame->lvMeresek->ItemData(i)));
    return rows;
  }
  std::vector<std::string> Items(vcl::TComboBox* box) {
    std::vector<std::string> items;
    for (int i = 0; i < box->ItemCount(); ++i) items.push_back(box->ItemText(i));
    return items;
  }
  // A closed instrument test of the complete vehicle, stored by the model, closed at the server
  // time; its MTT_ID.
  std::string Closed(int64_t seconds, const std::string& result) {
    QelMuszMap m;
    EXPECT_EQ(0, m.Init(station.connection));
    std::string err;
    EXPECT_EQ(0, m.LoadCertificateKind(Id(1), &err)) << err;
    EXPECT_TRUE(m.SetValue("MUSZER_GYARISZAM", "200", &err)) << err;
    EXPECT_TRUE(m.SetValue("TANUSITVANYADO_AZON", kIssuer, &err)) << err;
    EXPECT_EQ(0, m.CreateMtt(kComplete, kIssuer));
    savetest::g_serverSeconds = seconds;
    EXPECT_EQ(0, m.CloseTanusitvany(result, kComplete, 1, false, &err)) << err;
    savetest::g_serverSeconds = savetest::kNoon;
    return m.GetMeresId();
  }
  // An interrupted measurement of the vehicle: the model's dump stored as a blob with its header
  // of type 1 (or the given type), written at the server time; its XBH_ID.
  int Interrupted(int64_t serverSeconds, int type = 1, bool emptyBlob = false, bool sizeZero = false) {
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
    box->SetItemIndex(item);
    emit box->activated(item);
  }
  void Choose(int item) {
    frame->lvMeresek->SetItemIndex(item);
  }
  std::string MapValue(const char* field) {
    std::string v;
    return dm->MuszMap.GetValue(field, &v) ? v : "<nincs>";
  }

  frame4test::Frame4Station station;
  savetest::RecordingSender sender;
  QWidget searchDialog;
  TfrmIglapKiadas* frame = nullptr;
  TdmIglapKiadas* dm = nullptr;
  std::vector<std::string> picks;
  std::string pickedId;
  bool pickAnswer = true;
};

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

TEST_F(Frame4, AVehicleHeldByAnotherWorkplaceIsRefusedAndThePreviousOneKeptWithItsLock) {
  dm->SetGepj(kXyz);
  qeltest::ChildProcess other("hold-record", {"GEPJARMU", "41"});
  ASSERT_EQ('L', other.Receive());
  dm->SetGepj(kAbc);
  EXPECT_EQ(std::vector<std::string>({"Az gépjármű nem választható ki, mert ADMIN már használatba vette!"}), Boxes());
  EXPECT_EQ(kXyz, dm->GjId);
  EXPECT_EQ("XYZ999 ", frame->meRendszam->Text());
  EXPECT_EQ(44, dm->GepjLockNo);
  EXPECT_FALSE(frame4test::Lockable(station, "GEPJARMU", 44)) << "the previous vehicle is still held";
  // The holder dies: its lock is reclaimed and the vehicle can be chosen.
  other.Kill();
  other.Wait();
  dm->SetGepj(kAbc);
  EXPECT_EQ(kAbc, dm->GjId);
  EXPECT_EQ(41, dm->GepjLockNo);
}

TEST_F(Frame4, TheExternalProgramGetsTheVehicleOnlyOnceItsLockIsGranted) {
  qeltest::TempDir home("ovra");
  std::filesystem::create_directories(home.Path("bin"));
  std::filesystem::create_symlink(FAKE_TRANSFER_PROGRAM, home.Path("bin/transfer"));
  qeltest::EnvGuard env;
  env.Set("OVRA_HOME", home.Dir().c_str());
  env.Set("FAKE_TRANSFER_LOG", home.Path("log.txt").c_str());
  env.Set("FAKE_TRANSFER_EXIT", "0");
  {
    DbDescription alap = (*dmSharedModule->GetDbDescMap())["NOXKALAP"];
    kindtest::Add(alap, "INFORMATION", {{"INF_ID", "EXTERNAL_MODULE_ID"}, {"INF_DATA", "OVR"}});
  }
  const auto log = [&] {
    std::ifstream in(home.Path("log.txt"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  };
  qeltest::ChildProcess other("hold-record", {"GEPJARMU", "41"});
  ASSERT_EQ('L', other.Receive());
  dm->SetGepj(kAbc);
  EXPECT_EQ("", log()) << "a refused vehicle is not handed over";
  Boxes();
  dm->SetGepj(kXyz);
  EXPECT_EQ("arg:Transfer\narg:1\narg:XYZ999\ncwd:" + home.Dir() + "\n", log());
  EXPECT_EQ(kXyz, dm->GjId);

  // Without OVRA_HOME the message, then the error box; the previous vehicle and lock stay.
  env.Set("OVRA_HOME", nullptr);
  other.Send('R');
  ASSERT_EQ('U', other.Receive());
  dm->SetGepj(kAbc);
  EXPECT_EQ(std::vector<std::string>({"A OVRA_HOME környezeti változó nincs beállítva!",
                                      "A OVRA_HOME környezeti változó nincs beállítva!"}),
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
  Interrupted(savetest::kNoon, 2);
  dm->SetGepj(kComplete);
  ASSERT_EQ(3u, dm->MeresRows.size());
  EXPECT_EQ(older, dm->MeresRows[0]["MTT_ID"]);
  EXPECT_EQ(newer, dm->MeresRows[1]["MTT_ID"]);
  EXPECT_EQ(std::to_string(interrupted), dm->MeresRows[2]["XBH_ID"]);
  // The newest first whatever the order of the rows; the header's UTC time shown in local time.
  EXPECT_EQ(std::vector<std::string>({"2008.06.15. 14:00:00|Nem felelt meg|1",
                                      "2008.06.15. 13:00:00|Megszakított|2",
                                      "2008.06.14. 14:00:00|Megfelelt|0"}),
            Listed());
}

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
    kindtest::Remove(muszer, "XML_BLOB_HEADER", "XBH_ID", {{"XBH_ID", std::to_string(gone)}});
  }
  const auto itemOf = [&](const std::string& id) {
    for (int i = 0; i < frame->lvMeresek->ItemCount(); ++i) {
      const auto& row = dm->MeresRows[frame->lvMeresek->ItemData(i)];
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
  for (const Case& c : {Case{"size 0", zero, "Érvénytelen blobheader bejegyzés!"},
                        Case{"empty blob", empty, "Üres blob bejegyzés!"},
                        Case{"header gone", gone, "A keresett XBH_ID nem található!"}}) {
    SCOPED_TRACE(c.name);
    Choose(itemOf(std::to_string(good)));
    Boxes();
    Choose(itemOf(std::to_string(c.id)));
    EXPECT_EQ(std::vector<std::string>({c.text}), Boxes());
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
  EXPECT_EQ(1u, Boxes().size());
  EXPECT_TRUE(dm->MuszMap.IsMeresIdEmpty());
  EXPECT_EQ("<nincs>", MapValue("MEGJEGYZES"));
  // No row chosen: only the id goes.
  Choose(itemOf(std::to_string(good)));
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
  EXPECT_EQ(std::vector<std::string>({"A0112340108"}), Items(frame->cbNaploSzam)) << "only the log with sheets";
  EXPECT_EQ(std::vector<std::string>({kClerkName}), Items(frame->cbUgyintezo));
  Pick(frame->cbNaploSzam, 0);
  EXPECT_EQ(std::vector<std::string>({"B000000123", "D000000123", "B000000124"}), Items(frame->cbIglapSzam));
  EXPECT_EQ("A0112340108", MapValue("VIZSGALATI_NAPLOSZAM"));
  Pick(frame->cbUgyintezo, 0);
  EXPECT_EQ(Id(84), dm->UgyintezoId);
  EXPECT_EQ(kClerkName, MapValue("UGYINTEZO_NEV"));
  dm->SelectUgyintezo(-1);
  EXPECT_EQ("", dm->UgyintezoId);
  EXPECT_EQ(kClerkName, MapValue("UGYINTEZO_NEV")) << "the map keeps the names";

  // A failed measurement is a measurement only: no logs, no sheets.
  const std::string failed = Closed(savetest::kNoon + 60, Id(3));
  dm->SetGepj(kComplete);
  Choose(0);
  ASSERT_EQ(failed, frame->SelectedMeresId);
  EXPECT_TRUE(dm->CsakMeres);
  EXPECT_FALSE(frame->cbNaploSzam->isVisibleTo(frame));
  EXPECT_TRUE(Items(frame->cbNaploSzam).empty());
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(Frame4, LogsTheModelCannotListShowItsTextAndOfferNone) {
  {
    DbDescription rakt = (*dmSharedModule->GetDbDescMap())["NOXKRAKT"];
    kindtest::Add(rakt, "TANUS_KESZLEI", {{"KEL_ID", Id(699)}, {"TAN_ID", frame4test::kSheetB124}});
  }
  Closed(savetest::kNoon, Id(1));
  dm->SetGepj(kComplete);
  Choose(0);
  EXPECT_EQ(std::vector<std::string>({"A TANUS_KESZLEI nem létező KESZLET_LEIRO rekordra mutat(" + Id(699) + ")"}),
            Boxes());
  EXPECT_TRUE(Items(frame->cbNaploSzam).empty());
}

TEST_F(Frame4, ASheetIsHeldByItsCertificateAndAnotherWorkplacesSheetIsRefused) {
  Closed(savetest::kNoon, Id(1));
  dm->SetGepj(kComplete);
  Choose(0);
  Pick(frame->cbNaploSzam, 0);
  const int32_t b123 = DbHandler::RecordCounter(frame4test::kSheetB123);
  const int32_t d123 = DbHandler::RecordCounter(frame4test::kSheetD123);
  const int32_t b124 = DbHandler::RecordCounter(frame4test::kSheetB124);

  Pick(frame->cbIglapSzam, 0);
  EXPECT_EQ(b123, dm->IglapLockNo);
  EXPECT_EQ("B000000123", MapValue("IGAZOLOLAP_SZAM"));
  // A "D" sheet with the same digits is another certificate: another workplace may hold it.
  qeltest::ChildProcess other("hold-record", {"TANUSITVANY", std::to_string(d123)});
  ASSERT_EQ('L', other.Receive());
  Pick(frame->cbIglapSzam, 1);
  EXPECT_EQ(std::vector<std::string>({"Az igazololap nem választható, mert ADMIN már használatba vette!"}), Boxes());
  EXPECT_EQ(b123, dm->IglapLockNo) << "the held sheet stays chosen and locked";
  EXPECT_EQ("B000000123", MapValue("IGAZOLOLAP_SZAM"));
  EXPECT_EQ("B000000123", frame->cbIglapSzam->Text());
  EXPECT_FALSE(frame4test::Lockable(station, "TANUSITVANY", b123));
  // Choosing the held sheet again changes nothing; another free one moves the lock.
  dm->SelectIglap("B000000123");
  EXPECT_EQ(b123, dm->IglapLockNo);
  Pick(frame->cbIglapSzam, 2);
  EXPECT_EQ(b124, dm->IglapLockNo);
  EXPECT_TRUE(frame4test::Lockable(station, "TANUSITVANY", b123));
  EXPECT_FALSE(frame4test::Lockable(station, "TANUSITVANY", b124));
  // The station's issuing page holds sheets by the same number: it cannot take this one either.
  other.Send('X');
  other.Wait();
  qeltest::ChildProcess station2("hold-record", {"TANUSITVANY", std::to_string(b124)});
  EXPECT_EQ('N', station2.Receive());
}

TEST_F(Frame4, ClosingAsksWhenSomethingWasEnteredAndReleasesBothLocks) {
  int closedCalls = 0;
  static int* counter = nullptr;
  counter = &closedCalls;
  kvq::Host().frameClosed = [] { ++*counter; };
  Closed(savetest::kNoon, Id(1));
  dm->SetGepj(kComplete);
  Choose(0);
  Pick(frame->cbNaploSzam, 0);
  Pick(frame->cbIglapSzam, 0);
  const int32_t sheet = dm->IglapLockNo;
  ASSERT_NE(-1, sheet);
  vcl::MessageBoxService::Instance().Script({vcl::IDNO});
  EXPECT_FALSE(dm->HideFrame());
  ASSERT_EQ(1u, vcl::MessageBoxService::Instance().Records().size());
  const vcl::MessageBoxRecord box = vcl::MessageBoxService::Instance().Records()[0];
  EXPECT_EQ("Az ablak bezárásával az eddig felvitt adatok elvesznek. Folytatja?", box.text);
  EXPECT_EQ("Ablak bezárás", box.caption);
  EXPECT_EQ(vcl::MB_YESNO | vcl::MB_ICONWARNING | vcl::MB_DEFBUTTON2, box.flags & 0xFFF);
  EXPECT_TRUE(frame->isVisible());
  EXPECT_EQ(0, closedCalls);
  EXPECT_FALSE(frame4test::Lockable(station, "GEPJARMU", dm->GepjLockNo));

  vcl::MessageBoxService::Instance().Script({vcl::IDYES});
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
  frame->cbUgyintezo->SetItemIndex(-1);
  EXPECT_TRUE(dm->HideFrame());
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(Frame4, TheSearchMenuPicksThroughTheDialogWithTheWorkOrderFilter) {
  pickedId = kXyz;
  dm->Rendszmszerintikeress1->trigger();
  EXPECT_EQ(kXyz, dm->GjId);
  pickAnswer = false;
  pickedId = kAbc;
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
  for (const Case& c : {Case{"A", "", true}, Case{"B121234567", "B121234567", false},
                        Case{"D991234567", "D991234567", false}}) {
    SCOPED_TRACE(c.typed);
    frame->meLejartIglap->SetText("");
    Boxes();
    frame->meLejartIglap->setFocus();
    mdtest::TypeText(frame->meLejartIglap, c.typed);
    EXPECT_EQ(c.refused ? std::vector<std::string>({"Az igazolólapszámnak 'B' vagy 'D' betűvel kell kezdődnie!"})
                        : std::vector<std::string>(),
              Boxes());
    EXPECT_EQ(c.stored, frame->meLejartIglap->Text());
  }
}

}  // namespace
