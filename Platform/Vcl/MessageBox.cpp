// Message boxes over QMessageBox, with the Windows button sets, icons and answers.
#include "Vcl/MessageBox.h"

#include <algorithm>

#include <QAbstractButton>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QWidget>

#include "Vcl/ModalLoops.h"
#include "Vcl/Text.h"

namespace vcl {

namespace {

// Room beside a caption's letters for the title bar's buttons and margins, in pixels.
constexpr int kTitleBarRoom = 120;

struct Button {
  QMessageBox::StandardButton button;
  int answer;
};

std::vector<Button> ButtonsOf(uint32_t flags) {
  switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
      return {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
    case MB_YESNOCANCEL: return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_YESNO: return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    case MB_RETRYCANCEL: return {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
    default: return {{QMessageBox::Ok, IDOK}};
  }
}

size_t DefaultIndex(uint32_t flags, size_t count) {
  size_t i = 0;
  if ((flags & MB_DEFMASK) == MB_DEFBUTTON2) i = 1;
  if ((flags & MB_DEFMASK) == MB_DEFBUTTON3) i = 2;
  return i < count ? i : 0;
}

}  // namespace

MessageBoxService& MessageBoxService::Instance() {
  static MessageBoxService service;
  return service;
}

void MessageBoxService::SetTestMode(bool on) {
  testMode_ = on;
  Reset();
}

void MessageBoxService::Script(std::initializer_list<int> answers) {
  script_.insert(script_.end(), answers.begin(), answers.end());
}

void MessageBoxService::Reset() {
  records_.clear();
  script_.clear();
  answerer_ = nullptr;
}

int MessageBoxService::DefaultAnswer(uint32_t flags) {
  const auto buttons = ButtonsOf(flags);
  return buttons[DefaultIndex(flags, buttons.size())].answer;
}

int MessageBoxService::Show(QWidget* owner, const std::string& text, const std::string& caption, uint32_t flags,
                            const std::string& detail) {
  if (beforeShow_) beforeShow_();
  if (!testMode_) return ShowReal(owner, text, caption, flags, detail);
  // Recorded, not shown: the box's loop would start here.
  ModalLoopCheck::Starting("the box \"" + caption + "\" (" + text + ")");
  MessageBoxRecord rec;
  rec.caption = caption;
  rec.text = text;
  rec.flags = flags;
  rec.detail = detail;
  rec.hasOwner = owner != nullptr;
  if (owner) rec.owner = FromQt(owner->objectName());
  records_.push_back(rec);
  if (!script_.empty()) {
    const int answer = script_.front();
    script_.pop_front();
    return answer;
  }
  if (answerer_) return answerer_(rec);
  return DefaultAnswer(flags);
}

int MessageBoxService::ShowReal(QWidget* owner, const std::string& text, const std::string& caption, uint32_t flags,
                                const std::string& detail) {
  QMessageBox box(owner);
  box.setWindowTitle(ToQt(caption));
  box.setText(ToQt(text));
  if (!detail.empty()) box.setDetailedText(ToQt(detail));
  // A box sizes itself to its text; a short text under a longer caption left the window manager
  // to cut the caption ("Ada...hiba"). The title bar's own buttons and margins take about as
  // much again as the caption's letters.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
    const int wanted = QFontMetrics(box.font()).horizontalAdvance(box.windowTitle()) + kTitleBarRoom;
    grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), grid->rowCount(), 0, 1,
                  grid->columnCount());
  }
  // The label starts its first line at its top edge, where the accents above capitals ("Ö",
  // "Ő") would be cut: it gets room for the tallest of them.
  if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
    const QFontMetrics metrics(label->font());
    const int above =
        -metrics.boundingRect(QStringLiteral("\u00c1\u00c9\u00d6\u0150\u00dc\u0170")).top() - metrics.ascent();
    label->setContentsMargins(0, std::max(above, 0) + 2, 0, 0);
  }
  switch (flags & MB_ICONMASK) {
    case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
  }
  const auto buttons = ButtonsOf(flags);
  std::vector<QAbstractButton*> made;
  for (const auto& b : buttons) made.push_back(box.addButton(b.button));
  box.setDefaultButton(static_cast<QPushButton*>(made[DefaultIndex(flags, made.size())]));
  if (flags & (MB_TOPMOST | MB_SYSTEMMODAL)) box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  for (size_t i = 0; i < made.size(); ++i) {
    if (made[i] == clicked) return buttons[i].answer;
  }
  // Closed without a button (Escape or the window's close): Windows answers Cancel where there is
  // one, and OK for a box with only that button.
  for (const auto& b : buttons) {
    if (b.answer == IDCANCEL) return IDCANCEL;
  }
  return buttons.size() == 1 ? IDOK : 0;
}

int MessageBox(QWidget* owner, const std::string& text, const std::string& caption, uint32_t flags,
               const std::string& detail) {
  return MessageBoxService::Instance().Show(owner, text, caption, flags, detail);
}

}  // namespace vcl
