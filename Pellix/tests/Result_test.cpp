// The result document read back, and the identifier functions: code padding, the date compactor,
// and record identifiers with their stamp and counters on a station with a replaced server clock.
#include <gtest/gtest.h>

#include <stdexcept>

#include "Pellix/PellixDbError.h"
#include "Pellix/Xml2Jarmu.h"
#include "PellixStation.h"
#include "QelCliStl/DbDescError.h"
#include "QelCliStl/PlvConn.h"

namespace {

using pellixtest::Item;
using pellixtest::ReadResult;

// The writer here is never bound to a database, so this fixture suits only functions that need no
// login: the result list, code padding and date compaction. GoogleTest builds a new fixture for
// each test, so items added in one test don't leak into the next.
class PellixResult : public ::testing::Test {
protected:
  static void SetUpTestSuite() { PellixParser::StartPlatform(); }
  PellixWriter writer;
};

TEST_F(PellixResult, ItemsReadBackWithHungarianLettersAndCharacterReferences) {
  writer.AddResult(0, "Rendben", "ABC123");
  writer.AddResult(17, "Hiba: őű ŐŰ áé € „x”", "ABC124");
  char* result = nullptr;
  ASSERT_EQ(0, writer.WriteResult(&result));
  ASSERT_NE(nullptr, result);
  const std::string bytes = result;
  EXPECT_NE(std::string::npos, bytes.find("encoding=\"iso-8859-2\"")) << bytes;
  // ő and ű are their single ISO 8859-2 bytes; the euro sign has none and becomes a reference.
  EXPECT_NE(std::string::npos, bytes.find("\xf5\xfb")) << bytes;
  EXPECT_NE(std::string::npos, bytes.find("&#x20AC;")) << bytes;

  // Reading back goes through the parser, so it shows that the bytes and the character reference
  // decode to the original text. The byte searches above can't show that.
  std::string location;
  const std::vector<Item> items = ReadResult(result, &location);
  EXPECT_EQ("eredmeny.xsd", location);
  ASSERT_EQ(2u, items.size());
  EXPECT_EQ("0", items[0].code);
  EXPECT_EQ("Rendben", items[0].text);
  EXPECT_TRUE(items[0].hasPlate);
  EXPECT_EQ("ABC123", items[0].plate);
  EXPECT_EQ("17", items[1].code);
  EXPECT_EQ("Hiba: őű ŐŰ áé € „x”", items[1].text);
  // The plate passed with code 17 is absent from the document, while the one passed with code 0 is
  // kept.
  EXPECT_FALSE(items[1].hasPlate);
}

TEST_F(PellixResult, AnEmptyListIsARootWithoutChildrenThatOurSchemaAdmits) {
  char* result = nullptr;
  ASSERT_EQ(0, writer.WriteResult(&result));
  EXPECT_TRUE(ReadResult(result).empty());
  EXPECT_NE(std::string::npos, std::string(result).find("result_list")) << result;

  // The first read ran without this schema directory. It is set before the parse below so that the
  // long plate and the 3000-character text are checked against the schema's limits.
  writer.Parser().Configure(PELLIX_TEST_SCHEMA_DIR);
  writer.AddResult(0, "Rendben", "RENDSZAM-123456789012345678");
  writer.AddResult(15, std::string(3000, 'x'));
  ASSERT_EQ(0, writer.WriteResult(&result));
  PellixParseErrorHandler errors;
  // A returned document alone doesn't prove validity, so the collected errors are checked as well.
  EXPECT_NE(nullptr, writer.Parser().Parse("eredmeny.xml", result, strlen(result), errors));
  EXPECT_FALSE(errors.HasErrors()) << errors.GetText();
}

TEST_F(PellixResult, PadsCodesToTwentyThreeCharacters) {
  EXPECT_STREQ("00000000000000000000003", writer.PadId("3"));
  EXPECT_STREQ("0000000000000000000000A", writer.PadId("A"));
  const std::string longer(25, '7');
  // Padding never truncates: 25 characters come back unchanged, while an empty code becomes 23
  // zeros.
  EXPECT_EQ(longer, writer.PadId(longer.c_str()));
  EXPECT_STREQ("00000000000000000000000", writer.PadId(""));
}

TEST_F(PellixResult, CompactsOnlyRealCalendarDates) {
  // Accepted forms are eight digits or the dashed form with two-digit month and day. Leap years
  // follow the Gregorian rule: 2000 divides by 400 and has a 29 February, 1900 does not.
  const struct {
    const char* text;
    const char* compact;  // null: refused
  } cases[] = {
      {"2008-05-08", "20080508"}, {"20080508", "20080508"},      {"2008-02-29", "20080229"}, {"2000-02-29", "20000229"},
      {"2008/5/8", nullptr},      {"2008-02-30", nullptr},       {"1900-02-29", nullptr},    {"2008-13-01", nullptr},
      {"2008-5-08", nullptr},     {"2008-05-08T10:00", nullptr}, {"2008050", nullptr},       {"", nullptr},
      {"20080230", nullptr},      {"2008-0a-08", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    if (c.compact != nullptr) {
      EXPECT_STREQ(c.compact, writer.CompactDate(c.text));
    } else {
      try {
        writer.CompactDate(c.text);
        ADD_FAILURE() << "accepted";
      } catch (const std::invalid_argument& e) {
        // The refusal must quote the rejected input; for the empty text that is a bare pair of
        // quotes.
        EXPECT_NE(std::string::npos, std::string(e.what()).find(std::string("\"") + c.text + "\"")) << e.what();
      }
    }
  }
}

// A station with the library's seed, the first user logged in, and a writer bound to it.
class PellixIdentifiers : public ::testing::Test {
protected:
  // Every call yields the same second, which makes the stamp predictable and leaves the counter as
  // the only changing part.
  static int32_t Pinned(int32_t, int64_t* seconds) {
    *seconds = 1210239005;  // 2008-05-08 09:30:05 UTC
    return 0;
  }
  void SetUp() override {
    PellixParser::StartPlatform();
    // Order matters: the login supplies the connection, the tablespaces are opened through it, and
    // only then is the writer bound to the databases.
    ASSERT_TRUE(login.Login("STAVELO", clitest::kAdminName, clitest::kAdminPassword, false, ""));
    databases.SetConnection(login.GetConnection());
    ASSERT_TRUE(databases.OpenAllTablespaces());
    writer.Init(databases, "");
    PellixWriter::SetServerClock(Pinned);
  }
  // The clock is static and shared by all writers, so it must be reset or later tests would
  // inherit the pinned time.
  void TearDown() override { PellixWriter::SetServerClock(nullptr); }

  // Members are destroyed in reverse order, so the writer, databases and login go before the
  // station they depend on.
  pellixtest::PellixStation station;
  TPlvLogin login;
  DbDescMap databases;
  PellixWriter writer;
};

TEST_F(PellixIdentifiers, StampAndCountersMakeTheIdentifier) {
  // Each stamp character is 32 plus one part of the time: 20, 08, 05, 08, 09, 30, 05 gives 52, 40,
  // 37, 40, 41, 62, 37.
  const std::string stamp = {char(52), char(40), char(37), char(40), char(41), char(62), char(37)};
  EXPECT_EQ("OVRVUD" + stamp + "000000001", std::string(writer.GenerateUniqueId("noxkalap", "CIMEK")));
  // One counter whatever the letter case of the table or the database.
  EXPECT_EQ("OVRVUD" + stamp + "000000002", std::string(writer.GenerateUniqueId("NOXKALAP", "cimek")));
  // Six prefix characters, seven of stamp and nine digits make 22. This call also uses up number 1
  // of a separate counter, so the next one gets 2.
  EXPECT_EQ(22u, std::string(writer.GenerateUniqueId("noxknaplo", "MUSZER")).size());
  EXPECT_EQ("OVRVUD" + stamp + "000000002", std::string(writer.GenerateUniqueId("noxknaplo", "muszer")));
}

TEST_F(PellixIdentifiers, RefusesAnUnknownDatabaseAndACounterPastNineDigits) {
  try {
    writer.GenerateUniqueId("noxkrakt", "CIMEK");
    ADD_FAILURE() << "accepted";
  } catch (const DbDescError& e) {
    EXPECT_EQ(10002, e.GetCode());
    EXPECT_STREQ("Egyedi azonosító generálása sikertelen!", e.what());
  }

  writer.GenerateUniqueId("noxkalap", "CIMEK");
  RdmTable counters(databases.GetDescriptor("NOXKALAP"), "NOXKALAPSYS");
  counters.SetIndex("TABLE_NAME");
  counters["TABLE_NAME"] = "CIMEK";
  ASSERT_TRUE(counters.Find());
  // NEXTID holds the number to hand out next, so 999999999 is still issued and the stored value
  // moves on to 1000000000, which no longer fits nine digits.
  counters["NEXTID"] = 999999999L;
  counters.Update(true);
  EXPECT_EQ("999999999", std::string(writer.GenerateUniqueId("noxkalap", "CIMEK")).substr(13));
  try {
    writer.GenerateUniqueId("noxkalap", "CIMEK");
    ADD_FAILURE() << "accepted";
  } catch (const DbDescError& e) {
    EXPECT_EQ(10061, e.GetCode());
  }
  // The row is found again to load what the writer stored. The refused call left it at 1000000000,
  // so further calls do not wrap around to used numbers.
  ASSERT_TRUE(counters.Find());
  EXPECT_EQ(1000000000L, static_cast<long>(counters["NEXTID"]));
}

TEST_F(PellixIdentifiers, ACounterMovedInsideARolledBackTransactionReturns) {
  // The writer reaches its counters through the same database descriptor, so its updates fall
  // inside the transaction opened here.
  DbDescription& journal = *databases.GetDescriptor("NOXKNAPLO");
  ASSERT_TRUE(journal.TransactionBegin("proba", true));
  writer.GenerateUniqueId("noxknaplo", "MUSZER");
  writer.GenerateUniqueId("noxknaplo", "MUSZER");
  journal.TransactionEnd(false);
  // Numbers 1 and 2 were drawn and then rolled back, so 1 is issued again. An identifier taken
  // inside a transaction must not be used after that transaction is rolled back.
  EXPECT_EQ("000000001", std::string(writer.GenerateUniqueId("noxknaplo", "MUSZER")).substr(13));
}

}  // namespace
