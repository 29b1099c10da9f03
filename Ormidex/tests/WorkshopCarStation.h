// A station made with our workshop stand-in (version 6) and an invented car-data fixture of our
// own, written through the client layer as the workshop product would: station vehicles with
// owners, the owners' workshop clients and their vehicles, catalogue models, types, makes, the
// category's data names and factory (blob type 1) and own (blob type 0) values.
#pragma once

#include <dlfcn.h>

#include <cstdio>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/FncLoader.h"
#include "QelCliStl/RdmTable.h"
#include "QelDbApi/QelDbFunctions.h"
#include "SeededStation.h"
#include "SqliteStation.h"

namespace plv6test {

// The company record's second integer, which new own rows carry as VTK.
constexpr long kVtk = 4321;

// A 23-character station record id of ours.
inline std::string StationId(const char* tail) {
  std::string id(23, '0');
  const std::string t(tail);
  id.replace(id.size() - t.size(), t.size(), t);
  return id;
}

class WorkshopCarStation : public qeltest::WorkshopStation {
public:
  WorkshopCarStation() : WorkshopCarStation({}, true) {}

protected:
  // `tool` goes to the creation tool before the file; `ownCompany` replaces the company record the
  // tool writes with the fixture's (VTK kVtk) before the login.
  WorkshopCarStation(std::vector<std::string> tool, bool ownCompany)
      : qeltest::WorkshopStation("--workshop=6", std::move(tool), Login::None) {
    if (ownCompany) {
      qeltest::SqliteStation file(File(), true);
      const std::string sql = "UPDATE qeldb_company SET second = " + std::to_string(kVtk) + ", text1 = 'Teszt'";
      if (sqlite3_exec(file.Db(), sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK ||
          sqlite3_changes(file.Db()) != 1)
        throw std::runtime_error("the company record failed");
    }
    LogIn();
    map.SetConnection(connection);
    if (!map.OpenAllTablespaces()) throw std::runtime_error("the databases failed");
  }

public:
  void Add(const char* db, const char* table, std::initializer_list<std::pair<const char*, long>> numbers,
           std::initializer_list<std::pair<const char*, char>> codes = {},
           std::initializer_list<std::pair<const char*, std::string>> texts = {}) {
    RdmTable t(map[db], table);
    t.ClearRecBuffer();
    for (const auto& [name, v] : numbers) t[name] = v;
    for (const auto& [name, v] : codes) t[name] = v;
    for (const auto& [name, v] : texts) t[name] = v;
    t.Append();
  }

  // A station vehicle of an owner.
  void Vehicle(const std::string& vehicle, const std::string& owner, const std::string& plate = "",
               const std::string& chassis = "") {
    Add("NOXKNAPLO", "GEPJARMU", {}, {}, {{"GJ_ID", vehicle}, {"GJ_RENDSZAM", plate}, {"GJ_ALVAZSZAM", chassis}});
    Add("NOXKNAPLO", "GEPJ_UGYFEL", {}, {},
        {{"GJUF_ID", "G" + vehicle.substr(1)}, {"GJ_ID", vehicle}, {"UF_ID", owner}});
  }
  void Link(const std::string& owner, long workshopClient) {
    Add("NOXK_PLV6", "UgyfelLink", {{"S_UGY_ID", workshopClient}}, {}, {{"K_UGY_ID", owner}});
  }
  void WorkshopVehicle(long ucode, long client, long model, const std::string& plate = "",
                       const std::string& chassis = "") {
    Add("KORVELT", "Ugyfel", {{"UCode", ucode}, {"ParentCode", client}, {"AdataMotorCode", model}}, {},
        {{"RENDSZAM", plate}, {"ALVAZSZAM", chassis}});
  }
  void Model(long mcode, long tcode, const std::string& audatacode = "") {
    Add("AUTODATA", mcode >= 10000000 ? "SModel" : "Model", {{"MCODE", mcode}, {"TCODE", tcode}}, {},
        {{"Audatacode", audatacode}});
  }
  void Type(long tcode, long ccode) {
    Add("AUTODATA", tcode >= 10000000 ? "SType" : "Type", {{"TCODE", tcode}, {"CCODE", ccode}});
  }
  void Make(long ccode, char cat) {
    Add("AUTODATA", ccode >= 10000000 ? "SCompany" : "Company", {{"CCODE", ccode}}, {{"CAT", cat}});
  }
  void Name(char cat, long number, long code, const std::string& name) {
    Add("AUTODATA", "Nameling", {{"NUMBER", number}, {"ADATANUM", code}}, {{"CAT", cat}}, {{"NAME", name}});
  }
  // A data row of the model with its value: factory rows as blob type 1, own rows as type 0.
  void Value(bool own, long mcode, long dcode, long nameCode, const std::string& value, char dtype = 0) {
    int32_t address = 0;
    map["AUTODATA"].WriteFileBlob(value.c_str(), static_cast<int>(value.size()) + 1, &address, own ? 0 : 1, -1);
    Add("AUTODATA", own ? "SDataList" : "DataList", {{"MCODE", mcode}, {"DCODE", dcode}});
    Add("AUTODATA", own ? "SDatas" : "Datas",
        {{"DCODE", dcode}, {"NAMECODE", nameCode}, {"ADDR", address}, {"SIZE", static_cast<long>(value.size()) + 1}},
        {{"DTYPE", dtype}});
  }

  // Record reads of a table on a connection answer 10025 from now (our stand-in's test switch).
  static int32_t MarkSystemTable(int32_t connection, int32_t db, int32_t table) {
    auto* mark =
        reinterpret_cast<QelDbFn_MarkSystemTable*>(::dlsym(FncLoader::Instance().module, "QelDbMarkSystemTable"));
    return mark != nullptr ? mark(connection, db, table) : 10038;
  }

  DbDescMap map;
};

// The standard fixture: vehicle kCar of owner "U1", linked to workshop client 7, whose vehicle
// 70 is model 100 (type 10, make 1, category 'A'); three names of 'A' and one of 'B'.
inline const std::string kCar = StationId("C1");

inline void Standard(WorkshopCarStation& s) {
  s.Vehicle(kCar, StationId("U1"), "ABC123");
  s.Link(StationId("U1"), 7);
  s.WorkshopVehicle(70, 7, 100, "ABC123");
  s.Model(100, 10);
  s.Type(10, 1);
  s.Make(1, 'A');
  s.Name('A', 1, 501, "Alapjárati fordulatszám");
  s.Name('A', 2, 64, "Olajhőmérséklet");
  s.Name('A', 3, 33, "Előgyújtás");
  s.Name('B', 1, 77, "Más kategória");
  s.Value(false, 100, 5, 501, "800");
  s.Value(false, 100, 9, 501, "850");
  s.Value(false, 100, 6, 64, "80");
  s.Value(true, 100, 1000, 64, "85");
}

}  // namespace plv6test
