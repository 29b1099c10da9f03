// The validating masked edit.
#include "Vcl/QelCustomMaskEdit.h"

#include "Vcl/Exceptions.h"

QelCustomMaskEdit::QelCustomMaskEdit(QWidget* owner, const std::string& name)
    : vcl::TMaskEdit(owner, name), QelErrorText("A megadott adat nem megfelelő!") {}

bool QelCustomMaskEdit::Validate(const std::string& value, int& pos) {
  if (QelOnValidate) {
    const std::string copy = value;
    return QelOnValidate(copy, pos);
  }
  return vcl::TMaskEdit::Validate(value, pos);
}

void QelCustomMaskEdit::ValidateError() {
  if (QelOnValidateError) {
    QelOnValidateError(this);
    return;
  }
  if (QelErrorText.empty()) {
    vcl::TMaskEdit::ValidateError();
    return;
  }
  throw vcl::EDBEditError(QelErrorText);
}
