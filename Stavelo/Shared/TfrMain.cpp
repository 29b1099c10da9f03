// The placeholder frames: pictures drawn in code, scaled to the frame, and the empty frames.
#include "TfrMain.h"

#include <QGridLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

// Builds simple widgets that only show a picture or a plain surface; the clerk's view also
// publishes itself through this pointer, which is null while none is registered.
TfrUgyintezoNezet* frUgyintezoNezet = nullptr;

namespace {

// One calm gradient per header, with a road line across it.
QPixmap MainPicture(int which) {
  static const QColor kTops[4] = {QColor(40, 110, 60), QColor(40, 80, 140), QColor(120, 90, 40), QColor(90, 60, 120)};
  QPixmap pixmap(640, 480);
  QPainter painter(&pixmap);
  QLinearGradient gradient(0, 0, 0, 480);
  // The mask keeps the index within the four colours: 1 to 4 give 0 to 3, and 5 wraps to 0.
  gradient.setColorAt(0, kTops[(which - 1) & 3]);
  gradient.setColorAt(1, Qt::white);
  painter.fillRect(pixmap.rect(), gradient);
  painter.setPen(QPen(QColor(255, 255, 255, 160), 12));
  painter.drawLine(0, 400, 640, 300);
  return pixmap;
}

}  // namespace

TfrMainPicture::TfrMainPicture(QWidget* owner, int picture, const char* name) : QWidget(owner) {
  setObjectName(name);
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->setAlignment(Qt::AlignCenter);
  Image1->setScaledContents(true);
  Image1->setPixmap(MainPicture(picture));
  // Without this the label's minimum would follow the 640 x 480 pixmap and the frame could not
  // shrink below it.
  Image1->setMinimumSize(1, 1);
  layout->addWidget(Image1, 0, 0);
}

TfrMain5::TfrMain5(QWidget* owner) : QWidget(owner) {
  setObjectName("frMain5");
  // A child widget does not paint its own palette background unless this is set.
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::red);
  setPalette(p);
}

TfrUgyintezoNezet::TfrUgyintezoNezet(QWidget* owner) : QWidget(owner) {
  setObjectName("frUgyintezoNezet");
  // The first instance registers; a later one leaves the pointer alone.
  if (frUgyintezoNezet == nullptr) frUgyintezoNezet = this;
  connect(this, &QObject::destroyed, [this] {
    // Only the registered instance clears the pointer; the address is compared, not used.
    if (frUgyintezoNezet == this) frUgyintezoNezet = nullptr;
  });
}
