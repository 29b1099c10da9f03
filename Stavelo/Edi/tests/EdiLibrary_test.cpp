// The binding of the EDI library: a missing library and a library without the functions are
// refused with a text naming them; the real library binds all eight names.
#include "EdiLibrary.h"

#include <gtest/gtest.h>

#include "QelTest.h"

namespace {

TEST(EdiLibrary, MissingLibraryOrFunctionIsNamedAndTheRealOneBinds) {
  qeltest::EnvGuard env;
  struct Case {
    const char* name;
    std::string path;
    std::string mention;  // empty: binds
  };
  const std::vector<Case> cases = {
      {"missing library", "/nonexistent/libhalcor.so", "/nonexistent/libhalcor.so"},
      {"library without the names", QELCLI_TEST_LIBRARY, "EdiInit"},
      {"the EDI library", EDI_TEST_LIBRARY, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    edi::SetFunctions({});
    env.Set(edi::kLibraryVariable, c.path.c_str());
    EXPECT_EQ(c.path, edi::LibraryPath());
    std::string error;
    EXPECT_EQ(c.mention.empty(), edi::BindLibrary(error));
    if (!c.mention.empty()) {
      EXPECT_NE(std::string::npos, error.find(c.mention)) << error;
      EXPECT_FALSE(edi::Functions().Complete());
    } else {
      EXPECT_TRUE(edi::Functions().Complete());
    }
  }
  edi::SetFunctions({});
  env.Set(edi::kLibraryVariable, "libhalcor.so");
  const std::string path = edi::LibraryPath();
  EXPECT_EQ('/', path[0]);
  EXPECT_EQ("/libhalcor.so", path.substr(path.size() - 13));
}

}  // namespace
