// What the clerk sees as text in a test: a list's items top to bottom, and the texts of the
// message boxes recorded so far.
#pragma once

#include <string>
#include <vector>

#include "Vcl/ComboBox.h"
#include "Vcl/MessageBox.h"

namespace qeltest {

inline std::vector<std::string> ComboItems(const vcl::TComboBox* combo) {
  std::vector<std::string> items;
  for (int i = 0; i < combo->ItemCount(); ++i) items.push_back(combo->ItemText(i));
  return items;
}

// The boxes' texts in the order shown, the record kept.
inline std::vector<std::string> BoxTexts() {
  std::vector<std::string> texts;
  for (const vcl::MessageBoxRecord& r : vcl::MessageBoxService::Instance().Records()) texts.push_back(r.text);
  return texts;
}

// The same, the record emptied then.
inline std::vector<std::string> TakeBoxTexts() {
  std::vector<std::string> texts = BoxTexts();
  vcl::MessageBoxService::Instance().Reset();
  return texts;
}

}  // namespace qeltest
