// The please-wait window: the picture cycle, and the main window disabled while it is active
// and enabled again whenever it is deactivated, closed or hidden.
#include "TfrmFoglalt.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QVBoxLayout>

#include "Vcl/Application.h"
#include "Vcl/Text.h"

// Turns activation of the window into a running picture cycle and a disabled main window, and
// lifts the disabling again when activation or visibility ends. The Qt event overrides forward to
// the Form handlers, and the three ending handlers share EnableMainWindow. FormActivate resets
// frame_ and starts Timer1; each tick then advances frame_ and shows one of three labels lying on
// top of each other.
TfrmFoglalt* frmFoglalt = nullptr;

namespace {

// A 30 x 30 picture: a ring with one of three segments filled.
QPixmap Picture(int segment) {
  QPixmap pixmap(30, 30);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::darkGray, 2));
  painter.drawEllipse(3, 3, 24, 24);
  painter.setBrush(QColor(0, 96, 160));
  // drawPie takes sixteenths of a degree, counterclockwise from three o'clock. Segment 0 therefore
  // starts at 90 degrees (1440), segment 1 at -30 and segment 2 at -150, each sweeping 120
  // degrees, so the three together fill the ring.
  painter.drawPie(3, 3, 24, 24, (90 - segment * 120) * 16, 120 * 16);
  return pixmap;
}

}  // namespace

TfrmFoglalt::TfrmFoglalt(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint) {
  setObjectName("frmFoglalt");
  setWindowTitle(vcl::ToQt("Feldolgozás"));
  auto* layout = new QVBoxLayout(this);
  auto* line1 = new QLabel(vcl::ToQt("Az adatok feldolgozása folyamatban van."), this);
  auto* line2 = new QLabel(vcl::ToQt("Kérem várjon."), this);
  QFont font = line2->font();
  font.setBold(true);
  font.setItalic(true);
  line2->setFont(font);
  // The three pictures share one place.
  auto* pictures = new QWidget(this);
  auto* stack = new QGridLayout(pictures);
  stack->setContentsMargins(0, 0, 0, 0);
  QLabel** images[3] = {&Image1, &Image2, &Image3};
  for (int i = 0; i < 3; ++i) {
    *images[i] = new QLabel(pictures);
    (*images[i])->setObjectName(QString("Image%1").arg(i + 1));
    (*images[i])->setFixedSize(30, 30);
    (*images[i])->setPixmap(Picture(i));
    (*images[i])->hide();
    // The labels overlap in cell 0,0 and start hidden, so ShownImage gives 0 until the first tick.
    stack->addWidget(*images[i], 0, 0);
  }
  layout->addWidget(line1);
  layout->addWidget(line2);
  layout->addWidget(pictures, 0, Qt::AlignHCenter);
  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(500);
  connect(Timer1, &QTimer::timeout, this, &TfrmFoglalt::Timer1Timer);
}

void TfrmFoglalt::FormActivate() {
  frame_ = 0;
  Timer1->start();
  if (QWidget* main = vcl::Application::Instance().MainForm()) main->setEnabled(false);
}

void TfrmFoglalt::Timer1Timer() {
  Image1->hide();
  Image2->hide();
  Image3->hide();
  const int taken = frame_;
  // frame_ runs 0, 1, 2, 3, 4, 1: the 0 set on activation is left at the first tick, and 4 goes
  // back to 1.
  frame_ = taken == 4 ? 1 : taken + 1;
  // 1, 2, 3, 4 show the first, second, third and the second picture again.
  QLabel* shown = frame_ == 1 ? Image1 : frame_ == 3 ? Image3 : Image2;
  shown->show();
  vcl::Application::ProcessMessages();
}

void TfrmFoglalt::FormDeactivate() { EnableMainWindow(); }
void TfrmFoglalt::FormClose() { EnableMainWindow(); }
void TfrmFoglalt::FormHide() { EnableMainWindow(); }

int TfrmFoglalt::ShownImage() const {
  // isHidden reflects the label's own hide and show calls, so the answer holds even while the
  // dialog is off screen.
  if (!Image1->isHidden()) return 1;
  if (!Image2->isHidden()) return 2;
  if (!Image3->isHidden()) return 3;
  return 0;
}

void TfrmFoglalt::EnableMainWindow() {
  if (QWidget* main = vcl::Application::Instance().MainForm()) main->setEnabled(true);
}

void TfrmFoglalt::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // The same event reports both gaining and losing activation; isActiveWindow tells which.
  if (event->type() == QEvent::ActivationChange) {
    if (isActiveWindow())
      FormActivate();
    else
      FormDeactivate();
  }
}

void TfrmFoglalt::hideEvent(QHideEvent* event) {
  // Closing a visible window also hides it, so the main window can be enabled twice in a row,
  // which changes nothing.
  FormHide();
  QDialog::hideEvent(event);
}

void TfrmFoglalt::closeEvent(QCloseEvent* event) {
  FormClose();
  QDialog::closeEvent(event);
}
