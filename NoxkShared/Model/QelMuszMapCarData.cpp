// The car-data limits of the measurement map: filling the factory limits (or only the lambda-probe
// limits) from the vehicle's car-data lines, and storing the map's values back as the station's own
// car data. Item code 0 stands for no item and takes part in neither direction.
#include <vector>

#include "QelMuszMap.h"
#include "RecordText_p.h"

namespace {

struct CarDataFrame {
  std::vector<AutoDataSt> lines;
  std::string source;
  std::string group;
};

// The text a matching line gives a field: the own value, else the factory value, cut after its
// first blank (which stays), with every point turned into a comma.
std::string LineValue(const AutoDataSt& line) {
  std::string value = line.SDataLine.empty() ? line.DataLine : line.SDataLine;
  const size_t blank = value.find(' ');
  if (blank != std::string::npos) value.resize(blank + 1);
  for (char& c : value)
    if (c == '.') c = ',';
  return value;
}

}  // namespace

namespace {

CarDataFrame ReadFrame(QelMuszMap& map) {
  CarDataFrame frame;
  map.CarDataLink->GetDataList(map.VehicleId, frame.lines, false);
  frame.source = map.CarDataLink->IsAUModell(map.VehicleId) ? "AUDATA" : "AUTODATA";
  frame.group = QelMuszMap::CarDataGroup(map.GetTanusitvanyTipus());
  return frame;
}

// The text the map holds for a field, blanks included, found the way the field read finds it:
// the last measurement type holding it, else its subjective result, else the certificate data.
std::string HeldValue(QelMuszMap& map, const std::string& field, std::string read) {
  const std::string* held = nullptr;
  for (auto& [category, keys] : map.Categories()) {
    if (QelTanusBase::IsCategory(category)) continue;
    const auto cells = keys.find("CELLAMEZOK_ADATAI");
    if (cells == keys.end()) continue;
    const auto cell = cells->second.find(field);
    if (cell != cells->second.end()) held = &cell->second;
  }
  if (held == nullptr)
    if (const std::string* svtId = map.FindValue("SZUBJEKTIV", "MEZONEVEK", field))
      held = map.FindValue("SZUBJEKTIV", "ERTEKEK", *svtId);
  if (held == nullptr) held = map.FindValue("ADATOK", "ERTEKEK", field);
  // Only the blanks that the read trimmed away are given back.
  if (held != nullptr && records::TrimBlanks(*held) == read) return *held;
  return read;
}

// The item code of a checked field that takes part: type 2 or 3 and a code other than 0.
int TakingPartCode(QelMuszMap& map, const CarDataFrame& frame, const std::string& field) {
  const int code = map.CarDataCode(frame.source, frame.group, field);
  int type = -1;
  if (!map.GetFieldType(field, &type) || (type != 2 && type != 3)) return 0;
  return code;
}

// Calls `f(field, line)` for each checked field that takes part and each line of its item code.
template <class F>
void ForEachMatch(QelMuszMap& map, const CarDataFrame& frame, F&& f) {
  std::vector<std::string> names;
  map.GetCheckedFieldNames(names);
  for (const std::string& field : names) {
    const int code = TakingPartCode(map, frame, field);
    if (code == 0) continue;
    for (const AutoDataSt& line : frame.lines)
      if (line.NameCode == code) f(field, line);
  }
}

}  // namespace

void QelMuszMap::SaveCarDataLimits() {
  if (CarDataLink == nullptr) return;
  const CarDataFrame frame = ReadFrame(*this);
  std::vector<SDataSt> queue;
  ForEachMatch(*this, frame, [&](const std::string& field, const AutoDataSt& line) {
    std::string value;
    if (GetValue(field, &value)) value = HeldValue(*this, field, value);
    if (value != line.SDataLine) queue.push_back({line.NameCode, value});
  });
  CarDataLink->SetDataList(VehicleId, queue);
}

void QelMuszMap::ApplyLambdaCarDataLimits(bool lambdaOnly) {
  if (CarDataLink == nullptr) return;
  const CarDataFrame frame = ReadFrame(*this);
  if (lambdaOnly) {
    static const char* const kLambdaLimits[] = {
        "GY_SZONDA_FESZ_UGRAS_1_MIN", "GY_SZAMITOTT_LAMBDA_1_MIN", "GY_SZAMITOTT_LAMBDA_1_MAX",
        "GY_JEL_SZONDA_ARAM_1_MIN",   "GY_JEL_SZONDA_ARAM_1_MAX",  "GY_SZONDA_FESZULTSEG_1_MIN",
        "GY_SZONDA_FESZULTSEG_1_MAX",
    };
    for (const AutoDataSt& line : frame.lines)
      for (const char* field : kLambdaLimits)
        if (ApplyLambdaCarDataLine(frame.source, frame.group, field, line)) break;
    return;
  }
  ForEachMatch(*this, frame, [&](const std::string& field, const AutoDataSt& line) {
    std::string err;
    SetValue(field.c_str(), LineValue(line), &err);
    SetHashMark(field, false);
  });
}

bool QelMuszMap::ApplyLambdaCarDataLine(const std::string& source, const std::string& group, const std::string& field,
                                        const AutoDataSt& line) {
  const int code = CarDataCode(source, group, field);
  if (code == 0 || line.NameCode != code) return false;
  std::string err;
  SetValue(field.c_str(), LineValue(line), &err);
  SetHashMark(field, false);
  return true;
}
