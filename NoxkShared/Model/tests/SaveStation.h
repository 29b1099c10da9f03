// A fresh station for the certificate save: the kind fixture with stock, logs, a vehicle, a
// clerk, validity rules and an instrument certificate (tests/seed/*.save.seed); a measurement
// map bound to it; a recording sender in place; the server clock pinned; and a fingerprint of
// every stored row and blob, read past the library, for all-or-nothing checks.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "KindStation.h"
#include "ModelBuilder.h"
#include "QelCliStl/RdmTable.h"
#include "QelMuszMap.h"
#include "QelMuszMap2Xml.h"
#include "QelUtils/QelDateTime.h"
#include "ValidityVehicle.h"

namespace savetest {

using modeltest::Id;
using Params = std::map<std::string, std::string>;

// Records every post; refuses the ids it is told to.
class RecordingSender : public QelMuszMap2Xml {
public:
  bool SendRecord(long id, std::string*, std::string* err, int mode, int) override {
    sent.push_back(id);
    modes.push_back(mode);
    if (refuse.count(id) != 0) {
      *err = "elutasítva";
      return false;
    }
    return true;
  }
  std::vector<long> sent;
  std::vector<int> modes;
  std::map<long, bool> refuse;
};

inline int64_t g_serverSeconds = 0;
inline int32_t PinnedClock(int32_t, int64_t* seconds) {
  *seconds = g_serverSeconds;
  return 0;
}

// 2008-06-15 12:00 UTC.
inline constexpr int64_t kNoon = 1213531200;

class SaveStation : public kindtest::KindStation {
public:
  SaveStation() : KindStation(true, {"NOXKALAP.save.seed", "NOXKNAPLO.save.seed", "NOXKRAKT.save.seed"}) {}
};

// Every row of every table and every blob of the station file, as text; the library's own lock
// and session tables left out.
inline std::string Fingerprint(const std::string& file) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    throw std::runtime_error("cannot open " + file);
  }
  std::vector<std::string> tables;
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name", -1, &st, nullptr);
  while (sqlite3_step(st) == SQLITE_ROW) {
    const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    if (name != "qeldb_lock" && name != "qeldb_owner" && name.rfind("sqlite_", 0) != 0) tables.push_back(name);
  }
  sqlite3_finalize(st);
  std::string out;
  for (const std::string& t : tables) {
    out += "[" + t + "]\n";
    const std::string sql = "SELECT * FROM \"" + t + "\" ORDER BY 1";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) continue;
    while (sqlite3_step(st) == SQLITE_ROW) {
      for (int c = 0; c < sqlite3_column_count(st); ++c) {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(st, c));
        out += bytes ? std::string(bytes, static_cast<size_t>(sqlite3_column_bytes(st, c))) : "<null>";
        out += '|';
      }
      out += '\n';
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return out;
}

// Rows of one table as committed (database$TABLE, or a table of the library's own).
inline int CommittedRows(const std::string& file, const std::string& table) {
  sqlite3* db = nullptr;
  int n = -1;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    const std::string sql = "SELECT count(*) FROM \"" + table + "\"";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      n = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return n;
}

class SaveTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(0, map.Init(station.connection));
    g_serverSeconds = kNoon;
    QelTransBase::SetServerClock(PinnedClock);
    QelMuszMap2Xml::SetCurrent(&sender);
  }
  void TearDown() override {
    QelMuszMap2Xml::SetCurrent(nullptr);
    QelTransBase::SetServerClock(nullptr);
  }

  // A certificate of the kind as the frames leave it before the save: vehicle data for the
  // validity, the result, the measurement ids 11 (normal), 12 (gas) and 13 (subjective), plaque
  // colour 1 and the instrument certificate "MTT1" with its values.
  // `omit`: fields the model does not have.
  void Model(int kind, const std::string& overall, const std::set<std::string>& omit = {}) {
    map.Clear();
    modeltest::ModelBuilder all(map);
    all.Kind(Id(kind));
    struct Skipping {
      modeltest::ModelBuilder& b;
      const std::set<std::string>& omit;
      Skipping& DataField(const std::string& f, int type, const std::string& v) {
        if (omit.count(f) == 0) b.DataField(f, type, v);
        return *this;
      }
    } b{all, omit};
    modeltest::AddValidityVehicle(b)
        .DataField("RENDSZAM", 1, "ABC123")
        .DataField("OSSZESEN_EREDMENY_ID", 1, overall)
        .DataField("SORSZAM", 1, "2008/000124")
        .DataField("DATUM", 1, "")
        .DataField("ERVENYESSEG_IDO", 1, "2012.06.15.")
        .DataField("PLAKETT_SZIN_ID", 1, Id(1))
        .DataField("KM_ALLAS", 1, "123456")
        .DataField("MUNKALAP_SZAM", 1, "77")
        .DataField("VIZSGALATI_NAPLOSZAM", 1, "")
        .DataField("BELSO_MERESAZON", 1, "11")
        .DataField("BELSO_MERESAZON_GAZOS", 1, "12")
        .DataField("BELSO_MERESAZON_SZUBJ", 1, "13");
    map.SetMeresId("MTT1");
  }
  // The save parameters of a frame: vehicle, clerk, plaque colour 1, a petrol sheet on hand.
  Params Base(const char* saveKind) {
    Params p = {{"GJ_ID", Id(21)},           {"UGYINTEZO_ID", Id(11)}, {"PLAKETT_SZIN_ID", Id(1)}, {"PLASZ_ID", Id(1)},
                {"IGAZOLOLAPSZAM", "B0001"}, {"NAP_ID", "NA1"},        {"MIN_ID", Id(1)}};
    if (saveKind != nullptr) p["CSAK_MERES"] = saveKind;
    return p;
  }
  // A certificate row made beforehand, as the station's own flows make it.
  void StationCertificate(const std::string& tanId) {
    kindtest::Add(map.dbNaplo, "TANUSITVANY",
                  {{"TAN_ID", tanId}, {"TAN_RENDSZAM", "ABC123"}, {"TAN_ALVAZSZAM", "TMB123"}, {"NAP_ID", "NA1"}});
  }
  int Save(Params& p, char recordFlag, int* xbhId = nullptr, std::string* err = nullptr) {
    int id = -1;
    std::string text;
    const int rc = QelMuszMap::MoveToBlob(map, map, p, xbhId ? xbhId : &id, err ? err : &text, recordFlag);
    if (err == nullptr && rc != 0) ADD_FAILURE() << "unexpected: " << rc << " " << text;
    return rc;
  }
  int Count(DbDescription& db, const char* table) {
    RdmTable t(db, table);
    t.Select("", 5);
    return t.Size();
  }
  std::vector<std::map<std::string, std::string>> Rows(DbDescription& db, const char* table,
                                                       const std::vector<std::string>& columns) {
    RdmTable t(db, table);
    t.Select("", 5);
    std::vector<std::map<std::string, std::string>> rows;
    while (t.Fetch()) {
      std::map<std::string, std::string> row;
      for (const std::string& c : columns) row[c] = std::string(t[c]);
      rows.push_back(row);
    }
    return rows;
  }
  double Quantity(const char* table, const char* keyField, const std::string& key, const char* field) {
    RdmTable t(map.dbRakt, table);
    t.Select("", 5);
    while (t.Fetch())
      if (std::string(t[keyField]) == key) return t[field];
    return -999;
  }
  double Level(int article, int store) {
    RdmTable t(map.dbRakt, "KESZLET");
    t.Select("", 5);
    while (t.Fetch())
      if (std::string(t["CIK_ID"]) == Id(article) && std::string(t["RAK_ID"]) == Id(store)) return t["KESZ_MENNYISEG"];
    return -999;
  }
  std::string Fingerprint() { return savetest::Fingerprint(station.File()); }

  SaveStation station;
  QelMuszMap map;
  RecordingSender sender;
};

}  // namespace savetest
