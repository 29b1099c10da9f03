// Binding the certificate model to the host's connection, and loading one certificate kind's
// configuration from the instrument and log databases into the model map: data fields, subjective
// checks, the kind, the measurement grids, the station and instruments, print and evaluation data.
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "QelCliStl/DbDescError.h"
#include "QelMuszMap.h"
#include "QelTanusBase.h"
#include "QelUtils/QelExcept.h"

namespace {

std::string Str(const RdmFld& field) { return field.operator std::string(); }

// One byte column read as the signed number it holds, in decimal.
std::string SignedByte(const RdmFld& field) {
  return std::to_string(static_cast<int>(static_cast<signed char>(field.operator char())));
}

// The single character 48 plus the byte: "0" or "1" for the flags the tables hold.
std::string DigitOf(const RdmFld& field) {
  return std::string(1, static_cast<char>(48 + static_cast<unsigned char>(field.operator char())));
}

std::string Value(const QelTanusBase::StationData& data, const char* category, const char* key) {
  auto c = data.find(category);
  if (c == data.end()) return {};
  auto k = c->second.find(key);
  return k == c->second.end() ? std::string() : k->second;
}

// The tables of one loading, bound in this order and released together. The walk over every
// group runs on a copy of the instrument database, so the look-ups of single groups on the
// model's own copy do not end it.
int LoadStation(QelTanusBase& model, QelMuszMap& map, std::string& err);

class KindLoader {
public:
  KindLoader(QelTanusBase& model, QelMuszMap& map, const std::string& tafId, std::string& err)
      : model(model),
        map(map),
        tafId(tafId),
        err(err),
        tanfMerest(model.dbMuszer, "TANF_MEREST"),
        meresTipus(model.dbNaplo, "MERES_TIPUS"),
        cellak(model.dbMuszer, "MUSZERTAN_CELLAK"),
        cellaMezok(model.dbMuszer, "MUSZ_CELLA_MEZOK"),
        oszlopok(model.dbMuszer, "MUSZERTAN_OSZLOPOK"),
        csoport(model.dbMuszer, "MERES_TIPUS_CSOPORT"),
        maszk(model.dbMuszer, "MERES_MASZK"),
        tanFajta(model.dbMuszer, "TAN_FAJTA"),
        tanfSvt(model.dbMuszer, "TANF_SVT"),
        szubjVizsTip(model.dbNaplo, "SZUBJ_VIZS_TIP"),
        szubjEredmeny(model.dbMuszer, "SZUBJ_EREDMENY"),
        szubjAdatok(model.dbMuszer, "SZUBJ_ADATOK"),
        tanfAdatok(model.dbMuszer, "TANF_ADATOK"),
        adatNevek(model.dbMuszer, "ADAT_NEVEK"),
        mezok(model.dbNaplo, "MUSZERTAN_MEZOK"),
        second(std::as_const(model.dbMap)["NOXKMUSZER"]),
        csoportWalk(second, "MERES_TIPUS_CSOPORT"),
        nyomtat(second, "TANF_NYOMTAT_ADATOK"),
        ertekelesMezo(second, "MUSZERTAN_MEZO_ERTEKELES"),
        ertekeles(second, "ERTEKELES"),
        mezokEval(model.dbNaplo, "MUSZERTAN_MEZOK") {}

  int Run();

private:
  // Ends the loading: the row sought under table.column is not there.
  bool Missing(const char* column, const std::string& value) {
    err = std::string("Hibás az alap adatbázis! (") + column + "=" + value + ")";
    return false;
  }
  bool DataFields();
  bool Register(const std::string& name);
  void PrintType(const std::string& name);
  bool Subjective();
  void Results();
  bool Grids();
  bool Cells(const std::string& key, const std::string& mtip, const std::string& mtcs, long row);
  int Station();
  void PrintTable();
  void Evaluations();

  // The kind's print rows in store order, read once for the fields' print types and the table.
  struct PrintRow {
    std::string name, group, column, row;
  };
  const std::vector<PrintRow>& PrintRows();

  QelTanusBase& model;
  QelMuszMap& map;
  const std::string& tafId;
  std::string& err;
  std::optional<std::vector<PrintRow>> printRows;
  // The field catalogue (MUSZERTAN_MEZOK, keyed by its unique name) read whole at the first
  // registration: a kind registers most of it, and one read costs less than a look-up per field.
  struct FieldDefinition {
    std::string checkable, type, readOnly;
  };
  std::optional<std::unordered_map<std::string, FieldDefinition>> definitions;
  // The four lists a registration writes, found once at the first one (which creates them).
  struct CheckedLists {
    ModelSubkeys *names, *types, *readOnly, *hashMarks;
  };
  std::optional<CheckedLists> checked;
  // A field's print group: that of its first print row (the one a look-up by kind and name finds).
  std::unordered_map<std::string, std::string> printGroups;
  // What the look-ups of a group and a column found, by the id sought: within one snapshot the
  // same id finds the same row.
  std::unordered_map<std::string, std::pair<std::string, std::string>> groupsFound, columnsFound;
  RdmTable tanfMerest, meresTipus, cellak, cellaMezok, oszlopok, csoport, maszk, tanFajta, tanfSvt, szubjVizsTip,
      szubjEredmeny, szubjAdatok, tanfAdatok, adatNevek, mezok;
  DbDescription second;
  RdmTable csoportWalk, nyomtat, ertekelesMezo, ertekeles, mezokEval;
};

int KindLoader::Run() {
  map.Clear();
  tanFajta["TAF_ID"] = tafId;
  if (!tanFajta.Find("TAF_ID")) {
    Missing("TAN_FAJTA.TAF_ID", tafId);
    return 10002;
  }
  const std::string name = Str(tanFajta["TAF_NEV"]);
  const std::string caption = Str(tanFajta["TAF_CAPTION"]);

  if (!DataFields() || !Subjective()) return 10002;
  Results();
  if (!tafId.empty()) {
    map.CreateValue("TANUSITVANY_TIPUSA", "AZONOSITO", "ERTEK") = tafId;
    map.CreateValue("TANUSITVANY_TIPUSA", "CAPTION", "ERTEK") = caption;
  }
  if (!Grids()) return 10002;
  if (const int rc = Station(); rc != 0) return rc;
  PrintTable();
  Evaluations();
  return model.SetData(map, "MERESVEZERLO_PRG_SORSZAM", name, &err) ? 0 : 10002;
}

bool KindLoader::DataFields() {
  tanfAdatok["TAF_ID"] = tafId;
  tanfAdatok.Select("TAF_ID", 5);
  while (tanfAdatok.Fetch()) {
    const std::string anId = Str(tanfAdatok["AN_ID"]);
    const std::string name = Str(tanfAdatok["MTM_NAME"]);
    map.CreateValue("ADATOK", "ERTEKEK", name) = "";
    adatNevek["AN_ID"] = anId;
    if (!adatNevek.Find("AN_ID")) return Missing("ADAT_NEVEK.AN_ID", anId);
    map.CreateValue("ADATOK", "AZONOSITOK", name) = Str(adatNevek["AN_CAPTION"]);
    if (!Register(name)) return false;
  }
  return true;
}

// The four attributes of a field from its MUSZERTAN_MEZOK row; a later registration rewrites them.
// The name as the key field holds it is the one a look-up compares, byte for byte.
bool KindLoader::Register(const std::string& name) {
  if (!definitions) {
    definitions.emplace();
    mezok.Select("", 5);
    while (mezok.Fetch())
      definitions->try_emplace(Str(mezok["MTM_NAME"]),
                               FieldDefinition{DigitOf(mezok["MTM_CHECKABLE"]), SignedByte(mezok["MTM_TYPE"]),
                                               SignedByte(mezok["MTM_READONLY"])});
  }
  mezok["MTM_NAME"] = name;
  const auto found = definitions->find(Str(mezok["MTM_NAME"]));
  if (found == definitions->end()) return Missing("MUSZERTAN_MEZOK.MTM_NAME", name);
  if (!checked) {
    checked =
        CheckedLists{&map.CreateKey("ELLENORIZENDO", "MEZONEVEK"), &map.CreateKey("ELLENORIZENDO", "MEZOTIPUSOK"),
                     &map.CreateKey("ELLENORIZENDO", "CSAK_OLVASHATO"), &map.CreateKey("ELLENORIZENDO", "HASHMARK")};
  } else {
    map.MarkChanged();
  }
  (*checked->names)[name] = found->second.checkable;
  (*checked->types)[name] = found->second.type;
  (*checked->readOnly)[name] = found->second.readOnly;
  (*checked->hashMarks)[name] = "0";
  return true;
}

const std::vector<KindLoader::PrintRow>& KindLoader::PrintRows() {
  if (printRows) return *printRows;
  printRows.emplace();
  nyomtat["TAF_ID"] = tafId;
  nyomtat.Select("TAF_ID", 5);
  while (nyomtat.Fetch()) {
    PrintRow row{Str(nyomtat["MTM_NAME"]), Str(nyomtat["NYOM_CSOPORT"]), Str(nyomtat["NYOM_COL"]),
                 Str(nyomtat["NYOM_ROW"])};
    printGroups.emplace(row.name, row.group);
    printRows->push_back(std::move(row));
  }
  return *printRows;
}

// The name as the key field holds it is the one a look-up compares, byte for byte.
void KindLoader::PrintType(const std::string& name) {
  PrintRows();
  nyomtat["MTM_NAME"] = name;
  const auto found = printGroups.find(Str(nyomtat["MTM_NAME"]));
  map.CreateValue("ELLENORIZENDO", "NYOMTATASI_TIPUSOK", name) =
      found != printGroups.end() ? found->second : std::string("-1");
}

bool KindLoader::Subjective() {
  tanfSvt["TAF_ID"] = tafId;
  tanfSvt.Select("TAF_ID", 5);
  tanfSvt.OrderBy("SORSZAM");
  while (tanfSvt.Fetch()) {
    const std::string svtId = Str(tanfSvt["SVT_ID"]);
    szubjVizsTip["SVT_ID"] = svtId;
    if (!szubjVizsTip.Find("SVT_ID")) return Missing("SZUBJ_VIZS_TIP.SVT_ID", svtId);
    szubjAdatok["SVT_ID"] = svtId;
    if (!szubjAdatok.Find("SVT_ID")) return Missing("SZUBJ_ADATOK.SVT_ID", svtId);
    const std::string field = Str(szubjAdatok["MTM_NAME"]);
    map.CreateValue("SZUBJEKTIV", "AZONOSITOK", svtId) = Str(szubjVizsTip["SVT_NEV"]);
    map.CreateValue("SZUBJEKTIV", "ERTEKEK", svtId) = "";
    map.CreateValue("SZUBJEKTIV", "SORREND", svtId) = Str(tanfSvt["SORSZAM"]);
    map.CreateValue("SZUBJEKTIV", "MEZONEVEK", field) = svtId;
    if (!Register(field)) return false;
    PrintType(field);
  }
  return true;
}

// The same dictionary of results for every kind.
void KindLoader::Results() {
  szubjEredmeny.Select("", 5);
  szubjEredmeny.OrderBy("SZUE_ID");
  int position = 0;
  while (szubjEredmeny.Fetch()) {
    const std::string id = Str(szubjEredmeny["SZUE_ID"]);
    map.CreateValue("SZUBJEKTIV", "SZOTARELEMEK", id) = Str(szubjEredmeny["SZUE_NEV"]);
    map.CreateValue("SZUBJEKTIV", "SZOTARELEM_INDEXEK", id) = std::to_string(position++);
  }
}

// Every group row counts for the ordinal, also one the kind does not use.
bool KindLoader::Grids() {
  csoportWalk.Select("", 5);
  int ordinal = 0;
  while (csoportWalk.Fetch()) {
    ++ordinal;
    const std::string group = Str(csoportWalk["MTCS_ID"]);
    tanfMerest["MTCS_ID"] = group;
    tanfMerest["TAF_ID"] = tafId;
    tanfMerest.Select("TAF_ID_MTCS_ID", 5);
    tanfMerest.OrderBy("SORSZAM");
    while (tanfMerest.Fetch()) {
      const std::string mtip = Str(tanfMerest["MTIP_ID"]);
      const std::string key = Str(tanfMerest["SORSZAM"]) + "_" + std::to_string(ordinal);
      maszk["MTIP_ID"] = mtip;
      if (maszk.Find("MTIP_ID")) {
        map.CreateValue(key, "ERTEK_MASZK", "ERTEK") = Str(maszk["ERTEK_MASZK"]);
        map.CreateValue(key, "FU_MASZK", "ERTEK") = Str(maszk["FU_MASZK"]);
        map.CreateValue(key, "GYARI_MASZK", "ERTEK") = Str(maszk["GYARI_MASZK"]);
        map.CreateValue(key, "ELLENORZES", "ERTEK") = DigitOf(maszk["ELLENORZES"]);
      } else {
        map.CreateValue(key, "ERTEK_MASZK", "ERTEK") = "";
        map.CreateValue(key, "FU_MASZK", "ERTEK") = "";
        map.CreateValue(key, "GYARI_MASZK", "ERTEK") = "";
        map.CreateValue(key, "ELLENORZES", "ERTEK") = "0";
      }
      map.CreateValue(key, "LATHATO", "ERTEK") = "1";
      map.CreateValue(key, "MTIP_ID", "ERTEK") = mtip;
      meresTipus["MTIP_ID"] = mtip;
      if (!meresTipus.Find("MTIP_ID")) return Missing("MERES_TIPUS.MTIP_ID", mtip);
      map.CreateValue(key, "CAPTION", "ERTEK") = Str(meresTipus["MTIP_NEV"]);
      if (!Cells(key, mtip, Str(tanfMerest["MTCS_ID"]), static_cast<long>(tanfMerest["SORSZAM"]))) return false;
    }
  }
  return true;
}

// The cells of one measurement type in its group, each with its group, column and fields.
bool KindLoader::Cells(const std::string& key, const std::string& mtip, const std::string& mtcs, long row) {
  cellak["MTIP_ID"] = mtip;
  cellak["MTCS_ID"] = mtcs;
  cellak.Select("MTCS_ID_MTIP_ID", 5);
  while (cellak.Fetch()) {
    const long position = cellak["SORSZAM"];
    const std::string column = Str(cellak["MO_ID"]);
    const bool editable = cellak["SZERKESZTHETO"].operator char() == 1;
    const std::string cellGroup = Str(cellak["MTCS_ID"]);
    auto groupFound = groupsFound.find(cellGroup);
    if (groupFound == groupsFound.end()) {
      csoport["MTCS_ID"] = cellGroup;
      if (!csoport.Find("MTCS_ID")) return Missing("MERES_TIPUS_CSOPORT.MTCS_ID", cellGroup);
      groupFound = groupsFound.try_emplace(cellGroup, Str(csoport["MTCS_ID"]), Str(csoport["MTCS_CAPTION"])).first;
    }
    auto columnFound = columnsFound.find(column);
    if (columnFound == columnsFound.end()) {
      oszlopok["MO_ID"] = column;
      if (!oszlopok.Find("MO_ID")) return Missing("MUSZERTAN_OSZLOPOK.MO_ID", column);
      columnFound = columnsFound.try_emplace(column, Str(oszlopok["MO_ID"]), Str(oszlopok["MO_CAPTION"])).first;
    }

    const std::string& g = groupFound->second.first;
    const std::string& groupCaption = groupFound->second.second;
    const std::string& c = columnFound->second.first;
    map.CreateValue("OSZLOPOK", "MERES_TIPUS_CSOPORT", g) = groupCaption;
    map.CreateValue("CSOPORT_OSZLOP", g, c) = columnFound->second.second;
    map.CreateValue("CSOPORT_OSZLOP_SORREND", g, c) = std::to_string(position);
    // The type's own entries through one look-up of its category.
    ModelKeys& type = map.CreateCategory(key);
    ModelSubkeys& typeGroup = type["MERES_TIPUS_CSOPORT"];
    typeGroup["AZONOSITO"] = g;
    typeGroup["CAPTION"] = groupCaption;

    const std::string cell = Str(cellak["MMO_ID"]);
    type["CELLAK"][cell] = Str(cellak["MCT_ID"]);
    type["CELLAK_SZERKESZTHETOSEGE"][cell] = editable ? "1" : "0";
    map.CreateValue("CELLAK", "CSOPORTOK_MERESTIPUSOK_OSZLOPOK", cell) = g + "_" + mtip + "_" + column;
    cellaMezok["MMO_ID"] = cell;
    cellaMezok.Select("MMO_ID", 5);
    type["CELLA_OSZLOP_POZICIOK"][cell] = std::to_string(position);
    type["CELLA_OSZLOP_LATHATO"][cell] = "1";
    type["CELLA_SOR_POZICIOK"][cell] = std::to_string(row);
    map.MarkChanged();
    // The type's three field lists, found (and created) at the cell's first field.
    ModelSubkeys *cellFields = nullptr, *fieldTypes = nullptr, *values = nullptr;
    while (cellaMezok.Fetch()) {
      const std::string field = Str(cellaMezok["MTM_NAME"]);
      if (cellFields == nullptr) {
        map.MarkChanged();
        cellFields = &type["CELLAMEZOK"];
        fieldTypes = &type["CELLAMEZO_TIPUSOK"];
        values = &type["CELLAMEZOK_ADATAI"];
      } else {
        map.MarkChanged();
      }
      (*cellFields)[field] = cell;
      (*fieldTypes)[field] = Str(cellaMezok["MMT_ID"]);
      (*values)[field] = "";
      if (!Register(field)) return false;
      PrintType(field);
    }
  }
  return true;
}

// The place of the inspection as ten data fields, then the instrument register.
int KindLoader::Station() { return LoadStation(model, map, err); }

// The station's data into the kind's fields and the instrument register into the model.
int LoadStation(QelTanusBase& model, QelMuszMap& map, std::string& err) {
  QelTanusBase::StationData data;
  if (const int rc = model.LoadStationData(data); rc != 0) {
    err = "A telephely adatai nem taláhatóak!";
    return rc;
  }
  const std::string irsz = Value(data, "TELEPHELY", "CIM_IRSZAM");
  const std::string telepules = Value(data, "TELEPHELY", "CIM_TELEPULES");
  const std::string kozter = Value(data, "TELEPHELY", "CIM_KOZTER");
  const std::string hazszam = Value(data, "TELEPHELY", "CIM_HAZSZAM");
  const std::string station = Value(data, "FELULVIZSGALOHELY", "PAR_AZONOSITO");
  const std::string site = Value(data, "TELEPHELY", "PAR_AZONOSITO");
  const std::pair<const char*, std::string> fields[] = {
      {"TARN_CIM_IRSZAM", irsz},
      {"TARN_CIM_TELEPULES", telepules},
      {"TARN_CIM_KOZTER", kozter},
      {"TARN_CIM_HAZSZAM", hazszam},
      {"TARN_NEV", Value(data, "TELEPHELY", "PAR_NEV")},
      {"MEGYE", Value(data, "FELULVIZSGALOHELY", "MEK_MEGYE")},
      {"KOZLEKEDESI_FELUGYELET", Value(data, "FELULVIZSGALOHELY", "MEK_NEV")},
      {"TARN_KOD", Value(data, "FELULVIZSGALOHELY", "MEK_RKOD") + station + site},
      {"TARN_SZAM", station + site},
      {"TARN_CIM", irsz + " " + telepules + " " + kozter + " " + hazszam},
  };
  for (const auto& [field, value] : fields)
    if (!model.SetData(map, field, value, &err)) return 10002;
  if (const int rc = model.LoadInstruments(model.instruments); rc != 0) {
    err = "A műszerek adatainak betöltése nem sikerült!";
    return rc;
  }
  return 0;
}

void KindLoader::PrintTable() {
  for (const PrintRow& row : PrintRows())
    map.CreateValue("NYOMTATASI_TABLAZAT", row.group, row.name) = row.column + "," + row.row;
}

// Evaluation fields of the kind's cell fields, then the names of the evaluations.
void KindLoader::Evaluations() {
  ertekelesMezo.Select("", 5);
  while (ertekelesMezo.Fetch()) {
    const std::string cellField = Str(ertekelesMezo["MTM_NAME"]);
    if (!map.IsCellField(cellField)) continue;
    const std::string field = Str(ertekelesMezo["MTM_NAME_EID"]);
    map.CreateValue("SZOTARAK", "EIDK", cellField) = field;
    map.CreateValue("ADATOK", "AZONOSITOK", field) = field;
    map.CreateValue("ADATOK", "ERTEKEK", field) = "";
    mezokEval["MTM_NAME"] = field;
    if (!mezokEval.Find("MTM_NAME")) continue;
    const long readOnly = mezokEval["MTM_READONLY"];
    const long checkable = mezokEval["MTM_CHECKABLE"];
    map.CreateValue("ELLENORIZENDO", "CSAK_OLVASHATO", field) = readOnly == 1 ? "1" : "0";
    map.CreateValue("ELLENORIZENDO", "HASHMARK", field) = "0";
    map.CreateValue("ELLENORIZENDO", "MEZONEVEK", field) = checkable == 1 ? "1" : "0";
    map.CreateValue("ELLENORIZENDO", "MEZOTIPUSOK", field) = SignedByte(mezokEval["MTM_TYPE"]);
  }
  ertekeles.Select("", 5);
  while (ertekeles.Fetch()) map.CreateValue("SZOTARAK", "ERTEKEK", Str(ertekeles["E_ID"])) = Str(ertekeles["E_NEV"]);
}

}  // namespace

int QelTanusBase::Init(int32_t connection, std::string* err) {
  return Bind(
      [&] {
        dbMap.SetConnection(connection);
        dbMap.OpenAllTablespaces(0);
      },
      err);
}

int QelTanusBase::Init(const DbDescMap& opened, std::string* err) {
  return Bind([&] { dbMap = opened; }, err);
}

int QelTanusBase::Bind(const std::function<void()>& open, std::string* err) {
  try {
    open();
    const DbDescMap& databases = dbMap;
    dbAlap = databases["NOXKALAP"];
    dbNaplo = databases["NOXKNAPLO"];
    dbMuszer = databases["NOXKMUSZER"];
    dbRakt = databases["NOXKRAKT"];
    fieldValueTable = RdmTable(dbNaplo, "MUSZERTAN_TAN_MEZO");
    // A kind without a "fileblobs" row gives the id -1; its first use answers 2003.
    fieldValueBlob = RdmFileBlobFld(fieldValueTable, "NOXMUSZER", "", "", true);
    // The transactions' own copy of the databases opened above, not opened and described again.
    if (const int rc = trans.Init(dbMap); rc != 0) DbDescError::RaiseCall(dbMap.GetConnection(), rc, QelErrPos());
  } catch (const std::exception& e) {
    if (err != nullptr) *err = e.what();
    return 10015;
  } catch (...) {
    if (err != nullptr) err->clear();
    return 10015;
  }
  return 0;
}

int QelTanusBase::ReloadStationData(QelMuszMap& map, std::string* err) {
  std::string spare;
  if (err == nullptr) err = &spare;
  try {
    const DbDescMap::ReadSnapshot snapshot(dbMap.GetConnection());
    return LoadStation(*this, map, *err);
  } catch (const QelExceptBase& e) {
    *err = e.what();
    return e.GetCode();
  }
}

int QelTanusBase::LoadCertificateKind(QelMuszMap& map, std::string tafId, std::string* err) {
  std::string spare;
  if (err == nullptr) err = &spare;
  try {
    const DbDescMap::ReadSnapshot snapshot(dbMap.GetConnection());
    KindLoader loader(*this, map, tafId, *err);
    return loader.Run();
  } catch (const QelExceptBase& e) {
    *err = e.what();
    return e.GetCode();
  }
}
