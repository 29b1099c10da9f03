// The validating masked edit.
#include "Vcl/QelCustomMaskEdit.h"

#include "Vcl/Exceptions.h"

QelCustomMaskEdit::QelCustomMaskEdit(QWidget* owner, const std::string& name)
    : vcl::TMaskEdit(owner, name), QelErrorText("A megadott adat nem megfelelő!") {}

bool QelCustomMaskEdit::Validate(const std::string& value, int& pos) {
  if (QelOnValidate) {
    const std::string copy = value;
    const bool ok = QelOnValidate(copy, pos);
    checkRefused_ = !ok;
    return ok;
  }
  checkRefused_ = false;
  return vcl::TMaskEdit::Validate(value, pos);
}

void QelCustomMaskEdit::ValidateError() {
  // A key refused is the mask's refusal, whatever the form's check said of the text before.
  const bool formsCheck = checkRefused_ && !RefusingKey();
  checkRefused_ = false;
  if (QelOnValidateError) {
    QelOnValidateError(this);
    return;
  }
  if (QelErrorText.empty()) {
    vcl::TMaskEdit::ValidateError();
    return;
  }
  if (formsCheck && QelFormText.empty()) throw vcl::EDBEditError(QelErrorText);
  throw vcl::EDBEditError(QelErrorText + " A mező formája: " + (QelFormText.empty() ? Form() : QelFormText) + ".");
}
