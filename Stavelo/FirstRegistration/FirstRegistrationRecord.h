// The measurement record of a first-registration certificate: the vehicle's kind by its class, the
// identification fields, the factory intervals of the technical-data grid with the midpoints as
// measured values, stored inside the first registration's save transaction. The page's
// StoreFieldMap fills FirstRegistrationInput and calls StoreFirstRegistrationRecord; a non-zero
// result rolls its save back.
#pragma once

#include <cstdint>
#include <string>

#include "MeasurementRecord.h"

struct FirstRegistrationInput {
  measurement_record::Context context;
  // The context's IsVehicleInClassList for the vehicle: the two-stroke kinds ("U", only …13).
  bool listedClass = false;
  std::string odometer;           // meKMOraallas
  std::string make;               // caption of lGyartmany
  std::string workSheet;          // meMunkalapszam
  std::string logText;            // cbNaplo
  std::string sheetText;          // cbIgazololapSzam
  std::string plaqueColour;       // cbPlakettSzin
  std::string validity;           // caption of laErv ("__.__.__" when it could not be determined)
  std::string issueDate;          // caption of laKelt
  measurement_record::Grid grid;  // sgTechnikaiAdatok by row
};

// 0 when stored; otherwise the failing step's code (nothing stored, boxes through `services`).
// `opened`, when given, holds the connection's databases across the records of a page.
int StoreFirstRegistrationRecord(const FirstRegistrationInput& input, int32_t connection,
                                 const measurement_record::Services& services,
                                 measurement_record::OpenedDatabases* opened = nullptr);

// The record as it is stored: the kind loaded, the serial drawn, every field and the save
// parameters set; 0 or the failing step's code.
int BuildFirstRegistrationRecord(const FirstRegistrationInput& input, int32_t connection,
                                 const measurement_record::Services& services, QelMuszMap& map,
                                 QelMuszMap::SaveParams& params, measurement_record::OpenedDatabases* opened = nullptr);

// One factory interval (the row's cell of `column`) into the low and high fields (the whole text
// into both when they are one name) with their hash marks, and its midpoint, laid into each value
// cell's edit mask, into the normal and the gas value cells of the group.
void StoreIntervalInMap(QelMuszMap& map, const measurement_record::GridRow& row, int column, std::string& err,
                        const std::string& lowField, const std::string& highField, const std::string& normalField,
                        const std::string& gasField, const std::string& group);

// The midpoint text of two bounds in a cell's edit mask: "%.3f", a point turned into a comma where
// the mask has one, the mask laid over it, a trailing point dropped.
std::string MidpointInMask(const std::string& low, const std::string& high, const std::string& mask);
