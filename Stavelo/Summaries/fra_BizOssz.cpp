// The receipt summary page's controls, built in code and handed to its module; the handlers pass
// typing, the page change and double clicks on to it.
#include "fra_BizOssz.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "SummaryFrame.h"
#include "Vcl/Actions.h"
#include "Vcl/ComboBox.h"
#include "Vcl/DateEdit.h"
#include "Vcl/ListView.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "Vcl/Text.h"
#include "dm_BizOssz.h"

// Builds the two query tabs and exposes their controls as public members for the module. The
// constructor fills the period tab, then the log tab, connects the handlers, and only then gives
// the frame to the module through SetFrame. After that the handlers merely forward: a change of
// the log number and a double click go to the module, while a tab change moves the focus. The
// global pointer names the instance that found it null.
TfraBizOssz* fraBizOssz = nullptr;

namespace {

// Tabs drawn as flat buttons: no frame around the pages, the chosen one sunken.
constexpr const char* kFlatTabs =
    "QTabBar::tab { border: 1px solid transparent; padding: 4px 12px; margin: 2px; }"
    "QTabBar::tab:selected { border: 1px solid palette(mid); background: palette(midlight); }"
    "QTabBar::tab:hover:!selected { border: 1px solid palette(light); }";

// The page starts without a parent; addTab hands it to the tab widget, which owns it from then on.
QWidget* Page(QTabWidget* tabs, const char* name, const char* caption) {
  auto* page = new QWidget;
  page->setObjectName(name);
  tabs->addTab(page, vcl::ToQt(caption));
  return page;
}

}  // namespace

// The module is dereferenced at once for its actions, so it must not be null. The frame keeps a
// plain pointer and never deletes it.
TfraBizOssz::TfraBizOssz(QWidget* owner, TdmBizOssz* module) : QWidget(owner), module_(module) {
  setObjectName("fraBizOssz");
  if (fraBizOssz == nullptr) fraBizOssz = this;
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  pgBizOssz = new QTabWidget(this);
  pgBizOssz->setObjectName("pgBizOssz");
  pgBizOssz->setDocumentMode(true);
  pgBizOssz->tabBar()->setDrawBase(false);
  pgBizOssz->tabBar()->setStyleSheet(kFlatTabs);
  outer->addWidget(pgBizOssz);

  tsBizOsszType = Page(pgBizOssz, "tsBizOsszType", "Összesített lekérdezés");
  const summaries::SummaryPageParts period =
      summaries::AddSummaryTab(tsBizOsszType, "tbBizOsszType", module->aStartType, "Lekérdezés paraméterei", false);
  tbBizOsszType = period.ToolBar1;
  tbStartType = period.ToolButton1;
  gbParameters = period.GroupBox1;
  dtpFrom = summaries::AddDateRow(period, "lblFrom", "Lekérdezés kezdete", "dtpFrom");
  dtpTo = summaries::AddDateRow(period, "lblTo", "Lekérdezés vége", "dtpTo");
  cbNaplo = new vcl::TComboBox(gbParameters, "cbNaplo");
  cbNaplo->SetStyle(vcl::csDropDownList);
  // The order gives each state its index: 0 closed logs, 1 open logs, 2 not given. Index 0 is
  // chosen below, so code that reads the index depends on this order.
  for (const char* entry : {"Lezárt naplók", "Nyitott naplók", "Nincs megadva"}) cbNaplo->AddItem(entry);
  cbNaplo->SetItemIndex(0);
  summaries::AddRow(period, "lblNaplo", "Napló állapot:", cbNaplo);

  tsBizOsszNap = Page(pgBizOssz, "tsBizOsszNap", "Naplónkénti lekérdezés");
  const summaries::SummaryPageParts perLog =
      summaries::AddSummaryTab(tsBizOsszNap, "tbBizOsszNap", module->aStartNap, "Naplók", true);
  tbBizOsszNap = perLog.ToolBar1;
  tbStartNap = perLog.ToolButton1;
  gbNaplok = perLog.GroupBox1;
  meNaploszam = new QelCustomMaskEdit(gbNaplok, "meNaploszam");
  // The length first: setting it moves the cursor behind the blanks, setting the mask back to
  // the first position, where typing starts.
  meNaploszam->SetMaxLength(14);
  // One optional letter, then optional digits; as no position is required, the beginning of a
  // number is accepted too.
  meNaploszam->SetEditMask("l9999999999999;0;_");
  meNaploszam->SetCharCase(vcl::ecUpperCase);
  summaries::AddRow(perLog, "lblNaploszam", "Naplószám:", meNaploszam);
  lvNaplok = new vcl::TListView(gbNaplok, "lvNaplok");
  lvNaplok->SetSorted(false);
  lvNaplok->AddColumn("Naplószám", 150);
  lvNaplok->AddColumn("Állapota", 120);
  lvNaplok->SetFixedColumnWidth(0, 180);
  lvNaplok->SetFixedColumnWidth(1, 120);
  // The selection stays visible while the focus is elsewhere (on the tool bar's button).
  QPalette palette = lvNaplok->palette();
  palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   palette.color(QPalette::Active, QPalette::HighlightedText));
  // The changes above were made to a copy of the palette, so they take effect only here.
  lvNaplok->setPalette(palette);
  perLog.parameters->addWidget(lvNaplok, 1, 0, 1, 3);
  perLog.parameters->setRowStretch(1, 1);
  pgBizOssz->setCurrentIndex(0);

  // Set after the mask and length, so that preparing the edit cannot start a search.
  meNaploszam->OnChange = [this] { meNaploszamChange(); };
  // Connected after both tabs exist: adding the first page and choosing index 0 must not run the
  // handler on half-built controls.
  connect(pgBizOssz, &QTabWidget::currentChanged, this, [this] { pgBizOsszChange(); });
  lvNaplok->OnDblClick = [this] { lvNaplokDblClick(); };
  // Last, because the module may use every control from here on.
  module->SetFrame(this);
}

TfraBizOssz::~TfraBizOssz() {
  if (fraBizOssz == this) fraBizOssz = nullptr;
}

void TfraBizOssz::meNaploszamChange() { module_->RestartSearchDelay(); }

// Compares the page, not its index, so reordering the tabs does no harm. On the period tab the
// focus is left alone.
void TfraBizOssz::pgBizOsszChange() {
  if (pgBizOssz->currentWidget() == tsBizOsszNap) meNaploszam->setFocus();
}

// Runs the same action the log tab was built with.
void TfraBizOssz::lvNaplokDblClick() { module_->aStartNap->Execute(); }
