// The send-all window: its controls and actions under their names, the run over the unsent
// headers, the outcome lines, the exit question while a run goes on, and the printout. The posts
// run on the sender's post thread; the window keeps processing its events through the sender's
// waiter and after each header, so it paints and takes the exit question meanwhile.
#include "frm_XmlSend.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QScreen>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "PrintPreview/Frm_qelpreview.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/RdmDateTimeFld.h"
#include "QelCliStl/RdmTable.h"
#include "QelMuszMap2Xml.h"
#include "QelUtils/QelExcept.h"
#include "Vcl/Actions.h"
#include "Vcl/Help.h"
#include "Vcl/MessageBox.h"
#include "Vcl/TQelActionList.h"
#include "Vcl/Text.h"
#include "XmlWindows_p.h"
#include "frm_XmlSendReport.h"

namespace ormidex {

namespace {

const char* const kSendColumns[] = {"XBH_MERES_AZONOSITO_S", "XBH_MERES_AZONOSITO_N", "XBH_MERES_AZONOSITO_G"};

// The window's own 32 x 32 pictures: leaving, sending, printing.
QIcon SendWindowPicture(int index) {
  QPixmap picture(32, 32);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  static const QColor kTiles[] = {QColor(0x8a, 0x4f, 0x4f), QColor(0x4a, 0x6f, 0xa5), QColor(0x5a, 0x7a, 0x5a)};
  p.setPen(Qt::NoPen);
  p.setBrush(kTiles[index]);
  p.drawRoundedRect(QRectF(2, 2, 28, 28), 5, 5);
  p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  switch (index) {
    case 0:  // a door and an arrow leaving it
      p.drawRect(QRectF(8, 8, 10, 16));
      p.drawLine(QPointF(14, 16), QPointF(25, 16));
      p.drawLine(QPointF(21, 12), QPointF(25, 16));
      p.drawLine(QPointF(21, 20), QPointF(25, 16));
      break;
    case 1:  // an envelope under an arrow
      p.drawRect(QRectF(7, 14, 18, 11));
      p.drawLine(QPointF(7, 14), QPointF(16, 20));
      p.drawLine(QPointF(25, 14), QPointF(16, 20));
      p.drawLine(QPointF(16, 11), QPointF(16, 5));
      p.drawLine(QPointF(13, 8), QPointF(16, 5));
      p.drawLine(QPointF(19, 8), QPointF(16, 5));
      break;
    default:  // a sheet over a printer
      p.drawRect(QRectF(11, 6, 10, 8));
      p.drawRect(QRectF(7, 14, 18, 8));
      p.drawRect(QRectF(11, 20, 10, 6));
      break;
  }
  p.end();
  return QIcon(picture);
}

std::string OutcomeLine(std::time_t when, bool sent, const std::string& status) {
  std::tm t{};
  localtime_r(&when, &t);
  const char* pattern = "[%i.%02i.%02i %02i:%02i:%02i] - [ADATKÜLDÉS ÁLLAPOTA: %10s] - %s";
  const char* state = sent ? "ELKÜLDVE" : "SIKERTELEN";
  const int n = std::snprintf(nullptr, 0, pattern, t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min,
                              t.tm_sec, state, status.c_str());
  std::string line(static_cast<size_t>(n > 0 ? n : 0), '\0');
  std::snprintf(line.data(), line.size() + 1, pattern, t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min,
                t.tm_sec, state, status.c_str());
  return line;
}

}  // namespace

TfrmXmlSend::TfrmXmlSend(QWidget* owner, QelMuszMap2Xml& sender, std::function<DbDescMap*()> databases,
                         std::string& lastError)
    : QDialog(owner), sender_(sender), databases_(std::move(databases)), lastError_(lastError) {
  setObjectName("frmXmlSend");
  Clock = [] { return std::time(nullptr); };
  BuildControls();
}

TfrmXmlSend::~TfrmXmlSend() = default;

void TfrmXmlSend::BuildControls() {
  setWindowTitle(vcl::ToQt("XML adatok küldése Interneten"));
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  resize(696, 480);
  vcl::SetHelpContext(this, 8100);
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(11);
  setFont(font);

  ImageList1 = new vcl::TImageList(this, 32, 32);
  ImageList1->setObjectName("ImageList1");
  for (int i = 0; i < 3; ++i) ImageList1->Add(SendWindowPicture(i));

  ActionList1 = new TQelActionList("ActionList1", this);
  ActionList1->SetImages(ImageList1);
  const auto action = [this](const char* name, const char* caption, const char* hint, int image) {
    auto* a = new vcl::TAction(ActionList1, name);
    a->SetCaption(caption);
    a->SetHint(hint);
    a->SetImageIndex(image);
    return a;
  };
  aExit = action("aExit", "Kilépés", "Kilépés", 0);
  aSend = action("aSend", "Küld", "Adatok küldése", 1);
  aPrint = action("aPrint", "Nyomtatás", "Nyomtatás", 2);
  aExit->OnExecute = [this](vcl::TAction*) { aExitExecute(); };
  // Always enabled; its update does nothing.
  aExit->OnUpdate = [](vcl::TAction*) {};
  aSend->OnExecute = [this](vcl::TAction*) { aSendExecute(); };
  aSend->OnUpdate = [this](vcl::TAction*) { aSendUpdate(); };
  aPrint->OnExecute = [this](vcl::TAction*) { aPrintExecute(); };
  aPrint->OnUpdate = [this](vcl::TAction*) { aPrintUpdate(); };

  auto* main = new QVBoxLayout(this);
  main->setContentsMargins(0, 0, 0, 0);
  main->setSpacing(0);
  ToolBar1 = new QWidget(this);
  ToolBar1->setObjectName("ToolBar1");
  auto* bar = new QHBoxLayout(ToolBar1);
  bar->setContentsMargins(2, 2, 2, 2);
  bar->setSpacing(0);
  tbExit = xmlwin::MakeToolButton(ToolBar1, "tbExit", 93, 38, 32);
  ToolButton1 = new QWidget(ToolBar1);
  ToolButton1->setObjectName("ToolButton1");
  ToolButton1->setFixedWidth(8);
  tbSend = xmlwin::MakeToolButton(ToolBar1, "tbSend", 93, 38, 32);
  tbPrint = xmlwin::MakeToolButton(ToolBar1, "tbPrint", 93, 38, 32);
  vcl::LinkButton(tbExit, aExit);
  vcl::LinkButton(tbSend, aSend);
  vcl::LinkButton(tbPrint, aPrint);
  for (QWidget* w :
       {static_cast<QWidget*>(tbExit), ToolButton1, static_cast<QWidget*>(tbSend), static_cast<QWidget*>(tbPrint)})
    bar->addWidget(w);
  bar->addStretch();
  main->addWidget(ToolBar1);

  lbEredmeny = new QListWidget(this);
  lbEredmeny->setObjectName("lbEredmeny");
  QFont listFont = lbEredmeny->font();
  listFont.setPixelSize(13);
  lbEredmeny->setFont(listFont);
  lbEredmeny->setUniformItemSizes(true);
  main->addWidget(lbEredmeny, 1);

  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName("ProgressBar1");
  ProgressBar1->setTextVisible(false);
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  main->addWidget(ProgressBar1);
}

void TfrmXmlSend::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Centred on the screen the first time it shows.
  if (!event->spontaneous() && !placed_) {
    placed_ = true;
    if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
  }
}

void TfrmXmlSend::AddLine(const std::string& line) {
  auto* item = new QListWidgetItem(vcl::ToQt(line));
  item->setSizeHint(QSize(0, 16));
  lbEredmeny->addItem(item);
}

std::vector<std::string> TfrmXmlSend::Lines() const {
  std::vector<std::string> lines;
  for (int i = 0; i < lbEredmeny->count(); ++i) lines.push_back(vcl::FromQt(lbEredmeny->item(i)->text()));
  return lines;
}

void TfrmXmlSend::SendAll() {
  // A handler of anything but the library's exceptions still ends the run.
  struct RunEnd {
    TfrmXmlSend* form;
    ~RunEnd() {
      form->FSending = false;
      form->running_ = false;
      if (form->closeAsked_) form->done(QDialog::Accepted);
    }
  } runEnd{this};
  running_ = true;
  try {
    DbDescMap* databases = databases_ ? databases_() : nullptr;
    if (databases == nullptr) {
      DbDescMap none;
      none["NOXKMUSZER"];  // raises the client layer's error for a database that is not open
    }
    DbDescription instrumentDb = (*databases)["NOXKMUSZER"];
    RdmTable headers(instrumentDb, "XML_BLOB_HEADER");
    headers.ClearRecBuffer();
    RdmDateTimeFld sentTime(headers, "XBH_SENT_DTM");
    headers["XBH_SENT_DTM"] = 0L;
    FSending = true;
    bool attempted = false;
    headers.Select("XBH_SENT_DTM", 5);
    ProgressBar1->setMaximum(std::atoi(headers.DoAggregate("XBH_ID", 0).c_str()));
    ProgressBar1->setValue(0);
    while (FSending && headers.Fetch()) {
      // Marked only when every measurement of the header went out in this run; a header with
      // a refused one is offered again as a whole.
      bool tried = false, allSent = true;
      for (const char* column : kSendColumns) {
        if (static_cast<long>(headers[column]) == 0) continue;
        tried = true;
        attempted = true;
        allSent = AddStatusLine(headers, sentTime, column) && allSent;
      }
      if (tried && allSent) {
        sentTime.Now();
        headers.SetIndex("XBH_ID");
        headers.Update(true);
      }
      ProgressBar1->setValue(ProgressBar1->value() + 1);
      QCoreApplication::processEvents();
    }
    if (!attempted) AddLine("Nincs küldhető adat!");
    ProgressBar1->setValue(0);
    FResultCode = 0;
  } catch (const QelExceptBase& e) {
    lastError_ = e.what();
    AddLine(lastError_);
    FResultCode = e.GetCode();
  }
}

bool TfrmXmlSend::AddStatusLine(RdmTable& headers, RdmDateTimeFld&, const char* column) {
  std::string status;
  const bool sent = sender_.SendRecord(static_cast<long>(headers[column]), &status, &lastError_, 2, 0);
  if (!sent) status += " - " + lastError_;
  AddLine(OutcomeLine(Clock(), sent, status));
  return sent;
}

void TfrmXmlSend::aSendExecute() {
  // One run per window; a click that reached the window during the run changes nothing.
  if (running_ || lbEredmeny->count() > 0) return;
  aSend->SetEnabled(false);
  aPrint->SetEnabled(false);
  SendAll();
}

void TfrmXmlSend::aSendUpdate() { aSend->SetEnabled(!FSending && lbEredmeny->count() == 0); }

void TfrmXmlSend::aPrintUpdate() { aPrint->SetEnabled(!FSending && lbEredmeny->count() > 0); }

void TfrmXmlSend::aPrintExecute() {
  if (running_ || lbEredmeny->count() == 0) return;
  auto report = std::make_unique<TfrmXmlSendReport>(this);
  report->Fill(Lines());
  auto preview = std::make_unique<TfrmQelPreview>(this);
  preview->Preview(&report->QuickRep1);
  preview.reset();
  report.reset();
}

void TfrmXmlSend::aExitExecute() {
  if (FSending && vcl::MessageBox(this, "valóban megszakítja a küldési folyamatot?", "XML küldés",
                                  vcl::MB_YESNO | vcl::MB_TOPMOST) == vcl::IDYES)
    FSending = false;
  CloseWithOk();
}

void TfrmXmlSend::CloseWithOk() {
  closeAsked_ = true;
  // During a run the window ends with it, never before the running post.
  if (!running_) done(QDialog::Accepted);
}

void TfrmXmlSend::reject() {
  // Escape or the window's close during a run asks as the exit does.
  if (running_) {
    aExit->Execute();
    return;
  }
  QDialog::reject();
}

void TfrmXmlSend::closeEvent(QCloseEvent* event) {
  if (running_) {
    event->ignore();
    aExit->Execute();
    return;
  }
  QDialog::closeEvent(event);
}

}  // namespace ormidex
