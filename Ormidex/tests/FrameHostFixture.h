// The host of the frame tests: the test variant of the library (every frame row a recording
// frame) bound from its file, connected to the host's station, the recorder reached through the
// variant's extra export, and the boxes answered from a script.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include <QApplication>

#include "OrmidexTestHost.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/RdmTable.h"
#include "RecordingRows.h"
#include "Vcl/Application.h"
#include "Vcl/MessageBox.h"

namespace ormidextest {

// The installation's token key and digit set, in place before the library loads.
inline constexpr const char* kTokenKey = "K3Y9CODE5X";
inline constexpr const char* kTokenDigits = "Q7W2E9R4T1Y6U3I8O5P0ASDFGHJKLZXCVBNM";
inline const bool kTokenSettings = [] {
  ::setenv("STAVELO_TOKEN_KEY", kTokenKey, 1);
  ::setenv("STAVELO_TOKEN_DIGITS", kTokenDigits, 1);
  return true;
}();

inline FrameRecorder& Recorder() {
  using Fn = FrameRecorder* (*)();
  static FrameRecorder* recorder = [] {
    void* module = ::dlopen(ORMIDEX_TEST_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
    auto fn = module != nullptr ? reinterpret_cast<Fn>(::dlsym(module, "OrmidexRows_Recorder")) : nullptr;
    return fn != nullptr ? fn() : nullptr;
  }();
  return *recorder;
}

class FrameHost : public ::testing::Test {
protected:
  void SetUp() override {
    lib = &host.Library();
    ASSERT_NE(nullptr, &Recorder());
    Recorder().Clear();
    vcl::MessageBoxService::Instance().Reset();
    ASSERT_EQ(KVQ_OK, lib->KVQ_ConnectToConnection(host.connection)) << lib->KVQ_GetErrorText();
    lib->KVQ_SetKey("");
  }
  void TearDown() override {
    for (int slot = 0; slot < 14; ++slot) Recorder().setRow(slot, true);
    Recorder().closeAnswers.clear();
    lib->KVQ_SetFrameClosedCallbackFn(nullptr);
    EXPECT_EQ(KVQ_OK, lib->KVQ_DeInit()) << lib->KVQ_GetErrorText();
    lib->KVQ_CloseConnection();
    lib->KVQ_GetErrorText();
    Recorder().Clear();
    vcl::MessageBoxService::Instance().Reset();
  }

  // The calls recorded since the last look, then forgotten.
  std::vector<std::string> Calls() {
    std::vector<std::string> calls;
    calls.swap(Recorder().calls);
    return calls;
  }
  // The recorded calls of one slot ("4:"), without the prefix, then forgotten with the rest.
  std::vector<std::string> CallsOf(int slot) {
    const std::string prefix = std::to_string(slot) + ":";
    std::vector<std::string> of;
    for (const std::string& call : Calls())
      if (call.rfind(prefix, 0) == 0) of.push_back(call.substr(prefix.size()));
    return of;
  }
  std::string ErrorText() { return lib->KVQ_GetErrorText(); }

  // The frame of a slot among the host's widgets (null when not made).
  QWidget* FrameOf(int slot) {
    const QString name = QString("recordingFrame%1").arg(slot);
    if (QWidget* child = host.parent->findChild<QWidget*>(name)) return child;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->objectName() == name) return top;
    return nullptr;
  }

  // Whether the frame of a slot is shown (its own state: the host's panel itself may be hidden).
  bool Shown(int slot) {
    QWidget* frame = FrameOf(slot);
    return frame != nullptr && !frame->isHidden();
  }

  // A row of the master data's INFORMATION table written on the host's connection; inside the
  // host's open transaction when it has one.
  void WriteInformation(const std::string& id, const std::string& data) {
    DbDescMap map;
    map.SetConnection(host.connection);
    ASSERT_TRUE(map.OpenAllTablespaces());
    RdmTable information(*map.GetDescriptor("NOXKALAP"), "INFORMATION");
    information.SetIndex("INF_ID");
    information["INF_ID"] = id.c_str();
    if (information.Find("INF_ID")) {
      information["INF_DATA"] = data.c_str();
      information.Update(false);
    } else {
      information.ClearRecBuffer();
      information["INF_ID"] = id.c_str();
      information["INF_DATA"] = data.c_str();
      information.Append();
    }
  }

  OrmidexTestHost<> host;
  const OrmidexFunctions* lib = nullptr;
};

}  // namespace ormidextest
