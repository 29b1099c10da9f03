// What the library-call benchmarks share, on a SQLite station and on a PostgreSQL one alike: the
// scattered keys of the address table, its filling, the library's side of a find, a keyed step
// and inserts in one transaction, and the record layout a raw caller copies a row into.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "BenchRatios.h"
#include "TestStation.h"
#include "qeldbcli.h"

namespace callbench {

using namespace qeldbtest;

inline int Rows() {
  static const int rows = qeltest::Sized(100000, 1000);
  return rows;
}

inline std::string Key(const char* prefix, int i) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s%08d", prefix, i);
  return buf;
}

// The address table filled in one transaction, with scattered keys so that key order differs
// from insertion order.
inline void Fill(int32_t conn) {
  BeginTransaction(conn, "", 0, nullptr);
  for (int i = 0; i < Rows(); ++i) {
    const int k = static_cast<int>((static_cast<int64_t>(i) * 7919) % Rows());
    Rec r(kCimtab);
    r.Text("C_ID", Key("K", k))
        .Text("C_IRSZAM", "1117")
        .Text("C_TELEPULES", "Budapest")
        .Text("C_KOZTER", "Irinyi József utca")
        .Int("C_SZAM", i);
    if (NewRec(conn, kDb, kCimtab, r.Size(), r.Ref()) != 0) throw std::runtime_error("fill");
  }
  EndTransaction(conn, 1);
}

// The key of the i-th find: spread over the table (i of a long run passes 32 bits).
inline std::string FindKey(int64_t i) { return Key("K", static_cast<int>((i * 104729) % Rows())); }

inline void FindLoop(benchmark::State& state, int32_t conn) {
  DefineKey(conn, kDb, kCimtab, FieldNo(kCimtab, "C_ID"));
  Rec r(kCimtab);
  int64_t i = 0;
  for (auto _ : state) {
    r.Text("C_ID", FindKey(i++));
    if (FindRec(conn, kDb, kCimtab, r.Size(), r.Ref()) != 0) state.SkipWithError("not found");
  }
}

// Steps by key, from the last record back to the first.
inline void NextLoop(benchmark::State& state, int32_t conn) {
  DefineKey(conn, kDb, kCimtab, FieldNo(kCimtab, "C_ID"));
  const int32_t size = Rec(kCimtab).Size();
  void* buf = nullptr;
  FirstRec(conn, kDb, kCimtab, size, &buf);
  FreePtr(buf);
  for (auto _ : state) {
    if (NextRec(conn, kDb, kCimtab, size, &buf) != 0) FirstRec(conn, kDb, kCimtab, size, &buf);
    FreePtr(buf);
  }
}

// Inserts of new keys inside one transaction; `serial` numbers them across runs.
inline void NewLoop(benchmark::State& state, int32_t conn, int& serial) {
  Rec r(kCimtab);
  r.Text("C_IRSZAM", "1117").Text("C_TELEPULES", "Budapest").Text("C_KOZTER", "Irinyi József utca");
  BeginTransaction(conn, "", 0, nullptr);
  for (auto _ : state) {
    r.Text("C_ID", Key("L", serial)).Int("C_SZAM", serial);
    ++serial;
    if (NewRec(conn, kDb, kCimtab, r.Size(), r.Ref()) != 0) state.SkipWithError("insert");
  }
  EndTransaction(conn, 1);
}

// Each benchmark gets a world (a station of its own with its connections), so none runs on what
// another left behind.
template <class World>
World& WorldOf(const std::string& name) {
  static std::map<std::string, std::unique_ptr<World>> worlds;
  std::unique_ptr<World>& w = worlds[name];
  if (!w) w = std::make_unique<World>();
  return *w;
}

// The street as a raw caller binds it: UTF-8.
inline const std::string& Street() {
  static const std::string street = "Irinyi J\xC3\xB3zsef utca";
  return street;
}

// What a raw caller does with a row: its four texts and its number into a record of the
// library's layout; `text(c)` and `length(c)` give column c of the row (1 to 4), `number` the last.
constexpr size_t kRecordSize = 191;
template <class Text, class Length>
void CopyRow(uint8_t* rec, Text text, Length length, int64_t number) {
  std::memset(rec, 0, kRecordSize);
  const int widths[] = {24, 31, 31, 81};
  int off = 0;
  for (int c = 0; c < 4; ++c) {
    const int n = length(c + 1);
    std::memcpy(rec + off, text(c + 1), static_cast<size_t>(n < widths[c] ? n : widths[c] - 1));
    off += widths[c];
  }
  const auto v = static_cast<int32_t>(number);
  std::memcpy(rec + off, &v, 4);
}

}  // namespace callbench
