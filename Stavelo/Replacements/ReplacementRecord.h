// The measurement record of a replacement certificate (a new proof sheet for a lost one, or a new
// plaque): one function of the module's profile and the texts its page shows, stored inside the
// replacement's save transaction. The pages' StoreFieldMap fills ReplacementInput and calls
// StoreReplacementRecord; a non-zero result rolls their save back.
#pragma once

#include <cstdint>
#include <string>

#include "DbSchema/NOXKNAPLO.h"
#include "MeasurementRecord.h"

// What the two replacement modules differ in.
struct ReplacementProfile {
  std::string letter;      // the kinds' TAF_FAJTA
  std::string petrolKind;  // the kind that stores the petrol rows; every other kind the diesel rows
  std::string group;       // MTCS_ID of the measured rows
  bool plaque = false;     // the plaque replacement's log, sheet and certificate texts

  static const ReplacementProfile& ProofSheet();  // "I", kind …06, group …05
  static const ReplacementProfile& Plaque();      // "P", kind …08, group …06
};

// The page as StoreFieldMap reads it.
struct ReplacementInput {
  measurement_record::Context context;
  dbs::noxknaplo::PLA_POTLAS_OK reason{};  // the chosen item's row of the reason list
  std::string odometer;                    // meKMOraallas
  std::string make;                        // caption of lGyartmany
  std::string workSheet;                   // meMunkalapszam
  std::string logText;                     // cbNaplo
  std::string replacementLogNumber;        // ebPotlasiNaploszam (plaque)
  std::string newSheetText;                // cbIgazololapSzam (proof sheet)
  std::string oldSheetValue;               // meRegIglSzam's value, without the mask's literals
  std::string oldSheetDisplay;             // meRegIglSzam's edit text as displayed
  std::string plaqueColour;                // cbPlakettSzin
  std::string validity;                    // dtErvenyesseg as displayed
  std::string issueDate;                   // caption of laKelt
  bool obd = false;                        // cbOBD ticked
  measurement_record::Grid grid;           // sgTechnikaiAdatok by row
};

// 0 when stored; otherwise the failing step's code (nothing stored, boxes through `services`).
int StoreReplacementRecord(const ReplacementProfile& profile, const ReplacementInput& input, int32_t connection,
                           const measurement_record::Services& services);

// The record as it is stored: the kind loaded, the serial drawn, every field and the save
// parameters set; 0 or the failing step's code.
int BuildReplacementRecord(const ReplacementProfile& profile, const ReplacementInput& input, int32_t connection,
                           const measurement_record::Services& services, QelMuszMap& map,
                           QelMuszMap::SaveParams& params);

// One grid row into the map: the factory cell (start column) split into the low and high limit
// fields (the whole text into both when they are one name) with their hash marks, then the normal
// and the gas value each from the next grid column into its cell of the group, when the map
// places the field in a cell.
void StoreGridRow(QelMuszMap& map, const measurement_record::GridRow& row, int startColumn, std::string& err,
                  const std::string& lowField, const std::string& highField, const std::string& normalField,
                  const std::string& gasField, const std::string& group);
