// Small control helpers of the catalogue's dialogs: edits with a length limit and case, masked
// edits with the common error text, and the mint green of required fields.
#pragma once

#include <QColor>
#include <QPalette>

#include "Vcl/QelCustomMaskEdit.h"
#include "Vcl/MaskEdit.h"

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

inline void MarkRequired(QWidget* edit) {
  QPalette palette = edit->palette();
  palette.setColor(QPalette::Base, kMoneyGreen);
  edit->setPalette(palette);
}

}  // namespace kdb
