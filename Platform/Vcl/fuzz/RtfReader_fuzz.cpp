// Any bytes as RTF: the reader gives a document and never fails.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <QGuiApplication>
#include <QTextDocument>

#include "RtfReader.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QGuiApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QTextDocument doc;
  vcl::ReadRtf(std::string(reinterpret_cast<const char*>(data), size), doc);
  (void)doc.toPlainText();
  return 0;
}
