// The user block a test hands to InitUserEx, built on the one layout the library and the client
// layer share. Each text takes as many bytes as its field holds, so a test can also hand over a
// full field without its terminator.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "QelDbApi/UserBlock.h"

namespace qeltest {

inline std::vector<uint8_t> UserBlockBytes(const std::string& server, const std::string& user = "",
                                           const std::string& password = "") {
  qeldbapi::UserBlock block{};
  block.size = qeldbapi::UserBlock::kSize;
  block.version = qeldbapi::UserBlock::kVersion;
  const auto put = [](char* field, size_t room, const std::string& text) {
    std::memcpy(field, text.data(), std::min(text.size(), room));
  };
  put(block.user, sizeof block.user, user);
  put(block.server, sizeof block.server, server);
  put(block.password, sizeof block.password, password);
  block.processId = static_cast<uint32_t>(::getpid());
  std::vector<uint8_t> bytes(sizeof block);
  std::memcpy(bytes.data(), &block, sizeof block);
  return bytes;
}

}  // namespace qeltest
