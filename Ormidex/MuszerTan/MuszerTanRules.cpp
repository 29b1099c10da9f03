// The widget-free rules of the instrument certificate frame.
#include "MuszerTanRules.h"

#include "DbIds/FixedIds.h"
#include "QelUtils/QelUtils.h"
#include "Vcl/EditMask.h"

namespace muszertan {

namespace {

// Compares with the ASCII digits alone, so neither the locale nor a negative char value matters.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Answers false for a kind outside the table and then leaves controls untouched, so the caller
// must look at the result before using them.
bool KindControlsOf(const std::string& tafId, KindControls& controls) {
  struct Row {
    const char* kind;
    KindControls controls;
  };
  // The values are matched to the members of KindControls by position: reordering that struct
  // means reordering each row here.
  static const Row kRows[] = {
      {ids::noxkmuszer::TAN_FAJTA::kA1, {false, false, true, false, 4100}},
      {ids::noxkmuszer::TAN_FAJTA::kA2, {false, false, true, false, 4200}},
      {ids::noxkmuszer::TAN_FAJTA::kA3, {false, false, true, true, 4200}},
      {ids::noxkmuszer::TAN_FAJTA::kA4, {true, false, false, false, 4300}},
      {ids::noxkmuszer::TAN_FAJTA::kB1, {false, true, false, true, 4000}},
  };
  for (const Row& row : kRows) {
    if (tafId == row.kind) {
      controls = row.controls;
      return true;
    }
  }
  return false;
}

// The odometer, issuer, kind and data source are needed for every kind. B1 also needs both the
// smoke class and the rpm choice, A4 the lambda mode; for other kinds these three are not looked
// at.
bool IsHeaderComplete(const HeaderChoices& c) {
  if (c.odometer.empty() || !c.issuer || !c.kind || !c.dataSource) return false;
  if (c.tafId == ids::noxkmuszer::TAN_FAJTA::kB1 && !(c.smokeClass && c.specRpm)) return false;
  if (c.tafId == ids::noxkmuszer::TAN_FAJTA::kA4 && !c.lambdaMode) return false;
  return true;
}

// The two tests together demand that mode and place are either both not measurable or both
// measurable. The message is written only on refusal and tells which of the two choices ruled out
// the other.
bool CheckIgnitionModeAndPlace(const std::string& modeId, const std::string& placeId, std::string& message) {
  namespace mode = ids::noxkmuszer::ALAPELOGYUJTAS_ERTEK;
  namespace place = ids::noxkmuszer::ALAPELOGYUJTAS_FHP;
  if (modeId == mode::kNotMeasurable && placeId != place::kNotMeasurable) {
    message = "Nem mérhető alapelőgyújtás mérési mód esetén az alapelőgyújtás helye sem mérhető!";
    return false;
  }
  if (placeId == place::kNotMeasurable && modeId != mode::kNotMeasurable) {
    message = "Nem mérhető alapelőgyújtás hely esetén az alapelőgyújtás sem mérhető!";
    return false;
  }
  return true;
}

// Every field is listed even when its text is empty, and the pairs keep the order written here.
std::vector<std::pair<std::string, std::string>> HeaderFields(const HeaderTexts& t) {
  return {
      {"TULAJ_JOGI_SZEMELY", t.legalPerson ? "1" : "0"},
      {"KM_ALLAS", t.odometer},
      {"MOTOR_TELJESITMENY", t.power},
      {"HENGERURTARTALOM", t.displacement},
      {"LEGNAGYOBB_OSSZES_TOMEG", t.maxMass},
      {"TULAJ_IRSZAM", t.ownerPostcode},
      {"TULAJ_VAROS", t.ownerCity},
      {"TULAJ_KOZTERULET", t.ownerStreet},
      {"TULAJ_HAZSZAM", t.ownerHouse},
      {"TULAJ_NEV", t.ownerName},
      {"RENDSZAM", t.regNumber},
      {"ALVAZSZAM", t.vin},
      {"GYARTMANY", t.make},
      {"TIPUS", t.type},
      {"KIVITEL", t.variant},
      {"JARMUFAJTA", t.vehicleKind},
      {"JARMUFAJTA_ID", t.vehicleKindId},
      {"HAJTOANYAG", t.fuel},
      {"HAJTOANYAG_ID", t.fuelId},
      {"GYARTO_KOD", t.makeCode},
      {"TIPUS_KOD", t.typeCode},
      {"MOTORKOD", t.engineCode},
      {"MOTORSZAM", t.engineNumber},
      {"KORNYEZETVEDELMI_OSZTALY", t.envClass},
      {"KORNYEZETVEDELMI_OSZTALY_ID", t.envClassId},
      {"KORNYEZETVEDELMI_OSZTALY_KOD", t.envClassCode},
      {"KIVITEL_KEVEREKKEPZES", t.mixture},
      {"KIVITEL_KEVEREKKEPZES_ID", t.mixtureId},
      {"KIVITEL_KEVEREKKEPZES_KOD", t.mixtureCode},
      {"UZEMBESOROLAS", t.operation},
      {"UZEMBESOROLAS_ID", t.operationId},
      {"HASZNALAT_MODJA", t.use},
      {"HASZNALAT_MODJA_ID", t.useId},
      {"GYARTASI_EV", t.year},
      {"ELSO_FORG_HELYEZES", t.firstRegistration},
      {"MEGJEGYZES", t.remark},
      {"SZEMRE_EREDMENY", t.visualResult},
      {"SZEMRE_EREDMENY_ID", t.visualResultId},
  };
}

// Fills the blanks a mask leaves around the comma without changing the length: "  ,5" becomes "
// 0,5" and "12,  " becomes "12,0 ".
std::string NormalizeNumberText(std::string text) {
  if (text.empty()) return text;
  size_t i = 0;
  bool digit = false;
  while (i < text.size() && text[i] != ',' && !digit) {
    if (IsDigit(text[i])) digit = true;
    ++i;
  }
  // The loop steps past the digit it finds, so for "5,3" it also stops at the comma; without the
  // digit test the 5 would be overwritten. A comma in first place has no character before it to
  // fill and stays as it is.
  if (!digit && i < text.size() && text[i] == ',' && i > 0) text[i - 1] = '0';

  const size_t comma = text.find(',');
  if (comma != std::string::npos) {
    bool fractionDigit = false;
    for (size_t q = comma + 1; q < text.size(); ++q) fractionDigit = fractionDigit || IsDigit(text[q]);
    // At least two characters after the comma: a lone one is left for the clerk.
    if (!fractionDigit && comma + 2 < text.size()) text[comma + 1] = '0';
  }
  return text;
}

std::string NormalizeCellText(std::string text, const std::string& mask) {
  if (text == "---") return text;
  // A number cell reads what was typed the natural way, or keeps it as typed when it cannot;
  // the other cells are tidied by the mask's commas and the interval's halves.
  const vcl::NumberRead read = vcl::EditMask(mask).ReadNumber(text);
  if (read.outcome == vcl::NumberRead::Read) return read.text;
  if (read.outcome == vcl::NumberRead::Refused) return text;
  text = qelutils::CloseUpDecimals(std::move(text), mask);
  size_t split = text.find('-');
  if (split == std::string::npos) return text;
  // "5-10" splits at its only dash. "-5-10" starts with one, so the split moves to the second and
  // gives "-5" and "10"; "-5--3" gives "-5" and "-3". A single "-5" has no second dash: the split
  // stays at 0, the lower half is empty and the text is put together again as "-5".
  if (split == 0) {
    // A leading minus sign belongs to the lower value: the interval's dash is the next one.
    const size_t second = text.find('-', 1);
    split = second == std::string::npos ? 0 : second;
  }
  return NormalizeNumberText(text.substr(0, split)) + "-" + NormalizeNumberText(text.substr(split + 1));
}

// Blanks around the number are allowed, blanks inside it are not: " 123 " passes, "1 23" fails. An
// empty or wholly blank text passes too, so this does not show that a reading was entered.
bool IsOdometerText(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return true;
  const size_t last = text.find_last_not_of(' ');
  for (size_t i = first; i <= last; ++i)
    if (!IsDigit(text[i])) return false;
  return true;
}

// "20240315" becomes "2024.03.15". The parts that are not there stay empty while both dots remain:
// "2024" gives "2024.." and "0" or an empty text gives "..".
std::string FirstRegistrationText(const std::string& stored) {
  const std::string date = stored == "0" ? std::string() : stored;
  // The start is tested because substr throws when it lies beyond the end of the text.
  auto part = [&date](size_t from, size_t count) { return from < date.size() ? date.substr(from, count) : ""; };
  return part(0, 4) + "." + part(4, 2) + "." + part(6, 2);
}

bool IsCellValueKey(char key) {
  // Made unsigned so that the bytes of accented UTF-8 letters compare as 0x80 and above even where
  // char is signed.
  const unsigned char c = static_cast<unsigned char>(key);
  if (c >= 0x80) return false;
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '+' ||
         c == '.' || c == ',';
}

}  // namespace muszertan
