// The log summary page's controls, handed to its module: typing restarts the search's delay, a
// double click on the list prints the chosen log.
#include "fra_NapiOSSZ.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

#include "SummaryFrame.h"
#include "Vcl/ListView.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "Vcl/Text.h"
#include "dm_NapiOSSZ.h"

TfraNapiOSSZ* fraNapiOSSZ = nullptr;

TfraNapiOSSZ::TfraNapiOSSZ(QWidget* owner, TdmNapiOSSZ* module)
    : SummaryPageFrame(owner, "fraNapiOSSZ", 3200, module->aCancel, module->aStart, "Naplók") {
  if (fraNapiOSSZ == nullptr) fraNapiOSSZ = this;
  tbSep->hide();

  Label1 = new QLabel(vcl::ToQt("Naplószám:"), GroupBox1);
  Label1->setObjectName("Label1");
  meNaploszam = new QelCustomMaskEdit(GroupBox1, "meNaploszam");
  meNaploszam->SetEditMask("l9999999999999;0;_");
  meNaploszam->SetCharCase(vcl::ecUpperCase);
  meNaploszam->SetMaxLength(14);
  meNaploszam->QelErrorText = "A megadott adat nem megfelelő!";
  meNaploszam->setMinimumWidth(150);
  parts_.parameters->addWidget(Label1, 0, 0);
  parts_.parameters->addWidget(meNaploszam, 0, 1);

  lvNaplok = new vcl::TListView(this, "lvNaplok");
  lvNaplok->AddColumn("Naplószám", 150);
  // The database's order, ascending log number, not the list's own.
  lvNaplok->SetSorted(false);
  lvNaplok->SetMultiSelect(false);
  // The chosen log stays marked while the focus is elsewhere.
  QPalette palette = lvNaplok->palette();
  palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   palette.color(QPalette::Active, QPalette::HighlightedText));
  lvNaplok->setPalette(palette);
  summaries::AddPageBody(this, lvNaplok);

  module->SetControls(meNaploszam, lvNaplok);
  meNaploszam->OnChange = [module] { module->meNaploszamChange(); };
  lvNaplok->OnDblClick = [module] { module->lvNaplokDblClick(); };
}

TfraNapiOSSZ::~TfraNapiOSSZ() {
  if (fraNapiOSSZ == this) fraNapiOSSZ = nullptr;
}
