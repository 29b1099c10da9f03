// The library's modal vehicle search dialog, which every frame of the library uses to pick a
// vehicle by plate or chassis number: the search runs on every change of the typed text, OK or a
// double click hands the chosen row's identifier to the caller. In the library's namespace, so a
// process that holds the station's dialog of the same name holds two distinct classes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <QDialog>

#include "GepjarmuKeresesSearch.h"
#include "WinControls/FilterSearchControls.h"

namespace ormidex {

class TfrmGepjarmuKereses : public wincontrols::VehicleSearchDialog {
  Q_OBJECT
public:
  explicit TfrmGepjarmuKereses(QWidget* owner = nullptr);
  ~TfrmGepjarmuKereses() override;

  // Prepares the dialog's databases once on the host's connection: 0, 10004 or a library code.
  int Init(int32_t connection);
  // "GJ_RENDSZAM", "GJ_ALVAZSZAM" and their date modes "…_E"; any other name keeps the columns
  // and asks the dialog to close.
  void SetSearchField(const std::string& name);
  void SetWorkOrderFilter(bool on);
  // The chosen row's identifier; "-1" when no row is chosen or nothing is listed.
  std::string GetSelectedId();

  void ClearGrid();
  void ResetColumns();
  void eFilterChange();
  void bOkClick();
  void gGepjarmuDblClick();

  const std::string& SearchField() const { return search_.searchField; }
  bool ShowDate() const { return search_.showDate; }
  bool WorkOrderFilter() const { return search_.workOrderFilter; }
  const std::vector<std::string>& RowIds() const { return rowIds_; }
  GepjarmuKeresesSearch& Search() { return search_; }

private:
  void RunSearch();

  GepjarmuKeresesSearch search_;
  std::vector<std::string> rowIds_;
  std::string selectedId_;
};

}  // namespace ormidex
