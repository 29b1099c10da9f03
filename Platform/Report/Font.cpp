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
  // The symbol face's Greek letters print from a face that has them.
  if (SameName(name, "Symbol")) return "Liberation Serif";
  return name;
}

QString TextToQt(const Font& font, const std::string& text) {
  if (!SameName(font.name, "Symbol")) return ToQt(text);
  // The symbol face's letters: a Latin byte stands for the Greek letter at its place.
  static const char16_t kLower[] =
      u"\u03B1\u03B2\u03C7\u03B4\u03B5\u03C6\u03B3\u03B7\u03B9\u03D5\u03BA\u03BB\u03BC"
      u"\u03BD\u03BF\u03C0\u03B8\u03C1\u03C3\u03C4\u03C5\u03D6\u03C9\u03BE\u03C8\u03B6";
  static const char16_t kUpper[] =
      u"\u0391\u0392\u03A7\u0394\u0395\u03A6\u0393\u0397\u0399\u03D1\u039A\u039B\u039C"
      u"\u039D\u039F\u03A0\u0398\u03A1\u03A3\u03A4\u03A5\u03C2\u03A9\u039E\u03A8\u0396";
  QString result;
  for (const char c : text) {
    if (c >= 'a' && c <= 'z')
      result += QChar(kLower[c - 'a']);
    else if (c >= 'A' && c <= 'Z')
      result += QChar(kUpper[c - 'A']);
    else
      result += ToQt(std::string(1, c));
  }
  return result;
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
  return fm.horizontalAdvance(TextToQt(font, text)) * 25.4 / kMeasureDpi;
}

double LineHeightMm(const Font& font) {
  QFontMetricsF fm(ToQFont(font), &MeasureDevice());
  return fm.height() * 25.4 / kMeasureDpi;
}

}  // namespace report
