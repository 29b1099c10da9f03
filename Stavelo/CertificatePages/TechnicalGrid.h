// What the pages that fill a technical-data grid and a subjective-check list share (issuing and
// the measurement-only certificate): the cells' masks, the limit pairing, the OBD rows, the
// completeness rule, the factory column's texts, the row checks before a save, and the rows a save
// writes for the grid and the list. Each page passes its own controls and rows.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "DbSchema/NOXKNAPLO.h"
#include "AutoDataSt.h"
#include "FactoryData.h"

class TdmKdb;
class TdmShared;
class TTanusitvanyBase;
class DbHandler;

namespace vcl {
class TListView;
class TStringGrid;
}  // namespace vcl

// A real as the base library writes it with as many decimals as needed, with the decimal comma
// the grid shows.
std::string CommaDecimal(double value);

namespace technical_grid {

using Meres_tipus = dbs::noxknaplo::MERES_TIPUS;
using Szubj_vizs_tip = dbs::noxknaplo::SZUBJ_VIZS_TIP;
using Minosites = dbs::noxknaplo::MINOSITES;

// The catalogue's lines of the vehicle model with whether the model is of the AU source; none
// without an open catalogue.
std::vector<AutoDataSt> CatalogueLines(TdmKdb* catalogue, const std::string& model, bool& au);

// A factory value typed in the grid: its digits, commas and dashes, and for an interval the parts
// before and after its dash; a single value is the interval's maximum (`high`).
struct FactoryText {
  std::string kept, low, high;
  bool interval = false;
};
FactoryText SplitFactoryText(const std::string& text);

// The measurement type of grid row `row` (from 1); empty without one.
std::string RowType(const std::vector<Meres_tipus>& types, int row);
// The grid's current cell brought into the form of its row type's mask; the OBD rows (5 and 6
// while `obd` is checked), a grid of fewer than three rows and a row without its type keep what
// was typed.
void NormalizeCurrentCell(vcl::TStringGrid& grid, TTanusitvanyBase& context, const std::vector<Meres_tipus>& types,
                          bool obd);

// The edit mask of a cell: "---" where no value belongs, the OBD rows' forms while the box is
// checked, else the row item's mask (one number in the measured columns).
std::string EditMask(TTanusitvanyBase& context, const std::string& typeId, int col, int row, bool obd);
// A factory limit typed empties the row's limit and a limit its factory limit; row 1 falls back
// on the limit "70".
void PairLimits(vcl::TStringGrid& grid, int col, int row, const std::string& text);
// The OBD entry of a key typed in rows 5 and 6 while the box is checked; `key` 0 when consumed.
void ObdKey(vcl::TStringGrid& grid, char& key);
// Checked: rows 5 and 6 emptied for the OBD entry; cleared: what the build wrote back.
void ObdBox(vcl::TStringGrid& grid, bool checked, const std::vector<std::string>& builtRow5,
            const std::vector<std::string>& builtRow6);
// What the build wrote into rows 5 and 6 (columns 1 on).
void KeepObdRows(const vcl::TStringGrid& grid, std::vector<std::string>& row5, std::vector<std::string>& row6);
// The chosen check's evaluation one further: 0, 1, 2, 0 ...
void CycleEvaluation(vcl::TListView& list);

// Every data cell blank.
bool IsEmpty(const vcl::TStringGrid& grid);
// Every taking-part row filled; petrol rows after 9 count only when row 9 did not pass, diesel
// needs row 8 or row 9. A cell whose mask takes no input ("---", `obd` the box's state) asks for
// nothing.
bool IsComplete(const vcl::TStringGrid& grid, TTanusitvanyBase& context, const std::vector<Meres_tipus>& types,
                bool diesel, bool obd);

// The grid's header and one row per measurement type of the sheet kind, in id order (a later row
// of an id replaces the earlier one), with the gas column for the fuels 04-07; 0, or the read's
// code with the header and one empty row.
int BuildRows(vcl::TStringGrid& grid, DbHandler* db, const std::string& fuel, const std::string& sheetKind,
              std::vector<Meres_tipus>& types);

// The factory column's texts from the block, by slot: petrol 1-10, diesel 1-8, decimal commas.
std::vector<std::pair<int, std::string>> FactoryColumn(const TechnicalFactoryData& block, bool petrol);
// A factory text into column 1 of the row, unless the cell takes no value for this vehicle (the
// uncatalysed vehicle's lambda rows): a limit there no measured value could meet.
void PutFactoryText(vcl::TStringGrid& grid, TTanusitvanyBase& context, const std::vector<Meres_tipus>& types, int row,
                    const std::string& text);

// Every row against its limits by its measurement type; false after the window that says why.
// A row that cannot be checked fails after its window. `issuingRows` adds the issuing page's rules
// of types 09 and 10.
bool CheckRows(TTanusitvanyBase& context, const vcl::TStringGrid& grid, const std::vector<Meres_tipus>& types, bool obd,
               bool issuingRows);

// The subjective items of a proof-sheet type into `items` and the list, none evaluated yet; 0 or
// the read's code (the list then empty).
int LoadSubjectiveItems(DbHandler* db, const std::string& sheetType, std::vector<Szubj_vizs_tip>& items,
                        vcl::TListView& list);
// Whether the qualification may be given: every check passed (1 or 2), or a qualification other
// than 01 and 02 (none chosen passes too).
bool SubjectiveRuleHolds(const vcl::TListView& list, const Minosites* qualification);

// What each grid row of a new certificate writes, part by part in this order: a measured value
// (gas flag `code`) or a factory datum (kind `code`) of the measured value written before it.
struct RowPart {
  enum Kind { kMeasured, kFactory };
  Kind kind;
  int code;
  // The grid column read; -1 for none. A blank or missing cell is written as "---".
  int column;
  // "---" as well on a row whose factory limit reads "---", where the writer's dash rule holds.
  bool dashed = false;
  // The trimmed text, when it is written, goes to the writer's `takeFactory` first.
  bool takeFactory = false;
};
// The rows of a new certificate from the grid, one per measurement type, each as the column table
// `parts` lays out; 0 or the first failing code.
int WriteGridRows(TdmShared& shared, const vcl::TStringGrid& grid, const std::vector<Meres_tipus>& types,
                  const std::string& certificateId, const std::vector<RowPart>& parts, bool dashRule,
                  const std::function<void(int row, const std::string& text)>& takeFactory);
// The issuing grid's rows of a new certificate: per row the measured value, its factory limit and limit,
// and with the gas column the gas value; blanks as "---". With `dashRule` a factory limit "---"
// makes the limit and gas value "---" as well. `takeFactory` gets each other factory limit
// trimmed. 0 or the first failing code.
int WriteRows(TdmShared& shared, const vcl::TStringGrid& grid, const std::vector<Meres_tipus>& types,
              const std::string& certificateId, bool dashRule,
              const std::function<void(int row, const std::string& factory)>& takeFactory);
// One result per subjective item with its evaluation; 0 or the first failing code.
int WriteSubjectiveRows(TdmShared& shared, const std::vector<Szubj_vizs_tip>& items, const vcl::TListView& list,
                        const std::string& certificateId);

}  // namespace technical_grid
