// Single-line edits as the VCL has them: TEdit with system-byte text, a length limit and
// upper- or lower-case input, and TMaskEdit, which runs the VCL's edit masks (not Qt's input
// masks) and checks its text when the user leaves it. A masked edit shows its mask's blank
// characters only while it is being typed in; otherwise its unfilled positions show blank.
#pragma once

#include <functional>
#include <string>

#include <QLineEdit>

#include "Vcl/EditMask.h"

namespace vcl {

enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };

class TEdit : public QLineEdit {
  Q_OBJECT
public:
  explicit TEdit(QWidget* parent = nullptr, const std::string& name = {});

  virtual std::string Text() const;
  virtual void SetText(const std::string& text);
  // 0 means no limit.
  void SetMaxLength(int length);
  void SetCharCase(TEditCharCase charCase);
  TEditCharCase CharCase() const { return charCase_; }
  void SetReadOnly(bool readOnly) { setReadOnly(readOnly); }
  bool ReadOnly() const { return isReadOnly(); }
  // Set by the user's typing, cleared by SetText.
  bool Modified() const { return modified_; }
  void SetModified(bool modified) { modified_ = modified; }
  // A key was typed since the clerk came into the field that the field could not take (beyond
  // its length, or a character its mask refuses): what stands is not what was typed.
  bool KeyRefused() const { return refused_; }

  // Every change of the text, typed or set by the program.
  std::function<void()> OnChange;

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  // The clerk leaves the field after a refused key: the text it held when he came in comes back,
  // then the refusal is reported, naming the field's form.
  virtual void RefuseTyped();

  bool modified_ = false;
  bool refused_ = false;
  TEditCharCase charCase_ = ecNormal;

private:
  std::string entered_;  // the text when the clerk came into the field
};

class TMaskEdit : public TEdit {
  Q_OBJECT
public:
  explicit TMaskEdit(QWidget* parent = nullptr, const std::string& name = {});

  void SetEditMask(const std::string& mask);
  const std::string& EditMask() const { return mask_.MaskText(); }
  const vcl::EditMask& Mask() const { return mask_; }
  bool IsMasked() const { return mask_.IsMasked(); }

  // The value: without unsaved literals, unfilled positions read as blanks (EditMask).
  std::string Text() const override;
  void SetText(const std::string& text) override;
  // The text as typed, with literals and blank characters (while the edit has no focus it shows
  // blanks in their place).
  std::string EditText() const;
  void SetEditText(const std::string& editText);

  // Checks the text; on failure the cursor goes to the first unfilled position and ValidateError
  // reports it. A changed edit the user leaves is checked too: a refused text gives way to the
  // one it held before (Reset), then ValidateError's report is shown, and the focus goes on.
  void ValidateEdit();
  // Restores the text the edit had before the user changed it.
  void Reset();
  // Off for a grid's cell editor and the date edit's: moving between cells keeps what was typed,
  // as the grid's own editor never loses the focus there; the page (or the date edit) checks the
  // values and refuses a refused key itself.
  void SetValidateOnExit(bool on) { validateOnExit_ = on; }
  // The form of the mask as the refusals name it ("0000.00.00").
  std::string Form() const { return mask_.Form(); }

protected:
  // The check of the edit text; `pos` is where the cursor goes on failure.
  virtual bool Validate(const std::string& editText, int& pos);
  // Raises EDBEditError with the platform's text.
  virtual void ValidateError();

  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void RefuseTyped() override;
  // The error's text with the form of the mask: "<text> A mező formája: 0000."
  std::string WithForm(const std::string& text) const;
  // While the error of a refused key is raised.
  bool RefusingKey() const { return refusingKey_; }

private:
  // The value held before comes back, then the mask's error is raised for the refused key.
  void RaiseKeyRefusal();
  // Nothing refused since the text was set or typed over whole.
  void ForgetTyping();
  void TypeText(const QString& text);
  void Apply(const std::string& editText, size_t cursor);
  char CaseOf(char ch) const;
  // The value's look while nobody types: the mask's blank characters as blanks. Swapped quietly
  // (no change is reported): the edit text stays what it was.
  void ShowAsValue();
  void ShowForTyping();
  void Swap(const std::string& shown);
  // Sets the edit text; nothing when it is the one the edit holds already.
  void SetShownText(const std::string& editText);

  vcl::EditMask mask_;
  std::string resetText_;  // edit text before the user's changes
  bool refusingKey_ = false;
  bool validateOnExit_ = true;
  // While the value's look is shown: the edit text it stands for, and the look itself (a text set
  // from outside meanwhile ends the swap).
  bool asValue_ = false;
  std::string editText_;
  std::string valueLook_;
};

}  // namespace vcl
