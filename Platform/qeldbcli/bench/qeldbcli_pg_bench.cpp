// Speed of the library on a PostgreSQL station against the same statements through raw libpq
// (prepared, binary results, the same key expressions and indexes) on the same server: a find by
// key, a keyed step to the next record, inserts inside one transaction and lists of 1 000 and
// 10 000 records by a key range, on a table of 100 000 address records. Each library call here is one round trip, as
// each raw one: a prepared statement executed (the first call of a kind also prepares it). The server is the tests'
// private cluster (PgCluster.h), started for the run.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchRatios.h"
#include "CallBench.h"
#include "Dictionary.h"
#include "PgBackend_p.h"
#include "TestStation.h"
#include "qeldbcli.h"

using namespace qeldbtest;
using callbench::Key;

namespace {

// The station with its filled table, a library connection and a raw libpq connection.
struct World {
  TempStation station{Store::Server};
  int32_t conn = 0;
  PGconn* raw = nullptr;
  int newLib = 0, newRaw = 0;
  std::set<std::string> prepared;

  World() {
    if (Connect(station.Path(), &conn) != 0) throw std::runtime_error("connect");
    callbench::Fill(conn);
    raw = PQconnectdb(station.Path().c_str());
    if (PQstatus(raw) != CONNECTION_OK) throw std::runtime_error(PQerrorMessage(raw));
    PQclear(PQexec(raw, "VACUUM ANALYZE \"QDBTEST\".\"CIMTAB\""));
  }
  ~World() {
    PQfinish(raw);
    FreeDbHandler(conn);
  }
  void Prepare(const char* name, const std::string& sql, int params) {
    // The benchmark runs a function more than once; its statements stay prepared.
    if (!prepared.insert(name).second) return;
    std::vector<Oid> types(static_cast<size_t>(params), qeldb::pg::kText);
    if (params == 5) types[4] = qeldb::pg::kInt8;
    PGresult* r = PQprepare(raw, name, sql.c_str(), params, types.data());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    PQclear(r);
    if (!ok) throw std::runtime_error(PQerrorMessage(raw));
  }
};

World& W(const std::string& name) { return callbench::WorldOf<World>(name); }

const qeldb::FieldDesc& IdField() {
  static const qeldb::FieldDesc* f = [] {
    const qeldb::TableDesc* t = TestDict().Table(kCimtab);
    return &t->fields[0];
  }();
  return *f;
}

const std::string kColumns =
    "SELECT \"$REC\",\"C_ID\",\"C_IRSZAM\",\"C_TELEPULES\",\"C_KOZTER\",\"C_SZAM\" FROM \"QDBTEST\".\"CIMTAB\"";

// What a raw caller does with a row: its columns into a record of the same layout.
void CopyRow(const PGresult* r, uint8_t* rec, int row = 0) {
  callbench::CopyRow(
      rec, [r, row](int c) { return PQgetvalue(r, row, c); }, [r, row](int c) { return PQgetlength(r, row, c); },
      qeldb::pg::GetInt(r, row, 5));
}

PGresult* Exec(PGconn* c, const char* name, const std::vector<std::string>& text, const int64_t* number = nullptr) {
  std::vector<const char*> values;
  std::vector<int> lengths, formats;
  for (const std::string& t : text) {
    values.push_back(t.data());
    lengths.push_back(static_cast<int>(t.size()));
    formats.push_back(0);
  }
  char be[8];
  if (number) {
    for (int i = 0; i < 8; ++i) be[i] = static_cast<char>(static_cast<uint64_t>(*number) >> (56 - 8 * i));
    values.push_back(be);
    lengths.push_back(8);
    formats.push_back(1);
  }
  return PQexecPrepared(c, name, static_cast<int>(values.size()), values.data(), lengths.data(), formats.data(), 1);
}

void FindRecLibrary(benchmark::State& state) { callbench::FindLoop(state, W(__func__).conn); }

void FindRecRaw(benchmark::State& state) {
  World& w = W(__func__);
  w.Prepare("find", kColumns + " WHERE " + qeldb::pg::KeyExpr(IdField(), "\"C_ID\"") + "=$1 ORDER BY \"$REC\" LIMIT 1",
            1);
  uint8_t rec[callbench::kRecordSize];
  int64_t i = 0;
  for (auto _ : state) {
    PGresult* r = Exec(w.raw, "find", {callbench::FindKey(i++)});
    if (PQntuples(r) != 1)
      state.SkipWithError("not found");
    else
      CopyRow(r, rec);
    benchmark::DoNotOptimize(rec);
    PQclear(r);
  }
}

void NextRecLibrary(benchmark::State& state) { callbench::NextLoop(state, W(__func__).conn); }

void NextRecRaw(benchmark::State& state) {
  World& w = W(__func__);
  const std::string key = qeldb::pg::KeyExpr(IdField(), "\"C_ID\"");
  w.Prepare("next", kColumns + " WHERE " + key + ">$1 ORDER BY " + key + " LIMIT 1", 1);
  w.Prepare("first", kColumns + " ORDER BY " + key + " LIMIT 1", 0);
  uint8_t rec[callbench::kRecordSize];
  std::string last;
  auto take = [&](PGresult* r) {
    const bool row = PQntuples(r) == 1;
    if (row) {
      CopyRow(r, rec);
      last.assign(PQgetvalue(r, 0, 1), static_cast<size_t>(PQgetlength(r, 0, 1)));
    }
    PQclear(r);
    return row;
  };
  take(Exec(w.raw, "first", {}));
  for (auto _ : state) {
    if (!take(Exec(w.raw, "next", {last}))) take(Exec(w.raw, "first", {}));
    benchmark::DoNotOptimize(rec);
  }
}

void NewRecLibrary(benchmark::State& state) {
  World& w = W(__func__);
  callbench::NewLoop(state, w.conn, w.newLib);
}

void NewRecRaw(benchmark::State& state) {
  World& w = W(__func__);
  w.Prepare("insert",
            "INSERT INTO \"QDBTEST\".\"CIMTAB\" (\"C_ID\",\"C_IRSZAM\",\"C_TELEPULES\",\"C_KOZTER\",\"C_SZAM\") "
            "VALUES ($1,$2,$3,$4,$5) ON CONFLICT DO NOTHING RETURNING \"$REC\"",
            5);
  const std::string& street = callbench::Street();
  PQclear(PQexec(w.raw, "BEGIN"));
  for (auto _ : state) {
    const int64_t n = w.newRaw++;
    PGresult* r = Exec(w.raw, "insert", {Key("R", static_cast<int>(n)), "1117", "Budapest", street}, &n);
    if (PQntuples(r) != 1) state.SkipWithError("insert");
    PQclear(r);
  }
  PQclear(PQexec(w.raw, "COMMIT"));
}

// A list of 1 000 or 10 000 records by a key range: one call of the library, one prepared
// statement raw, each row into a record of the same layout.
template <int kListed>
void ListLibrary(benchmark::State& state, const char* name) {
  World& w = W(name);
  const int listed = std::min(kListed, callbench::Rows());
  Rec lower(kCimtab), upper(kCimtab);
  lower.Text("C_ID", Key("K", 0));
  upper.Text("C_ID", Key("K", listed - 1));
  const int32_t key = FieldNo(kCimtab, "C_ID");
  for (auto _ : state) {
    void* buf = nullptr;
    int32_t size = lower.Size();
    if (FindBetween(w.conn, kDb, kCimtab, lower.Data(), upper.Data(), &buf, key, &size) != 0 ||
        size != listed * lower.Size())
      state.SkipWithError("list");
    benchmark::DoNotOptimize(buf);
    FreePtr(buf);
  }
}

template <int kListed>
void ListRaw(benchmark::State& state, const char* name) {
  World& w = W(name);
  const int listed = std::min(kListed, callbench::Rows());
  const std::string key = qeldb::pg::KeyExpr(IdField(), "\"C_ID\"");
  w.Prepare("list", kColumns + " WHERE " + key + ">=$1 AND " + key + "<=$2 ORDER BY " + key + ", \"$REC\"", 2);
  std::vector<uint8_t> records(static_cast<size_t>(listed) * callbench::kRecordSize);
  for (auto _ : state) {
    PGresult* r = Exec(w.raw, "list", {Key("K", 0), Key("K", listed - 1)});
    const int rows = PQntuples(r);
    if (rows != listed) state.SkipWithError("list");
    for (int i = 0; i < rows && i < listed; ++i)
      CopyRow(r, records.data() + static_cast<size_t>(i) * callbench::kRecordSize, i);
    benchmark::DoNotOptimize(records.data());
    PQclear(r);
  }
}

void ListLibrary(benchmark::State& state) { ListLibrary<1000>(state, __func__); }
void ListRaw(benchmark::State& state) { ListRaw<1000>(state, __func__); }
void ListLibraryTenThousand(benchmark::State& state) { ListLibrary<10000>(state, __func__); }
void ListRawTenThousand(benchmark::State& state) { ListRaw<10000>(state, __func__); }

}  // namespace

BENCHMARK(FindRecLibrary);
BENCHMARK(FindRecRaw);
BENCHMARK(NextRecLibrary);
BENCHMARK(NextRecRaw);
BENCHMARK(NewRecLibrary);
BENCHMARK(NewRecRaw);
BENCHMARK(ListLibrary)->Unit(benchmark::kMicrosecond);
BENCHMARK(ListRaw)->Unit(benchmark::kMicrosecond);
BENCHMARK(ListLibraryTenThousand)->Unit(benchmark::kMicrosecond);
BENCHMARK(ListRawTenThousand)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  return qeltest::RunWithRatios(argc, argv,
                                {{"FindRecLibrary", "FindRecRaw", 0},
                                 {"NextRecLibrary", "NextRecRaw", 0},
                                 {"NewRecLibrary", "NewRecRaw", 0},
                                 {"ListLibrary", "ListRaw", 1.5},
                                 {"ListLibraryTenThousand", "ListRawTenThousand", 1.5}});
}
