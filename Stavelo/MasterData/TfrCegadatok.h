// The company-data page: three tabs over the data module, the partner panel for the inspection
// station and the site (read-only, the site with its rights) and the print panel with the one
// option the page changes; a tool bar with the module's edit, cancel and save actions.
#pragma once

#include <QPointer>
#include <QWidget>

#include "TdmCegadatok.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTabBar;
class QToolButton;

class TfrCegadatok : public QWidget {
  Q_OBJECT
public:
  // Makes its own data module over `shared`, owned by the frame.
  TfrCegadatok(QWidget* owner, TdmShared* shared);
  ~TfrCegadatok() override;

  TdmCegadatok* Module() const { return dm_; }

  // Whether the tab may change now (never while editing).
  bool tcCegadatokChanging() const;
  void tcCegadatokChange();
  void UpdateActionVisibility();

  QTabBar* tcCegadatok;
  QWidget* ToolBar1;
  QToolButton* tobEdit;
  QToolButton* tobCancel;
  QToolButton* tobPost;
  QWidget* pnlCegadatok;
  QGroupBox* gbAdatok;
  QLineEdit* eNev;
  QLineEdit* eAzonosito;
  QLineEdit* ePFSZam;
  QLineEdit* eAdoszam;
  QGroupBox* gbElerhetoseg;
  QLineEdit* eIrszam;
  QLineEdit* eTelepules;
  QLineEdit* eKozter;
  QLineEdit* eHazszam;
  QGroupBox* frJogok;
  QListWidget* sgrJogok;
  QLabel* lblFigyelem;
  QWidget* pnlPrinter;
  QGroupBox* gbBizPrint;
  QCheckBox* cbPrintDiffPage;

private:
  void BuildControls();
  void ResetTabs();
  void SetUpTab(int tab);
  void ShowPartnerFields();
  void ShowAddressFields();
  void ShowRights();
  void ShowPrintInfo();
  // Edits read-only or writable, every other windowed control of the panel off or on.
  void SwitchPanel(QWidget* panel, bool on);

  QPointer<TdmCegadatok> dm_;
  int shownTab_ = 0;
};

// The program-wide instance.
extern TfrCegadatok* frCegadatok;
