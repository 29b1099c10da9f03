// The measurement map: the model map of one certificate together with the certificate model that
// works on it, the car-data link of the frames that have one, the car-data code catalogue and the
// id of the vehicle under test.
#pragma once

#include <string>

#include "ModelMap.h"
#include "QelTanusBase.h"

class Abs2kdb;

class QelMuszMap : public ModelMap, public QelTanusBase {
public:
  QelMuszMap();
  QelMuszMap(const QelMuszMap&) = delete;
  // Copies the model map, the instrument certificate id, the refusal state and the instruments;
  // the target keeps its own link, catalogue and vehicle id.
  QelMuszMap& operator=(const QelMuszMap& other);

  void SetVehicleId(const std::string& id) { VehicleId = id; }

  // Empties the model map and forgets the instrument certificate under way.
  void Clear();
  int LoadCertificateKind(std::string tafId, std::string* err);
  // Whether the name is a cell field of one of the loaded kind's measurement types.
  bool GetCellFieldData(std::string name);

  // Field access through the certificate model on this map.
  bool SetValue(const char* name, std::string value, std::string* err);
  bool GetValue(std::string name, std::string* out);
  bool GetFieldType(std::string name, int* type);
  bool SetMeasureTypeVisible(std::string mtipId, bool hide);
  bool SetHashMark(std::string name, bool mark);
  bool IsHashMarked(std::string name) const;
  std::string GetTanusitvanyTipus();

  // The evaluation dictionary: code fields, their text fields and the texts of the codes.
  bool IsDictionaryField(std::string name);
  bool GetDictionaryEid(std::string name, std::string* textField);
  bool GetDictionaryValue(std::string code, std::string* text);

  // The car-data code of a factory-limit field under a source ("AUTODATA", "AUDATA") and a fuel
  // group ("B", "D"): its leading digits, 0 when the catalogue has no code for it.
  int CarDataCode(const std::string& source, const std::string& group, const std::string& field) const;
  // The fuel group the loaded kind selects in the catalogue.
  static std::string CarDataGroup(const std::string& kind);

  // Not owned.
  Abs2kdb* CarDataLink = nullptr;
  // Shared by every map and never changed after it is built.
  const ModelMap& CarDataCodes;
  std::string VehicleId;
};

// The car-data code catalogue (94 entries) every measurement map reads.
const ModelMap& CarDataCatalogue();
