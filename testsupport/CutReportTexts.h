// What a reader finds cut on a laid-out report: every text wider than the place the layout gave
// it, every text whose place holds only some of its lines, every text that runs over a border
// drawn across it (a cell's line or frame, the page's edge) and every text printed over another
// element's text, named by page, band and element.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "Report/Font.h"
#include "Report/PageModel.h"

namespace qeltest {

namespace cut_detail {

// The vertical borders drawn on a page: x and the span of y of each.
struct Border {
  double x, top, bottom;
};

inline std::vector<Border> Borders(const report::Page& page) {
  std::vector<Border> borders;
  for (const report::Item& item : page.items) {
    if (item.kind == report::ItemKind::Line && item.w == 0 && item.h != 0)
      borders.push_back({item.x, std::min(item.y, item.y + item.h), std::max(item.y, item.y + item.h)});
    else if (item.kind == report::ItemKind::Rect && item.framed && item.h > 0)
      for (double x : {item.x, item.x + item.w}) borders.push_back({x, item.y, item.y + item.h});
  }
  return borders;
}

// Where the ink of a text item lies: its left and right edge by the alignment, and its line.
struct Ink {
  double left, right, top, bottom;
};

inline Ink InkOf(const report::Item& item) {
  const double width = report::TextWidthMm(item.font, item.text);
  const double left = item.align == report::Alignment::Left    ? item.x
                      : item.align == report::Alignment::Right ? item.x + item.w - width
                                                               : item.x + (item.w - width) / 2;
  // The line's height holds the face's leading: the letters themselves take the middle of it.
  const double leading = item.h * 0.15;
  return {left, left + width, item.y + leading, item.y + item.h - leading};
}

}  // namespace cut_detail

// Every text item of a laid-out report wider than its place (a tenth of a millimetre spare) or
// running over a border, named "`where` page n band/element".
inline std::vector<std::string> CutReportTexts(const report::Document& doc, const std::string& where) {
  constexpr double kSpare = 0.1;
  std::vector<std::string> cuts;
  for (const report::Page& page : doc.pages) {
    const std::vector<cut_detail::Border> borders = cut_detail::Borders(page);
    for (const report::Item& item : page.items) {
      if (item.kind != report::ItemKind::Text || item.text.empty() || item.w <= 0) continue;
      const std::string name = where + " page " + std::to_string(page.number) + " " + item.band + "/" + item.element +
                               " \"" + item.text + "\"";
      const double width = report::TextWidthMm(item.font, item.text);
      if (width > item.w + kSpare) {
        cuts.push_back(name);
        continue;
      }
      if (item.cut) {
        cuts.push_back(name + " leaves the rest of its text out of its place");
        continue;
      }
      const cut_detail::Ink ink = cut_detail::InkOf(item);
      const double left = ink.left, right = ink.right, middle = item.y + item.h / 2;
      bool over = left < -kSpare || right > page.width + kSpare || item.y + item.h > page.height + kSpare;
      for (const cut_detail::Border& b : borders)
        over = over || (b.top < middle && middle < b.bottom && left + kSpare < b.x && b.x < right - kSpare);
      if (over) cuts.push_back(name + " runs over a border");
      // Over another element's text; a mark set smaller into another text's gap (a raised "-1")
      // is that text's own.
      for (const report::Item& other : page.items) {
        if (&other == &item || other.kind != report::ItemKind::Text || other.text.empty() || other.w <= 0 ||
            other.element == item.element || other.font.size < item.font.size ||
            (other.font.size == item.font.size && &other < &item))
          continue;
        const cut_detail::Ink o = cut_detail::InkOf(other);
        const bool raisedMark = item.font.size < other.font.size * 0.7 && o.left <= left && right <= o.right;
        if (!raisedMark && std::min(right, o.right) - std::max(left, o.left) > kSpare &&
            std::min(ink.bottom, o.bottom) - std::max(ink.top, o.top) > kSpare)
          cuts.push_back(name + " prints over " + other.element + " \"" + other.text + "\"");
      }
    }
  }
  return cuts;
}

}  // namespace qeltest
