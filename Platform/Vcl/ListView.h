// The VCL list view in report style: columns with captions and widths, items with a caption and
// sub-items, each with an image index from a small-image list; read-only, whole-row selection and
// grid lines as the frames use it, with double-click and key-press events.
#pragma once

#include <functional>
#include <string>

#include <QPointer>
#include <QTreeWidget>

namespace vcl {

class TImageList;

class TListView : public QTreeWidget {
  Q_OBJECT
public:
  explicit TListView(QWidget* parent = nullptr, const std::string& name = {});

  // A column; width -1 sizes it to the free width, at least `minWidth`.
  int AddColumn(const std::string& caption, int width, int minWidth = 0);
  void SetSmallImages(TImageList* images);

  int ItemCount() const { return topLevelItemCount(); }
  // Answers the new item's index.
  int AddItem(const std::string& caption, int imageIndex);
  void ClearItems() { clear(); }
  std::string ItemCaption(int item) const;
  int ItemImage(int item) const;
  // Sub-item n is column n + 1.
  void AddSubItem(int item, const std::string& text, int imageIndex);
  int SubItemImage(int item, int subItem) const;
  void SetSubItemImage(int item, int subItem, int imageIndex);

  // -1 when nothing is selected.
  int ItemIndex() const;
  void SetItemIndex(int item);

  std::function<void()> OnDblClick;
  // A character key; setting it to 0 swallows it.
  std::function<void(char& key)> OnKeyPress;

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void ApplyImage(QTreeWidgetItem* item, int column, int imageIndex);
  void FitAutoColumn();

  QPointer<TImageList> images_;
  int autoColumn_ = -1;
  int autoMin_ = 0;
};

}  // namespace vcl
