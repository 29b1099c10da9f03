// The library's catalogue unit: the car-data link `ToKdb` that answers the measuring frames'
// car-data questions from the catalogue through a vehicle's KDB_ID, and the row of frame type 3
// (the catalogue frame with the library's options, its link attached when it opens kdb).
#pragma once

#include <string>
#include <vector>

#include "CarData.h"
#include "QelCliStl/DbDesc.h"
#include "QelCliStl/RdmTable.h"

class TdmKdb;

class ToKdb : public Abs2kdb {
public:
  ~ToKdb() override;
  // Binds the link to a catalogue module: NOXKNAPLO is opened in the module's map under 22 and
  // its GEPJARMU bound. A null module unbinds it.
  void Attach(TdmKdb* catalogue);
  void GetDataList(const std::string& vehicleId, std::vector<AutoDataSt>& lines, bool onlyFilled) override;
  int SetDataList(const std::string& vehicleId, const std::vector<SDataSt>& values) override;
  bool IsAUModell(const std::string& vehicleId) override;

  TdmKdb* catalogue = nullptr;
  DbDescription naploDb;
  RdmTable gepjarmuTable;

  static constexpr int kNaploNumber = 22;

private:
  // The vehicle's KDB_ID; false when unattached or the vehicle is not there.
  bool ModelOf(const std::string& vehicleId, std::string& modelId);
};

// The link of the library's catalogue module (null while there is none).
ToKdb* LibraryCarLink();
