// The station's own technical data of a model: the factory-data block read back from the grid
// after a save becomes catalogue lines under the codes of the model's data source, which the
// catalogue keeps as the station's own lines, so the next grid of the model shows them.
#include <cstring>

#include "Dm_tanusitvanykiadas.h"
#include "FieldText.h"
#include "QelUtils/QelUtils.h"
#include "TdmKdb.h"

namespace {

using fieldtext::Text;

}  // namespace

std::vector<SDataSt> TdmTanusitvanyKiadas::OwnTechnicalDataLines(bool au) const {
  std::vector<SDataSt> lines;
  const TechnicalFactoryData& d = *FactoryData;
  const bool petrol = Benzines;
  auto code = [au](int plain, int audata) { return au ? audata : plain; };
  auto whole = [&lines](int32_t value, int c) {
    if (value != 0) lines.push_back({c, std::to_string(value)});
  };
  auto real = [&lines](double value, int c, int decimals) {
    if (value != 0) lines.push_back({c, DoubleToStdString(value, decimals)});
  };
  // An interval text: without "-" one line under the minimum's code, else each non-empty part.
  auto interval = [&lines](const std::string& text, int min, int max) {
    const size_t dash = text.find('-');
    if (dash == std::string::npos) {
      lines.push_back({min, text});
      return;
    }
    if (dash > 0) lines.push_back({min, text.substr(0, dash)});
    if (dash + 1 < text.size()) lines.push_back({max, text.substr(dash + 1)});
  };
  whole(d.engineTemperature, petrol ? code(64, 2014) : code(112, 3014));
  whole(d.idleSpeedMin, petrol ? code(55, 2020) : code(22, 3020));
  whole(d.idleSpeedMax, petrol ? code(1055, 2520) : code(1022, 3520));
  interval(Text(d.ignitionAdvance), code(33, 2018), code(1033, 2518));
  interval(Text(d.dwellAngle), code(29, 2019), code(1029, 2519));
  real(d.idleCoMin, code(57, 2022), 2);
  real(d.idleCoMax, code(1057, 2522), 2);
  real(d.idleHcMin, code(60, 2044), 2);
  real(d.idleHcMax, code(1060, 2544), 2);
  whole(d.raisedIdleSpeedMin, code(138, 2023));
  whole(d.raisedIdleSpeedMax, code(1138, 2523));
  real(d.raisedIdleCoMin, code(139, 2025), 2);
  real(d.raisedIdleCoMax, code(1139, 2525), 2);
  whole(d.cutOffSpeedMin, code(24, 3030));
  whole(d.cutOffSpeedMax, code(1024, 3530));
  real(d.speedHold, code(139, 3031), 2);
  real(d.conditioningTime, petrol ? code(501, 2021) : code(503, 3021), 2);
  real(d.opacityMin, code(115, 3035), 3);
  real(d.opacityMax, code(1115, 3535), 3);
  if (d.measuringMode != 0) lines.push_back({code(140, 3032), std::string(1, d.measuringMode)});
  if (d.probeSize != 0) lines.push_back({code(141, 3029), std::string(1, d.probeSize)});
  real(d.lambdaMin, code(140, 2024), 3);
  real(d.lambdaMax, code(1140, 2524), 3);
  real(d.calculatedLambdaMin, code(505, 2040), 3);
  real(d.calculatedLambdaMax, code(1505, 2540), 3);
  return lines;
}

void TdmTanusitvanyKiadas::StoreOwnTechnicalData() {
  // A block with a value that did not convert is no data of the model.
  if (!FactoryData || !FactoryDataUsable) return;
  TdmKdb* catalogue = Catalogue();
  if (catalogue == nullptr || !catalogue->IsOpen()) return;
  const std::string model = Text(Context->Gepjarmu_.KDB_ID);
  catalogue->SetDataList(model, OwnTechnicalDataLines(catalogue->IsAUModell(model)));
}
