// The export guard and the last-error text: what each kind of failure returns and leaves for
// KVQ_GetErrorText, which hands the text out once.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Ormidex/KvqExports.h"
#include "Ormidex/KvqGlobals.h"
#include "Ormidex/KvqGuard.h"
#include "Ormidex/KvqHost.h"
#include "ModelVariant.h"
#include "Vcl/Exceptions.h"

namespace {

class KvqGuard : public ::testing::Test {
protected:
  void SetUp() override { kvq::ResetState(); }
  void TearDown() override { kvq::ResetState(); }
};

TEST_F(KvqGuard, TurnsEveryFailureIntoACodeAndAText) {
  struct Case {
    const char* name;
    std::function<int32_t()> work;
    int32_t code;
    std::string text;
  };
  const Case cases[] = {
      {"success", [] { return 0; }, 0, ""},
      {"a result of the work", [] { return 20009; }, 20009, ""},
      {"library code", []() -> int32_t { throw QelExceptBase(4); }, 4, "Nem megengedett művelet!"},
      {"library message only", []() -> int32_t { throw QelExceptBase("Saját üzenet"); }, -1, "Saját üzenet"},
      {"standard", []() -> int32_t { throw std::runtime_error("szabvány hiba"); }, 1, "szabvány hiba"},
      {"class library", []() -> int32_t { throw vcl::Exception("VCL hiba"); }, 1, "VCL hiba"},
      {"anything else", []() -> int32_t { throw 42; }, 1, "Ismeretlen hiba történt!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kvq::SetLastError("");
    EXPECT_EQ(c.code, kvq::Guarded(c.work));
    EXPECT_EQ(c.text, std::string(KVQ_GetErrorText()));
  }
}

TEST_F(KvqGuard, ASecondFailureReplacesTheTextAndReadingClearsIt) {
  EXPECT_EQ(-1, kvq::Guarded([]() -> int32_t { throw QelExceptBase("első"); }));
  EXPECT_EQ(1, kvq::Guarded([]() -> int32_t { throw std::runtime_error("második"); }));
  EXPECT_STREQ("második", KVQ_GetErrorText());
  EXPECT_STREQ("", KVQ_GetErrorText());
}

TEST_F(KvqGuard, ACodeReturnedWithoutFailureLeavesTheEarlierText) {
  EXPECT_EQ(1, kvq::Guarded([]() -> int32_t { throw std::runtime_error("korábbi"); }));
  EXPECT_EQ(KVQ_NO_CONNECTION, KVQ_CloseConnection());
  EXPECT_STREQ("korábbi", KVQ_GetErrorText());
  EXPECT_EQ(KVQ_NO_CONNECTION, KVQ_CloseConnection());
  EXPECT_STREQ("", KVQ_GetErrorText());
}

TEST_F(KvqGuard, HandsOutABoundedText) {
  const std::string longText(kvq::kMaxHandedText + 100, 'x');
  EXPECT_EQ(-1, kvq::Guarded([&]() -> int32_t { throw QelExceptBase(longText.c_str()); }));
  EXPECT_EQ(kvq::kMaxHandedText, std::string(KVQ_GetErrorText()).size());
}

int32_t Measured(const char*, void*) { return 0; }

// An export called on another thread than the application's answers 4 and does nothing, the void
// ones included; the process's one last-error text stays for the application thread, and the
// other thread reads a fixed text instead.
TEST_F(KvqGuard, AnotherThreadIsAnsweredFourAndLeavesTheLastErrorTextAlone) {
  EXPECT_EQ(1, kvq::Guarded([]() -> int32_t { throw std::runtime_error("a grafikus szál hibája"); }));
  static char notHandedOut = 0;
  struct Row {
    const char* name;
    std::function<int32_t()> call;
  };
  const Row rows[] = {
      {"KVQ_ConnectToConnection", [] { return KVQ_ConnectToConnection(1); }},
      {"KVQ_Init", [] { return KVQ_Init(0, 0, KVQ_FRAME_DATABASE); }},
      {"KVQ_ShowFrame", [] { return KVQ_ShowFrame(KVQ_FRAME_DATABASE); }},
      {"KVQ_DeInit", [] { return KVQ_DeInit(); }},
      {"KVQ_GetMuszerek",
       [] {
         char* list = nullptr;
         int32_t size = 0;
         return KVQ_GetMuszerek(&list, &size);
       }},
      {"KVQ_NoxFree", [] { return KVQ_NoxFree(&notHandedOut); }},
      {"KVQ_SetKey", [] { return KVQ_SetKey(""); }},
      {"KVQ_SetFrameParam", [] { return KVQ_SetFrameParam(KVQ_FRAME_ELSO_FORG, 5, "1"); }},
      {"KVQ_CloseConnection", [] { return KVQ_CloseConnection(); }},
  };
  std::vector<int32_t> answers;
  std::string otherText;
  std::thread other([&] {
    for (const Row& row : rows) answers.push_back(row.call());
    KVQ_SetMuszerCallbackFn(&Measured, nullptr);
    otherText = KVQ_GetErrorText();
  });
  other.join();
  ASSERT_EQ(std::size(rows), answers.size());
  for (size_t i = 0; i < answers.size(); ++i) EXPECT_EQ(4, answers[i]) << rows[i].name;
  EXPECT_EQ("A műszeres felület könyvtára csak a program grafikus szálából hívható!", otherText);
  EXPECT_EQ(nullptr, kvq::Host().measure) << "nothing registered";
  EXPECT_EQ(0, gElsoForgPar) << "nothing set";
  EXPECT_EQ(3, gHostCheck);
  EXPECT_STREQ("a grafikus szál hibája", KVQ_GetErrorText());
}

TEST_F(KvqGuard, StartsFromTheLoadValues) {
  EXPECT_EQ(-1, gConnection);
  EXPECT_EQ(nullptr, gLogin);
  EXPECT_EQ(3, gHostCheck);
  EXPECT_EQ(-1, gCurrentFrame);
  EXPECT_EQ(0, gLogLevel + gElsoForgPar + gPlakettPotPar + gIglapPotPar);
  EXPECT_EQ(nullptr, dmSharedModule);
  EXPECT_EQ(ModelDeliverable::InstrumentLibrary, GetModelDeliverable());
}

}  // namespace
