// The client search: lists the clients whose name sorts at or after the typed text, with their
// addresses, and gives the caller the chosen client's identifier. Its new-client action records a
// client on the way through the entry form TfrmUgyfel, which borrows the client frame.
#pragma once

#include <string>
#include <vector>

#include <QDialog>
#include <QPointer>

#include "MasterData.h"
#include "WinControls/ClientControls.h"

class QKeyEvent;
class QLabel;
class QLineEdit;
class QShowEvent;
class QToolButton;
class TdmShared;

namespace vcl {
class TAction;
class TActionList;
class TStringGrid;
}  // namespace vcl

class TfrmUgyfelkeres : public QDialog, public wincontrols::ClientSearchControls {
  Q_OBJECT
public:
  TfrmUgyfelkeres(QWidget* owner, TdmShared* shared);
  ~TfrmUgyfelkeres() override;

  void Search(const std::string& name);
  void ClearResults();
  void ClearGrid();
  void TakeSelection();

  void eNameChange();
  void aOkExecute();
  void aCancelExecute();
  void aNewExecute();

  // The UF_ID of each listed row, row r holding entry r-1.
  std::vector<std::string> Ids;
  // The chosen client; "-1" when nothing is listed, empty when the selected row holds none.
  std::string SelectedId;

  // The tool bar, the name and the grid come from ClientSearchControls.

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  void BuildControls();

  TdmShared* shared_;
};

// The client entry form: borrows the client frame and its data module to record a new client,
// gives the frame back when it goes and keeps the typed name for the search.
class TfrmUgyfel : public QDialog {
  Q_OBJECT
public:
  // FormCreate: refreshes the client module, takes the frame in, hides the module's search.
  explicit TfrmUgyfel(QWidget* owner);
  ~TfrmUgyfel() override;

  // FormDestroy's steps; a second run changes nothing.
  void GiveBack();

  // The frame's name field when the frame was given back; empty before.
  std::string TypedName;

protected:
  void showEvent(QShowEvent* event) override;

private:
  QPointer<QWidget> home_;
  bool lent_ = false;
};

// The program-wide instance.
extern TfrmUgyfelkeres* frmUgyfelkeres;
