// The issuing module's checks before a save: the visual-inspection rule of a passing
// qualification, every grid row against its limits by the rule of its measurement item, and the
// read-back of the grid's factory limits into the factory-data block. They only read the
// database, so their windows show before any transaction begins.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "DbIds/FixedIds.h"
#include "Dm_tanusitvanykiadas.h"
#include "FieldText.h"
#include "Fra_tanusitvanykiadas.h"
#include "IssuingCodes.h"
#include "LimitCheckReport.h"
#include "TechnicalGrid.h"
#include "CertificatePage.h"
#include "QelUtils/QelExcept.h"
#include "TfrmInfoWin.h"
#include "Vcl/ComboBox.h"
#include "Vcl/ListView.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"

namespace {

using namespace issuingcodes;
constexpr int kWidth = 600;
constexpr int kHeight = 300;

using fieldtext::SetText;
using fieldtext::Text;

// The station's shared helpers, under the names this file's calls use.

// The readers of the grid's factory limits: false when the text is not wholly the number.
bool Whole(const std::string& text, int32_t& value) {
  if (text.empty()) return false;
  const char* first = text.data();
  const char* last = first + text.size();
  int32_t v = 0;
  const auto r = std::from_chars(first, last, v);
  if (r.ec != std::errc() || r.ptr != last) return false;
  value = v;
  return true;
}

// A decimal with a comma as its separator, without the process locale.
bool CheckCommaDecimal(std::string text, double& value) {
  if (text.empty() || text.find('.') != std::string::npos) return false;
  const size_t comma = text.find(',');
  if (comma != std::string::npos) text[comma] = '.';
  const char* first = text.data();
  const char* last = first + text.size();
  double v = 0;
  const auto r = std::from_chars(first, last, v, std::chars_format::fixed);
  if (r.ec != std::errc() || r.ptr != last) return false;
  value = v;
  return true;
}

// Every "," as ".", then the longest decimal prefix; 0 when there is none. Never fails.
double CheckCDecimal(std::string text) {
  for (char& c : text)
    if (c == ',') c = '.';
  const size_t start = text.find_first_not_of(" \t");
  if (start == std::string::npos) return 0;
  const char* first = text.data() + start;
  bool negative = false;
  if (*first == '+' || *first == '-') negative = *first++ == '-';
  double v = 0;
  if (std::from_chars(first, text.data() + text.size(), v, std::chars_format::fixed).ec != std::errc()) return 0;
  return negative ? -v : v;
}

// The parts of a min-max text: the minimum before the first "-", the maximum after it (only
// when something follows); without "-" an empty minimum and the whole text as maximum.
void MinMax(const std::string& text, std::string& min, std::string& max, bool& hasMax) {
  const size_t dash = text.find('-');
  if (dash == std::string::npos) {
    min.clear();
    max = text;
    hasMax = true;
    return;
  }
  min = text.substr(0, dash);
  max = text.substr(dash + 1);
  hasMax = !max.empty();
}

}  // namespace

int TdmTanusitvanyKiadas::ShowInfoWindow(const std::string& caption, const std::string& header, const std::string& text,
                                         bool ok, bool yes, bool cancel, int width, int height) {
  return ShowInfoMessage(caption, header, text, ok, yes, cancel, width, height);
}

bool TdmTanusitvanyKiadas::ShowCheckMessage(const Meres_tipus& type, int code, int width, int height) {
  return ReportLimitCheck(type, code, width, height);
}

bool TdmTanusitvanyKiadas::CheckSubjectiveRule() {
  if (technical_grid::SubjectiveRuleHolds(*frame_->lvSzemrevetelezes,
                                          certificate_page::ChosenRow(frame_->cbFelulvizsgalatMinositese, Minositesek)))
    return true;
  ShowInfoWindow(kCaption, "Hiba",
                 "Csak akkor adható megfelelő minősítés, ha a szubjektív vizsgálat teljes mértékben sikeres volt.",
                 true, false, false, kWidth, kHeight);
  return false;
}

bool TdmTanusitvanyKiadas::CheckTechnicalData() {
  if (!IsTechnicalGridComplete()) return false;
  const vcl::TStringGrid* grid = frame_->sgTechnikaiAdatok;
  if (grid->ColCount() < 3) return false;
  const Minosites* qualification = certificate_page::ChosenRow(frame_->cbFelulvizsgalatMinositese, Minositesek);
  if (qualification != nullptr) {
    const std::string id = Text(qualification->MIN_ID);
    // A failing certificate needs no limit check.
    if (id != ids::noxknaplo::MINOSITES::kPassed && id != ids::noxknaplo::MINOSITES::kPassedWithRepair) return true;
  }
  return technical_grid::CheckRows(*Context, *grid, MeresTipusok, frame_->cbOBD->isChecked(), true);
}

void TdmTanusitvanyKiadas::ParseGridValues(int row, const std::string& text, bool petrol) {
  Benzines = petrol;
  if (!FactoryData) return;
  TechnicalFactoryData& d = *FactoryData;
  std::string t;
  for (char c : text)
    if ((c >= '0' && c <= '9') || c == ',' || c == '-') t += c;
  std::string min, max;
  bool hasMax = false;
  // Both parts whole numbers; the maximum only when one follows the dash.
  auto wholeRange = [&](int32_t& low, int32_t& high) {
    MinMax(t, min, max, hasMax);
    if (!Whole(min, low)) return false;
    return !hasMax || Whole(max, high);
  };
  auto decimalRange = [&](double& low, double& high) {
    MinMax(t, min, max, hasMax);
    low = CheckCDecimal(min);
    if (hasMax) high = CheckCDecimal(max);
  };
  bool ok = true;
  if (petrol) {
    switch (row) {
      case 1: ok = Whole(t, d.engineTemperature); break;
      case 2: SetText(d.ignitionAdvance, text.substr(0, 30)); break;
      case 3: SetText(d.dwellAngle, text.substr(0, 30)); break;
      case 4: ok = wholeRange(d.idleSpeedMin, d.idleSpeedMax); break;
      case 5:
        // Comma or point, as the workstation read it with its alternative separator.
        decimalRange(d.idleCoMin, d.idleCoMax);
        break;
      case 6: d.idleHcMax = CheckCDecimal(t); break;
      case 7:
        MinMax(t, min, max, hasMax);
        ok = Whole(min, d.raisedIdleSpeedMin);
        if (ok && hasMax) d.raisedIdleSpeedMax = static_cast<int32_t>(CheckCDecimal(max));
        break;
      case 8: d.raisedIdleCoMax = CheckCDecimal(t); break;
      case 9:
        d.lambdaMin = d.lambdaMax = 0;
        if (t != "---") decimalRange(d.lambdaMin, d.lambdaMax);
        break;
      case 10:
        if (t != "---") decimalRange(d.calculatedLambdaMin, d.calculatedLambdaMax);
        break;
      default: break;
    }
  } else {
    switch (row) {
      case 1: ok = Whole(t, d.engineTemperature); break;
      case 2: ok = wholeRange(d.idleSpeedMin, d.idleSpeedMax); break;
      case 3: ok = wholeRange(d.cutOffSpeedMin, d.cutOffSpeedMax); break;
      case 4:
        d.speedHold = 0;
        ok = CheckCommaDecimal(t, d.speedHold);
        break;
      case 5:
        d.conditioningTime = 0;
        ok = CheckCommaDecimal(t, d.conditioningTime);
        break;
      case 6: d.opacityMax = CheckCDecimal(t); break;
      case 7: d.measuringMode = text.empty() ? 0 : text[0]; break;
      case 8: d.probeSize = text.empty() ? 0 : text[0]; break;
      default: break;
    }
  }
  if (!ok) FactoryDataUsable = false;
}
