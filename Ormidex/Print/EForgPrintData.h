// The print data of the first-registration certificate: captioned values, the paragraph's five
// inserted values and the technical-data rows, read from a measurement map and printed by its
// report. Texts are the system's code page.
#pragma once

#include <string>
#include <vector>

#include "TanPrintData.h"

struct EForgDataType {
  std::string Name;
  std::string Value;
};

struct EForgMainDataType {
  std::string Title;
  std::string County;
  std::string Inspectorate;
  std::string StationNumber;
  std::string Make;
  std::string Model;
  CaptionValue ChassisNo;
  CaptionValue EngineCode;
  CaptionValue EngineNo;
  CaptionValue PlaqueColour;
  CaptionValue EnvClass;
  CaptionValue IssueDate;
  CaptionValue Validity;
  CaptionValue PlateNo;
  CaptionValue SheetNo;
  std::string IssuerId;
  std::vector<EForgDataType> TechRows;
};
