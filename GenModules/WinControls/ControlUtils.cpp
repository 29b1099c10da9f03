// Action states and numbered list items.
#include "WinControls/ControlUtils.h"

#include "Vcl/ComboBox.h"

namespace {

// Numbers pass through this on the way into an item and before each comparison with one, so a
// search for -1 looks for the -2 that AddListItem stored; 7 stays 7 both ways.
int32_t Stored(int32_t value) { return value == -1 ? -2 : value; }
int32_t ReadBack(int32_t stored) { return stored == -2 ? -1 : stored; }

}  // namespace

void SaveActionStates(const vcl::TActionList& actions, vcl::ActionStateMap& states) {
  for (vcl::TAction* a : actions.AllActions()) states.emplace(a, a->Enabled());
}

// Walks the saved map, not the action list, so SaveActionStates has to run first. The saved flags
// stay untouched for RestoreActionStates, and the map holds plain pointers, so the actions must
// outlive it.
void DisableActions(const vcl::ActionStateMap& states) {
  for (const auto& [action, enabled] : states) action->SetEnabled(false);
}

void RestoreActionStates(const vcl::ActionStateMap& states) {
  for (const auto& [action, enabled] : states) action->SetEnabled(enabled);
}

void FillListControl(const ItemMap& items, vcl::TCustomListControl* control, bool clear) {
  if (!control) return;
  // Read before the clearing, since ClearItems takes away the item that carries the number.
  const int32_t selected = GetSelectedValue(control);
  if (clear) control->ClearItems();
  for (const auto& [value, text] : items) AddListItem(value, text, control);
  if (selected != -1) {
    SelectItemByValue(control, selected);
  } else {
    control->SetItemIndex(-1);
  }
}

void AddListItem(int32_t value, const std::string& text, vcl::TCustomListControl* control) {
  if (control) control->AddItem(text, Stored(value));
}

bool SetComboItemText(int32_t value, const std::string& text, vcl::TComboBox* combo) {
  if (!combo) return false;
  bool found = false;
  for (int i = 0; i < combo->ItemCount(); ++i) {
    if (combo->ItemObject(i) != Stored(value)) continue;
    // The loop goes on after a match, because several items may carry the same number.
    found = true;
    combo->SetItemText(i, text);
    if (i == combo->ItemIndex()) {
      // Selecting again makes the shown text follow.
      combo->SetItemIndex(-1);
      combo->SetItemIndex(i);
    }
  }
  return found;
}

bool SelectItemByValue(vcl::TCustomListControl* control, int32_t value) {
  if (!control) return false;
  for (int i = 0; i < control->ItemCount(); ++i) {
    if (control->ItemObject(i) == Stored(value)) {
      control->SetItemIndex(i);
      auto* combo = dynamic_cast<vcl::TComboBox*>(control);
      // In the csDropDown style the text can differ from the chosen item's, so it is compared and
      // brought into line here.
      if (combo && combo->Style() == vcl::csDropDown && combo->Text() != combo->ItemText(i)) {
        combo->SetText(combo->ItemText(i));
      }
      return true;
    }
  }
  // No match drops the earlier selection too.
  control->SetItemIndex(-1);
  return false;
}

int32_t GetSelectedValue(const vcl::TCustomListControl* control) {
  if (!control) return -1;
  const int index = control->ItemIndex();
  return index < 0 ? -1 : ReadBack(control->ItemObject(index));
}
