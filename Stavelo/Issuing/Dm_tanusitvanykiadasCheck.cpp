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

#include "Dm_tanusitvanykiadas.h"
#include "FieldText.h"
#include "Fra_tanusitvanykiadas.h"
#include "IssuingCodes.h"
#include "LimitCheckReport.h"
#include "PlainText.h"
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

using fieldtext::Text;
using fieldtext::SetText;

// The station's shared helpers, under the names this file's calls use.
constexpr auto& CheckCode = plaintext::Code;
constexpr auto& CheckTrim = plaintext::TrimWhitespace;

// The leading whole number of a text, C-style; 0 when there is none.
long LeadingWhole(const std::string& text) {
  const size_t start = text.find_first_not_of(" \t");
  if (start == std::string::npos) return 0;
  const char* first = text.data() + start;
  if (*first == '+') ++first;
  long value = 0;
  std::from_chars(first, text.data() + text.size(), value);
  return value;
}

bool CheckIsValidDate(int32_t yyyymmdd) {
  const int year = yyyymmdd / 10000, month = yyyymmdd / 100 % 100, day = yyyymmdd % 100;
  if (year < 1 || month < 1 || month > 12 || day < 1) return false;
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= (month == 2 && leap ? 29 : kDays[month - 1]);
}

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

int TdmTanusitvanyKiadas::ShowInfoWindow(const std::string& caption, const std::string& header,
                                         const std::string& text, bool ok, bool yes, bool cancel, int width,
                                         int height) {
  return ShowInfoMessage(caption, header, text, ok, yes, cancel, width, height);
}

bool TdmTanusitvanyKiadas::ShowCheckMessage(const Meres_tipus& type, int code, int width, int height) {
  return ReportLimitCheck(type, code, width, height);
}

bool TdmTanusitvanyKiadas::CheckSubjectiveRule() {
  const vcl::TListView* list = frame_->lvSzemrevetelezes;
  bool all = true;
  for (int i = 0; i < list->ItemCount() && all; ++i) {
    const int image = list->SubItemImage(i, 0);
    all = image == 1 || image == 2;
  }
  if (all) return true;
  const vcl::TComboBox* combo = frame_->cbFelulvizsgalatMinositese;
  const int item = combo->ItemIndex();
  const int32_t row = item >= 0 ? combo->ItemObject(item) : -1;
  if (row < 0 || row >= static_cast<int32_t>(Minositesek.size())) return true;
  const std::string id = Text(Minositesek[static_cast<size_t>(row)].MIN_ID);
  if (id != CheckCode(1) && id != CheckCode(2)) return true;
  ShowInfoWindow(kCaption, "Hiba",
                 "Csak akkor adható megfelelő minősítés, ha a szubjektív vizsgálat teljes mértékben sikeres volt.",
                 true, false, false, kWidth, kHeight);
  return false;
}

bool TdmTanusitvanyKiadas::CheckTechnicalData() {
  if (!IsTechnicalGridComplete()) return false;
  const vcl::TStringGrid* grid = frame_->sgTechnikaiAdatok;
  const int cols = grid->ColCount();
  if (cols < 3) return false;
  const TTanusitvanyBase::Gepjarmu& v = Context->Gepjarmu_;
  const std::string fuel = Text(v.HA_ID);
  const int type = fuel == CheckCode(4) || fuel == CheckCode(5) ? 1 : cols == 5 ? 2 : 0;
  const vcl::TComboBox* combo = frame_->cbFelulvizsgalatMinositese;
  const int item = combo->ItemIndex();
  const int32_t qualification = item >= 0 ? combo->ItemObject(item) : -1;
  if (qualification >= 0 && qualification < static_cast<int32_t>(Minositesek.size())) {
    const std::string id = Text(Minositesek[static_cast<size_t>(qualification)].MIN_ID);
    // A failing certificate needs no limit check.
    if (id != CheckCode(1) && id != CheckCode(2)) return true;
  }
  const std::string classification = Text(v.BES_ID);
  // From June 1969 on as a date; a missing or invalid date is checked.
  const bool fromJune1969 = !CheckIsValidDate(v.GJ_FORGALOMBA) || v.GJ_FORGALOMBA >= 19690601;
  const bool obd = frame_->cbOBD->isChecked();
  try {
    for (int r = 1; r < grid->RowCount(); ++r) {
      const std::string factory = grid->Cells(1, r), limit = grid->Cells(2, r), measured = grid->Cells(3, r);
      const std::string gas = cols == 5 ? grid->Cells(4, r) : std::string();
      const Meres_tipus& row = MeresTipusok.at(static_cast<size_t>(r - 1));
      const std::string id = Text(row.MTIP_ID);
      const TMeresItem& measurement = Context->FindMeasurementItem(id);
      auto check = [&](const std::string& f, const std::string& l, int relation, bool gasOptions) {
        const int code = Context->Ellenorzo.CheckMeasuredAndGasValue(f, l, measured, gas, measurement, type, relation,
                                                                     gasOptions, gasOptions);
        return ShowCheckMessage(row, code, kWidth, kHeight);
      };
      const bool anyLimit = !CheckTrim(factory).empty() || !CheckTrim(limit).empty();
      if (id == CheckCode(1) || id == CheckCode(11)) {
        if (classification == CheckCode(2) || classification == CheckCode(11)) continue;
        if (!CheckTrim(factory).empty() && LeadingWhole(CheckTrim(factory)) < 50) {
          ShowInfoWindow(kCaption, "Hiba", "A motorhőmérséklet gyári határértéke nem lehet kisebb 50°C-nál.", true,
                         false, false, kWidth, kHeight);
          return false;
        }
        if (!(CheckTrim(factory).empty() ? check("", "50", 0, false) : check(factory, limit, 0, false))) return false;
      } else if (id == CheckCode(4) || id == CheckCode(12) || id == CheckCode(19)) {
        if (!measured.empty() || !gas.empty())
          if (!check(factory, limit, 2, false)) return false;
      } else if (id == CheckCode(10)) {
        // Checked as a maximum like the idle speed row, when a limit is given.
        if (anyLimit && !check(factory, limit, 2, false)) return false;
      } else if (id == CheckCode(5) || id == CheckCode(6) || id == CheckCode(8) || id == CheckCode(16)) {
        if (obd && id != CheckCode(8)) {
          if (id == CheckCode(5) && CheckTrim(measured) != "OBD" && CheckTrim(measured) != "EOBD") {
            ShowInfoWindow(kCaption, "Hiba", "Nincs megadva hogy a mérés OBD vagy EOBD méréssel történik!", true,
                           false, false, kWidth, kHeight);
            return false;
          }
          continue;
        }
        if (fromJune1969 && !check(factory, limit, 2, true)) return false;
      } else if (id == CheckCode(7) || id == CheckCode(13) || id == CheckCode(14) || id == CheckCode(15)) {
        if (!check(factory, limit, 2, false)) return false;
      } else if (id == CheckCode(17) || id == CheckCode(18)) {
        if (anyLimit && !check(factory, limit, 1, false)) return false;
      } else if (id == CheckCode(9)) {
        const bool given = (!factory.empty() && factory != "---") || (!limit.empty() && limit != "---");
        if (given && !check(factory, limit, 1, false)) return false;
      }
    }
  } catch (const QelExceptBase& e) {
    // A row that cannot be checked is no pass.
    ShowInfoWindow(kCaption, "Hiba", e.what(), true, false, false, kWidth, kHeight);
    return false;
  } catch (const std::out_of_range&) {
    ShowInfoWindow(kCaption, "Hiba", QelExceptBase(8).what(), true, false, false, kWidth, kHeight);
    return false;
  }
  return true;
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
