// The failure a call raised, caught for a test to look at: its code, arguments, position and text.
#pragma once

#include <functional>
#include <string>

#include "QelUtils/QelExcept.h"
#include "QelUtils/plvString.h"

namespace qeltest {

struct Raised {
  int code = 0;  // 0: nothing was raised
  StrVector args;
  std::string function;
  std::string file;
  std::string what;
};

inline Raised Catch(const std::function<void()>& f) {
  Raised r;
  try {
    f();
  } catch (const QelExceptBaseArg& e) {
    r.code = e.GetCode();
    r.args = e.GetArgs();
    r.function = e.GetPosition().function;
    r.file = e.GetPosition().file;
    r.what = e.what();
  } catch (const QelExceptBase& e) {
    r.code = e.GetCode();
    r.function = e.GetPosition().function;
    r.file = e.GetPosition().file;
    r.what = e.what();
  }
  return r;
}

}  // namespace qeltest
