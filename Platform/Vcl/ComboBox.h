// Combo boxes and list boxes whose items carry a 32-bit number beside their text (the VCL's
// Items.Objects), with the VCL's item index (-1 for none), sorted lists in Hungarian order and a
// change event that only the user's choice raises.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>

namespace vcl {

// What the list helpers need of a combo box or a list box.
class TCustomListControl {
public:
  virtual ~TCustomListControl() = default;
  virtual int ItemCount() const = 0;
  virtual std::string ItemText(int index) const = 0;
  virtual void SetItemText(int index, const std::string& text) = 0;
  virtual int32_t ItemObject(int index) const = 0;
  // Appends (or, in a sorted list, inserts in order); answers the item's index.
  virtual int AddItem(const std::string& text, int32_t object) = 0;
  virtual void ClearItems() = 0;
  virtual int ItemIndex() const = 0;
  virtual void SetItemIndex(int index) = 0;
};

enum TComboBoxStyle { csDropDown, csDropDownList };

class TComboBox : public QComboBox, public TCustomListControl {
  Q_OBJECT
public:
  explicit TComboBox(QWidget* parent = nullptr, const std::string& name = {});

  void SetStyle(TComboBoxStyle style);
  TComboBoxStyle Style() const { return style_; }
  void SetSorted(bool sorted);
  bool Sorted() const { return sorted_; }
  void SetDropDownCount(int count) { setMaxVisibleItems(count); }

  int ItemCount() const override { return count(); }
  std::string ItemText(int index) const override;
  void SetItemText(int index, const std::string& text) override;
  int32_t ItemObject(int index) const override;
  int AddItem(const std::string& text, int32_t object = 0) override;
  void ClearItems() override;
  int ItemIndex() const override { return currentIndex(); }
  // Raises no change event.
  void SetItemIndex(int index) override;

  // The selected item's text, or the typed text of a csDropDown box.
  std::string Text() const;
  void SetText(const std::string& text);
  // The first item that begins with `prefix`, case ignored; -1 when none.
  int FindPrefix(const std::string& prefix) const;

  // The user chose an item or typed into the box.
  std::function<void()> OnChange;

private:
  TComboBoxStyle style_ = csDropDown;
  bool sorted_ = false;
  QPointer<QLineEdit> connectedEdit_;
};

class TListBox : public QListWidget, public TCustomListControl {
  Q_OBJECT
public:
  explicit TListBox(QWidget* parent = nullptr, const std::string& name = {});

  void SetSorted(bool sorted) { sorted_ = sorted; }
  int ItemCount() const override { return count(); }
  std::string ItemText(int index) const override;
  void SetItemText(int index, const std::string& text) override;
  int32_t ItemObject(int index) const override;
  int AddItem(const std::string& text, int32_t object = 0) override;
  void ClearItems() override { clear(); }
  int ItemIndex() const override { return currentRow(); }
  void SetItemIndex(int index) override;

private:
  bool sorted_ = false;
};

// Hungarian alphabetical order, case ignored: the order of sorted lists.
bool SortsBefore(const std::string& a, const std::string& b);
// The same order as a comparison: negative, 0 or positive.
int CompareHungarian(const std::string& a, const std::string& b);

}  // namespace vcl
