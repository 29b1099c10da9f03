// The host token: made at t and checked by the acceptance rule with the workplace clock put at
// chosen seconds, pairs that disagree, wrong lengths, padding of a short time, and a coder
// without its installation settings.
#include "DbHandler/KeyCoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QelTest.h"
#include "Win/Clock.h"

namespace {

const std::string kDigits = "Q7W2E9R4T1Y6U3I8O5P0ASDFGHJKLZXCVBNM";
const std::string kKey = "K3Y9CODE5X";

int64_t gNow = 0;
int64_t Clock() { return gNow; }

class TokenTest : public ::testing::Test {
protected:
  void SetUp() override { win::SetSystemClock(&Clock); }
  void TearDown() override { win::SetSystemClock(nullptr); }

  std::string MakeAt(int64_t t) {
    gNow = t;
    char token[21];
    EXPECT_EQ(0, coder.MakeToken(token, 20));
    return token;
  }
  int CheckAt(const std::string& token, int64_t t) {
    gNow = t;
    return coder.CheckToken(token.c_str());
  }

  KeyCoder coder{kKey, kDigits};
};

TEST_F(TokenTest, ATokenIsAcceptedForThreeSecondsAfterItsSecondOnly) {
  const int64_t t = 1765000000;
  const std::string token = MakeAt(t);
  ASSERT_EQ(20u, token.size());
  struct Case {
    const char* name;
    int64_t at;
    int expected;
  };
  for (const Case& c : std::vector<Case>{{"t", t, 0},
                                         {"t+1", t + 1, 0},
                                         {"t+2", t + 2, 0},
                                         {"t+3", t + 3, 0},
                                         {"t+4", t + 4, 3},
                                         {"t-1", t - 1, 3}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.expected, CheckAt(token, c.at));
  }
}

TEST_F(TokenTest, OneChangedCharacterMakesItsPairDisagree) {
  const std::string token = MakeAt(1765000000);
  for (size_t at : {0u, 1u, 10u, 19u}) {
    SCOPED_TRACE(at);
    std::string changed = token;
    const size_t index = kDigits.find(changed[at]);
    changed[at] = kDigits[(index + 1) % kDigits.size()];
    EXPECT_EQ(1, CheckAt(changed, 1765000000));
  }
  // A character outside the digit set counts as 0, and still breaks its pair.
  std::string outside = token;
  outside[4] = '#';
  EXPECT_EQ(1, CheckAt(outside, 1765000000));
}

TEST_F(TokenTest, TokensOfOtherLengthsAndOutputsOutOfRangeAnswerTwo) {
  const std::string token = MakeAt(1765000000);
  EXPECT_EQ(2, CheckAt(token.substr(0, 19), 1765000000));
  EXPECT_EQ(2, CheckAt(token + kDigits[0], 1765000000));
  EXPECT_EQ(2, CheckAt("", 1765000000));
  char out[16];
  EXPECT_EQ(2, coder.Decode(token.c_str(), "", out, 11));
  char buffer[32] = "untouched";
  EXPECT_EQ(2, coder.MakeToken(buffer, 21));
  EXPECT_EQ(2, coder.MakeToken(buffer, 19));
  EXPECT_STREQ("untouched", buffer);
}

TEST_F(TokenTest, AShortTimeIsPaddedWithZerosOnTheLeft) {
  const std::string token = MakeAt(42);
  char digits[11];
  ASSERT_EQ(0, coder.Decode(token.c_str(), "", digits, 10));
  EXPECT_STREQ("0000000042", digits);
  EXPECT_EQ(0, CheckAt(token, 44));
}

TEST_F(TokenTest, PairsFollowTheCodeTheirDigitsAndKeyGive) {
  // Pair i: the digit shifted by the reversed key, its complement to 35 shifted by the key.
  const std::string token = MakeAt(1234567890);
  const std::string reversed(kKey.rbegin(), kKey.rend());
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    const int d = "1234567890"[i] - '0';
    const int r = static_cast<int>(kDigits.find(reversed[static_cast<size_t>(i)]));
    const int k = static_cast<int>(kDigits.find(kKey[static_cast<size_t>(i)]));
    EXPECT_EQ(kDigits[static_cast<size_t>((d + r) % 36)], token[static_cast<size_t>(2 * i)]);
    EXPECT_EQ(kDigits[static_cast<size_t>((35 - d + k) % 36)], token[static_cast<size_t>(2 * i + 1)]);
  }
  EXPECT_EQ(token, MakeAt(1234567890)) << "one second, one token";
  const std::string next = MakeAt(1234567891);
  EXPECT_EQ(token.substr(0, 18), next.substr(0, 18));
  EXPECT_NE(token.substr(18), next.substr(18));
}

TEST_F(TokenTest, AnotherKeyOrDigitSetDoesNotAccept) {
  const std::string token = MakeAt(1765000000);
  KeyCoder otherKey("ABCDEFGHIJ", kDigits);
  gNow = 1765000000;
  EXPECT_NE(0, otherKey.CheckToken(token.c_str()));
}

TEST(TokenSettings, TheKeyAndDigitsComeFromTheInstallationAndWithoutThemNothingIsMadeOrAccepted) {
  qeltest::TempDir dir;
  qeltest::EnvGuard env;
  env.Set("STAVELO_CLIENTS", dir.Path("none.ini").c_str());
  env.Set(KeyCoder::kKeyVariable, nullptr);
  env.Set(KeyCoder::kDigitsVariable, nullptr);
  KeyCoder missing;
  EXPECT_FALSE(missing.IsValid());
  char token[21];
  EXPECT_EQ(3, missing.MakeToken(token, 20));
  EXPECT_EQ(3, missing.CheckToken("01234567890123456789"));

  dir.Make("clients.ini", "[Installation]\nTokenKey=" + kKey + "\nTokenDigits=" + kDigits + "\n");
  env.Set("STAVELO_CLIENTS", dir.Path("clients.ini").c_str());
  KeyCoder configured;
  ASSERT_TRUE(configured.IsValid());
  ASSERT_EQ(0, configured.MakeToken(token, 20));
  KeyCoder same(kKey, kDigits);
  EXPECT_EQ(0, same.CheckToken(token));

  env.Set(KeyCoder::kDigitsVariable, "AABCDEFGHIJKLMNOPQRSTUVWXYZ012345678");
  EXPECT_FALSE(KeyCoder().IsValid()) << "a digit set with a repeated character";
}

}  // namespace
