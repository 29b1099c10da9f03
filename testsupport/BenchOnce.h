// The object a benchmark program works on (its station, a bound module), made on first use and
// kept to the end of the program, so every benchmark of the run shares it.
#pragma once

namespace qeltest {

template <class T>
T& Once() {
  static T one;
  return one;
}

}  // namespace qeltest
