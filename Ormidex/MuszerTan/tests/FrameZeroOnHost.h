// Frame 0 opened as a host opens it: the library connected to the host's station, the frame made
// by KVQ_Init in the host's window and shown.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "Ormidex/KvqExports.h"
#include "frm_MuszerTan.h"

namespace ormidextest {

// The shown frame; null, with the refusing entry point's text recorded as a failure, when the
// library refuses.
template <class Host>
TfrmMuszerTan* OpenFrameZero(Host& host) {
  if (KVQ_ConnectToConnection(host.connection) != KVQ_OK ||
      KVQ_Init(0, static_cast<int32_t>(host.parentHandle), KVQ_FRAME_MUSZERTAN) != KVQ_OK ||
      KVQ_ShowFrame(KVQ_FRAME_MUSZERTAN) != KVQ_OK) {
    ADD_FAILURE() << KVQ_GetErrorText();
    return nullptr;
  }
  return MuszerTanFrame();
}

}  // namespace ormidextest
