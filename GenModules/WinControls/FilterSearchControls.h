// The window parts of the search dialogs that filter a grid by a typed text (the vehicle searches
// of the station and of the instrument library, the employee search): the filter row, the grid
// and the button row. Each dialog keeps its own search, columns and answers.
#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;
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

// Runs a typed search under the wait cursor: a vcl::Exception goes to the application's box, a lost
// connection to the guard's report, any other failure to a "Hiba" box over `parent` (its text, or
// "Ismeretlen hiba!"). False when the search failed.
bool RunSearchBusy(QWidget* parent, const std::function<void()>& search);

// The vehicle searches of the station and of the instrument library: the window ("Gépjarmű
// keresés", a title bar without buttons, 580 wide, at least 300 high, `height` at the start), the
// filter search around "gGepjarmu" with three 180-wide columns, the filter focused whenever it
// shows, and a preparation that may ask it to close: exec then answers Rejected without showing.
class VehicleSearchDialog : public QDialog, public FilterSearchControls {
public:
  int exec() override;

  vcl::TStringGrid* gGepjarmu;

protected:
  VehicleSearchDialog(QWidget* owner, int height, int panelHeight);
  void showEvent(QShowEvent* event) override;

  bool closeAsked_ = false;
};

}  // namespace wincontrols
