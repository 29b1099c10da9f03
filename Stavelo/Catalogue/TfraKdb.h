// The catalogue frame (unit fra_Kdb): the tree of makes by fuel category on the left, the tool bar
// of the catalogue's actions, the selected make's models and the selected model's data lines. It
// makes the catalogue module; the picker borrows it from the main window.
#pragma once

#include <QWidget>

class QSplitter;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TdmKdb;
class KdbServices;

namespace vcl {
class TStringGrid;
}

class TfraKdb : public QWidget {
  Q_OBJECT
public:
  TfraKdb(QWidget* owner, KdbServices* shared);
  ~TfraKdb() override;

  TdmKdb* Module() const { return dm_; }

  void trGyartokChange(QObject* sender, QTreeWidgetItem* node);
  void sgModelClick(QObject* sender = nullptr);
  void sgModelDblClick(QObject* sender = nullptr);
  void sgModelKeyPress(QObject* sender, char& key);
  void sgModelMouseUp(QObject* = nullptr) {}

  QTreeWidget* trGyartok;
  QSplitter* Splitter1;
  QWidget* ToolBar1;
  QToolButton* tbUjGyartmany;
  QToolButton* tbUjKivitel;
  QToolButton* tbExit;
  QToolButton* tbOk;
  QToolButton* ToolButton1;
  QWidget* Panel1;
  QSplitter* Splitter2;
  vcl::TStringGrid* sgModel;
  vcl::TStringGrid* sgData;

private:
  TdmKdb* dm_;
};

extern TfraKdb* fraKdb;
