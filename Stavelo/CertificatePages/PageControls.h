// The controls the certificate pages build alike, in the station's manner: blue value labels,
// masked edits with the station's error text, drop-down lists, read-only edits, groups of captioned
// rows, the site-and-owner group, the subjective-check list and the technology group with the OBD
// panel, the grid, the qualification, the issuer, the plaque colour and the save button.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include <QtCore/qnamespace.h>

#include "Vcl/StringGrid.h"
#include "VehiclePanel.h"

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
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

// The page's toolbar "ToolBar1", focusable, its buttons in one row.
QWidget* ToolBar(QWidget* parent);
// A tool button of the action at the end of the toolbar's row; `minimumWidth` 0 keeps its own.
QToolButton* ToolButton(QWidget* toolBar, const char* name, vcl::TAction* action, int minimumWidth = 0);
// The toolbar's buttons "tb<action>" in order, a gap for each null, then the stretch.
void ToolButtons(QWidget* toolBar, std::initializer_list<vcl::TAction*> actions, int minimumWidth = 0);
// The page's body "sbPage" scrolling under the toolbar; the widget the groups go on.
QWidget* ScrollPage(QWidget* parent, QVBoxLayout* outer, QScrollArea*& scroll);

// The technical-data grid's handlers bound to the frame's members of the same names; a null
// member leaves its event to the frame.
template <typename Frame>
void BindGrid(Frame* frame, vcl::TStringGrid* grid, std::string (Frame::*mask)(int, int),
              void (Frame::*edited)(int, int, const std::string&), void (Frame::*select)(int, int),
              void (Frame::*exit)(), void (Frame::*key)(char&));

QLabel* ValueLabel(QWidget* parent, const char* name, bool wrap = false);
QelCustomMaskEdit* MaskedEdit(QWidget* parent, const char* name, const char* mask, int maxLength);
vcl::TComboBox* ListCombo(QWidget* parent, const char* name, bool sorted);
vcl::TEdit* ReadOnlyEdit(QWidget* parent, const char* name);
QLabel* Caption(QWidget* parent, const char* text);
// A caption in `column` of the grid's `row` and its control right of it.
void CaptionRow(QGridLayout* grid, QWidget* parent, int row, const char* caption, QWidget* control, int column = 0);

// How a page lays out the vehicle's identification.
struct IdentityLayout {
  bool wrap = true;                   // the type and the engine texts wrap
  bool odometerAfterChassis = false;  // "KM-számláló állás" right after the chassis number, else last but one
  bool typeCodeFirst = false;         // "Típus kódszám" before "Gyártmány kódszám"
  const char* engineCaption = "Motortípus azonosító jel (szám):";
  int yearMaxLength = 0;  // of the first-registration year; 0 none
  Qt::FocusPolicy yearFocus = Qt::ClickFocus;
  bool yearFrame = false;
};
// "Gépkocsi azonosítása": the identification's labels, the odometer and the read-only
// first-registration year of the panel.
QGroupBox* IdentityGroup(QWidget* parent, const char* name, const IdentityLayout& layout, VehiclePanel& panel);
// "Műszaki, környezetvédelmi és üzemeltetési adatok": kind, class, usage, the issue date and, where
// the page has one, the validity date; with the validity both dates read "__.__.__" until known.
QGroupBox* DataGroup(QWidget* parent, const char* name, VehiclePanel& panel, QLabel** valid,
                     const char* issuedCaption = "Kiállítás:", const char* validCaption = "Érvényes:");

// A group of rows, each a caption and its control.
QGroupBox* RowsGroup(QWidget* parent, const char* name, const char* title,
                     std::initializer_list<std::pair<const char*, QWidget*>> rows);
// "A felülvizsgáló hely és a tulajdonos vagy üzembentartó adatai" with its four labels.
QGroupBox* SiteOwnerGroup(QWidget* parent, const char* name, QLabel*& site, QLabel*& siteAddress, QLabel*& owner,
                          QLabel*& ownerAddress, const char* siteCaption = "A kijelöltt felülvizsgáló hely neve:");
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
// "Munkalap és igazolólapszám": the work sheet, the log, the proof sheet and the clerk with the
// button of its search.
QGroupBox* WorkGroup(QWidget* parent, const char* name, const char* clerkButtonName, vcl::TAction* clerkSearch,
                     QelCustomMaskEdit*& meMunkalapszam, vcl::TComboBox*& cbNaplo, vcl::TComboBox*& cbIgazololapSzam,
                     vcl::TEdit*& ebUgyintezo, QPushButton*& clerkButton);

// The hidden panel "pOBD" with its box "cbOBD".
QWidget* ObdPanel(QWidget* parent, QCheckBox*& box);
// The rows under the grid from `row` on: the qualification, the issuer with the button of its
// search, and the plaque colour with the button of the save.
void TechnologyRows(QWidget* group, QGridLayout* grid, int row, const char* issuerButtonName,
                    vcl::TAction* issuerSearch, vcl::TAction* save, TechnologyControls& out);
// "A felülvizsgálati technológiai adatok": the OBD panel (hidden) over the grid, then the
// qualification, the issuer with the button of its search, and the plaque colour with the button
// of the save.
QGroupBox* TechnologyGroup(QWidget* parent, const char* name, const char* issuerButtonName, vcl::TAction* issuerSearch,
                           vcl::TAction* save, TechnologyControls& out);
// The same group for a page without a scroll bar: the rows stand beside the grid, each caption
// over its control, and the grid is as high as its rows, so that every row shows.
QGroupBox* TechnologyGroupBeside(QWidget* parent, const char* name, const char* issuerButtonName,
                                 vcl::TAction* issuerSearch, vcl::TAction* save, TechnologyControls& out);

template <typename Frame>
void BindGrid(Frame* frame, vcl::TStringGrid* grid, std::string (Frame::*mask)(int, int),
              void (Frame::*edited)(int, int, const std::string&), void (Frame::*select)(int, int),
              void (Frame::*exit)(), void (Frame::*key)(char&)) {
  grid->OnGetEditMask = [frame, mask](int col, int row, std::string& text) { text = (frame->*mask)(col, row); };
  if (edited != nullptr)
    grid->OnSetEditText = [frame, edited](int col, int row, const std::string& text) {
      (frame->*edited)(col, row, text);
    };
  // The selection is never refused: a cell the page cannot read goes back to what it held.
  grid->OnSelectCell = [frame, select](int col, int row, bool&) { (frame->*select)(col, row); };
  grid->SetTypesNumbersFreely(true);
  grid->SetTypesLettersFreely(true);
  grid->OnExit = [frame, exit] { (frame->*exit)(); };
  if (key != nullptr) grid->OnKeyPress = [frame, key](char& k) { (frame->*key)(k); };
}

}  // namespace page_controls
