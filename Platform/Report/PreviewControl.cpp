// The preview control. Its page widget draws only the part of the page that is exposed, into an
// image at the screen's resolution times the zoom, so fonts scale with the page at any zoom.
#include "Report/PreviewControl.h"

#include <cmath>

#include <QImage>
#include <QPaintEvent>
#include <QPainter>

#include "Report/Render.h"

namespace report {

namespace {

// Shows one page of a document in a child widget held by a scroll area. The control keeps the
// document pointer, page number and zoom; its setters change them and call Redraw, which sizes the
// child to the page and schedules a repaint. When painting, the child reads the same values back
// through its owner, so size and drawing share one scale.
class PageView : public QWidget {
public:
  explicit PageView(PreviewControl* owner) : owner_(owner) { setObjectName(QStringLiteral("PreviewPage")); }

protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    const QRect area = event->rect();
    const Document* doc = owner_->GetDocument();
    if (!doc || doc->pages.empty() || area.isEmpty()) return;
    const double dpm = owner_->DotsPerMm();
    QImage img(area.size(), QImage::Format_RGB32);
    // At 96 dpi and 100 % zoom dpm is about 3.78, giving 3780 dots per metre. Fonts measured in
    // points take their size from this, so it must be set before the painter opens.
    const int dotsPerMeter = static_cast<int>(std::lround(dpm * 1000.0));
    img.setDotsPerMeterX(dotsPerMeter);
    img.setDotsPerMeterY(dotsPerMeter);
    img.fill(Qt::white);
    QPainter p(&img);
    // Moves the exposed area's corner to the image's (0, 0), so RenderPage can work in whole-page
    // coordinates.
    p.translate(-area.topLeft());
    RenderPage(p, doc->pages[static_cast<size_t>(owner_->PageNumber() - 1)], dpm);
    p.end();
    painter.drawImage(area.topLeft(), img);
  }

private:
  PreviewControl* owner_;
};

}  // namespace

PreviewControl::PreviewControl(QWidget* parent) : QScrollArea(parent), view_(new PageView(this)) {
  setWidget(view_);
  setWidgetResizable(false);
  setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  setFrameShape(QFrame::NoFrame);
  setBackgroundRole(QPalette::Dark);
  Redraw();
}

double PreviewControl::DotsPerMm() const { return logicalDpiX() * zoom_ / 100.0 / 25.4; }

void PreviewControl::SetDocument(const Document* doc) {
  doc_ = doc;
  page_ = 1;
  Redraw();
  // Runs after the control has switched to page 1, so a handler already sees the new document.
  if (doc_ && OnPageAvailable) {
    for (int p = 1; p <= doc_->PageCount(); ++p) OnPageAvailable(p);
  }
}

void PreviewControl::SetZoom(int percent) {
  if (percent < 1) percent = 1;
  if (percent == zoom_) return;
  zoom_ = percent;
  Redraw();
}

void PreviewControl::SetPageNumber(int page) {
  const int count = PageCount();
  if (page > count) page = count;
  // The lower limit comes last: with no pages count is 0, and the page must still end as 1.
  if (page < 1) page = 1;
  if (page == page_) return;
  page_ = page;
  Redraw();
}

void PreviewControl::Redraw() {
  if (!doc_ || doc_->pages.empty()) {
    view_->resize(1, 1);
  } else {
    const Page& page = doc_->pages[static_cast<size_t>(page_ - 1)];
    const double dpm = DotsPerMm();
    view_->resize(static_cast<int>(std::lround(page.width * dpm)), static_cast<int>(std::lround(page.height * dpm)));
  }
  view_->update();
}

}  // namespace report
