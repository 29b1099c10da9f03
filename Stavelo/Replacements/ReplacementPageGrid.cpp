// The replacement pages' technical-data grid: its build from the measurement types, the cells'
// masks, the completeness rule that enables saving, the row checks before a save and a row's copy
// into the measurement map.
#include <algorithm>
#include <cstdlib>
#include <exception>
#include <map>

#include <QCheckBox>

#include "CertificatePage.h"
#include "DbHandler/DbHandler.h"
#include "DbIds/FixedIds.h"
#include "FieldText.h"
#include "IssuingCodes.h"
#include "LimitCheckReport.h"
#include "PlainText.h"
#include "QelUtils/QelExcept.h"
#include "ReplacementPage.h"
#include "TdmShared.h"
#include "TechnicalGrid.h"
#include "Utanusitvanybase.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "Vcl/StringGrid.h"

namespace {

using namespace issuingcodes;
using fieldtext::Text;

// A value mask cut before its range's "-", its fields kept.
std::string CutAtDash(const std::string& mask) {
  // Only the range's first part and the field part stay: "99-99;1;_" becomes "99;1;_". A dash
  // found after the first ";" cuts the rest of the mask, and a mask without a dash comes back as
  // it is.
  const size_t dash = mask.find('-');
  if (dash == std::string::npos) return mask;
  const size_t fields = mask.find(';');
  return mask.substr(0, dash) + (fields != std::string::npos && fields > dash ? mask.substr(fields) : std::string());
}

}  // namespace

std::string TdmPotlasBase::MeasurementTypeId(int row) const { return technical_grid::RowType(MeresTipusok, row); }

// The grid and MeresTipusok are reset before the read, so a failed read leaves the headings, one
// blank row and no types. The other methods bound their rows by MeresTipusok and then have no row
// to work on.
int TdmPotlasBase::BuildTechnicalGrid(const std::string& kind) {
  vcl::TStringGrid* grid = frame_->sgTechnikaiAdatok;
  MeresTipusok.clear();
  grid->SetColCount(4);
  grid->SetRowCount(2);
  grid->SetFixedRows(1);
  const int widths[] = {250, 80, 80, 80};
  for (int c = 0; c < 4; ++c) grid->SetColWidths(c, widths[c]);
  grid->SetCells(0, 0, "Technológiai adatok, környezetvédelmi jellemzők");
  grid->SetCells(1, 0, "Gyári határérték");
  grid->SetCells(2, 0, "Mért érték");
  grid->SetCells(0, 1, "");
  const std::string fuel = Text(Context->Gepjarmu_.HA_ID);
  // The fourth column is more than a heading: CheckTechnicalData and WriteTechnicalRows recognise
  // a gas value by a column count of 4.
  if (ids::IsOneOf(fuel, ids::noxknaplo::HAJTOANYAG::kWithGas)) {
    grid->SetCells(3, 0, "Mért érték (gáz)");
  } else {
    grid->SetColCount(3);
  }
  grid->SetFixedCols(1);
  DbHandler* db = shared_->GetDbHandler();
  std::vector<Meres_tipus> rows;
  const int rc = db != nullptr ? db->GetAllRec(kNaploDb, rows, Meres_tipus::kRecNo) : kDisconnected;
  // kNotFound counts as an empty list, not as a failure; without a handler the method ends here
  // with kDisconnected.
  if (rc != kOk && rc != kNotFound) return rc;
  // By identifier; of equal ones the one read last.
  std::map<std::string, Meres_tipus> byId;
  for (const Meres_tipus& row : rows) byId[Text(row.MTIP_ID)] = row;
  // The map runs in text order of the identifiers, and this order gives each type its grid row.
  // GridEditMask and IsGridComplete test fixed row numbers, so another sort order would move their
  // rules to other measurements.
  for (const auto& [id, row] : byId)
    if (Text(row.IGT_ID) == kind) MeresTipusok.push_back(row);
  if (MeresTipusok.empty()) return kOk;
  // One row more than the types, for the heading: MeresTipusok[0] stands in grid row 1.
  grid->SetRowCount(static_cast<int>(MeresTipusok.size()) + 1);
  for (size_t i = 0; i < MeresTipusok.size(); ++i) {
    const int r = static_cast<int>(i) + 1;
    grid->SetCells(0, r, Text(MeresTipusok[i].MTIP_NEV));
    for (int c = 1; c < grid->ColCount(); ++c) grid->SetCells(c, r, "");
  }
  return kOk;
}

// The first rule that returns wins: heading and name cells, then the gas-only vehicle, then OBD,
// then the type's own mask. IsGridComplete calls this too and reads a mask beginning with "---" as
// a cell that needs no value.
std::string TdmPotlasBase::GridEditMask(int col, int row) const {
  if (row == 0 || col == 0) return {};
  const std::string fuel = Text(Context->Gepjarmu_.HA_ID);
  if (ids::IsOneOf(fuel, ids::noxknaplo::HAJTOANYAG::kGasOnly) && col == 2) return "---;1;_";
  // With OBD ticked, rows 5 and 6 take a word in the measured column instead of a number, and
  // their other columns are closed. RowCheck then expects "OBD" or "EOBD" for type 5.
  if (frame_->cbOBD->isChecked() && (row == 5 || row == 6)) return col == 2 ? "<llll>;1;_" : "---;1;_";
  std::string mask = Context->GetItemMask(MeasurementTypeId(row), col == 1 ? 0 : 2);
  // The measured value is one number; the plaque page cuts the measured column as well.
  if (col == 3 || (col == 2 && profile_.plaque)) mask = CutAtDash(mask);
  // Set after the cut on purpose: CutAtDash would turn "---;1;_" into ";1;_", and IsGridComplete
  // would no longer see the cell as closed.
  if (Text(Context->Gepjarmu_.KVO_ID) == ids::noxknaplo::OSZTALY::kClass01 && (row == 9 || row == 10)) mask = "---;1;_";
  return mask;
}

bool TdmPotlasBase::IsGridEmpty() const {
  const vcl::TStringGrid* grid = frame_->sgTechnikaiAdatok;
  // Row 0 and column 0 are left out because the headings and the type names are always filled.
  for (int r = 1; r < grid->RowCount(); ++r)
    for (int c = 1; c < grid->ColCount(); ++c) {
      const std::string& text = grid->Cells(c, r);
      // The plaque page counts a cell of blanks as filled.
      if (profile_.plaque ? !text.empty() : !certificate_page::Blank(text)) return false;
    }
  return true;
}

// The first letter of a sheet number picks the rule: "D" or "d" means diesel, anything else, an
// empty number included, the other rule. The plaque page takes the old sheet's number as typed,
// the proof-sheet page the number of the sheet it holds.
bool TdmPotlasBase::IsGridComplete() const {
  const vcl::TStringGrid* grid = frame_->sgTechnikaiAdatok;
  const std::string sheet = profile_.plaque ? plaintext::TrimWhitespace(frame_->meRegIglSzam->EditText())
                                            : plaintext::TrimWhitespace(FoglaltIglap);
  const bool diesel = !sheet.empty() && (sheet[0] == 'D' || sheet[0] == 'd');
  const std::string fuel = Text(Context->Gepjarmu_.HA_ID);
  const bool measuredTaken = !ids::IsOneOf(fuel, ids::noxknaplo::HAJTOANYAG::kGasOnly);
  const int cols = grid->ColCount();
  const int rows = std::min(grid->RowCount() - 1, static_cast<int>(MeresTipusok.size()));
  auto missing = [&](int r) {
    const std::string id = MeasurementTypeId(r);
    // A type whose item flag is off never blocks the save, whatever its cells hold.
    if (id.empty() || !Context->GetItemFlag(id)) return false;
    for (int c = 1; c < cols && c <= 3; ++c) {
      if (c == 2 && !measuredTaken) continue;
      // A cell that takes no value ("---", the uncatalysed vehicle's lambda rows) asks for none.
      if (GridEditMask(c, r).starts_with("---")) continue;
      if (certificate_page::Blank(grid->Cells(c, r))) return true;
    }
    return false;
  };
  // Rows 1 to 8 must be complete. If row 9 is complete too, the later rows are not looked at; if
  // it is not, the count starts again and every row after it must be complete. With ten rows, a
  // blank row 9 and a filled row 10 pass.
  if (!diesel) {
    bool anyMissing = false;
    for (int r = 1; r <= rows; ++r) {
      anyMissing = anyMissing || missing(r);
      if (r <= 8 && anyMissing) return false;
      if (r == 9) {
        if (!anyMissing) return true;
        anyMissing = false;
      }
    }
    return !anyMissing;
  }
  // For diesel, rows 8 and 9 are alternatives: one of them needs both its limit and its measured
  // value, and all other rows must be complete. A grid with fewer than eight rows therefore never
  // passes.
  for (int r = 1; r <= rows; ++r)
    if (r != 8 && r != 9 && missing(r)) return false;
  auto filled = [&](int r) {
    return r <= rows && cols > 2 && !certificate_page::Blank(grid->Cells(1, r)) &&
           !certificate_page::Blank(grid->Cells(2, r));
  };
  return filled(8) || filled(9);
}

bool TdmPotlasBase::ShowCheckMessage(const Meres_tipus& type, int code) {
  return ReportLimitCheck(type, code, 600, 300);
}

// True lets the save go on, false stops it. The cases are type identifiers, not grid rows; the row
// serves only to find the type for the message.
bool TdmPotlasBase::RowCheck(int row, const std::string& id, int mode, const std::string& f, const std::string& m,
                             const std::string& g) {
  const TMeresItem& item = Context->FindMeasurementItem(id);
  auto check = [&](int relation, const std::string& limit, const std::string& measured, const std::string& gas) {
    const int code = Context->Ellenorzo.CheckMeasuredValue(limit, measured, gas, item, mode, relation, false, false);
    return ShowCheckMessage(MeresTipusok[static_cast<size_t>(row - 1)], code);
  };
  // Leading zeros do not matter, "05" gives 5. An identifier that is no number gives 0 and passes
  // through the default case.
  const int n = std::atoi(id.c_str());
  const bool plaque = profile_.plaque;
  const TTanusitvanyBase::Gepjarmu& v = Context->Gepjarmu_;
  switch (n) {
    case 1:
    case 11: {
      const std::string cls = Text(v.BES_ID);
      namespace classifications = ids::noxknaplo::BESOROLAS;
      if (cls == classifications::kClassification02 || cls == classifications::kClassification11) return true;
      // atoi reads only the leading whole number, so "49,5" counts as 49 and is refused, while
      // "50" goes on to the check.
      if (!plaintext::TrimWhitespace(f).empty() && std::atoi(plaintext::TrimWhitespace(f).c_str()) < 50) {
        ShowInfo(kCaption, "Hiba", "A motorhőmérséklet gyári határértéke nem lehet kisebb 50°C-nál.", true, false,
                 false, 600, 300);
        return false;
      }
      if (!f.empty()) return check(0, f, m, g);
      // Without a limit the check gets "50" for both values, so what was typed as measured or gas
      // value plays no part here.
      return check(0, "", "50", "50");
    }
    case 4:
    case 12:
    case 19:
      // The proof-sheet page needs a limit before it checks; the plaque page checks with an empty
      // limit too. On both, a row with neither a measured nor a gas value passes.
      if ((plaque || !f.empty()) && (!m.empty() || !g.empty())) return check(2, f, m, g);
      return true;
    case 5:
    case 6:
    case 8:
    case 16: {
      // With OBD ticked, types 5, 6 and 16 skip the limit check, since type 5 holds a word and not
      // a number. Type 8 is still measured and is checked as usual.
      if (frame_->cbOBD->isChecked() && n != 8) {
        const std::string obd = plaintext::TrimWhitespace(m);
        if (n == 5 && obd != "OBD" && obd != "EOBD") {
          ShowInfo(kCaption, "Hiba", "Nincs megadva hogy a mérés OBD vagy EOBD méréssel történik!", true, false, false,
                   600, 300);
          return false;
        }
        return true;
      }
      // A first registration before June 1969 skips the check; a missing date does not.
      int32_t date = v.GJ_FORGALOMBA;
      // A bare year becomes its 1 January: 1969 gives 19690101 and skips the check, 1970 gives
      // 19700101 and is checked.
      if (date > 0 && date < 10000) date = date * 10000 + 101;
      if (date == 0 || date >= 19690601) return check(2, f, m, g);
      return true;
    }
    case 7:
    case 13:
    case 14:
    case 15: return check(2, f, m, g);
    case 10:
      // The calculated lambda is a maximum only where one is given, as on the issuing page: without
      // one every value would read as above a limit of 0.
      if (!plaintext::TrimWhitespace(f).empty() && f != "---") return check(2, f, m, g);
      return true;
    case 9:
      if (plaque) return true;
      // Either a limit or a measured value is enough to start the check; a row where both are
      // empty or "---" passes.
      if ((!f.empty() && f != "---") || (!m.empty() && m != "---")) return check(2, f, m, g);
      return true;
    case 17:
    case 18:
      if (!f.empty() && (plaque || !m.empty() || !g.empty())) return check(1, f, m, g);
      return true;
    default: return true;
  }
}

bool TdmPotlasBase::CheckTechnicalData() {
  const vcl::TStringGrid* grid = frame_->sgTechnikaiAdatok;
  if (grid->ColCount() <= 2) return false;
  const std::string fuel = Text(Context->Gepjarmu_.HA_ID);
  // Gas-only is asked first, so such a vehicle gets mode 1 even if its grid has four columns.
  // Otherwise four columns give 2 and three give 0.
  const int mode = ids::IsOneOf(fuel, ids::noxknaplo::HAJTOANYAG::kGasOnly) ? 1 : grid->ColCount() == 4 ? 2 : 0;
  const int rows = std::min(grid->RowCount() - 1, static_cast<int>(MeresTipusok.size()));
  for (int r = 1; r <= rows; ++r) {
    const std::string f = grid->Cells(1, r), m = grid->Cells(2, r);
    const std::string g = grid->ColCount() > 3 ? grid->Cells(3, r) : std::string();
    try {
      // The first refusal ends the loop, so the clerk sees one window at a time, and Save returns
      // -1 before its transaction starts.
      if (!RowCheck(r, MeasurementTypeId(r), mode, f, m, g)) return false;
    } catch (const std::exception& e) {
      // A row that cannot be checked refuses the save after its window.
      ShowInfo(kCaption, "Hiba", e.what(), true, false, false, 600, 300);
      return false;
    }
  }
  return true;
}

void TdmPotlasBase::StoreGridRow(int startColumn, int row, QelMuszMap& map, std::string& err,
                                 const std::string& lowField, const std::string& highField,
                                 const std::string& normalField, const std::string& gasField,
                                 const std::string& group) const {
  const vcl::TStringGrid* grid = frame_->sgTechnikaiAdatok;
  measurement_record::GridRow cells;
  cells.measurementType = MeasurementTypeId(row);
  // The name column is copied as well, so a cell's index equals its grid column and startColumn
  // can be given as a grid column.
  for (int c = 0; c < grid->ColCount(); ++c) cells.cells.push_back(grid->Cells(c, row));
  ::StoreGridRow(map, cells, startColumn, err, lowField, highField, normalField, gasField, group);
}
