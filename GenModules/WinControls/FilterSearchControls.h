// The window parts of the search dialogs that filter a grid by a typed text (the vehicle searches
// of the station and of the instrument library, the employee search): the filter row, the grid
// and the button row. Each dialog keeps its own search, columns and answers.
#pragma once

class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace vcl {
class TStringGrid;
}  // namespace vcl

namespace wincontrols {

struct FilterSearchControls {
  QWidget* Panel1;
  QLabel* lbFilterName;
  QLineEdit* eFilter;
  QWidget* Panel2;
  QPushButton* bOk;
  QPushButton* bCancel;
};
// The filter row, the grid named `gridName` (`columns` columns, a title row, whole rows chosen,
// resizable columns) and the button row with "Rendben" (default, disabled) and "Mégse", laid
// out on `dialog`; the two rows `panelHeight` high (0: as their layout gives). Answers the grid.
vcl::TStringGrid* BuildFilterSearch(QDialog* dialog, FilterSearchControls& controls, const char* gridName, int columns,
                                    int panelHeight);

// Every data cell of the grid emptied, one empty data row left under the titles.
void EmptySearchGrid(vcl::TStringGrid* grid);

}  // namespace wincontrols
