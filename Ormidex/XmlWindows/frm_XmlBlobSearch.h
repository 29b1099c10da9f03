// The library's modal search of stored measurements: the clerk types a plate, proof-sheet or
// chassis number, the rows of XML_BLOB_HEADER from that key on are listed a second after the last
// keystroke, and OK hands the chosen row's XBH_ID to the caller (a reprint).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include <QDialog>

#include "QelCliStl/DbDesc.h"

class DbDescMap;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QTimer;
class QToolButton;
class QWidget;
class RdmJoinedRows;
class RdmTable;
class TQelActionList;

namespace vcl {
class TAction;
class TImageList;
class TListView;
}  // namespace vcl

namespace ormidex {

class TfrmXmlBlobSearch : public QDialog {
  Q_OBJECT
public:
  using IntSet = std::set<int32_t>;

  // `databases`: the shared data module's open databases (null while there are none);
  // `toolbarImages`: the library's tool-bar pictures.
  TfrmXmlBlobSearch(QWidget* owner, std::function<DbDescMap*()> databases, vcl::TImageList* toolbarImages);
  ~TfrmXmlBlobSearch() override;

  // The search kind and the accepted types and statuses; an empty set accepts every value.
  void SetFilter(int kind, const IntSet& types, const IntSet& statuses);
  // 1 proof-sheet number, 2 chassis number, any other registration number; empties edit and list.
  void SetConditionKind(int kind);
  // The chosen row's XBH_ID; raises when no row is selected.
  long GetId();

  unsigned char ConditionKind() const { return kind_; }
  int SortColumn() const { return sortColumn_; }

  // Handlers, as the window's events run them.
  void FormShow();
  void leConditionChange();
  void tSearchTimer();
  void pmiSearchClick(QAction* item);
  void lvResultColumnClick(int column);
  void lvResultSelectItem(int index, bool selected);
  void lvResultKeyPress(char& key);
  void aOkExecute();
  void aCancelExecute();

  QWidget* ToolBar1;
  QToolButton* tbCancel;
  QWidget* ToolButton3;
  QToolButton* tbOk;
  QToolButton* tbSearch;
  QWidget* pSection;
  QLabel* leConditionLabel;
  QLineEdit* leCondition;
  vcl::TListView* lvResult;
  TQelActionList* alCommand;
  vcl::TAction* aCancel;
  vcl::TAction* aOk;
  QTimer* tSearch;
  vcl::TImageList* ilSort;
  QMenu* pmSearch;
  QAction* pmiRegNum;
  QAction* pmiVerifNum;
  QAction* pmiVinCode;

protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildControls(vcl::TImageList* toolbarImages);
  void SetSearchItem(QAction* item);
  void Search();
  void ClearSortMarks();

  std::function<DbDescMap*()> databases_;
  DbDescription instrumentDb_;
  std::unique_ptr<RdmTable> headers_;
  // The columns the list shows of the headers, read in one call.
  std::unique_ptr<RdmJoinedRows> listed_;
  unsigned char kind_ = 0;
  IntSet types_;
  IntSet statuses_;
  int sortColumn_ = -1;
  QAction* searchItem_ = nullptr;
};

}  // namespace ormidex
