// The stored-measurement search over 100 000 headers for a plate that sorts early, so nearly
// every row is listed: the time from the search's start until the list is filled, against a raw
// SQLite select of the same rows and columns straight on the station file, and against that raw
// select filling the same list with the same cells (the local date of the UTC time, the result's
// text) and choosing its first row, as the search leaves it.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QLineEdit>
#include <QSignalBlocker>

#include <time.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchLogin.h"
#include "BenchOnce.h"
#include "BenchRatios.h"
#include "BenchStation.h"
#include "HistoryStation.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/FncLoader.h"
#include "SqliteStation.h"
#include "Vcl/Application.h"
#include "Vcl/Actions.h"
#include "Vcl/ListView.h"
#include "frm_XmlBlobSearch.h"

namespace {

// Shares no factor with the prime 7919 at either size given here, so the multiplication in
// BenchPlate hands every row its own remainder.
const int kHeaders = qeltest::Sized(100000, 500);
// Sorts before every plate but those of the first letter pair.
constexpr const char* kTypedPlate = "AB";

// Scatters the plates so that record order is not plate order. With 100 000 headers, row 1 gives
// mixed = 7919: 7919 % 26 = 15 is P, 304 % 26 = 18 is S, 7919 / 676 = 11 is L, and the row number
// adds 001, so the plate is "PSL001".
std::string BenchPlate(int i) {
  // Widened before the multiplication, as an int product would overflow from about 271 000 rows
  // on.
  const int mixed = static_cast<int>((static_cast<long long>(i) * 7919) % kHeaders);
  char plate[16];
  std::snprintf(plate, sizeof plate, "%c%c%c%03d", 'A' + mixed % 26, 'A' + (mixed / 26) % 26, 'A' + (mixed / 676) % 26,
                i % 1000);
  return plate;
}

// The search form on a logged-in station, the plate typed.
struct Search {
  // The order matters: showing the form runs its FormShow, which asks for the databases and
  // empties the condition field. So the tablespaces are opened before the form exists, and the
  // plate is typed only after it is shown. The form keeps a pointer to this object through the
  // lambda, so a Search has to stay where it was built.
  Search(const qeltest::BenchStation& station, const char* typed) {
    connection = qeltest::LoggedInConnection(station);
    databases.SetConnection(connection);
    if (!databases.OpenAllTablespaces()) throw std::runtime_error("databases");
    // The form asks for pictures up to number 18; empty icons are enough to fill those places.
    for (int i = 0; i < 24; ++i) images.Add(QIcon());
    form = std::make_unique<ormidex::TfrmXmlBlobSearch>(
        nullptr, [this] { return &databases; }, &images);
    // Plate search, types 0 and 2, any status: the same rows the raw select takes with its IN (0,
    // 2).
    form->SetFilter(0, {0, 2}, {});
    form->show();
    // Without the blocker the text change would start the form's one-second timer, and a second
    // search could run beside the measured one.
    const QSignalBlocker quiet(form->leCondition);
    form->leCondition->setText(typed);
  }
  int32_t connection = 0;
  DbDescMap databases;
  vcl::TImageList images;
  // Declared last and so destroyed first, while the images and databases it points to still exist.
  std::unique_ptr<ormidex::TfrmXmlBlobSearch> form;
};

class Station : public qeltest::BenchStation {
public:
  Station()
      : BenchStation("/tmp/xmlwinbench", FncLoader::kLibraryVariable, XMLWIN_BENCH_LIBRARY, XMLWIN_BENCH_CREATE_TOOL) {
    const std::string seed = Dir() + "/headers.seed";
    {
      // The inner block closes the stream, so the whole file is on disk before Seed is given its
      // name.
      std::ofstream s(seed);
      s << "database NOXKMUSZER\ntable XML_BLOB_HEADER XBH_ID TAN_RENDSZAM XBH_IGLAPSZAM TAN_ALVAZSZAM XBH_TYPE "
           "XBH_STATUS XBH_DATUM XBH_SENT_DTM\n";
      // Months run from 10 to 12 and days from 10 to 27, so both keep two digits without padding.
      // Row 7 gets type 2, status 2 and the time 20261117101500.
      for (int i = 1; i <= kHeaders; ++i)
        s << "row " << i << " " << BenchPlate(i) << " E" << 1000000 + i << " VIN" << i << " " << (i % 7 == 0 ? 2 : 0)
          << " " << 1 + i % 2 << " 2026" << (10 + i % 3) << (10 + i % 18) << "101500 0\n";
    }
    Seed({seed});
    // Built only after the seeding, as the form opens the header table when it is shown; this is
    // why the member is a pointer.
    search = std::make_unique<Search>(*this, kTypedPlate);
  }
  std::unique_ptr<Search> search;
};

Station& TheStation() { return qeltest::Once<Station>(); }

// The station of ten years of history (HistoryStation.h): a stored and sent measurement for each
// of its 10^6 certificates, ten for each vehicle.
class History : public qeltest::HistoryStation {
public:
  // The base class is constructed before the member, so the form logs in to a finished station.
  // The plate stays empty here, since each history benchmark types its own.
  explicit History(const char* typed)
      : HistoryStation(10, "/tmp/xmlwinhistory", FncLoader::kLibraryVariable, XMLWIN_BENCH_LIBRARY,
                       XMLWIN_BENCH_CREATE_TOOL),
        search(*this, typed) {}
  Search search;
};

History& TheHistory() {
  // Built at the first call, so merely registering the history benchmarks does not create the
  // ten-year station.
  static History history("");
  return history;
}

void SearchFillsTheList(benchmark::State& state, ormidex::TfrmXmlBlobSearch& form, size_t atLeast) {
  for (auto _ : state) {
    // Called directly, so the one-second typing delay is not part of the measured time and an
    // exception is not turned into a message box.
    form.tSearchTimer();
    // Guards against a fast but meaningless result: a search that lists too little is reported as
    // an error instead of a time.
    if (form.lvResult->ItemCount() < static_cast<int>(atLeast)) state.SkipWithError("too few rows listed");
  }
  state.counters["rows"] = form.lvResult->ItemCount();
}
void BM_SearchFillsTheList(benchmark::State& state) {
  SearchFillsTheList(state, *TheStation().search->form, kHeaders / 2);
}

// The raw select of the rows and columns the list shows, prepared once on the station file.
class RawListed {
public:
  // Preparing happens once, outside the measured loop. On failure the benchmark is marked as
  // skipped and stmt_ stays null, so callers must ask Ready() before they step anything.
  RawListed(benchmark::State& state, const std::string& path) : station_(path) {
    sqlite3* db = station_.Db();
    const char* sql =
        "SELECT \"XBH_ID\", \"TAN_RENDSZAM\", \"XBH_IGLAPSZAM\", \"TAN_ALVAZSZAM\", \"XBH_TYPE\", \"XBH_STATUS\", "
        "\"XBH_DATUM\" FROM \"NOXKMUSZER$XML_BLOB_HEADER\" WHERE \"TAN_RENDSZAM\" >= ?1 AND \"XBH_TYPE\" IN (0, 2) "
        "ORDER BY \"TAN_RENDSZAM\", \"$REC\"";
    if (db == nullptr || sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
      state.SkipWithError(db != nullptr ? sqlite3_errmsg(db) : "open");
  }
  // Runs before the station member closes its database, as a statement must be finalized before
  // its connection; a null statement is harmless here.
  ~RawListed() { sqlite3_finalize(stmt_); }
  bool Ready() const { return stmt_ != nullptr; }
  // The statement from the typed text on, to be stepped.
  sqlite3_stmt* From(const char* typed) {
    // SQLite refuses to bind to a statement that has been stepped and not reset, so the reset
    // comes first in each iteration.
    sqlite3_reset(stmt_);
    // SQLITE_STATIC makes no copy, so the typed text must outlive the stepping; the callers pass
    // string literals.
    sqlite3_bind_text(stmt_, 1, typed, -1, SQLITE_STATIC);
    return stmt_;
  }

private:
  const qeltest::SqliteStation station_;
  sqlite3_stmt* stmt_ = nullptr;
};

void RawSelect(benchmark::State& state, const std::string& path, const char* typed) {
  RawListed raw(state, path);
  if (!raw.Ready()) return;
  size_t listed = 0;
  for (auto _ : state) {
    sqlite3_stmt* stmt = raw.From(typed);
    size_t rows = 0, bytes = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      // Asking for the byte length makes SQLite produce each cell as text, numbers included, so
      // every column is really read.
      for (int c = 0; c < 7; ++c) bytes += static_cast<size_t>(sqlite3_column_bytes(stmt, c));
      ++rows;
    }
    listed = rows;
    // Keeps the compiler from dropping the column reads, whose sum is otherwise unused.
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["rows"] = static_cast<double>(listed);
}
void BM_RawSelect(benchmark::State& state) { RawSelect(state, TheStation().Path(), kTypedPlate); }

// The cells of one raw row: the texts as stored, the UTC time "yyyymmddhhmmss" as the local date,
// the result by type and status.
std::vector<std::string> RawCells(sqlite3_stmt* stmt) {
  // A NULL column becomes an empty text, as std::string cannot be built from a null pointer.
  const auto text = [stmt](int c) {
    const unsigned char* t = sqlite3_column_text(stmt, c);
    return std::string(t != nullptr ? reinterpret_cast<const char*>(t) : "");
  };
  // Taken apart by division: 20261117101500 / 10^10 = 2026, / 10^8 % 100 = 11, / 10^6 % 100 = 17,
  // and so on down to the seconds. A zero stamp leaves the date empty.
  const long long stamp = sqlite3_column_int64(stmt, 6);
  std::string date;
  if (stamp != 0) {
    struct tm utc {};
    utc.tm_year = static_cast<int>(stamp / 10000000000LL) - 1900;
    utc.tm_mon = static_cast<int>(stamp / 100000000 % 100) - 1;
    utc.tm_mday = static_cast<int>(stamp / 1000000 % 100);
    utc.tm_hour = static_cast<int>(stamp / 10000 % 100);
    utc.tm_min = static_cast<int>(stamp / 100 % 100);
    utc.tm_sec = static_cast<int>(stamp % 100);
    // timegm reads the fields as UTC where mktime would take them as local time; localtime_r then
    // applies the zone, so a late evening in UTC can show the next day.
    const time_t t = timegm(&utc);
    struct tm local {};
    localtime_r(&t, &local);
    char day[16];
    date.assign(day, strftime(day, sizeof day, "%Y.%m.%d.", &local));
  }
  const int type = sqlite3_column_int(stmt, 4), status = sqlite3_column_int(stmt, 5);
  // Type 2 is tested first and hides the status, in the same order as BlobResultText in the form.
  const char* result = type == 2 ? "Megszakított" : status == 1 ? "Nem megfelelt" : status == 2 ? "Megfelelt" : "---";
  return {text(1), text(2), text(3), date, result};
}

void RawFill(benchmark::State& state, vcl::TListView& list, const std::string& path, const char* typed) {
  RawListed raw(state, path);
  if (!raw.Ready()) return;
  for (auto _ : state) {
    // Clearing is inside the measured loop because the form's search clears its list on each run
    // too.
    list.ClearItems();
    sqlite3_stmt* stmt = raw.From(typed);
    std::vector<std::vector<std::string>> rows;
    std::vector<int> ids;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      rows.push_back(RawCells(stmt));
      ids.push_back(sqlite3_column_int(stmt, 0));
    }
    // The two vectors run in parallel: the id at a position belongs to the row at the same
    // position.
    list.AppendItems(std::move(rows), ids);
    if (list.ItemCount() > 0) list.SetItemIndex(0);
  }
  state.counters["rows"] = list.ItemCount();
}
void BM_RawSelectFillsTheList(benchmark::State& state) {
  RawFill(state, *TheStation().search->form->lvResult, TheStation().Path(), kTypedPlate);
}

// Plates typed on ten years: from "DVK9" on (100 vehicles, 1 000 measurements) and from "DV" on
// (1 000 vehicles, 10 000).
struct Typed {
  const char* name;
  const char* text;
  size_t rows;
};
// The counts are lower bounds handed to SearchFillsTheList, which reports an error below them.
const Typed kHistoryTexts[] = {{"Thousand", "DVK9", 1000}, {"TenThousand", "DV", 10000}};

BENCHMARK(BM_SearchFillsTheList)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(3));
BENCHMARK(BM_RawSelect)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(10));
BENCHMARK(BM_RawSelectFillsTheList)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(3));

}  // namespace

int main(int argc, char** argv) {
  // Must precede the QApplication, which picks its platform plugin when constructed; a platform
  // already set in the environment is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  vcl::Application::SetTestMode(true);
  std::vector<qeltest::Ratio> ratios = {{"BM_SearchFillsTheList", "BM_RawSelect", 0},
                                        {"BM_SearchFillsTheList", "BM_RawSelectFillsTheList", 0}};
  if (qeltest::HistoryRuns()) {
    ::setenv("TZ", "Europe/Budapest", 0);
    // Makes the C library take up the zone just set, on which the local dates of both sides
    // depend; a TZ given from outside wins.
    tzset();
    for (const Typed& t : kHistoryTexts) {
      const std::string name = std::string("BM_HistorySearch") + t.name, raw = std::string("BM_HistoryRaw") + t.name,
                        rawFill = std::string("BM_HistoryRawFill") + t.name;
      const Typed typed = t;
      benchmark::RegisterBenchmark(name.c_str(),
                                   [typed](benchmark::State& state) {
                                     // The station is fetched inside the lambda, and the text is
                                     // typed before the measured loop with signals blocked, so
                                     // neither setup nor the timer counts.
                                     ormidex::TfrmXmlBlobSearch& form = *TheHistory().search.form;
                                     {
                                       const QSignalBlocker quiet(form.leCondition);
                                       form.leCondition->setText(typed.text);
                                     }
                                     SearchFillsTheList(state, form, typed.rows);
                                   })
          ->Unit(benchmark::kMillisecond)
          ->MinTime(0.5);
      benchmark::RegisterBenchmark(
          raw.c_str(), [typed](benchmark::State& state) { RawSelect(state, TheHistory().Path(), typed.text); })
          ->Unit(benchmark::kMillisecond)
          ->MinTime(0.5);
      benchmark::RegisterBenchmark(rawFill.c_str(),
                                   [typed](benchmark::State& state) {
                                     RawFill(state, *TheHistory().search.form->lvResult, TheHistory().Path(),
                                             typed.text);
                                   })
          ->Unit(benchmark::kMillisecond)
          ->MinTime(0.5);
      ratios.push_back({name, raw, 1.5});
      ratios.push_back({name, rawFill, 1.5});
    }
  }
  const int result = qeltest::RunWithRatios(argc, argv, std::move(ratios));
  // The stations live in statics that outlast main, but widgets must be gone before the
  // QApplication is, so the forms are destroyed here.
  TheStation().search.reset();
  if (qeltest::HistoryRuns()) TheHistory().search.form.reset();
  return result;
}
