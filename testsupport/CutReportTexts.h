// What a reader finds cut on a laid-out report: every text wider than the place the layout gave
// it, and every text that runs over a border drawn across it (a cell's line or frame, the page's
// edge), named by page, band and element.
#pragma once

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
      // Where the ink lies inside the place, by the alignment.
      const double left = item.align == report::Alignment::Left    ? item.x
                          : item.align == report::Alignment::Right ? item.x + item.w - width
                                                                   : item.x + (item.w - width) / 2;
      const double right = left + width, middle = item.y + item.h / 2;
      bool over = left < -kSpare || right > page.width + kSpare;
      for (const cut_detail::Border& b : borders)
        over = over || (b.top < middle && middle < b.bottom && left + kSpare < b.x && b.x < right - kSpare);
      if (over) cuts.push_back(name + " runs over a border");
    }
  }
  return cuts;
}

}  // namespace qeltest
