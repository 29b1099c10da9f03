// Rendering of the page model. Coordinates are turned into device pixels here, so fonts keep
// their point sizes through the device's own resolution and lines keep their pen widths.
#include "Report/Render.h"

#include <cmath>

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>

#include "Report/Report_p.h"

namespace report {

namespace {

// A pen width of zero or less becomes 0.0, which Qt draws as a cosmetic line one device pixel wide
// at any resolution. Positive widths become millimetres first and then scale with the device like
// the coordinates.
QPen PenOf(const Item& item, double dotsPerMm) {
  QPen pen(ToQColor(item.penColor));
  pen.setWidthF(item.penWidth > 0 ? PenWidthMm(item.penWidth) * dotsPerMm : 0.0);
  pen.setCapStyle(Qt::SquareCap);
  pen.setJoinStyle(Qt::MiterJoin);
  return pen;
}

Qt::Alignment AlignOf(Alignment a) {
  switch (a) {
    case Alignment::Right: return Qt::AlignRight;
    case Alignment::Center: return Qt::AlignHCenter;
    case Alignment::Left: break;
  }
  return Qt::AlignLeft;
}

QPageLayout LayoutOf(const Page& page) {
  // QPageSize gets the portrait measures and the orientation turns them: a page of 297 by 210
  // becomes 210 by 297 plus Landscape. The margins are zero because item positions already count
  // from the paper's corner.
  const QPageSize size(QSizeF(std::min(page.width, page.height), std::max(page.width, page.height)),
                       QPageSize::Millimeter);
  return QPageLayout(size, page.width > page.height ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(),
                     QPageLayout::Millimeter);
}

}  // namespace

// Items are drawn in their stored order, so a later one covers an earlier one. Save and restore
// keep the pens, fonts and hints set here from leaking into the caller's painter.
void RenderPage(QPainter& painter, const Page& page, double dotsPerMm) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  auto r = [dotsPerMm](double x, double y, double w, double h) {
    return QRectF(x * dotsPerMm, y * dotsPerMm, w * dotsPerMm, h * dotsPerMm);
  };
  for (const Item& item : page.items) {
    switch (item.kind) {
      case ItemKind::Text: {
        const QRectF box = r(item.x, item.y, item.w, item.h);
        if (item.filled) painter.fillRect(box, ToQColor(item.fillColor));
        painter.setFont(ToQFont(item.font));
        painter.setPen(ToQColor(item.font.color));
        painter.drawText(box,
                         static_cast<int>(AlignOf(item.align) | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip),
                         TextToQt(item.font, item.text));
        break;
      }
      case ItemKind::Line:
        painter.setPen(PenOf(item, dotsPerMm));
        painter.drawLine(QPointF(item.x * dotsPerMm, item.y * dotsPerMm),
                         QPointF((item.x + item.w) * dotsPerMm, (item.y + item.h) * dotsPerMm));
        break;
      case ItemKind::Rect: {
        const QRectF box = r(item.x, item.y, item.w, item.h);
        // Filled before the frame is drawn, otherwise the fill would cover the inner half of the
        // pen. NoBrush then stops a brush left on the painter from filling the box again.
        if (item.filled) painter.fillRect(box, ToQColor(item.fillColor));
        if (item.framed) {
          painter.setPen(PenOf(item, dotsPerMm));
          painter.setBrush(Qt::NoBrush);
          painter.drawRect(box);
        }
        break;
      }
    }
  }
  painter.restore();
}

bool SavePdf(const Document& doc, const std::string& path) {
  QFile file(ToQt(path));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  QPdfWriter writer(&file);
  writer.setResolution(1200);
  writer.setTitle(ToQt(doc.title));
  writer.setCreator(QStringLiteral("Report"));
  // Beginning to paint opens the first page, so its layout has to be set before that; each later
  // layout is set before newPage for the same reason.
  if (!doc.pages.empty()) writer.setPageLayout(LayoutOf(doc.pages.front()));
  QPainter painter;
  if (!painter.begin(&writer)) return false;
  for (size_t i = 0; i < doc.pages.size(); ++i) {
    if (i > 0) {
      writer.setPageLayout(LayoutOf(doc.pages[i]));
      if (!writer.newPage()) return false;
    }
    RenderPage(painter, doc.pages[i], writer.resolution() / 25.4);
  }
  // Ending the painter writes the rest of the PDF into the file, so it has to come before the
  // close.
  const bool ok = painter.end();
  file.close();
  return ok && file.error() == QFileDevice::NoError;
}

QImage RenderImage(const Page& page, double dpi) {
  const double dpm = dpi / 25.4;
  QImage img(static_cast<int>(std::lround(page.width * dpm)), static_cast<int>(std::lround(page.height * dpm)),
             QImage::Format_RGB32);
  // Point sizes follow the image's own resolution, so it is set before the painter starts. At 150
  // dpi an A4 page is 1240 by 1754 pixels with 5906 dots per metre.
  const int dotsPerMeter = static_cast<int>(std::lround(dpi / 0.0254));
  img.setDotsPerMeterX(dotsPerMeter);
  img.setDotsPerMeterY(dotsPerMeter);
  img.fill(Qt::white);
  QPainter painter(&img);
  RenderPage(painter, page, dpm);
  painter.end();
  return img;
}

bool SavePng(const Page& page, const std::string& path, double dpi) {
  return RenderImage(page, dpi).save(ToQt(path), "PNG");
}

}  // namespace report
