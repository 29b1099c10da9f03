// Layout steps of the voucher forms built in code (the accounting voucher and the receipt made
// from it): a caption in its font size, a caption boxed to a width with its alignment, a data
// text of a fixed height, and a pattern filled with texts.
#pragma once

#include <cstdio>
#include <string>

#include "Report/Band.h"
#include "Report/Printables.h"

namespace voucherband {

inline report::Label* Caption(report::Band* band, double x, double y, const std::string& text, const std::string& name,
                              double size) {
  report::Label* l = band->AddLabel(x, y, text, name);
  l->GetFont().size = size;
  return l;
}

inline report::Label* Boxed(report::Label* l, double x, double y, double w, double h, report::Alignment align) {
  l->SetAutoSize(false);
  l->SetBounds(x, y, w, h);
  l->SetAlignment(align);
  return l;
}

inline report::DBText* Value(report::Band* band, report::DataSource* ds, double x, double y, double w, double h,
                             const std::string& field, const std::string& name, bool bold, report::Alignment align) {
  report::DBText* t = band->AddDBText(x, y, ds, field, name);
  t->GetFont().bold = bold;
  t->SetAutoSize(false);
  t->SetBounds(x, y, w, h);
  t->SetAlignment(align);
  return t;
}

// The pattern's "%s" places filled with up to two texts, as long as the result comes out.
inline std::string Format2(const char* pattern, const std::string& a, const std::string& b = {}) {
  const int n = std::snprintf(nullptr, 0, pattern, a.c_str(), b.c_str());
  std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
  std::snprintf(out.data(), out.size() + 1, pattern, a.c_str(), b.c_str());
  return out;
}

}  // namespace voucherband
