// Speed of a view over one month of certificates (30 000) with three measurement results each,
// loaded and walked, against two baselines on the station's SQLite file in the same run: one join
// that selects only the two columns the walk reads, and raw code that loads the same record
// images into arrays with one join and then walks them. To see where the view's time goes: the
// per-certificate server selections alone and the details loaded by one OR-list selection.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "BenchLogin.h"
#include "BenchOnce.h"
#include "BenchStation.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/FncLoader.h"
#include "QelCliStl/RdmStoreTab.h"
#include "QelCliStl/RdmTable.h"
#include "QelCliStl/RdmView.h"
#include "BenchRatios.h"
#include "Dictionary.h"
#include "QelUtils/QelUtils.h"
#include "RecordCodec.h"

extern char** environ;

namespace {

const int kCertificates = qeltest::Sized(30000, 300);
constexpr int kResultsEach = 3;
const int kEarlier = qeltest::Sized(1000, 10);  // certificates of the month before, outside the selection
constexpr uint32_t kMonthStart = 1735689600;    // 2025-01-01 00:00:00 UTC

std::string Id(char kind, int n) {
  std::string digits = std::to_string(n);
  return std::string(1, kind) + std::string(22 - digits.size(), '0') + digits;
}

// A station made by the creation tool in a folder of its own, logged in, NOXKNAPLO open, with
// the month's certificates and their results.
class Station : public qeltest::BenchStation {
public:
  Station()
      : BenchStation("/tmp/qelviewbench", FncLoader::kLibraryVariable, QELCLI_BENCH_LIBRARY, QELCLI_BENCH_CREATE_TOOL,
                     "31415926") {
    Login();
    if (!map_.OpenTablespace("NOXKNAPLO", 22)) throw std::runtime_error("open NOXKNAPLO");
    Fill();
  }

  DbDescMap& Map() { return map_; }

private:
  void Login() { map_.SetConnection(qeltest::LoggedInConnection(*this)); }

  void Fill() {
    DbDescription& desc = *map_.GetDescriptor("NOXKNAPLO");
    RdmTable tan(desc, "TANUSITVANY");
    RdmTable mee(desc, "MERESI_EREDMENY");
    const bool own = map_.BeginTrans("BENCH");
    for (int i = 0; i < kCertificates + kEarlier; ++i) {
      const bool earlier = i >= kCertificates;
      tan.ClearRecBuffer();
      tan["TAN_ID"] = Id('T', i);
      tan["NAP_ID"] = Id('N', i / 200);
      tan["TAN_RENDSZAM"] = "ABC" + std::to_string(i % 1000);
      tan["TAN_KILOMETER"] = static_cast<long>(i);
      tan["TAN_LETREHOZAS"] = static_cast<unsigned long>(earlier ? kMonthStart - 3600 - i : kMonthStart + i * 60);
      tan.Append();
      for (int k = 0; k < kResultsEach; ++k) {
        mee.ClearRecBuffer();
        mee["MEE_ID"] = Id('M', i * kResultsEach + k);
        mee["TAN_ID"] = Id('T', i);
        mee["MEE_EREDMENY"] = "eredmeny " + std::to_string(k);
        mee.Append();
      }
    }
    if (own) map_.EndTrans(true);
  }

  DbDescMap map_;
};

Station& TheStation() { return qeltest::Once<Station>(); }

struct Totals {
  long kilometres = 0;
  long results = 0;
  size_t bytes = 0;
};

void Check(benchmark::State& state, const Totals& t) {
  if (t.results != static_cast<long>(kCertificates) * kResultsEach) state.SkipWithError("wrong number of rows");
  state.counters["rows"] = static_cast<double>(t.results);
}

void ViewLoad(benchmark::State& state, bool walk) {
  Station& station = TheStation();
  for (auto _ : state) {
    RdmView view(station.Map(), "Honap");
    view.AddTable("TAN", "NOXKNAPLO", "TANUSITVANY")
        .AddTable("MEE", "NOXKNAPLO", "MERESI_EREDMENY", "TAN_ID", "TAN", "TAN_ID", "TAN_ID");
    RdmTable& tan = *view["TAN"];
    RdmTable& mee = *view["MEE"];
    tan["TAN_LETREHOZAS"] = static_cast<unsigned long>(kMonthStart);
    view.SelectGe("TAN_LETREHOZAS", 5);
    if (!walk) {
      view.SetMasterDepMode("MEE", false);
      if (mee.Size() != kCertificates * kResultsEach) state.SkipWithError("wrong number of rows");
      continue;
    }
    Totals t;
    while (tan.Fetch()) {
      t.kilometres += static_cast<long>(tan["TAN_KILOMETER"]);
      while (mee.Fetch()) {
        t.bytes += std::strlen(static_cast<const char*>(mee["MEE_EREDMENY"]));
        ++t.results;
      }
    }
    benchmark::DoNotOptimize(t);
    Check(state, t);
  }
}

void BM_ViewLoadAndWalk(benchmark::State& state) { ViewLoad(state, true); }
void BM_ViewLoadOnly(benchmark::State& state) { ViewLoad(state, false); }

// The collation the station's text columns name; the join compares for equality only.
int ByBytes(void*, int na, const void* a, int nb, const void* b) {
  const int c = std::memcmp(a, b, static_cast<size_t>(std::min(na, nb)));
  return c != 0 ? c : na - nb;
}

// A raw read-only connection to the station file.
class RawDb {
public:
  explicit RawDb(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
      throw std::runtime_error("open");
    sqlite3_create_collation(db_, "CP1250", SQLITE_UTF8, nullptr, ByBytes);
  }
  ~RawDb() {
    sqlite3_finalize(stmt_);
    sqlite3_close(db_);
  }
  sqlite3* Db() const { return db_; }
  sqlite3_stmt* Prepare(const std::string& sql) {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt_, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(db_));
    return stmt_;
  }

private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* stmt_ = nullptr;
};

const char* kJoin =
    " FROM \"NOXKNAPLO$TANUSITVANY\" t JOIN \"NOXKNAPLO$MERESI_EREDMENY\" m ON m.\"TAN_ID\" = t.\"TAN_ID\""
    " WHERE t.\"TAN_LETREHOZAS\" >= ? ORDER BY t.\"TAN_LETREHOZAS\", t.\"$REC\", m.\"$REC\"";

// Baseline (a): the join selecting only the columns the walk reads. `everyColumn` selects and
// touches every column of both tables as well.
void RawJoin(benchmark::State& state, bool everyColumn) {
  RawDb raw(TheStation().Path());
  sqlite3_stmt* stmt = raw.Prepare(std::string("SELECT t.\"TAN_KILOMETER\", m.\"MEE_EREDMENY\"") +
                                   (everyColumn ? ", t.*, m.*" : "") + kJoin);
  for (auto _ : state) {
    sqlite3_reset(stmt);
    sqlite3_bind_int64(stmt, 1, kMonthStart);
    Totals t;
    const int columns = sqlite3_column_count(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      t.kilometres += sqlite3_column_int(stmt, 0);
      const unsigned char* text = sqlite3_column_text(stmt, 1);
      t.bytes += text != nullptr ? std::strlen(reinterpret_cast<const char*>(text)) : 0;
      for (int c = 2; c < columns; ++c) t.bytes += static_cast<size_t>(sqlite3_column_bytes(stmt, c));
      ++t.results;
    }
    benchmark::DoNotOptimize(t);
    Check(state, t);
  }
}

void BM_RawJoinReadColumns(benchmark::State& state) { RawJoin(state, false); }
void BM_RawJoinEveryColumn(benchmark::State& state) { RawJoin(state, true); }

// The columns of a statement from `first` on as a row of the store's record coder.
class StmtRow : public qeldb::RowReader {
public:
  StmtRow(sqlite3_stmt* s, int first) : s_(s), first_(first) {}
  bool IsNaN(int c) const override {
    const int type = sqlite3_column_type(s_, first_ + c);
    return type == SQLITE_NULL || type == SQLITE_TEXT;
  }
  int64_t Int(int c) const override { return sqlite3_column_int64(s_, first_ + c); }
  double Real(int c) const override { return sqlite3_column_double(s_, first_ + c); }
  std::string_view Bytes(int c) const override {
    const void* p = sqlite3_column_blob(s_, first_ + c);
    const int n = sqlite3_column_bytes(s_, first_ + c);
    return p ? std::string_view(static_cast<const char*>(p), static_cast<size_t>(n)) : std::string_view();
  }

private:
  sqlite3_stmt* s_;
  int first_;
};

std::string ColumnList(const char* alias, const qeldb::TableDesc& table) {
  std::string list;
  for (size_t c = 0; c < table.dataFields.size(); ++c)
    list += std::string(", ") + alias + ".\"" + table.Column(static_cast<int>(c)).name + "\"";
  return list;
}

int Offset(const qeldb::TableDesc& table, const char* field) {
  for (const qeldb::FieldDesc& f : table.fields)
    if (f.name == field) return f.offset;
  throw std::runtime_error(field);
}

// Baseline (b): the view's record images, certificates and results, loaded into arrays by one
// join (each certificate once), then walked certificate by certificate.
void BM_RawJoinRecordImages(benchmark::State& state) {
  RawDb raw(TheStation().Path());
  sqlite3_stmt* dictStmt = raw.Prepare("SELECT dictionary FROM qeldb_database WHERE name = 'NOXKNAPLO'");
  if (sqlite3_step(dictStmt) != SQLITE_ROW) throw std::runtime_error("no dictionary");
  std::string error;
  const std::optional<qeldb::Dictionary> dict =
      qeldb::Dictionary::Parse(static_cast<const uint8_t*>(sqlite3_column_blob(dictStmt, 0)),
                               static_cast<size_t>(sqlite3_column_bytes(dictStmt, 0)), &error);
  if (!dict) throw std::runtime_error(error);
  const qeldb::TableDesc& tan = *dict->TableByName("TANUSITVANY");
  const qeldb::TableDesc& mee = *dict->TableByName("MERESI_EREDMENY");
  const size_t tanSize = static_cast<size_t>(tan.dataSize), meeSize = static_cast<size_t>(mee.dataSize);
  const int kilometre = Offset(tan, "TAN_KILOMETER"), result = Offset(mee, "MEE_EREDMENY");
  const int tanColumns = static_cast<int>(tan.dataFields.size());
  sqlite3_stmt* stmt = raw.Prepare("SELECT t.\"$REC\"" + ColumnList("t", tan) + ColumnList("m", mee) + kJoin);
  for (auto _ : state) {
    std::vector<uint8_t> certificates, results;
    std::vector<size_t> firstResult;  // per certificate, then one past the last
    sqlite3_reset(stmt);
    sqlite3_bind_int64(stmt, 1, kMonthStart);
    int64_t lastRec = -1;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      const int64_t rec = sqlite3_column_int64(stmt, 0);
      if (rec != lastRec) {
        lastRec = rec;
        certificates.resize(certificates.size() + tanSize);
        qeldb::DecodeRecord(tan, StmtRow(stmt, 1), certificates.data() + certificates.size() - tanSize);
        firstResult.push_back(results.size() / meeSize);
      }
      results.resize(results.size() + meeSize);
      qeldb::DecodeRecord(mee, StmtRow(stmt, 1 + tanColumns), results.data() + results.size() - meeSize);
    }
    firstResult.push_back(results.size() / meeSize);
    Totals t;
    for (size_t c = 0; c + 1 < firstResult.size(); ++c) {
      int32_t km = 0;
      std::memcpy(&km, certificates.data() + c * tanSize + static_cast<size_t>(kilometre), sizeof km);
      t.kilometres += km;
      for (size_t r = firstResult[c]; r < firstResult[c + 1]; ++r) {
        t.bytes +=
            std::strlen(reinterpret_cast<const char*>(results.data() + r * meeSize + static_cast<size_t>(result)));
        ++t.results;
      }
    }
    benchmark::DoNotOptimize(t);
    Check(state, t);
  }
}

// The certificates as the view loads them; answers their ids.
std::vector<std::string> SelectCertificates(RdmTable& tan) {
  tan["TAN_LETREHOZAS"] = static_cast<unsigned long>(kMonthStart);
  std::vector<std::string> ids;
  if (!tan.SelectGe("TAN_LETREHOZAS", 5)) return ids;
  while (tan.Fetch()) ids.push_back(static_cast<std::string>(tan["TAN_ID"]));
  return ids;
}

// The certificates alone, whole records through a plain table, nothing cached.
void BM_CertificatesOnly(benchmark::State& state) {
  Station& station = TheStation();
  DbDescription desc = (*station.Map().GetDescriptor("NOXKNAPLO"));
  RdmTable tan(desc, "TANUSITVANY");
  for (auto _ : state) {
    const std::vector<std::string> ids = SelectCertificates(tan);
    if (ids.size() != static_cast<size_t>(kCertificates)) state.SkipWithError("wrong number of rows");
  }
}

// What the view spends on the server: one selection per certificate, nothing cached.
void BM_OneSelectionPerCertificate(benchmark::State& state) {
  Station& station = TheStation();
  DbDescription desc = (*station.Map().GetDescriptor("NOXKNAPLO"));
  RdmTable tan(desc, "TANUSITVANY");
  RdmTable mee(desc, "MERESI_EREDMENY");
  const std::vector<std::string> ids = SelectCertificates(tan);
  for (auto _ : state) {
    Totals t;
    for (const std::string& id : ids) {
      mee["TAN_ID"] = id;
      if (!mee.Select("TAN_ID", 5)) continue;
      while (mee.Fetch()) ++t.results;
    }
    benchmark::DoNotOptimize(t);
    Check(state, t);
  }
}

// The alternative to one selection per certificate: the results of all certificates in one
// OR-list selection, filed client side under their certificate; nothing else cached.
void BM_OneOrSelectionForAllCertificates(benchmark::State& state) {
  Station& station = TheStation();
  DbDescription desc = (*station.Map().GetDescriptor("NOXKNAPLO"));
  RdmTable tan(desc, "TANUSITVANY");
  RdmTable mee(desc, "MERESI_EREDMENY");
  const std::vector<std::string> ids = SelectCertificates(tan);
  const int size = mee.GetRecSize();
  for (auto _ : state) {
    mee.SelectOr_Begin();
    for (const std::string& id : ids) {
      mee["TAN_ID"] = id;
      mee.AppendBuffer();
    }
    std::unordered_map<std::string, std::vector<std::vector<char>>> byLink;
    Totals t;
    if (mee.SelectOr("TAN_ID", 5)) {
      while (mee.Fetch()) {
        void* copy = nullptr;
        desc.CopyRecBuffer(&copy, "MERESI_EREDMENY");
        byLink[static_cast<std::string>(mee["TAN_ID"])].emplace_back(static_cast<char*>(copy),
                                                                     static_cast<char*>(copy) + size);
        delete[] static_cast<char*>(copy);
        ++t.results;
      }
    }
    benchmark::DoNotOptimize(byLink);
    Check(state, t);
  }
}

BENCHMARK(BM_ViewLoadAndWalk)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(3));
BENCHMARK(BM_ViewLoadOnly)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(3));
BENCHMARK(BM_CertificatesOnly)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(3));
BENCHMARK(BM_RawJoinReadColumns)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(5));
BENCHMARK(BM_RawJoinRecordImages)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(5));
BENCHMARK(BM_RawJoinEveryColumn)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(5));
BENCHMARK(BM_OneSelectionPerCertificate)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(3));
BENCHMARK(BM_OneOrSelectionForAllCertificates)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(3));

}  // namespace

// Goals: the view within 3x of the raw record images and within 10x of the two-column join.
int main(int argc, char** argv) {
  return qeltest::RunWithRatios(argc, argv,
                                {{"BM_ViewLoadAndWalk", "BM_RawJoinRecordImages", 3.0},
                                 {"BM_ViewLoadAndWalk", "BM_RawJoinReadColumns", 10.0},
                                 {"BM_ViewLoadAndWalk", "BM_RawJoinEveryColumn", 0},
                                 {"BM_ViewLoadOnly", "BM_RawJoinRecordImages", 0},
                                 {"BM_OneSelectionPerCertificate", "BM_ViewLoadAndWalk", 0}});
}
