// The library's client search: lists the clients whose name sorts at or after the typed text,
// with their addresses, and gives the caller the chosen client's UF_ID. Serves the client frame's
// "Keresés" and the vehicle frame's owner pick; its "Új ügyfél" enters a client through the
// client entry form.
#pragma once

#include <string>
#include <vector>

#include <QDialog>

class QKeyEvent;
class QLineEdit;

namespace vcl {
class TAction;
class TActionList;
class TStringGrid;
}  // namespace vcl

class TfrmClientSearch : public QDialog {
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

  QWidget* ToolBar1;
  QLineEdit* eName;
  vcl::TStringGrid* sgNames;
  vcl::TActionList* ActionList1;
  vcl::TAction* aCancel;
  vcl::TAction* aOk;
  vcl::TAction* aNew;

protected:
  void keyPressEvent(QKeyEvent* event) override;
};

extern TfrmClientSearch* frmClientSearch;
