// The empty-able date edit.
#include "Vcl/DateEdit.h"

#include <cmath>
#include <cstdio>

#include <QCalendarWidget>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QToolButton>

#include "Vcl/Actions.h"
#include "Vcl/Application.h"
#include "Vcl/Exceptions.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/Text.h"

namespace vcl {

namespace {

// Optional digits: the whole date is checked on leaving the field, not the mask.
constexpr const char* kDateMask = "9999.99.99;1; ";

// Where the month and the day begin in "yyyy.mm.dd".
constexpr int kMonthAt = 5;
constexpr int kDayAt = 8;

// "yyyy.mm.dd": every digit; a day of one digit ("5 ") only where `oneDigitDay` allows it. A month
// of one digit is half-typed: the point typed after it completes it.
bool ParseDate(const std::string& text, bool oneDigitDay, TDateTime& date) {
  if (text.size() != 10 || text[4] != '.' || text[7] != '.') return false;
  int parts[3] = {0, 0, 0};
  const size_t starts[3] = {0, kMonthAt, kDayAt};
  const size_t lengths[3] = {4, 2, 2};
  for (int p = 0; p < 3; ++p) {
    for (size_t i = 0; i < lengths[p]; ++i) {
      const char c = text[starts[p] + i];
      if (p == 2 && i == 1 && c == ' ' && oneDigitDay) break;
      if (c < '0' || c > '9') return false;
      parts[p] = parts[p] * 10 + (c - '0');
    }
  }
  return TryEncodeDateTime(parts[0], parts[1], parts[2], 0, 0, 0, 0, date);
}

// The calendar speaks the clerk's language: month and day names in Hungarian.
const QLocale& Hungarian() {
  static const QLocale locale(QLocale::Hungarian, QLocale::Hungary);
  return locale;
}

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

TDateEdit::TDateEdit(QWidget* parent, const std::string& name) : QWidget(parent) {
  setObjectName(ToQt(name));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  edit_ = new TMaskEdit(this, name.empty() ? std::string() : name + "_edit");
  edit_->SetEditMask(kDateMask);
  // A key the date cannot take is refused here, with the date's own box.
  edit_->SetValidateOnExit(false);
  button_ = new QToolButton(this);
  button_->setText(QStringLiteral("..."));
  button_->setFocusPolicy(Qt::NoFocus);
  layout->addWidget(edit_, 1);
  layout->addWidget(button_);
  setFocusProxy(edit_);
  connect(button_, &QToolButton::clicked, this, &TDateEdit::ShowCalendar);
  edit_->OnChange = [this] {
    // A one-digit day stays one only while it is what its start key left.
    if (!oneDigitDay_.isEmpty() && edit_->text().mid(kDayAt, 2) != oneDigitDay_) oneDigitDay_.clear();
  };
  edit_->installEventFilter(this);
}

bool TDateEdit::IsEmpty() const { return Trimmed(edit_->Text()).find_first_not_of(". ") == std::string::npos; }

bool TDateEdit::Read(TDateTime& date) const {
  if (IsEmpty()) {
    date = TDateTime(0.0);
    return !required_;
  }
  return ParseDate(edit_->Text(), !oneDigitDay_.isEmpty(), date);
}

bool TDateEdit::IsValid() const {
  TDateTime date;
  return Read(date);
}

TDateTime TDateEdit::Date() const {
  TDateTime date;
  if (!Read(date)) throw EConvertError::NotADate(Text());
  return date;
}

bool TDateEdit::Show(TDateTime date) {
  oneDigitDay_.clear();
  typed_.clear();
  const std::string before = edit_->EditText();
  int y = 0, m = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
  if (std::fabs(date.Val) < 1.0 || !DecodeDateTime(date, y, m, d, h, mi, s, ms)) {
    edit_->SetText(std::string());
  } else {
    char text[16];
    std::snprintf(text, sizeof text, "%04d.%02d.%02d", y, m, d);
    edit_->SetText(text);
  }
  return edit_->EditText() != before;
}

void TDateEdit::SetDate(TDateTime date) {
  held_ = std::fabs(date.Val) < 1.0 ? TDateTime(0.0) : TDateTime(std::floor(date.Val));
  if (Show(date) && OnChange) GuardedRun(OnChange);
}

std::string TDateEdit::Text() const { return IsEmpty() ? std::string() : edit_->Text(); }

void TDateEdit::SetReadOnly(bool readOnly) {
  edit_->setReadOnly(readOnly);
  button_->setEnabled(!readOnly);
}

bool TDateEdit::ReadOnly() const { return edit_->isReadOnly(); }

void TDateEdit::ShowCalendar() {
  auto* calendar = new QCalendarWidget(this);
  calendar->setWindowFlags(Qt::Popup);
  calendar->setAttribute(Qt::WA_DeleteOnClose);
  calendar->setLocale(Hungarian());
  calendar->setFirstDayOfWeek(Qt::Monday);
  TDateTime current;
  if (!IsEmpty() && Read(current)) {
    int y = 0, m = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
    DecodeDateTime(current, y, m, d, h, mi, s, ms);
    calendar->setSelectedDate(QDate(y, m, d));
  }
  connect(calendar, &QCalendarWidget::clicked, this, [this, calendar](QDate picked) {
    TDateTime date;
    if (TryEncodeDateTime(picked.year(), picked.month(), picked.day(), 0, 0, 0, 0, date)) {
      SetDate(date);
      edit_->SetModified(true);
    }
    calendar->close();
  });
  calendar->move(mapToGlobal(QPoint(0, height())));
  calendar->show();
}

// A digit typed where the month or the day begins is a new month or day: the old one's second
// digit goes, so "5" over "10" is the fifth and not the fiftieth (a month so typed wants its
// point, or its second digit).
bool TDateEdit::TypeGroupStart(QKeyEvent* key) {
  if (edit_->isReadOnly() || edit_->hasSelectedText() || key->text().size() != 1) return false;
  const QChar digit = key->text().at(0);
  if (!digit.isDigit() || digit.unicode() > '9') return false;
  QString text = edit_->text();
  int at = edit_->cursorPosition();
  if (at == kMonthAt - 1 || at == kDayAt - 1) ++at;
  if ((at != kMonthAt && at != kDayAt) || text.size() != 10) return false;
  text[at] = digit;
  text[at + 1] = QLatin1Char(' ');
  edit_->setText(text);
  if (at == kDayAt) oneDigitDay_ = text.mid(at, 2);
  edit_->SetModified(true);
  edit_->setCursorPosition(at + 1);
  return true;
}

// The point Hungarians close a date with: after a day of one digit it completes the day, after
// a full day it is the point the form shows.
bool TDateEdit::TypeClosingPoint(QKeyEvent* key) {
  if (edit_->isReadOnly() || edit_->hasSelectedText() || key->text() != QStringLiteral(".")) return false;
  QString text = edit_->text();
  const int at = edit_->cursorPosition();
  if (text.size() != 10 || at < kDayAt + 1 || !text.at(kDayAt).isDigit()) return false;
  if (at == kDayAt + 1) {
    text[kDayAt + 1] = text[kDayAt];
    text[kDayAt] = QLatin1Char('0');
    oneDigitDay_.clear();
    edit_->setText(text);
    edit_->SetModified(true);
  } else if (!text.at(kDayAt + 1).isDigit()) {
    return false;
  }
  edit_->setCursorPosition(10);
  return true;
}

bool TDateEdit::Commit() {
  TDateTime date;
  const bool modified = edit_->Modified();
  // A key the form could not take (a letter, a dash, a digit beyond the day): what stands was not
  // typed, so the date held before comes back.
  if (edit_->KeyRefused()) {
    const std::string typed = typed_;
    Show(held_);
    edit_->SetModified(modified);
    Application::Instance().ShowException(EConvertError::NotADate(typed).Message());
    return false;
  }
  if (!Read(date)) {
    const std::string refused = Text();
    // The field gets its date back before the box shows: what stands is always a date.
    Show(held_);
    edit_->SetModified(modified);
    Application::Instance().ShowException(EConvertError::NotADate(refused).Message());
    return false;
  }
  // A day typed as one digit shows as two once the clerk commits it.
  if (!IsEmpty() && edit_->Text().find(' ') != std::string::npos) Show(date);
  edit_->SetModified(modified);
  typed_.clear();
  if (date.Val != held_.Val) {
    held_ = date;
    if (OnChange) GuardedRun(OnChange);
  }
  return true;
}

bool TDateEdit::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (!edit_->isReadOnly() && key->text().size() == 1 && key->text().at(0).isPrint()) typed_ += FromQt(key->text());
    if (TypeClosingPoint(key) || TypeGroupStart(key)) return true;
    // Return commits the text where it is typed; a refused one goes no further (no default button).
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !edit_->isReadOnly() && !Commit()) return true;
  }
  if (watched == edit_ && event->type() == QEvent::FocusOut) {
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) Commit();
  }
  return QWidget::eventFilter(watched, event);
}

TDateTimePicker::TDateTimePicker(QWidget* parent, const std::string& name) : TDateEdit(parent, name) {
  SetRequired(true);
}

QDate TDateTimePicker::date() const {
  TDateTime day = Held();
  if (IsValid()) day = Date();
  int y = 0, m = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
  if (day.Val < 1.0 || !DecodeDateTime(day, y, m, d, h, mi, s, ms)) return {};
  return QDate(y, m, d);
}

void TDateTimePicker::setDate(const QDate& day) {
  TDateTime date;
  if (day.isValid() && TryEncodeDateTime(day.year(), day.month(), day.day(), 0, 0, 0, 0, date)) SetDate(date);
}

}  // namespace vcl
