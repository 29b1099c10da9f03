// Small control helpers of the catalogue's dialogs: edits with a length limit and case, masked
// edits with the common error text, the mint green of required fields, the closing buttons and
// the dialogs' window.
#pragma once

#include <algorithm>

#include <QColor>
#include <QFontMetrics>
#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "Vcl/QelCustomMaskEdit.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/Text.h"

namespace kdb {

inline const QColor kMoneyGreen(192, 220, 192);
inline constexpr const char* kInvalidEdit = "A megadott adat nem megfelelő!";

inline vcl::TEdit* Edit(QWidget* parent, const char* name, int maxLength, bool upper) {
  auto* edit = new vcl::TEdit(parent, name);
  if (maxLength > 0) edit->SetMaxLength(maxLength);
  if (upper) edit->SetCharCase(vcl::ecUpperCase);
  return edit;
}

inline QelCustomMaskEdit* Masked(QWidget* parent, const char* name, const char* mask, int maxLength) {
  auto* edit = new QelCustomMaskEdit(parent, name);
  edit->SetEditMask(mask);
  edit->SetMaxLength(maxLength);
  edit->QelErrorText = kInvalidEdit;
  return edit;
}

// A disabled edit that shows what the new entry goes under.
inline vcl::TEdit* ShownEdit(QWidget* parent, const char* name) {
  vcl::TEdit* edit = Edit(parent, name, 0, false);
  edit->setEnabled(false);
  return edit;
}

// A dialog's window: its name and title with a close button only; `maximized` ones get the
// maximize button too and open full-screen, the others open at `size`.
inline void DialogWindow(QDialog* dialog, const char* name, const char* title, bool maximized, QSize size = {}) {
  dialog->setObjectName(name);
  dialog->setWindowTitle(vcl::ToQt(title));
  Qt::WindowFlags flags = Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (maximized) flags |= Qt::WindowMaximizeButtonHint;
  dialog->setWindowFlags(flags);
  if (maximized) {
    // The size of the window it opens over as well: without a window manager (a plain X server,
    // the offscreen platform) nothing maximizes it, and it would open at its least size.
    const QWidget* over = dialog->parentWidget() != nullptr ? dialog->parentWidget()->window() : nullptr;
    const QScreen* screen = dialog->screen() != nullptr ? dialog->screen() : QGuiApplication::primaryScreen();
    if (over != nullptr)
      dialog->resize(over->size());
    else if (screen != nullptr)
      dialog->resize(screen->availableGeometry().size());
    dialog->setWindowState(Qt::WindowMaximized);
  } else {
    dialog->resize(size);
  }
}

// The tree of makes at least as wide as its longest name at its depth, so that the splitter never
// cuts a category or a make, whatever the window it is shown in.
inline void FitTreeToNames(QTreeWidget* tree) {
  const QFontMetrics metrics(tree->font());
  int widest = 0;
  for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it) {
    int depth = 1;
    for (const QTreeWidgetItem* up = (*it)->parent(); up != nullptr; up = up->parent()) ++depth;
    widest = std::max(widest, metrics.horizontalAdvance((*it)->text(0)) + depth * tree->indentation());
  }
  // The item's own margins, the frame and a vertical scroll bar's room.
  const int margins = 2 * tree->frameWidth() + 4 * tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 8 +
                      tree->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  tree->setMinimumWidth(std::max(100, widest + margins));
}

inline void MarkRequired(QWidget* edit) {
  QPalette palette = edit->palette();
  palette.setColor(QPalette::Base, kMoneyGreen);
  edit->setPalette(palette);
}

// The dialog's closing row, right-aligned: `ok` (the default, off until the form is complete)
// accepts, `cancel` rejects.
inline QHBoxLayout* OkCancel(QDialog* dialog, const char* okText, const char* cancelText, QPushButton*& ok,
                             QPushButton*& cancel) {
  ok = new QPushButton(vcl::ToQt(okText), dialog);
  ok->setObjectName("bOk");
  ok->setDefault(true);
  ok->setEnabled(false);
  cancel = new QPushButton(vcl::ToQt(cancelText), dialog);
  cancel->setObjectName("bCancel");
  cancel->setAutoDefault(false);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  return buttons;
}

}  // namespace kdb
