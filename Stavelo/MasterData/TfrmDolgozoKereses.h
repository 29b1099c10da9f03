// The pick list of employees of one type (clerks or certificate issuers): the user types the
// beginning of a name, the dialog lists the employees of the type who are not deleted, and the
// caller reads the chosen one's identifier after OK.
#pragma once

#include <string>
#include <vector>

#include <QDialog>

#include "MasterData.h"
#include "WinControls/FilterSearchControls.h"

class QShowEvent;
class TdmShared;

class TfrmDolgozoKereses : public QDialog, public wincontrols::FilterSearchControls {
  Q_OBJECT
public:
  // The keys the search runs on: employee type, deleted flag, and the name or the identifier.
  static constexpr int kTypeDeletedNameKey = masterdata::Dolgozo::Fld::DGT_TOROLT_NEV;  // 24016
  static constexpr int kTypeDeletedIdKey = masterdata::Dolgozo::Fld::DGT_TOROLT_AZON;   // 24017

  TfrmDolgozoKereses(QWidget* owner, TdmShared* shared);
  ~TfrmDolgozoKereses() override;

  // Starts a use for the employee type, by name (24016) or by identifier (24017); false (and
  // nothing changed) for any other key.
  bool Prepare(int key, const std::string& employeeType);
  void Search();
  void ClearGrid();
  // DOL_ID of the grid's row, "-1" when nothing is listed or no row is chosen.
  std::string GetSelectedId();

  const std::vector<masterdata::Dolgozo>& Found() const { return found_; }
  const std::string& SelectedId() const { return selected_; }
  const std::string& EmployeeType() const { return type_; }

  vcl::TStringGrid* gGrid;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void BuildControls();

  TdmShared* shared_;
  std::string type_;
  int key_ = kTypeDeletedNameKey;
  std::vector<masterdata::Dolgozo> found_;
  std::string selected_;
};

// The program-wide instance.
extern TfrmDolgozoKereses* frmDolgozoKereses;
