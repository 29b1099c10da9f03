// Test entry of every folder that tests windows: one offscreen Qt application for every test,
// with the outside effects (boxes, help pages, web pages) recorded instead of shown. A box, dialog
// or preview that starts while this thread's connection holds a write transaction fails the test.
// A program with a screen of its own (the walks' station screen of 1280 x 800) finds it beside
// itself as <program>.screen.json; otherwise the platform's own offscreen screen serves.
#include <gtest/gtest.h>

#include <filesystem>

#include <QApplication>

#include "ChildProcess.h"
#include "Vcl/Application.h"
#include "Vcl/ModalLoops.h"
#include "Win/CodePage.h"

int main(int argc, char** argv) {
  qeltest::ServeWorkplacesHere();
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  const std::filesystem::path screen = self.string() + ".screen.json";
  if (!error && std::filesystem::is_regular_file(screen, error))
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screen.string()).c_str());
  else
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  vcl::Application::SetTestMode(true);
  vcl::ModalLoopCheck::SetHandler([](const std::string& what) { ADD_FAILURE() << win1250::ToUtf8(what); });
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
