// The rules of the instrument certificate frame that need no widget: which controls and help
// topic a certificate kind brings, when the header is complete, whether the two ignition-timing
// choices agree, the header fields copied into the measurement map, and the rewrite of a grid
// cell's text when the clerk leaves the cell.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace muszertan {

// The certificate kinds the frame tells apart (the limit table's A1-A4 and B1), the grids' groups,
// the results and the ignition-timing rows are the fixed ids of DbIds/FixedIds.h.
// The instrument serial a test gets when no registered instrument suits it.
inline constexpr const char* kPlaceholderInstrument = "1111111";

// What a kind shows: the lambda-probe mode, the smoke class with the special rpm handling, the
// ignition-timing box, the alternative text box, and the frame's help context.
struct KindControls {
  bool lambdaProbe = false;
  bool smokeAndRpm = false;
  bool ignitionBox = false;
  bool alternativeText = false;
  int helpContext = 4100;
};
// False for any other kind (and for none): the frame then keeps what it shows.
bool KindControlsOf(const std::string& tafId, KindControls& controls);

// The header choices the subjective page waits for.
struct HeaderChoices {
  std::string odometer;
  bool issuer = false;
  bool kind = false;
  bool dataSource = false;
  bool smokeClass = false;
  bool specRpm = false;
  bool lambdaMode = false;
  std::string tafId;
};
bool IsHeaderComplete(const HeaderChoices& choices);

// True when the ignition-timing mode and place agree on being measurable; otherwise false with
// the reason in `message` (left untouched on true).
bool CheckIgnitionModeAndPlace(const std::string& modeId, const std::string& placeId, std::string& message);

// The texts of the header that go into the measurement map, as the frame shows them.
struct HeaderTexts {
  bool legalPerson = false;
  std::string odometer, power, displacement, maxMass;
  std::string ownerPostcode, ownerCity, ownerStreet, ownerHouse, ownerName;
  std::string regNumber, vin, make, type, variant, vehicleKind, vehicleKindId, fuel, fuelId;
  std::string makeCode, typeCode, engineCode, engineNumber;
  std::string envClass, envClassId, envClassCode, mixture, mixtureId, mixtureCode;
  std::string operation, operationId, use, useId, year, firstRegistration;
  std::string remark, visualResult, visualResultId;
};
// The map fields with their values, in the order they are written.
std::vector<std::pair<std::string, std::string>> HeaderFields(const HeaderTexts& texts);

// A cell's text rewritten to its edit mask. A number or range mask reads the text as typed (a
// comma or a point, blanks, fewer digits: "0,1-0,3" under "9,99-9,99" is "0,10-0,30") and keeps
// a text it cannot read unchanged; under other masks the fraction digits are packed towards each
// comma of the mask and an interval's halves completed with the zeros they lack. "---" (no
// value) stays.
std::string NormalizeCellText(std::string text, const std::string& mask);
// One number of a cell: a missing integer digit before the comma and a missing fraction digit
// after it become 0.
std::string NormalizeNumberText(std::string text);

// A first-registration date stored as YYYYMMDD shown as YYYY.MM.DD ("" and 0 give "..").
std::string FirstRegistrationText(const std::string& stored);
// Whether a key typed into a grid cell is a value key (ASCII letter or digit, - + . ,), which
// only an editable cell takes.
bool IsCellValueKey(char key);

// The odometer as typed: accepted when, blanks trimmed, it is empty or a whole number from 0 on.
bool IsOdometerText(const std::string& text);

}  // namespace muszertan
