// The schema version code: round trips with random fillers, the length answers, and a damaged
// check number that still decodes.
#include "DbHandler/SchemaVersion.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// The buffer holds the 20 code characters and a terminator, while the length passed counts only
// the characters. EXPECT rather than ASSERT, since a fatal assertion cannot return from a function
// with a result.
std::string Encode(const char* version) {
  char code[21];
  EXPECT_EQ(0, EncodeSchemaVersion(version, code, 20));
  return std::string(code);
}

// The fourth, zeroed character ends the text, as the decoder is given room for three only.
std::string Decode(const std::string& code) {
  char version[4] = {};
  EXPECT_EQ(0, DecodeSchemaVersion(code.c_str(), version, 3));
  return version;
}

TEST(SchemaVersionCode, EveryEncodingDecodesToItsVersionWhateverItsFillers) {
  for (const char* version : {"018", "000", "999", "123"}) {
    SCOPED_TRACE(version);
    std::set<std::string> codes;
    for (int i = 0; i < 50; ++i) {
      const std::string code = Encode(version);
      // Fatal, because the checks below index the code up to position 19.
      ASSERT_EQ(20u, code.size());
      for (int p : {0, 2, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14}) EXPECT_TRUE(code[p] >= 'A' && code[p] <= 'Z') << code;
      // The check number is the coded five digits of the first fifteen characters.
      const std::string check = SchemaCheckNumber(code.c_str());
      // Check digit k stands at position 15 + k, shifted by the offset; the last one is at 19.
      for (int k = 0; k < 5; ++k) EXPECT_EQ(check[k] + schemaversion::kCharOffset, code[15 + k]) << code;
      EXPECT_EQ(version, Decode(code));
      codes.insert(code);
    }
    EXPECT_GT(codes.size(), 1u) << "the fillers are drawn at random";
  }
}

// The buffers start with a known text, so a write before the refusal would show.
TEST(SchemaVersionCode, LengthsOtherThanTheCodesAreRefusedWithoutWriting) {
  struct Case {
    const char* name;
    int length;
  };
  for (const Case& c : std::vector<Case>{{"zero", 0}, {"nineteen", 19}, {"twenty-one", 21}, {"three", 3}}) {
    SCOPED_TRACE(c.name);
    char code[32] = "untouched";
    EXPECT_EQ(2, EncodeSchemaVersion("018", code, c.length));
    EXPECT_STREQ("untouched", code);
  }
  for (const Case& c : std::vector<Case>{{"zero", 0}, {"two", 2}, {"four", 4}, {"twenty", 20}}) {
    SCOPED_TRACE(c.name);
    char version[8] = "xyz";
    EXPECT_EQ(2, DecodeSchemaVersion(Encode("018").c_str(), version, c.length));
    EXPECT_STREQ("xyz", version);
  }
}

TEST(SchemaVersionCode, AnAlteredCheckNumberStillDecodes) {
  std::string code = Encode("018");
  // Picks a letter that differs from the one present, so the check part is altered in every run
  // even if position 19 already held 'Z'.
  code[17] = code[17] == 'D' ? 'E' : 'D';
  code[19] = 'Z';
  EXPECT_EQ("018", Decode(code));
}

TEST(SchemaVersionCode, AVersionThatIsNotThreeDigitsOrAShortCodeIsAFailure) {
  char code[21] = {};
  EXPECT_EQ(3, EncodeSchemaVersion("1a8", code, 20));
  EXPECT_EQ(3, EncodeSchemaVersion("18", code, 20));
  char version[4] = {};
  // Four characters are too few for a code, and the zeroed version must stay empty.
  EXPECT_EQ(3, DecodeSchemaVersion("ADBE", version, 3));
  EXPECT_STREQ("", version);
}

TEST(SchemaVersionCode, TheCheckNumberStaysFiveDigitsWithinTheModulus) {
  for (const char* text : {"AAAAAAAAAAAAAAA", "ZZZZZZZZZZZZZZZ", "QDMEKSNXQWERTYU"}) {
    SCOPED_TRACE(text);
    const std::string check = SchemaCheckNumber(text);
    // Fatal, so the conversion to a number below only sees a five-character text.
    ASSERT_EQ(5u, check.size());
    EXPECT_LE(std::stol(check), schemaversion::kModulus);
  }
}

}  // namespace
