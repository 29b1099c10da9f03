// Private helpers of the report layer: system texts cross to Qt only through the window layer's
// code-page conversion, and colours turn into Qt colours here.
#pragma once

#include <QColor>
#include <QString>

#include "Report/Font.h"
#include "Vcl/Text.h"

namespace report {

using vcl::FromQt;
using vcl::ToQt;

inline QColor ToQColor(Color c) {
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

}  // namespace report
