// The database client library's failure switches for one connection, as the failure loop of
// FailureLoop.h wants them: the nth write or read from now answers an error code, 0 switches it off.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>

#include "QelCliStl/FncLoader.h"
#include "QelDbApi/QelDbFunctions.h"

namespace qeltest {

// The switch the library exports as `name` (writes or reads), for `connection` and `code`.
template <class Fn>
std::function<void(int)> FailSwitch(const char* name, int32_t connection, int32_t code) {
  auto* fail = reinterpret_cast<Fn*>(::dlsym(FncLoader::Instance().module, name));
  if (fail == nullptr) throw std::runtime_error("the library has no failure switch");
  return [fail, connection, code](int nth) { ASSERT_EQ(0, fail(connection, nth, nth > 0 ? code : 0)); };
}

// `code` 10054: the database is busy.
inline std::function<void(int)> WriteFailSwitch(int32_t connection, int32_t code = 10054) {
  return FailSwitch<QelDbFn_FailNthWrite>("QelDbFailNthWrite", connection, code);
}
// The same for record reads (finds, steps, lists).
inline std::function<void(int)> ReadFailSwitch(int32_t connection, int32_t code = 10054) {
  return FailSwitch<QelDbFn_FailNthRead>("QelDbFailNthRead", connection, code);
}

// The library's switch of a server that goes away (`cut`) and comes back: while cut, every call
// of the connection answers 10015 and what it had open is gone; once back, its next call
// connects again.
inline void CutConnection(int32_t connection, bool cut) {
  auto* fn = reinterpret_cast<QelDbFn_CutConnection*>(::dlsym(FncLoader::Instance().module, "QelDbCutConnection"));
  if (fn == nullptr) throw std::runtime_error("the library has no failure switch");
  ASSERT_EQ(0, fn(connection, cut ? 1 : 0));
}

}  // namespace qeltest
