// Test entry of every folder that tests windows: one offscreen Qt application for every test,
// with the outside effects (boxes, help pages, web pages) recorded instead of shown.
#include <gtest/gtest.h>

#include <QApplication>

#include "Vcl/Application.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  vcl::Application::SetTestMode(true);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
