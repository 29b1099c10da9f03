// The tool bar of the registry pages (clients, vehicles, employees) of the station and of the
// instrument library: one or two rows of raised buttons, each linked to a module's action. The
// pages choose which actions stand in which row and how wide the buttons are.
#pragma once

#include <initializer_list>

class QHBoxLayout;
class QToolButton;
class QWidget;

namespace vcl {
class TAction;
}  // namespace vcl

namespace wincontrols {

struct RegistryBar {
  QWidget* bar;
  QHBoxLayout* rows[2];
};
// The bar "ToolBar1" of `owner` with `rowCount` (1 or 2) rows and no margins.
RegistryBar BuildRegistryBar(QWidget* owner, int rowCount);
// A button added to `row`, text beside its picture, at least `width` wide, linked to `action`
// when there is one; named `name`, or "tb" and the action's name when `name` is null.
QToolButton* AddRegistryButton(const RegistryBar& bar, int row, vcl::TAction* action, int width,
                               const char* name = nullptr);

// `pixels` of room added to `row`.
void AddGap(const RegistryBar& bar, int row, int pixels);

// The module's four moves in the first row, then its five edit actions in `editRow`; in a single
// row the two groups stand `gap` pixels apart.
template <class Module>
void AddDatasetButtons(const RegistryBar& bar, const Module* dm, int editRow, int gap, int width) {
  for (vcl::TAction* a : {dm->DataSetFirst1, dm->DataSetPrior1, dm->DataSetNext1, dm->DataSetLast1})
    AddRegistryButton(bar, 0, a, width);
  if (editRow == 0) AddGap(bar, 0, gap);
  for (vcl::TAction* a :
       {dm->DataSetInsert1, dm->DataSetDelete1, dm->DataSetEdit1, dm->DataSetPost1, dm->DataSetCancel1})
    AddRegistryButton(bar, editRow, a, width);
}

}  // namespace wincontrols
