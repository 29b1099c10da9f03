// What the clerk types into the instrument certificate frame's measurement grids: the cells'
// masks and key filter, and the rule that an edit of the base or lambda grid voids what was
// measured: the data columns are emptied and a started test is dropped in one transaction.
#include <QPlainTextEdit>
#include <QTextDocument>

#include "DbIds/FixedIds.h"
#include "MuszerTanRules.h"
#include "QelUtils/QelExcept.h"
#include "Vcl/Application.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/StringGrid.h"
#include "frm_MuszerTan.h"

namespace {

// Sets a re-entry guard for the scope: false again on every way out.
class EditGuardScope {
public:
  explicit EditGuardScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~EditGuardScope() { flag_ = false; }
  EditGuardScope(const EditGuardScope&) = delete;
  EditGuardScope& operator=(const EditGuardScope&) = delete;

private:
  bool& flag_;
};

}  // namespace

void TfrmMuszerTan::qelsgAlapGetEditMask(int col, int row, std::string& value) {
  value = FMuszMap.GetCellEditMask(ids::noxkmuszer::MERES_TIPUS_CSOPORT::kBase, col, row);
}

void TfrmMuszerTan::qelsgLambdaGetEditMask(int col, int row, std::string& value) {
  if (FLambdaCellRewrite) return;
  value = FMuszMap.GetCellEditMask(ids::noxkmuszer::MERES_TIPUS_CSOPORT::kLambda, col, row);
}

void TfrmMuszerTan::qelsgHibaGetEditMask(int col, int row, std::string& value) {
  value = FMuszMap.GetCellEditMask(ids::noxkmuszer::MERES_TIPUS_CSOPORT::kFaultMemory, col, row);
}

void TfrmMuszerTan::qelsgOBDGetEditMask(int col, int row, std::string& value) {
  value = FMuszMap.GetCellEditMask(ids::noxkmuszer::MERES_TIPUS_CSOPORT::kObd, col, row);
}

// The editor starts from the map's text of the cell, not from the rewritten one on screen.
void TfrmMuszerTan::qelsgLambdaGetEditText(int col, int row, std::string& value) {
  value = FMuszMap.GetCellData(ids::noxkmuszer::MERES_TIPUS_CSOPORT::kLambda, col, row);
}

void TfrmMuszerTan::FilterCellKey(vcl::TStringGrid* grid, const char* group, char& key) {
  if (!muszertan::IsCellValueKey(key)) return;
  if (!FMuszMap.IsCellEditable(group, grid->Col(), grid->Row())) key = 0;
}

void TfrmMuszerTan::qelsgAlapKeyPress(char& key) {
  FilterCellKey(qelsgAlap, ids::noxkmuszer::MERES_TIPUS_CSOPORT::kBase, key);
}

void TfrmMuszerTan::qelsgLambdaKeyPress(char& key) {
  FilterCellKey(qelsgLambda, ids::noxkmuszer::MERES_TIPUS_CSOPORT::kLambda, key);
}

void TfrmMuszerTan::qelsgHibaKeyPress(char& key) {
  FilterCellKey(qelsgHiba, ids::noxkmuszer::MERES_TIPUS_CSOPORT::kFaultMemory, key);
}

void TfrmMuszerTan::qelsgOBDKeyPress(char& key) {
  FilterCellKey(qelsgOBD, ids::noxkmuszer::MERES_TIPUS_CSOPORT::kObd, key);
}

void TfrmMuszerTan::EmptyGridColumns(vcl::TStringGrid* grid, std::initializer_list<int> columns) {
  for (int row = 1; row < grid->RowCount(); ++row)
    for (int col : columns)
      if (col < grid->ColCount() && !grid->Cells(col, row).empty()) grid->SetCells(col, row, "");
}

void TfrmMuszerTan::WriteEditedCell(vcl::TStringGrid* grid, const char* group, int col, int row,
                                    const std::string& value, int firstAlternative) {
  if (FMuszMap.IsCellEditable(group, col, row)) FMuszMap.SetCellHashMark(group, col, row, false);
  const int partner = col == firstAlternative       ? firstAlternative + 1
                      : col == firstAlternative + 1 ? firstAlternative
                                                    : -1;
  if (partner >= 0) {
    if (partner < grid->ColCount() && row < grid->RowCount()) grid->SetCells(partner, row, "");
    FMuszMap.SetData(group, partner, row, "");
    FMuszMap.SetCellHashMark(group, partner, row, false);
  }
  FMuszMap.SetData(group, col, row, value);
}

bool TfrmMuszerTan::TestStarted() {
  std::string normal, gas;
  FMuszMap.GetValue("BELSO_MERESAZON", &normal);
  FMuszMap.GetValue("BELSO_MERESAZON_GAZOS", &gas);
  return !normal.empty() || !gas.empty();
}

void TfrmMuszerTan::qelsgAlapSetEditText(int col, int row, const std::string& value) {
  if (!FAlapEditBusy) {
    EditGuardScope busy(FAlapEditBusy);
    if (TestStarted() && !DropStartedTest()) return;
    // Clearing an empty memo would still rewrite the remark on every keystroke.
    if (!mMuszeresMegjegyzes->document()->isEmpty()) mMuszeresMegjegyzes->clear();
    if (FSzuvId == ids::noxkmuszer::SZUBJ_VEGEREDMENY::kFailed)
      EmptyGridColumns(qelsgAlap, {1, 2, 3, 4, 5, 6});
    else
      EmptyGridColumns(qelsgAlap, {3, 4, 5, 6});
    qelsgLambdaSetEditText(0, 0, "");
    qelsgHibaSetEditText(0, 0, "");
    qelsgOBDSetEditText(0, 0, "");
  }
  WriteEditedCell(qelsgAlap, ids::noxkmuszer::MERES_TIPUS_CSOPORT::kBase, col, row, value, 1);
}

void TfrmMuszerTan::qelsgLambdaSetEditText(int col, int row, const std::string& value) {
  if (FLambdaSetTextBusy) return;
  EditGuardScope setting(FLambdaSetTextBusy);
  if (!FLambdaEditBusy) {
    // The selection handler's rewrite of a cell is no edit.
    if (FLambdaCellRewrite) return;
    EditGuardScope busy(FLambdaEditBusy);
    qelsgAlapSetEditText(0, 0, "");
    // A drop that failed leaves the test started: nothing is emptied or written.
    if (TestStarted()) return;
    if (FSzuvId == ids::noxkmuszer::SZUBJ_VEGEREDMENY::kFailed)
      EmptyGridColumns(qelsgLambda, {2, 3, 4, 5, 6, 7});
    else
      EmptyGridColumns(qelsgLambda, {4, 5, 6, 7});
  }
  WriteEditedCell(qelsgLambda, ids::noxkmuszer::MERES_TIPUS_CSOPORT::kLambda, col, row, value, 2);
}

// The fault and OBD grids hold only measured data: an edit empties the grid's columns on screen
// and stores the typed value, which stays in its cell.
void TfrmMuszerTan::EditDataOnlyGrid(vcl::TStringGrid* grid, const char* group, bool& busy, int col, int row,
                                     const std::string& value) {
  if (busy) return;
  EditGuardScope guard(busy);
  EmptyGridColumns(grid, {1, 2});
  if (col < 1 || row < 1) return;
  if (col < grid->ColCount() && row < grid->RowCount()) grid->SetCells(col, row, value);
  FMuszMap.SetData(group, col, row, value);
}

void TfrmMuszerTan::qelsgHibaSetEditText(int col, int row, const std::string& value) {
  EditDataOnlyGrid(qelsgHiba, ids::noxkmuszer::MERES_TIPUS_CSOPORT::kFaultMemory, FHibaEditBusy, col, row, value);
}

void TfrmMuszerTan::qelsgOBDSetEditText(int col, int row, const std::string& value) {
  EditDataOnlyGrid(qelsgOBD, ids::noxkmuszer::MERES_TIPUS_CSOPORT::kObd, FObdEditBusy, col, row, value);
}

// States: no transaction -> begun (number, drop, stored columns emptied) -> committed; any
// failure rolls back and puts the map back as it was, SORSZAM included.
bool TfrmMuszerTan::DropStartedTest() {
  QelMuszMap before;
  before = FMuszMap;
  if (const int begun = FMuszMap.BeginTransaction("TfrmMuszerTan::qelsgAlapSetEditText"); begun != 0) {
    ShowPlain(QelExceptBase(begun).what());
    return false;
  }
  std::string err;
  bool dropped = false;
  try {
    std::string number;
    int32_t counter = 0;
    if (FMuszMap.TakeNextCertificateNumber(&number, &counter) == 0 && !FMuszMap.SetValue("SORSZAM", number, &err)) {
      FMuszMap.EndTransaction(false);
      FMuszMap = before;
      throw QelExceptBaseArg(err.c_str(), QelErrPos("frm_MuszerTan", "TfrmMuszerTan::qelsgAlapSetEditText", 1019),
                             StrVector());
    }
    dropped = FMuszMap.CallDropDatas(FGjId, FDolId, true, FA3Switched, &err) == 0;
    if (dropped) {
      std::string spare;
      FMuszMap.SetValue("MEGJEGYZES", MemoLines(mMegjegyzes), &spare);
      FMuszMap.SetValue("BELSO_MERESAZON", "", &spare);
      FMuszMap.SetValue("BELSO_MERESAZON_GAZOS", "", &spare);
      for (int c : {3, 4, 5, 6}) FMuszMap.ClearGroup(ids::noxkmuszer::MERES_TIPUS_CSOPORT::kBase, c);
      for (int c : {4, 5, 6, 7}) FMuszMap.ClearGroup(ids::noxkmuszer::MERES_TIPUS_CSOPORT::kLambda, c);
      for (int c : {1, 2}) FMuszMap.ClearGroup(ids::noxkmuszer::MERES_TIPUS_CSOPORT::kObd, c);
      for (int c : {1, 2}) FMuszMap.ClearGroup(ids::noxkmuszer::MERES_TIPUS_CSOPORT::kFaultMemory, c);
    }
  } catch (const QelExceptBaseArg&) {
    throw;
  } catch (...) {
    FMuszMap.EndTransaction(false);
    FMuszMap = before;
    throw;
  }
  int end = 0;
  if (!dropped) {
    FMuszMap.EndTransaction(false);
  } else if ((end = FMuszMap.EndTransaction(true)) != 0) {
    err = QelExceptBase(end).what();
    dropped = false;
  }
  if (!dropped) {
    FMuszMap = before;
    // The message waits until the transaction is over.
    ShowPlain(err);
    return false;
  }
  FCanSaveAsPassed = false;
  if (FSzuvId == ids::noxkmuszer::SZUBJ_VEGEREDMENY::kFailed) {
    WaitCursor wait;
    for (int c : {1, 2}) FMuszMap.ClearGroup(ids::noxkmuszer::MERES_TIPUS_CSOPORT::kBase, c);
    for (int c : {2, 3}) FMuszMap.ClearGroup(ids::noxkmuszer::MERES_TIPUS_CSOPORT::kLambda, c);
    eMotorho->SetText("");
    eMotorhoChange();
  }
  return true;
}
