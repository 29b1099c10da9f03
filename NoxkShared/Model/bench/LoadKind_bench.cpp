// Speed of binding a model and loading a realistic kind (10 groups, 80 measurement types, 400
// cells, 800 cell fields) through the client layer, against reading the same configuration rows
// with a few joins straight from the station's SQLite file, alone and made into the map's entries.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "BenchOnce.h"
#include "BenchRatios.h"
#include "BenchLogin.h"
#include "BenchStation.h"
#include "SqliteStation.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/FncLoader.h"
#include "QelCliStl/RdmTable.h"
#include "QelMuszMap.h"

namespace {

constexpr int kGroups = 10;
constexpr int kTypesPerGroup = 8;
constexpr int kCellsPerType = 5;
constexpr int kFieldsPerCell = 2;
// Must not be smaller than kCellsPerType: cell c of a type refers to column Id(100 + c), and the
// raw queries would lose a cell whose column has no row.
constexpr int kColumns = 5;
const char* const kKind = "00000000000000000000090";

// The fixed width of 23 makes text order equal to number order, which kGroupOrder relies on when
// it sorts groups by their id.
std::string Id(int n) {
  std::string digits = std::to_string(n);
  return std::string(23 - digits.size(), '0') + digits;
}

// A station made by the creation tool with the tests' kind fixture (its station and instruments),
// logged in, and a synthetic kind written through the client layer.
class Station : public qeltest::BenchStation {
public:
  // The steps depend on each other: the databases are seeded before the login, the login gives
  // map_ its connection, and the tablespaces are opened before Fill asks for their descriptors.
  Station()
      : BenchStation("/tmp/qelkindbench", FncLoader::kLibraryVariable, MODEL_BENCH_LIBRARY, MODEL_BENCH_CREATE_TOOL,
                     "31415926") {
    std::vector<std::string> seeds;
    for (const char* db : {"NOXKALAP", "NOXKNAPLO", "NOXKMUSZER"})
      seeds.push_back(std::string(MODEL_SEED_DIR) + "/" + db + ".kind.seed");
    Seed(seeds);
    Login();
    map_.OpenAllTablespaces(0);
    Fill();
  }
  // The benchmarks bind their own QelMuszMap objects to this connection, so they all work in the
  // one session opened here.
  int32_t Connection() const { return map_.GetConnection(); }

private:
  void Login() { map_.SetConnection(qeltest::LoggedInConnection(*this)); }

  static void Row(RdmTable& t, std::initializer_list<std::pair<const char*, std::string>> fields) {
    t.ClearRecBuffer();
    for (const auto& [name, value] : fields) t[name] = value;
    t.Append();
  }

  void Fill() {
    // Both descriptors are dereferenced at once, so map_ must know these names by the time Fill
    // runs.
    DbDescription& m = *map_.GetDescriptor("NOXKMUSZER");
    DbDescription& n = *map_.GetDescriptor("NOXKNAPLO");
    RdmTable fajta(m, "TAN_FAJTA"), adatok(m, "TANF_ADATOK"), merest(m, "TANF_MEREST"),
        csoport(m, "MERES_TIPUS_CSOPORT"), maszk(m, "MERES_MASZK"), cellak(m, "MUSZERTAN_CELLAK"),
        mezok(m, "MUSZ_CELLA_MEZOK"), oszlopok(m, "MUSZERTAN_OSZLOPOK"), nyomtat(m, "TANF_NYOMTAT_ADATOK"),
        tipus(n, "MERES_TIPUS"), definitions(n, "MUSZERTAN_MEZOK");
    // Tells whether this call opened the transaction; Fill ends it only in that case and otherwise
    // leaves it to whoever began it.
    const bool own = map_.BeginTrans("BENCH");
    Row(fajta, {{"TAF_ID", kKind}, {"TAF_FAJTA", "N"}, {"TAF_NEV", "PRG90"}, {"TAF_CAPTION", "Mérőkör"}});
    // Counts the fields to choose their AN_ID: the first two, with an at 1 and 2, get Id(2), and
    // the other nine get Id(3).
    int an = 1;
    for (const char* field :
         {"MERESVEZERLO_PRG_SORSZAM", "TARN_CIM_IRSZAM", "TARN_CIM_TELEPULES", "TARN_CIM_KOZTER", "TARN_CIM_HAZSZAM",
          "TARN_NEV", "MEGYE", "KOZLEKEDESI_FELUGYELET", "TARN_KOD", "TARN_SZAM", "TARN_CIM"})
      Row(adatok, {{"TAF_ID", kKind}, {"AN_ID", Id(an++ > 2 ? 3 : 2)}, {"MTM_NAME", field}});
    for (int c = 0; c < kColumns; ++c)
      Row(oszlopok, {{"MO_ID", Id(100 + c)}, {"MO_CAPTION", "Oszlop " + std::to_string(c)}});
    int cell = 0;
    for (int g = 0; g < kGroups; ++g) {
      // Groups and columns both number from 100, which is no clash because they are keys of
      // different tables.
      const std::string group = Id(100 + g);
      Row(csoport, {{"MTCS_ID", group}, {"MTCS_CAPTION", "Csoport " + std::to_string(g)}});
      for (int t = 0; t < kTypesPerGroup; ++t) {
        // Multiplying by kTypesPerGroup keeps the ids unique over all groups: type 3 of group 2 is
        // 1000 + 2 * 8 + 3 = 1019.
        const std::string type = Id(1000 + g * kTypesPerGroup + t);
        // Skipping 19 of the 23 characters leaves the last four digits, so type 1019 is named with
        // "1019".
        Row(tipus, {{"MTIP_ID", type}, {"MTIP_NEV", "Mérés " + type.substr(19)}});
        Row(maszk, {{"MTIP_ID", type},
                    {"ERTEK_MASZK", "!99,99;1;_"},
                    {"FU_MASZK", "!9,9;1;_"},
                    {"GYARI_MASZK", "!9;1;_"},
                    {"ELLENORZES", "\x01"}});
        // SORSZAM starts again at 1 in each group. It doesn't identify a type by itself, which is
        // why the map's keys also carry the group's place.
        Row(merest, {{"TAF_ID", kKind}, {"MTCS_ID", group}, {"MTIP_ID", type}, {"SORSZAM", std::to_string(t + 1)}});
        for (int c = 0; c < kCellsPerType; ++c, ++cell) {
          // cell runs on through all groups and types, giving the ids 10000 to 10399.
          const std::string mmo = Id(10000 + cell);
          Row(cellak, {{"MTCS_ID", group},
                       {"MTIP_ID", type},
                       {"MCT_ID", Id(1)},
                       {"MMO_ID", mmo},
                       {"MO_ID", Id(100 + c)},
                       {"SORSZAM", std::to_string(c + 1)},
                       {"SZERKESZTHETO", "\x01"}});
          // Names are built from the running cell number, so they stay unique over the kind: cell
          // 12 has "F_12_0" and "F_12_1", with the field types Id(1) and Id(2).
          for (int f = 0; f < kFieldsPerCell; ++f) {
            const std::string name = "F_" + std::to_string(cell) + "_" + std::to_string(f);
            Row(mezok, {{"MMO_ID", mmo}, {"MTM_NAME", name}, {"MMT_ID", Id(f + 1)}});
            Row(definitions, {{"MTM_NAME", name}, {"MTM_CHECKABLE", "\x01"}, {"MTM_TYPE", "\x02"}});
            // Only the first field of a cell gets a print row. Half of the 800 fields therefore
            // exercise the case where the LEFT JOIN on the print table finds nothing.
            if (f == 0)
              Row(nyomtat, {{"TAF_ID", kKind},
                            {"MTM_NAME", name},
                            {"NYOM_CSOPORT", "1"},
                            {"NYOM_COL", std::to_string(c)},
                            {"NYOM_ROW", std::to_string(cell)}});
          }
        }
      }
    }
    if (own) map_.EndTrans(true);
  }

  DbDescMap map_;
};

Station& TheStation() { return qeltest::Once<Station>(); }

// The map is created and destroyed inside the loop, so its construction and release count along
// with the binding and the load.
void BM_InitAndLoadKind(benchmark::State& state) {
  Station& station = TheStation();
  for (auto _ : state) {
    QelMuszMap map;
    std::string err;
    if (map.Init(station.Connection(), &err) != 0 || map.LoadCertificateKind(kKind, &err) != 0) {
      state.SkipWithError(err.c_str());
      break;
    }
    benchmark::DoNotOptimize(map.Categories().size());
  }
}

// The two halves apart: the binding alone, and loading into a map bound once.
void BM_InitOnly(benchmark::State& state) {
  Station& station = TheStation();
  for (auto _ : state) {
    QelMuszMap map;
    if (map.Init(station.Connection()) != 0) {
      state.SkipWithError("Init");
      break;
    }
  }
}

// Loading into a map bound once, each load in its own read transactions or all inside one server
// transaction: what the per-call read transactions of the database stand-in cost.
void LoadKind(benchmark::State& state, bool inOneTransaction) {
  Station& station = TheStation();
  // One map serves all iterations, so from the second on each load meets a map that already holds
  // this kind.
  QelMuszMap map;
  if (map.Init(station.Connection()) != 0) {
    state.SkipWithError("Init");
    return;
  }
  for (auto _ : state) {
    std::string err;
    // The && keeps BeginTrans from being called at all in the variant with separate read
    // transactions.
    const bool own = inOneTransaction && map.dbMap.BeginTrans("BENCH");
    const int rc = map.LoadCertificateKind(kKind, &err);
    // Ends the transaction before the result is looked at, so a failed load doesn't leave it open
    // on the shared connection.
    if (own) map.dbMap.EndTrans(true);
    if (rc != 0) {
      state.SkipWithError(err.c_str());
      break;
    }
  }
}
void BM_LoadKindOnly(benchmark::State& state) { LoadKind(state, false); }
void BM_LoadKindInOneTransaction(benchmark::State& state) { LoadKind(state, true); }

// The rows the loader reads for the kind, by four joins: types with masks and names, cells with
// their groups and columns, cell fields with their definitions and print rows, data fields.
void BM_RawJoins(benchmark::State& state) {
  Station& station = TheStation();
  // Every query takes the kind as ?1. Groups, columns and definitions are inner joins, while masks
  // and print rows are LEFT JOINs, so a type without a mask or a field without a print row still
  // comes back.
  const char* const queries[] = {
      "SELECT tm.*, t.\"MTIP_NEV\", mm.* FROM \"NOXKMUSZER$TANF_MEREST\" tm "
      "JOIN \"NOXKNAPLO$MERES_TIPUS\" t ON t.\"MTIP_ID\" = tm.\"MTIP_ID\" "
      "LEFT JOIN \"NOXKMUSZER$MERES_MASZK\" mm ON mm.\"MTIP_ID\" = tm.\"MTIP_ID\" "
      "WHERE tm.\"TAF_ID\" = ?1 ORDER BY tm.\"MTCS_ID\", tm.\"SORSZAM\"",
      "SELECT c.*, g.\"MTCS_CAPTION\", o.\"MO_CAPTION\" FROM \"NOXKMUSZER$TANF_MEREST\" tm "
      "JOIN \"NOXKMUSZER$MUSZERTAN_CELLAK\" c ON c.\"MTCS_ID\" = tm.\"MTCS_ID\" AND c.\"MTIP_ID\" = tm.\"MTIP_ID\" "
      "JOIN \"NOXKMUSZER$MERES_TIPUS_CSOPORT\" g ON g.\"MTCS_ID\" = c.\"MTCS_ID\" "
      "JOIN \"NOXKMUSZER$MUSZERTAN_OSZLOPOK\" o ON o.\"MO_ID\" = c.\"MO_ID\" WHERE tm.\"TAF_ID\" = ?1",
      "SELECT f.*, d.*, p.\"NYOM_CSOPORT\" FROM \"NOXKMUSZER$TANF_MEREST\" tm "
      "JOIN \"NOXKMUSZER$MUSZERTAN_CELLAK\" c ON c.\"MTCS_ID\" = tm.\"MTCS_ID\" AND c.\"MTIP_ID\" = tm.\"MTIP_ID\" "
      "JOIN \"NOXKMUSZER$MUSZ_CELLA_MEZOK\" f ON f.\"MMO_ID\" = c.\"MMO_ID\" "
      "JOIN \"NOXKNAPLO$MUSZERTAN_MEZOK\" d ON d.\"MTM_NAME\" = f.\"MTM_NAME\" "
      "LEFT JOIN \"NOXKMUSZER$TANF_NYOMTAT_ADATOK\" p ON p.\"TAF_ID\" = ?1 AND p.\"MTM_NAME\" = f.\"MTM_NAME\" "
      "WHERE tm.\"TAF_ID\" = ?1",
      "SELECT a.*, n.\"AN_CAPTION\", d.* FROM \"NOXKMUSZER$TANF_ADATOK\" a "
      "JOIN \"NOXKMUSZER$ADAT_NEVEK\" n ON n.\"AN_ID\" = a.\"AN_ID\" "
      "JOIN \"NOXKNAPLO$MUSZERTAN_MEZOK\" d ON d.\"MTM_NAME\" = a.\"MTM_NAME\" WHERE a.\"TAF_ID\" = ?1",
  };
  std::vector<std::unique_ptr<qeltest::RawQuery>> statements;
  for (const char* sql : queries) {
    // Statements are made, and their errors reported, before the timed loop, so preparing them
    // isn't measured.
    statements.push_back(std::make_unique<qeltest::RawQuery>(station.Path(), sql));
    if (!statements.back()->Error().empty()) {
      state.SkipWithError(statements.back()->Error().c_str());
      return;
    }
  }
  for (auto _ : state) {
    size_t rows = 0, bytes = 0;
    // Rows and bytes add up over the four queries within one iteration. The synthetic kind yields
    // 80 types, 400 cells and 800 cell fields, and its data fields on top.
    for (const auto& query : statements) rows += query->RunCountingBytes({kKind}, bytes);
    benchmark::DoNotOptimize(bytes);
    // Set anew in each iteration rather than summed, so the report shows the rows of one pass.
    state.counters["rows"] = static_cast<double>(rows);
  }
}

// The configuration rows a load turns into map entries, joined so that each row carries what
// its entries are keyed by: the type's place (SORSZAM and its group), the cell, the field.
const char* const kTypeRows =
    "SELECT tm.\"MTCS_ID\", tm.\"SORSZAM\", tm.\"MTIP_ID\", t.\"MTIP_NEV\", mm.\"MTIP_ID\", mm.\"ERTEK_MASZK\", "
    "mm.\"FU_MASZK\", mm.\"GYARI_MASZK\", mm.\"ELLENORZES\" FROM \"NOXKMUSZER$TANF_MEREST\" tm "
    "JOIN \"NOXKNAPLO$MERES_TIPUS\" t ON t.\"MTIP_ID\" = tm.\"MTIP_ID\" "
    "LEFT JOIN \"NOXKMUSZER$MERES_MASZK\" mm ON mm.\"MTIP_ID\" = tm.\"MTIP_ID\" WHERE tm.\"TAF_ID\" = ?1";
// Build reads these columns by number, so their order is part of the contract. SORSZAM occurs
// twice: column 1 is the type's place in its group, column 5 the cell's place in the row.
const char* const kCellRows =
    "SELECT tm.\"MTCS_ID\", tm.\"SORSZAM\", c.\"MMO_ID\", c.\"MCT_ID\", c.\"MO_ID\", c.\"SORSZAM\", c.\"SZERKESZTHETO\", "
    "g.\"MTCS_CAPTION\", o.\"MO_CAPTION\", tm.\"MTIP_ID\" FROM \"NOXKMUSZER$TANF_MEREST\" tm "
    "JOIN \"NOXKMUSZER$MUSZERTAN_CELLAK\" c ON c.\"MTCS_ID\" = tm.\"MTCS_ID\" AND c.\"MTIP_ID\" = tm.\"MTIP_ID\" "
    "JOIN \"NOXKMUSZER$MERES_TIPUS_CSOPORT\" g ON g.\"MTCS_ID\" = c.\"MTCS_ID\" "
    "JOIN \"NOXKMUSZER$MUSZERTAN_OSZLOPOK\" o ON o.\"MO_ID\" = c.\"MO_ID\" WHERE tm.\"TAF_ID\" = ?1";
// Group and SORSZAM come first, as in the other two queries whose rows belong to a type. Columns 5
// to 7 must stay together in this order for the lambda checked, and 8 to 10 are NULL for a field
// without a print row.
const char* const kFieldRows =
    "SELECT tm.\"MTCS_ID\", tm.\"SORSZAM\", f.\"MMO_ID\", f.\"MTM_NAME\", f.\"MMT_ID\", d.\"MTM_CHECKABLE\", "
    "d.\"MTM_TYPE\", d.\"MTM_READONLY\", p.\"NYOM_CSOPORT\", p.\"NYOM_COL\", p.\"NYOM_ROW\" "
    "FROM \"NOXKMUSZER$TANF_MEREST\" tm "
    "JOIN \"NOXKMUSZER$MUSZERTAN_CELLAK\" c ON c.\"MTCS_ID\" = tm.\"MTCS_ID\" AND c.\"MTIP_ID\" = tm.\"MTIP_ID\" "
    "JOIN \"NOXKMUSZER$MUSZ_CELLA_MEZOK\" f ON f.\"MMO_ID\" = c.\"MMO_ID\" "
    "JOIN \"NOXKNAPLO$MUSZERTAN_MEZOK\" d ON d.\"MTM_NAME\" = f.\"MTM_NAME\" "
    "LEFT JOIN \"NOXKMUSZER$TANF_NYOMTAT_ADATOK\" p ON p.\"TAF_ID\" = ?1 AND p.\"MTM_NAME\" = f.\"MTM_NAME\" "
    "WHERE tm.\"TAF_ID\" = ?1";
// Data fields belong to the kind and not to a type, so there is no group or SORSZAM here, and the
// three columns for checked begin at 2.
const char* const kDataRows =
    "SELECT a.\"MTM_NAME\", n.\"AN_CAPTION\", d.\"MTM_CHECKABLE\", d.\"MTM_TYPE\", d.\"MTM_READONLY\" "
    "FROM \"NOXKMUSZER$TANF_ADATOK\" a JOIN \"NOXKMUSZER$ADAT_NEVEK\" n ON n.\"AN_ID\" = a.\"AN_ID\" "
    "JOIN \"NOXKNAPLO$MUSZERTAN_MEZOK\" d ON d.\"MTM_NAME\" = a.\"MTM_NAME\" WHERE a.\"TAF_ID\" = ?1";
// Every group in key order: a type's key counts its group's place among all of them.
const char* const kGroupOrder = "SELECT \"MTCS_ID\" FROM \"NOXKMUSZER$MERES_TIPUS_CSOPORT\" ORDER BY \"MTCS_ID\"";

// The statements of the raw side on the station file, prepared once.
class RawSide {
public:
  // db_ is taken from file_, which works because file_ is declared first and so is constructed
  // first. The connection is borrowed: this class finalizes its statements but doesn't close the
  // database.
  explicit RawSide(const std::string& path) : file_(path), db_(file_.Db()) {
    if (db_ == nullptr) throw std::runtime_error("open");
    // The order here sets the numbers Build passes to Start: 0 groups, 1 types, 2 cells, 3 fields,
    // 4 data fields.
    for (const char* sql : {kGroupOrder, kTypeRows, kCellRows, kFieldRows, kDataRows}) {
      sqlite3_stmt* stmt = nullptr;
      if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db_));
      statements_.push_back(stmt);
    }
  }
  // The body of a destructor runs before the members are destroyed, so the statements are
  // finalized while file_ still exists.
  ~RawSide() {
    for (sqlite3_stmt* s : statements_) sqlite3_finalize(s);
  }
  // A copy would hold the same statement pointers, and both destructors would finalize them.
  RawSide(const RawSide&) = delete;
  RawSide& operator=(const RawSide&) = delete;

  // The entries the load makes of these rows, with the model's own nesting.
  ModelCategories Build() {
    ModelCategories map;
    // Maps a group id to its place among all groups, counted from 1. It has to be complete before
    // the first typeKey call, since operator[] would add an empty ordinal for an unknown group.
    std::unordered_map<std::string, std::string> ordinals;
    sqlite3_stmt* groups = Start(0);
    int ordinal = 0;
    while (sqlite3_step(groups) == SQLITE_ROW) ordinals[Text(groups, 0)] = std::to_string(++ordinal);
    // Needs the group in column 0 and SORSZAM in column 1. The fourth type of the group with
    // ordinal 12 gets the key "4_12".
    auto typeKey = [&](sqlite3_stmt* s) {
      return std::to_string(sqlite3_column_int64(s, 1)) + "_" + ordinals[Text(s, 0)];
    };
    // first is the column of the checkable flag; type and read-only flag follow it. The flag byte
    // 1 becomes the character "1", while the other two are written as signed numbers: byte 2 gives
    // "2", byte 255 gives "-1", and NULL gives "0".
    auto checked = [&map](const std::string& name, sqlite3_stmt* s, int first) {
      ModelKeys& checks = map["ELLENORIZENDO"];
      checks["MEZONEVEK"][name] = std::string(1, static_cast<char>('0' + Byte(s, first)));
      checks["MEZOTIPUSOK"][name] = std::to_string(static_cast<int>(static_cast<signed char>(Byte(s, first + 1))));
      checks["CSAK_OLVASHATO"][name] = std::to_string(static_cast<int>(static_cast<signed char>(Byte(s, first + 2))));
      checks["HASHMARK"][name] = "0";
    };

    sqlite3_stmt* types = Start(1);
    while (sqlite3_step(types) == SQLITE_ROW) {
      ModelKeys& type = map[typeKey(types)];
      // Column 4 is the mask table's own MTIP_ID. The join compares exactly that column, so it is
      // NULL just when the type has no mask row, and this tells a missing row from a row with
      // empty masks.
      const bool masked = sqlite3_column_type(types, 4) != SQLITE_NULL;
      type["ERTEK_MASZK"]["ERTEK"] = masked ? Text(types, 5) : "";
      type["FU_MASZK"]["ERTEK"] = masked ? Text(types, 6) : "";
      type["GYARI_MASZK"]["ERTEK"] = masked ? Text(types, 7) : "";
      type["ELLENORZES"]["ERTEK"] = masked ? std::string(1, static_cast<char>('0' + Byte(types, 8))) : "0";
      type["LATHATO"]["ERTEK"] = "1";
      type["MTIP_ID"]["ERTEK"] = Text(types, 2);
      type["CAPTION"]["ERTEK"] = Text(types, 3);
    }

    sqlite3_stmt* cells = Start(2);
    while (sqlite3_step(cells) == SQLITE_ROW) {
      ModelKeys& type = map[typeKey(cells)];
      const std::string group = Text(cells, 0), cell = Text(cells, 2), column = Text(cells, 4);
      const std::string position = std::to_string(sqlite3_column_int64(cells, 5));
      const std::string groupCaption = Text(cells, 7);
      // The group's entries are written again for each of its cells. The repeats store the same
      // caption, so they cost time but change nothing.
      map["OSZLOPOK"]["MERES_TIPUS_CSOPORT"][group] = groupCaption;
      map["CSOPORT_OSZLOP"][group][column] = Text(cells, 8);
      map["CSOPORT_OSZLOP_SORREND"][group][column] = position;
      type["MERES_TIPUS_CSOPORT"]["AZONOSITO"] = group;
      type["MERES_TIPUS_CSOPORT"]["CAPTION"] = groupCaption;
      type["CELLAK"][cell] = Text(cells, 3);
      // The column holds a raw byte, so the comparison is with the number 1 and not the character;
      // NULL reads as 0 and makes the cell not editable.
      type["CELLAK_SZERKESZTHETOSEGE"][cell] = Byte(cells, 6) == 1 ? "1" : "0";
      // A lookup from the cell id alone back to its group, type and column, joined by underscores.
      map["CELLAK"]["CSOPORTOK_MERESTIPUSOK_OSZLOPOK"][cell] = group + "_" + Text(cells, 9) + "_" + column;
      type["CELLA_OSZLOP_POZICIOK"][cell] = position;
      type["CELLA_OSZLOP_LATHATO"][cell] = "1";
      // The row comes from the type's SORSZAM, so all cells of one type lie in the same row, while
      // position sets them apart by column.
      type["CELLA_SOR_POZICIOK"][cell] = std::to_string(sqlite3_column_int64(cells, 1));
    }

    sqlite3_stmt* fields = Start(3);
    while (sqlite3_step(fields) == SQLITE_ROW) {
      ModelKeys& type = map[typeKey(fields)];
      const std::string name = Text(fields, 3);
      type["CELLAMEZOK"][name] = Text(fields, 2);
      type["CELLAMEZO_TIPUSOK"][name] = Text(fields, 4);
      // Left empty on purpose of the comparison: for an empty value, Disagreement asks only that
      // the entry exists.
      type["CELLAMEZOK_ADATAI"][name] = "";
      checked(name, fields, 5);
      const bool printed = sqlite3_column_type(fields, 8) != SQLITE_NULL;
      // A field without a print row is marked "-1" and gets no place in the print table. For
      // "F_12_0", the first field of cell 12 in column 2, the group is "1" and the place reads
      // "2,12", column before row.
      map["ELLENORIZENDO"]["NYOMTATASI_TIPUSOK"][name] = printed ? Text(fields, 8) : "-1";
      if (printed) map["NYOMTATASI_TABLAZAT"][Text(fields, 8)][name] = Text(fields, 9) + "," + Text(fields, 10);
    }

    sqlite3_stmt* data = Start(4);
    while (sqlite3_step(data) == SQLITE_ROW) {
      const std::string name = Text(data, 0);
      map["ADATOK"]["ERTEKEK"][name] = "";
      map["ADATOK"]["AZONOSITOK"][name] = Text(data, 1);
      // The check entries of data fields go into the same category as those of cell fields, keyed
      // by name alone, so a name used by both would keep the later one.
      checked(name, data, 2);
    }
    return map;
  }

private:
  // The statements are reused by every Build, so each is rewound before its parameter is bound.
  // The group query has no parameter, hence the test for i. SQLITE_STATIC is enough because kKind
  // lasts as long as the program.
  sqlite3_stmt* Start(size_t i) {
    sqlite3_stmt* s = statements_[i];
    sqlite3_reset(s);
    if (i > 0) sqlite3_bind_text(s, 1, kKind, -1, SQLITE_STATIC);
    return s;
  }
  // The text is fetched before its length, as SQLite may convert the value and the byte count then
  // refers to the converted form. NULL becomes an empty string, and the explicit length keeps zero
  // bytes inside a value.
  static std::string Text(sqlite3_stmt* s, int c) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, c))) : std::string();
  }
  // Gives the numeric value of the first byte, so a stored "\x01" is 1 and not '1'. NULL and an
  // empty value both give 0.
  static unsigned char Byte(sqlite3_stmt* s, int c) {
    const auto* text = sqlite3_column_text(s, c);
    return text && sqlite3_column_bytes(s, c) > 0 ? text[0] : 0;
  }
  // Must stay declared before db_, which is initialized from it.
  qeltest::SqliteStation file_;
  sqlite3* db_ = nullptr;
  std::vector<sqlite3_stmt*> statements_;
};

// The raw side's entries against the loaded map: each one is there, with the same value where
// the raw side gives one in plain ASCII (the store holds UTF-8, the map the system's single
// bytes; an empty one the load fills later from the station). Empty when they agree, else the
// first difference.
std::string Disagreement(const ModelCategories& raw, const ModelMap& loaded) {
  // Decides how strictly an entry is compared: "Csoport 3" must match exactly, while a type name
  // with accented letters is checked for presence only.
  auto ascii = [](const std::string& text) {
    for (const unsigned char c : text)
      if (c >= 0x80) return false;
    return true;
  };
  // Goes through the raw entries only, so an entry that just the loaded map has isn't reported as
  // a difference.
  for (const auto& [category, keys] : raw)
    for (const auto& [key, subkeys] : keys)
      for (const auto& [subkey, value] : subkeys) {
        const std::string* found = loaded.FindValue(category, key, subkey);
        if (found == nullptr) return "missing " + category + "/" + key + "/" + subkey;
        if (!value.empty() && ascii(value) && *found != value)
          return category + "/" + key + "/" + subkey + ": " + *found + " != " + value;
      }
  return {};
}

// The same rows joined and made into the map's entries: the baseline of the load.
void BM_RawJoinsToMap(benchmark::State& state) {
  Station& station = TheStation();
  // Opens the file and prepares the five statements ahead of the loop, leaving stepping and
  // building as the measured work.
  RawSide raw(station.Path());
  {
    // This map serves the check alone; the enclosing block releases it before timing begins.
    QelMuszMap loaded;
    std::string err;
    if (loaded.Init(station.Connection(), &err) != 0 || loaded.LoadCertificateKind(kKind, &err) != 0) {
      state.SkipWithError(err.c_str());
      return;
    }
    // A baseline that made fewer or different entries would spoil the ratio, so the run is skipped
    // with the first difference as its message.
    if (const std::string why = Disagreement(raw.Build(), loaded); !why.empty()) {
      state.SkipWithError(why.c_str());
      return;
    }
  }
  size_t entries = 0;
  for (auto _ : state) {
    // The result lives for one iteration, so freeing all its entries is timed together with
    // building them.
    const ModelCategories map = raw.Build();
    // Starts again at zero each time, so the counter reports the entries of one build and not
    // their sum over the iterations.
    entries = 0;
    for (const auto& [category, keys] : map)
      for (const auto& [key, subkeys] : keys) entries += subkeys.size();
    benchmark::DoNotOptimize(entries);
  }
  state.counters["entries"] = static_cast<double>(entries);
}

// With no iteration count given, the library itself chooses how often to repeat each of these.
BENCHMARK(BM_InitAndLoadKind)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InitOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadKindOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadKindInOneTransaction)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawJoins)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawJoinsToMap)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The load is set against two baselines: the one that also makes the map entries, which does
  // comparable work, and the bare joins, which show what reading the rows alone would take.
  return qeltest::RunWithRatios(argc, argv,
                                {{"BM_LoadKindOnly", "BM_RawJoinsToMap", 5.0},
                                 {"BM_InitAndLoadKind", "BM_RawJoinsToMap", 0},
                                 {"BM_LoadKindOnly", "BM_RawJoins", 0}});
}
