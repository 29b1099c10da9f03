// The shared pieces of the technical-data grid and the subjective-check list: masks, pairing,
// OBD rows, completeness, factory column, row checks and the rows a save writes.
#include "TechnicalGrid.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <map>
#include <stdexcept>

#include "DbHandler/DbHandler.h"
#include "DbIds/FixedIds.h"
#include "FieldText.h"
#include "IssuingCodes.h"
#include "LimitCheckReport.h"
#include "PlainText.h"
#include "QelUtils/QelExcept.h"
#include "QelUtils/QelUtils.h"
#include "TdmKdb.h"
#include "TdmShared.h"
#include "Utanusitvanybase.h"
#include "Vcl/EditMask.h"
#include "Vcl/ListView.h"
#include "Vcl/StringGrid.h"

// Carries a technical-data grid from its build to the saved records. BuildRows fills the grid and
// the `types` vector together, and later steps rely on grid row r belonging to types[r - 1], so
// the two must stay in step. Typing passes through EditMask, PairLimits and the OBD functions,
// IsComplete and CheckRows judge the result, and WriteRows and WriteSubjectiveRows store it under
// a certificate id. While the OBD box is checked, rows 5 and 6 follow rules of their own. The text
// "---" stands for a cell without a value, in masks as well as in stored records.
std::string CommaDecimal(double value) {
  std::string text = DoubleToStdString(value, -1);
  std::replace(text.begin(), text.end(), '.', ',');
  return text;
}

namespace technical_grid {

namespace {

using fieldtext::SetText;
using fieldtext::Text;
using ids::Code;
using issuingcodes::kCaption;
using issuingcodes::kNaploDb;
using issuingcodes::kNotFound;
using issuingcodes::kOk;

// Size of the message windows, shared by Refuse and the limit reports of CheckRows.
constexpr int kWidth = 600;
constexpr int kHeight = 300;

bool Blank(const std::string& text) { return plaintext::TrimWhitespace(text).empty(); }

// A cell that may lie beyond the grid (the gas column exists only for the gas fuels).
void Put(vcl::TStringGrid& grid, int col, int row, const std::string& text) {
  // Only the upper bounds are tested, so callers must pass a column and row that are not negative.
  if (col < grid.ColCount() && row < grid.RowCount()) grid.SetCells(col, row, text);
}

std::string Cell(const vcl::TStringGrid& grid, int col, int row) {
  return col < grid.ColCount() && row < grid.RowCount() ? grid.Cells(col, row) : std::string();
}

// The leading whole number of a text, C-style; 0 when there is none.
long LeadingWhole(const std::string& text) {
  const size_t start = text.find_first_not_of(" \t");
  if (start == std::string::npos) return 0;
  const char* first = text.data() + start;
  // std::from_chars does not accept a leading plus, so it is skipped here. Text after the digits
  // is ignored, so "85 C" gives 85, and a number too large for long leaves `value` at 0.
  if (*first == '+') ++first;
  long value = 0;
  std::from_chars(first, text.data() + text.size(), value);
  return value;
}

bool IsValidDate(int32_t yyyymmdd) {
  // The date is packed as digits: 19690601 splits into year 1969, month 6 and day 1.
  const int year = yyyymmdd / 10000, month = yyyymmdd / 100 % 100, day = yyyymmdd % 100;
  if (year < 1 || month < 1 || month > 12 || day < 1) return false;
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // February has 29 days only in a leap year: 20000229 is valid, while 19000229 is not, because
  // 1900 divides by 100 but not by 400.
  return day <= (month == 2 && leap ? 29 : kDays[month - 1]);
}

void Refuse(const std::string& text) { ShowInfoMessage(kCaption, "Hiba", text, true, false, false, kWidth, kHeight); }

}  // namespace

std::vector<AutoDataSt> CatalogueLines(TdmKdb* catalogue, const std::string& model, bool& au) {
  std::vector<AutoDataSt> lines;
  // Set before the catalogue is tried, so the caller's flag has a definite value even when no
  // catalogue is open.
  au = false;
  if (catalogue != nullptr && catalogue->IsOpen()) {
    catalogue->GetDataList(model, lines, false);
    au = catalogue->IsAUModell(model);
  }
  return lines;
}

FactoryText SplitFactoryText(const std::string& text) {
  FactoryText t;
  for (char ch : text)
    if ((ch >= '0' && ch <= '9') || ch == ',' || ch == '-') t.kept += ch;
  // The first dash splits the text: "0,5 - 3,5" is kept as "0,5-3,5" and gives low "0,5" and high
  // "3,5". Further dashes stay in `high`, and either part may be empty, as in "-3,5", where `low`
  // is.
  const size_t dash = t.kept.find('-');
  t.interval = dash != std::string::npos;
  t.low = t.interval ? t.kept.substr(0, dash) : std::string();
  t.high = t.interval ? t.kept.substr(dash + 1) : t.kept;
  return t;
}

std::string RowType(const std::vector<Meres_tipus>& types, int row) {
  // Row 0 is the header, so row 1 reads types[0]. A row outside the vector gives an empty id,
  // which callers take as a row without a type.
  return row >= 1 && row <= static_cast<int>(types.size()) ? Text(types[static_cast<size_t>(row - 1)].MTIP_ID)
                                                           : std::string();
}

void NormalizeCurrentCell(vcl::TStringGrid& grid, TTanusitvanyBase& context, const std::vector<Meres_tipus>& types,
                          bool obd) {
  const int row = grid.Row();
  // These rows hold the answers and dashes written by ObdKey, which the row type's own numeric
  // form does not describe.
  if (obd && (row == 5 || row == 6)) return;
  if (grid.RowCount() < 3) return;
  const std::string id = RowType(types, row);
  if (id.empty()) return;
  grid.SetCells(grid.Col(), row, NormalizeGridCell(context, grid, id));
}

// The order of the tests decides: the closed measured column of a gas-only vehicle comes first,
// then the OBD rows, then the item's mask, which the class rule at the end can still replace.
std::string EditMask(TTanusitvanyBase& context, const std::string& typeId, int col, int row, bool obd) {
  if (row < 1 || col < 1) return {};
  const std::string fuel = Text(context.Gepjarmu_.HA_ID);
  if (ids::IsOneOf(fuel, ids::noxknaplo::HAJTOANYAG::kGasOnly) && col == 3) return "---;1;_";
  // Only column 3 takes letters, for the answer OBD or EOBD; the other cells of both rows are
  // closed.
  if (obd && (row == 5 || row == 6)) return col == 3 ? "<llll>;1;_" : "---;1;_";
  // Selects the item's mask: 0 for the factory limit, 1 for the limit, 2 for both the measured and
  // the gas column.
  const int kind = col == 1 ? 0 : col == 2 ? 1 : 2;
  std::string mask = context.GetItemMask(typeId, kind);
  if (col >= 3) {
    const size_t dash = mask.find('-');
    if (dash != std::string::npos) {
      // The measured value is one number: the mask's own fields after the range stay.
      const size_t fields = mask.find(';');
      // A mask such as "99-99;1;_" becomes "99;1;_": the part before the dash is joined to
      // everything from the first semicolon on. Without a semicolon after the dash, only the part
      // before it is left.
      mask =
          mask.substr(0, dash) + (fields != std::string::npos && fields > dash ? mask.substr(fields) : std::string());
    }
  }
  // Applied last so that it overrides whatever the item's mask says. The rows are recognised by
  // position, so it depends on the order in which BuildRows lays out the types.
  if (Text(context.Gepjarmu_.KVO_ID) == ids::noxknaplo::OSZTALY::kClass01 && (row == 9 || row == 10)) mask = "---;1;_";
  return mask;
}

void PairLimits(vcl::TStringGrid& grid, int col, int row, const std::string& text) {
  if (grid.RowCount() <= 1) return;
  // A row carries either a factory limit or a limit, so an entry in one column empties the other.
  // Clearing the factory limit of row 1 brings the limit "70" back, so that row is not left
  // without one.
  if (col == 1) {
    grid.SetCells(2, row, "");
    if (row == 1 && text.empty()) grid.SetCells(2, 1, "70");
  } else if (col == 2) {
    grid.SetCells(1, row, "");
    // Row 1 holds "70" whatever was typed into its limit cell.
    if (row == 1) grid.SetCells(2, 1, "70");
  }
}

void ObdKey(vcl::TStringGrid& grid, char& key) {
  const int row = grid.Row(), col = grid.Col();
  // The answer comes from a single key: "e" or "E" writes EOBD and any other key writes OBD. The
  // key is then set to 0 so that the character itself does not reach the cell.
  if (row == 5 && col == 3) {
    const char* answer = key == 'e' || key == 'E' ? "EOBD" : "OBD";
    Put(grid, 1, 5, "---");
    Put(grid, 2, 5, "---");
    Put(grid, 3, 5, answer);
    Put(grid, 4, 5, "---");
    key = 0;
  } else if (row == 5) {
    // A key in another column of row 5 only dashes the cells around the answer; column 3 and the
    // key itself are left alone.
    for (int c : {1, 2, 4}) Put(grid, c, 5, "---");
  } else if (row == 6) {
    // Row 6 has no answer to give under OBD, so any key fills it with dashes and is swallowed.
    for (int c = 1; c <= 4; ++c) Put(grid, c, 6, "---");
    key = 0;
  }
}

void ObdBox(vcl::TStringGrid& grid, bool checked, const std::vector<std::string>& builtRow5,
            const std::vector<std::string>& builtRow6) {
  if (checked) {
    // The cells are emptied rather than dashed, so an earlier measured value cannot pass for an
    // OBD answer: if row 5 takes part, IsComplete finds its column 3 blank until ObdKey fills it,
    // except for a gas-only vehicle.
    for (int row : {5, 6})
      for (int c = 1; c <= 4; ++c) Put(grid, c, row, "");
    return;
  }
  // Entry i belongs to column i + 1, the layout KeepObdRows produces. Empty vectors restore
  // nothing and leave the cells as they stand.
  for (size_t i = 0; i < builtRow5.size(); ++i) Put(grid, static_cast<int>(i) + 1, 5, builtRow5[i]);
  for (size_t i = 0; i < builtRow6.size(); ++i) Put(grid, static_cast<int>(i) + 1, 6, builtRow6[i]);
}

void KeepObdRows(const vcl::TStringGrid& grid, std::vector<std::string>& row5, std::vector<std::string>& row6) {
  row5.clear();
  row6.clear();
  // Must run after the build has filled the grid and before the box is checked, or the OBD entries
  // would be kept as the built content. The vectors get one entry per data column, three or four
  // depending on the gas column.
  for (int c = 1; c < grid.ColCount(); ++c) {
    row5.push_back(Cell(grid, c, 5));
    row6.push_back(Cell(grid, c, 6));
  }
}

void CycleEvaluation(vcl::TListView& list) {
  const int item = list.ItemIndex();
  if (item < 0) return;
  const int image = list.SubItemImage(item, 0);
  // Any image below 2 moves up by one and everything else returns to 0, so an item with image -1
  // starts at 0.
  list.SetSubItemImage(item, 0, image < 2 ? image + 1 : 0);
}

bool IsEmpty(const vcl::TStringGrid& grid) {
  // Row 0 and column 0 hold captions and are passed over. A cell reading "---" is not blank, so it
  // makes the grid count as filled.
  for (int r = 1; r < grid.RowCount(); ++r)
    for (int c = 1; c < grid.ColCount(); ++c)
      if (!Blank(grid.Cells(c, r))) return false;
  return true;
}

bool IsComplete(const vcl::TStringGrid& grid, TTanusitvanyBase& context, const std::vector<Meres_tipus>& types,
                bool diesel, bool obd) {
  const std::string fuel = Text(context.Gepjarmu_.HA_ID);
  const bool noMeasured = ids::IsOneOf(fuel, ids::noxknaplo::HAJTOANYAG::kGasOnly);
  const int cols = grid.ColCount(), rows = grid.RowCount();
  // Decides whether a row is asked for at all. Diesel rows 8 and 9 are left out because one of the
  // two is enough, which the end of the function tests. The engine temperature takes part whatever
  // its item flag says.
  auto takesPart = [&](int r) {
    const std::string id = RowType(types, r);
    if (diesel && (r == 8 || r == 9)) return false;
    return (!id.empty() && context.GetItemFlag(id)) || id == ids::noxknaplo::MERES_TIPUS::kEngineTemperature;
  };
  // The cells of the uncatalysed vehicle's lambda rows, say, take no value at all: a blank there
  // is what the clerk can give, and never keeps the save away.
  auto asked = [&](int c, int r) { return !EditMask(context, RowType(types, r), c, r, obd).starts_with("---"); };
  auto missing = [&](int c, int r) { return Blank(grid.Cells(c, r)) && asked(c, r); };
  auto fails = [&](int r) {
    // One of the two limits is enough, matching PairLimits, which empties the other. The row fails
    // here only when both are blank and at least one of them accepts input.
    if (cols > 2 && Blank(grid.Cells(1, r)) && Blank(grid.Cells(2, r)) && (asked(1, r) || asked(2, r))) return true;
    if (cols > 3 && missing(3, r) && !noMeasured) return true;
    if (cols > 4 && missing(4, r)) return true;
    return false;
  };
  if (!diesel) {
    for (int r = 1; r < rows && r <= 8; ++r)
      if (takesPart(r) && fails(r)) return false;
    // A row 9 that is filled, or that does not take part, completes the grid without a look at the
    // later rows. Only when row 9 fails are they asked for: with row 9 blank and row 10 filled the
    // grid is complete.
    if (rows <= 9 || !(takesPart(9) && fails(9))) return true;
    for (int r = 10; r < rows; ++r)
      if (takesPart(r) && fails(r)) return false;
    return true;
  }
  for (int r = 1; r < rows; ++r)
    if (takesPart(r) && fails(r)) return false;
  // For diesel rows 8 and 9 a limit, the measured value and, with five columns, the gas value must
  // be present. The masks are not consulted, so a cell that takes no input still has to hold some
  // text such as "---".
  auto rowFilled = [&](int r) {
    return (!Blank(Cell(grid, 1, r)) || !Blank(Cell(grid, 2, r))) && !Blank(Cell(grid, 3, r)) &&
           (cols != 5 || !Blank(Cell(grid, 4, r)));
  };
  return (rows > 8 && rowFilled(8)) || (rows > 9 && rowFilled(9));
}

int BuildRows(vcl::TStringGrid& grid, DbHandler* db, const std::string& fuel, const std::string& sheetKind,
              std::vector<Meres_tipus>& types) {
  // Cleared before the read, so that after a failure RowType finds no type for the one empty row
  // and the handlers leave it alone.
  types.clear();
  grid.SetColCount(5);
  grid.SetRowCount(2);
  grid.SetFixedRows(1);
  static const int kWidths[] = {250, 80, 80, 80, 80};
  for (int c = 0; c < 5; ++c) grid.SetColWidths(c, kWidths[c]);
  grid.SetCells(0, 0, "Technológiai adatok, környezetvédelmi jellemzők");
  grid.SetCells(1, 0, "Gyári határérték");
  grid.SetCells(2, 0, "Határérték");
  grid.SetCells(3, 0, "Mért érték");
  grid.SetCells(0, 1, "");
  if (ids::IsOneOf(fuel, ids::noxknaplo::HAJTOANYAG::kWithGas))
    grid.SetCells(4, 0, "Mért érték (gáz)");
  else
    grid.SetColCount(4);
  grid.SetFixedCols(1);
  for (int c = 1; c < grid.ColCount(); ++c) grid.SetCells(c, 1, "");
  std::vector<Meres_tipus> all;
  // A missing handler counts as a disconnected database. An answer of kNotFound is not an error:
  // it leads to a grid with the header alone.
  const int rc = db != nullptr ? db->GetAllRec(kNaploDb, all, Meres_tipus::kRecNo) : issuingcodes::kDisconnected;
  if (rc != kOk && rc != kNotFound) return rc;
  std::map<std::string, Meres_tipus> byId;
  // The map gives both the order and the uniqueness: ids are compared as text, so "09" comes
  // before "10", and a repeated id overwrites the earlier record.
  for (const Meres_tipus& row : all) byId[Text(row.MTIP_ID)] = row;
  for (const auto& entry : byId)
    if (Text(entry.second.IGT_ID) == sheetKind) types.push_back(entry.second);
  grid.SetRowCount(static_cast<int>(types.size()) + 1);
  for (size_t i = 0; i < types.size(); ++i) {
    const int r = static_cast<int>(i) + 1;
    grid.SetCells(0, r, Text(types[i].MTIP_NEV));
    // Emptied explicitly, so that values from an earlier build do not show up beside the new
    // types.
    for (int c = 1; c < grid.ColCount(); ++c) grid.SetCells(c, r, "");
  }
  return kOk;
}

// A number of 0 means the value is not given and its slot is skipped. A range is skipped only when
// both ends are 0, so a minimum of 0 with a maximum of 900 still gives "0-900". Slots can
// therefore be missing, and callers must go by the number in each pair, not by its position.
std::vector<std::pair<int, std::string>> FactoryColumn(const TechnicalFactoryData& d, bool petrol) {
  std::vector<std::pair<int, std::string>> column;
  auto ints = [](int32_t min, int32_t max) { return std::to_string(min) + "-" + std::to_string(max); };
  auto real = [](double v) { return CommaDecimal(v); };
  if (d.engineTemperature != 0) column.emplace_back(1, std::to_string(d.engineTemperature));
  if (petrol) {
    // These two are texts and are passed on even when empty, unlike the numeric slots.
    column.emplace_back(2, Text(d.ignitionAdvance));
    column.emplace_back(3, Text(d.dwellAngle));
    if (d.idleSpeedMin != 0 || d.idleSpeedMax != 0) column.emplace_back(4, ints(d.idleSpeedMin, d.idleSpeedMax));
    if (d.idleCoMin != 0 || d.idleCoMax != 0) column.emplace_back(5, real(d.idleCoMin) + "-" + real(d.idleCoMax));
    if (d.idleHcMax != 0) column.emplace_back(6, real(d.idleHcMax));
    if (d.raisedIdleSpeedMin != 0 || d.raisedIdleSpeedMax != 0)
      column.emplace_back(7, ints(d.raisedIdleSpeedMin, d.raisedIdleSpeedMax));
    if (d.raisedIdleCoMax != 0) column.emplace_back(8, real(d.raisedIdleCoMax));
    if (d.lambdaMin != 0 || d.lambdaMax != 0) {
      std::string min = real(d.lambdaMin);
      // The lambda minimum is given a decimal place, so "1" becomes "1,0"; the maximum stays as it
      // is written.
      if (min.find(',') == std::string::npos) min += ",0";
      column.emplace_back(9, min + "-" + real(d.lambdaMax));
    }
    if (d.calculatedLambdaMin != 0 || d.calculatedLambdaMax != 0)
      column.emplace_back(10, real(d.calculatedLambdaMin) + "-" + real(d.calculatedLambdaMax));
  } else {
    if (d.idleSpeedMin != 0 || d.idleSpeedMax != 0) column.emplace_back(2, ints(d.idleSpeedMin, d.idleSpeedMax));
    if (d.cutOffSpeedMin != 0 || d.cutOffSpeedMax != 0)
      column.emplace_back(3, ints(d.cutOffSpeedMin, d.cutOffSpeedMax));
    if (d.speedHold != 0) column.emplace_back(4, real(d.speedHold));
    if (d.conditioningTime != 0) column.emplace_back(5, real(d.conditioningTime));
    if (d.opacityMax != 0) column.emplace_back(6, real(d.opacityMax));
    // The field is a character code and the test is for a zero byte, so the digit character '0'
    // counts as given.
    if (d.measuringMode != 0) column.emplace_back(7, std::string(1, d.measuringMode));
    if (d.probeSize != 0) column.emplace_back(8, std::string(1, d.probeSize));
  }
  return column;
}

void PutFactoryText(vcl::TStringGrid& grid, TTanusitvanyBase& context, const std::vector<Meres_tipus>& types, int row,
                    const std::string& text) {
  if (row < 1 || row >= grid.RowCount()) return;
  // The mask is asked as if the OBD box were cleared, so rows 5 and 6 are judged by their ordinary
  // masks even while the box is checked.
  if (EditMask(context, RowType(types, row), 1, row, false).starts_with("---")) return;
  grid.SetCells(1, row, text);
}

bool CheckRows(TTanusitvanyBase& context, const vcl::TStringGrid& grid, const std::vector<Meres_tipus>& types, bool obd,
               bool issuingRows) {
  const int cols = grid.ColCount();
  const TTanusitvanyBase::Gepjarmu& v = context.Gepjarmu_;
  const std::string fuel = Text(v.HA_ID);
  // Tells the limit check which values count: 1 for gas only, 2 for both columns, 0 for the
  // measured column alone. The gas-only fuels are tested first, because their grid can have five
  // columns too.
  const int mode = ids::IsOneOf(fuel, ids::noxknaplo::HAJTOANYAG::kGasOnly) ? 1 : cols == 5 ? 2 : 0;
  const std::string classification = Text(v.BES_ID);
  // From June 1969 on as a date; a missing or invalid date is checked.
  const bool fromJune1969 = !IsValidDate(v.GJ_FORGALOMBA) || v.GJ_FORGALOMBA >= 19690601;
  const auto trim = plaintext::TrimWhitespace;
  // The cell still in edit when the save is asked has not been left, so it was never read: it is
  // read now, and text it cannot take stops the save with the cell's hint.
  if (const int col = grid.Col(), row = grid.Row();
      row >= 1 && row < grid.RowCount() && col >= 1 && col < cols && !(obd && (row == 5 || row == 6))) {
    const vcl::EditMask mask(EditMask(context, RowType(types, row), col, row, obd));
    const vcl::NumberRead read = mask.IsLetterMask() ? mask.ReadLetters(grid.Cells(col, row))
                                                     : mask.ReadNumber(grid.Cells(col, row), {.limits = col < 3});
    // Only a refused reading stops the save. The grid is const here, so whatever was read is not
    // written back, and the rows below are checked with the cell's text as it stands.
    if (read.outcome == vcl::NumberRead::Refused) {
      Refuse(read.hint);
      return false;
    }
  }
  namespace measures = ids::noxknaplo::MERES_TIPUS;
  namespace classifications = ids::noxknaplo::BESOROLAS;
  try {
    // The first row that fails ends the check, so the user sees one message per attempt. A type
    // that none of the branches names passes without a limit check.
    for (int r = 1; r < grid.RowCount(); ++r) {
      const std::string factory = Cell(grid, 1, r), limit = Cell(grid, 2, r), measured = Cell(grid, 3, r);
      const std::string gas = cols == 5 ? grid.Cells(4, r) : std::string();
      // at() is used for its exception: a grid row without a type, as after a failed read in
      // BuildRows, ends in the out_of_range handler and refuses the save.
      const Meres_tipus& row = types.at(static_cast<size_t>(r - 1));
      const std::string id = Text(row.MTIP_ID);
      const TMeresItem& measurement = context.FindMeasurementItem(id);
      // Compares this row's measured and gas values with the limits passed in. The limits are
      // parameters because the temperature rule replaces them with its own.
      auto check = [&](const std::string& f, const std::string& l, int relation, bool gasOptions) {
        const int code = context.Ellenorzo.CheckMeasuredAndGasValue(f, l, measured, gas, measurement, mode, relation,
                                                                    gasOptions, gasOptions);
        return ReportLimitCheck(row, code, kWidth, kHeight);
      };
      const bool anyLimit = !trim(factory).empty() || !trim(limit).empty();
      if (id == measures::kEngineTemperature || id == measures::kDieselEngineTemperature) {
        // Vehicles with these two classifications are not held to any engine temperature.
        if (classification == classifications::kClassification02 ||
            classification == classifications::kClassification11)
          continue;
        // Text without a leading number reads as 0 and is refused as well; "49" is refused and
        // "50" is accepted.
        if (!trim(factory).empty() && LeadingWhole(trim(factory)) < 50) {
          Refuse("A motorhőmérséklet gyári határértéke nem lehet kisebb 50°C-nál.");
          return false;
        }
        // Without a factory limit the fixed "50" applies, not the text in the row's limit cell.
        if (!(trim(factory).empty() ? check("", "50", 0, false) : check(factory, limit, 0, false))) return false;
      } else if (id == measures::kIdleSpeed || id == measures::kDieselIdleSpeed || id == measures::kFreeFlowDiameter) {
        // These values are optional: with both cells empty the row passes, but any text in either
        // one brings the check on.
        if (!measured.empty() || !gas.empty())
          if (!check(factory, limit, 2, false)) return false;
      } else if (id == measures::kIdleCo || id == measures::kIdleHc || id == measures::kRaisedIdleCo ||
                 id == measures::kOpacity) {
        // Under OBD the idle CO row must carry the answer, exactly as ObdKey writes it, while idle
        // HC and opacity are skipped. The raised-idle CO row is still checked against its limits.
        if (obd && id != measures::kRaisedIdleCo) {
          if (id == measures::kIdleCo && trim(measured) != "OBD" && trim(measured) != "EOBD") {
            Refuse("Nincs megadva hogy a mérés OBD vagy EOBD méréssel történik!");
            return false;
          }
          continue;
        }
        // A valid first date of 19690531 skips this check, while 19690601 does not.
        if (fromJune1969 && !check(factory, limit, 2, true)) return false;
      } else if (id == measures::kRaisedIdleSpeed || id == measures::kGovernedSpeed ||
                 id == measures::kGovernedSpeedHold || id == measures::kAccelerationTime) {
        // Checked without a condition, so an empty measured cell is passed to the limit check too.
        if (!check(factory, limit, 2, false)) return false;
      } else if (id == measures::kInstrumentCharacteristic || id == measures::kProbeMark) {
        if (anyLimit && !check(factory, limit, 1, false)) return false;
      } else if (issuingRows && id == measures::kComputedLambda) {
        // Checked as a maximum like the idle speed row, when a limit is given.
        if (anyLimit && !check(factory, limit, 2, false)) return false;
      } else if (issuingRows && id == measures::kLambda) {
        // In this row "---" in a limit cell counts as no limit, so a row that carries only dashes
        // there is not checked.
        const bool given = (!factory.empty() && factory != "---") || (!limit.empty() && limit != "---");
        if (given && !check(factory, limit, 1, false)) return false;
      }
    }
  } catch (const QelExceptBase& e) {
    // A row that cannot be checked is no pass.
    Refuse(e.what());
    return false;
  } catch (const std::out_of_range&) {
    Refuse(QelExceptBase(8).what());
    return false;
  }
  return true;
}

int LoadSubjectiveItems(DbHandler* db, const std::string& sheetType, std::vector<Szubj_vizs_tip>& items,
                        vcl::TListView& list) {
  // Both are emptied before the read, so a failing code leaves no items of an earlier sheet type
  // behind.
  list.ClearItems();
  items.clear();
  std::vector<Szubj_vizs_tip> all;
  const int rc = db != nullptr ? db->GetAllRec(kNaploDb, all, Szubj_vizs_tip::kRecNo) : issuingcodes::kDisconnected;
  if (rc != kOk && rc != kNotFound) return rc;
  for (const Szubj_vizs_tip& row : all)
    if (Text(row.IGT_ID) == sheetType) items.push_back(row);
  for (const Szubj_vizs_tip& row : items) {
    const int item = list.AddItem(Text(row.SVT_NEV), -1);
    // Subitem image 0 means not yet evaluated. List rows are added in the order of `items`, and
    // WriteSubjectiveRows relies on the shared index to pair them.
    list.AddSubItem(item, "", 0);
  }
  // CycleEvaluation does nothing without a chosen item, so the first one is selected at once.
  if (list.ItemCount() > 0) list.SetSelected(0, true);
  return kOk;
}

bool SubjectiveRuleHolds(const vcl::TListView& list, const Minosites* qualification) {
  bool all = true;
  // Stops at the first check whose image is neither 1 nor 2. An empty list leaves `all` true, so
  // every qualification is then allowed.
  for (int i = 0; i < list.ItemCount() && all; ++i) {
    const int image = list.SubItemImage(i, 0);
    all = image == 1 || image == 2;
  }
  if (all || qualification == nullptr) return true;
  const std::string id = Text(qualification->MIN_ID);
  return id != ids::noxknaplo::MINOSITES::kPassed && id != ids::noxknaplo::MINOSITES::kPassedWithRepair;
}

int WriteGridRows(TdmShared& shared, const vcl::TStringGrid& grid, const std::vector<Meres_tipus>& types,
                  const std::string& certificateId, const std::vector<RowPart>& parts, bool dashRule,
                  const std::function<void(int row, const std::string& text)>& takeFactory) {
  using Meresi_eredmeny = dbs::noxknaplo::MERESI_EREDMENY;
  using Gyari_adat = dbs::noxknaplo::GYARI_ADAT;
  DbHandler& db = *shared.GetDbHandler();
  // Only rows that have both a grid line and a type are written, so a leftover line without a type
  // is passed over.
  const int rows = std::min(grid.RowCount() - 1, static_cast<int>(types.size()));
  // A row id that could not be drawn stops the save rather than go in empty.
  auto newId = [&shared](const char* counter, char(&field)[24]) {
    const std::string id = shared.NewId(kNaploDb, counter);
    SetText(field, id);
    return id.empty() ? kNotFound : kOk;
  };
  const auto trim = plaintext::TrimWhitespace;
  for (int r = 1; r <= rows; ++r) {
    const std::string typeId = Text(types[static_cast<size_t>(r - 1)].MTIP_ID);
    const bool dashedRow = dashRule && trim(Cell(grid, 1, r)) == "---";
    auto value = [&](const RowPart& part) {
      const std::string text = part.column >= 0 ? Cell(grid, part.column, r) : std::string();
      // Blank text becomes "---" and is not reported to takeFactory, nor is a cell dashed by the
      // rule. Otherwise the callback gets the trimmed text while the record gets the cell's text
      // untrimmed, and it runs before the insert, so it has already happened if the insert fails.
      if (trim(text).empty() || (part.dashed && dashedRow)) return std::string("---");
      if (part.takeFactory && takeFactory) takeFactory(r, trim(text));
      return text;
    };
    // Kept outside the loop over the parts because the factory records copy its id. A kMeasured
    // part must therefore come before the factory parts that belong to it.
    Meresi_eredmeny measured{};
    for (const RowPart& part : parts) {
      int rc = kOk;
      if (part.kind == RowPart::kMeasured) {
        measured = Meresi_eredmeny{};
        if ((rc = newId("10035", measured.MEE_ID)) != kOk) return rc;
        SetText(measured.MTIP_ID, typeId);
        SetText(measured.TAN_ID, certificateId);
        SetText(measured.MEE_EREDMENY, value(part));
        measured.MEE_SIKERES = 1;
        measured.MEE_GAZ = static_cast<char>(part.code);
        rc = db.NewRec(kNaploDb, measured, Meresi_eredmeny::kRecNo);
      } else {
        Gyari_adat factory{};
        if ((rc = newId("10041", factory.GYA_ID)) != kOk) return rc;
        SetText(factory.ADF_ID, Code(part.code));
        // Links the factory datum to the measured record written last in this grid row.
        std::memcpy(factory.MEE_ID, measured.MEE_ID, sizeof factory.MEE_ID);
        SetText(factory.GYA_ERTEK, value(part));
        rc = db.NewRec(kNaploDb, factory, Gyari_adat::kRecNo);
      }
      // Nothing here undoes the records already inserted, so a caller that gets an error code must
      // deal with a partly written certificate.
      if (rc != kOk) return rc;
    }
  }
  return kOk;
}

int WriteRows(TdmShared& shared, const vcl::TStringGrid& grid, const std::vector<Meres_tipus>& types,
              const std::string& certificateId, bool dashRule,
              const std::function<void(int row, const std::string& factory)>& takeFactory) {
  std::vector<RowPart> parts = {
      {RowPart::kMeasured, 0, 3}, {RowPart::kFactory, 1, 1, true, true}, {RowPart::kFactory, 2, 2, true}};
  // The gas part has to come last: placed before the factory parts, its record would become the
  // one they are linked to. With five columns each type gives four records, so ten types give
  // forty.
  if (grid.ColCount() == 5) parts.push_back({RowPart::kMeasured, 1, 4, true});
  return WriteGridRows(shared, grid, types, certificateId, parts, dashRule, takeFactory);
}

int WriteSubjectiveRows(TdmShared& shared, const std::vector<Szubj_vizs_tip>& items, const vcl::TListView& list,
                        const std::string& certificateId) {
  using Szubjektiv = dbs::noxknaplo::SZUBJEKTIV;
  DbHandler& db = *shared.GetDbHandler();
  for (size_t k = 0; k < items.size(); ++k) {
    Szubjektiv result{};
    const std::string id = shared.NewId(kNaploDb, "10039");
    // As in WriteGridRows, a result without an id is not stored; the save stops here and earlier
    // results stay written.
    if (id.empty()) return kNotFound;
    SetText(result.SUB_ID, id);
    SetText(result.TAN_ID, certificateId);
    std::memcpy(result.SVT_ID, items[k].SVT_ID, sizeof result.SVT_ID);
    const int item = static_cast<int>(k);
    // An item without a list row is stored as 0, the same value as a check that was not evaluated.
    result.SUB_STATUSZ = item < list.ItemCount() ? list.SubItemImage(item, 0) : 0;
    if (const int rc = db.NewRec(kNaploDb, result, Szubjektiv::kRecNo)) return rc;
  }
  return kOk;
}

}  // namespace technical_grid
