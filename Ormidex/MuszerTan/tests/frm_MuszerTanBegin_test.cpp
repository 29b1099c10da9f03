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

#include "FlowFrame.h"
#include "Ormidex/KvqHost.h"
#include "QelCliStl/FncLoader.h"
#include "QelDbApi/QelDbFunctions.h"
#include "Vcl/StringGrid.h"

namespace {

using muszertanflow::FlowFrame;

// What the measuring program does inside the callback: the test's own steps.
struct Program {
  std::function<int32_t(const std::string& meresId)> measure;
  std::vector<std::string> ids;
};

int32_t MeasureCallback(const char* meresId, void* userData) {
  auto* program = static_cast<Program*>(userData);
  program->ids.push_back(meresId);
  return program->measure ? program->measure(meresId) : 0;
}

int32_t Set(const std::string& id, const char* field, const char* value) {
  return KVQ_SetTanusitvanyField(id.c_str(), field, value);
}

std::string Get(const char* field) {
  char* value = nullptr;
  if (KVQ_GetTanusitvanyField(0, field, &value) != KVQ_OK) return "<hiba>";
  std::string text(value);
  KVQ_NoxFree(value);
  return text;
}

[[maybe_unused]] int32_t FailNthWrite(int32_t connection, int32_t nth, int32_t code) {
  auto fn = reinterpret_cast<QelDbFn_FailNthWrite*>(::dlsym(FncLoader::Instance().module, "QelDbFailNthWrite"));
  return fn == nullptr ? -1 : fn(connection, nth, code);
}

class MeasurementStart : public FlowFrame {
public:
  void SetUp() override {
    FlowFrame::SetUp();
    if (HasFatalFailure()) return;
    TfrmMuszerTan::SetWorkstationClock([] { return std::time_t{1614676830}; });
    // The demo's smoke cell holds its result field like an interval bound, which no start passes.
    kindtest::Change(Db("NOXKMUSZER"), "MUSZERTAN_CELLAK", "MTCS_ID_MTIP_ID",
                     {{"MTCS_ID", "00000000000000000000003"}, {"MTIP_ID", "00000000000000000000003"}}, "MCT_ID",
                     "00000000000000000000002");
    PrepareA1();
    PassVisualChecks();
    // The demo kind asks the evaluation of the CO value before the start.
    std::string err;
    ASSERT_TRUE(f->FMuszMap.SetValue("N_CO_EID", "00000000000000000000001", &err)) << err;
    Choose(f->cbVakuum, 0);
    Choose(f->cbFHP, 0);
    program.measure = [](const std::string& id) {
      Set(id, "BELSO_MERESAZON", "N-1");
      return 0;
    };
    KVQ_SetMuszerCallbackFn(MeasureCallback, &program);
  }
  void TearDown() override {
    KVQ_SetMuszerCallbackFn(nullptr, nullptr);
    TfrmMuszerTan::SetWorkstationClock(nullptr);
    FlowFrame::TearDown();
  }
  void Press() {
    f->aBeginUpdate();
    f->aBeginExecute();
  }
  Program program;
};

int32_t FailNthRead(int32_t connection, int32_t nth, int32_t code) {
  auto fn = reinterpret_cast<QelDbFn_FailNthRead*>(::dlsym(FncLoader::Instance().module, "QelDbFailNthRead"));
  return fn == nullptr ? -1 : fn(connection, nth, code);
}

// The grid holds the text in some cell.
bool GridShows(const vcl::TStringGrid* grid, const std::string& text) {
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
       [](MeasurementStart* t) { t->f->PageControl1->setTabVisible(t->f->PageControl1->indexOf(t->f->tsMuszer), false); },
       false},
      {"the combos inside a hidden group", [](MeasurementStart* t) { t->f->gbVakuum->hide(); }, true},
      {"the combos themselves hidden", [](MeasurementStart* t) { t->f->cbVakuum->hide(); }, false},
  };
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
    seenInside = Get("MERES_KEZDET");
    EXPECT_EQ(KVQ_OK, Set(id, "BELSO_MERESAZON", "N-1"));
    return 0;
  };
  Press();
  EXPECT_TRUE(TakeBoxes().empty());
  const std::string mttId = f->FMuszMap.GetMeresId();
  ASSERT_EQ(1u, program.ids.size());
  EXPECT_EQ(mttId, program.ids[0]);
  EXPECT_EQ(23u, mttId.size());
  EXPECT_EQ("0", TestRow(mttId).substr(0, 1));
  EXPECT_FALSE(frame4test::Lockable(host.station, "MUSZER_TANUSITVANY", DbHandler::RecordCounter(mttId)));
  EXPECT_EQ("2021.03.02. 10:20:30", seenInside);
  EXPECT_EQ("2021.03.02. 10:20:30", Map("MERES_KEZDET"));
  EXPECT_TRUE(f->FCanSaveAsPassed);
  // The demo kind has no instrument remark fields: the memo stays empty.
  EXPECT_EQ("", vcl::FromQt(f->mMuszeresMegjegyzes->toPlainText()));
}

TEST_F(MeasurementStart, StopsAtEachFailedStepWithItsTextAndCallsNoCallback) {
  struct Case {
    const char* name;
    std::function<void(MeasurementStart*)> prepare;
    std::string box;  // empty: none
    bool stamped;  // the opening was reached
  };
  const Case cases[] = {
      {"no callback", [](MeasurementStart*) { KVQ_SetMuszerCallbackFn(nullptr, nullptr); }, "", false},
      {"no callback, the ignition rule failing",
       [](MeasurementStart* t) {
         KVQ_SetMuszerCallbackFn(nullptr, nullptr);
         t->Choose(t->f->cbVakuum, 2);
       },
       "Nem mérhető alapelőgyújtás mérési mód esetén az alapelőgyújtás helye sem mérhető!", false},
      {"a required field empty",
       [](MeasurementStart* t) {
         std::string err;
         t->f->FMuszMap.SetValue("N_CO_EID", "", &err);
       },
       "Hiányzó N_CO_EID adat!", false},
      {"the row's id not made", [](MeasurementStart* t) { FailNthWrite(t->host.connection, 1, 10011); },
       "A mérési tanúsítvány egyedi azonosítójának létrehozása nem sikerült.", true},
      {"the rows not read", [](MeasurementStart* t) { FailNthRead(t->host.connection, 1, 10011); },
       "Hiba a hiba kódja:10011", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    program.ids.clear();
    Choose(f->cbVakuum, 0);
    std::string err;
    f->FMuszMap.SetValue("N_CO_EID", "00000000000000000000001", &err);
    f->FMuszMap.SetValue("MERES_KEZDET", "", &err);
    KVQ_SetMuszerCallbackFn(MeasureCallback, &program);
    const int rows = Rows("NOXKNAPLO", "MUSZER_TANUSITVANY");
    c.prepare(this);
    Press();
    FailNthWrite(host.connection, 0, 0);
    FailNthRead(host.connection, 0, 0);
    const std::vector<std::string> boxes = TakeBoxes();
    if (c.box.empty()) {
      EXPECT_TRUE(boxes.empty());
    } else {
      EXPECT_EQ(std::vector<std::string>{c.box}, boxes);
    }
    EXPECT_TRUE(program.ids.empty());
    EXPECT_EQ(rows, Rows("NOXKNAPLO", "MUSZER_TANUSITVANY"));
    EXPECT_FALSE(f->FCanSaveAsPassed);
    EXPECT_TRUE(QApplication::overrideCursor() == nullptr);
    EXPECT_EQ(c.stamped ? "2021.03.02. 10:20:30" : "", Map("MERES_KEZDET"));
  }
}

TEST_F(MeasurementStart, ARowInUseElsewhereStopsTheStart) {
  // Another workplace holds the vehicle's open row.
  const std::string mttId = "00000000000000000000777";
  const int32_t other = host.station.Connect(clitest::kAdminName, clitest::kAdminPassword);
  DbDescMap map;
  map.SetConnection(other);
  ASSERT_TRUE(map.OpenAllTablespaces());
  RdmTable rows(map["NOXKNAPLO"], "MUSZER_TANUSITVANY");
  rows.ClearRecBuffer();
  rows["MTT_ID"] = mttId;
  rows["GJ_ID"] = muszertanflow::kCar;
  rows["MTT_STATUS"] = 0L;
  rows.Append();
  std::string holder;
  ASSERT_TRUE(rows.LockRecord(DbHandler::RecordCounter(mttId), holder));
  Press();
  EXPECT_EQ(std::vector<std::string>{"A mérési tanúsítvány már használatban van."}, TakeBoxes());
  EXPECT_TRUE(program.ids.empty());
  EXPECT_FALSE(f->FCanSaveAsPassed);
  rows.UnlockRecord(DbHandler::RecordCounter(mttId));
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
       {}, false, true},
      {"interrupted by the host", [](const std::string&) { return 1; }, {}, true, false},
      {"measured, not to pass",
       [](const std::string& id) {
         Set(id, "BELSO_MERESAZON", "N-1");
         Set(id, "N_CO", "1,5");
         return 3;
       },
       {"A tanúsítvány megfeleltként nem menthető. A hiba oka a megjegyzésben került rögzítésre."}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    program.measure = c.measure;
    f->qelsgAlap->SetCells(1, 1, "regi");
    Press();
    EXPECT_EQ(c.boxes, TakeBoxes());
    EXPECT_EQ(c.canPass, f->FCanSaveAsPassed);
    if (c.interrupted) {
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
    EXPECT_EQ(KVQ_OK, KVQ_SetHashMark("RENDSZAM", 1));
    char* text = nullptr;
    EXPECT_EQ(KVQ_OK, KVQ_Dump(&text));
    if (text != nullptr) dump = text;
    EXPECT_EQ(KVQ_OK, KVQ_NoxFree(text));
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

TEST_F(MeasurementStart, ARepeatedStartStoresTheEarlierMeasurementAsInterruptedOnTheSameRow) {
  Press();
  ASSERT_TRUE(TakeBoxes().empty());
  const std::string mttId = f->FMuszMap.GetMeresId();
  const long counter = SiteCounter();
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
  EXPECT_EQ(0u, remarkInside.rfind("ujra", 0)) << remarkInside;
  EXPECT_TRUE(f->FCanSaveAsPassed);
}

}  // namespace
