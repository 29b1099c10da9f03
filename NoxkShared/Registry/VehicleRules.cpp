// The shared vehicle registry rules that need no rows of their own.
#include "VehicleRules.h"

#include <charconv>

#include "DbIds/FixedIds.h"
#include "QelUtils/QelDateTime.h"

namespace registry {

namespace {

// Only blanks and tabs go, so a line break at either end stays and makes the number and date
// checks below fail.
std::string TrimBlanksTabs(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

}  // namespace

bool IsLeapYear(int year) { return qelDate::IsLeapYear(year); }

bool IsValidDate(int year, int month, int day) {
  if (month < 1 || month > 12 || day < 1) return false;
  // The month is checked first, so DaysInMonth is asked only about 1 to 12.
  return day <= qelDate::DaysInMonth(year, month);
}

bool CheckNumberText(const std::string& text) {
  const std::string t = TrimBlanksTabs(text);
  if (t.empty()) return true;
  long value = 0;
  // from_chars takes no plus sign and reports overflow as an error, so "+5" and a number too big
  // for long count as 0, while "-5" passes.
  const auto r = std::from_chars(t.data(), t.data() + t.size(), value);
  // The whole text must convert; anything else counts as 0.
  if (r.ec != std::errc() || r.ptr != t.data() + t.size()) value = 0;
  return value != 0;
}

bool CheckDateText(const std::string& text) {
  const std::string t = TrimBlanksTabs(text);
  if (t.empty()) return true;
  if (t.size() != 8) return false;
  int parts[3] = {0, 0, 0};
  const size_t starts[3] = {0, 4, 6}, lengths[3] = {4, 2, 2};
  for (int p = 0; p < 3; ++p) {
    const auto r = std::from_chars(t.data() + starts[p], t.data() + starts[p] + lengths[p], parts[p]);
    // Each part must use up its full width: in "2024 5 1" the month " 5" starts with a blank and
    // fails.
    if (r.ec != std::errc() || r.ptr != t.data() + starts[p] + lengths[p]) return false;
  }
  // A minus sign converts, so "-1230101" gives the year -123 and is refused here.
  return parts[0] >= 1 && IsValidDate(parts[0], parts[1], parts[2]);
}

bool PlainCapitals(const std::string& text) {
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    // Bytes of accented letters and lower case fail; an empty text passes.
    if (!((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z'))) return false;
  }
  return true;
}

bool FuelMatchesCategory(const std::vector<std::string>& sheetTypes, char category) {
  for (const std::string& type : sheetTypes)
    if ((type == ids::noxknaplo::IGAZOLOLAP_TIPUS::kPetrol && category == 'O') ||
        (type == ids::noxknaplo::IGAZOLOLAP_TIPUS::kDiesel && category == 'D'))
      return true;
  return false;
}

int FindInPair(const std::string& id, const CatalogueFind& find) {
  // Table 0 wins when both hold the id, and stopping there leaves its row current.
  for (int table = 0; table < 2; ++table)
    if (find(table, id)) return table;
  return -1;
}

CatalogueHit FindModelAndMake(const std::string& modelId, const CatalogueFind& findModel,
                              const std::function<std::string(int modelTable)>& makeIdOf,
                              const CatalogueFind& findMake) {
  CatalogueHit hit;
  hit.modelTable = FindInPair(modelId, findModel);
  // makeIdOf is called only after a hit, as it may read the current model row. A model in table 1
  // with its make in table 0 gives 1 and 0, which counts as found.
  if (hit.modelTable < 0) return hit;
  hit.makeTable = FindInPair(makeIdOf(hit.modelTable), findMake);
  return hit;
}

}  // namespace registry
