// The information window's layout: heading across the top, the read-only text in the middle and
// the buttons at the bottom right; only yes and no are shown unless the caller changes them.
#include "TfrmInfoWin.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "Vcl/Text.h"

TfrmInfoWin* frmInfoWin = nullptr;

TfrmInfoWin::TfrmInfoWin(QWidget* owner) : QDialog(owner) {
  setObjectName("frmInfoWin");
  resize(520, 263);
  auto* layout = new QVBoxLayout(this);
  InfoCaption = new QLabel(this);
  InfoCaption->setObjectName("InfoCaption");
  InfoCaption->setFrameShape(QFrame::Panel);
  QFont headingFont = InfoCaption->font();
  headingFont.setBold(true);
  headingFont.setItalic(true);
  InfoCaption->setFont(headingFont);
  Text = new QPlainTextEdit(this);
  Text->setObjectName("Text");
  Text->setReadOnly(true);
  Text->setFrameShape(QFrame::NoFrame);
  Text->setBackgroundRole(QPalette::Window);
  // The memo only shows the text: Enter and Esc reach the buttons.
  Text->setFocusPolicy(Qt::NoFocus);
  QFont textFont = Text->font();
  textFont.setBold(true);
  textFont.setPointSize(textFont.pointSize() + 4);
  Text->setFont(textFont);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bbYes = new QPushButton(vcl::ToQt("&Igen"), this);
  bbYes->setObjectName("bbYes");
  bbCancel = new QPushButton(vcl::ToQt("&Nem"), this);
  bbCancel->setObjectName("bbCancel");
  bbOk = new QPushButton(vcl::ToQt("&Rendben"), this);
  bbOk->setObjectName("bbOk");
  bbOk->setVisible(false);
  for (QPushButton* b : {bbYes, bbCancel, bbOk}) bottom->addWidget(b);
  layout->addWidget(InfoCaption);
  layout->addWidget(Text, 1);
  layout->addLayout(bottom);
  connect(bbYes, &QPushButton::clicked, this, [this] { done(mrYes); });
  connect(bbCancel, &QPushButton::clicked, this, [this] { done(mrNo); });
  connect(bbOk, &QPushButton::clicked, this, [this] { done(mrOk); });
  if (frmInfoWin == nullptr) frmInfoWin = this;
  connect(this, &QObject::destroyed, [this] {
    if (frmInfoWin == this) frmInfoWin = nullptr;
  });
}

int TfrmInfoWin::ShowModal(const std::string& caption, const std::string& heading, const std::string& text, bool ok,
                           bool yes, bool cancel, int width, int height) {
  if (frmInfoWin == nullptr) new TfrmInfoWin();
  frmInfoWin->setWindowTitle(vcl::ToQt(caption));
  frmInfoWin->InfoCaption->setText(vcl::ToQt(heading));
  frmInfoWin->Text->setPlainText(vcl::ToQt(text));
  frmInfoWin->bbOk->setVisible(ok);
  frmInfoWin->bbYes->setVisible(yes);
  frmInfoWin->bbCancel->setVisible(cancel);
  // Enter answers as the OK button (as the yes button when only yes and no are shown).
  frmInfoWin->bbOk->setDefault(ok);
  frmInfoWin->bbYes->setDefault(!ok && yes);
  if (QPushButton* first = ok ? frmInfoWin->bbOk : yes ? frmInfoWin->bbYes : cancel ? frmInfoWin->bbCancel : nullptr)
    first->setFocus();
  frmInfoWin->resize(width, height);
  return frmInfoWin->exec();
}
