// Small helpers between the library's types and window controls: saving, disabling and restoring
// the Enabled state of an action list's actions, and keeping combo and list boxes whose items carry
// a number beside their text in step with a map from number to text. The value -1 is held as -2
// in an item (so that it never looks like the list's "no item"), and -2 reads back as -1.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "Vcl/Actions.h"

namespace vcl {
class TComboBox;
class TCustomListControl;
}  // namespace vcl

using ItemMap = std::map<int32_t, std::string>;

// Inserts every action of the list with its Enabled flag, in list order; an action already in the
// map keeps its earlier flag (the caller empties the map before saving).
void SaveActionStates(const vcl::TActionList& actions, vcl::ActionStateMap& states);
void DisableActions(const vcl::ActionStateMap& states);
void RestoreActionStates(const vcl::ActionStateMap& states);

// Refills the control from the map in ascending order of the numbers and selects the number that
// was selected before, when it is still there.
void FillListControl(const ItemMap& items, vcl::TCustomListControl* control, bool clear);
void AddListItem(int32_t value, const std::string& text, vcl::TCustomListControl* control);
// Gives the text to every item of the number; true when at least one matched.
bool SetComboItemText(int32_t value, const std::string& text, vcl::TComboBox* combo);
// Selects the first item of the number; no selection and false when there is none.
bool SelectItemByValue(vcl::TCustomListControl* control, int32_t value);
// The number of the selected item; -1 when nothing is selected.
int32_t GetSelectedValue(const vcl::TCustomListControl* control);
