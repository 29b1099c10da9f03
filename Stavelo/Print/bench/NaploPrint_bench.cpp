// Speed of printing a log of 1 000 certificates, each with its proof sheet and plaque in stock,
// to the prepared page model (through the test printer), against the same line texts computed
// by one SQL join straight on the station's SQLite file and laid out alone on the same report.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "BenchKit.h"
#include "BenchLogin.h"
#include "BenchOnce.h"
#include "BenchStation.h"
#include "DbHandler/DbHandler.h"
#include "DbSchema/NOXKALAP.h"
#include "DbSchema/NOXKNAPLO.h"
#include "DbSchema/NOXKRAKT.h"
#include "QelCliStl/FncLoader.h"
#include "Report/Printers.h"
#include "Report/RecordTable.h"
#include "TdmNaploPrint.h"
#include "TfrmNaploPrint.h"

namespace {

const int kLines = qeltest::Sized(1000, 20);
constexpr const char* kLog = "00000000000000000000001";

std::string Id(int n) { return qeltest::BenchId(n); }

// A station made by the creation tool with one log of 1 000 certificates, their sheets and
// plaques linked in stock, loaded as seed files (plain ASCII: seeds are UTF-8, literals here are
// not); logged in, the three databases open.
class Station : public qeltest::BenchStation {
public:
  Station()
      : BenchStation("/tmp/naplobench", FncLoader::kLibraryVariable, NAPLO_BENCH_LIBRARY, NAPLO_BENCH_CREATE_TOOL) {
    const std::string naplo = Dir() + "/naplo.seed", rakt = Dir() + "/rakt.seed", alap = Dir() + "/alap.seed";
    {
      std::ofstream n(naplo), r(rakt), a(alap);
      n << "database NOXKNAPLO\n"
           "table NAPLO NAP_ID NAT_ID NAA_ID NAP_SZAM NAP_IKTATOSZAM\nrow "
        << kLog << " " << Id(1) << " " << Id(2)
        << " B2026/000001 IK-1\n"
           "table NAPLO_TIPUS NAT_ID NAT_NEV\nrow "
        << Id(1)
        << " \"Benzines naplo\"\n"
           "table MEGYEKOD MEK_ID MEK_NEV\nrow "
        << Id(7)
        << " Megye\n"
           "table PLAKETT_SZIN PLASZ_ID PLASZ_NEV CIKK_ID\nrow "
        << Id(3) << " Zold " << Id(3) << "\nrow " << Id(4) << " Sarga " << Id(4)
        << "\n"
           "table IGAZOLOLAP_TIPUS IGT_ID IGT_NEV CIK_ID\nrow "
        << Id(1) << " Benzines " << Id(1) << "\nrow " << Id(2) << " Dizel " << Id(2)
        << "\n"
           "table NAPLO_ESEMENY NAE_ID NES_ID NAP_ID NAE_IDOPONT\nrow "
        << Id(1) << " " << Id(1) << " " << kLog << " 1768001400\nrow " << Id(2) << " " << Id(2) << " " << kLog
        << " 1768901400\n"
           "table TANUSITVANY TAN_ID NAP_ID PLASZ_ID MIN_ID TAN_RENDSZAM TAN_KIALLITAS TAN_ERVENYES\n";
      r << "database NOXKRAKT\ntable RAKTAR RAK_ID RAK_NEV\nrow " << Id(5) << " Kiadott\n"
        << "table KESZLET_LEIRO KEL_ID CIK_ID RAK_ID KEL_EGYAZON KEL_MENNYI\n";
      for (int i = 0; i < kLines; ++i) {
        n << "row " << Id(10000 + i) << " " << kLog << " " << Id(3 + i % 2) << " " << Id(1) << " ABC" << i % 1000 << " "
          << 20260101 + i % 28 << " 20280101\n";
        r << "row " << Id(20000 + i) << " " << Id(1) << " " << Id(5) << " IG-" << i << " 1\n";
        r << "row " << Id(30000 + i) << " " << Id(3 + i % 2) << " " << Id(5) << " PL-" << i << " 1\n";
      }
      r << "table TANUS_KESZLEI KEL_ID TAN_ID\n";
      for (int i = 0; i < kLines; ++i) {
        r << "row " << Id(20000 + i) << " " << Id(10000 + i) << "\n";
        r << "row " << Id(30000 + i) << " " << Id(10000 + i) << "\n";
      }
      a << "database NOXKALAP\ntable PARTNER PAR_ID PAT_ID PAR_NEV MEK_ID\nrow " << Id(2) << " " << Id(2) << " Allomas "
        << Id(7) << "\n";
    }
    Seed({naplo, rakt, alap});
    Login();
  }

  int32_t Connection() const { return connection_; }

private:
  void Login() {
    connection_ = qeltest::LoggedInConnection(*this);
    handler_ = std::make_unique<DbHandler>(connection_);
    for (int db : {dbs::noxknaplo::kDbNumber, dbs::noxkrakt::kDbNumber, dbs::noxkalap::kDbNumber})
      if (handler_->OpenDb(db) != 0) throw std::runtime_error("open");
  }

  int32_t connection_ = 0;
  std::unique_ptr<DbHandler> handler_;
};

Station& TheStation() { return qeltest::Once<Station>(); }

// The module's whole print: header, 1 000 lines with their stock look-ups, totals, layout.
void BM_PrintLog(benchmark::State& state) {
  Station& station = TheStation();
  report::Printers::Instance().SetTestPrinters({"Bench"}, 0);
  TfrmNaploPrint form;
  TdmNaploPrint module;
  module.Init(station.Connection());
  for (auto _ : state) {
    report::Printers::Instance().ClearJobs();
    if (!module.PrintLog(kLog, false)) state.SkipWithError("print failed");
  }
  state.counters["pages"] = form.qrNaplo->PageCount();
  state.counters["lines"] = kLines;
}
BENCHMARK(BM_PrintLog)->Unit(benchmark::kMillisecond);

// The same line texts from one join on the SQLite file, laid out alone on the same report.
void BM_JoinAndLayout(benchmark::State& state) {
  Station& station = TheStation();
  TfrmNaploPrint form;
  report::RecordTable header("cdsNaploFej"), lines("cdsNaploSor");
  for (const char* f :
       {"NAPLO_TIPUS", "MEGYEI_FELUGY_NEVE", "FELULVIZSGALOHELY_NEVE", "NAPLOSZAM", "IKTATOSZAM", "KIADAS_DATUMA",
        "NAPLONYITAS_KELTE", "NAPLOZARAS_KELTE", "SARGAPLAK_SZAMA", "ZOLDPLAK_SZAMA", "IGAZOLOLAPOK_SZAMA"})
    header.AddField(f);
  for (const char* f : {"IGAZOLOLAP_SZAM", "RENDSZAM", "ERVENYESSEG", "PLAKETT_SZIN", "FELHASZNALAS_MODJA"})
    lines.AddField(f);
  // Keys compare as bytes, whatever collation the columns declare.
  qeltest::RawQuery query(
      station.Path(),
      "SELECT s.KEL_EGYAZON, t.TAN_RENDSZAM, t.TAN_KIALLITAS, t.TAN_ERVENYES, c.PLASZ_NEV, r.RAK_NEV "
      "FROM \"NOXKNAPLO$TANUSITVANY\" t "
      "JOIN \"NOXKNAPLO$PLAKETT_SZIN\" c ON c.PLASZ_ID = t.PLASZ_ID COLLATE BINARY "
      "JOIN \"NOXKRAKT$TANUS_KESZLEI\" l ON l.TAN_ID = t.TAN_ID COLLATE BINARY "
      "JOIN \"NOXKRAKT$KESZLET_LEIRO\" s ON s.KEL_ID = l.KEL_ID COLLATE BINARY AND s.CIK_ID COLLATE BINARY IN "
      "  (SELECT CIK_ID COLLATE BINARY FROM \"NOXKNAPLO$IGAZOLOLAP_TIPUS\") AND s.KEL_MENNYI > 0 "
      "LEFT JOIN \"NOXKRAKT$RAKTAR\" r ON r.RAK_ID = s.RAK_ID COLLATE BINARY "
      "WHERE t.NAP_ID = ? COLLATE BINARY");
  if (!qeltest::Ready(state, query)) return;
  auto text = [](sqlite3_stmt* row, int col) {
    const unsigned char* t = sqlite3_column_text(row, col);
    return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
  };
  auto date = [](int v) {
    const std::string d = std::to_string(v);
    return d.substr(0, 4) + "." + d.substr(4, 2) + "." + d.substr(6, 2) + ".";
  };
  for (auto _ : state) {
    header.CreateDataSet();
    lines.CreateDataSet();
    header.Append();
    header.Post();
    const size_t count = query.Run({kLog}, [&](sqlite3_stmt* row) {
      lines.Append();
      lines.SetValue("IGAZOLOLAP_SZAM", text(row, 0));
      lines.SetValue("RENDSZAM", text(row, 1));
      lines.SetValue("ERVENYESSEG", date(sqlite3_column_int(row, 2)) + "/ " + date(sqlite3_column_int(row, 3)));
      lines.SetValue("PLAKETT_SZIN", text(row, 4));
      lines.SetValue("FELHASZNALAS_MODJA", text(row, 5));
      lines.Post();
    });
    if (static_cast<int>(count) != kLines) state.SkipWithError("wrong number of lines");
    form.BindDataSets(&header, &lines);
    form.SetLogKind(3);
    form.qrNaplo->Prepare();
  }
  state.counters["pages"] = form.qrNaplo->PageCount();
}
BENCHMARK(BM_JoinAndLayout)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // No goal: the module also reads the header's counts and looks each line's stock up on its own.
  return qeltest::BenchMain(argc, argv, {{"BM_PrintLog", "BM_JoinAndLayout", 0}});
}
