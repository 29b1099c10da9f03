// The result codes the library answers with, by their names in the table it shares with the
// client layer, and the exception that carries one from deep inside the store to the export.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "QelDbApi/ResultCodes.h"

namespace qeldb {

// The library's side of the one table of result codes (QelDbApi/ResultCodes.h).
using namespace dbcode;

class StoreError : public std::runtime_error {
public:
  StoreError(int32_t code, const std::string& what) : std::runtime_error(what), code_(code) {}
  int32_t Code() const { return code_; }

private:
  int32_t code_;
};

}  // namespace qeldb
