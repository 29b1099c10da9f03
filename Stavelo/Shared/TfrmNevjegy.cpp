// The about box's layout and texts; the owner line and the web address are installation
// settings of the shared module.
#include "TfrmNevjegy.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include "TdmShared.h"
#include "Vcl/Actions.h"
#include "Vcl/Text.h"

// Builds a fixed grid of captions and values and fills the values from dmShared. The constructor
// makes the labels, registers the box in the global pointer and ends with FormCreate, which asks
// the shared module for versions, owner line and web page. A click on the web label travels
// through eventFilter to lbWebClick, which runs an action of the shared module.
TfrmNevjegy* frmNevjegy = nullptr;

namespace {

QLabel* Label(QWidget* parent, const char* name, const std::string& text = {}) {
  auto* label = new QLabel(vcl::ToQt(text), parent);
  // The fixed captions pass a null name and stay without an object name.
  if (name != nullptr) label->setObjectName(name);
  return label;
}

QPixmap Emblem() {
  QPixmap pixmap(48, 48);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(QColor(40, 120, 60));
  painter.setPen(Qt::NoPen);
  painter.drawEllipse(4, 4, 40, 40);
  painter.setBrush(Qt::white);
  // Both circles are centred on 24,24, the middle of the picture: 4 + 40 / 2 and 16 + 16 / 2.
  painter.drawEllipse(16, 16, 16, 16);
  return pixmap;
}

}  // namespace

TfrmNevjegy::TfrmNevjegy(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint) {
  setObjectName("frmNevjegy");
  setWindowTitle(vcl::ToQt("Névjegy"));
  auto* grid = new QGridLayout(this);
  auto* image = Label(this, "Image1");
  image->setPixmap(Emblem());
  lbTulajdonos = Label(this, "lbTulajdonos");
  lbVerzio = Label(this, "lbVerzio");
  lbEdiver = Label(this, "lbEdiver");
  lbWeb = Label(this, "lbWeb");
  // Underlined in the link colour, as a link.
  QFont linkFont = lbWeb->font();
  linkFont.setUnderline(true);
  lbWeb->setFont(linkFont);
  lbWeb->setForegroundRole(QPalette::Link);
  lbWeb->setCursor(Qt::PointingHandCursor);
  // QLabel has no clicked signal, so the dialog watches the label's events itself.
  lbWeb->installEventFilter(this);
  btnBezar = new QPushButton(vcl::ToQt("Bezár"), this);
  btnBezar->setObjectName("btnBezar");
  btnBezar->setDefault(true);
  connect(btnBezar, &QPushButton::clicked, this, &QDialog::accept);

  grid->addWidget(image, 0, 0);
  grid->addWidget(lbTulajdonos, 0, 1);
  grid->addWidget(Label(this, nullptr, "Program verzió:"), 1, 0);
  grid->addWidget(lbVerzio, 1, 1);
  grid->addWidget(Label(this, nullptr, "Adatcsere modul verzió:"), 2, 0);
  grid->addWidget(lbEdiver, 2, 1);
  grid->addWidget(Label(this, nullptr, "Program készítő honlapja:"), 3, 0);
  grid->addWidget(lbWeb, 3, 1);
  grid->addWidget(btnBezar, 4, 1, Qt::AlignRight);

  // The first box claims the global pointer; a further one leaves it alone, and the destroyed
  // handler clears it only when it still points to this box.
  if (frmNevjegy == nullptr) frmNevjegy = this;
  connect(this, &QObject::destroyed, [this] {
    if (frmNevjegy == this) frmNevjegy = nullptr;
  });
  // Must come after the labels are made, because it writes into them.
  FormCreate();
}

void TfrmNevjegy::FormCreate() {
  // Without the shared module the labels keep the empty texts they were made with.
  if (dmShared == nullptr) return;
  const QelVersionControl* program = dmShared->GetProgramVersion();
  const QelVersionControl* edi = dmShared->GetEdiVersion();
  // A reader that is null gives an empty version text.
  lbVerzio->setText(vcl::ToQt(program ? program->GetFileVersion() : std::string()));
  lbEdiver->setText(vcl::ToQt(edi ? edi->GetFileVersion() : std::string()));
  lbTulajdonos->setText(vcl::ToQt(dmShared->OwnerLine()));
  lbWeb->setText(vcl::ToQt(dmShared->WebPage()));
}

void TfrmNevjegy::lbWebClick() {
  if (dmShared == nullptr) return;
  // When no such action is found, the click does nothing.
  if (vcl::TAction* browse = dmShared->Action("BrowseQel")) browse->Execute();
}

bool TfrmNevjegy::eventFilter(QObject* watched, QEvent* event) {
  // The release of any mouse button counts as a click. Returning true ends the handling of that
  // event; all others go on to the base class.
  if (watched == lbWeb && event->type() == QEvent::MouseButtonRelease) {
    lbWebClick();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}
