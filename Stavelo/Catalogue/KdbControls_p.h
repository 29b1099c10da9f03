// Small control helpers of the catalogue's dialogs: edits with a length limit and case, masked
// edits with the common error text, the mint green of required fields, the closing buttons and
// the dialogs' window.
#pragma once

#include <QColor>
#include <QDialog>
#include <QHBoxLayout>
#include <QPalette>
#include <QPushButton>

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
  if (maximized)
    dialog->setWindowState(Qt::WindowMaximized);
  else
    dialog->resize(size);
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
