// The measurement map's field lists and field kinds, the captions fields are shown and printed
// under, the order of the subjective checks, a grid cell read by its ids, the reload of a stored
// instrument test and the tab expansion of printed texts.
#include <algorithm>
#include <string>
#include <vector>

#include "GridLookup_p.h"
#include "QelMuszMap.h"

namespace {

constexpr char kGetDataHeader[] = "--- QelMuszMap::GetData ----------------------------------------";
constexpr char kGetDataFailed[] = "--- QelMuszMap::GetData Sikertelen -----------------------------";
constexpr char kGetDataDone[] = "--- QelMuszMap::GetData Sikeres --------------------------------";
// 64 characters and the closing NUL: the assertion keeps the three log lines equally wide when one
// is edited.
static_assert(sizeof kGetDataHeader == 65 && sizeof kGetDataFailed == 65 && sizeof kGetDataDone == 65);

// A linear search, so the names need not be sorted.
bool Holds(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

// The facades hand on whatever the model raises.
int QelMuszMap::LoadCertificate(std::string mttId, std::string* err) {
  return LoadCertificateFields(*this, mttId, err);
}

bool QelMuszMap::LoadFromText(std::string text) { return QelTanusBase::LoadFromText(*this, text); }

// Like its neighbours, this member only passes the map itself to the static function of
// QelTanusBase that does the work.
std::string QelMuszMap::GetRowMeasureType(std::string group, int row) {
  return QelTanusBase::GetRowMeasureType(*this, group, row);
}

bool QelMuszMap::GetGroupMeasureTypes(std::string group, std::vector<std::string>& types) {
  return QelTanusBase::GetGroupMeasureTypes(*this, group, types);
}

std::string QelMuszMap::GetGroupColumnKey(std::string group, int32_t position, std::string preferred) {
  return QelTanusBase::GetGroupColumnKey(*this, group, position, preferred);
}

bool QelMuszMap::GetSubjFieldNames(std::vector<std::string>& names) {
  return QelTanusBase::GetSubjFieldNames(*this, names);
}

int QelMuszMap::GetSubjOrder(int index, std::string& svtId) { return QelTanusBase::GetSubjOrder(*this, index, svtId); }

// A map without the list gives no names and still answers true, so callers must look at the names
// and not at the answer.
bool QelTanusBase::GetSubjFieldNames(QelMuszMap& map, std::vector<std::string>& names) {
  names.clear();
  if (const ModelSubkeys* fields = map.FindKey("SZUBJEKTIV", "MEZONEVEK"))
    for (const auto& [field, svtId] : *fields) names.push_back(field);
  return true;
}

// Positions count from 0 while the stored numbers count from 1, so position 0 finds the id
// numbered 1. With no list or no such number the answer is 10002 and svtId stays empty; if two ids
// share a number, the first in the list's order wins.
int QelTanusBase::GetSubjOrder(QelMuszMap& map, int position, std::string& svtId) {
  svtId.clear();
  const ModelSubkeys* order = map.FindKey("SZUBJEKTIV", "SORREND");
  if (order == nullptr) return 10002;
  // Widened before adding, so the largest int does not overflow.
  const long long wanted = static_cast<long long>(position) + 1;
  for (const auto& [id, number] : *order) {
    if (grid::ReadInt(number) != wanted) continue;
    svtId = id;
    return 0;
  }
  return 10002;
}

bool QelMuszMap::GetDataFieldNames(std::vector<std::string>& names) {
  names.clear();
  // CreateKey adds the list when it is absent, so this read can leave an empty key in the map.
  for (const auto& [field, caption] : CreateKey("ADATOK", "AZONOSITOK")) names.push_back(field);
  return true;
}

bool QelMuszMap::IsInCheckedFieldList(std::string field) {
  std::vector<std::string> names;
  // The answer is not looked at: if no names were gathered, the field counts as not in the list.
  GetCheckedFieldNames(names);
  return Holds(names, field);
}

// Each list is looked up by its key rather than copied out: the close asks this for every checked
// field. The lists are created as their readers create them.
bool QelMuszMap::GetFieldKind(std::string field, int& kind) {
  // Only reads (creating empty entries no answer depends on), so the grid's index stands.
  QuietScope quiet(*this);
  // The order of the three look-ups decides for a field held by more than one list: data (0) goes
  // before subjective (2), and that before checked (1). With no match kind keeps the caller's
  // value.
  if (CreateKey("ADATOK", "AZONOSITOK").count(field) != 0) {
    kind = 0;
    return true;
  }
  if (const ModelSubkeys* subjective = FindKey("SZUBJEKTIV", "MEZONEVEK");
      subjective != nullptr && subjective->count(field) != 0) {
    kind = 2;
    return true;
  }
  if (CreateKey("ELLENORIZENDO", "MEZONEVEK").count(field) != 0) {
    kind = 1;
    return true;
  }
  return false;
}

// The caption of a measurement type holding the field comes first, then that of a subjective
// check, then that of a data field. A false answer leaves the caption empty.
bool QelMuszMap::GetFieldCaption(std::string field, std::string& caption) {
  // Only reads (creating empty entries no answer depends on), so the grid's index stands.
  QuietScope quiet(*this);
  caption.clear();
  for (auto& [category, keys] : Categories()) {
    if (IsCategory(category)) continue;
    // The subscript leaves an empty key in each type it passes that had none.
    ModelSubkeys& cellFields = keys["CELLAMEZOK_ADATAI"];
    if (cellFields.find(field) == cellFields.end()) continue;
    caption = keys["CAPTION"]["ERTEK"];
    return true;
  }
  const ModelSubkeys& subjective = CreateKey("SZUBJEKTIV", "MEZONEVEK");
  if (const auto it = subjective.find(field); it != subjective.end()) {
    // Copied first, because the look-up on the next line may add an entry to the same category.
    const std::string svtId = it->second;
    caption = CreateValue("SZUBJEKTIV", "AZONOSITOK", svtId);
    return true;
  }
  const ModelSubkeys& data = CreateKey("ADATOK", "AZONOSITOK");
  if (const auto it = data.find(field); it != data.end()) {
    // A lone dash stands for a field known to have no caption, so the answer is true with an empty
    // text.
    caption = it->second == "-" ? std::string() : it->second;
    return true;
  }
  return false;
}

// Turns the type and column ids into a grid position and reads the cell there. The value is
// emptied at the start, so it is empty after each false answer.
bool QelMuszMap::GetData(std::string group, std::string mtipId, std::string moId, std::string& value) {
  const int columns = GetGroupColCount(group);
  const int rows = GetGroupRowCount(group);
  value.clear();
  logger.LogText(kGetDataHeader);
  const std::string params = "Paraméterek: MTCS_ID=" + group + " MTIP_ID=" + mtipId + " MO_ID=" + moId;
  logger.LogParam(2, "", "", 8, 0, params.c_str());
  // An unknown combination of ids ends here, with only the header and the parameters logged.
  if (!HasCell(group, mtipId, moId)) return false;

  std::vector<std::string> types;
  GetGroupMeasureTypes(group, types);
  int column = 0;
  // Grid columns count from 1, which leaves 0 free to mean not found. The loop stops at the first
  // match.
  for (int position = 1; position <= columns && column == 0; ++position)
    if (GetGroupColumnKey(group, position, moId) == moId) column = position;
  int row = 0;
  // Rows count from 1 but the list from 0. Both bounds are needed: with 3 rows and 2 types,
  // position 3 would read past the list.
  for (int position = 1; position <= rows && position <= static_cast<int>(types.size()) && row == 0; ++position)
    if (types[position - 1] == mtipId) row = position;
  if (column == 0 || row == 0) {
    logger.LogText(kGetDataFailed);
    return false;
  }
  value = GetCellData(group, column, row);
  logger.LogText("Visszatérés:");
  logger.LogText(value.c_str());
  logger.LogText(kGetDataDone);
  return true;
}

// Each line is expanded by itself, so tab stops start again after every CR LF pair; a lone line
// feed does not end a line here.
std::string QelMuszMap::ExpandTabs(std::string text, int32_t width) {
  if (width < 1) return text;
  std::string result;
  size_t from = 0;
  for (size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", from)) {
    result += ExpandTabsInLine(text.substr(from, end - from), width);
    result += "\r\n";
    from = end + 2;
  }
  // The rest after the last line end, or the whole text when it has none.
  result += ExpandTabsInLine(text.substr(from), width);
  return result;
}

std::string QelMuszMap::ExpandTabsInLine(std::string line, int32_t width) {
  // Also keeps the remainder below from dividing by zero.
  if (width < 1) return line;
  std::string result;
  size_t from = 0;
  for (size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', from)) {
    result.append(line, from, tab - from);
    // Fills up to the next multiple of the width: at width 8 a tab after "ab" becomes 6 spaces,
    // and one already on a stop becomes 8. Columns are counted in bytes, so a character of several
    // bytes counts as several.
    result.append(size_t(width) - result.size() % size_t(width), ' ');
    from = tab + 1;
  }
  result.append(line, from, std::string::npos);
  return result;
}
