// The station's masked edit: the mask check can be replaced by the form's own check, and a failed
// check raises an edit error with a text of the form's choosing (or whatever the form's error
// handler does instead). A refusal of the mask (a key it cannot take, a place left unfilled)
// names the field's form after the text; the form's own check names it only where the form gives it.
#pragma once

#include <functional>
#include <string>

#include "Vcl/MaskEdit.h"

class QelCustomMaskEdit : public vcl::TMaskEdit {
  Q_OBJECT
public:
  explicit QelCustomMaskEdit(QWidget* owner = nullptr, const std::string& name = {});

  std::string QelErrorText;
  // The form the refusals name ("B-00-0000000"); empty: the mask's own (digits as 0).
  std::string QelFormText;
  // Replaces the mask check: answers whether the value is acceptable and may move Pos.
  std::function<bool(const std::string& value, int& pos)> QelOnValidate;
  // Replaces the error.
  std::function<void(QelCustomMaskEdit* sender)> QelOnValidateError;

  bool Validate(const std::string& value, int& pos) override;
  void ValidateError() override;

private:
  // The form's own check refused the value last: its text is said without the mask's form.
  bool checkRefused_ = false;
};
