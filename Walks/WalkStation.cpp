// The walks' station and tools.
#include "WalkStation.h"

#include <sqlite3.h>

#include "RunTool.h"
#include "Win/DataFolder.h"

namespace walks {

WalkStation::WalkStation() : DemoFolder(demotest::kPassword) {
  win::ResetDataFolder();
  outcome_ = FirstStart::Run(FirstStart::Sources{App("qeldb-create"), App("demo")});
}

bool WalkStation::Sql(const std::string& statement) const { return StationSql(Station(), statement); }

std::vector<std::string> WalkStation::Rows(const std::string& query) const { return StationRows(Station(), query); }

// The program under walk writes the file meanwhile: a lock it holds for a moment is waited for,
// as the library waits, instead of ending a read early with what it had read by then.
constexpr int kStationBusyMs = 10000;

std::string SqlText(const std::string& text) {
  std::string out = "'";
  for (const char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
  return out + "'";
}

bool StationSql(const std::string& file, const std::string& statement, int* changed) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open(file.c_str(), &db) == SQLITE_OK && sqlite3_busy_timeout(db, kStationBusyMs) == SQLITE_OK &&
            sqlite3_exec(db, statement.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  if (changed != nullptr) *changed = ok ? sqlite3_changes(db) : 0;
  sqlite3_close(db);
  return ok;
}

std::vector<std::string> StationRows(const std::string& file, const std::string& query) {
  std::vector<std::string> rows;
  sqlite3* db = nullptr;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_open(file.c_str(), &db) == SQLITE_OK && sqlite3_busy_timeout(db, kStationBusyMs) == SQLITE_OK &&
      sqlite3_prepare_v2(db, query.c_str(), -1, &st, nullptr) == SQLITE_OK) {
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      std::string row;
      for (int i = 0; i < sqlite3_column_count(st); ++i) {
        if (i > 0) row += '|';
        if (const unsigned char* text = sqlite3_column_text(st, i)) row += reinterpret_cast<const char*>(text);
      }
      rows.push_back(row);
    }
    // A read that failed on its way says so, rather than passing for an answer with fewer rows.
    if (rc != SQLITE_DONE) rows.push_back(std::string("<") + sqlite3_errmsg(db) + ">");
  } else {
    rows.push_back(std::string("<") + sqlite3_errmsg(db) + ">");
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return rows;
}

int RunApp(const std::string& tool, const std::vector<std::string>& args, std::string& out) {
  return qeltest::RunCapturing(WalkStation::App(tool), args, out);
}

}  // namespace walks
