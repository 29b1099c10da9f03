// The data-source catalogue (frame type 9): one tree of the data-source types, their names and
// the names' versions (DBTYPE, DBNEV and DBVERZIO of NOXKALAP); the clerk adds names and versions
// and enables at most one version per name.
#pragma once

#include <functional>
#include <map>
#include <string>

#include <QWidget>

#include "QelCliStl/RdmView.h"

class QCheckBox;
class QFrame;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace vcl {
class TAction;
class TActionList;
class TEdit;
}  // namespace vcl

class TfrmDatabase : public QWidget {
  Q_OBJECT
public:
  explicit TfrmDatabase(QWidget* owner = nullptr);
  ~TfrmDatabase() override;

  void Init(bool rebuildView);
  bool HideFrame();

  void tvDbDataChange(QTreeWidgetItem* node);
  void aNewExecute();
  void leAddChange();
  void leAddKeyPress(char key);
  void aSaveExecute();
  void aCancelExecute();
  void cbEnabledClick();

  void ClearTree();
  void LoadTree();
  long FillNewRow(RdmTable& table, const std::string& nameField, const std::string& text);
  void SetVersionEnabled(long id, bool enabled);
  void ShowVersionState(long id);
  void SetCheckedSilently(bool checked);
  bool CanEnable(QTreeWidgetItem* node);

  // The node's level (0 the root) and its row's identifier.
  static int Level(const QTreeWidgetItem* node);
  static long NodeId(const QTreeWidgetItem* node);
  const std::map<long, bool>& Versions() const { return FVersions; }

  QFrame* ToolBar1;
  vcl::TActionList* ActionList1;
  vcl::TAction *aNew, *aSave, *aCancel;
  QLabel* leAddLabel;
  vcl::TEdit* leAdd;
  QTreeWidget* tvDbData;
  QCheckBox* cbEnabled;

private:
  void Guarded(const std::function<void()>& handler);
  void SetEntry(bool on, const char* label);
  // Whether another version of the name stands enabled in the database now (read inside the
  // caller's write transaction).
  bool OtherVersionEnabled(long nameId, long versionId);

  RdmView FView;
  std::map<long, bool> FVersions;
  bool FSilent = false;
};
