// What a reader finds cut on a laid-out report: every text wider than the place the layout gave
// it, named by page, band and element.
#pragma once

#include <string>
#include <vector>

#include "Report/Font.h"
#include "Report/PageModel.h"

namespace qeltest {

// Every text item of a laid-out report wider than its place (a tenth of a millimetre spare),
// named "`where` page n band/element".
inline std::vector<std::string> CutReportTexts(const report::Document& doc, const std::string& where) {
  std::vector<std::string> cuts;
  for (const report::Page& page : doc.pages)
    for (const report::Item& item : page.items) {
      if (item.kind != report::ItemKind::Text || item.text.empty() || item.w <= 0) continue;
      if (report::TextWidthMm(item.font, item.text) > item.w + 0.1)
        cuts.push_back(where + " page " + std::to_string(page.number) + " " + item.band + "/" + item.element + " \"" +
                       item.text + "\"");
    }
  return cuts;
}

}  // namespace qeltest
