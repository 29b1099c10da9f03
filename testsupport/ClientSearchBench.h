// What the client-search benchmarks of the station and the instrument library share: 100 000
// clients with their addresses written as seed files, and the raw baseline, one SQL query with
// the address join straight on the station's SQLite file.
#pragma once

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace qeltest {

// The typed text: about half of the names sort at or after it.
inline constexpr const char* kClientSearchTyped = "M";

inline std::string ClientBenchName(int i, int clients) {
  const int mixed = static_cast<int>((static_cast<long long>(i) * 7919) % clients);
  std::string name;
  name += static_cast<char>('A' + mixed % 26);
  name += static_cast<char>('a' + (mixed / 26) % 26);
  char number[16];
  std::snprintf(number, sizeof number, " %06d", i);
  return name + "ugyfel" + number;
}

// The seed files of `clients` clients, each with its address, in `dir`.
inline std::vector<std::string> WriteClientSeeds(const std::string& dir, int clients) {
  const std::string alap = dir + "/alap.seed", naplo = dir + "/naplo.seed";
  std::ofstream a(alap), n(naplo);
  a << "database NOXKALAP\ntable CIMEK CIM_ID CIM_IRSZAM CIM_TELEPULES CIM_KOZTER CIM_HAZSZAM\n";
  n << "database NOXKNAPLO\ntable UGYFEL UF_ID CIM_ID UF_NEV UBFT_ID\n";
  for (int i = 0; i < clients; ++i) {
    a << "row C" << i << " " << 1000 + i % 9000 << " Telepules \"Fo utca\" " << i % 200 << "\n";
    n << "row U" << i << " C" << i << " \"" << ClientBenchName(i, clients) << "\" 00000000000000000000001\n";
  }
  return {alap, naplo};
}

// Windows-1250 texts are stored as UTF-8; a byte order suffices for the comparison here.
inline int ClientBenchByBytes(void*, int na, const void* a, int nb, const void* b) {
  const int c = std::memcmp(a, b, static_cast<size_t>(std::min(na, nb)));
  return c != 0 ? c : na - nb;
}

// The raw query, prepared once on the station file; Run answers the rows of one keystroke.
class RawClientJoin {
public:
  explicit RawClientJoin(const std::string& station) {
    if (sqlite3_open_v2(station.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return;
    sqlite3_create_collation(db_, "CP1250", SQLITE_UTF8, nullptr, ClientBenchByBytes);
    // Read as the library reads the station file: mapped, with its page cache.
    sqlite3_exec(db_, "PRAGMA cache_size=-8192; PRAGMA mmap_size=268435456", nullptr, nullptr, nullptr);
    const char* sql =
        "SELECT u.*, c.* FROM \"NOXKNAPLO$UGYFEL\" u LEFT JOIN \"NOXKALAP$CIMEK\" c ON c.\"CIM_ID\" = u.\"CIM_ID\" "
        "WHERE u.\"UF_NEV\" >= ? ORDER BY u.\"UF_NEV\", u.\"$REC\"";
    if (sqlite3_prepare_v2(db_, sql, -1, &stmt_, nullptr) != SQLITE_OK) error_ = sqlite3_errmsg(db_);
  }
  ~RawClientJoin() {
    sqlite3_finalize(stmt_);
    sqlite3_close(db_);
  }
  RawClientJoin(const RawClientJoin&) = delete;
  RawClientJoin& operator=(const RawClientJoin&) = delete;
  // Empty when the query is ready.
  const std::string& Error() const { return stmt_ == nullptr && error_.empty() ? kNotOpen : error_; }
  size_t Run(const char* typed, size_t& bytes) {
    sqlite3_reset(stmt_);
    sqlite3_bind_text(stmt_, 1, typed, -1, SQLITE_STATIC);
    const int columns = sqlite3_column_count(stmt_);
    size_t rows = 0;
    while (sqlite3_step(stmt_) == SQLITE_ROW) {
      for (int c = 0; c < columns; ++c) bytes += static_cast<size_t>(sqlite3_column_bytes(stmt_, c));
      ++rows;
    }
    return rows;
  }

private:
  inline static const std::string kNotOpen = "open";
  sqlite3* db_ = nullptr;
  sqlite3_stmt* stmt_ = nullptr;
  std::string error_;
};

// The baseline benchmark: one keystroke's rows read straight from the station file.
inline void RawClientJoinBenchmark(benchmark::State& state, const std::string& station,
                                   const char* typed = kClientSearchTyped) {
  RawClientJoin raw(station);
  if (!raw.Error().empty()) {
    state.SkipWithError(raw.Error().c_str());
    return;
  }
  size_t listed = 0;
  for (auto _ : state) {
    size_t bytes = 0;
    listed = raw.Run(typed, bytes);
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["rows"] = static_cast<double>(listed);
}

}  // namespace qeltest
