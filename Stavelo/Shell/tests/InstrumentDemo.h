// The demo station of the first start with the build's exchange and instrument libraries, for the
// tests of the shell's instrument page and actions: the instrument library bound, so a test can
// watch the functions the shell calls.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "DemoFolder.h"
#include "OrmidexBinding/OrmidexBinding.h"

namespace demotest {

// Sets the libraries for `demo` (whose other settings the test has made), starts it, and binds
// the instrument library; `bound` gets the functions bound.
inline void StartWithInstruments(DemoFolder& demo, OrmidexFunctions& bound) {
  demo.Env().Set("STAVELO_XMLEXCHANGE_LIBRARY", XMLEXCHANGE_TEST_LIBRARY);
  demo.Env().Set(ormidex::kLibraryVariable, ORMIDEX_TEST_LIBRARY);
  ASSERT_EQ(FirstStart::Outcome::Created, demo.Start());
  ormidex::ResetBinding();
  std::string error;
  ASSERT_TRUE(ormidex::BindLibrary(error)) << error;
  bound = ormidex::Functions();
}

}  // namespace demotest
