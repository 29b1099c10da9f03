// The save of an issued certificate on the page of the page seeds: the rows a save on proof
// sheet B100 or in the replacement log writes, the refusals before the transaction, every
// failure leaving nothing and the sheet reserved, and what a committed save does after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>

#include <QPushButton>
#include <QTest>

#include "CertificatePage.h"
#include "FailSwitch.h"
#include "PageStation.h"
#include "SavePage.h"
#include "Vcl/Actions.h"

namespace issuing_save_test {

using issuing_page::Field;
using issuing_page::Id;
using issuing_page::PageStation;
using issuing_save::All;
using issuing_save::kB100;
using issuing_save::Recorder;
using namespace issuing_save::rows;

// Fixture for the save tests: a page station with its own stock and with services that record
// instead of printing and billing. The public using-lines are there for the case tables below,
// whose lambdas are no members and reach the station only through a Save&.
class Save : public PageStation {
public:
  using PageStation::Db;
  using PageStation::dm;
  using PageStation::frame;
  using PageStation::station;

protected:
  void SetUp() override {
    PageStation::SetUp();
    // An ASSERT that fails in the base SetUp only leaves that function, so without this check the
    // lines below would run on a half-built station.
    if (HasFatalFailure()) return;
    ASSERT_EQ(0, issuing_save::AddSaveStock(Db()));
    // From here on printing, receipts and billing end in the recorder, where a test can read them
    // back or make them fail.
    dm->SetServices(issuing_save::RecordingServices(shared.get(), recorder));
  }
  // The page with vehicle V1, log B0001 and sheet B100 chosen and filled.
  void Prepare(int columns = 4) {
    // The order matters: the log list exists only after the vehicle is found, and choosing the log
    // is what reserves B100. The unsaved flag is set by hand so that a later false can only come
    // from the save, and the messages are emptied last so that a test sees just those of the save
    // itself.
    Find("V1");
    ASSERT_TRUE(Choose(frame->cbNaplo, "B0001"));
    ASSERT_EQ("B100", dm->FoglaltIglap);
    issuing_save::FillPage(dm, frame.get(), columns);
    shared->UnsavedData = true;
    infos.clear();
  }
  // Reads every row of one record type from the database with the given number (21, 22 or 23).
  template <typename T>
  std::vector<T> Rows(int kind) {
    return All<T>(Db(), kind);
  }
  // The rows every save writes, as one count.
  size_t Written() {
    // A sum over eight tables, so a test compares it before and after. It sees added and deleted
    // rows but not a rewritten one, which is why ExpectNothingSaved also looks into the
    // certificate of B100.
    return Rows<Meresi>(22).size() + Rows<Gyari>(22).size() + Rows<Szubj>(22).size() + Rows<Link>(23).size() +
           Rows<Head>(22).size() + Rows<Tanusitvany>(22).size() + Rows<Naplo>(22).size() + Rows<Leiro>(23).size();
  }
  Tanusitvany Certificate(const std::string& id) {
    // The record serves as its own search key: the id goes in and the look-up fills in the rest.
    // EXPECT is used because ASSERT cannot stand in a function that returns a value.
    Tanusitvany t{};
    issuing_save::Put(t.TAN_ID, id);
    EXPECT_EQ(0, Db().FindRec(22, t, Tanusitvany::kRecNo, Tanusitvany::Fld::TAN_ID));
    return t;
  }
  // Whether another connection can take the sheet's lock now (and gives it back).
  bool OtherCanLock(const std::string& number) {
    // A second TdmShared with a connection of its own plays the other workplace, so the answer
    // comes from the lock itself and not from what our module remembers. A lock that was got is
    // given back at once, or the probe would hold the sheet against the rest of the test.
    TdmShared second;
    second.SetConnection(station.Connect(clitest::kAdminName, clitest::kAdminPassword));
    for (int kind : {21, 22, 23}) EXPECT_EQ(0, second.GetDbHandler()->OpenDb(kind));
    TTanusitvanyBase there(&second);
    std::string holder;
    const bool got = there.LockSheetCertificate(number, holder) == 0;
    if (got) there.UnlockSheetCertificate(number);
    return got;
  }
  // Nothing of a save is there, the sheet is still ours and the input kept.
  void ExpectNothingSaved(const size_t before) {
    // The count must be taken after the case has spoilt the page and before the save runs. The
    // odometer check covers what the count misses: a committed save rewrites the existing row of
    // B100 with 123456, so 0 shows that the rewrite was undone. Depth 0 means that no transaction
    // level stayed open.
    EXPECT_EQ(before, Written());
    EXPECT_EQ(0, Certificate(kB100).TAN_KILOMETER) << "the certificate's rewrite rolled back";
    EXPECT_TRUE(recorder.printed.empty());
    EXPECT_TRUE(recorder.receipts.empty());
    EXPECT_TRUE(shared->UnsavedData);
    EXPECT_EQ(0, Db().Depth());
    EXPECT_FALSE(shared->IsBusy());
  }

public:
  Recorder recorder;
  // Holds the workplace that takes the sheet's lock away in one failure case. It belongs to the
  // fixture because its connection has to outlive the lambda that creates it.
  std::unique_ptr<TdmShared> thief;
};

// Cases run one per fresh station, named by their id.
template <typename Case>
std::string CaseName(const std::vector<Case>& cases, size_t i) {
  // The parameter of the suites is an index, so the id gives the test its readable name.
  // GoogleTest wants such names unique and made of letters, digits and underscores only.
  return cases[i].id;
}

// What one save must write, with each row squeezed into a short text: "90/1" is the measured value
// 90 with the gas flag 1, and "2/70" is the factory value 70 under code 2.
struct RoadCase {
  const char* id;
  int columns;
  std::vector<std::string> measured;  // MEE_EREDMENY/MEE_GAZ
  std::vector<std::string> factory;   // ADF code/GYA_ERTEK
};
const std::vector<RoadCase>& RoadCases() {
  // With four columns each of the three measured rows gives one record with gas flag 0. With five
  // columns each gives a second one with flag 1, so three records become six. The factory list is
  // the same in both cases because these values belong to the flag 0 record alone.
  static const std::vector<RoadCase> cases = {
      {"FourColumnsNoGasRows", 4, {"90/0", "9/0", "---/0"}, {"1/85", "2/70", "1/---", "2/---", "1/10-20", "2/4,5"}},
      {"FiveColumnsAGasRowEachDashedAfterDashes",
       5,
       {"90/0", "90/1", "9/0", "---/1", "---/0", "---/1"},
       {"1/85", "2/70", "1/---", "2/---", "1/10-20", "2/4,5"}},
  };
  return cases;
}
class SaveRoad : public Save, public ::testing::WithParamInterface<size_t> {};

TEST_P(SaveRoad, OnAProofSheetWritesTheExactRowsTheGiveOutTheLinksAndTheBill) {
  const RoadCase& c = RoadCases()[GetParam()];
  Prepare(c.columns);
  // The seeds already hold links, so the new ones are told apart by position: everything from this
  // index on was written by the save.
  const size_t linksBefore = Rows<Link>(23).size();
  dm->aNyomtatExecute();
  EXPECT_EQ(std::vector<std::string>{}, infos);
  std::vector<std::string> measured, factory;
  for (const Meresi& m : Rows<Meresi>(22)) {
    EXPECT_EQ(kB100, Field(m.TAN_ID));
    EXPECT_EQ("", Field(m.MUS_ID));
    EXPECT_EQ(1, m.MEE_SIKERES);
    measured.push_back(Field(m.MEE_EREDMENY) + "/" + std::to_string(static_cast<int>(m.MEE_GAZ)));
  }
  for (const Gyari& g : Rows<Gyari>(22)) {
    // The id is a number padded with zeros to 23 characters; atoi cuts it down to the code, so an
    // id ending in 01 reads as 1.
    factory.push_back(std::to_string(std::atoi(Field(g.ADF_ID).c_str())) + "/" + Field(g.GYA_ERTEK));
    // Starts as false, so a factory row whose measurement id matches no record fails just like one
    // that points to a gas record.
    bool pointsToColumn3 = false;
    for (const Meresi& m : Rows<Meresi>(22))
      if (Field(m.MEE_ID) == Field(g.MEE_ID)) pointsToColumn3 = m.MEE_GAZ == 0;
    EXPECT_TRUE(pointsToColumn3) << Field(g.GYA_ERTEK);
  }
  std::vector<std::string> expected = c.measured;
  // Both sides are sorted because the order of the records carries no meaning here. Duplicates
  // still count, so a row written twice makes the lists differ.
  std::sort(expected.begin(), expected.end());
  std::sort(measured.begin(), measured.end());
  EXPECT_EQ(expected, measured);
  expected = c.factory;
  std::sort(expected.begin(), expected.end());
  std::sort(factory.begin(), factory.end());
  EXPECT_EQ(expected, factory);
  std::vector<std::string> visual;
  // Position 21 leaves the last two digits of the 23-character id, so "03=1" is inspection type 3
  // with status 1. This list is not sorted: the rows have to come in the order of the types.
  for (const Szubj& s : Rows<Szubj>(22))
    visual.push_back(Field(s.SVT_ID).substr(21) + "=" + std::to_string(s.SUB_STATUSZ));
  EXPECT_EQ((std::vector<std::string>{"01=1", "03=1", "04=1"}), visual);
  // The certificate completed on its log with the chosen rows.
  const Tanusitvany t = Certificate(kB100);
  EXPECT_EQ("N1", Field(t.NAP_ID));
  EXPECT_EQ(Id(1), Field(t.MIN_ID));
  EXPECT_EQ(Id(1), Field(t.PLASZ_ID));
  EXPECT_EQ(Id(1), Field(t.IGT_ID));
  EXPECT_EQ(123456, t.TAN_KILOMETER);
  EXPECT_EQ(4711, t.TAN_MUNKALAPSZAM);
  // The date is kept as one number, year, month and day. 2008 is a leap year too, so the day stays
  // the 29th.
  EXPECT_EQ(20080229, t.TAN_ERVENYES) << "four years on from 29 February 2004";
  // Sheet and plaque moved to store 5 and linked to the certificate.
  const std::vector<Link> links = Rows<Link>(23);
  ASSERT_EQ(linksBefore + 2, links.size());
  std::vector<std::string> moved;
  // Each new link is followed to its descriptor, where the move to the other store shows.
  // "01@05:B100" reads as article 01, now in store 05, with the number B100; the plaque has
  // article 03 and the number 0.
  for (size_t i = linksBefore; i < links.size(); ++i) {
    EXPECT_EQ(kB100, Field(links[i].TAN_ID));
    Leiro d{};
    issuing_save::Put(d.KEL_ID, Field(links[i].KEL_ID));
    ASSERT_EQ(0, Db().FindRec(23, d, Leiro::kRecNo, Leiro::Fld::KEL_ID));
    moved.push_back(Field(d.CIK_ID).substr(21) + "@" + Field(d.RAK_ID).substr(21) + ":" + Field(d.KEL_EGYAZON));
  }
  EXPECT_EQ((std::vector<std::string>{"01@05:B100", "03@05:0"}), moved);
  EXPECT_EQ((std::vector<std::string>{std::string(kB100)}), recorder.billed);
  EXPECT_EQ(1u, Rows<Head>(22).size());
  // After the commit: preview, receipt, the sheet free, the flag cleared, the page cleared.
  EXPECT_EQ((std::vector<std::string>{std::string(kB100) + " preview"}), recorder.printed);
  EXPECT_EQ((std::vector<std::string>{std::string(kB100) + " second"}), recorder.receipts);
  EXPECT_EQ("", dm->FoglaltIglap);
  // The empty name above only says that the module forgot the sheet; this shows that the lock in
  // the database is gone as well.
  EXPECT_TRUE(OtherCanLock("B100"));
  EXPECT_FALSE(shared->UnsavedData);
  EXPECT_EQ(0, frame->cbNaplo->ItemCount()) << "refreshed for the next vehicle";
  EXPECT_FALSE(shared->IsBusy());
  EXPECT_EQ(0, Db().Depth());
  // The grid's factory limits became the station's own data of the model.
  std::vector<AutoDataSt> lines;
  catalogue->GetDataList("M1", lines, false);
  // Starting from a word that is no value makes an absent line fail with a readable text. The
  // expected 85 is the first factory value of the grid, the "1/85" of the case table.
  std::string ownTemperature = "missing";
  for (const AutoDataSt& line : lines)
    if (line.NameCode == 64) ownTemperature = line.SDataLine;
  EXPECT_EQ("85", ownTemperature);
}
INSTANTIATE_TEST_SUITE_P(Cases, SaveRoad, ::testing::Range<size_t>(0, RoadCases().size()),
                         [](const auto& info) { return CaseName(RoadCases(), info.param); });

class SaveReplacement : public Save, public ::testing::WithParamInterface<bool> {};

TEST_P(SaveReplacement, WithoutTechnicalExaminationGoesIntoTheReplacementLogWithoutStockOrBill) {
  const bool logOpen = GetParam();
  // Without an open replacement log the save has to create one. Giving N3 another type takes the
  // seeded one out of the choice.
  if (!logOpen) {
    Modify<Naplo>(
        22, "N3", [](Naplo& n) { issuing_save::Put(n.NAA_ID, "00000000000000000000002"); }, Naplo::Fld::NAP_ID);
    // A new log's number needs the station's county.
    TTanusitvanyBase::Megyekod county{};
    issuing_save::Put(county.MEK_ID, "M5");
    issuing_save::Put(county.MEK_KOD, "5");
    ASSERT_EQ(0, Db().NewRec(22, county, TTanusitvanyBase::Megyekod::kRecNo));
    // The created number carries the county: code 5 appears as 05 after the P. Both the county and
    // the partner's reference to it must be stored before the page is prepared.
    Modify<TTanusitvanyBase::Partner>(
        21, "P2", [](TTanusitvanyBase::Partner& p) { issuing_save::Put(p.MEK_ID, "M5"); },
        TTanusitvanyBase::Partner::Fld::PAR_ID);
  }
  Prepare(4);
  ASSERT_TRUE(Choose(frame->cbFelulvizsgalatMinositese, "Műszaki vizsga nélkül"));
  // The technical check is skipped for this qualification: a value over its limit passes.
  frame->sgTechnikaiAdatok->SetCells(3, 1, "45");
  // Counts from before the save, since the seeds hold rows in these tables already. The
  // certificate count must grow by one, the log count only if a log had to be created, and the
  // stock tables not at all.
  const size_t certificates = Rows<Tanusitvany>(22).size(), logs = Rows<Naplo>(22).size();
  const size_t links = Rows<Link>(23).size(), descriptors = Rows<Leiro>(23).size();
  dm->aNyomtatExecute();
  EXPECT_EQ(std::vector<std::string>{}, infos);
  ASSERT_EQ(certificates + 1, Rows<Tanusitvany>(22).size());
  EXPECT_EQ(logs + (logOpen ? 0 : 1), Rows<Naplo>(22).size());
  // The new certificate has an id of its own, unlike a save on a proof sheet, which completes the
  // row of B100. The context still holds the id after the save has refreshed the page.
  const std::string id = dm->Context->UjTanusitvanyId;
  const Tanusitvany t = Certificate(id);
  if (logOpen) {
    EXPECT_EQ("N3", Field(t.NAP_ID));
  } else {
    Naplo created{};
    issuing_save::Put(created.NAP_ID, Field(t.NAP_ID));
    ASSERT_EQ(0, Db().FindRec(22, created, Naplo::kRecNo, Naplo::Fld::NAP_ID));
    // The two literals join into one text, P0501232000104.
    EXPECT_EQ(
        "P05012320001"
        "04",
        Field(created.NAP_SZAM));
    EXPECT_EQ(Id(3), Field(created.NAT_ID));
  }
  EXPECT_EQ(Id(3), Field(t.MIN_ID));
  EXPECT_EQ(Id(1), Field(t.IGT_ID)) << "the chosen sheet's article";
  EXPECT_EQ(links, Rows<Link>(23).size());
  EXPECT_EQ(descriptors, Rows<Leiro>(23).size());
  EXPECT_TRUE(recorder.billed.empty());
  // The same numbers as on a proof sheet with four columns: the inspection rows are written
  // although the technical check was skipped.
  EXPECT_EQ(3u, Rows<Meresi>(22).size());
  EXPECT_EQ(6u, Rows<Gyari>(22).size());
  EXPECT_EQ(3u, Rows<Szubj>(22).size());
  EXPECT_EQ((std::vector<std::string>{id + " preview"}), recorder.printed);
}
INSTANTIATE_TEST_SUITE_P(Cases, SaveReplacement, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "LogOpen" : "LogCreated"); });

// One way to spoil a prepared page and the single window it must bring, written as caption, kind
// and text. These checks come before the transaction, in contrast to the failures further down.
struct RefusalCase {
  const char* id;
  std::function<void(Save&)> spoil;
  std::string info;
};
const std::vector<RefusalCase>& RefusalCases() {
  // D1 is an issuer and D3 a clerk, so each is loaded into the role he does not have. The 45 goes
  // into the cell of the first row's measured value and is refused there as too small.
  static const std::vector<RefusalCase> cases = {
      {"AClerkWhoIsAnIssuer", [](Save& t) { t.dm->Context->LoadClerk("D1"); },
       "Tanúsítvány kiadás|Hiba|A kiválasztott ügyintézőnek nincs jogosultsága a folyamat elvégzéséhez!"},
      {"AnIssuerWhoIsAClerk", [](Save& t) { t.dm->Context->LoadIssuer("D3"); },
       "Tanúsítvány kiadás|Hiba|A kiválasztott tanúsítványadónak nincs jogosultsága a folyamat elvégzéséhez!"},
      {"AMeasuredValueOverItsLimit", [](Save& t) { t.frame->sgTechnikaiAdatok->SetCells(3, 1, "45"); },
       "Tanúsítvány kiadás|Hiba|Túl kicsi a mért érték! ( Tipus 1 )"},
  };
  return cases;
}
class SaveRefusal : public Save, public ::testing::WithParamInterface<size_t> {};

TEST_P(SaveRefusal, WritesNothingAndLeavesTheDatabaseFreeWhileItsWindowIsUp) {
  const RefusalCase& c = RefusalCases()[GetParam()];
  Prepare(4);
  c.spoil(*this);
  const size_t before = Written();
  // Another workplace writes while the window is up: no transaction of ours holds it off.
  int otherWrite = -1;
  TdmShared second;
  second.SetConnection(station.Connect(clitest::kAdminName, clitest::kAdminPassword));
  ASSERT_EQ(0, second.GetDbHandler()->OpenDb(22));
  // Runs while the message window is up. If the save already held its write locks at that point,
  // this insert from the second connection could not succeed.
  onInfo = [&] {
    Szubj row{};
    issuing_save::Put(row.SUB_ID, "OTHER");
    otherWrite = second.GetDbHandler()->NewRec(22, row, Szubj::kRecNo);
  };
  // A refusal answers -1, which sets it apart from a save that started and failed with a status
  // such as 10044.
  EXPECT_EQ(-1, dm->Save());
  // The lambda refers to locals of this test, so it must not stay behind in the fixture.
  onInfo = nullptr;
  EXPECT_EQ(std::vector<std::string>{c.info}, infos);
  // The variable began as -1, so 0 proves two things at once: the window did come up, and the
  // write during it went through.
  EXPECT_EQ(0, otherWrite);
  EXPECT_EQ(before + 1, Written()) << "only the other workplace's row";
  EXPECT_EQ("B100", dm->FoglaltIglap);
  EXPECT_FALSE(OtherCanLock("B100"));
  EXPECT_EQ(0, Db().Depth());
}
INSTANTIATE_TEST_SUITE_P(Cases, SaveRefusal, ::testing::Range<size_t>(0, RefusalCases().size()),
                         [](const auto& info) { return CaseName(RefusalCases(), info.param); });

const std::string kWarn = "Tanúsítvány kiadás|Figyelem|";
// A failure inside the save, with all windows it brings in their order. The flag is false only
// where the case itself gives the sheet's lock away.
struct FailureCase {
  const char* id;
  std::function<void(Save&)> spoil;
  std::vector<std::string> infos;
  bool sheetStillOurs = true;
};
const std::vector<FailureCase>& FailureCases() {
  static const std::vector<FailureCase> cases = {
      {"NoRedPlaqueOnHandTheReasonThenThePlaqueSentence",
       [](Save& t) {
         // The colour is looked up by its text, so the case does not depend on the order of the
         // colour list.
         for (int i = 0; i < t.frame->cbPlakettSzin->ItemCount(); ++i)
           if (t.frame->cbPlakettSzin->ItemText(i) == "Piros") t.frame->cbPlakettSzin->SetItemIndex(i);
       },
       {kWarn + "Nincs készleten.", kWarn + "A megfelelő színű plakett nincs készleten, a tanúsítvány nem menthető!"}},
      {"NoSheetCountedInStoreFourTheReasonAlone",
       [](Save& t) {
         dbs::noxkrakt::KESZLET k{};
         issuing_save::Put(k.CIK_ID, Id(1));
         issuing_save::Put(k.RAK_ID, Id(4));
         // The look-up by article and store fills the record that is then deleted, so sheets in
         // store 4 are no longer counted as stock. An ASSERT that fails here only leaves the
         // lambda; the test asks for it afterwards.
         ASSERT_EQ(0, t.Db().FindRec(23, k, dbs::noxkrakt::KESZLET::kRecNo, dbs::noxkrakt::KESZLET::Fld::CIK_RAK));
         ASSERT_EQ(0, t.Db().DelRec(23, k, dbs::noxkrakt::KESZLET::kRecNo, 1));
       },
       {kWarn + "Nincs készleten."}},
      {"BillingFails", [](Save& t) { t.recorder.billCode = 10054; }, {kWarn + "Sikertelen mentés (10054)"}},
      {"AnExceptionOfAnotherFamilyInsideTheBillsLevel",
       [](Save& t) { t.recorder.duringBilling = [] { throw std::runtime_error("Váratlan hiba"); }; },
       {kWarn + "Váratlan hiba"}},
      {"NoSheetChosen",
       [](Save& t) { t.frame->cbIgazololapSzam->SetItemIndex(-1); },
       {kWarn + "Sikertelen mentés (10002)"}},
      {"TheSheetsLockWentToAnotherWorkplaceBeforeTheSave",
       [](Save& t) {
         // The lock is dropped through the context, behind the module's back: the module still
         // names B100 as its own when another workplace takes it. The save must notice this by
         // itself and fails with 10005, the code for a lock held elsewhere.
         t.dm->Context->UnlockSheetCertificate("B100");
         t.thief = std::make_unique<TdmShared>();
         t.thief->SetConnection(t.station.Connect(clitest::kAdminName, clitest::kAdminPassword));
         for (int kind : {21, 22, 23}) ASSERT_EQ(0, t.thief->GetDbHandler()->OpenDb(kind));
         TTanusitvanyBase there(t.thief.get());
         std::string holder;
         ASSERT_EQ(0, there.LockSheetCertificate("B100", holder));
       },
       {kWarn + "Sikertelen mentés (10005)"},
       false},
  };
  return cases;
}
class SaveFailure : public Save, public ::testing::WithParamInterface<size_t> {};

TEST_P(SaveFailure, LeavesNothingTheSheetReservedAndNoPrint) {
  const FailureCase& c = FailureCases()[GetParam()];
  Prepare(4);
  c.spoil(*this);
  // Stops here if an ASSERT inside the case's lambda failed, because the page is then not in the
  // state the case describes.
  if (HasFatalFailure()) return;
  const size_t before = Written();
  // The action is used and not Save itself, since printing follows the save there and its absence
  // can be checked.
  dm->aNyomtatExecute();
  EXPECT_EQ(c.infos, infos);
  ExpectNothingSaved(before);
  if (c.sheetStillOurs) {
    EXPECT_EQ("B100", dm->FoglaltIglap);
    EXPECT_FALSE(OtherCanLock("B100"));
  }
}
INSTANTIATE_TEST_SUITE_P(Cases, SaveFailure, ::testing::Range<size_t>(0, FailureCases().size()),
                         [](const auto& info) { return CaseName(FailureCases(), info.param); });

TEST_F(Save, ThePagesButtonSavesAndShowsThePreview) {
  Prepare(4);
  // A click on a disabled button does nothing, so both the action and the button are checked
  // first; otherwise a missing save would look like a fault of the save.
  ASSERT_TRUE(dm->aNyomtat->Enabled());
  ASSERT_TRUE(frame->bibMent->isEnabled());
  QTest::mouseClick(frame->bibMent, Qt::LeftButton);
  EXPECT_EQ(std::vector<std::string>{}, infos);
  EXPECT_EQ(3u, Rows<Meresi>(22).size());
  EXPECT_EQ((std::vector<std::string>{std::string(kB100) + " preview"}), recorder.printed);
  EXPECT_FALSE(shared->UnsavedData);
}

// While the server is away no save reads a failed person check as a missing right, and no page
// shows the date of a clock it could not read; once it is back the same page saves.
TEST_F(Save, WhileTheServerIsAwayTheSaveSaysSoNotAMissingRightAndAfterItSaves) {
  Prepare(4);
  const size_t before = Written();
  qeltest::CutConnection(connection, true);
  // Two clicks, because the first failed attempt must not leave anything behind that changes the
  // answer to the second.
  for (int click = 1; click <= 2; ++click) {
    SCOPED_TRACE("click " + std::to_string(click));
    infos.clear();
    vcl::MessageBoxService::Instance().Reset();
    QTest::mouseClick(frame->bibMent, Qt::LeftButton);
    std::string told;
    // The message may come through either kind of window, so both lists are joined into one text
    // before it is searched.
    for (const std::string& info : infos) told += info + "\n";
    for (const vcl::MessageBoxRecord& box : Boxes()) told += box.caption + "|" + box.text + "\n";
    EXPECT_NE(std::string::npos, told.find("Hibás kapcsolat!")) << told;
    EXPECT_EQ(std::string::npos, told.find("jogosultsága")) << told;
    EXPECT_TRUE(recorder.printed.empty());
  }
  // The server's own clock, which cannot be read now.
  DbHandler::SetServerClock(nullptr);
  // An unset TDateTime is day zero, 30 December 1899. The page must show its empty date pattern
  // for it and not that day.
  TDateTime now;
  EXPECT_NE(0, shared->GetServerDateTime(now));
  EXPECT_EQ("__.__.__", certificate_page::DateText(now)) << "no 1899.12.30";
  // The clock is static and so shared by the whole process. It has to be put back before the next
  // save, whose dates depend on it.
  DbHandler::SetServerClock(issuing_page::LeapDayClock);
  qeltest::CutConnection(connection, false);
  infos.clear();
  // The rows can be counted again only now that the connection is back. The click after it works
  // on the page as it was, with nothing entered anew.
  EXPECT_EQ(before, Written()) << "nothing was saved meanwhile";
  QTest::mouseClick(frame->bibMent, Qt::LeftButton);
  EXPECT_EQ(std::vector<std::string>{}, infos);
  EXPECT_EQ((std::vector<std::string>{std::string(kB100) + " preview"}), recorder.printed);
  EXPECT_EQ(3u, Rows<Meresi>(22).size());
}

TEST_F(Save, AFailingReceiptKeepsTheCertificateAndStillRefreshes) {
  Prepare(4);
  // The receipt comes after the commit, so its failure can only be reported: the rows stay, the
  // flag is cleared and the page is emptied as after a full success.
  recorder.receiptCode = 10002;
  dm->aNyomtatExecute();
  EXPECT_EQ(std::vector<std::string>{"Tanúsítvány kiadás|Hiba|Nincs nyomtató"}, infos);
  EXPECT_EQ(3u, Rows<Meresi>(22).size());
  EXPECT_EQ(1u, recorder.receipts.size());
  EXPECT_FALSE(shared->UnsavedData);
  EXPECT_EQ(0, frame->cbNaplo->ItemCount());
}

TEST_F(Save, AnExceptionOfAnotherFamilyRollsBackEveryLevelWithItsOwnStatus) {
  Prepare(4);
  recorder.duringBilling = [] { throw std::runtime_error("Váratlan hiba"); };
  const size_t before = Written();
  // Save is called directly because only it returns the status. The exception is thrown inside the
  // billing, one level deeper than the save's own transaction, so depth 0 shows that both levels
  // were closed.
  EXPECT_EQ(10044, dm->Save());
  EXPECT_EQ(0, Db().Depth());
  EXPECT_EQ(before, Written());
  EXPECT_EQ(std::vector<std::string>{"Tanúsítvány kiadás|Figyelem|Váratlan hiba"}, infos);
  EXPECT_EQ("B100", dm->FoglaltIglap);
}

TEST_F(Save, WithoutTheRightTheActionIsDisabledAndItsExecuteRefuses) {
  // The set holds the rights of the user; 25, the one that printing needs, is left out. It is set
  // before the page is filled because the state of the actions is worked out from it.
  held = {23, 24};
  Prepare(4);
  EXPECT_FALSE(dm->aNyomtat->Enabled());
  dm->UpdateSaveActions(true);
  EXPECT_FALSE(dm->aNyomtat->Enabled());
  const size_t before = Written();
  // Both actions are run although one is disabled: a disabled button alone does not stop a direct
  // call, so the refusal must sit in the actions too.
  dm->aNyomtatExecute();
  dm->aMentExecute();
  EXPECT_EQ(before, Written());
  EXPECT_TRUE(recorder.printed.empty());
  EXPECT_EQ("B100", dm->FoglaltIglap);
}

TEST_F(Save, WithoutPrintOrBillingBothSaveActionsStayHidden) {
  EXPECT_TRUE(dm->aNyomtat->Visible());
  IssuingServices partial = issuing_save::RecordingServices(shared.get(), recorder);
  // One missing service is enough to hide both save actions, and SetServices works this out at
  // once. The receipt print is the counterexample: without it the page still saves, and
  // PrintReceipt answers 0 so that nothing is reported as a failure.
  partial.RecordInvoice = nullptr;
  dm->SetServices(partial);
  EXPECT_FALSE(dm->aNyomtat->Visible());
  EXPECT_FALSE(dm->aMent->Visible());
  partial = issuing_save::RecordingServices(shared.get(), recorder);
  partial.PrintForCertificate = nullptr;
  dm->SetServices(partial);
  EXPECT_TRUE(dm->aNyomtat->Visible()) << "a missing receipt print hides nothing";
  // And prints nothing, answering 0.
  EXPECT_EQ(0, dm->PrintReceipt(kB100));
  EXPECT_TRUE(recorder.receipts.empty());
}

TEST_F(Save, TheTransactionTakesTheTwentyWriteLocksInOrder) {
  const std::vector<Lockstruct> locks = TdmTanusitvanyKiadas::SaveLocks();
  // The size is asserted first because positions 13 and 19 are read below. The order counts as
  // much as the content: workplaces that take the same locks in the same order cannot end up
  // waiting for each other.
  ASSERT_EQ(20u, locks.size());
  EXPECT_EQ(22, locks[0].db);
  EXPECT_EQ(10027, locks[0].recNo);
  EXPECT_EQ(21, locks[13].db);
  EXPECT_EQ(10023, locks[13].recNo);
  EXPECT_EQ(10031, locks[19].recNo);
  for (const Lockstruct& l : locks) EXPECT_EQ('w', l.mode);
}

}  // namespace issuing_save_test
