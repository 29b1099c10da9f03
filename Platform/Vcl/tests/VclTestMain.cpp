// Test entry of every folder that tests windows: one offscreen Qt application for every test,
// with the outside effects (boxes, help pages, web pages) recorded instead of shown. A box, dialog
// or preview that starts while this thread's connection holds a write transaction fails the test.
#include <gtest/gtest.h>

#include <QApplication>

#include "Vcl/Application.h"
#include "Vcl/ModalLoops.h"
#include "Win/CodePage.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  vcl::Application::SetTestMode(true);
  vcl::ModalLoopCheck::SetHandler([](const std::string& what) { ADD_FAILURE() << win1250::ToUtf8(what); });
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
