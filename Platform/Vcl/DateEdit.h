// A date edit that can be empty: the VCL date-time 0 stands for no date and shows as an empty
// field. The date is typed as yyyy.mm.dd into a masked edit (a digit typed where the month or day
// begins replaces the old one; a point completes the part before it, "2028.1.5." is 2028.01.05)
// or picked from a Hungarian calendar. A half-typed or impossible text, or one a key was refused
// in (a letter, another separator, a day-first date), is no date: leaving the field or Return
// refuses it with the kit's box and puts back the date the field held before.
#pragma once

#include <functional>
#include <string>

#include <QDate>
#include <QWidget>

#include "Win/TDateTime.h"

class QKeyEvent;
class QToolButton;

namespace vcl {

class TMaskEdit;

class TDateEdit : public QWidget {
  Q_OBJECT
public:
  explicit TDateEdit(QWidget* parent = nullptr, const std::string& name = {});

  // The date without its time of day; 0 when the field is empty. Raises EConvertError when the
  // text is no date (half-typed or impossible).
  TDateTime Date() const;
  // 0 (or any value below one day) empties the field; the time of day is dropped.
  void SetDate(TDateTime date);
  bool IsEmpty() const;
  // The text as the field shows it ("2024.01.15"), empty for no date.
  std::string Text() const;
  bool IsValid() const;

  void SetReadOnly(bool readOnly);
  bool ReadOnly() const;
  // A field that must hold a day refuses an emptied text like a half-typed one.
  void SetRequired(bool required) { required_ = required; }
  TMaskEdit* Edit() const { return edit_; }

  // Every change of the date: set by the program, picked, or typed and committed (the field left,
  // Return). The dates a text passes through while it is typed (2036 on the way from 2026 to 2030)
  // are no changes.
  std::function<void()> OnChange;

protected:
  // The date set or committed last.
  TDateTime Held() const { return held_; }

private:
  void ShowCalendar();
  bool TypeGroupStart(QKeyEvent* key);
  bool TypeClosingPoint(QKeyEvent* key);
  // The text as a date; false when it is none.
  bool Read(TDateTime& date) const;
  // Shows the date without a change event; true when the text changed.
  bool Show(TDateTime date);
  // The clerk commits the text (leaves the field, Return): a date stands, anything else is refused
  // and the date held before comes back. False when refused.
  bool Commit();
  bool eventFilter(QObject* watched, QEvent* event) override;

  TMaskEdit* edit_;
  QToolButton* button_;
  // The date set or committed last (0: empty), which a refused text gives way to.
  TDateTime held_{0.0};
  bool required_ = false;
  // The keys typed since the clerk came into the field, which a refusal names.
  std::string typed_;
  // The day typed as one digit at its start ("5 "): only such a day reads as one digit; the same
  // text left by a BackSpace over "50" is half-typed.
  QString oneDigitDay_;
};

// The VCL's date picker as the pages use it: a date edit that always holds a day, read and set as
// Qt's pickers are. Typed as the date edit is; an emptied field is refused.
class TDateTimePicker : public TDateEdit {
  Q_OBJECT
public:
  explicit TDateTimePicker(QWidget* parent = nullptr, const std::string& name = {});

  // The day the field shows; while its text is no day, the one it held before.
  QDate date() const;
  void setDate(const QDate& day);
};

}  // namespace vcl
