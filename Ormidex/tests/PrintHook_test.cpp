// The library binds the certificate model's print entry points to its printouts when it loads;
// the first-registration printout is not among them.
#include <gtest/gtest.h>

#include "PrintServices.h"

namespace {

TEST(PrintHook, TheLoadedLibraryPrintsCertificatePagesAndTheLambdaCheck) {
  EXPECT_TRUE(static_cast<bool>(PrintServices().CertificatePage));
  EXPECT_TRUE(static_cast<bool>(PrintServices().LambdaPage));
}

}  // namespace
