// The readers of the instrument certificate frames' code lists.
#include "MuszerTanLists.h"

#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/RdmTable.h"
#include "QelCliStl/RdmView.h"
#include "QelUtils/QelExcept.h"

namespace muszertan {

// The copy runs whatever the code is, which is how a partly read list reaches the caller. The
// records can be moved because the employee list ends with this call.
int ReadIssuers(QelTanusBase& base, const std::string& group, RecordList& issuers) {
  issuers.clear();
  QelTanusBase::EmployeeList employees;
  const int rc = base.GetDolgozok(group, employees);
  for (auto& [key, record] : employees) issuers[key] = std::move(record);
  return rc;
}

int ReadCertificateKinds(QelTanusBase& base, const std::string& haId, const std::string& kvoId,
                         std::vector<KindItem>& kinds, const std::string& kindClass) {
  kinds.clear();
  QelTanusBase::KindList found;
  int rc = 0;
  try {
    rc = base.GetAllowedCertificateKinds(haId, kvoId, kindClass, found);
  } catch (const QelExceptBase& e) {
    // A thrown error and a returned code leave by the same way, so the caller has one value to
    // test.
    rc = e.GetCode();
  }
  // Any code other than 0 returns before the copy, with kinds still empty from the clear above.
  if (rc != 0) return rc;
  // The reader files the kinds under decimal counter texts: their text order is the list's.
  for (auto& [counter, record] : found) kinds.push_back({record["TAF_NEV"], record["TAF_ID"]});
  return 0;
}

// The id column only sorts the rows; it appears in the records only if it is also named in
// columns.
int ReadCodeTable(DbDescription& db, const std::string& table, const std::string& idColumn,
                  const std::vector<std::string>& columns, RecordList& rows) {
  rows.clear();
  try {
    RdmTable t(db, table);
    t.Select("");
    t.OrderBy(idColumn, false);
    // The key is the row's position, not its id: rows with the ids 3 and 7 get the keys 0 and 1.
    long key = 0;
    while (t.Fetch()) {
      // The row is entered before its columns are read, so an exception halfway through leaves a
      // last record with some columns absent.
      Record& record = rows[key++];
      for (const std::string& column : columns) record[column] = static_cast<std::string>(t[column]);
    }
  } catch (const QelExceptBase& e) {
    return e.GetCode();
  }
  return 0;
}

int ReadSubjResults(DbDescription& muszer, RecordList& rows) {
  return ReadCodeTable(muszer, "SZUBJ_EREDMENY", "SZUE_ID", {"SZUE_ID", "SZUE_NEV"}, rows);
}

int ReadSubjFinalResults(DbDescription& muszer, RecordList& rows) {
  return ReadCodeTable(muszer, "SZUBJ_VEGEREDMENY", "SZUV_ID", {"SZUV_ID", "SZUV_NEV"}, rows);
}

// The column names are built from the prefix, so a table fits only if its three columns follow
// that pattern.
int ReadModeTable(DbDescription& muszer, const std::string& table, const std::string& prefix, ModeList& rows) {
  rows.clear();
  RecordList records;
  const std::string id = prefix + "_ID", caption = prefix + "_CAPTION", code = prefix + "_KOD";
  const int rc = ReadCodeTable(muszer, table, id, {id, caption, code}, records);
  // Runs after a failure too, keeping the rows read so far under the same keys; a column that was
  // not reached becomes an empty text.
  for (auto& [key, record] : records) rows[key] = {record[id], record[caption], record[code]};
  return rc;
}

// The list is cleared first and filled row by row, so when an exception passes through, it holds
// the sources found until then.
void ReadDataSources(DbDescMap& map, std::vector<DataSourceItem>& items, const RdmTableOptions* options) {
  items.clear();
  RdmView view(map, "DbView", options != nullptr ? *options : DbDescription::DefaultTableOptions());
  // The tables form a chain: names join their type by DBT_ID, versions their name by DBN_ID.
  view.AddTable("DBTYPE", "NOXKALAP", "DBTYPE");
  view.AddTable("DBNEV", "NOXKALAP", "DBNEV", "DBT_ID", "DBTYPE", "DBT_ID", "DBT_ID");
  view.AddTable("DBVERZIO", "NOXKALAP", "DBVERZIO", "DBN_ID", "DBNEV", "DBN_ID", "DBN_ID");
  view.SetMasterDepMode("DBNEV", true);
  view.SetMasterDepMode("DBVERZIO", true);
  view.Select("");
  RdmTable& types = *view["DBTYPE"];
  RdmTable& names = *view["DBNEV"];
  RdmTable& versions = *view["DBVERZIO"];
  while (view.Next()) {
    const std::string version = static_cast<std::string>(versions["DBV_NEV"]);
    // The flag is the number itself: 1 is active, anything else is not.
    const char active = static_cast<char>(versions["DBV_AKTIV"]);
    if (active != 1 || version.empty()) continue;
    // Name "A", type "B" and version "1" give the source "AB" and the caption "AB1".
    const std::string source = static_cast<std::string>(names["DBN_NEV"]) + static_cast<std::string>(types["DBT_NEV"]);
    items.push_back({source + version, source, version});
  }
}

}  // namespace muszertan
