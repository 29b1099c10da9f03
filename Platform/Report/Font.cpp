// Fonts of printed elements: the family printed for a layout's font name, and measurement on a
// fixed high-resolution device so that widths do not depend on the screen.
#include "Report/Font.h"

#include <cmath>

#include <QFont>
#include <QFontMetricsF>
#include <QImage>

#include "Report/Report_p.h"

namespace report {

namespace {

constexpr double kMeasureDpi = 1200.0;

bool SameName(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return i == a.size() && !b[i];
}

const QImage& MeasureDevice() {
  static const QImage device = [] {
    QImage img(1, 1, QImage::Format_RGB32);
    const int dotsPerMeter = static_cast<int>(std::lround(kMeasureDpi / 0.0254));
    img.setDotsPerMeterX(dotsPerMeter);
    img.setDotsPerMeterY(dotsPerMeter);
    return img;
  }();
  return device;
}

}  // namespace

void Font::SetHeight(int pixels) { size = std::abs(pixels) * 72.0 / 96.0; }

int Font::Height() const { return -static_cast<int>(std::lround(size * 96.0 / 72.0)); }

std::string PrintFamily(const std::string& name) {
  if (SameName(name, "Arial") || SameName(name, "Helvetica") || SameName(name, "MS Sans Serif"))
    return "Liberation Sans";
  if (SameName(name, "Courier New") || SameName(name, "Courier")) return "Liberation Mono";
  if (SameName(name, "Times New Roman") || SameName(name, "Times")) return "Liberation Serif";
  return name;
}

QFont ToQFont(const Font& font) {
  QFont f(ToQt(PrintFamily(font.name)));
  f.setPointSizeF(font.size > 0 ? font.size : 10.0);
  f.setBold(font.bold);
  f.setItalic(font.italic);
  f.setUnderline(font.underline);
  f.setStrikeOut(font.strikeOut);
  // Outline metrics: the same advance widths on the measuring device, in a PDF and on a printer.
  f.setHintingPreference(QFont::PreferNoHinting);
  f.setKerning(false);
  return f;
}

double TextWidthMm(const Font& font, const std::string& text) {
  if (text.empty()) return 0.0;
  QFontMetricsF fm(ToQFont(font), &MeasureDevice());
  return fm.horizontalAdvance(ToQt(text)) * 25.4 / kMeasureDpi;
}

double LineHeightMm(const Font& font) {
  QFontMetricsF fm(ToQFont(font), &MeasureDevice());
  return fm.height() * 25.4 / kMeasureDpi;
}

}  // namespace report
