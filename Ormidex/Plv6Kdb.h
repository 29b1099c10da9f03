// The car-data link over the workshop product's databases on the station's server: a station
// vehicle is traced through its owner and the owner's workshop client to a model of the
// vehicle-data catalogue, whose data lines it reads with factory and own values and whose own
// values it stores. One of the implementations of Abs2kdb.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "CarData.h"
#include "QelCliStl/DbDesc.h"
#include "QelCliStl/DbDescMap.h"
#include "QelFile/QelRdmHandler.h"

class RdmTable;

class Plv6Kdb : public Abs2kdb {
public:
  // Opens the four databases on the connection, probes the two system tables and reads the
  // company-data record; any failure throws and no link is made.
  explicit Plv6Kdb(int32_t connection);
  ~Plv6Kdb() override;
  Plv6Kdb(const Plv6Kdb&) = delete;
  Plv6Kdb& operator=(const Plv6Kdb&) = delete;

  void GetDataList(const std::string& vehicleId, std::vector<AutoDataSt>& lines, bool onlyWithValue) override;
  // 0 when the lines were processed; 10002 when the vehicle leads to no model with a category.
  int SetDataList(const std::string& vehicleId, const std::vector<SDataSt>& lines) override;
  bool IsAUModell(const std::string& vehicleId) override;

  // True when the first read of the table answers 10025 (a system record); other errors throw.
  bool ProbeSystemTable(DbDescription& description, const std::string& table);
  // The counter's value, raised by one in its row (a missing row is made with every field 1).
  // Inside the caller's write transaction. A database whose system table answered 10025 gives
  // no number: 10025 is thrown.
  int32_t NextCounter(DbDescription& description, const std::string& table, const std::string& field);

  DbDescMap dbMap;
  DbDescription plv6Db;
  DbDescription naploDb;
  DbDescription autodataDb;
  DbDescription korveltDb;
  std::map<std::string, bool> systemRecords;
  QelFile::QelRdmHandler companyData;

  static constexpr int32_t kSCodeFrom = 10000000;

private:
  struct Model {
    int32_t code = 0;
    int32_t typeCode = 0;
    std::string audatacode;
  };
  // Vehicle -> owner -> workshop client -> the client's vehicle row -> model row.
  bool FindModel(const std::string& vehicleId, Model& model);
  // Model -> type -> make -> the category's names, selected in `nameling`.
  bool SelectNames(const Model& model, RdmTable& nameling);
  // The factory or own rows of the model's data rows in `datas`, ordered by NAMECODE.
  void SelectValues(int32_t modelCode, RdmTable& dataList, RdmTable& datas);
  // The position of the row whose value a name code shows in an ordered selection: of the
  // name's rows, the highest DCODE of DTYPE 0; -1 for none.
  int ShownRow(RdmTable& datas, int32_t nameCode);
  // The value of a name code in an ordered selection, from its shown row.
  std::string ValueOf(RdmTable& datas, int32_t nameCode, char blobType);
  // The text of the current row's value.
  std::string ReadValue(RdmTable& datas, char blobType);
};
