// The base of the tests that drive frames through the real library's exports: libormidex.so
// bound on the station's host connection, no host token, the boxes recorded; at the end every
// frame taken down (a question on the way answered Yes) and the connection closed.
#pragma once

#include <gtest/gtest.h>

#include "FrameHostFixture.h"
#include "OrmidexTestHost.h"
#include "Vcl/MessageBox.h"

namespace ormidextest {

template <class Station>
class ExportsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(kTokenSettings);
    lib = &host.Library();
    vcl::MessageBoxService::Instance().Reset();
    ASSERT_EQ(KVQ_OK, lib->KVQ_ConnectToConnection(host.connection)) << lib->KVQ_GetErrorText();
    lib->KVQ_SetKey("");
  }
  void TearDown() override {
    vcl::MessageBoxService::Instance().Script({vcl::IDYES});
    EXPECT_EQ(KVQ_OK, lib->KVQ_DeInit()) << lib->KVQ_GetErrorText();
    lib->KVQ_CloseConnection();
    vcl::MessageBoxService::Instance().Reset();
  }
  int32_t InitFrame(KvqFrameType type) { return lib->KVQ_Init(0, static_cast<int32_t>(host.parentHandle), type); }

  OrmidexTestHost<Station> host;
  const OrmidexFunctions* lib = nullptr;
};

}  // namespace ormidextest
