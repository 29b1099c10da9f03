// The big buttons of the Edi windows: placed by hand, their caption in a bold font of the
// window's own family and pixel size.
#pragma once

#include <QFont>
#include <QPushButton>

#include "Vcl/Text.h"

namespace edi {

inline QPushButton* PlacedButton(QWidget* parent, const char* name, const char* caption, int x, int y, int w, int h,
                                 const char* family, int pixelSize) {
  auto* button = new QPushButton(vcl::ToQt(caption), parent);
  button->setObjectName(name);
  button->setGeometry(x, y, w, h);
  QFont font(family);
  font.setPixelSize(pixelSize);
  font.setBold(true);
  button->setFont(font);
  return button;
}

}  // namespace edi
