// Plv6Kdb: the look-ups from a station vehicle to the workshop catalogue's model and category,
// the client-side value selections, and the write of own values in one transaction. Fills the
// library's workshop row, so that the library makes one when the link database is open.
#include "Plv6Kdb.h"

#include <cstring>
#include <memory>

#include "KvqFrames.h"
#include "QelCliStl/DbDescError.h"
#include "QelCliStl/RdmTable.h"

namespace {

constexpr const char* kPlv6Unit = "Ormidex/Plv6Kdb";
constexpr int kPlv6NotFound = 10002;
constexpr int kPlv6SystemRecord = 10025;
constexpr char kPlv6FactoryBlob = 1;
constexpr char kPlv6OwnBlob = 0;

std::string Plv6Decimal(int32_t value) { return std::to_string(value); }

// Text fields keep their trailing blanks; a plate or chassis number is compared without them.
std::string Plv6Trimmed(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
  return text;
}

// Codes from 10 000 000 on are the workshop's own, kept in the S tables.
const char* Plv6Table(int32_t code, const char* plain, const char* s) {
  return code >= Plv6Kdb::kSCodeFrom ? s : plain;
}

// A row filled already (a test variant's) is kept.
const bool g_workshopRowFilled = [] {
  kvq::WorkshopRow& row = kvq::Workshop();
  if (row.make) return false;
  row.make = [](int32_t connection) -> Abs2kdb* { return new Plv6Kdb(connection); };
  return true;
}();

}  // namespace

Plv6Kdb::Plv6Kdb(int32_t connection) {
  companyData.Init(connection);
  dbMap.SetConnection(connection);
  dbMap.OpenTablespace("Autodata", 0, 1);
  dbMap.OpenTablespace("Korvelt", 2, 1);
  dbMap.OpenTablespace("NoxkNaplo", 22, 0);
  dbMap.OpenTablespace("Noxk_Plv6", 25, 0);
  plv6Db = *dbMap.GetDescriptor("Noxk_Plv6");
  naploDb = *dbMap.GetDescriptor("NoxkNaplo");
  autodataDb = *dbMap.GetDescriptor("Autodata");
  korveltDb = *dbMap.GetDescriptor("Korvelt");
  systemRecords["AUTODATA"] = ProbeSystemTable(autodataDb, "AUTOSYS");
  systemRecords["KORVELT"] = ProbeSystemTable(korveltDb, "PLVSYS");
}

Plv6Kdb::~Plv6Kdb() = default;

bool Plv6Kdb::ProbeSystemTable(DbDescription& description, const std::string& table) {
  RdmTable system(description, table);
  try {
    system.Go(0);
  } catch (const DbDescError& e) {
    if (e.GetCode() == kPlv6SystemRecord) return true;
    throw;
  }
  return false;
}

int32_t Plv6Kdb::NextCounter(DbDescription& description, const std::string& table, const std::string& field) {
  // A system record cannot be counted on: the number would be 0 for every new row.
  if (systemRecords[description.GetDbName()])
    throw DbDescError(kPlv6SystemRecord, QelErrPos(kPlv6Unit, "Plv6Kdb::NextCounter", __LINE__), StrVector(table));
  RdmTable system(description, table);
  if (!system.Go(0)) {
    system.ClearRecBuffer();
    for (short i = 0; i < system.GetFieldCount(); ++i) system[i] = 1L;
    system.Append();
  }
  const int32_t n = static_cast<long>(system[field]);
  system[field] = static_cast<long>(n) + 1;
  system.Update(true);
  return n;
}

bool Plv6Kdb::FindModel(const std::string& vehicleId, Model& model) {
  RdmTable owner(naploDb, "GEPJ_UGYFEL");
  owner.ClearRecBuffer();
  owner["GJ_ID"] = vehicleId;
  if (!owner.Find("GJ_ID")) return false;
  const std::string clientId = owner["UF_ID"];

  RdmTable link(plv6Db, "UgyfelLink");
  link.ClearRecBuffer();
  link["K_UGY_ID"] = clientId;
  if (!link.Find("K_UGY_ID")) return false;
  const long workshopClient = link["S_UGY_ID"];

  RdmTable vehicles(korveltDb, "Ugyfel");
  vehicles.ClearRecBuffer();
  vehicles["ParentCode"] = workshopClient;
  if (!vehicles.Select("ParentCode")) return false;
  vehicles.OrderBy("UCode", false);

  // Of several vehicles of the client, the one with the station vehicle's plate, else its
  // chassis number; without either, the highest UCode.
  std::string plate, chassis;
  RdmTable station(naploDb, "GEPJARMU");
  station.ClearRecBuffer();
  station["GJ_ID"] = vehicleId;
  if (station.Find("GJ_ID")) {
    plate = Plv6Trimmed(station["GJ_RENDSZAM"]);
    chassis = Plv6Trimmed(station["GJ_ALVAZSZAM"]);
  }
  int byPlate = -1, byChassis = -1;
  for (int i = 0; i < vehicles.Size(); ++i) {
    vehicles.SetCursorPos(i);
    if (!plate.empty() && Plv6Trimmed(vehicles["RENDSZAM"]) == plate) byPlate = i;
    if (!chassis.empty() && Plv6Trimmed(vehicles["ALVAZSZAM"]) == chassis) byChassis = i;
  }
  if (byPlate >= 0)
    vehicles.SetCursorPos(byPlate);
  else if (byChassis >= 0)
    vehicles.SetCursorPos(byChassis);
  else
    vehicles.Step(3);
  const int32_t modelCode = static_cast<long>(vehicles["AdataMotorCode"]);

  RdmTable models(autodataDb, Plv6Table(modelCode, "Model", "SModel"));
  models.ClearRecBuffer();
  models["MCODE"] = static_cast<long>(modelCode);
  if (!models.Find("MCODE")) return false;
  model.code = modelCode;
  model.typeCode = static_cast<long>(models["TCODE"]);
  model.audatacode = static_cast<std::string>(models["Audatacode"]);
  return true;
}

bool Plv6Kdb::SelectNames(const Model& model, RdmTable& nameling) {
  RdmTable types(autodataDb, Plv6Table(model.typeCode, "Type", "SType"));
  types.ClearRecBuffer();
  types["TCODE"] = static_cast<long>(model.typeCode);
  if (!types.Find("TCODE")) return false;
  const int32_t makeCode = static_cast<long>(types["CCODE"]);

  RdmTable makes(autodataDb, Plv6Table(makeCode, "Company", "SCompany"));
  makes.ClearRecBuffer();
  makes["CCODE"] = static_cast<long>(makeCode);
  if (!makes.Find("CCODE")) return false;
  const char category = makes["CAT"];

  nameling.ClearRecBuffer();
  nameling["CAT"] = category;
  return nameling.Select("CAT");
}

void Plv6Kdb::SelectValues(int32_t modelCode, RdmTable& dataList, RdmTable& datas) {
  datas.ClearBuffer();
  dataList.ClearRecBuffer();
  dataList["MCODE"] = static_cast<long>(modelCode);
  if (!dataList.Select("MCODE")) return;
  while (dataList.Fetch()) {
    datas.ClearRecBuffer();
    datas["DCODE"] = static_cast<long>(dataList["DCODE"]);
    datas.Add_Select("DCODE");
  }
  // Stable: rows of one name code keep the order of the model's data rows.
  datas.OrderBy("NAMECODE", false);
}

std::string Plv6Kdb::ReadValue(RdmTable& datas, char blobType) {
  const long size = datas["SIZE"];
  if (size <= 0) return {};
  const long address = datas["ADDR"];
  std::unique_ptr<char[]> block(new char[static_cast<size_t>(size) + 1]());
  datas.GetDescription()->ReadFileBlob(static_cast<int32_t>(address), static_cast<int>(size), block.get(), blobType,
                                       -1);
  return std::string(block.get(), strnlen(block.get(), static_cast<size_t>(size)));
}

int Plv6Kdb::ShownRow(RdmTable& datas, int32_t nameCode) {
  const int first = datas.LocatePos("NAMECODE", Plv6Decimal(nameCode), 0);
  if (first < 0) return -1;
  int shown = -1;
  long best = -1;
  for (int i = first; i < datas.Size(); ++i) {
    datas.SetCursorPos(i);
    if (static_cast<long>(datas["NAMECODE"]) != nameCode) break;
    if (static_cast<char>(datas["DTYPE"]) != 0) continue;
    const long dcode = datas["DCODE"];
    if (dcode > best) best = dcode, shown = i;
  }
  return shown;
}

std::string Plv6Kdb::ValueOf(RdmTable& datas, int32_t nameCode, char blobType) {
  const int shown = ShownRow(datas, nameCode);
  if (shown < 0) return {};
  datas.SetCursorPos(shown);
  return ReadValue(datas, blobType);
}

void Plv6Kdb::GetDataList(const std::string& vehicleId, std::vector<AutoDataSt>& lines, bool onlyWithValue) {
  lines.clear();
  Model model;
  if (!FindModel(vehicleId, model)) return;
  RdmTable nameling(autodataDb, "Nameling");
  if (!SelectNames(model, nameling)) return;
  RdmTable dataList(autodataDb, "DataList"), datas(autodataDb, "Datas");
  RdmTable sDataList(autodataDb, "SDataList"), sDatas(autodataDb, "SDatas");
  SelectValues(model.code, dataList, datas);
  SelectValues(model.code, sDataList, sDatas);

  nameling.Step(5);
  while (nameling.Fetch()) {
    AutoDataSt line;
    line.OrderNum = static_cast<long>(nameling["NUMBER"]);
    line.Name = Plv6Trimmed(nameling["NAME"]);
    line.NameCode = static_cast<long>(nameling["ADATANUM"]);
    line.DataLine = ValueOf(datas, line.NameCode, kPlv6FactoryBlob);
    line.SDataLine = ValueOf(sDatas, line.NameCode, kPlv6OwnBlob);
    if (!onlyWithValue || !line.DataLine.empty() || !line.SDataLine.empty()) lines.push_back(std::move(line));
  }
}

bool Plv6Kdb::IsAUModell(const std::string& vehicleId) {
  Model model;
  return FindModel(vehicleId, model) && !model.audatacode.empty();
}

int Plv6Kdb::SetDataList(const std::string& vehicleId, const std::vector<SDataSt>& lines) {
  Model model;
  if (!FindModel(vehicleId, model)) return kPlv6NotFound;
  RdmTable nameling(autodataDb, "Nameling");
  if (!SelectNames(model, nameling)) return kPlv6NotFound;
  RdmTable dataList(autodataDb, "DataList"), datas(autodataDb, "Datas");
  RdmTable sDataList(autodataDb, "SDataList"), sDatas(autodataDb, "SDatas");
  SelectValues(model.code, dataList, datas);
  SelectValues(model.code, sDataList, sDatas);

  // States: outside -> begun here (ends with commit, or rollback on any throw) or joined (the
  // running transaction's owner ends it; a throw marks it rollback-only, so that what this call
  // stored before the failure cannot be committed by the owner).
  const bool begunHere = dbMap.BeginTrans("SDATA WRITE");
  try {
    sDatas.SetIndex("DCODE");
    for (const SDataSt& line : lines) {
      const std::string code = Plv6Decimal(line.NameCode);
      if (!nameling.Locate("ADATANUM", code, 0))
        throw DbDescError(kPlv6NotFound, QelErrPos(kPlv6Unit, "Plv6Kdb::SetDataList", __LINE__), StrVector("ADATANUM"));
      // A value is compared with the value the list shows: the row of the highest DCODE of
      // DTYPE 0, in the own rows when the name has any, else in the factory rows. Rows of the
      // name but none of DTYPE 0: nothing to compare with, nothing written.
      bool write = false;
      const bool newRow = sDatas.LocatePos("NAMECODE", code, 0) < 0;
      RdmTable& current = newRow ? datas : sDatas;
      if (newRow && current.LocatePos("NAMECODE", code, 0) < 0) {
        write = true;
      } else if (const int shown = ShownRow(current, line.NameCode); shown >= 0) {
        current.SetCursorPos(shown);
        write = ReadValue(current, newRow ? kPlv6FactoryBlob : kPlv6OwnBlob) != line.DataLine;
      }
      if (!write) continue;

      int32_t oldAddress = 0;
      if (newRow) {
        const int32_t dcode = NextCounter(autodataDb, "AUTOSYS", "NEXTSDATA");
        const long vtk = companyData.second;
        sDatas.ClearRecBuffer();
        sDatas["DCODE"] = static_cast<long>(dcode);
        sDatas["NAMECODE"] = static_cast<long>(line.NameCode);
        sDatas["FLAG"] = '\0';
        sDatas["DTYPE"] = '\0';
        sDatas["VTK"] = vtk;
        sDataList.ClearRecBuffer();
        sDataList["MCODE"] = static_cast<long>(model.code);
        sDataList["DCODE"] = static_cast<long>(dcode);
        sDataList["VTK"] = vtk;
        sDataList["FLAG"] = '\0';
      } else {
        // The own row's block is written over, so no block is left without a row.
        oldAddress = static_cast<long>(sDatas["ADDR"]);
      }
      int32_t address = oldAddress;
      const int size = static_cast<int>(line.DataLine.size()) + 1;
      autodataDb.WriteFileBlob(line.DataLine.c_str(), size, &address, kPlv6OwnBlob, -1);
      sDatas["ADDR"] = static_cast<long>(address);
      sDatas["SIZE"] = static_cast<long>(size);
      if (newRow) {
        sDatas.Append();
        sDataList.Append();
      } else {
        sDatas.Update(true);
        sDatas.UpdateBuffer();
      }
    }
  } catch (...) {
    try {
      if (begunHere)
        dbMap.EndTrans(false);
      else
        dbMap.SetRollbackOnly();
    } catch (...) {
      // The first failure is the one reported.
    }
    throw;
  }
  if (begunHere) dbMap.EndTrans(true);
  return 0;
}
