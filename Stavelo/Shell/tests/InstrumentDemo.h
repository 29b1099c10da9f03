// The demo station of the first start with the build's exchange and instrument libraries, for the
// tests of the shell's instrument page and actions: the instrument library bound, so a test can
// watch the functions the shell calls.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>

#include <QApplication>

#include "DemoFolder.h"
#include "OrmidexBinding/OrmidexBinding.h"
#include "ShellStation.h"
#include "StaveloEntry.h"
#include "TfrmStaveloM.h"

namespace demotest {

// The token settings the station's instrument certificates are numbered with.
inline void SetTokenSettings() {
  ::setenv("STAVELO_TOKEN_KEY", "K3Y9CODE5X", 1);
  ::setenv("STAVELO_TOKEN_DIGITS", "Q7W2E9R4T1Y6U3I8O5P0ASDFGHJKLZXCVBNM", 1);
}

// Binds `watched` (the bound functions, some of them replaced by the test's), starts `entry`
// logged in as the administrator through the real login dialog and shows its main window at
// 1024x768; `main` gets the window, not terminated.
inline void ShowMainWindow(const OrmidexFunctions& watched, StaveloEntry& entry, TfrmStaveloM*& main) {
  ormidex::SetFunctions(watched);
  shelltest::StartLoggedIn(entry, "admin", kPassword);
  main = entry.MainWindow();
  ASSERT_NE(nullptr, main);
  ASSERT_FALSE(main->Terminated());
  main->resize(1024, 768);
  main->show();
  QApplication::processEvents();
}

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
