// Typing a system text into a widget as key presses, accented letters included: the shared
// helper under the name this folder's tests use.
#pragma once

#include "TypedText.h"

namespace mdtest {

using qeltest::TypeText;

}  // namespace mdtest
