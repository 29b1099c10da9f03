// The client layer's message outlet: standard error (in UTF-8) by default, the installed notifier
// after.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "QelCliStl/CliNotifier.h"
#include "Win/CodePage.h"

// Takes CliNotify through its three settings in one run: no notifier, an installed one, and null,
// which brings standard error back.
TEST(CliNotifier, GoesToStandardErrorInUtf8UntilANotifierIsInstalled) {
  testing::internal::CaptureStderr();
  CliNotify("Hiba történt!", "Sikertelen keresés!");
  EXPECT_EQ(win1250::ToUtf8("Hiba történt!: Sikertelen keresés!\n"), testing::internal::GetCapturedStderr());

  // The lambda writes to the local `seen` by reference, so it must be replaced before the test
  // returns.
  std::string seen;
  SetCliNotifier([&](const std::string& caption, const std::string& text) { seen = caption + "|" + text; });
  testing::internal::CaptureStderr();
  CliNotify("a", "b");
  EXPECT_EQ("", testing::internal::GetCapturedStderr());
  EXPECT_EQ("a|b", seen);

  // A notifier that throws must not break the caller of CliNotify.
  SetCliNotifier([](const std::string&, const std::string&) { throw std::runtime_error("no window"); });
  EXPECT_NO_THROW(CliNotify("a", "b"));

  SetCliNotifier(nullptr);
  testing::internal::CaptureStderr();
  CliNotify("c", "d");
  EXPECT_EQ("c: d\n", testing::internal::GetCapturedStderr());
}
