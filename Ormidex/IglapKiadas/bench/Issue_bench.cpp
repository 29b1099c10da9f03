// What the clerk waits for after "Tanúsítvány kiállítása" on the proof-sheet frame, on the demo
// station: a closed A4 measurement of the demo petrol vehicle issued on a sheet of the petrol
// log with a recording save callback (the host's side, so the library prints nothing; a preview
// would be closed by the catcher), against the model's MoveToBlob of the same measurement alone
// in its own transaction.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <ctime>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "BenchLogin.h"
#include "BenchRatios.h"
#include "BenchStation.h"
#include "../../tests/BoundLibrary.h"
#include "../tests/Frame4Open.h"
#include "DemoSeeds.h"
#include "Dm_iglapkiadas.h"
#include "Frm_iglapkiadas.h"
#include "KvqGlobals.h"
#include "PreviewCatcher.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/FncLoader.h"
#include "QelCliStl/RdmTable.h"
#include "QelMuszMap2Xml.h"
#include "RunTool.h"
#include "Vcl/Actions.h"
#include "Vcl/Application.h"
#include "Vcl/ComboBox.h"
#include "Vcl/ListView.h"
#include "Vcl/MessageBox.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "dm_SharedModule.h"

namespace {

std::string Id(int n) {
  char id[32];
  std::snprintf(id, sizeof id, "%023d", n);
  return id;
}

// The demo station's petrol vehicle ABC123, its stored A1 measurement, the petrol log and the
// kind A4.
const std::string kVehicle = Id(501);
const std::string kDemoMeasurement = Id(901);
const std::string kPetrolLog = Id(702);
const std::string kKindA4 = Id(4);
// Sheets enough for every round of both benchmarks.
constexpr int kSheets = 80;

using Fields = std::vector<std::pair<std::string, std::string>>;

void Add(DbDescription& db, const char* table, const Fields& fields) {
  RdmTable t(db, table);
  t.ClearRecBuffer();
  for (const auto& [name, value] : fields) t[name] = value;
  t.Append();
}

// Now in UTC as the model stores closing times (yyyymmddhhmmss).
std::string UtcNow(int secondsBack) {
  const time_t at = std::time(nullptr) - secondsBack;
  std::tm t{};
  gmtime_r(&at, &t);
  char text[16];
  std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &t);
  return text;
}

// The issue reaches the authority's sender; the benchmark posts nothing.
class QuietSender : public QelMuszMap2Xml {
public:
  bool SendRecord(long, std::string*, std::string*, int, int) override { return true; }
};

class IssueBench : public qeltest::BenchStation {
public:
  IssueBench()
      : BenchStation("/tmp/frame4issuebench", FncLoader::kLibraryVariable, FRAME4_BENCH_LIBRARY,
                     FRAME4_BENCH_CREATE_TOOL) {
    Seed(qeltest::DemoSeeds(FRAME4_BENCH_SEED_DIR));
    if (!qeltest::RunQuietly(FRAME4_BENCH_CREATE_TOOL, {"--attachments", FRAME4_BENCH_ATTACHMENT_DIR, Path()}))
      throw std::runtime_error("attachments");
    connection = qeltest::LoggedInConnection(*this);
    map.SetConnection(connection);
    if (!map.OpenAllTablespaces()) throw std::runtime_error("open");

    {
      // The demo station hands its vehicles to the outside measuring program; this one does not.
      RdmTable information(map["NOXKALAP"], "INFORMATION");
      information["INF_ID"] = "EXTERNAL_MODULE_ID";
      if (information.Find("INF_ID")) {
        information["INF_DATA"] = "";
        information.Update(true);
      }
    }
    // The demo gives the issue's fields (work sheet, sheet, log, clerk, plaque, validity) to A1
    // alone; A4 gets the same.
    DbDescription& muszer = map["NOXKMUSZER"];
    RdmTable names(muszer, "TANF_ADATOK");
    names.ClearRecBuffer();
    names["TAF_ID"] = Id(1);
    Fields issueFields;
    if (names.Select("TAF_ID"))
      while (names.Fetch()) {
        const std::string an = names["AN_ID"];
        if (an >= Id(950) && an <= Id(959)) issueFields.emplace_back(an, std::string(names["MTM_NAME"]));
      }
    if (issueFields.size() != 10) throw std::runtime_error("the issue's fields");
    for (const auto& [an, name] : issueFields)
      Add(muszer, "TANF_ADATOK", {{"TAF_ID", kKindA4}, {"AN_ID", an}, {"MTM_NAME", name}});
    DbDescription& naplo = map["NOXKNAPLO"];
    DbDescription& rakt = map["NOXKRAKT"];
    for (int i = 0; i < kSheets; ++i) {
      char number[16];
      std::snprintf(number, sizeof number, "B%07d", 100 + i);
      Add(naplo, "TANUSITVANY", {{"TAN_ID", Id(95000 + i)}, {"NAP_ID", kPetrolLog}});
      Add(rakt, "KESZLET_LEIRO",
          {{"KEL_ID", Id(96000 + i)},
           {"CIK_ID", Id(1)},
           {"RAK_ID", Id(4)},
           {"KEL_EGYAZON", number},
           {"KEL_MENNYI", "1"}});
      Add(rakt, "TANUS_KESZLEI", {{"KEL_ID", Id(96000 + i)}, {"TAN_ID", Id(95000 + i)}});
    }
    RdmTable stock(rakt, "KESZLET");
    stock["KESZ_ID"] = Id(2001);
    if (!stock.Find("KESZ_ID")) throw std::runtime_error("petrol sheet stock");
    stock["KESZ_MENNYISEG"] = std::to_string(5 + kSheets);
    stock.Update(true);

    // The demo measurement's values, which every round's A4 measurement carries.
    RdmTable values(naplo, "MUSZERTAN_TAN_MEZO");
    values.ClearRecBuffer();
    values["MTT_ID"] = kDemoMeasurement;
    if (values.Select("MTT_ID"))
      while (values.Fetch()) fields.emplace_back(std::string(values["MTM_NAME"]), std::string(values["MTTM_ERTEK"]));
    if (fields.empty()) throw std::runtime_error("the demo measurement");

    QelMuszMap2Xml::SetCurrent(&sender);
    ormidextest::BindLibrary(connection);
    frame = frame4test::OpenForIssue();
    dm = dmIglapKiadas;
    dm->SaveCallback = &IssueBench::Save;
    dm->SaveUserData = this;
  }
  ~IssueBench() {
    delete frame;
    frmIglapKiadas = nullptr;
    ormidextest::UnbindLibrary();
    QelMuszMap2Xml::SetCurrent(nullptr);
  }

  // A closed A4 measurement of the demo vehicle, closed now, as the instrument frame stores it;
  // its MTT_ID.
  std::string Closed() {
    const std::string mttId = Id(97000 + ++measurements_);
    DbDescription& naplo = map["NOXKNAPLO"];
    Add(naplo, "MUSZER_TANUSITVANY",
        {{"MTT_ID", mttId},
         {"DOL_ID", Id(301)},
         {"GJ_ID", kVehicle},
         {"MTT_FORM", kKindA4},
         {"MTT_STATUS", "1"},
         {"MTT_RESULT", Id(1)},
         {"MTT_CREATED", UtcNow(1800)},
         {"MTT_CLOSED", UtcNow(0)}});
    for (const auto& [name, value] : fields)
      Add(naplo, "MUSZERTAN_TAN_MEZO",
          {{"MTT_ID", mttId}, {"MTM_NAME", name}, {"MTTM_ERTEK", value}, {"HASHMARK", "0"}});
    return mttId;
  }
  // The clerk's choices on the frame: the vehicle, the measurement, the petrol log, its first
  // sheet, the clerk and a work sheet; what stands in the way of the issue, "" when offered.
  std::string Chosen(const std::string& mttId) {
    dm->SetGepj(kVehicle);
    for (int i = 0; i < frame->lvMeresek->ItemCount(); ++i) {
      const auto row = dm->MeresRows.find(frame->lvMeresek->ItemData(i));
      if (row != dm->MeresRows.end() && row->second["MTT_ID"] == mttId) frame->lvMeresek->SetItemIndex(i);
    }
    if (dm->MuszMap.GetMeresId() != mttId) {
      std::string why = "the measurement is not loaded (" + std::to_string(frame->lvMeresek->ItemCount()) + " listed)";
      for (const vcl::MessageBoxRecord& r : vcl::MessageBoxService::Instance().Records()) why += ": " + r.text;
      return why;
    }
    int log = -1;
    for (int i = 0; i < frame->cbNaploSzam->ItemCount(); ++i)
      if (frame->cbNaploSzam->ItemText(i) == "B0501231000126") log = i;
    for (const auto& [box, item] :
         {std::pair<vcl::TComboBox*, int>{frame->cbNaploSzam, log}, {frame->cbIglapSzam, 0}, {frame->cbUgyintezo, 0}}) {
      if (item < 0 || item >= box->ItemCount()) return "nothing to choose in " + box->objectName().toStdString();
      box->SetItemIndex(item);
      emit box->activated(item);
    }
    frame->eMunkalap->SetText("4711");
    dm->SetMunkalapSzam(frame->eMunkalap->Text());
    dm->RefreshActions();
    for (const vcl::MessageBoxRecord& r : vcl::MessageBoxService::Instance().Records()) return r.text;
    std::string sheet;
    dm->MuszMap.GetValue("IGAZOLOLAP_SZAM", &sheet);
    return dm->aSaveTan->Enabled() ? "" : "the issue is not offered (sheet \"" + sheet + "\")";
  }

  static int32_t Save(const char* id, void* self) {
    static_cast<IssueBench*>(self)->saves.emplace_back(id);
    return 0;
  }

  int32_t connection = 0;
  DbDescMap map;
  Fields fields;
  QuietSender sender;
  TfrmIglapKiadas* frame = nullptr;
  TdmIglapKiadas* dm = nullptr;
  std::vector<std::string> saves;

private:
  int measurements_ = 0;
};

IssueBench* g_bench = nullptr;

// The texts of the boxes shown since the last call.
std::string Boxes() {
  std::string texts;
  for (const vcl::MessageBoxRecord& r : vcl::MessageBoxService::Instance().Records()) texts += r.text + "; ";
  vcl::MessageBoxService::Instance().Reset();
  return texts;
}

void BM_IssueClosedA4(benchmark::State& state) {
  IssueBench& b = *g_bench;
  qeltest::PreviewCatcher catcher;
  for (auto _ : state) {
    state.PauseTiming();
    const size_t saves = b.saves.size();
    if (const std::string why = b.Chosen(b.Closed()); !why.empty()) {
      state.SkipWithError(why.c_str());
      break;
    }
    state.ResumeTiming();
    b.dm->aSaveTan->Execute();
    state.PauseTiming();
    const std::string boxes = Boxes();
    if (b.saves.size() != saves + 1 || !boxes.empty() || !b.frame->SelectedMeresId.empty()) {
      state.SkipWithError(("the issue did not complete: " + boxes).c_str());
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
    if (const std::string why = b.Chosen(b.Closed()); !why.empty()) {
      state.SkipWithError(why.c_str());
      break;
    }
    QelMuszMap& map = b.dm->MuszMap;
    map.SetValue("MUNKALAP_SZAM", "4711", nullptr);
    std::string sheet, colour;
    map.GetValue("IGAZOLOLAP_SZAM", &sheet);
    map.GetValue("PLAKETT_SZIN_ID", &colour);
    QelMuszMap::SaveParams params = {{"IGT_ID", Id(1)},
                                     {"ELSOFORG", "0"},
                                     {"MUNKALAPSZAM", ""},
                                     {"IGAZOLOLAPSZAM", sheet},
                                     {"UGYINTEZO_ID", b.dm->UgyintezoId},
                                     {"PLASZ_ID", colour},
                                     {"PLAKETT_SZIN_ID", colour},
                                     {"CSAK_MERES", "0"},
                                     {"GJ_ID", kVehicle}};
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

BENCHMARK(BM_IssueClosedA4)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(30));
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
    // The issue aims under 300 ms; the ratio is only reported.
    rc = qeltest::RunWithRatios(argc, argv, {{"BM_IssueClosedA4", "BM_MoveToBlobAlone", 0}});
    g_bench = nullptr;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ERROR OCCURRED: %s\n", e.what());
    return 1;
  }
  return rc;
}
