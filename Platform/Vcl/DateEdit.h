// A date edit that can be empty: the VCL date-time 0 stands for no date and shows as an empty
// field. The date is typed as yyyy.mm.dd into a masked edit (a digit typed where the month or day
// begins replaces the old one) or picked from a Hungarian calendar; leaving the field with a text
// that is no date reports it and keeps the focus there.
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
  // text is no date.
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

  // Every change of the date, typed, picked or set by the program.
  std::function<void()> OnChange;

private:
  void ShowCalendar();
  bool TypeGroupStart(QKeyEvent* key);
  bool eventFilter(QObject* watched, QEvent* event) override;

  TMaskEdit* edit_;
  QToolButton* button_;
};

}  // namespace vcl
