// What a person reads cut: every shown widget under a window whose text does not fit it (labels
// too wide or lower than their lines, buttons and check boxes, tool buttons, tab captions, group
// titles, the value of a field or of a closed combo box (clipped there, with no ellipsis to show
// it), cells and headings of lists and grids, the row headings and corner caption of a grid, rows
// lower than a line). Each finding names the widget and the text. The report pages' side is
// CutReportTexts.h.
#pragma once

#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QIcon>
#include <QPixmap>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>

#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"

namespace qeltest {

namespace cut_detail {

inline std::string Quote(const QString& text) { return " \"" + vcl::FromQt(text) + "\""; }

inline std::string NameOf(const QWidget* w) {
  const std::string name = w->objectName().toStdString();
  return name.empty() ? std::string(w->metaObject()->className()) : name;
}

// Shown as a person sees it: visible, not inside a closed combo box's list.
inline bool Shown(const QWidget* w) { return w->isVisible() && w->width() > 0 && w->height() > 0; }

// The widest line of a text with mnemonics ('&') taken out.
inline int TextWidth(const QFontMetrics& fm, QString text) {
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove(u'&');
  text.replace(u'\x01', u'&');
  int widest = 0;
  for (const QString& line : text.split(u'\n')) widest = std::max(widest, fm.horizontalAdvance(line));
  return widest;
}

// A picture beside a cell's text: a null icon takes no room.
inline bool HasDecoration(const QModelIndex& index) {
  const QVariant d = index.data(Qt::DecorationRole);
  if (!d.isValid()) return false;
  if (d.userType() == QMetaType::QIcon) return !d.value<QIcon>().isNull();
  if (d.userType() == QMetaType::QPixmap) return !d.value<QPixmap>().isNull();
  return true;
}

inline void Views(QWidget* root, const std::string& where, std::vector<std::string>& cuts) {
  QList<QAbstractItemView*> views = root->findChildren<QAbstractItemView*>();
  if (auto* own = qobject_cast<QAbstractItemView*>(root)) views.prepend(own);
  for (QAbstractItemView* view : views) {
    if (!Shown(view) || qobject_cast<QComboBox*>(view->parentWidget()) != nullptr) continue;
    QAbstractItemModel* model = view->model();
    auto* table = qobject_cast<QTableView*>(view);
    auto* tree = qobject_cast<QTreeView*>(view);
    auto* list = qobject_cast<QListView*>(view);
    const std::string name = where + " " + NameOf(view);
    const QFontMetrics fm(view->font());
    const int margin = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    if (model != nullptr && list != nullptr) {
      for (int r = 0; r < model->rowCount() && r < 100; ++r) {
        const QModelIndex index = model->index(r, list->modelColumn());
        const QString text = index.data().toString();
        if (text.isEmpty() || text.contains(u'\n')) continue;
        int need = fm.horizontalAdvance(text) + margin;
        if (HasDecoration(index)) need += list->iconSize().width() + 4;
        if (need > list->viewport()->width()) cuts.push_back(name + " [" + std::to_string(r) + "]" + Quote(text));
      }
      continue;
    }
    if (model == nullptr || (table == nullptr && tree == nullptr)) continue;
    QHeaderView* header = table ? table->horizontalHeader() : tree->header();
    // A grid's row headings stand in its vertical header, its first fixed cell in the corner over them.
    if (table != nullptr && table->verticalHeader()->isVisible()) {
      QHeaderView* rows = table->verticalHeader();
      const QFontMetrics hm(rows->font());
      const int headerMargin = 2 * view->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, rows);
      for (int r = 0; r < model->rowCount() && r < 100; ++r) {
        if (rows->isSectionHidden(r)) continue;
        const QString heading = model->headerData(r, Qt::Vertical).toString();
        if (!heading.isEmpty() && !heading.contains(u'\n') &&
            hm.horizontalAdvance(heading) + headerMargin > rows->width())
          cuts.push_back(name + " row heading " + std::to_string(r) + Quote(heading));
      }
      auto* grid = qobject_cast<vcl::TStringGrid*>(view);
      if (grid != nullptr && grid->FixedRows() > 0 && grid->FixedCols() > 0 && header->isVisible()) {
        const QString corner = vcl::ToQt(grid->Cells(0, 0));
        if (!corner.isEmpty() && QFontMetrics(header->font()).horizontalAdvance(corner) + headerMargin > rows->width())
          cuts.push_back(name + " corner" + Quote(corner));
      }
    }
    for (int c = 0; c < model->columnCount(); ++c) {
      if (header->isSectionHidden(c)) continue;
      const int width = header->sectionSize(c);
      if (width <= 0) continue;
      if (header->isVisible()) {
        const QString heading = model->headerData(c, Qt::Horizontal).toString();
        const int need = QFontMetrics(header->font()).horizontalAdvance(heading) +
                         2 * view->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        if (!heading.isEmpty() && need > width) cuts.push_back(name + " heading " + std::to_string(c) + Quote(heading));
      }
      for (int r = 0; r < model->rowCount() && r < 100; ++r) {
        const QModelIndex index = model->index(r, c);
        if (c == 0) {
          const int height = table ? table->rowHeight(r) : tree->visualRect(index).height();
          if (height > 0 && height < fm.height())
            cuts.push_back(name + " row " + std::to_string(r) + " lower than a line (" + std::to_string(height) + ")");
        }
        const QString text = index.data().toString();
        if (text.isEmpty() || text.contains(u'\n')) continue;
        // A cut text that says itself in full as its tool tip is cut on purpose.
        if (index.data(Qt::ToolTipRole).toString() == text) continue;
        // A table draws its cell a grid line narrower than the column, with the style's own
        // margins around the text.
        const int line = table != nullptr && table->showGrid() ? 1 : 0;
        int need = fm.horizontalAdvance(text) + margin + line;
        if (HasDecoration(index)) need += view->iconSize().width() + 4;
        if (table != nullptr) need = std::max(need, view->sizeHintForIndex(index).width() + line);
        if (tree != nullptr && c == 0) need += tree->indentation() * (tree->rootIsDecorated() ? 1 : 0);
        if (need > width) cuts.push_back(name + " [" + std::to_string(r) + "," + std::to_string(c) + "]" + Quote(text));
      }
    }
  }
}

inline void Controls(QWidget* root, const std::string& where, std::vector<std::string>& cuts) {
  QList<QWidget*> all = root->findChildren<QWidget*>();
  all.prepend(root);
  for (QWidget* w : all) {
    if (!Shown(w)) continue;
    const QFontMetrics fm(w->font());
    const std::string name = where + " " + NameOf(w);
    if (auto* label = qobject_cast<QLabel*>(w)) {
      if (label->text().isEmpty() || label->textFormat() == Qt::RichText || Qt::mightBeRichText(label->text()))
        continue;
      // A wrapping label is cut when its place is lower than the lines its width makes.
      if (label->wordWrap()) {
        if (label->heightForWidth(label->width()) > label->height() + 1)
          cuts.push_back(name + " lower than its wrapped lines" + Quote(label->text()));
        continue;
      }
      const int room =
          label->contentsRect().width() - 2 * label->margin() - (label->indent() > 0 ? label->indent() : 0);
      if (TextWidth(fm, label->text()) > room) cuts.push_back(name + Quote(label->text()));
      // As high as its lines: a caption of two lines squeezed into a row of one is cut too.
      const int lines = static_cast<int>(label->text().count(u'\n')) + 1;
      const int height = label->contentsRect().height() - 2 * label->margin();
      if (fm.height() + (lines - 1) * fm.lineSpacing() > height + 1)
        cuts.push_back(name + " lower than its lines (" + std::to_string(height) + ")" + Quote(label->text()));
    } else if (auto* tool = qobject_cast<QToolButton*>(w)) {
      if (tool->text().isEmpty() || tool->toolButtonStyle() == Qt::ToolButtonIconOnly) continue;
      if (tool->sizeHint().width() > tool->width()) cuts.push_back(name + Quote(tool->text()));
    } else if (auto* push = qobject_cast<QPushButton*>(w)) {
      if (push->text().isEmpty()) continue;
      // The caption with the button's own margins and frame; the style's least width for a
      // button does not count.
      QStyle* style = push->style();
      int need = TextWidth(fm, push->text()) + style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, push) +
                 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, push);
      if (!push->icon().isNull()) need += push->iconSize().width() + 4;
      if (push->menu() != nullptr) need += style->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, push);
      if (need > push->width()) cuts.push_back(name + Quote(push->text()));
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      if (button->text().isEmpty()) continue;
      if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
        if (button->sizeHint().width() > button->width()) cuts.push_back(name + Quote(button->text()));
      }
    } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
      for (int i = 0; i < tabs->count(); ++i) {
        if (!tabs->isTabVisible(i)) continue;
        const QRect rect = tabs->tabRect(i);
        const int need =
            TextWidth(fm, tabs->tabText(i)) + tabs->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, tabs);
        if (need > rect.width() || rect.right() > tabs->width())
          cuts.push_back(name + " tab " + std::to_string(i) + Quote(tabs->tabText(i)));
      }
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
      if (!group->title().isEmpty() && TextWidth(fm, group->title()) + 16 > group->width())
        cuts.push_back(name + Quote(group->title()));
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
      // The chosen item as the closed box shows it, beside its arrow; a box's own field is clipped,
      // not elided, so its text is measured against the field.
      const QString text = combo->currentText();
      if (text.isEmpty()) continue;
      QStyleOptionComboBox option;
      option.initFrom(combo);
      option.editable = combo->isEditable();
      option.currentText = text;
      const QRect field =
          combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
      int need = fm.horizontalAdvance(text) + 2;
      if (!combo->itemIcon(combo->currentIndex()).isNull()) need += combo->iconSize().width() + 4;
      if (need > field.width()) cuts.push_back(name + Quote(text));
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      // A value the field holds is read whole, typed or filled in; a password is not read.
      if (edit->text().isEmpty() || edit->echoMode() != QLineEdit::Normal) continue;
      if (qobject_cast<QComboBox*>(edit->parentWidget()) != nullptr) continue;
      const QMargins m = edit->textMargins();
      const int room = edit->width() - m.left() - m.right() -
                       2 * edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit) - 4;
      if (fm.horizontalAdvance(edit->displayText()) > room) cuts.push_back(name + Quote(edit->displayText()));
    }
  }
}

}  // namespace cut_detail

// Every cut text of the shown widgets under `root` (the root included), each named "`where` name".
inline std::vector<std::string> CutTexts(QWidget* root, const std::string& where) {
  std::vector<std::string> cuts;
  if (root == nullptr) return cuts;
  cut_detail::Views(root, where, cuts);
  cut_detail::Controls(root, where, cuts);
  return cuts;
}

}  // namespace qeltest
