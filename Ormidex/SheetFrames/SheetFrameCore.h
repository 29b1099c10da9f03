// The core of the library's sheet frames (the proof-sheet and plaque replacements and the two
// first-registration variants): the frame's databases, code lists, measurement map and record
// locks, and every operation on a plain copy of what the controls hold. No widgets: the frame
// copies its controls in, calls the core, and shows what the core left in the form.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "QelCliStl/DbDesc.h"
#include "QelCliStl/RdmTable.h"
#include "QelCliStl/RdmView.h"
#include "QelMuszMap.h"
#include "Win/TDateTime.h"

class DbDescMap;

namespace sheetframe {

// The inputs a sheet frame may have, in tab order.
enum class Control { Type, SheetNum, OldNum, Agenda, VerifNum, Admin, Cause, PlColor, Valid, Km };

// Where a save parameter or a map field takes its value from.
enum class Source {
  Constant,        // `a`
  View,            // table `a`, field `b` of the vehicle's view
  ViewDate,        // table `a`, field `b` (yyyymmdd) as "yyyy.mm.dd"
  ChosenId,        // the identifier of the control's chosen item
  ChosenCaption,   // the caption of the control's chosen item
  EditText,        // the edit's text as the control returns it
  EditTrimmed,     // the same without surrounding blanks and control characters
  Label,           // the caption of the value label `a`
  IssueDate,       // lDate
  ValidDate,       // the validity's day as "yyyy.mm.dd."
  ReplacementLog,  // key `a` of the station's replacement log
  Param,           // key `a` of the save parameters (added empty when missing)
  Clerk,           // key `a` of the chosen clerk's record, found by its DOL_ID
  ValidLabel,      // the computed validity as lValidDate shows it
};

// How a stored certificate is printed.
enum class PrintKind { IssuedCertificate, FirstRegistration };

// The vehicle's inputs of the validity computation.
struct CalcRecIn {
  int firstYear = 0;
  std::string haId, kvoId, szhId, igtId, mkkId;
};

// One key of the save parameters or one field of the measurement map.
struct ValueRule {
  const char* name;
  Source source;
  const char* a = "";
  const char* b = "";
  Control control = Control::Type;
};

// What one frame on the core differs in.
struct SheetFrameProfile {
  int frameType;
  const char* unit;       // the unit of a raise's position
  const char* className;  // the class of a raise's function text
  const char* caption;
  int helpContext;
  bool typeHelpContext;  // cbType carries the frame's help context too
  int minHeight;         // 0: none
  int dataHeight;        // of gbData
  const char* kindLetter;
  const char* group;  // the grid's measurement-type group
  const char* oldNumCaption;
  std::vector<Control> controls;  // the inputs the frame has, in tab order
  std::vector<Control> required;  // what the completeness check tests, in its order
  bool oneKindLoadsLogs;          // a single allowed kind brings its logs at once
  bool typeChangeLoadsLogs;       // cbType has its own handler (logs, then the check)
  bool sheetLockOnChange;         // the change handler holds the chosen sheet's lock
  int* parameterMode;             // the frame's parameter-mode flag (read by the cell editing)
  bool intervalBlanksRemoved;     // the derivation reads "1 000" as 1000 (otherwise as 1)
  std::vector<ValueRule> params;  // the save parameters, in the order they are written
  std::vector<ValueRule> fields;  // the measurement map's fields, in the order they are written
  std::vector<ValueRule> owner;   // the owner's fields, written last
  bool dumpOnSave;                // the map's dump file is written at every press of the save
  bool checkLimits;               // the limit intervals and the evaluation before the question
  // The first-registration differences; the replacement frames keep the defaults.
  bool computedValidity = false;     // the validity follows from the vehicle (lValidDate), no picker
  bool refuseWithoutKind = false;    // a vehicle without a kind of the letter is refused and the form reset
  const char* carRefused = nullptr;  // "%s": the holder; null: the replacement frames' texts
  const char* sheetRefused = nullptr;
  const char* refusalCaption = nullptr;  // a warning box of this caption; null: a plain box
  bool clearsAlternative = true;         // a typed column 1 or 2 empties the other
  bool derivesAlways = false;            // the value columns are derived at every edit of column 1
  int derivedColumn = 3;                 // the first of the two derived columns
  bool wholeNumberType = true;           // a derived single value of the whole-number type is cut
  bool parameterRows = false;            // rows of the measuring parameters feed the N_/G_ fields instead
  bool tidiesLeftCell = false;           // a left cell is formatted by its row's mask
  bool layoutSetsVisibility = true;      // the layout shows the grid only with rows, column 1 current
  PrintKind print = PrintKind::IssuedCertificate;
  bool releaseOnFailedPrint = false;  // a stored certificate frees the locks even if its print failed
  bool initReleasesLocks = false;     // every Init gives back the sheet's and the vehicle's locks

  bool Has(Control c) const;

  static const SheetFrameProfile& IglapPot();
  static const SheetFrameProfile& PlakettPot();
  static const SheetFrameProfile& ElsoForg();
  static const SheetFrameProfile& ElsoForgPar();
  // Every profile of the table.
  static const std::vector<const SheetFrameProfile*>& All();
};

struct ListItem {
  std::string caption;
  std::string id;
};

// A drop-down list: its items with their identifiers, the chosen one (-1: none), enabled.
struct SheetList {
  std::vector<ListItem> items;
  int index = -1;
  bool enabled = true;

  bool Selected() const { return index >= 0 && index < static_cast<int>(items.size()); }
  // The chosen item's identifier; false, `id` unchanged, without a choice.
  bool ChosenId(std::string& id) const;
  void Clear() {
    items.clear();
    index = -1;
  }
};

// The technology grid: counts, cells, disabled marks, visibility and current column. `version`
// moves on every layout or reset, so the frame rewrites its grid only then.
struct SheetGrid {
  int cols = 2;
  int rows = 2;
  std::vector<std::string> cells;
  std::vector<char> disabled;
  bool visible = true;
  int col = 1;
  int version = 0;
  // Why the cell last left could not be read; empty when it could.
  std::string refusedHint;

  void Resize(int newCols, int newRows);
  const std::string& Cell(int c, int r) const;
  void SetCell(int c, int r, const std::string& text);
  bool Disabled(int c, int r) const;
  void Disable(int c, int r, bool on);
};

// The value labels of the vehicle, in the order the close question tests them: nine before the
// odometer, seven after it.
extern const std::vector<const char*> kCarLabels;
extern const std::vector<const char*> kUseLabels;

// What the controls hold.
struct SheetForm {
  SheetList type, agenda, verifNum, admin, cause, plColor;
  // Masked edits: their values (the edit's Text) and masks.
  std::string sheetNum = "        ", oldNum, km;
  std::string sheetNumMask = "99999999;1;_";
  std::string oldNumMask = "L-00-0000000;0;_";
  std::string kmMask = "9999999;0;_";
  // The validity with its time of day.
  TDateTime valid = 0;
  std::map<std::string, std::string> labels;
  std::string date;                // lDate
  std::string validText = "____";  // lValidDate
  SheetGrid grid;
  bool savePrint = false;
  bool focusSheetNum = false;

  SheetList* List(Control c);
  std::string* Edit(Control c);
  const std::string& Mask(Control c) const;
  std::string Label(const char* name) const;
};

// What the frame lends the core: boxes, the search dialog, the clocks, the cursor.
struct SheetServices {
  std::function<DbDescMap*()> descMap;
  std::function<void(const std::string& text)> showMessage;
  // The close question: 6 (Yes) or another button.
  std::function<int(const std::string& question)> confirmClose;
  // The library's search dialog by a field, without the work-order filter: true and the GJ_ID.
  std::function<bool(const std::string& field, std::string& carId)> pickVehicle;
  std::function<double()> serverDateTime;
  std::function<TDateTime(double number, int mode)> setDayTime;
  std::function<void()> hide;
  std::function<bool()> hidden;
  std::function<void(bool busy)> busy;
  // A warning box with one OK button.
  std::function<void(const std::string& text, const std::string& caption)> warn;
  // A question with Yes and No: 6 (Yes) or another button.
  std::function<int(const std::string& question, const std::string& caption)> ask;
};

class SheetFrameCore {
public:
  using Row = std::map<std::string, std::string>;

  explicit SheetFrameCore(const SheetFrameProfile& profile);
  const SheetFrameProfile& Profile() const { return profile_; }

  SheetForm form;
  SheetServices services;

  DbDescription FCauseDesc;
  RdmTable FCauseTable;
  DbDescription FColorDesc;
  RdmTable FColorTable;
  RdmView FCarView;
  QelMuszMap FMuszMap;
  QelTanusBase::KindList FTypes;
  QelTanusBase::RowList FAgendas;
  QelTanusBase::RowList FVerifNums;
  QelTanusBase::EmployeeList FAdmins;
  std::map<std::string, std::string> FCauses;
  std::map<std::string, std::string> FColors;
  int32_t FCarLock = -1;
  int32_t FSheetLock = -1;
  CalcRecIn FCalcRec;

  // Binds the databases when `open`, then clears the form.
  void Init(bool open);
  void ClearForm();
  void ClearGrid();

  // False when the frame refused the vehicle for want of a kind (the form is reset then).
  bool FillType(const std::string& fuelId, const std::string& classId);
  void FillLists();
  // The validity a fresh form offers: the server's date and time, which the save refuses.
  TDateTime OfferedValidity() const;
  void FillAdmin();
  void FillCombo(const char* idField, const char* nameField, RdmTable& table, SheetList& list,
                 std::map<std::string, std::string>& map);
  void FillAgenda(const std::string& kindId);
  void FillVerifNum(const std::string& logId);
  void SetPlColor(const std::string& fuelId, const std::string& classId);

  // The change handlers: cbType's own (logs, then the check), cbAgenda's, and every other input's.
  void TypeChange();
  void AgendaChange();
  void ControlChange();
  // Routes a changed input to its handler as the profile binds it.
  void Changed(Control c);

  void SelectCar(const std::string& searchField);
  void FillCar(const std::string& carId);
  // The vehicle's validity inputs from the view.
  void FillCalcRecIn();
  // The validity of a complete form: lValidDate and true, or "____", a message and false.
  bool RefreshValidity();
  bool HasInput() const;
  bool HideFrame();
  void SetLogLevel(int level);
  // Whether the frame holds the locks of the vehicle and sheet it shows (a save needs them).
  bool HoldsLocks() const;

  void CheckControls();
  bool IsMaskEmpty(Control edit) const;
  bool IsOldNumEmpty() const;
  static bool IsMaskEmpty(const std::string& text, const std::string& mask);
  // The value of an edit of that mask holding nothing.
  static std::string EmptyValue(const std::string& mask);
  static bool SheetNumValid(const std::string& text);
  static bool OldNumValid(const std::string& text);
  static bool KmValid(const std::string& text);

  void FillGrid();
  void SetInstrumentSerial();
  std::string GridEditMask(int col, int row);
  void GridKeyPress(int col, int row, char key);
  // A left cell: a number cell reads what was typed into its mask's form (or keeps it with the
  // refusal's hint); other cells take their mask's form where the profile tidies left cells.
  void TidyCell(int col, int row);

  // The grid reported the edited text of a cell: stored, the alternative column emptied, the
  // value columns derived in parameter mode, then the completeness check.
  void SetEditText(int col, int row, const std::string& text);
  // Enables the save only for a complete grid while the frame holds its locks.
  void CheckGrid();
  bool IsCellEmpty(int col, int row);

  using Params = std::map<std::string, std::string>;
  void SetParams(Params& params);
  void FillMap(Params& params);
  void FillOwner(Params& params);
  // The save action: validity, dump, checks, the question, the save, the locks released.
  void SavePrintExecute();
  // Stores the certificate with its serial in one transaction under the frame's locks, clears
  // the form and prints; raises on failure (nothing stored unless the commit went through).
  void SavePrint();

  // The GJ_ID of the vehicle shown, empty when none.
  const std::string& CarId() const { return carId_; }

private:
  [[noreturn]] void Raise(const std::string& message, const char* function, int line) const;
  void Release(const char* table, int32_t& lock);
  // Takes the lock of `number` in the table: true when held (a number held already stays);
  // false after the holder was named.
  bool Take(const char* table, int32_t number, const char* refusal);
  std::string ViewText(const char* member, const char* field);
  // The inputs that decide the grid's layout.
  std::string LayoutKey();
  // Stores a cell's text in the map; a refused text shows the map's value again.
  void StoreCell(int col, int row, const std::string& text);
  void DeriveValues(int col, int row);
  // Stores a derived text and clears its hash mark.
  void StoreDerived(int col, int row, const std::string& text);
  std::string RuleValue(const ValueRule& rule, Params& params, Params& log, bool& logRead);
  // Takes the vehicle's and the sheet's locks again inside the save's transaction.
  void Relock();

  const SheetFrameProfile& profile_;
  std::string carId_;
  std::string laidOut_;
  bool bound_ = false;
  bool validityKnown_ = false;
  std::string validityWarned_;
};

}  // namespace sheetframe
