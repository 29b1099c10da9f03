// The library's client search: lists the clients whose name sorts at or after the typed text,
// with their addresses, and gives the caller the chosen client's UF_ID. Serves the client frame's
// "Keresés" and the vehicle frame's owner pick; its "Új ügyfél" enters a client through the
// client entry form.
#pragma once

#include <string>
#include <vector>

#include <QDialog>

#include "WinControls/ClientControls.h"

class QKeyEvent;
class TfrmClientSearch : public QDialog, public wincontrols::ClientSearchControls {
  Q_OBJECT
public:
  explicit TfrmClientSearch(QWidget* owner);
  ~TfrmClientSearch() override;

  void eNameChange();
  void Search(const std::string& name);
  void ClearResults();
  void ClearGrid();
  void TakeSelection();
  void aOkExecute();
  void aCancelExecute();
  void aNewExecute();

  // The UF_ID of each listed row, row r holding entry r - 1.
  std::vector<std::string> ResultIds;
  std::string SelectedId;

  // The tool bar, the name and the grid come from ClientSearchControls.

protected:
  void keyPressEvent(QKeyEvent* event) override;
};

extern TfrmClientSearch* frmClientSearch;
