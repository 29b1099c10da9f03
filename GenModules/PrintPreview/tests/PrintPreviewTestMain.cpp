// Test entry of the print preview: one offscreen Qt application, message boxes recorded.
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
