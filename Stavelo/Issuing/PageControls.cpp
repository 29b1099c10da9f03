// The certificate pages' common controls and groups.
#include "PageControls.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "TdmShared.h"
#include "Vcl/Actions.h"
#include "Vcl/ComboBox.h"
#include "Vcl/ListView.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"

namespace page_controls {

// Makes the single controls and the titled groups that certificate pages are assembled from.
// Groups build on the small makers for labels, captions, combos and read-only edits, and hand
// their controls back through reference parameters or a struct, so a page can read and bind them
// only after the call. Qt parents own every widget; the returned pointers are for use, not for
// deleting.
QLabel* ValueLabel(QWidget* parent, const char* name, bool wrap) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setStyleSheet("color: blue;");
  label->setWordWrap(wrap);
  return label;
}

// A maxLength of 0 or less leaves the edit's own length limit untouched.
QelCustomMaskEdit* MaskedEdit(QWidget* parent, const char* name, const char* mask, int maxLength) {
  auto* edit = new QelCustomMaskEdit(parent, name);
  edit->SetEditMask(mask);
  if (maxLength > 0) edit->SetMaxLength(maxLength);
  edit->QelErrorText = "A megadott adat nem megfelelő!";
  return edit;
}

vcl::TComboBox* ListCombo(QWidget* parent, const char* name, bool sorted) {
  auto* combo = new vcl::TComboBox(parent, name);
  combo->SetStyle(vcl::csDropDownList);
  combo->SetSorted(sorted);
  return combo;
}

vcl::TEdit* ReadOnlyEdit(QWidget* parent, const char* name) {
  auto* edit = new vcl::TEdit(parent, name);
  edit->SetReadOnly(true);
  // Tab passes over the field, yet a click still focuses it, so its text can be selected and
  // copied.
  edit->setFocusPolicy(Qt::ClickFocus);
  return edit;
}

QLabel* Caption(QWidget* parent, const char* text) { return new QLabel(vcl::ToQt(text), parent); }

// Each pair becomes one grid line: the second pair puts its caption at row 1, column 0 and its
// control at row 1, column 1. The layout reparents the controls to the group, so they are
// destroyed with it whatever parent they were made with.
QGroupBox* RowsGroup(QWidget* parent, const char* name, const char* title,
                     std::initializer_list<std::pair<const char*, QWidget*>> rows) {
  auto* group = new QGroupBox(vcl::ToQt(title), parent);
  group->setObjectName(name);
  auto* grid = new QGridLayout(group);
  int row = 0;
  for (const auto& [text, control] : rows) {
    grid->addWidget(Caption(group, text), row, 0);
    // The row advances only here, after the caption has used the same number.
    grid->addWidget(control, row++, 1);
  }
  grid->setColumnStretch(1, 1);
  return group;
}

QGroupBox* SiteOwnerGroup(QWidget* parent, const char* name, QLabel*& site, QLabel*& siteAddress, QLabel*& owner,
                          QLabel*& ownerAddress) {
  auto* group = new QGroupBox(vcl::ToQt("A felülvizsgáló hely és a tulajdonos vagy üzembentartó adatai"), parent);
  group->setObjectName(name);
  auto* grid = new QGridLayout(group);
  site = ValueLabel(group, "lFHNeve");
  siteAddress = ValueLabel(group, "lFHCime");
  owner = ValueLabel(group, "lTULNeve");
  ownerAddress = ValueLabel(group, "lTULCime");
  grid->addWidget(Caption(group, "A kijelöltt felülvizsgáló hely neve:"), 0, 0);
  grid->addWidget(site, 0, 1);
  grid->addWidget(Caption(group, "Címe:"), 0, 2);
  grid->addWidget(siteAddress, 0, 3);
  grid->addWidget(Caption(group, "Tulajdonos v. üzembentartó neve:"), 1, 0);
  grid->addWidget(owner, 1, 1);
  grid->addWidget(Caption(group, "Címe:"), 1, 2);
  grid->addWidget(ownerAddress, 1, 3);
  // Both value columns share the spare width equally, while the caption columns keep to their
  // text.
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  return group;
}

// Without the shared module the list is still built, only without its small images.
QGroupBox* SubjectiveGroup(QWidget* parent, const char* name, TdmShared* shared, vcl::TListView*& list) {
  auto* group = new QGroupBox(vcl::ToQt("Szubjektív vizsgálat"), parent);
  group->setObjectName(name);
  auto* layout = new QVBoxLayout(group);
  list = new vcl::TListView(group, "lvSzemrevetelezes");
  if (shared != nullptr) list->SetSmallImages(shared->ilLogicalButtons);
  // The items keep the order of their table.
  list->SetSorted(false);
  list->AddColumn("Szemrevételezéses ellenőzés", 400);
  list->AddColumn("Értékelés", 120);
  list->SetFixedColumnWidth(1, 120);
  layout->addWidget(list);
  return group;
}

// Fills the struct with the grid, the OBD box, the qualification, issuer and plaque controls and
// two buttons. The caller chooses the issuer button's object name and the actions behind both
// buttons, so pages can differ there while the layout stays the same.
QGroupBox* TechnologyGroup(QWidget* parent, const char* name, const char* issuerButtonName, vcl::TAction* issuerSearch,
                           vcl::TAction* save, TechnologyControls& c) {
  auto* group = new QGroupBox(vcl::ToQt("A felülvizsgálati technológiai adatok"), parent);
  group->setObjectName(name);
  auto* grid = new QGridLayout(group);
  c.pOBD = new QWidget(group);
  c.pOBD->setObjectName("pOBD");
  auto* obd = new QHBoxLayout(c.pOBD);
  obd->setContentsMargins(0, 0, 0, 0);
  c.cbOBD = new QCheckBox(vcl::ToQt("OBD / EOBD"), c.pOBD);
  c.cbOBD->setObjectName("cbOBD");
  obd->addWidget(c.cbOBD);
  obd->addStretch();
  // The OBD panel starts hidden and its layout row takes no height until something shows it.
  c.pOBD->hide();
  c.sgTechnikaiAdatok = new vcl::TStringGrid(group, "sgTechnikaiAdatok");
  vcl::TStringGrid* sg = c.sgTechnikaiAdatok;
  // The flags are added to the grid's present options, so its defaults stay in force.
  sg->SetOptions(sg->Options() | vcl::goEditing | vcl::goAlwaysShowEditor | vcl::goTabs);
  // A placeholder size until the rows are built. CheckTechnicalData refuses a grid of fewer than 3
  // columns, so this one cannot pass as measured data.
  sg->SetColCount(1);
  sg->SetRowCount(2);
  c.cbFelulvizsgalatMinositese = ListCombo(group, "cbFelulvizsgalatMinositese", false);
  c.ebFelulvizsgalatVegzo = ReadOnlyEdit(group, "ebFelulvizsgalatVegzo");
  c.issuerButton = new QPushButton(group);
  c.issuerButton->setObjectName(issuerButtonName);
  vcl::LinkButton(c.issuerButton, issuerSearch);
  c.cbPlakettSzin = ListCombo(group, "cbPlakettSzin", false);
  c.bibMent = new QPushButton(group);
  c.bibMent->setObjectName("bibMent");
  vcl::LinkButton(c.bibMent, save);
  grid->addWidget(c.pOBD, 0, 0, 1, 4);
  grid->addWidget(sg, 1, 0, 1, 4);
  // Only the grid's row stretches, so extra height goes to the measurements and the lines below
  // keep their size.
  grid->setRowStretch(1, 1);
  grid->addWidget(Caption(group, "A felülvizsgálat minősítése:"), 2, 0);
  grid->addWidget(c.cbFelulvizsgalatMinositese, 2, 1);
  grid->addWidget(Caption(group, "A felülvizsgálatot végezte:"), 3, 0);
  grid->addWidget(c.ebFelulvizsgalatVegzo, 3, 1);
  grid->addWidget(c.issuerButton, 3, 2);
  grid->addWidget(Caption(group, "A plakett színe:"), 4, 0);
  grid->addWidget(c.cbPlakettSzin, 4, 1);
  grid->addWidget(c.bibMent, 4, 3);
  return group;
}

}  // namespace page_controls
