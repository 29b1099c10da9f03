// The library binds the certificate model's print entry points to its printouts when it loads,
// the first-registration certificate among them.
#include <gtest/gtest.h>

#include "PrintServices.h"

namespace {

TEST(PrintHook, TheLoadedLibraryPrintsCertificatePagesTheLambdaCheckAndTheFirstRegistration) {
  EXPECT_TRUE(static_cast<bool>(PrintServices().CertificatePage));
  EXPECT_TRUE(static_cast<bool>(PrintServices().LambdaPage));
  EXPECT_TRUE(static_cast<bool>(PrintServices().FirstRegistration));
}

}  // namespace
