// The factory-data code table in both directions: catalogue lines into the block and the block
// back into lines.
#include "FactoryData.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "QelUtils/QelUtils.h"

namespace {

// The leading number of a text (blanks skipped), as far as it reads; 0 when nothing does.
int32_t LeadingInt(const std::string& text) {
  // Only blanks and tabs are skipped; a text of nothing else reads as 0.
  const size_t i = text.find_first_not_of(" \t");
  if (i == std::string::npos) return 0;
  long value = 0;
  const char* first = text.data() + i;
  if (*first == '+') ++first;
  // Stops at the first character that is no digit, so "850 rpm" gives 850 and "2.5" gives 2. The
  // plus sign is stepped over above because from_chars does not accept one. Without digits, or
  // with a number too large for long, value keeps its 0.
  std::from_chars(first, text.data() + text.size(), value);
  return static_cast<int32_t>(value);
}

double LeadingReal(const std::string& text) {
  const size_t i = text.find_first_not_of(" \t");
  if (i == std::string::npos) return 0;
  double value = 0;
  const char* first = text.data() + i;
  if (*first == '+') ++first;
  // The fixed format takes no exponent, so "1e3" reads as 1. The decimal sign must be a point
  // whatever the locale, which is why the lines are prepared before they are read.
  std::from_chars(first, text.data() + text.size(), value, std::chars_format::fixed);
  return value;
}

template <size_t N>
void PutText(char (&field)[N], const std::string& text) {
  // Clears the whole field first and copies at most N - 1 characters, so the text stays
  // terminated: a 31-character field takes 30.
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

// The two parts of an interval field as the lines give them; joined once every line was read, so
// a maximum listed before its minimum still finds it.
struct Join {
  std::string min, max;
  // Set by the maximum's line alone; a minimum without one leaves the block's field empty.
  bool seen = false;
};

}  // namespace

// Both passes run whatever au says, so for most fields an AUDATA value replaces the AUTODATA one.
// The flag only decides which pass may fill the ignition and dwell parts, so the two sources never
// mix within one interval. Of several lines with the same code the last one read counts.
TechnicalFactoryData ReadFactoryData(const std::vector<AutoDataSt>& lines, bool au, bool petrol) {
  TechnicalFactoryData d;
  Join ignition, dwell;
  auto prepare = [](AutoDataSt& line) {
    std::replace(line.DataLine.begin(), line.DataLine.end(), ',', '.');
    std::replace(line.SDataLine.begin(), line.SDataLine.end(), ',', '.');
  };
  // AUTODATA: a line without any value empties its field.
  for (AutoDataSt line : lines) {
    prepare(line);
    const std::string value = !line.SDataLine.empty() ? line.SDataLine : line.DataLine;
    // Such a line still runs through the switch and sets its number to 0: code 64 with "80"
    // followed by an empty code 64 leaves the temperature not given.
    const bool none = line.SDataLine.empty() && line.DataLine.empty();
    const int32_t i = none ? 0 : LeadingInt(value);
    const double x = none ? 0 : LeadingReal(value);
    if (petrol) {
      switch (line.NameCode) {
        case 64: d.engineTemperature = i; break;
        case 55: d.idleSpeedMin = i; break;
        case 1055: d.idleSpeedMax = i; break;
        case 33:
          // Unlike the numbers, an empty line does not clear a part read earlier.
          if (!au && !value.empty()) ignition.min = value;
          break;
        case 1033:
          if (au) break;
          if (!value.empty()) ignition.max = value;
          // Set even when the maximum is empty, so a minimum "8" then gives "8-".
          ignition.seen = true;
          break;
        case 29:
          if (!au && !value.empty()) dwell.min = value;
          break;
        case 1029:
          if (au) break;
          if (!value.empty()) dwell.max = value;
          dwell.seen = true;
          break;
        case 57: d.idleCoMin = x; break;
        case 1057: d.idleCoMax = x; break;
        case 60: d.idleHcMin = x; break;
        case 1060: d.idleHcMax = x; break;
        case 138: d.raisedIdleSpeedMin = i; break;
        case 1138: d.raisedIdleSpeedMax = i; break;
        case 139: d.raisedIdleCoMin = x; break;
        case 1139: d.raisedIdleCoMax = x; break;
        case 501: d.conditioningTime = x; break;
        case 140: d.lambdaMin = x; break;
        case 1140: d.lambdaMax = x; break;
        case 505: d.calculatedLambdaMin = x; break;
        case 1505: d.calculatedLambdaMax = x; break;
        default: break;
      }
    } else {
      switch (line.NameCode) {
        case 112: d.engineTemperature = i; break;
        case 22: d.idleSpeedMin = i; break;
        case 1022: d.idleSpeedMax = i; break;
        case 24: d.cutOffSpeedMin = i; break;
        case 1024: d.cutOffSpeedMax = i; break;
        case 139: d.speedHold = x; break;
        case 503: d.conditioningTime = x; break;
        case 115: d.opacityMin = x; break;
        case 1115: d.opacityMax = x; break;
        case 140: d.measuringMode = value.empty() ? 0 : value[0]; break;
        case 141: d.probeSize = value.empty() ? 0 : value[0]; break;
        default: break;
      }
    }
  }
  // AUDATA: only lines with a value.
  for (AutoDataSt line : lines) {
    prepare(line);
    // Skipping here keeps what the first pass found and guarantees a first character for the two
    // one-character fields below.
    if (line.SDataLine.empty() && line.DataLine.empty()) continue;
    const std::string value = !line.SDataLine.empty() ? line.SDataLine : line.DataLine;
    const int32_t i = LeadingInt(value);
    const double x = LeadingReal(value);
    if (petrol) {
      switch (line.NameCode) {
        case 2014: d.engineTemperature = i; break;
        case 2020: d.idleSpeedMin = i; break;
        case 2520: d.idleSpeedMax = i; break;
        case 2018:
          if (au) ignition.min = value;
          break;
        case 2518:
          if (au) {
            ignition.max = value;
            ignition.seen = true;
          }
          break;
        case 2019:
          if (au) dwell.min = value;
          break;
        case 2519:
          if (au) {
            dwell.max = value;
            dwell.seen = true;
          }
          break;
        case 2022: d.idleCoMin = x; break;
        case 2522: d.idleCoMax = x; break;
        case 2044: d.idleHcMin = x; break;
        case 2544: d.idleHcMax = x; break;
        case 2023: d.raisedIdleSpeedMin = i; break;
        case 2523: d.raisedIdleSpeedMax = i; break;
        case 2025: d.raisedIdleCoMin = x; break;
        case 2525: d.raisedIdleCoMax = x; break;
        case 2021: d.conditioningTime = x; break;
        case 2024: d.lambdaMin = x; break;
        case 2524: d.lambdaMax = x; break;
        case 2040: d.calculatedLambdaMin = x; break;
        case 2540: d.calculatedLambdaMax = x; break;
        default: break;
      }
    } else {
      switch (line.NameCode) {
        case 3014: d.engineTemperature = i; break;
        case 3020: d.idleSpeedMin = i; break;
        case 3520: d.idleSpeedMax = i; break;
        case 3030: d.cutOffSpeedMin = i; break;
        case 3530: d.cutOffSpeedMax = i; break;
        case 3031: d.speedHold = x; break;
        case 3021: d.conditioningTime = x; break;
        case 3035: d.opacityMin = x; break;
        case 3535: d.opacityMax = x; break;
        case 3032: d.measuringMode = value[0]; break;
        case 3029: d.probeSize = value[0]; break;
        default: break;
      }
    }
  }
  // Joined only after both passes: code 1033 with "12" listed before code 33 with "8" still gives
  // "8-12". Without a minimum the text is "-12", which the way back splits into a maximum line
  // alone.
  if (petrol) {
    if (ignition.seen) PutText(d.ignitionAdvance, ignition.min + "-" + ignition.max);
    if (dwell.seen) PutText(d.dwellAngle, dwell.min + "-" + dwell.max);
  }
  return d;
}

std::vector<SDataSt> FactoryDataLines(const TechnicalFactoryData& d, bool petrol, bool au) {
  std::vector<SDataSt> lines;
  // Picks between the code pair of one field, AUTODATA first and AUDATA second.
  auto code = [au](int plain, int audata) { return au ? audata : plain; };
  auto whole = [&lines](int32_t value, int c) {
    if (value != 0) lines.push_back({c, std::to_string(value)});
  };
  auto real = [&lines](double value, int c, int decimals) {
    if (value != 0) lines.push_back({c, DoubleToStdString(value, decimals)});
  };
  // Without "-" one line under the minimum's code (an empty one the catalogue skips), else each
  // non-empty part, untrimmed.
  auto interval = [&lines](const char* field, size_t width, int min, int max) {
    // The length is bounded by the field's width, so a text filling it without a terminator is not
    // read past its end.
    const std::string text(field, strnlen(field, width));
    const size_t dash = text.find('-');
    if (dash == std::string::npos) {
      // Runs for an empty field too, so a block with nothing given still yields two entries, one
      // each for ignition and dwell, both with empty text.
      lines.push_back({min, text});
      return;
    }
    // Only the first dash splits: "8-12" gives "8" and "12", while "8-" gives the minimum alone.
    if (dash > 0) lines.push_back({min, text.substr(0, dash)});
    if (dash + 1 < text.size()) lines.push_back({max, text.substr(dash + 1)});
  };
  // Temperature, idle speed and conditioning time exist for both fuels under different codes, so
  // the petrol flag must match the one the block was read with.
  whole(d.engineTemperature, petrol ? code(64, 2014) : code(112, 3014));
  whole(d.idleSpeedMin, petrol ? code(55, 2020) : code(22, 3020));
  whole(d.idleSpeedMax, petrol ? code(1055, 2520) : code(1022, 3520));
  interval(d.ignitionAdvance, sizeof d.ignitionAdvance, code(33, 2018), code(1033, 2518));
  interval(d.dwellAngle, sizeof d.dwellAngle, code(29, 2019), code(1029, 2519));
  real(d.idleCoMin, code(57, 2022), 2);
  real(d.idleCoMax, code(1057, 2522), 2);
  real(d.idleHcMin, code(60, 2044), 2);
  real(d.idleHcMax, code(1060, 2544), 2);
  // The fields of one fuel are written without asking the flag. ReadFactoryData leaves the other
  // fuel's fields at zero, and zero values give no line.
  whole(d.raisedIdleSpeedMin, code(138, 2023));
  whole(d.raisedIdleSpeedMax, code(1138, 2523));
  real(d.raisedIdleCoMin, code(139, 2025), 2);
  real(d.raisedIdleCoMax, code(1139, 2525), 2);
  whole(d.cutOffSpeedMin, code(24, 3030));
  whole(d.cutOffSpeedMax, code(1024, 3530));
  // Plain code 139 is also the petrol raised-idle CO minimum above. Only a block with both values
  // set would list the code twice.
  real(d.speedHold, code(139, 3031), 2);
  real(d.conditioningTime, petrol ? code(501, 2021) : code(503, 3021), 2);
  real(d.opacityMin, code(115, 3035), 3);
  real(d.opacityMax, code(1115, 3535), 3);
  // The character is stored as a one-letter text, which reading takes back as its first character.
  // Plain code 140 is shared with the petrol lambda minimum below.
  if (d.measuringMode != 0) lines.push_back({code(140, 3032), std::string(1, d.measuringMode)});
  if (d.probeSize != 0) lines.push_back({code(141, 3029), std::string(1, d.probeSize)});
  // Lambda, like opacity, is written with three decimals, where CO, HC and the times take two.
  real(d.lambdaMin, code(140, 2024), 3);
  real(d.lambdaMax, code(1140, 2524), 3);
  real(d.calculatedLambdaMin, code(505, 2040), 3);
  real(d.calculatedLambdaMax, code(1505, 2540), 3);
  return lines;
}
