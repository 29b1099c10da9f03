// The controls the certificate pages build alike, in the station's manner: blue value labels,
// masked edits with the station's error text, drop-down lists, read-only edits, groups of captioned
// rows, the site-and-owner group, the subjective-check list and the technology group with the OBD
// panel, the grid, the qualification, the issuer, the plaque colour and the save button.
#pragma once

#include <initializer_list>
#include <utility>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;
class QelCustomMaskEdit;
class TdmShared;

namespace vcl {
class TAction;
class TComboBox;
class TEdit;
class TListView;
class TStringGrid;
}  // namespace vcl

namespace page_controls {

QLabel* ValueLabel(QWidget* parent, const char* name, bool wrap = false);
QelCustomMaskEdit* MaskedEdit(QWidget* parent, const char* name, const char* mask, int maxLength);
vcl::TComboBox* ListCombo(QWidget* parent, const char* name, bool sorted);
vcl::TEdit* ReadOnlyEdit(QWidget* parent, const char* name);
QLabel* Caption(QWidget* parent, const char* text);

// A group of rows, each a caption and its control.
QGroupBox* RowsGroup(QWidget* parent, const char* name, const char* title,
                     std::initializer_list<std::pair<const char*, QWidget*>> rows);
// "A felülvizsgáló hely és a tulajdonos vagy üzembentartó adatai" with its four labels.
QGroupBox* SiteOwnerGroup(QWidget* parent, const char* name, QLabel*& site, QLabel*& siteAddress, QLabel*& owner,
                          QLabel*& ownerAddress);
// "Szubjektív vizsgálat": the list in table order with its evaluation images.
QGroupBox* SubjectiveGroup(QWidget* parent, const char* name, TdmShared* shared, vcl::TListView*& list);

struct TechnologyControls {
  QWidget* pOBD = nullptr;
  QCheckBox* cbOBD = nullptr;
  vcl::TStringGrid* sgTechnikaiAdatok = nullptr;
  vcl::TComboBox* cbFelulvizsgalatMinositese = nullptr;
  vcl::TEdit* ebFelulvizsgalatVegzo = nullptr;
  QPushButton* issuerButton = nullptr;
  vcl::TComboBox* cbPlakettSzin = nullptr;
  QPushButton* bibMent = nullptr;
};
// "A felülvizsgálati technológiai adatok": the OBD panel (hidden) over the grid, then the
// qualification, the issuer with the button of its search, and the plaque colour with the button
// of the save.
QGroupBox* TechnologyGroup(QWidget* parent, const char* name, const char* issuerButtonName, vcl::TAction* issuerSearch,
                           vcl::TAction* save, TechnologyControls& out);

}  // namespace page_controls
