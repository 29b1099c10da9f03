// What the clerk waits for after "Tanúsítvány kiállítása" on the proof-sheet frame: a closed
// measurement issued on a sheet of the stock with a recording save callback (the host's side, so
// the library prints nothing; a preview would be closed by the catcher), against the model's
// MoveToBlob of the same kind of measurement alone in its own transaction.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchRatios.h"
#include "CloseStation.h"
#include "DbHandler/DbHandler.h"
#include "Dm_iglapkiadas.h"
#include "Frame4Station.h"
#include "Frm_iglapkiadas.h"
#include "KvqGlobals.h"
#include "PreviewCatcher.h"
#include "QelMuszMap2Xml.h"
#include "Vcl/Actions.h"
#include "Vcl/Application.h"
#include "Vcl/ComboBox.h"
#include "Vcl/ListView.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/MessageBox.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "Win/Clock.h"
#include "dm_SharedModule.h"

namespace {

using frame4test::Id;
using mtttest::kComplete;
using mtttest::kIssuer;

int64_t Workplace() { return closetest::g_workplaceSeconds; }

// Sheets enough for every round of both benchmarks, in the stock of the frame's log.
constexpr int kSheets = 80;

class IssueBench {
public:
  IssueBench() {
    DbDescMap map;
    map.SetConnection(station.connection);
    if (!map.OpenAllTablespaces()) throw std::runtime_error("open");
    DbDescription naplo = map["NOXKNAPLO"];
    DbDescription rakt = map["NOXKRAKT"];
    for (int i = 0; i < kSheets; ++i) {
      char number[16];
      std::snprintf(number, sizeof number, "B%09d", 200 + i);
      kindtest::Add(naplo, "TANUSITVANY", {{"TAN_ID", Id(1000 + i)}, {"NAP_ID", frame4test::kLog}});
      kindtest::Add(rakt, "KESZLET_LEIRO",
                    {{"KEL_ID", Id(2000 + i)}, {"CIK_ID", Id(1)}, {"RAK_ID", Id(4)}, {"KEL_EGYAZON", number},
                     {"KEL_MENNYI", "1"}});
      kindtest::Add(rakt, "TANUS_KESZLEI", {{"KEL_ID", Id(2000 + i)}, {"TAN_ID", Id(1000 + i)}});
    }
    kindtest::Change(rakt, "KESZLET", "KESZ_ID", {{"KESZ_ID", "KS1"}}, "KESZ_MENNYISEG", std::to_string(2 + kSheets));
    // A yellow plaque goes with every issue.
    kindtest::Change(rakt, "KESZLET", "KESZ_ID", {{"KESZ_ID", "KS4"}}, "KESZ_MENNYISEG", std::to_string(kSheets));
    kindtest::Change(rakt, "KESZLET_LEIRO", "KEL_ID", {{"KEL_ID", Id(604)}}, "KEL_MENNYI", std::to_string(kSheets));

    savetest::g_serverSeconds = savetest::kNoon;
    QelTransBase::SetServerClock(savetest::PinnedClock);
    win::SetSystemClock(Workplace);
    QelMuszMap2Xml::SetCurrent(&sender);
    gConnection = station.connection;
    dmSharedModule = new TdmSharedModule();
    int handle = station.connection;
    dmSharedModule->SetDbHandler(handle);
    frame = new TfrmIglapKiadas();
    frmIglapKiadas = frame;
    dm = dmIglapKiadas;
    dm->CsakMeresParam = false;
    dm->Init(true);
    frame->show();
    dm->SaveCallback = &IssueBench::Save;
    dm->SaveUserData = this;
  }
  ~IssueBench() {
    delete frame;
    frmIglapKiadas = nullptr;
    delete dmSharedModule;
    dmSharedModule = nullptr;
    gConnection = -1;
    QelMuszMap2Xml::SetCurrent(nullptr);
    win::SetSystemClock(nullptr);
    QelTransBase::SetServerClock(nullptr);
  }

  // A closed instrument test of the complete vehicle, stored by the model; false when it failed.
  bool Closed() {
    QelMuszMap m;
    std::string err;
    if (m.Init(station.connection) != 0 || m.LoadCertificateKind(Id(1), &err) != 0) return false;
    for (const auto& [field, value] : {std::pair<const char*, std::string>{"MUSZER_GYARISZAM", "200"},
                                       {"TANUSITVANYADO_AZON", kIssuer},
                                       {"HAJTOANYAG_ID", Id(1)},
                                       {"KORNYEZETVEDELMI_OSZTALY_ID", Id(1)},
                                       {"HASZNALAT_MODJA_ID", Id(1)},
                                       {"ELSO_FORG_HELYEZES", "2001.03.01."},
                                       {"KORNYEZETVEDELMI_OSZTALY_KOD", "4"},
                                       {"RENDSZAM", "MTT031"}})
      if (!m.SetValue(field, value, &err)) return false;
    return m.CreateMtt(kComplete, kIssuer) == 0 && m.CloseTanusitvany(Id(1), kComplete, 1, false, &err) == 0;
  }
  // The clerk's choices on the frame: the vehicle, its newest measurement, the log, its first
  // sheet, the clerk and a work sheet; false when the issue is not offered.
  bool Chosen() {
    dm->SetGepj(kComplete);
    frame->lvMeresek->SetItemIndex(0);
    for (vcl::TComboBox* box : {frame->cbNaploSzam, frame->cbIglapSzam, frame->cbUgyintezo}) {
      box->SetItemIndex(0);
      emit box->activated(0);
    }
    frame->eMunkalap->SetText("4711");
    dm->SetMunkalapSzam(frame->eMunkalap->Text());
    dm->RefreshActions();
    return dm->aSaveTan->Enabled();
  }

  static int32_t Save(const char* id, void* self) {
    static_cast<IssueBench*>(self)->saves.emplace_back(id);
    return 0;
  }

  frame4test::Frame4Station station;
  savetest::RecordingSender sender;
  TfrmIglapKiadas* frame = nullptr;
  TdmIglapKiadas* dm = nullptr;
  std::vector<std::string> saves;
};

IssueBench* g_bench = nullptr;

bool NoBoxes() {
  const bool none = vcl::MessageBoxService::Instance().Records().empty();
  vcl::MessageBoxService::Instance().Reset();
  return none;
}

void BM_IssueClosedMeasurement(benchmark::State& state) {
  IssueBench& b = *g_bench;
  qeltest::PreviewCatcher catcher;
  for (auto _ : state) {
    state.PauseTiming();
    const size_t saves = b.saves.size();
    if (!b.Closed() || !b.Chosen()) {
      state.SkipWithError("the measurement cannot be issued");
      break;
    }
    state.ResumeTiming();
    b.dm->aSaveTan->Execute();
    state.PauseTiming();
    if (b.saves.size() != saves + 1 || !NoBoxes() || !b.frame->SelectedMeresId.empty()) {
      state.SkipWithError("the issue did not complete");
      break;
    }
    state.ResumeTiming();
  }
  if (!catcher.shown.empty()) state.SkipWithError("the library printed beside the host");
}

// The model's save of the same measurement, on the map and with the parameters the frame
// prepared, in a transaction of its own.
void BM_MoveToBlobAlone(benchmark::State& state) {
  IssueBench& b = *g_bench;
  for (auto _ : state) {
    state.PauseTiming();
    if (!b.Closed() || !b.Chosen()) {
      state.SkipWithError("the measurement cannot be issued");
      break;
    }
    QelMuszMap& map = b.dm->MuszMap;
    map.SetValue("MUNKALAP_SZAM", "4711", nullptr);
    std::string sheet, colour;
    map.GetValue("IGAZOLOLAP_SZAM", &sheet);
    map.GetValue("PLAKETT_SZIN_ID", &colour);
    QelMuszMap::SaveParams params = {{"IGT_ID", Id(1)},         {"ELSOFORG", "0"},        {"MUNKALAPSZAM", ""},
                                     {"IGAZOLOLAPSZAM", sheet}, {"UGYINTEZO_ID", b.dm->UgyintezoId},
                                     {"PLASZ_ID", colour},      {"PLAKETT_SZIN_ID", colour},
                                     {"CSAK_MERES", "0"},       {"GJ_ID", kComplete}};
    for (const auto& [key, row] : b.dm->IglapRows)
      if (row.count("IGLAPSZAM") != 0 && row.at("IGLAPSZAM") == sheet) params["TAN_ID"] = key;
    state.ResumeTiming();
    std::string err;
    int xbhId = 0;
    const bool begun = map.BeginTransaction("MoveToBlobAlone") == 0;
    const bool saved = begun && map.CallMoveToBlob(params, &xbhId, &err, true) == 0;
    const bool committed = begun && map.EndTransaction(saved) == 0 && saved;
    state.PauseTiming();
    if (!committed) {
      state.SkipWithError(("the save failed: " + err).c_str());
      break;
    }
    state.ResumeTiming();
  }
}

BENCHMARK(BM_IssueClosedMeasurement)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(30));
BENCHMARK(BM_MoveToBlobAlone)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(30));

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  vcl::Application::SetTestMode(true);
  int rc = 0;
  try {
    auto bench = std::make_unique<IssueBench>();
    g_bench = bench.get();
    rc = qeltest::RunWithRatios(argc, argv, {{"BM_IssueClosedMeasurement", "BM_MoveToBlobAlone", 0}});
    g_bench = nullptr;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ERROR OCCURRED: %s\n", e.what());
    return 1;
  }
  return rc;
}
