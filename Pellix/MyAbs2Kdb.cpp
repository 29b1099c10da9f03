// The catalogue look-up of the query side.
#include "MyAbs2Kdb.h"

#include "QelCliStl/DbDescError.h"

namespace {

constexpr int kNoSuchModel = 10002;
constexpr int kNotSupported = 10038;

// The value of the first selected row of the name code, scanning the selection from its start.
std::string FirstLine(RdmTable& table, long nameCode) {
  table.Step(5);
  while (table.Fetch())
    if (table["NameCode"] == nameCode) return static_cast<std::string>(table["DataLine"]);
  return {};
}

}  // namespace

MyAbs2Kdb::MyAbs2Kdb() = default;

MyAbs2Kdb::~MyAbs2Kdb() = default;

// Assigning new tables drops earlier bindings, so a second call after a new login binds everything
// afresh.
void MyAbs2Kdb::Open(DbDescMap& map) {
  kdb = map["KDB"];
  company = RdmTable(kdb, "company");
  sCompany = RdmTable(kdb, "s_company");
  model = RdmTable(kdb, "model");
  sModel = RdmTable(kdb, "s_model");
  nameling = RdmTable(kdb, "nameling");
  datas = RdmTable(kdb, "datas");
  sDatas = RdmTable(kdb, "s_datas");
}

RdmTable* MyAbs2Kdb::FindModelRow(const char* modelId) {
  // Find looks up by the value placed in the table's own field, so each table needs the key set
  // before its Find.
  model["MO_ID"] = modelId;
  sModel["MO_ID"] = modelId;
  if (model.Find("MO_ID")) return &model;
  if (sModel.Find("MO_ID")) return &sModel;
  return nullptr;
}

void MyAbs2Kdb::GetModelData(const char* modelId, std::list<AutoDataSt>& lines) {
  lines.clear();
  RdmTable* found = FindModelRow(modelId);
  if (found == nullptr) return;
  const std::string maker = (*found)["MO_CO_ID"];
  // The maker is searched in both tables whichever one held the model, so a station model may
  // belong to a factory maker.
  company["co_id"] = maker;
  sCompany["co_id"] = maker;
  RdmTable* make = company.Find("co_id") ? &company : sCompany.Find("co_id") ? &sCompany : nullptr;
  if (make == nullptr) return;
  const std::string category = (*make)["co_cat"];
  // Just the category's first character selects the names: a category "AB" reads the names of "A".
  nameling["CO_CAT"] = category.substr(0, 1);
  nameling.Select("CO_CAT", 5);
  datas["MO_ID"] = modelId;
  sDatas["MO_ID"] = modelId;
  datas.Select("MO_ID", 5);
  sDatas.Select("MO_ID", 5);
  // The names drive the answer. FirstLine scans both selections again for each of them, so a name
  // without a value still gets its line, with that value left empty.
  while (nameling.Fetch()) {
    AutoDataSt line;
    line.OrderNum = static_cast<int32_t>(static_cast<long>(nameling["OrderNum"]));
    line.NameCode = static_cast<int32_t>(static_cast<long>(nameling["NameCode"]));
    line.Name = static_cast<std::string>(nameling["Name"]);
    line.DataLine = FirstLine(datas, line.NameCode);
    line.SDataLine = FirstLine(sDatas, line.NameCode);
    lines.push_back(line);
  }
}

void MyAbs2Kdb::SetDataList(const char*, const std::list<SDataSt>&) {
  throw DbDescError(kNotSupported, QelErrPos("MyAbs2Kdb", "MyAbs2Kdb::SetDataList", __LINE__), StrVector());
}

bool MyAbs2Kdb::FindModel(const char* modelId) {
  RdmTable* found = FindModelRow(modelId);
  // An unknown model raises instead of answering false, so a false answer means that the row was
  // found.
  if (found == nullptr)
    throw DbDescError(kNoSuchModel, QelErrPos("MyAbs2Kdb", "MyAbs2Kdb::FindModel", __LINE__),
                      StrVector("Nincs ilyen modell a KDB adatbázisban"));
  return !((*found)["AUDATACODE"] == std::string());
}
