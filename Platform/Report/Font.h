// Fonts and colours of printed elements, and text measurement in millimetres. Reports name the
// fonts of the original layouts (Arial, Courier New, Times New Roman); they print through their
// metric-compatible Liberation faces, so widths measured while a report is built hold on paper.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class QFont;
class QString;

namespace report {

// Colours as the original layouts give them: 0x00BBGGRR.
using Color = uint32_t;
constexpr Color clBlack = 0x000000;
constexpr Color clMaroon = 0x000080;
constexpr Color clGreen = 0x008000;
constexpr Color clNavy = 0x800000;
constexpr Color clGray = 0x808080;
constexpr Color clSilver = 0xC0C0C0;
constexpr Color clRed = 0x0000FF;
constexpr Color clBlue = 0xFF0000;
constexpr Color clWhite = 0xFFFFFF;
constexpr Color clNone = 0x1FFFFFFF;

struct Font {
  std::string name = "Arial";
  double size = 10.0;  // points
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  Color color = clBlack;

  // Size given as a (negative) character height in screen pixels at 96 per inch, as forms store it.
  void SetHeight(int pixels);
  int Height() const;

  bool operator==(const Font&) const = default;
};

// A font of the face, point size and styles a form's element names.
inline Font MakeFont(const char* name, double size, bool bold = false, bool underline = false) {
  Font font;
  font.name = name;
  font.size = size;
  font.bold = bold;
  font.underline = underline;
  return font;
}

// The family the face is printed with: the Liberation face for the three classic names.
std::string PrintFamily(const std::string& name);

// The printed characters of a text in a font: system (Windows-1250) bytes, except that the
// symbol face's Latin letters stand for Greek ones.
QString TextToQt(const Font& font, const std::string& text);

// Needs a running Qt GUI application (the font database).
QFont ToQFont(const Font& font);
double TextWidthMm(const Font& font, const std::string& text);
// Distance from one line of text to the next.
double LineHeightMm(const Font& font);
// The lines a text takes in a place of that width, as a fixed place wraps it: at blanks, and a
// word wider than the place between its characters.
std::vector<std::string> WrapLines(const std::string& text, const Font& font, double width);

}  // namespace report
