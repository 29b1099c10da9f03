// Combo and list boxes with item numbers.
#include "Vcl/ComboBox.h"

#include <QCollator>
#include <QLineEdit>
#include <QLocale>

#include "Vcl/Actions.h"
#include "Vcl/Text.h"

namespace vcl {

namespace {
// Keeps item texts, their numbers and the selection in step for combo and list boxes. Both store
// the number in the item under this one role, so reading and writing must use the same value.
// Sorted boxes find the insertion place with SortsBefore(), which rests on one shared Hungarian
// collator. In the combo box, OnChange hangs on signals that Qt sends for user input only, so
// selecting or setting text from code stays silent.
constexpr int kObjectRole = Qt::UserRole + 1;
}

// The collator is built once, on the first call. Texts differing only in case compare as 0, such
// as "Alma" and "alma".
int CompareHungarian(const std::string& a, const std::string& b) {
  static const QCollator collator = [] {
    QCollator c{QLocale(QLocale::Hungarian, QLocale::Hungary)};
    c.setCaseSensitivity(Qt::CaseInsensitive);
    return c;
  }();
  return collator.compare(ToQt(a), ToQt(b));
}

bool SortsBefore(const std::string& a, const std::string& b) { return CompareHungarian(a, b) < 0; }

TComboBox::TComboBox(QWidget* parent, const std::string& name) : QComboBox(parent) {
  setObjectName(ToQt(name));
  // Otherwise Return in an editable box would add the typed text to the list.
  setInsertPolicy(QComboBox::NoInsert);
  SetStyle(csDropDown);
  connect(this, QOverload<int>::of(&QComboBox::activated), this, [this] {
    if (OnChange) GuardedRun(OnChange);
  });
}

void TComboBox::SetStyle(TComboBoxStyle style) {
  style_ = style;
  const int index = currentIndex();
  setEditable(style == csDropDown);
  // A switch to editable brings a new line edit, which needs its own connection; the same edit
  // connected twice would run OnChange twice per key.
  if (QLineEdit* edit = lineEdit(); edit && edit != connectedEdit_) {
    connectedEdit_ = edit;
    connect(edit, &QLineEdit::textEdited, this, [this] {
      if (OnChange) GuardedRun(OnChange);
    });
  }
  SetItemIndex(index);
}

void TComboBox::SetSorted(bool sorted) {
  sorted_ = sorted;
  if (!sorted) return;
  // Re-add the items in order.
  std::vector<std::pair<std::string, int32_t>> items;
  for (int i = 0; i < count(); ++i) items.emplace_back(ItemText(i), ItemObject(i));
  // Remembered by text, as the index no longer fits after sorting.
  const std::string selected = currentIndex() >= 0 ? ItemText(currentIndex()) : std::string();
  const bool had = currentIndex() >= 0;
  ClearItems();
  for (const auto& [text, object] : items) AddItem(text, object);
  if (had) SetItemIndex(findText(ToQt(selected), Qt::MatchExactly));
}

std::string TComboBox::ItemText(int index) const { return FromQt(itemText(index)); }

void TComboBox::SetItemText(int index, const std::string& text) { setItemText(index, ToQt(text)); }

// An item without a number answers 0.
int32_t TComboBox::ItemObject(int index) const { return itemData(index, kObjectRole).toInt(); }

int TComboBox::AddItem(const std::string& text, int32_t object) {
  int at = count();
  if (sorted_) {
    // Passes items that sort before or equal to the new text, so equals keep their order of
    // adding: "barack" into "alma", "körte" lands at 1.
    at = 0;
    while (at < count() && !SortsBefore(text, ItemText(at))) ++at;
  }
  const int selected = currentIndex();
  insertItem(at, ToQt(text));
  setItemData(at, object, kObjectRole);
  // Inserting before the selection must not change which item is selected; an editable box
  // must not pick the first item by itself.
  setCurrentIndex(selected < 0 ? -1 : (at <= selected ? selected + 1 : selected));
  if (selected < 0 && lineEdit()) lineEdit()->clear();
  return at;
}

void TComboBox::ClearItems() { clear(); }

void TComboBox::SetItemIndex(int index) {
  // An index outside the list means no selection: with three items, 3 becomes -1.
  setCurrentIndex(index >= 0 && index < count() ? index : -1);
  if (currentIndex() < 0 && lineEdit()) lineEdit()->clear();
}

std::string TComboBox::Text() const { return FromQt(currentText()); }

// An editable box takes any text, in the list or not; a list-only box selects the exact match or,
// failing that, nothing.
void TComboBox::SetText(const std::string& text) {
  if (lineEdit()) {
    lineEdit()->setText(ToQt(text));
  } else {
    SetItemIndex(findText(ToQt(text), Qt::MatchExactly));
  }
}

// An empty prefix matches the first item, if there is one.
int TComboBox::FindPrefix(const std::string& prefix) const {
  const QString p = ToQt(prefix);
  for (int i = 0; i < count(); ++i) {
    if (itemText(i).startsWith(p, Qt::CaseInsensitive)) return i;
  }
  return -1;
}

TListBox::TListBox(QWidget* parent, const std::string& name) : QListWidget(parent) { setObjectName(ToQt(name)); }

std::string TListBox::ItemText(int index) const {
  const QListWidgetItem* it = item(index);
  // item() gives null for an index outside the list, which then reads as an empty text.
  return it ? FromQt(it->text()) : std::string();
}

void TListBox::SetItemText(int index, const std::string& text) {
  if (QListWidgetItem* it = item(index)) it->setText(ToQt(text));
}

int32_t TListBox::ItemObject(int index) const {
  const QListWidgetItem* it = item(index);
  return it ? it->data(kObjectRole).toInt() : 0;
}

int TListBox::AddItem(const std::string& text, int32_t object) {
  int at = count();
  if (sorted_) {
    at = 0;
    while (at < count() && !SortsBefore(text, ItemText(at))) ++at;
  }
  // Made without a parent, since one made with the list would be appended at its end; insertItem()
  // places it and hands it to the list.
  auto* it = new QListWidgetItem(ToQt(text));
  it->setData(kObjectRole, object);
  insertItem(at, it);
  return at;
}

void TListBox::SetItemIndex(int index) { setCurrentRow(index >= 0 && index < count() ? index : -1); }

}  // namespace vcl
