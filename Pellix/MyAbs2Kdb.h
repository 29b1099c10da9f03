// The query side's read-only link to the vehicle catalogue: a model's technical data lines (the
// reference limits with their names) from the factory rows and the station's own rows side by
// side. It stands alone: the measurement map's car-data link works by vehicle, this one by model.
#pragma once

#include <list>
#include <string>

#include "AutoDataSt.h"
#include "QelCliStl/DbDesc.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/RdmTable.h"

class MyAbs2Kdb {
public:
  MyAbs2Kdb();
  virtual ~MyAbs2Kdb();
  MyAbs2Kdb(const MyAbs2Kdb&) = delete;
  MyAbs2Kdb& operator=(const MyAbs2Kdb&) = delete;

  // Binds the tables to a copy of the map's catalogue description; raises DbDescError.
  void Open(DbDescMap& map);
  // One line per data-line name of the model's maker category, in the names' order, with the
  // model's first factory and first station value of that name; empty when the model or its maker
  // is unknown. Database errors pass through, the lines read so far staying in the list.
  virtual void GetModelData(const char* modelId, std::list<AutoDataSt>& lines);
  // Storing is not offered here: always DbDescError 10038.
  virtual void SetDataList(const char* modelId, const std::list<SDataSt>& lines);
  // Whether the model has a code of the AUDATA source; DbDescError 10002 for an unknown model.
  virtual bool FindModel(const char* modelId);

private:
  // The model's row, the factory table before the station's; null when neither has it.
  RdmTable* FindModelRow(const char* modelId);

  DbDescription kdb;
  RdmTable company, sCompany, model, sModel, nameling, datas, sDatas;
};
