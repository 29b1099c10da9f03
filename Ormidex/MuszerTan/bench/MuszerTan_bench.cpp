// What the clerk waits for on frame 0, on the demo station: the host making and first showing the
// frame (KVQ_Init of type 0 and KVQ_ShowFrame) against an empty window of the same widgets, and
// the choice of kind A1 (the kind's load and the four grid fills) against the model's load alone,
// and one keystroke in the base grid against writing the same cell through the map alone, and a
// start whose measuring program writes 60 fields through the field export, from the press to the
// verdict, against the model storing the same 60 fields and filling the four grids.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>

#include <algorithm>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchLogin.h"
#include "BenchOnce.h"
#include "BenchRatios.h"
#include "BenchStation.h"
#include "DemoSeeds.h"
#include "Ormidex/KvqExports.h"
#include "Ormidex/KvqFrames.h"
#include "Vcl/Actions.h"
#include "Vcl/ComboBox.h"
#include "Vcl/ListView.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/FncLoader.h"
#include "QelCliStl/RdmTable.h"
#include "QelMuszMap.h"
#include "QelUtils/TextCoder.h"
#include "Vcl/Application.h"
#include "Vcl/HandleTable.h"
#include "Win/DataFolder.h"
#include "frm_MuszerTan.h"

namespace {

constexpr const char* kSettingsKey = "kulcs a keret meresehez xy";
constexpr const char* kKindA1 = "00000000000000000000001";

class Station : public qeltest::BenchStation {
public:
  Station()
      : BenchStation("/tmp/muszertanbench", FncLoader::kLibraryVariable, MUSZERTAN_BENCH_LIBRARY,
                     MUSZERTAN_BENCH_CREATE_TOOL) {
    Seed(qeltest::DemoSeeds(MUSZERTAN_BENCH_SEED_DIR));
    ::setenv("STAVELO_DATA", Dir().c_str(), 1);
    ::setenv("STAVELO_SETTINGS_KEY", kSettingsKey, 1);
    win::ResetDataFolder();
    xTextCoder coder(kSettingsKey);
    std::ofstream(Dir() + "/Edi.ini", std::ios::binary) << coder.Encode("[Log]\r\nLevel=0\r\n");
    connection = qeltest::LoggedInConnection(*this);
    {
      // The demo station hands frame 0 to the outside measuring program; this one runs the frame.
      DbDescMap map;
      map.SetConnection(connection);
      if (!map.OpenAllTablespaces()) throw std::runtime_error("open");
      RdmTable information(*map.GetDescriptor("NOXKALAP"), "INFORMATION");
      information["INF_ID"] = "EXTERNAL_MODULE_ID";
      if (information.Find("INF_ID")) {
        information["INF_DATA"] = "";
        information.Update(true);
      }
    }
    if (KVQ_ConnectToConnection(connection) != KVQ_OK) throw std::runtime_error(KVQ_GetErrorText());
    parent = std::make_unique<QWidget>();
    parent->resize(900, 760);
    handle = static_cast<int32_t>(vcl::HandleTable::Instance().HandleOf(parent.get()));
  }
  int32_t connection = 0;
  std::unique_ptr<QWidget> parent;
  int32_t handle = 0;
};

Station& TheStation() { return qeltest::Once<Station>(); }

// Frame 0 made and shown by the host; null with the host's reason in `why` when it cannot be.
TfrmMuszerTan* ShownFrame(Station& station, std::string& why) {
  if (KVQ_Init(0, station.handle, KVQ_FRAME_MUSZERTAN) != KVQ_OK || KVQ_ShowFrame(KVQ_FRAME_MUSZERTAN) != KVQ_OK) {
    why = KVQ_GetErrorText();
    return nullptr;
  }
  return MuszerTanFrame();
}

// The same for a benchmark, skipped with the reason when the frame cannot be shown.
TfrmMuszerTan* ShownFrame(benchmark::State& state) {
  std::string why;
  TfrmMuszerTan* frame = ShownFrame(TheStation(), why);
  if (frame == nullptr) state.SkipWithError(why.c_str());
  return frame;
}

void BM_InitAndFirstShow(benchmark::State& state) {
  Station& station = TheStation();
  for (auto _ : state) {
    if (KVQ_Init(0, station.handle, KVQ_FRAME_MUSZERTAN) != KVQ_OK || KVQ_ShowFrame(KVQ_FRAME_MUSZERTAN) != KVQ_OK) {
      state.SkipWithError(KVQ_GetErrorText());
      break;
    }
    state.PauseTiming();
    KVQ_DeInit();
    state.ResumeTiming();
  }
}

// The same widgets, made and shown without a database behind them.
void BM_EmptyWindowSameWidgets(benchmark::State& state) {
  Station& station = TheStation();
  for (auto _ : state) {
    auto* frame = new TfrmMuszerTan();
    frame->setParent(station.parent.get());
    frame->show();
    state.PauseTiming();
    delete frame;
    state.ResumeTiming();
  }
}

void BM_ChooseKindA1(benchmark::State& state) {
  TfrmMuszerTan* frame = ShownFrame(state);
  if (frame == nullptr) return;
  for (auto _ : state) {
    frame->FTafId = kKindA1;
    frame->UpdateMuszMap(true);
    if (frame->GetMuszMap()->GetTanusitvanyTipus() != kKindA1) state.SkipWithError("kind not loaded");
  }
  // No certificate left under way, so closing the frame asks nothing.
  frame->GetMuszMap()->Clear();
  KVQ_DeInit();
}

void BM_ModelLoadKindA1(benchmark::State& state) {
  Station& station = TheStation();
  QelMuszMap map;
  map.Init(station.connection);
  std::string err;
  for (auto _ : state)
    if (map.LoadCertificateKind(kKindA1, &err) != 0) state.SkipWithError(err.c_str());
}

// The first editable cell of the base group; false when there is none.
bool EditableBaseCell(QelMuszMap& map, int& col, int& row) {
  const char* base = "00000000000000000000001";
  for (row = 1; row <= map.GetGroupRowCount(base); ++row)
    for (col = 1; col <= map.GetGroupColCount(base); ++col)
      if (map.IsCellEditable(base, col, row)) return true;
  return false;
}

// One keystroke in the base grid of an A1 certificate with no test started: the cascade over the
// four grids and the cell written into the map.
void BM_BaseGridKeystroke(benchmark::State& state) {
  TfrmMuszerTan* frame = ShownFrame(state);
  if (frame == nullptr) return;
  frame->FTafId = kKindA1;
  frame->UpdateMuszMap(true);
  int col = 0, row = 0;
  if (!EditableBaseCell(*frame->GetMuszMap(), col, row)) state.SkipWithError("no editable cell");
  int n = 0;
  for (auto _ : state) frame->qelsgAlapSetEditText(col, row, (++n & 1) != 0 ? "1" : "12");
  frame->GetMuszMap()->Clear();
  KVQ_DeInit();
}

// The same cell written through the map alone.
void BM_SetDataAlone(benchmark::State& state) {
  Station& station = TheStation();
  QelMuszMap map;
  map.Init(station.connection);
  std::string err;
  if (map.LoadCertificateKind(kKindA1, &err) != 0) state.SkipWithError(err.c_str());
  int col = 0, row = 0;
  if (!EditableBaseCell(map, col, row)) state.SkipWithError("no editable cell");
  int n = 0;
  for (auto _ : state) map.SetData("00000000000000000000001", col, row, (++n & 1) != 0 ? "1" : "12");
}

constexpr const char* kCar = "00000000000000000000501";
constexpr int kWrittenFields = 60;

void Choose(vcl::TComboBox* combo, int index) {
  combo->setCurrentIndex(index);
  emit combo->activated(index);
}

// Frame 0 with the demo car on an A1 test ready to start: picked, header filled, visual checks
// passed, ignition mode chosen. Null with the reason when it cannot be prepared.
TfrmMuszerTan* PrepareStart(Station& station, std::string& why) {
  TfrmMuszerTan* frame = ShownFrame(station, why);
  if (frame == nullptr) return nullptr;
  // KVQ_DeInit takes the dialog down with the frames.
  if (frmGepjarmuKereses == nullptr) frmGepjarmuKereses = new QWidget();
  kvq::FrameRows()[kvq::kSlotVehicleSearch].pick = [](QWidget*, const std::string&, bool, std::string& id) {
    id = kCar;
    return true;
  };
  frame->aRegNum->Execute();
  Choose(frame->cbTanAdo, 0);
  for (const auto& [key, tafId] : frame->FCertificateKinds)
    for (int i = 0; i < frame->cbTanFajta->ItemCount(); ++i)
      if (tafId == kKindA1 && frame->cbTanFajta->ItemObject(i) == key) Choose(frame->cbTanFajta, i);
  frame->meGjKmSzamlalo->SetText("123456");
  frame->meGjKmSzamlaloChange();
  Choose(frame->cbDbAzon, 0);
  for (int i = 0; i < frame->lvSzubjektiv->ItemCount(); ++i) {
    frame->lvSzubjektiv->SetItemIndex(i);
    while (frame->lvSzubjektiv->ItemStateIndex(i) == 1) frame->lvSzubjektivDblClick();
  }
  Choose(frame->cbVakuum, 0);
  Choose(frame->cbFHP, 0);
  std::string err;
  frame->FMuszMap.SetValue("MUSZER_GYARISZAM", "GA-1001", &err);
  if (frame->FTafId != kKindA1) why = "kind A1 not chosen";
  return why.empty() ? frame : nullptr;
}

// The same for a benchmark: skipped with the reason, the frames taken down, when it cannot be.
TfrmMuszerTan* PreparedStart(benchmark::State& state) {
  std::string why;
  TfrmMuszerTan* frame = PrepareStart(TheStation(), why);
  if (frame == nullptr) {
    state.SkipWithError(why.c_str());
    KVQ_DeInit();
  }
  return frame;
}

// The fields the measuring program writes: data fields of the kind that take a text, cycled to 60.
struct Program {
  std::vector<std::string> fields;
  int written = 0;
  int refused = 0;
};

int32_t WriteSixtyFields(const char* meresId, void* userData) {
  auto* program = static_cast<Program*>(userData);
  for (int i = 0; i < kWrittenFields; ++i) {
    const std::string& field = program->fields[static_cast<size_t>(i) % program->fields.size()];
    if (KVQ_SetTanusitvanyField(meresId, field.c_str(), std::to_string(i).c_str()) == KVQ_OK)
      ++program->written;
    else
      ++program->refused;
  }
  return 0;
}

std::vector<std::string> WritableFields(QelMuszMap& map) {
  std::vector<std::string> names, fields;
  map.GetDataFieldNames(names);
  for (const std::string& name : names)
    if (name.rfind("TAN", 0) == 0 || name.rfind("IGAZOLOLAP", 0) == 0 || name.rfind("MUNKALAP", 0) == 0 ||
        name.rfind("UGYINTEZO", 0) == 0)
      fields.push_back(name);
  return fields;
}

void BM_StartWithSixtyFields(benchmark::State& state) {
  TfrmMuszerTan* frame = PreparedStart(state);
  if (frame == nullptr) return;
  Program program;
  program.fields = WritableFields(frame->FMuszMap);
  if (program.fields.empty()) state.SkipWithError("no field to write");
  KVQ_SetMuszerCallbackFn(WriteSixtyFields, &program);
  for (auto _ : state) {
    frame->aBeginExecute();
    if (!frame->FCanSaveAsPassed) {
      state.SkipWithError("the start did not reach its verdict");
      break;
    }
  }
  if (program.refused != 0) state.SkipWithError("a field was refused");
  KVQ_SetMuszerCallbackFn(nullptr, nullptr);
  frame->GetMuszMap()->Clear();
  KVQ_DeInit();
}

// The same 60 fields stored by the model into an open test of its own, and the four grids filled.
void BM_ModelStoresAndGridFills(benchmark::State& state) {
  TfrmMuszerTan* frame = PreparedStart(state);
  if (frame == nullptr) return;
  QelMuszMap& map = frame->FMuszMap;
  if (map.CreateMtt(kCar, frame->FDolId) != 0) state.SkipWithError("no test row");
  const std::string id = map.GetMeresId();
  const std::vector<std::string> fields = WritableFields(map);
  if (fields.empty()) state.SkipWithError("no field to write");
  for (auto _ : state) {
    std::string err;
    for (int i = 0; i < kWrittenFields; ++i)
      if (map.StoreValue(id.c_str(), fields[static_cast<size_t>(i) % fields.size()], std::to_string(i), &err) != 0)
        state.SkipWithError("a field was refused");
    frame->FillGrid(map, frame->qelsgAlap, "00000000000000000000001");
    frame->FillGrid(map, frame->qelsgOBD, "00000000000000000000002");
    frame->FillGrid(map, frame->qelsgLambda, "00000000000000000000003");
    frame->FillGrid(map, frame->qelsgHiba, "00000000000000000000004");
  }
  map.Clear();
  KVQ_DeInit();
}

BENCHMARK(BM_InitAndFirstShow)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(20));
BENCHMARK(BM_EmptyWindowSameWidgets)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(20));
BENCHMARK(BM_ChooseKindA1)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(30));
BENCHMARK(BM_ModelLoadKindA1)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(30));
BENCHMARK(BM_BaseGridKeystroke)->Unit(benchmark::kMicrosecond)->Iterations(qeltest::Iters(300));
BENCHMARK(BM_SetDataAlone)->Unit(benchmark::kMicrosecond)->Iterations(qeltest::Iters(300));
BENCHMARK(BM_StartWithSixtyFields)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(30));
BENCHMARK(BM_ModelStoresAndGridFills)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(30));

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  vcl::Application::SetTestMode(true);
  return qeltest::RunWithRatios(argc, argv,
                                {{"BM_InitAndFirstShow", "BM_EmptyWindowSameWidgets", 0},
                                 {"BM_ChooseKindA1", "BM_ModelLoadKindA1", 0},
                                 {"BM_BaseGridKeystroke", "BM_SetDataAlone", 0},
                                 {"BM_StartWithSixtyFields", "BM_ModelStoresAndGridFills", 0}});
}
