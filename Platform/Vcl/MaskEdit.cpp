// TEdit and TMaskEdit over QLineEdit; a masked edit does its own typing through the mask engine.
#include "Vcl/MaskEdit.h"

#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QSignalBlocker>
#include <QTimer>
#include <QValidator>

#include "Vcl/Actions.h"
#include "Vcl/Application.h"
#include "Vcl/Exceptions.h"
#include "Vcl/Text.h"

namespace vcl {

namespace {

// Refuses characters the system cannot keep and applies the edit's character case.
class CharValidator : public QValidator {
public:
  explicit CharValidator(const TEdit* edit) : QValidator(const_cast<TEdit*>(edit)), edit_(edit) {}

  State validate(QString& input, int&) const override {
    for (QChar& c : input) {
      if (edit_->CharCase() == ecUpperCase) c = c.toUpper();
      if (edit_->CharCase() == ecLowerCase) c = c.toLower();
    }
    return IsRepresentable(input) ? Acceptable : Invalid;
  }

private:
  const TEdit* edit_;
};

constexpr const char* kMaskError = "Érvénytelen bevitt érték. Az Esc billentyűvel a változtatás elvethető.";
constexpr int kNoLimit = 32767;

bool Printable(const QKeyEvent* event) {
  const QString text = event->text();
  return !text.isEmpty() && text.at(0).isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
}

// Only leaving for another control of the window counts; a box or menu taking the focus does not.
bool Leaves(const QFocusEvent* event) {
  return event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
}

}  // namespace

TEdit::TEdit(QWidget* parent, const std::string& name) : QLineEdit(parent) {
  setObjectName(ToQt(name));
  // A value shown disabled is still read: dark grey text, readable on white and on the pages'
  // coloured fields alike.
  QPalette p = palette();
  p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x4A, 0x4A, 0x4A));
  setPalette(p);
  setValidator(new CharValidator(this));
  connect(this, &QLineEdit::textEdited, this, [this] { modified_ = true; });
  connect(this, &QLineEdit::textChanged, this, [this] {
    if (OnChange) GuardedRun(OnChange);
  });
}

std::string TEdit::Text() const { return FromQt(text()); }

void TEdit::SetText(const std::string& text) {
  setText(ToQt(text));
  modified_ = false;
  refused_ = false;
  entered_ = text;
}

void TEdit::SetMaxLength(int length) { setMaxLength(length > 0 ? length : kNoLimit); }

void TEdit::keyPressEvent(QKeyEvent* event) {
  if (!isReadOnly() && maxLength() < kNoLimit) {
    const qsizetype kept = text().size() - selectedText().size();
    if (event->matches(QKeySequence::Paste)) {
      const QClipboard* clipboard = QGuiApplication::clipboard();
      // A paste that does not fit goes in as nothing: a cut one would be another value.
      if (clipboard != nullptr && kept + clipboard->text().size() > maxLength()) {
        refused_ = true;
        event->accept();
        return;
      }
    } else if (Printable(event) && kept + event->text().size() > maxLength()) {
      refused_ = true;
    }
  }
  QLineEdit::keyPressEvent(event);
}

void TEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  if (!modified_ && !refused_) entered_ = FromQt(text());
}

void TEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  if (!Leaves(event)) return;
  if (refused_) RefuseTyped();
  // What the clerk leaves standing is the text a later refusal gives back.
  if (!refused_) entered_ = FromQt(text());
}

void TEdit::RefuseTyped() {
  refused_ = false;
  setText(ToQt(entered_));
  modified_ = false;
  Application::Instance().ShowException("A megadott adat nem megfelelő! A mező formája: legfeljebb " +
                                        std::to_string(maxLength()) + " karakter.");
}

void TEdit::SetCharCase(TEditCharCase charCase) { charCase_ = charCase; }

TMaskEdit::TMaskEdit(QWidget* parent, const std::string& name) : TEdit(parent, name) {}

void TMaskEdit::SetEditMask(const std::string& mask) {
  const std::string value = Text();
  mask_ = vcl::EditMask(mask);
  if (mask_.IsMasked()) {
    setMaxLength(static_cast<int>(mask_.Length()));
    setContextMenuPolicy(Qt::NoContextMenu);
    setDragEnabled(false);
    setAcceptDrops(false);
  } else {
    setMaxLength(32767);
    setContextMenuPolicy(Qt::DefaultContextMenu);
  }
  asValue_ = false;
  SetText(value);
}

std::string TMaskEdit::Text() const { return mask_.IsMasked() ? mask_.ValueFromEditText(EditText()) : TEdit::Text(); }

void TMaskEdit::SetText(const std::string& text) {
  if (!mask_.IsMasked()) {
    asValue_ = false;
    TEdit::SetText(text);
  } else {
    SetShownText(mask_.EditTextFromValue(text));
    modified_ = false;
    // Typing starts at the first position, not behind the last one.
    setCursorPosition(static_cast<int>(mask_.NextInput(0)));
  }
  resetText_ = EditText();
  ForgetTyping();
  ShowAsValue();
}

void TMaskEdit::ForgetTyping() { refused_ = false; }

std::string TMaskEdit::EditText() const {
  const std::string shown = FromQt(text());
  return asValue_ && shown == valueLook_ ? editText_ : shown;
}

void TMaskEdit::SetEditText(const std::string& editText) {
  SetShownText(editText);
  modified_ = false;
  resetText_ = EditText();
  ForgetTyping();
  ShowAsValue();
}

void TMaskEdit::SetShownText(const std::string& editText) {
  // The same edit text behind the value's look is no change.
  if (editText == EditText()) return;
  asValue_ = false;
  setText(ToQt(editText));
}

void TMaskEdit::ShowAsValue() {
  if (!mask_.IsMasked() || hasFocus()) return;
  const std::string edit = EditText();
  std::string look = edit;
  for (size_t i = 0; i < look.size() && i < mask_.Length(); ++i)
    if (!mask_.IsLiteral(i) && look[i] == mask_.Blank()) look[i] = ' ';
  editText_ = edit;
  valueLook_ = look;
  asValue_ = look != edit;
  if (look != FromQt(text())) Swap(look);
}

void TMaskEdit::ShowForTyping() {
  if (!asValue_) return;
  const std::string edit = EditText();
  asValue_ = false;
  if (edit != FromQt(text())) Swap(edit);
}

void TMaskEdit::Swap(const std::string& shown) {
  // Same length, so the cursor and the selection stay where they were.
  const int cursor = cursorPosition();
  const int selStart = selectionStart();
  const int selLength = static_cast<int>(selectedText().size());
  const QSignalBlocker quiet(this);
  setText(ToQt(shown));
  if (selStart >= 0 && selLength > 0) {
    setSelection(cursor == selStart ? selStart + selLength : selStart, cursor == selStart ? -selLength : selLength);
  } else {
    setCursorPosition(cursor);
  }
}

bool TMaskEdit::Validate(const std::string& editText, int& pos) {
  size_t at = 0;
  const bool ok = mask_.Validate(editText, at);
  if (!ok) pos = static_cast<int>(at);
  return ok;
}

std::string TMaskEdit::WithForm(const std::string& text) const { return text + " A mező formája: " + Form() + "."; }

void TMaskEdit::ValidateError() { throw EDBEditError(WithForm(kMaskError)); }

void TMaskEdit::RefuseTyped() {
  if (!mask_.IsMasked()) {
    TEdit::RefuseTyped();
    return;
  }
  // The grid's and the date edit's editors leave the refusal to their owner.
  if (!validateOnExit_) return;
  try {
    RaiseKeyRefusal();
  } catch (const std::exception& e) {
    Application::Instance().HandleException(e);
  }
}

void TMaskEdit::RaiseKeyRefusal() {
  Reset();
  struct Refusing {
    bool& on;
    ~Refusing() { on = false; }
  } refusing{refusingKey_};
  refusingKey_ = true;
  ValidateError();
}

void TMaskEdit::ValidateEdit() {
  if (!mask_.IsMasked() || (!modified_ && !refused_)) return;
  if (refused_) {
    RaiseKeyRefusal();
    return;
  }
  int pos = 0;
  if (Validate(EditText(), pos)) return;
  // The user comes back to the edit, whatever the report does.
  QTimer::singleShot(0, this, [this, pos] {
    setFocus(Qt::OtherFocusReason);
    setCursorPosition(pos);
  });
  setCursorPosition(pos);
  ValidateError();
}

void TMaskEdit::Reset() {
  SetShownText(resetText_);
  modified_ = false;
  ForgetTyping();
  ShowAsValue();
}

char TMaskEdit::CaseOf(char ch) const {
  if (charCase_ == ecUpperCase) return UpperChar(ch);
  if (charCase_ == ecLowerCase) return LowerChar(ch);
  return ch;
}

void TMaskEdit::Apply(const std::string& editText, size_t cursor) {
  if (editText != EditText()) {
    // Before the change is reported: a handler that sets the text itself leaves it unmodified.
    modified_ = true;
    setText(ToQt(editText));
  }
  setCursorPosition(static_cast<int>(cursor));
}

void TMaskEdit::TypeText(const QString& text) {
  std::string edit = EditText();
  size_t cursor = static_cast<size_t>(cursorPosition());
  size_t selStart = hasSelectedText() ? static_cast<size_t>(selectionStart()) : cursor;
  size_t selLength = hasSelectedText() ? static_cast<size_t>(selectedText().size()) : 0;
  // Typing over the whole text starts afresh: what was refused before is gone with it.
  if (selStart == 0 && selLength >= mask_.Length()) ForgetTyping();
  for (QChar c : text) {
    const auto byte = CharFromQt(c);
    if (!byte || mask_.Type(edit, cursor, selStart, selLength, CaseOf(*byte)) == EditMask::Typed::Refused)
      refused_ = true;
    selLength = 0;
    selStart = cursor;
  }
  Apply(edit, cursor);
}

void TMaskEdit::keyPressEvent(QKeyEvent* event) {
  ShowForTyping();
  if (!mask_.IsMasked() || isReadOnly()) {
    TEdit::keyPressEvent(event);
    return;
  }
  std::string edit = EditText();
  size_t cursor = static_cast<size_t>(cursorPosition());
  const size_t selStart = hasSelectedText() ? static_cast<size_t>(selectionStart()) : cursor;
  const size_t selLength = hasSelectedText() ? static_cast<size_t>(selectedText().size()) : 0;

  if (event->key() == Qt::Key_Escape) {
    if (modified_) {
      Reset();
      event->accept();
    } else {
      event->ignore();
    }
    return;
  }
  if (event->matches(QKeySequence::Paste)) {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) TypeText(clipboard->text());
    event->accept();
    return;
  }
  if (event->matches(QKeySequence::Cut) || event->key() == Qt::Key_Delete) {
    if (event->matches(QKeySequence::Cut)) copy();
    mask_.Delete(edit, cursor, selStart, selLength);
    if (edit == mask_.EmptyEditText()) ForgetTyping();
    Apply(edit, cursor);
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_Backspace) {
    mask_.Backspace(edit, cursor, selStart, selLength);
    if (edit == mask_.EmptyEditText()) ForgetTyping();
    Apply(edit, cursor);
    event->accept();
    return;
  }
  if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo) ||
      event->matches(QKeySequence::DeleteEndOfWord) || event->matches(QKeySequence::DeleteStartOfWord) ||
      event->matches(QKeySequence::DeleteEndOfLine) || event->matches(QKeySequence::DeleteCompleteLine)) {
    event->accept();
    return;
  }
  if (Printable(event)) {
    TypeText(event->text());
    event->accept();
    return;
  }
  TEdit::keyPressEvent(event);
}

void TMaskEdit::inputMethodEvent(QInputMethodEvent* event) {
  if (!mask_.IsMasked()) {
    TEdit::inputMethodEvent(event);
    return;
  }
  ShowForTyping();
  if (!event->commitString().isEmpty()) TypeText(event->commitString());
  event->accept();
}

void TMaskEdit::focusInEvent(QFocusEvent* event) {
  ShowForTyping();
  if (!modified_ && !refused_) resetText_ = EditText();
  TEdit::focusInEvent(event);
  // Entered by keyboard or by the program the whole text is selected, as the VCL's AutoSelect does.
  const Qt::FocusReason reason = event->reason();
  if (mask_.IsMasked() && reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason &&
      reason != Qt::ActiveWindowFocusReason) {
    selectAll();
  }
}

void TMaskEdit::mouseReleaseEvent(QMouseEvent* event) {
  TEdit::mouseReleaseEvent(event);
  if (!mask_.IsMasked() || hasSelectedText()) return;
  // A click behind what is typed puts the cursor right after it, not among the blanks.
  const std::string edit = EditText();
  size_t end = 0;
  for (size_t pos = 0; pos < edit.size() && pos < mask_.Length(); ++pos) {
    if (!mask_.IsLiteral(pos) && edit[pos] != mask_.Blank()) end = pos + 1;
  }
  end = end == 0 ? mask_.NextInput(0) : end;
  if (static_cast<size_t>(cursorPosition()) > end) setCursorPosition(static_cast<int>(end));
}

void TMaskEdit::focusOutEvent(QFocusEvent* event) {
  // A refused key is refused first, giving back the value held before.
  TEdit::focusOutEvent(event);
  if (!Leaves(event)) return;
  if (validateOnExit_ && mask_.IsMasked() && modified_) {
    int pos = 0;
    if (!Validate(EditText(), pos)) {
      // Refused where it was typed: the value held before comes back before the report, so what
      // stands is never a value the check refused, and the clerk goes where he went.
      Reset();
      try {
        ValidateError();
      } catch (const std::exception& e) {
        Application::Instance().HandleException(e);
      }
    }
  }
  // What the clerk leaves standing is the value a later refusal gives back.
  if (validateOnExit_ && !refused_) resetText_ = EditText();
  ShowAsValue();
}

}  // namespace vcl
