// The laid-out report: pages of positioned items in millimetres from the paper's top-left corner.
// Renderers draw exactly these items; tests read them directly.
#pragma once

#include <string>
#include <vector>

#include "Report/Font.h"

namespace report {

enum class Alignment { Left, Right, Center };

enum class Orientation { Portrait, Landscape };

enum class ItemKind {
  Text,  // one line of text in the box x, y, w, h, aligned within w
  Line,  // from (x, y) to (x + w, y + h); one of w and h is 0
  Rect,  // frame and optional fill
};

struct Item {
  ItemKind kind = ItemKind::Text;
  std::string band;     // name of the band that printed it
  std::string element;  // name of the element; empty for band frames and fills
  double x = 0, y = 0, w = 0, h = 0;
  std::string text;  // Text: system (Windows-1250) bytes
  Font font;
  Alignment align = Alignment::Left;
  bool filled = false;  // Text: background box; Rect: brush
  Color fillColor = clWhite;
  int penWidth = 0;  // Line, Rect: pen units (PenWidthMm); 0 draws the thinnest line
  Color penColor = clBlack;
  bool framed = true;  // Rect: draw its outline
  bool cut = false;    // Text: the last line its place holds, of a text that had more
};

struct Page {
  int number = 0;
  double width = 210.0;
  double height = 297.0;
  std::vector<Item> items;

  // Texts of every item of an element, in printing order.
  std::vector<const Item*> ItemsOf(const std::string& element) const;
  const Item* FindText(const std::string& text) const;
  // Every line of text on the page, top to bottom, joined by '\n'.
  std::string AllText() const;
};

struct Document {
  std::string title;
  std::vector<Page> pages;
  int PageCount() const { return static_cast<int>(pages.size()); }
};

// Millimetres of a pen width: the layouts give pens in screen pixels of 1/96 inch at 100 %.
double PenWidthMm(int penWidth);

}  // namespace report
