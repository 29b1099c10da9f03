// A station with years of a busy station's history for the benchmarks that read history: 10^5
// certificates a year in logs of 50 (each settled at the day's end of its last certificate), each
// with three measured values, one receipt of one item selling a numbered sheet and a plaque out of
// the issued store, one in 25 a replacement, one in 40 failed, one in 20 receipts a storno, one in
// ten sheets spoiled into a faulty store by the day's movement, each certificate's instrument test
// closed (status 1) and its measurement stored and sent; 10^5 clients with their addresses and
// vehicles, each vehicle owned by its client and tested once a year. The tests of the last year
// also hold what a close writes: 62 stored field rows, three of them long texts kept as file
// blobs (ten years of them would take some 13 GB more, beyond a developer machine). The creation tool makes the station
// and loads the small code tables; the history is written straight into the station file, one transaction per table,
// since a million certificates through the client layer would take longer than the benchmarks.
//
// The history is made once and kept beside the plain stations (StationCache.h), keyed on what a
// plain station of the creation tool holds (its schema and its built-in rows, so a changed schema
// or seed remakes it, and a rebuilt tool that makes the same station does not), on the text of
// this file (its digest, taken when the build is configured) and on the years; never on the folder
// a benchmark runs from. A newer one removes the older ones of the same years. It is made only
// when a measurement by hand asks for it (QEL_BENCH_HISTORY=1), never in the smoke run.
#pragma once

#include <sqlite3.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "BenchRatios.h"
#include "BenchStation.h"
#include "HistoryGenerator.h"
#include "StationCache.h"

namespace qeltest {

// Whether the runs on the stations of years of history are asked for.
inline bool HistoryRuns() {
  const char* asked = std::getenv("QEL_BENCH_HISTORY");
  return !SmokeRun() && asked != nullptr && *asked != 0 && std::string(asked) != "0";
}

// The shape of the history, which the benchmarks' raw baselines and their periods follow.
// clang-format off
struct History {
  static constexpr int kPerYear = 100000;  // certificates
  static constexpr int kPerLog = 50;
  static constexpr int kPeople = 100000;   // clients and vehicles
  static constexpr int kMeasured = 3;      // values per certificate
  static constexpr int kLastYear = 2025;   // the history ends with this year
  static constexpr int kPayers = 5;
  static constexpr int kClosedFields = 62;  // stored field rows of a closed test of the last year
  static constexpr int kClosedBlobs = 3;    // of them long texts in file blobs

  // Blocks of the ids, one per table, so no two tables share an id.
  enum Block { kLog = 1, kEvent, kCertificate, kReceipt, kItem, kPiece, kSpoiled, kMovement, kVehicle, kLink,
               kValue, kClient, kOwner, kTest, kAddress };

  // A 23-digit id as the station's counters write them; code rows use their small number alone.
  static std::string Id(long long n) {
    const std::string digits = std::to_string(n);
    return std::string(23 - digits.size(), '0') + digits;
  }
  static std::string Id(Block block, long long n) { return Id(static_cast<long long>(block) * 100000000LL + n); }

  // The plate of vehicle v: three letters and three digits, unique over 10^5.
  static std::string Plate(int v) {
    char text[8];
    std::snprintf(text, sizeof text, "%c%c%c%03d", 'A' + v / 26000 % 26, 'A' + v / 1000 % 26, 'K' + v / 676000 % 16,
                  v % 1000);
    return text;
  }
  // The voucher number of certificate i of its year: the year, then its place in the year, so the
  // last year's vouchers come last in number order.
  static std::string Voucher(int year, int inYear) {
    char text[16];
    std::snprintf(text, sizeof text, "B%04d%07d", year, inYear);
    return text;
  }
  static std::string Vin(int v) { return "VIN" + Id(v).substr(9); }
  static std::string ClientName(int c) {
    static const char* const kNames[] = {"Kovacs", "Nagy", "Toth", "Szabo", "Horvath", "Varga", "Kiss", "Molnar"};
    char text[40];
    std::snprintf(text, sizeof text, "%s %05d", kNames[c % 8], c);
    return text;
  }

  explicit History(int years) : years_(years), count_(static_cast<long long>(years) * kPerYear) {
    struct tm first {};
    first.tm_year = kLastYear - years + 1 - 1900;
    first.tm_mday = 1;
    first.tm_isdst = -1;
    const time_t start = mktime(&first);
    struct tm end = first;
    end.tm_year = kLastYear + 1 - 1900;
    end.tm_isdst = -1;
    days_ = static_cast<int>((mktime(&end) - start + 43200) / 86400);
    for (int d = 0; d <= days_; ++d) {
      struct tm day = first;
      day.tm_mday = 1 + d;
      day.tm_isdst = -1;
      midnights_.push_back(mktime(&day));
      dayNumbers_.push_back((day.tm_year + 1900) * 10000 + (day.tm_mon + 1) * 100 + day.tm_mday);
    }
  }

  int Years() const { return years_; }
  long long Count() const { return count_; }
  int Days() const { return days_; }
  int Logs() const { return static_cast<int>(count_ / kPerLog); }
  // The day of certificate i (0 the first day), its moment (08:00 to 18:00 local, evenly spread
  // over the day's certificates) and the day as yyyymmdd.
  int DayOf(long long i) const { return static_cast<int>(i * days_ / count_); }
  long long FirstOfDay(int d) const { return (static_cast<long long>(d) * count_ + days_ - 1) / days_; }
  time_t At(long long i) const {
    const int d = DayOf(i);
    const long long first = FirstOfDay(d), inDay = FirstOfDay(d + 1) - first;
    return midnights_[static_cast<size_t>(d)] + 8 * 3600 + static_cast<time_t>((i - first) * 36000 / inDay);
  }
  int DayNumber(int d) const { return dayNumbers_[static_cast<size_t>(d)]; }
  // The settlement of log l: 20:00 local of the day of its last certificate; the last two logs are open.
  bool Settled(int l) const { return l < Logs() - 2; }
  time_t SettledAt(int l) const {
    return midnights_[static_cast<size_t>(DayOf(static_cast<long long>(l + 1) * kPerLog - 1))] + 20 * 3600;
  }
  // The year of certificate i and its place among the year's certificates.
  int YearOf(long long i) const { return kLastYear - years_ + 1 + static_cast<int>(i / kPerYear); }
  static bool Failed(long long i) { return i % 40 == 7; }
  static bool Replacement(long long i) { return i % 25 == 0; }
  static bool Storno(long long i) { return i % 20 == 19; }
  static bool Spoiled(long long i) { return i % 10 == 3; }
  // The faulty store a spoiled sheet goes to.
  static int FaultyStore(long long i) {
    static const int kStores[] = {2, 6, 7, 9};
    return kStores[(i / 10) % 4];
  }
  static std::string UtcStamp(time_t t) {
    struct tm u {};
    gmtime_r(&t, &u);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &u);
    return text;
  }

private:
  int years_;
  long long count_;
  int days_ = 0;
  std::vector<time_t> midnights_;
  std::vector<int> dayNumbers_;
};
// clang-format on

namespace history_station {

// One prepared insert of named columns, bound by position from 1.
class Insert {
public:
  Insert(sqlite3* db, const std::string& table, const std::vector<std::string>& columns) : db_(db) {
    std::string names, marks;
    for (const std::string& c : columns) {
      names += (names.empty() ? "\"" : ", \"") + c + "\"";
      marks += marks.empty() ? "?" : ", ?";
    }
    const std::string sql = "INSERT INTO \"" + table + "\" (" + names + ") VALUES (" + marks + ")";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s_, nullptr) != SQLITE_OK)
      throw std::runtime_error(table + ": " + sqlite3_errmsg(db));
  }
  Insert(const Insert&) = delete;
  Insert& operator=(const Insert&) = delete;
  ~Insert() { sqlite3_finalize(s_); }
  Insert& Text(int at, const std::string& v) {
    sqlite3_bind_text(s_, at, v.c_str(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Insert& Int(int at, long long v) {
    sqlite3_bind_int64(s_, at, v);
    return *this;
  }
  Insert& Real(int at, double v) {
    sqlite3_bind_double(s_, at, v);
    return *this;
  }
  Insert& Blob(int at, const std::string& v) {
    sqlite3_bind_blob(s_, at, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  void Row() {
    if (sqlite3_step(s_) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
    sqlite3_reset(s_);
  }

private:
  sqlite3* db_;
  sqlite3_stmt* s_ = nullptr;
};

// A station file opened straight through SQLite for the scope it is made in.
struct OpenFile {
  OpenFile(const std::string& path, int flags) {
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
      sqlite3_close(db);
      throw std::runtime_error("open " + path);
    }
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() { sqlite3_close(db); }
  sqlite3* db = nullptr;
};

inline void Exec(sqlite3* db, const char* sql) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
}

// Each table's rows in one transaction of their own.
inline void Table(sqlite3* db, const std::string& table, const std::vector<std::string>& columns,
                  const std::function<void(Insert&)>& rows) {
  Insert insert(db, table, columns);
  Exec(db, "BEGIN");
  rows(insert);
  Exec(db, "COMMIT");
}

// The digest of what a station file holds that a history depends on: its tables and indexes and
// every row but the password hashes (each creation salts them anew).
inline void MixContent(uint64_t& hash, const std::string& path) {
  const OpenFile file(path, SQLITE_OPEN_READONLY);
  sqlite3* const db = file.db;
  const auto each = [db](const std::string& sql, const std::function<void(sqlite3_stmt*)>& row) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
    while (sqlite3_step(s) == SQLITE_ROW) row(s);
    sqlite3_finalize(s);
  };
  const auto mixColumns = [](uint64_t& into, sqlite3_stmt* s) {
    for (int c = 0; c < sqlite3_column_count(s); ++c) {
      const auto* bytes = static_cast<const char*>(sqlite3_column_blob(s, c));
      station_cache::Mix(
          into, std::to_string(sqlite3_column_type(s, c)) + ":" +
                    std::string(bytes != nullptr ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(s, c))));
    }
  };
  std::vector<std::string> tables;
  each("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name", [&](sqlite3_stmt* s) {
    mixColumns(hash, s);
    const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
    if (type == "table" && name.rfind("sqlite_", 0) != 0 && name != "qeldb_password") tables.push_back(name);
  });
  for (const std::string& table : tables) {
    std::string quoted = "\"";
    for (const char c : table) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    station_cache::Mix(hash, table);
    // Each row's own digest, the digests in order: the rows' order in the file plays no part, and
    // no text order (the file's collation) is needed.
    std::vector<uint64_t> rows;
    each("SELECT * FROM " + quoted + "\"", [&rows, &mixColumns](sqlite3_stmt* s) {
      uint64_t row = 1469598103934665603ULL;
      mixColumns(row, s);
      rows.push_back(row);
    });
    std::sort(rows.begin(), rows.end());
    for (const uint64_t row : rows) station_cache::Mix(hash, std::to_string(row));
  }
}

// The code tables the history refers to, as a seed file for the creation tool.
inline void WriteCodeSeeds(const std::string& alap, const std::string& rakt) {
  using H = History;
  std::ofstream a(alap), r(rakt);
  a << "database NOXKALAP\ntable UGYFBEFIZTIP UBFT_ID UBFT_NEV UBFT_AKTIV\n";
  for (int t = 1; t <= H::kPayers; ++t) a << "row " << H::Id(t) << " Tipus" << t << " 1\n";
  a << "table PARTNER PAR_ID PAT_ID PAR_NEV PAR_AZONOSITO\n";
  a << "row " << H::Id(1) << " " << H::Id(2) << " Allomas F02\nrow " << H::Id(2) << " " << H::Id(1)
    << " Telephely T01\n";
  r << "database NOXKRAKT\ntable RAKTAR RAK_ID RAK_NEV\n";
  for (int s = 1; s <= 9; ++s) r << "row " << H::Id(s) << " Raktar" << s << "\n";
  r << "table MOZG_TIP MTI_ID MTI_BEVET\nrow " << H::Id(1) << " 1\nrow " << H::Id(2) << " \"\"\n";
  r << "table CIKK CIK_ID CIK_NEV\n";
  for (int c = 1; c <= 4; ++c) r << "row " << H::Id(c) << " Cikk" << c << "\n";
}

// The fields a close stores, the long texts (file blobs) last.
inline const std::vector<std::string>& ClosedFieldNames() {
  // clang-format off
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n = {
        "RENDSZAM", "ALVAZSZAM", "MOTORKOD", "JARMUFAJTA", "MOTOR_TELJESITMENY", "GYARTMANY", "TIPUS", "KIVITEL",
        "HENGERURTARTALOM", "LEGNAGYOBB_OSSZES_TOMEG", "GYARTO_KOD", "TIPUS_KOD", "KM_ALLAS", "TULAJ_IRSZAM",
        "TULAJ_VAROS", "TARN_NEV", "TARN_KOD", "TANUSITVANYADO_AZON", "MUSZER_GYARTO", "MUSZER_GYARISZAM", "SORSZAM",
        "VIZSGALATI_NAPLOSZAM", "IGAZOLOLAP_SZAM", "ADATBAZIS", "DATUM", "ELSO_FORG_HELYEZES", "FELULVIZSG_KEZDET",
        "MERES_KEZDET", "FELULVIZSG_VEGE", "GYARTASI_EV", "HAJTOANYAG_ID", "PLAKETT_SZIN_ID", "TANUSITVANYADO_NEV",
        "OSSZESEN_EREDMENY", "OSSZESEN_EREDMENY_ID", "MERT_ERTEKEK_EREDMENY", "MERT_ERTEKEK_EREDMENY_ID",
        "ZARASSZOG_HATARERTEKEK_ATLAG"};
    for (const char* f : {"KONDICIONALASI_IDO_MIN", "KONDICIONALASI_FORDULATSZAM_MIN", "MOTORHOMERSEKLET",
                          "ALAPJARATI_FORDULATSZAM_MIN", "ALAPJARATI_FORDULATSZAM_MAX",
                          "EMELT_URESJARATI_FORDULATSZAM_MIN", "EMELT_URESJARATI_FORDULATSZAM_MAX",
                          "EMELT_URESJARATI_CO_MAX", "LAMBDA_LEGVISZONY_MIN", "LAMBDA_LEGVISZONY_MAX"})
      n.push_back(std::string("F_") + f);
    for (const char* f : {"MOTORHOMERSEKLET", "EMELT_URESJARATI_FORDULATSZAM", "EMELT_URESJARATI_CO",
                          "EMELT_URESJARATI_CH", "EMELT_URESJARATI_CO2", "EMELT_URESJARATI_O2", "LAMBDA_LEGVISZONY",
                          "ALAPJARATI_FORDULATSZAM", "LAMBDA_TIPUS", "OBD_VIZSGALHATO", "OBD_VIZSGALT"})
      n.push_back(std::string("N_") + f);
    for (const char* f : {"MEGJEGYZES", "N_MEGJEGYZES_MUSZERES", "G_MEGJEGYZES_MUSZERES"}) n.push_back(f);
    return n;
  }();
  // clang-format on
  return names;
}

// A text as the store keeps a file blob: "7J", the length with its closing zero (4 bytes, little
// endian), then one zlib stream of stored blocks.
inline std::string StoredBlob(const std::string& text) {
  const std::string data = text + '\0';
  std::string out = "7J";
  for (int b = 0; b < 4; ++b) out += static_cast<char>((data.size() >> (8 * b)) & 0xff);
  out += "\x78\x01";
  uint32_t a = 1, b = 0;
  for (size_t at = 0; at < data.size(); at += 65535) {
    const size_t n = std::min<size_t>(65535, data.size() - at);
    out += static_cast<char>(at + n >= data.size() ? 1 : 0);
    out += static_cast<char>(n & 0xff);
    out += static_cast<char>(n >> 8);
    out += static_cast<char>(~n & 0xff);
    out += static_cast<char>((~n >> 8) & 0xff);
    out.append(data, at, n);
  }
  for (const unsigned char c : data) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  const uint32_t adler = (b << 16) | a;
  for (int s = 24; s >= 0; s -= 8) out += static_cast<char>((adler >> s) & 0xff);
  return out;
}

// The history straight into the station file, with the station's own text collation loaded from
// `collation` (the extension built beside the client library).
inline void WriteHistory(const std::string& path, const std::string& collation, const History& h) {
  using H = History;
  const OpenFile file(path, SQLITE_OPEN_READWRITE);
  sqlite3* const db = file.db;
  sqlite3_enable_load_extension(db, 1);
  char* why = nullptr;
  if (sqlite3_load_extension(db, collation.c_str(), nullptr, &why) != SQLITE_OK) {
    const std::string text = why != nullptr ? why : "the collation";
    sqlite3_free(why);
    throw std::runtime_error(text);
  }
  Exec(db, "PRAGMA synchronous=OFF");
  Exec(db, "PRAGMA cache_size=-262144");
  const long long n = h.Count();
  const std::string noxk = "NOXKNAPLO$", rakt = "NOXKRAKT$";

  Table(db, "NOXKALAP$CIMEK", {"CIM_ID", "CIM_IRSZAM", "CIM_TELEPULES", "CIM_KOZTER", "CIM_HAZSZAM"}, [&](Insert& s) {
    for (int c = 0; c < H::kPeople; ++c)
      s.Text(1, H::Id(H::kAddress, c))
          .Text(2, std::to_string(1000 + c % 9000))
          .Text(3, "Telepules")
          .Text(4, "Fo utca")
          .Text(5, std::to_string(1 + c % 200))
          .Row();
  });
  Table(db, noxk + "UGYFEL", {"UF_ID", "CIM_ID", "UF_NEV", "UBFT_ID"}, [&](Insert& s) {
    for (int c = 0; c < H::kPeople; ++c)
      s.Text(1, H::Id(H::kClient, c))
          .Text(2, H::Id(H::kAddress, c))
          .Text(3, H::ClientName(c))
          .Text(4, H::Id(1 + c % H::kPayers))
          .Row();
  });
  Table(db, noxk + "GEPJARMU", {"GJ_ID", "GJ_RENDSZAM", "GJ_ALVAZSZAM", "GJ_GYARTMANY", "GJ_GYARTASIEV"},
        [&](Insert& s) {
          for (int v = 0; v < H::kPeople; ++v)
            s.Text(1, H::Id(H::kVehicle, v))
                .Text(2, H::Plate(v))
                .Text(3, H::Vin(v))
                .Text(4, v % 2 ? "OPEL" : "SKODA")
                .Int(5, 1995 + v % 30)
                .Row();
        });
  Table(db, noxk + "GEPJ_UGYFEL", {"GJUF_ID", "GJ_ID", "UF_ID", "GJUF_KEZDET", "GJUF_VEGE"}, [&](Insert& s) {
    for (int v = 0; v < H::kPeople; ++v)
      s.Text(1, H::Id(H::kOwner, v))
          .Text(2, H::Id(H::kVehicle, v))
          .Text(3, H::Id(H::kClient, v))
          .Int(4, 1)
          .Int(5, 0)
          .Row();
  });
  Table(db, noxk + "NAPLO", {"NAP_ID", "NAT_ID", "NAA_ID", "NAP_SZAM"}, [&](Insert& s) {
    for (int l = 0; l < h.Logs(); ++l)
      s.Text(1, H::Id(H::kLog, l))
          .Text(2, H::Id(1 + l % 2))
          .Text(3, H::Id(h.Settled(l) ? 2 : 1))
          .Text(4, "B" + std::to_string(1000000 + l))
          .Row();
  });
  Table(db, noxk + "NAPLO_ESEMENY", {"NAE_ID", "NES_ID", "NAP_ID", "NAE_IDOPONT"}, [&](Insert& s) {
    for (int l = 0; l < h.Logs(); ++l) {
      s.Text(1, H::Id(H::kEvent, 2LL * l))
          .Text(2, H::Id(1))
          .Text(3, H::Id(H::kLog, l))
          .Int(4, h.At(static_cast<long long>(l) * H::kPerLog))
          .Row();
      if (h.Settled(l))
        s.Text(1, H::Id(H::kEvent, 2LL * l + 1))
            .Text(2, H::Id(2))
            .Text(3, H::Id(H::kLog, l))
            .Int(4, h.SettledAt(l))
            .Row();
    }
  });
  Table(db, noxk + "TANUSITVANY",
        {"TAN_ID", "NAP_ID", "MIN_ID", "GJ_ID", "TAN_RENDSZAM", "TAN_UF_NEV", "TAN_SORSZAM", "TAN_LETREHOZAS"},
        [&](Insert& s) {
          for (long long i = 0; i < n; ++i) {
            const int v = static_cast<int>(i % H::kPeople);
            s.Text(1, H::Id(H::kCertificate, i))
                .Text(2, H::Id(H::kLog, i / H::kPerLog))
                .Text(3, H::Id(H::Failed(i) ? 3 : 1))
                .Text(4, H::Id(H::kVehicle, v))
                .Text(5, H::Plate(v))
                .Text(6, H::ClientName(v))
                .Int(7, i + 1)
                .Int(8, h.At(i))
                .Row();
          }
        });
  Table(db, noxk + "MUSZER_TANUSITVANY", {"MTT_ID", "GJ_ID", "MTT_STATUS", "MTT_RESULT", "MTT_CREATED", "MTT_CLOSED"},
        [&](Insert& s) {
          for (long long i = 0; i < n; ++i) {
            const double at = std::stod(H::UtcStamp(h.At(i)));
            s.Text(1, H::Id(H::kTest, i))
                .Text(2, H::Id(H::kVehicle, i % H::kPeople))
                .Int(3, 1)
                .Text(4, H::Id(H::Failed(i) ? 3 : 1))
                .Real(5, at)
                .Real(6, at)
                .Row();
          }
        });
  Table(db, "NOXKMUSZER$XML_BLOB_HEADER",
        {"XBH_ID", "TAN_ID", "TAN_RENDSZAM", "XBH_IGLAPSZAM", "GJ_ID", "TAN_ALVAZSZAM", "XBH_TYPE", "XBH_STATUS",
         "XBH_DATUM", "XBH_SENT_DTM"},
        [&](Insert& s) {
          // clang-format off
          for (long long i = 0; i < n; ++i) {
            const int v = static_cast<int>(i % H::kPeople);
            const double at = std::stod(H::UtcStamp(h.At(i)));
            s.Int(1, i + 1).Text(2, H::Id(H::kCertificate, i)).Text(3, H::Plate(v))
                .Text(4, "S" + std::to_string(10000000 + i)).Text(5, H::Id(H::kVehicle, v)).Text(6, H::Vin(v))
                .Int(7, i % 7 == 0 ? 2 : 0).Int(8, 1 + i % 2).Real(9, at).Real(10, at).Row();
          }
          // clang-format on
        });
  Table(db, noxk + "MERESI_EREDMENY", {"MEE_ID", "MTIP_ID", "TAN_ID", "MEE_EREDMENY", "MEE_SIKERES"}, [&](Insert& s) {
    for (long long i = 0; i < n; ++i)
      for (int k = 0; k < H::kMeasured; ++k)
        s.Text(1, H::Id(H::kValue, H::kMeasured * i + k))
            .Text(2, H::Id(1 + k))
            .Text(3, H::Id(H::kCertificate, i))
            .Text(4, "0." + std::to_string(10 + (i + k) % 80))
            .Text(5, H::Failed(i) ? "0" : "1")
            .Row();
  });
  Table(db, noxk + "POTLAS_TANUS", {"POT_ID", "TAN_ID"}, [&](Insert& s) {
    for (long long i = 0; i < n; ++i)
      if (H::Replacement(i)) s.Text(1, H::Id(1 + (i / 25) % 2)).Text(2, H::Id(H::kCertificate, i)).Row();
  });
  Table(db, noxk + "SZAMLAF_TAN", {"SZF_ID", "TAN_ID"}, [&](Insert& s) {
    for (long long i = 0; i < n; ++i) s.Text(1, H::Id(H::kReceipt, i)).Text(2, H::Id(H::kCertificate, i)).Row();
  });
  Table(db, noxk + "SZAMLA_FEJ",
        {"SZF_ID", "SZA_ID", "SZF_KELT", "SZF_SZAMLASZAM", "SZF_NETTO", "SZF_ID_STORIG", "UBFT_ID", "SZF_RENDSZAM"},
        [&](Insert& s) {
          for (long long i = 0; i < n; ++i)
            s.Text(1, H::Id(H::kReceipt, i))
                .Text(2, H::Id(H::Storno(i) ? 4 : 2))
                .Real(3, std::stod(H::UtcStamp(h.At(i))))
                .Text(4, H::Voucher(h.YearOf(i), static_cast<int>(i % H::kPerYear)))
                .Real(5, 3000 + 500 * (i % 3))
                .Text(6, "")
                .Text(7, H::Id(1 + i % H::kPayers))
                .Text(8, H::Plate(static_cast<int>(i % H::kPeople)))
                .Row();
        });
  Table(db, noxk + "SZAMLA_TETEL", {"SZE_ID", "SZF_ID", "SZE_DARAB"}, [&](Insert& s) {
    for (long long i = 0; i < n; ++i) s.Text(1, H::Id(H::kItem, i)).Text(2, H::Id(H::kReceipt, i)).Real(3, 1).Row();
  });
  // Each item sells the certificate's sheet and its plaque.
  Table(db, noxk + "KESZLEI_SZAMLATET", {"KEL_ID", "SZE_ID", "KLST_ERTEK"}, [&](Insert& s) {
    for (long long i = 0; i < n; ++i) {
      s.Text(1, H::Id(H::kPiece, 2 * i)).Text(2, H::Id(H::kItem, i)).Real(3, 3000 + 100 * (i % 3)).Row();
      s.Text(1, H::Id(H::kPiece, 2 * i + 1)).Text(2, H::Id(H::kItem, i)).Real(3, 1000).Row();
    }
  });
  Table(db, rakt + "KESZLET_LEIRO", {"KEL_ID", "CIK_ID", "RAK_ID", "KEL_EGYAZON", "KEL_MENNYI"}, [&](Insert& s) {
    for (long long i = 0; i < n; ++i) {
      s.Text(1, H::Id(H::kPiece, 2 * i))
          .Text(2, H::Id(1 + i % 2))
          .Text(3, H::Id(5))
          .Text(4, "S" + std::to_string(10000000 + i))
          .Real(5, 1)
          .Row();
      s.Text(1, H::Id(H::kPiece, 2 * i + 1)).Text(2, H::Id(3 + i % 2)).Text(3, H::Id(5)).Text(4, "0").Real(5, 1).Row();
    }
  });
  Table(db, rakt + "TANUS_KESZLEI", {"KEL_ID", "TAN_ID"}, [&](Insert& s) {
    for (long long i = 0; i < n; ++i) {
      s.Text(1, H::Id(H::kPiece, 2 * i)).Text(2, H::Id(H::kCertificate, i)).Row();
      s.Text(1, H::Id(H::kPiece, 2 * i + 1)).Text(2, H::Id(H::kCertificate, i)).Row();
    }
  });
  // One movement a day, intake and take-out by turns, holding that day's spoiled sheets.
  Table(db, rakt + "MOZGAS", {"MOZ_ID", "MTI_ID", "MOZ_KELT"}, [&](Insert& s) {
    for (int d = 0; d < h.Days(); ++d)
      s.Text(1, H::Id(H::kMovement, d)).Text(2, H::Id(1 + d % 2)).Int(3, h.DayNumber(d)).Row();
  });
  Table(db, rakt + "MOZGAS_TETEL", {"MZT_ID", "MOZ_ID", "CIK_ID", "RAK_ID", "MZT_MENNYI"}, [&](Insert& s) {
    for (long long i = 0; i < n; ++i)
      if (H::Spoiled(i))
        s.Text(1, H::Id(H::kSpoiled, i))
            .Text(2, H::Id(H::kMovement, h.DayOf(i)))
            .Text(3, H::Id(1 + i % 2))
            .Text(4, H::Id(H::FaultyStore(i)))
            .Real(5, 1)
            .Row();
  });
  Table(db, rakt + "MOZGTET_KESZLEI", {"MTKL_ID", "MZT_ID", "KEL_ID", "MTKL_MENNYI"}, [&](Insert& s) {
    for (long long i = 0; i < n; ++i)
      if (H::Spoiled(i))
        s.Text(1, H::Id(H::kLink, i)).Text(2, H::Id(H::kSpoiled, i)).Text(3, H::Id(H::kPiece, 2 * i)).Real(4, 1).Row();
  });
  // What the closes of the last year's tests stored: the field rows, the long texts as file blobs
  // of the measurement kind (mode 2, kind 1 of FILEBLOBS) named "address,size" in their rows.
  const long long closedFrom = n - H::kPerYear;
  const std::vector<std::string>& fields = ClosedFieldNames();
  if (fields.size() != static_cast<size_t>(H::kClosedFields)) throw std::logic_error("the closed fields");
  const size_t shortFields = fields.size() - H::kClosedBlobs;
  long long firstBlob = 1;
  {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT COALESCE(MAX(address), 0) + 1 FROM qeldb_fileblob", -1, &s, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
      firstBlob = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
  }
  const auto blobText = [](long long i, size_t k) {
    return k == 0 ? "Megjegyzes a vizsgalatrol " + std::to_string(i) + "\r\nmasodik sor"
                  : std::string(k == 1 ? "N" : "G") + " muszeres megjegyzes " + std::to_string(i);
  };
  Table(db, "qeldb_fileblob", {"address", "mode", "kind", "data"}, [&](Insert& s) {
    for (long long i = closedFrom; i < n; ++i)
      for (int k = 0; k < H::kClosedBlobs; ++k)
        s.Int(1, firstBlob + H::kClosedBlobs * (i - closedFrom) + k)
            .Int(2, 2)
            .Int(3, 1)
            .Blob(4, StoredBlob(blobText(i, static_cast<size_t>(k))))
            .Row();
  });
  Table(db, noxk + "MUSZERTAN_TAN_MEZO", {"MTT_ID", "MTM_NAME", "MTTM_ERTEK", "HASHMARK"}, [&](Insert& s) {
    for (long long i = closedFrom; i < n; ++i) {
      const std::string test = H::Id(H::kTest, i);
      for (size_t k = 0; k < fields.size(); ++k) {
        std::string value;
        if (k >= shortFields) {
          const size_t b = k - shortFields;
          value = std::to_string(firstBlob + H::kClosedBlobs * (i - closedFrom) + static_cast<long long>(b)) + "," +
                  std::to_string(StoredBlob(blobText(i, b)).size());
        } else {
          value = std::to_string(10 + (i + static_cast<long long>(k)) % 90) + "," + std::to_string(k % 10);
        }
        s.Text(1, test).Text(2, fields[k]).Text(3, value).Text(4, k % 7 == 0 ? "1" : "0").Row();
      }
    }
  });
  Exec(db, "PRAGMA wal_checkpoint(TRUNCATE)");
}

}  // namespace history_station

// A benchmark's station holding `years` of history (see above), copied from the one made for this
// build. `library` is the client library; its collation extension lies in "collation/" beside it.
class HistoryStation : public BenchStation {
public:
  HistoryStation(int years, const std::string& prefix, const char* libraryVariable, const std::string& library,
                 const std::string& tool)
      : BenchStation(prefix, libraryVariable, library, tool), history_(years) {
    namespace fs = std::filesystem;
    // The seeds' clock, as LoadSeeds sets it.
    ::setenv("QELDB_CREATE_TIME", "1797678000", 0);
    std::error_code ec;
    // The plain station the benchmark's station starts as tells what the tool makes.
    uint64_t hash = 1469598103934665603ULL;
    history_station::MixContent(hash, Path());
    station_cache::Mix(hash, QEL_HISTORY_GENERATOR_DIGEST);
    station_cache::Mix(hash, std::to_string(years));
    char key[17];
    std::snprintf(key, sizeof key, "%016llx", static_cast<unsigned long long>(hash));
    const char* elsewhere = std::getenv("QEL_STATION_CACHE");
    const fs::path root =
        elsewhere != nullptr && *elsewhere != 0 ? fs::path(elsewhere) : fs::path(tool).parent_path() / ".station-cache";
    const std::string name = "history-" + std::to_string(years) + "y-";
    const fs::path ready = root / (name + key);
    if (!fs::exists(ready / kFile, ec)) {
      fs::create_directories(root, ec);
      // An older history of the same years goes: it is large and no build reads it again.
      for (const fs::directory_entry& entry : fs::directory_iterator(root, ec))
        if (entry.path().filename().string().rfind(name, 0) == 0) fs::remove_all(entry.path(), ec);
      std::string work = (root / "history.XXXXXX").string();
      if (::mkdtemp(work.data()) == nullptr) throw std::runtime_error("mkdtemp");
      const std::string file = work + "/" + kFile;
      std::fprintf(stderr, "Making the station of %d years of history in %s ...\n", years, root.c_str());
      const std::string alap = work + "/alap.seed", raktar = work + "/rakt.seed";
      history_station::WriteCodeSeeds(alap, raktar);
      if (!CreateStation(tool, file) || !LoadSeeds(tool, {alap, raktar}, file)) {
        fs::remove_all(work, ec);
        throw std::runtime_error("the creation tool failed");
      }
      const std::string collation = (fs::path(library).parent_path() / "collation" / "libqelcollation.so").string();
      try {
        history_station::WriteHistory(file, collation, history_);
      } catch (...) {
        fs::remove_all(work, ec);
        throw;
      }
      fs::remove(alap, ec);
      fs::remove(raktar, ec);
      fs::rename(work, ready, ec);
      if (ec) fs::remove_all(work, ec);
    }
    // The plain station's own files go first, so no journal of it meets the copy.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(Path() + suffix, ec);
    if (!station_cache::CopyStation(ready, Path())) throw std::runtime_error("copy of the history station");
  }

  const History& Shape() const { return history_; }

private:
  History history_;
};

}  // namespace qeltest
