// The company-data page: controls built in one place; tab changes refused while editing.
#include "TfrCegadatok.h"

#include <initializer_list>

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QSignalBlocker>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "Vcl/Actions.h"
#include "Vcl/Help.h"
#include "Vcl/Text.h"
#include "WinControls/Named.h"

using masterdata::Text;

// Builds the company-data page and keeps it in step with the data module that the page creates.
// The module announces by signal that partner data, rights, print settings, the edit mode or the
// whole page have changed, and the handlers read its buffers and refill the controls. In the other
// direction, a tab click first asks the module for leave, then SetUpTab swaps the panels and
// SelectTab tells the module. shownTab_ is the state they share: it holds the tab last set up,
// which decides the panel that edit mode acts on and the place a refused click returns to.
TfrCegadatok* frCegadatok = nullptr;

namespace {

using wincontrols::Named;

QLineEdit* CegShowEdit(QWidget* parent, const char* name, int maxLength) {
  auto* edit = Named(new QLineEdit(parent), name);
  // A length of 0 leaves QLineEdit's default limit in place, as for the address fields. A positive
  // one also cuts text set by code: eNev keeps the first 80 characters of a longer name.
  if (maxLength > 0) edit->setMaxLength(maxLength);
  edit->setReadOnly(true);
  // SwitchPanel flips the read-only flag and the colour of line edits but not this disabled state,
  // so these fields stay closed to typing whichever mode is switched on.
  edit->setEnabled(false);
  edit->setBackgroundRole(QPalette::Button);
  return edit;
}

QLabel* CegCaption(const char* text, QWidget* parent) { return new QLabel(vcl::ToQt(text), parent); }

// One row of a group's field table. `edit` is the address of the frame's member, so that
// CegFieldGroup can create the widget and store it in the frame in one step.
struct CegField {
  QLineEdit** edit;
  const char* name;
  int maxLength;
  const char* caption;
};

// A titled group of read-only fields, each made first and then captioned in a row of its own.
QGroupBox* CegFieldGroup(QWidget* parent, const char* name, const char* title, std::initializer_list<CegField> fields) {
  auto* group = Named(new QGroupBox(vcl::ToQt(title), parent), name);
  auto* form = new QFormLayout(group);
  for (const CegField& field : fields) *field.edit = CegShowEdit(group, field.name, field.maxLength);
  for (const CegField& field : fields) form->addRow(CegCaption(field.caption, group), *field.edit);
  return group;
}

}  // namespace

TfrCegadatok::TfrCegadatok(QWidget* owner, TdmShared* shared) : QWidget(owner), dm_(new TdmCegadatok(shared, this)) {
  setObjectName("frCegadatok");
  // The first page made becomes the program-wide one; a second page leaves the pointer alone, and
  // the destructor clears it only for the page it names.
  if (frCegadatok == nullptr) frCegadatok = this;
  BuildControls();
  connect(dm_.data(), &TdmCegadatok::partnerShown, this, [this] {
    ShowPartnerFields();
    ShowAddressFields();
  });
  connect(dm_.data(), &TdmCegadatok::rightsLoaded, this, &TfrCegadatok::ShowRights);
  connect(dm_.data(), &TdmCegadatok::printInfoLoaded, this, &TfrCegadatok::ShowPrintInfo);
  // The panel is chosen when the signal arrives, so shownTab_ must still name the tab whose edit
  // mode is changing.
  connect(dm_.data(), &TdmCegadatok::editModeChanged, this,
          [this](bool on) { SwitchPanel(shownTab_ == TdmCegadatok::tabPrint ? pnlPrinter : pnlCegadatok, on); });
  connect(dm_.data(), &TdmCegadatok::pageReset, this, &TfrCegadatok::ResetTabs);
  connect(tcCegadatok, &QTabBar::currentChanged, this, [this](int index) {
    // QTabBar reports -1 when it has no current tab, and the tab already shown needs no second
    // set-up.
    if (index < 0 || index == shownTab_) return;
    vcl::GuardedRun([this] {
      // The bar has already moved when currentChanged arrives, so a refusal must move it back.
      // With shownTab_ at 2 and a click on tab 0, the bar stands at 0 here and is returned to 2,
      // with signals blocked so that the return is not announced as another change.
      if (!tcCegadatokChanging()) {
        const QSignalBlocker block(tcCegadatok);
        tcCegadatok->setCurrentIndex(shownTab_);
        return;
      }
      tcCegadatokChange();
    });
  });
  // Uses clicked, which setCheckState does not emit, so ShowPrintInfo can load a value without
  // writing it back to the module.
  connect(cbPrintDiffPage, &QCheckBox::clicked, this, [this](bool checked) {
    // The grayed state only shows that nothing is stored; the user chooses yes or no.
    cbPrintDiffPage->setTristate(false);
    // A click on the grayed box moves it on to checked, so the first choice stores psChecked and
    // the next click psUnchecked.
    cbPrintDiffPage->setChecked(checked);
    dm_->SetPrintState(checked ? TdmCegadatok::psChecked : TdmCegadatok::psUnchecked);
  });
  // The check box is created enabled; it is locked here until editModeChanged opens the panel.
  SwitchPanel(pnlPrinter, false);
}

TfrCegadatok::~TfrCegadatok() {
  if (frCegadatok == this) frCegadatok = nullptr;
}

void TfrCegadatok::BuildControls() {
  vcl::SetHelpContext(this, 1800);
  vcl::SetHelpKeyword(this, "html\\Cegadat.htm");
  auto* main = new QVBoxLayout(this);

  tcCegadatok = Named(new QTabBar(this), "tcCegadatok");
  main->addWidget(tcCegadatok);

  ToolBar1 = Named(new QWidget(this), "ToolBar1");
  auto* bar = new QHBoxLayout(ToolBar1);
  bar->setContentsMargins(0, 0, 0, 0);
  const auto button = [this, bar](const char* name, vcl::TAction* action) {
    auto* b = Named(new QToolButton(ToolBar1), name);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->addWidget(b);
    vcl::LinkButton(b, action);
    return b;
  };
  // The actions belong to the module, which is why dm_ is made in the initializer list, before
  // BuildControls runs.
  tobEdit = button("tobEdit", dm_->DataSetEdit1);
  tobCancel = button("tobCancel", dm_->DataSetCancel1);
  tobPost = button("tobPost", dm_->DataSetPost1);
  bar->addStretch();
  main->addWidget(ToolBar1);

  pnlCegadatok = Named(new QWidget(this), "pnlCegadatok");
  auto* partner = new QVBoxLayout(pnlCegadatok);
  gbAdatok = CegFieldGroup(pnlCegadatok, "gbAdatok", "Adatok",
                           {{&eNev, "eNev", 80, "Név"},
                            {&eAzonosito, "eAzonosito", 15, "Azonosító"},
                            {&ePFSZam, "ePFSZam", 30, "Pénzforgalmi szám"},
                            {&eAdoszam, "eAdoszam", 30, "Adószám"}});
  partner->addWidget(gbAdatok);
  gbElerhetoseg = CegFieldGroup(pnlCegadatok, "gbElerhetoseg", "Elérhetőség",
                                {{&eIrszam, "eIrszam", 0, "Ir.szám"},
                                 {&eTelepules, "eTelepules", 0, "Település"},
                                 {&eKozter, "eKozter", 0, "Közterület"},
                                 {&eHazszam, "eHazszam", 0, "Házszám"}});
  partner->addWidget(gbElerhetoseg);
  frJogok = Named(new QGroupBox(vcl::ToQt("Jogok"), pnlCegadatok), "frJogok");
  auto* rights = new QVBoxLayout(frJogok);
  sgrJogok = Named(new QListWidget(frJogok), "sgrJogok");
  sgrJogok->setEditTriggers(QAbstractItemView::NoEditTriggers);
  sgrJogok->setSelectionBehavior(QAbstractItemView::SelectRows);
  rights->addWidget(sgrJogok);
  partner->addWidget(frJogok);
  lblFigyelem =
      Named(CegCaption("A felülvizsgálóhely adatait csak a Közlekedési Felügyelet módosíthatja!", pnlCegadatok),
            "lblFigyelem");
  partner->addWidget(lblFigyelem);
  main->addWidget(pnlCegadatok, 1);

  pnlPrinter = Named(new QWidget(this), "pnlPrinter");
  auto* print = new QVBoxLayout(pnlPrinter);
  gbBizPrint = Named(new QGroupBox(vcl::ToQt("Pénztár bizonylat"), pnlPrinter), "gbBizPrint");
  auto* receipt = new QVBoxLayout(gbBizPrint);
  cbPrintDiffPage = Named(new QCheckBox(vcl::ToQt("Minden példány külön lapra"), gbBizPrint), "cbPrintDiffPage");
  receipt->addWidget(cbPrintDiffPage);
  print->addWidget(gbBizPrint);
  print->addStretch();
  // Both panels have stretch 1, and a layout gives no room to a hidden widget, so the one SetUpTab
  // shows takes all the spare height.
  main->addWidget(pnlPrinter, 1);
}

void TfrCegadatok::ResetTabs() {
  {
    // Removing and adding tabs changes the current index; unblocked, each step could run the tab
    // handler on a half-built bar.
    const QSignalBlocker block(tcCegadatok);
    while (tcCegadatok->count() > 0) tcCegadatok->removeTab(0);
    // The position of a title is its tab number, which SetUpTab compares with the module's tab
    // constants, so the order must match them.
    for (const char* title : {"Felülvizsgálóhely", "Telephely", "Nyomtatások"}) tcCegadatok->addTab(vcl::ToQt(title));
    tcCegadatok->setCurrentIndex(0);
  }
  // Called directly because the blocked signals did not reach the handler. SelectTab is left out:
  // the reset came from the module.
  SetUpTab(0);
}

void TfrCegadatok::SetUpTab(int tab) {
  // Stored first, because UpdateActionVisibility reads it.
  shownTab_ = tab;
  pnlCegadatok->setVisible(tab != TdmCegadatok::tabPrint);
  pnlPrinter->setVisible(tab == TdmCegadatok::tabPrint);
  UpdateActionVisibility();
  frJogok->setVisible(tab == TdmCegadatok::tabSite);
}

bool TfrCegadatok::tcCegadatokChanging() const { return dm_->CanChangeTab(); }

void TfrCegadatok::tcCegadatokChange() {
  const int tab = tcCegadatok->currentIndex();
  // The page is set up before the module is told, so a signal raised during SelectTab finds the
  // new shownTab_.
  SetUpTab(tab);
  dm_->SelectTab(tab);
}

void TfrCegadatok::UpdateActionVisibility() {
  const bool print = shownTab_ == TdmCegadatok::tabPrint;
  for (vcl::TAction* a : {dm_->DataSetEdit1, dm_->DataSetCancel1, dm_->DataSetPost1}) a->SetVisible(print);
}

void TfrCegadatok::ShowPartnerFields() {
  const masterdata::Partner& p = dm_->PartnerBuffer();
  eNev->setText(vcl::ToQt(Text(p.PAR_NEV)));
  eAzonosito->setText(vcl::ToQt(Text(p.PAR_AZONOSITO)));
  ePFSZam->setText(vcl::ToQt(Text(p.PAR_PENZFORGSZ)));
  eAdoszam->setText(vcl::ToQt(Text(p.PAR_ADOSZAM)));
}

void TfrCegadatok::ShowAddressFields() {
  const masterdata::Cimek& a = dm_->AddressBuffer();
  eIrszam->setText(vcl::ToQt(Text(a.CIM_IRSZAM)));
  eTelepules->setText(vcl::ToQt(Text(a.CIM_TELEPULES)));
  eKozter->setText(vcl::ToQt(Text(a.CIM_KOZTER)));
  eHazszam->setText(vcl::ToQt(Text(a.CIM_HAZSZAM)));
}

void TfrCegadatok::ShowRights() {
  sgrJogok->clear();
  for (const TdmCegadatok::RightItem& item : dm_->Rights()) {
    // Passing the list as parent appends the row and gives the list ownership; clear() deletes the
    // rows of the previous load.
    auto* row = new QListWidgetItem(dm_->imlJogok->GetIcon(item.image), vcl::ToQt(item.caption), sgrJogok);
    row->setData(Qt::UserRole, item.image);
  }
}

void TfrCegadatok::ShowPrintInfo() {
  switch (dm_->GetPrintState()) {
    case TdmCegadatok::psGrayed:
      cbPrintDiffPage->setTristate(true);
      cbPrintDiffPage->setCheckState(Qt::PartiallyChecked);
      break;
    case TdmCegadatok::psChecked:
      cbPrintDiffPage->setTristate(false);
      cbPrintDiffPage->setCheckState(Qt::Checked);
      break;
    case TdmCegadatok::psUnchecked:
      // setCheckState alone would leave an earlier tristate on, and the user's clicks would then
      // pass through the grayed state again.
      cbPrintDiffPage->setTristate(false);
      cbPrintDiffPage->setCheckState(Qt::Unchecked);
      break;
  }
}

void TfrCegadatok::SwitchPanel(QWidget* panel, bool on) {
  // findChildren searches at every depth, so controls inside group boxes are reached too. For
  // pnlPrinter that means gbBizPrint and the check box in it; labels match no branch and keep
  // their state.
  for (QWidget* w : panel->findChildren<QWidget*>()) {
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      edit->setReadOnly(!on);
      edit->setBackgroundRole(on ? QPalette::Base : QPalette::Button);
    } else if (qobject_cast<QGroupBox*>(w) || qobject_cast<QCheckBox*>(w) || qobject_cast<QListWidget*>(w)) {
      w->setEnabled(on);
    }
  }
}
