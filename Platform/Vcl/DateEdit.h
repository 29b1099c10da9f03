// A date edit that can be empty: the VCL date-time 0 stands for no date and shows as an empty
// field. The date is typed as yyyy.mm.dd into a masked edit (a digit typed where the month or day
// begins replaces the old one) or picked from a Hungarian calendar. A half-typed or impossible text
// is no date: leaving the field or Return refuses it with the kit's box and puts back the date the
// field held before.
#pragma once

#include <functional>
#include <string>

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
  TMaskEdit* Edit() const { return edit_; }

  // Every change of the date: set by the program, picked, or typed and committed (the field left,
  // Return). The dates a text passes through while it is typed (2036 on the way from 2026 to 2030)
  // are no changes.
  std::function<void()> OnChange;

private:
  void ShowCalendar();
  bool TypeGroupStart(QKeyEvent* key);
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
  // The month and the day typed as one digit at the group's start ("5 "): only such a group reads
  // as one digit; the same text left by a BackSpace over "50" is half-typed.
  QString oneDigit_[2];
};

}  // namespace vcl
