// What the certificate pages' save benchmarks share: the bench station's user logged in with the
// station's databases open, billing that writes a bill head and its certificate link in a level of
// its own as billing does, the timed save (the page prepared outside the timing, what the first
// save added and wrote over counted straight from the file), the same writes replayed on raw SQLite
// (the blobs compressed again as the store compresses them), and a main
// that runs offscreen with every information window closed at once.
#pragma once

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include "BenchLogin.h"
#include "BenchRatios.h"
#include "BenchStation.h"
#include "DbHandler/DbHandler.h"
#include "DbSchema/NOXKNAPLO.h"
#include "DbSchema/NOXKRAKT.h"
#include "FieldText.h"
#include "IssuingServices.h"
#include "QelCliStl/FncLoader.h"
#include "SqliteStation.h"
#include "TdmShared.h"
#include "TfrmInfoWin.h"

namespace pagebench {

inline std::string Id(int n) {
  std::string digits = std::to_string(n);
  return std::string(23 - digits.size(), '0') + digits;
}

// The demo seed files and two more written into `dir`: `sheets` blank certificates of the demo's
// open petrol log, each on a sheet of its own in the issuable store.
inline std::vector<std::string> DemoSeedsWithBlankSheets(const std::string& dir, const std::string& seedDir,
                                                         int sheets) {
  std::vector<std::string> seeds;
  for (const auto& entry : std::filesystem::directory_iterator(seedDir))
    if (entry.path().string().ends_with(".demo.seed")) seeds.push_back(entry.path().string());
  std::sort(seeds.begin(), seeds.end());
  const std::string naplo = dir + "/naplo.seed", rakt = dir + "/rakt.seed";
  {
    std::ofstream n(naplo);
    n << "database NOXKNAPLO\ntable TANUSITVANY TAN_ID NAP_ID\n";
    for (int s = 0; s < sheets; ++s) n << "row " << Id(700000 + s) << " " << Id(702) << "\n";
  }
  {
    std::ofstream k(rakt);
    k << "database NOXKRAKT\ntable KESZLET_LEIRO KEL_ID CIK_ID RAK_ID KEL_EGYAZON KEL_MENNYI\n";
    for (int s = 0; s < sheets; ++s)
      k << "row " << Id(710000 + s) << " " << Id(1) << " " << Id(4) << " B" << 1000000 + s << " 1\n";
    k << "table TANUS_KESZLEI KEL_ID TAN_ID\n";
    for (int s = 0; s < sheets; ++s) k << "row " << Id(710000 + s) << " " << Id(700000 + s) << "\n";
  }
  seeds.push_back(naplo);
  seeds.push_back(rakt);
  return seeds;
}

// The issuable store's count of petrol sheets raised by `sheets`.
inline void CountSheetsOnHand(DbHandler& db, int sheets) {
  dbs::noxkrakt::KESZLET count{};
  fieldtext::SetText(count.CIK_ID, Id(1));
  fieldtext::SetText(count.RAK_ID, Id(4));
  if (db.FindRec(23, count, count.kRecNo, dbs::noxkrakt::KESZLET::Fld::CIK_RAK) != 0) throw std::runtime_error("stock");
  count.KESZ_MENNYISEG += sheets;
  if (db.BeginTransaction() != 0 || db.ModRec(23, count, count.kRecNo, dbs::noxkrakt::KESZLET::Fld::CIK_RAK) != 0 ||
      db.EndTransaction(true) != 0)
    throw std::runtime_error("stock");
}

inline std::unique_ptr<TdmShared> LogIn(const qeltest::BenchStation& station) {
  const int32_t connection = qeltest::LoggedInConnection(station);
  auto shared = std::make_unique<TdmShared>();
  shared->SetConnection(connection);
  for (int kind : {21, 22, 23})
    if (shared->GetDbHandler()->OpenDb(kind) != 0) throw std::runtime_error("open");
  shared->GetDbDescMap().OpenAllTablespaces();
  return shared;
}

// A certificate print that prints nothing and billing of one head and link.
inline IssuingServices Billing(TdmShared* shared) {
  IssuingServices services;
  services.PrintCertificate = [](const std::string&, bool) {};
  services.RecordInvoice = [shared](std::string id, bool, std::string*) {
    DbHandler& db = *shared->GetDbHandler();
    int rc = db.BeginTransaction("Számla rögzítése");
    if (rc != 0) return rc;
    dbs::noxknaplo::SZAMLA_FEJ head{};
    const std::string invoiceId = shared->NewId(22, "Szamla_Fej");
    fieldtext::SetText(head.SZF_ID, invoiceId);
    rc = db.NewRec(22, head, dbs::noxknaplo::SZAMLA_FEJ::kRecNo);
    dbs::noxknaplo::SZAMLAF_TAN link{};
    fieldtext::SetText(link.SZF_ID, invoiceId);
    fieldtext::SetText(link.TAN_ID, id);
    if (rc == 0) rc = db.NewRec(22, link, dbs::noxknaplo::SZAMLAF_TAN::kRecNo);
    const int end = db.EndTransaction(rc == 0);
    return rc != 0 ? rc : end;
  };
  return services;
}

// The one station of a benchmark program, made by the first benchmark that asks, and what the
// first timed save added.
template <typename Station>
std::unique_ptr<Station>& StationSlot() {
  static std::unique_ptr<Station> station;
  return station;
}
template <typename Station>
Station& TheStation() {
  std::unique_ptr<Station>& slot = StationSlot<Station>();
  if (!slot) slot = std::make_unique<Station>();
  return *slot;
}
template <typename Station>
qeltest::SaveFootprint& Footprint() {
  static qeltest::SaveFootprint footprint;
  return footprint;
}

// Each iteration prepares the page untimed and times `save`; the first save's footprint is kept.
inline void TimeSave(benchmark::State& state, const std::string& path, const std::function<bool()>& prepare,
                     const std::function<int()>& save, qeltest::SaveFootprint& footprint) {
  const qeltest::SqliteStation raw(path);
  for (auto _ : state) {
    state.PauseTiming();
    if (!prepare()) {
      state.SkipWithError("the page could not be prepared");
      break;
    }
    const bool count = footprint.Empty();
    const std::map<std::string, long> before = count ? raw.RowCounts() : std::map<std::string, long>{};
    const long bytes = count ? raw.BlobBytes() : 0;
    const long lastBlob = count ? qeltest::LastBlobAddress(raw) : 0;
    const qeltest::SaveFootprint::RowHashes hashes = count ? raw.RowHashes() : qeltest::SaveFootprint::RowHashes{};
    state.ResumeTiming();
    const int rc = save();
    state.PauseTiming();
    if (rc != 0) {
      state.SkipWithError(("the save failed: " + std::to_string(rc)).c_str());
      break;
    }
    if (count) footprint = qeltest::SaveFootprint::Between(before, bytes, raw, lastBlob, &hashes);
    state.ResumeTiming();
  }
  state.counters["rows_added"] = static_cast<double>(footprint.Rows() - static_cast<long>(footprint.changed.size()));
  state.counters["rows_changed"] = static_cast<double>(footprint.changed.size());
  state.counters["blob_bytes"] = static_cast<double>(footprint.blobBytes);
}

// The footprint's rows and blobs in one raw transaction per iteration.
inline void TimeRawReplay(benchmark::State& state, const std::string& path, const qeltest::SaveFootprint& footprint) {
  if (footprint.Empty()) {
    state.SkipWithError("run the save's benchmark first");
    return;
  }
  qeltest::RawReplay replay(path, footprint);
  for (auto _ : state)
    if (!replay.Run()) {
      state.SkipWithError(replay.Error().c_str());
      break;
    }
}

// The save of a page whose station offers Prepare() for the next save, Save() and Path().
template <typename Station>
void TimeStationSave(benchmark::State& state) {
  Station& station = TheStation<Station>();
  pagebench::TimeSave(
      state, station.Path(), [&station] { return station.Prepare(); }, [&station] { return station.Save(); },
      Footprint<Station>());
}
template <typename Station>
void TimeStationReplay(benchmark::State& state) {
  TimeRawReplay(state, TheStation<Station>().Path(), Footprint<Station>());
}

// Runs the benchmarks offscreen and prints the ratios; `end` drops the station before Qt goes.
inline int Main(int argc, char** argv, std::vector<qeltest::Ratio> ratios, const std::function<void()>& end) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  QTimer closer;
  closer.setInterval(2);
  QObject::connect(&closer, &QTimer::timeout, [] {
    if (frmInfoWin != nullptr && frmInfoWin->isVisible()) frmInfoWin->bbOk->click();
  });
  closer.start();
  const int rc = qeltest::RunWithRatios(argc, argv, std::move(ratios));
  end();
  return rc;
}

}  // namespace pagebench
