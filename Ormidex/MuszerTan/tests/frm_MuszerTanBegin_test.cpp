// Starting a measurement on frame 0 of the demo station: the vehicle picked, kind A1 prepared,
// the visual checks passed, then the start pressed with a measurement callback that re-enters
// the library's exports as a measuring program does; the boxes recorded, the station read back.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QTabWidget>

#include "DbIds/FixedIds.h"
#include "FlowFrame.h"
#include "MuszerTanRules.h"
#include "Ormidex/KvqHost.h"
#include "QelCliStl/FncLoader.h"
#include "QelDbApi/QelDbFunctions.h"
#include "Vcl/StringGrid.h"

namespace {

using muszertanflow::FlowFrame;

// What the measuring program does inside the callback: the test's own steps.
struct Program {
  // Its result goes back to the library as the callback's answer; left empty, the callback answers
  // 0.
  std::function<int32_t(const std::string& meresId)> measure;
  // One id for each start that reached the callback, in order. A test takes back() for the row
  // just measured, since the map's own id is empty or another one once the row has been closed.
  std::vector<std::string> ids;
};

// A plain function, since the library takes a function pointer and a user pointer; the Program
// comes back through userData and must live as long as the registration. The id is noted before
// the steps run, so it is recorded whatever they answer.
int32_t MeasureCallback(const char* meresId, void* userData) {
  auto* program = static_cast<Program*>(userData);
  program->ids.push_back(meresId);
  return program->measure ? program->measure(meresId) : 0;
}

// Hands back the export's code unchecked: a callback may ignore it, expect KVQ_OK, or expect a
// refusal such as KVQ_FIELD_FAILED.
int32_t Set(const std::string& id, const char* field, const char* value) {
  return KVQ_SetTanusitvanyField(id.c_str(), field, value);
}

// The text belongs to the library, so it is copied before KVQ_NoxFree gives it back. A failed read
// gives "<hiba>", which keeps it apart from a field that is merely empty.
std::string Get(const char* field) {
  char* value = nullptr;
  if (KVQ_GetTanusitvanyField(0, field, &value) != KVQ_OK) return "<hiba>";
  std::string text(value);
  KVQ_NoxFree(value);
  return text;
}

// The function is looked up in the loaded database module at run time, and -1 means the module
// does not export it. The tests arm it with nth 1 just before a start and call it with 0, 0
// afterwards.
[[maybe_unused]] int32_t FailNthWrite(int32_t connection, int32_t nth, int32_t code) {
  auto fn = reinterpret_cast<QelDbFn_FailNthWrite*>(::dlsym(FncLoader::Instance().module, "QelDbFailNthWrite"));
  return fn == nullptr ? -1 : fn(connection, nth, code);
}

class MeasurementStart : public FlowFrame {
public:
  void SetUp() override {
    FlowFrame::SetUp();
    // A fatal assertion in the base SetUp only leaves that function, so without this check the
    // preparation would go on with a frame that may be missing.
    if (HasFatalFailure()) return;
    // The start time becomes a fixed text: 1614676830 is 09:20:30 UTC on 2 March 2021, and the
    // tests expect "2021.03.02. 10:20:30", one hour ahead of UTC.
    TfrmMuszerTan::SetWorkstationClock([] { return std::time_t{1614676830}; });
    // The instrument's remark fields, which the demo's A1 lacks.
    for (const auto& [an, field] : {std::pair{"00000000000000000000992", "N_MEGJEGYZES_MUSZERES"},
                                    std::pair{"00000000000000000000993", "G_MEGJEGYZES_MUSZERES"}}) {
      // A field needs its name, its place in the kind and its entry among the certificate fields,
      // hence three rows for each. They go in before kind A1 is prepared.
      kindtest::Add(Db("NOXKMUSZER"), "ADAT_NEVEK", {{"AN_ID", an}, {"AN_CAPTION", field}});
      kindtest::Add(Db("NOXKMUSZER"), "TANF_ADATOK",
                    {{"TAF_ID", muszertanflow::kKindA1}, {"AN_ID", an}, {"MTM_NAME", field}});
      kindtest::Add(Db("NOXKNAPLO"), "MUSZERTAN_MEZOK", {{"MTM_NAME", field}});
    }
    PrepareA1();
    PassVisualChecks();
    // Both lists need a choice, because the start is not offered while either of them stands at
    // -1.
    Choose(f->cbVakuum, 0);
    Choose(f->cbFHP, 0);
    // The least a program has to do for a passable test: write the measurement's internal id and
    // answer 0. Tests that need more replace this function before they press.
    program.measure = [](const std::string& id) {
      Set(id, "BELSO_MERESAZON", "N-1");
      return 0;
    };
    // The library now holds a pointer into this fixture, which is why TearDown takes the callback
    // away before anything else.
    KVQ_SetMuszerCallbackFn(MeasureCallback, &program);
  }
  void TearDown() override {
    KVQ_SetMuszerCallbackFn(nullptr, nullptr);
    // The clock is set on the class and not on one frame, so it is taken off here to keep the
    // fixed time out of later tests.
    TfrmMuszerTan::SetWorkstationClock(nullptr);
    FlowFrame::TearDown();
  }
  // Calls the action's handlers directly instead of clicking, the update first so that the
  // action's state is current. The callback runs inside aBeginExecute, so its effects can be
  // checked as soon as this returns.
  void Press() {
    f->aBeginUpdate();
    f->aBeginExecute();
  }
  Program program;
};

// The counterpart of FailNthWrite for reads, with the same -1 when the module lacks the function
// and the same 0, 0 call after use.
int32_t FailNthRead(int32_t connection, int32_t nth, int32_t code) {
  auto fn = reinterpret_cast<QelDbFn_FailNthRead*>(::dlsym(FncLoader::Instance().module, "QelDbFailNthRead"));
  return fn == nullptr ? -1 : fn(connection, nth, code);
}

// The grid holds the text in some cell.
bool GridShows(const vcl::TStringGrid* grid, const std::string& text) {
  // Indexes start at 0, so heading cells are searched too, and a cell that only contains the text
  // as a part counts as a hit.
  for (int c = 0; c < grid->ColCount(); ++c)
    for (int r = 0; r < grid->RowCount(); ++r)
      if (grid->Cells(c, r).find(text) != std::string::npos) return true;
  return false;
}

TEST_F(MeasurementStart, IsOfferedOnTheMeasuringPageOnceAModeSetIsChosenEachComboByItsOwnVisibility) {
  struct Case {
    const char* name;
    std::function<void(MeasurementStart*)> change;
    bool enabled;
  } const cases[] = {
      {"ignition mode and place", [](MeasurementStart*) {}, true},
      {"only the ignition mode", [](MeasurementStart* t) { t->f->cbFHP->SetItemIndex(-1); }, false},
      {"the measuring tab hidden",
       [](MeasurementStart* t) {
         t->f->PageControl1->setTabVisible(t->f->PageControl1->indexOf(t->f->tsMuszer), false);
       },
       false},
      {"the combos inside a hidden group", [](MeasurementStart* t) { t->f->gbVakuum->hide(); }, true},
      {"the combos themselves hidden", [](MeasurementStart* t) { t->f->cbVakuum->hide(); }, false},
  };
  // Each round first restores everything an earlier case may have changed. The two hidden cases
  // differ on purpose: hiding the group leaves the lists' own hidden flag unset and the start
  // stays offered, while hiding a list itself withdraws it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    f->PageControl1->setTabVisible(f->PageControl1->indexOf(f->tsMuszer), true);
    f->gbVakuum->show();
    f->cbVakuum->show();
    f->cbVakuum->SetItemIndex(0);
    f->cbFHP->SetItemIndex(0);
    c.change(this);
    f->aBeginUpdate();
    EXPECT_EQ(c.enabled, f->aBegin->Enabled());
  }
}

TEST_F(MeasurementStart, AFirstStartOpensAndLocksTheRowStampsItAndHandsItsIdToTheHost) {
  std::string seenInside;
  program.measure = [&](const std::string& id) {
    // Read from within the callback, which shows that the start time is already in the map before
    // the program begins to measure.
    seenInside = Get("MERES_KEZDET");
    EXPECT_EQ(KVQ_OK, Set(id, "BELSO_MERESAZON", "N-1"));
    // The normal remark is written but empty, so the remark box must leave out its heading as well
    // and show the gas part alone.
    EXPECT_EQ(KVQ_OK, Set(id, "N_MEGJEGYZES_MUSZERES", ""));
    EXPECT_EQ(KVQ_OK, Set(id, "G_MEGJEGYZES_MUSZERES", "gaz megjegyzes"));
    return 0;
  };
  Press();
  EXPECT_TRUE(TakeBoxes().empty());
  const std::string mttId = f->FMuszMap.GetMeresId();
  ASSERT_EQ(1u, program.ids.size());
  EXPECT_EQ(mttId, program.ids[0]);
  EXPECT_EQ(23u, mttId.size());
  // TestRow gives the row's state, a bar and its final result. The state is 0 for an open test, 1
  // for a closed one and 2 for an interrupted one.
  EXPECT_EQ("0", TestRow(mttId).substr(0, 1));
  // The row cannot be locked from the station's side because the frame keeps its lock after the
  // callback has returned, until the test is closed or dropped.
  EXPECT_FALSE(frame4test::Lockable(host.station, "MUSZER_TANUSITVANY", DbHandler::RecordCounter(mttId)));
  EXPECT_EQ("2021.03.02. 10:20:30", seenInside);
  EXPECT_EQ("2021.03.02. 10:20:30", Map("MERES_KEZDET"));
  EXPECT_TRUE(f->FCanSaveAsPassed);
  // Only a gas remark: its heading, the remark and an empty line.
  EXPECT_EQ("Gázos ---\ngaz megjegyzes\n\n", vcl::FromQt(f->mMuszeresMegjegyzes->toPlainText()));
}

TEST_F(MeasurementStart, StopsAtEachFailedStepWithItsTextAndCallsNoCallback) {
  struct Case {
    const char* name;
    std::function<void(MeasurementStart*)> prepare;
    std::string box;  // empty: none
    bool stamped;     // the opening was reached
  };
  const Case cases[] = {
      {"no callback", [](MeasurementStart*) { KVQ_SetMuszerCallbackFn(nullptr, nullptr); }, "", false},
      {"no callback, the ignition rule failing",
       [](MeasurementStart* t) {
         // Together with the case before it this fixes the order of the checks: a missing callback
         // alone stops silently, yet the ignition rule still shows its box, so the rule is judged
         // first.
         KVQ_SetMuszerCallbackFn(nullptr, nullptr);
         t->Choose(t->f->cbVakuum, 2);
       },
       "Nem mérhető alapelőgyújtás mérési mód esetén az alapelőgyújtás helye sem mérhető!", false},
      {"a required field empty",
       [](MeasurementStart* t) {
         std::string err;
         t->f->FMuszMap.SetValue("RENDSZAM", "", &err);
       },
       "Hiányzó RENDSZAM adat!", false},
      {"the row's id not made", [](MeasurementStart* t) { FailNthWrite(t->host.connection, 1, 10011); },
       "A mérési tanúsítvány egyedi azonosítójának létrehozása nem sikerült.", true},
      {"the rows not read", [](MeasurementStart* t) { FailNthRead(t->host.connection, 1, 10011); },
       "Hiba a hiba kódja:10011", true},
  };
  // Kept because one case empties the plate, and every round has to start with the required field
  // filled.
  const std::string plate = Map("RENDSZAM");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    program.ids.clear();
    Choose(f->cbVakuum, 0);
    std::string err;
    f->FMuszMap.SetValue("RENDSZAM", plate, &err);
    // Emptied in each round, otherwise a stamp left by an earlier case would hide whether this
    // start got as far as stamping.
    f->FMuszMap.SetValue("MERES_KEZDET", "", &err);
    KVQ_SetMuszerCallbackFn(MeasureCallback, &program);
    const int rows = Rows("NOXKNAPLO", "MUSZER_TANUSITVANY");
    c.prepare(this);
    Press();
    // Both failures are disarmed before anything is read back, or one that has not struck yet
    // could hit the row count below.
    FailNthWrite(host.connection, 0, 0);
    FailNthRead(host.connection, 0, 0);
    const std::vector<std::string> boxes = TakeBoxes();
    if (c.box.empty()) {
      EXPECT_TRUE(boxes.empty());
    } else {
      EXPECT_EQ(std::vector<std::string>{c.box}, boxes);
    }
    EXPECT_TRUE(program.ids.empty());
    // A start that fails leaves no row behind, even when the failure comes while the row is being
    // opened.
    EXPECT_EQ(rows, Rows("NOXKNAPLO", "MUSZER_TANUSITVANY"));
    EXPECT_FALSE(f->FCanSaveAsPassed);
    EXPECT_TRUE(QApplication::overrideCursor() == nullptr);
    // The stamp is set before the database work, so the two cases with an injected failure keep
    // the time, while those stopped by the earlier checks leave the field empty.
    EXPECT_EQ(c.stamped ? "2021.03.02. 10:20:30" : "", Map("MERES_KEZDET"));
  }
}

TEST_F(MeasurementStart, ARowInUseElsewhereStopsTheStart) {
  // Another workplace holds the vehicle's open row.
  const std::string mttId = "00000000000000000000777";
  muszertanflow::OpenRowHolder other(host.station);
  ASSERT_TRUE(other.open);
  // The held row has an id of its own, different from any the frame would make; it blocks the
  // start because it is an open row of the same vehicle.
  ASSERT_TRUE(other.Hold(mttId));
  Press();
  EXPECT_EQ(std::vector<std::string>{"A mérési tanúsítvány már használatban van."}, TakeBoxes());
  EXPECT_TRUE(program.ids.empty());
  EXPECT_FALSE(f->FCanSaveAsPassed);
  other.Release(mttId);
}

TEST_F(MeasurementStart, TheCallbacksAnswerDecidesTheVerdict) {
  struct Case {
    const char* name;
    std::function<int32_t(const std::string&)> measure;
    std::vector<std::string> boxes;
    bool interrupted;
    bool canPass;
  };
  const Case cases[] = {
      {"measured",
       [](const std::string& id) {
         Set(id, "BELSO_MERESAZON", "N-1");
         Set(id, "N_CO", "1,5");
         return 0;
       },
       {},
       false,
       true},
      {"interrupted by the host", [](const std::string&) { return 1; }, {}, true, false},
      {"measured, not to pass",
       [](const std::string& id) {
         Set(id, "BELSO_MERESAZON", "N-1");
         Set(id, "N_CO", "1,5");
         return 3;
       },
       {"A tanúsítvány megfeleltként nem menthető. A hiba oka a megjegyzésben került rögzítésre."},
       false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    program.measure = c.measure;
    // A marker that no measurement writes; if it is gone after the start, the grid was really
    // filled anew and not just left as it was.
    f->qelsgAlap->SetCells(1, 1, "regi");
    Press();
    EXPECT_EQ(c.boxes, TakeBoxes());
    EXPECT_EQ(c.canPass, f->FCanSaveAsPassed);
    if (c.interrupted) {
      // An interrupted start empties the map and gives up the vehicle's lock as well; FVehicleLock
      // is -1 when none is held.
      EXPECT_TRUE(f->FMuszMap.GetMeresId().empty());
      EXPECT_EQ(-1, f->FVehicleLock);
      return;  // the frame is empty now
    }
    EXPECT_FALSE(GridShows(f->qelsgAlap, "regi")) << "the grids are filled again";
  }
}

TEST_F(MeasurementStart, AnInstrumentTheRegisterRefusesEndsTheTestWithTheReason) {
  program.measure = [](const std::string& id) {
    Set(id, "BELSO_MERESAZON", "N-1");
    // The program still answers 0 after the refusal, so it is the refused serial number,
    // remembered by the frame, that ends the test and not the callback's answer.
    EXPECT_EQ(KVQ_FIELD_FAILED, Set(id, "MUSZER_GYARISZAM", "NINCS-ILYEN"));
    return 0;
  };
  Press();
  const std::vector<std::string> boxes = TakeBoxes();
  ASSERT_FALSE(boxes.empty());
  const std::string lead =
      "A mérés nem regisztrált műszerrel történt!\r\nEllenőrizze a műszeradatokat!\r\nMérés megszakítva.\r\nHiba oka: ";
  EXPECT_EQ(lead, boxes[0].substr(0, lead.size()));
  EXPECT_GT(boxes[0].size(), lead.size()) << "the model's reason follows";
  EXPECT_TRUE(f->FMuszMap.GetMeresId().empty());
  EXPECT_FALSE(f->FCanSaveAsPassed);
}

TEST_F(MeasurementStart, InsideTheCallbackTheFieldExportsWorkAndTheFrameCannotBeTornDown) {
  std::string dump;
  program.measure = [&](const std::string& id) {
    EXPECT_EQ(KVQ_OK, Set(id, "BELSO_MERESAZON", "N-1"));
    EXPECT_EQ(KVQ_OK, Set(id, "IGAZOLOLAP_SZAM", "IG-1"));
    EXPECT_EQ("IG-1", Get("IGAZOLOLAP_SZAM"));
    // Set during the callback and checked after the start, so the mark has to outlive the refresh
    // that follows the measurement.
    EXPECT_EQ(KVQ_OK, KVQ_SetHashMark("RENDSZAM", 1));
    char* text = nullptr;
    EXPECT_EQ(KVQ_OK, KVQ_Dump(&text));
    // EXPECT does not stop the callback, so a failed dump may leave the pointer null, and a
    // std::string cannot be made from null. The copy is taken before the library's text is freed.
    if (text != nullptr) dump = text;
    EXPECT_EQ(KVQ_OK, KVQ_NoxFree(text));
    // Both calls are refused with 4 while the callback runs, since the frame's own start is still
    // on the call stack and would return into a destroyed or hidden frame.
    EXPECT_EQ(4, KVQ_DeInit());
    EXPECT_EQ(4, KVQ_HideFrame(KVQ_FRAME_MUSZERTAN));
    return 0;
  };
  Press();
  EXPECT_TRUE(TakeBoxes().empty());
  EXPECT_EQ(f, MuszerTanFrame());
  EXPECT_FALSE(f->isHidden());
  EXPECT_TRUE(f->FCanSaveAsPassed);
  EXPECT_TRUE(f->FMuszMap.IsHashMarked("RENDSZAM"));
  EXPECT_NE(std::string::npos, dump.find("IG-1"));
}

// The whole way of a passing A1 test: what the program measured judged, then saved as passed.
TEST_F(MeasurementStart, AMeasuredA1TestWithinItsLimitsIsSavedAsPassed) {
  const int notMeasurable = 2;  // "Nem mérhető" in both ignition lists
  // The choice is made in both lists because "Nem mérhető" for the ignition mode alone is stopped
  // by the ignition rule before the callback is reached.
  Choose(f->cbVakuum, notMeasurable);
  Choose(f->cbFHP, notMeasurable);
  // The answer is the code of the last write, so a refused ignition place would not pass for a
  // finished measurement. The numbers are written with a decimal comma.
  program.measure = [](const std::string& id) {
    Set(id, "MUSZER_GYARISZAM", muszertanflow::kDemoInstrument.c_str());
    Set(id, "BELSO_MERESAZON", "N-1");
    Set(id, "N_CO", "0,12");
    Set(id, "G_FUST", "0,5");
    // The place the instrument found, as the clerk chose it.
    return Set(id, "N_ALAPELOGYUJTAS_FHP_MUSZERES_ID", Get("ALAPELOGYUJTAS_FHP_ID").c_str());
  };
  Press();
  EXPECT_TRUE(TakeBoxes().empty());
  ASSERT_TRUE(f->FCanSaveAsPassed);
  // The answer is queued beforehand because aCloseExecute asks its question and waits for the
  // reply before it returns.
  Boxes().Script({vcl::IDYES});
  f->aCloseExecute();
  EXPECT_EQ(std::vector<std::string>{"Biztosan lezárja a mérést?"}, TakeBoxes());
  EXPECT_EQ(std::string("1|") + ids::noxkmuszer::VEGEREDMENY::kPassed, TestRow(program.ids.back()));
  EXPECT_TRUE(f->FMuszMap.GetMeresId().empty());
}

TEST_F(MeasurementStart, ARepeatedStartStoresTheEarlierMeasurementAsInterruptedOnTheSameRow) {
  Press();
  ASSERT_TRUE(TakeBoxes().empty());
  const std::string mttId = f->FMuszMap.GetMeresId();
  const long counter = SiteCounter();
  // Typed into the box only and not into the map; the callback then reads it through the export,
  // which shows that the start carries the box's text over before measuring.
  f->mMegjegyzes->setPlainText("ujra");
  std::string remarkInside;
  program.measure = [&](const std::string& id) {
    remarkInside = Get("MEGJEGYZES");
    Set(id, "BELSO_MERESAZON", "N-2");
    return 0;
  };
  Press();
  EXPECT_TRUE(TakeBoxes().empty());
  ASSERT_EQ(2u, program.ids.size());
  EXPECT_EQ(mttId, program.ids[1]);
  EXPECT_EQ(mttId, f->FMuszMap.GetMeresId());
  EXPECT_NE(counter, SiteCounter()) << "a new number was taken";
  EXPECT_FALSE(Map("SORSZAM").empty());
  // rfind with position 0 is a test for the beginning of the text; more may follow the clerk's own
  // remark.
  EXPECT_EQ(0u, remarkInside.rfind("ujra", 0)) << remarkInside;
  EXPECT_TRUE(f->FCanSaveAsPassed);
}

}  // namespace

namespace {

using muszertanflow::FlowFrame;

// Serves in two places: as the value of a failed communication or lamp result, and as the final
// result of a test saved as failed, where TestRow reads "1|" followed by this id.
constexpr const char* kFailing = "00000000000000000000003";
constexpr const char* kKindA4 = "00000000000000000000004";

// An A4 test prepared and its start pressed; the callback writes the table's values.
class A4Start : public FlowFrame {
public:
  void SetUp() override {
    FlowFrame::SetUp();
    if (HasFatalFailure()) return;
    // The OBD communication results, which the demo's A4 lacks.
    for (const auto& [an, field] : {std::pair{"00000000000000000000990", "N_KOMMUNIKACIO_RENDBEN_ID"},
                                    std::pair{"00000000000000000000991", "G_KOMMUNIKACIO_RENDBEN_ID"}}) {
      // The fields are added to A3 as well as A4, because a Yes to the OBD question moves the data
      // on to an A3 test.
      kindtest::Add(Db("NOXKMUSZER"), "ADAT_NEVEK", {{"AN_ID", an}, {"AN_CAPTION", field}});
      for (const char* kind : {kKindA4, ids::noxkmuszer::TAN_FAJTA::kA3})
        kindtest::Add(Db("NOXKMUSZER"), "TANF_ADATOK", {{"TAF_ID", kind}, {"AN_ID", an}, {"MTM_NAME", field}});
      kindtest::Add(Db("NOXKNAPLO"), "MUSZERTAN_MEZOK", {{"MTM_NAME", field}});
    }
    Prepare();
    KVQ_SetMuszerCallbackFn(MeasureCallback, &program);
  }
  // The demo car on a fresh A4 test whose visual checks passed.
  void Prepare() {
    // Kept apart from SetUp so that a test can call it again after a start has closed the row and
    // emptied the frame. The vehicle comes first, then the issuer, then the kind.
    Pick(muszertanflow::kCar);
    Choose(f->cbTanAdo, 0);
    // The list's items carry keys and FCertificateKinds maps a key to the kind's id, so the
    // position is found through both. If the kind is not offered it stays -1, and the check of
    // FTafId below stops the preparation.
    int item = -1;
    for (const auto& [key, tafId] : f->FCertificateKinds)
      for (int i = 0; i < f->cbTanFajta->ItemCount(); ++i)
        if (tafId == kKindA4 && f->cbTanFajta->ItemObject(i) == key) item = i;
    Choose(f->cbTanFajta, item);
    ASSERT_EQ(kKindA4, f->FTafId);
    QTest::keyClicks(f->meGjKmSzamlalo, "123456");
    Choose(f->cbDbAzon, 0);
    Choose(f->cbA4LambdaSzonda, 0);
    ASSERT_TRUE(TabShown(f->tsSzubjektiv));
    PassVisualChecks();
  }
  void TearDown() override {
    KVQ_SetMuszerCallbackFn(nullptr, nullptr);
    FlowFrame::TearDown();
  }
  // The OBD question answered, the remark the map holds at that moment kept.
  void AnswerObdQuestion(int answer) {
    // Only the box titled "Kérdés" gets the given answer, others get OK. The remark is read while
    // the question is open, because after a No the map is emptied and it could no longer be seen.
    Boxes().SetAnswerer([this, answer](const vcl::MessageBoxRecord& box) {
      if (box.caption != "Kérdés") return vcl::IDOK;
      remarkAtQuestion = Map("MEGJEGYZES");
      return answer;
    });
  }
  std::string remarkAtQuestion;
  // The instrument's serial is written first unless `serial` is false.
  void Press(std::vector<std::pair<const char*, const char*>> values, bool serial = true) {
    // The values are captured by copy, since the function stays stored in the program after Press
    // has returned and its arguments are gone.
    program.measure = [values, serial](const std::string& id) {
      if (serial) {
        EXPECT_EQ(KVQ_OK, Set(id, "MUSZER_GYARISZAM", muszertanflow::kDemoInstrument.c_str()));
      }
      // Written in the order given, and each one must be accepted: a failing result is a valid
      // value, and it is the frame that judges it after the callback.
      for (const auto& [field, value] : values) EXPECT_EQ(KVQ_OK, Set(id, field, value)) << field;
      return 0;
    };
    f->aBeginUpdate();
    f->aBeginExecute();
  }
  Program program;
};

const char* const kObdQuestion =
    "Nincs kommunikáció az OBD rendszerrel, ezért a mérés nem folytatható.\r\nÁt kíván állni A3-as tanúsítvány "
    "szerinti mérésre?";
// The first line of the question, which is also what the frame puts at the head of the remark.
const char* const kObdText = "Nincs kommunikáció az OBD rendszerrel, ezért a mérés nem folytatható.\r\n";

using Values = std::vector<std::pair<const char*, const char*>>;

TEST_F(A4Start, TheObdCommunicationCountsOnlyWithItsMeasurementAndNoSavesTheTestAsFailed) {
  struct Case {
    const char* name;
    Values values;
    bool asks;
  };
  // A result counts only beside the internal id of its own measurement: N_ results need
  // BELSO_MERESAZON and G_ results BELSO_MERESAZON_GAZOS. The last case has only the gas id, so
  // its failing normal result raises no question.
  const Case cases[] = {
      {"a failing normal value", {{"BELSO_MERESAZON", "N-1"}, {"N_KOMMUNIKACIO_RENDBEN_ID", kFailing}}, true},
      {"a failing gas value alone",
       {{"BELSO_MERESAZON", "N-1"}, {"BELSO_MERESAZON_GAZOS", "G-1"}, {"G_KOMMUNIKACIO_RENDBEN_ID", kFailing}},
       true},
      {"a failing normal value without the normal id",
       {{"BELSO_MERESAZON_GAZOS", "G-1"}, {"N_KOMMUNIKACIO_RENDBEN_ID", kFailing}},
       false},
  };
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp has prepared the first round; later ones need a new test because the No answer closed
    // the row. An assertion failing in Prepare returns only from there, hence the check that
    // follows.
    if (!first) Prepare();
    first = false;
    if (HasFatalFailure()) return;
    f->mMegjegyzes->setPlainText("sajat");
    remarkAtQuestion.clear();
    AnswerObdQuestion(vcl::IDNO);
    Press(c.values);
    const std::string mttId = f->FMuszMap.GetMeresId();
    const std::vector<std::string> boxes = TakeBoxes();
    if (!c.asks) {
      EXPECT_TRUE(boxes.empty());
      EXPECT_TRUE(f->FCanSaveAsPassed);
      EXPECT_EQ("0", TestRow(mttId).substr(0, 1));
      continue;
    }
    EXPECT_EQ(std::vector<std::string>{kObdQuestion}, boxes);
    EXPECT_TRUE(f->FMuszMap.GetMeresId().empty()) << "the frame is emptied";
    ASSERT_FALSE(program.ids.empty());
    const std::string closed = program.ids.back();
    EXPECT_EQ(std::string("1|") + kFailing, TestRow(closed));
    // The frame puts its own line before the clerk's text and ends that text with a line break:
    // "sajat" is kept below the OBD line as "sajat\r\n".
    EXPECT_EQ(std::string(kObdText) + "sajat\r\n", remarkAtQuestion);
  }
}

TEST_F(A4Start, AFailingMilResultSavesTheTestAsFailed) {
  const char* const fields[] = {"N_MIL_LAMPA_SZEMRE_ID", "G_MIL_LAMPA_SZEMRE_ID", "N_MIL_LAMPA_SZAB_ID",
                                "G_MIL_LAMPA_SZAB_ID",   "N_MIL_LAMPA_STAT_ID",   "G_MIL_LAMPA_STAT_ID"};
  bool first = true;
  for (const char* field : fields) {
    SCOPED_TRACE(field);
    if (!first) Prepare();
    first = false;
    if (HasFatalFailure()) return;
    // Both internal ids are written each time, so the normal and the gas fields are all judged,
    // and a single failing one among the six is enough to close the test.
    Press({{"BELSO_MERESAZON", "N-1"}, {"BELSO_MERESAZON_GAZOS", "G-1"}, {field, kFailing}});
    EXPECT_EQ(std::vector<std::string>{"A MIL lámpa mérése sikertelen. Mérés mentése nem megfeleltként."}, TakeBoxes());
    ASSERT_FALSE(program.ids.empty());
    EXPECT_EQ(std::string("1|") + kFailing, TestRow(program.ids.back()));
    EXPECT_TRUE(f->FMuszMap.GetMeresId().empty());
  }
}

TEST_F(A4Start, AFaultMemoryWithEntriesKeepsTheTestOpenButNotPassable) {
  struct Case {
    const char* name;
    Values values;
    std::string text;
  };
  const Case cases[] = {
      {"normal only",
       {{"BELSO_MERESAZON", "N-1"}, {"N_HIBATAROLO_DB", "2"}},
       "A normál hibatároló nem üres! A mérés megfeleltként nem menthető.\r\n"},
      {"both",
       {{"BELSO_MERESAZON", "N-1"},
        {"BELSO_MERESAZON_GAZOS", "G-1"},
        {"N_HIBATAROLO_DB", "1"},
        {"G_HIBATAROLO_DB", "3"}},
       "A normál hibatároló nem üres! A mérés megfeleltként nem menthető.\r\n"
       "A gázos hibatároló nem üres! A mérés megfeleltként nem menthető.\r\n"},
  };
  // No new preparation between the rounds: the test stays open after the first, so the second
  // start repeats it on the same vehicle. With both memories filled, the two lines come in one box
  // and not in two.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Press(c.values);
    EXPECT_EQ(std::vector<std::string>{c.text}, TakeBoxes());
    EXPECT_FALSE(f->FCanSaveAsPassed);
    EXPECT_FALSE(f->FMuszMap.GetMeresId().empty()) << "the test stays open";
  }
}

TEST_F(A4Start, YesSwitchesToAnA3TestOnANewRowWithTheDataMeasuredSoFar) {
  AnswerObdQuestion(vcl::IDYES);
  Press({{"BELSO_MERESAZON", "N-1"}, {"N_KOMMUNIKACIO_RENDBEN_ID", kFailing}});
  EXPECT_EQ(std::vector<std::string>{kObdQuestion}, TakeBoxes());
  // Taken from the program because the map already holds the A3 row. The program is not called for
  // that row, so the last id it saw is still the A4 one.
  const std::string a4Row = program.ids.back();
  const std::string a3Row = f->FMuszMap.GetMeresId();
  EXPECT_EQ(std::string("1|") + kFailing, TestRow(a4Row));
  ASSERT_EQ(23u, a3Row.size());
  EXPECT_NE(a4Row, a3Row);
  EXPECT_EQ("0", TestRow(a3Row).substr(0, 1));
  EXPECT_EQ(ids::noxkmuszer::TAN_FAJTA::kA3, f->FTafId);
  EXPECT_EQ(ids::noxkmuszer::TAN_FAJTA::kA3, f->FMuszMap.GetTanusitvanyTipus());
  EXPECT_TRUE(f->FA3Switched);
  EXPECT_FALSE(f->FCanSaveAsPassed);
  // The internal ids are not carried over, and without them no result would count, so the A3 test
  // has to be measured on its own before it can pass.
  EXPECT_EQ("", Map("BELSO_MERESAZON"));
  EXPECT_EQ("", Map("BELSO_MERESAZON_GAZOS"));
  EXPECT_EQ("A3", Map("MERESVEZERLO_PRG_SORSZAM"));
  EXPECT_EQ(0u, remarkAtQuestion.rfind(kObdText, 0)) << remarkAtQuestion;
  // Row 0 is left out; in the other rows these three columns must be empty, so no figures of the
  // A4 test show up in the new one.
  for (int row = 1; row < f->FMuszMap.GetGroupRowCount(ids::noxkmuszer::MERES_TIPUS_CSOPORT::kBase); ++row)
    for (const int column : {3, 4, 5})
      EXPECT_EQ("", f->FMuszMap.GetCellData(ids::noxkmuszer::MERES_TIPUS_CSOPORT::kBase, column, row))
          << column << "," << row;
  // The kind list names the kind under way, so the vehicle search stays off.
  ASSERT_GE(f->cbTanFajta->ItemIndex(), 0);
  EXPECT_EQ(ids::noxkmuszer::TAN_FAJTA::kA3,
            f->FCertificateKinds[f->cbTanFajta->ItemObject(f->cbTanFajta->ItemIndex())]);
  f->aRendszamUpdate();
  EXPECT_FALSE(f->aRendszam->Enabled());
  for (QWidget* w : {static_cast<QWidget*>(f->cbA4LambdaSzonda), static_cast<QWidget*>(f->cbB1FustolesBes),
                     static_cast<QWidget*>(f->cbB1SpecFord)})
    EXPECT_TRUE(w->isHidden());
  EXPECT_FALSE(f->gbVakuum->isHidden());
  EXPECT_FALSE(f->gbMotorolaj->isHidden());
}

TEST_F(A4Start, ASwitchThatCannotLoadTheA3KindInterruptsTheA4Test) {
  // Removed after the A4 test is prepared and before the start, so the measurement itself runs as
  // usual and only the loading of the new kind fails.
  kindtest::Remove(Db("NOXKMUSZER"), "TAN_FAJTA", "TAF_ID", {{"TAF_ID", ids::noxkmuszer::TAN_FAJTA::kA3}});
  Boxes().Script({vcl::IDYES});
  Press({{"BELSO_MERESAZON", "N-1"}, {"N_KOMMUNIKACIO_RENDBEN_ID", kFailing}});
  const std::vector<std::string> boxes = TakeBoxes();
  ASSERT_EQ(2u, boxes.size());
  EXPECT_EQ("Az új tanúsítvány létrehozása sikertelen. Mérés megszakítva.", boxes[1]);
  EXPECT_TRUE(f->FMuszMap.GetMeresId().empty());
  // Unlike the No answer, which closes the row with state 1 and a failed result, a switch that
  // breaks off leaves the A4 row with state 2.
  EXPECT_EQ("2", TestRow(program.ids.back()).substr(0, 1)) << "stored as interrupted";
}

TEST_F(A4Start, ASwitchThatCannotCopyTheDataInterruptsTheA4Test) {
  // No instrument serial written: the A3 kind refuses the empty serial.
  Boxes().Script({vcl::IDYES});
  // The A4 test accepts the missing serial number and gets as far as the question; it is only the
  // copy into the A3 test that stumbles over it.
  Press({{"BELSO_MERESAZON", "N-1"}, {"N_KOMMUNIKACIO_RENDBEN_ID", kFailing}}, false);
  const std::vector<std::string> boxes = TakeBoxes();
  ASSERT_EQ(2u, boxes.size());
  EXPECT_EQ("Az új tanúsítvány másolása sikertelen. Mérés megszakítva.", boxes[1]);
  EXPECT_TRUE(f->FMuszMap.GetMeresId().empty());
  EXPECT_EQ("2", TestRow(program.ids.back()).substr(0, 1)) << "stored as interrupted";
}

TEST_F(A4Start, ASwitchWhoseA3RowCannotBeOpenedShowsWhyAndReleasesTheFrame) {
  // While the program measures, another workplace takes an open row of the same vehicle.
  const std::string foreignRow = "00000000000000000000778";
  muszertanflow::OpenRowHolder other(host.station);
  ASSERT_TRUE(other.open);
  AnswerObdQuestion(vcl::IDYES);
  // Written out instead of using Press, because the foreign row must be taken during the callback:
  // earlier it would stop the A4 start itself, and later the A3 row would already be open.
  program.measure = [&](const std::string& id) {
    Set(id, "MUSZER_GYARISZAM", muszertanflow::kDemoInstrument.c_str());
    Set(id, "BELSO_MERESAZON", "N-1");
    Set(id, "N_KOMMUNIKACIO_RENDBEN_ID", kFailing);
    EXPECT_TRUE(other.Hold(foreignRow));
    return 0;
  };
  f->aBeginUpdate();
  f->aBeginExecute();
  const std::vector<std::string> boxes = TakeBoxes();
  ASSERT_EQ(2u, boxes.size()) << ::testing::PrintToString(boxes);
  // The second box must show the exception's own text for code 20002, so the expected words are
  // taken from the exception class and not repeated here.
  EXPECT_EQ(QelExceptBase(20002).what(), boxes[1]);
  ASSERT_FALSE(program.ids.empty());
  EXPECT_EQ(std::string("1|") + kFailing, TestRow(program.ids.back())) << "the A4 test stays saved as failed";
  EXPECT_TRUE(f->FMuszMap.GetMeresId().empty()) << "no A3 test without its row";
  // With no A3 row there is nothing left to measure, so the vehicle is given back too and the
  // frame does not count as switched.
  EXPECT_EQ(-1, f->FVehicleLock);
  EXPECT_FALSE(f->FA3Switched);
  other.Release(foreignRow);
}

}  // namespace
