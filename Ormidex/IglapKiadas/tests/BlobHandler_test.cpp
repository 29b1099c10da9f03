// The attachment reader on a station whose CSATOLMANY rows and blobs the test writes: the copy
// kept per (type, name), the bypass, the lookup by both texts, a row without a blob, an empty
// document, appending, and an unbound reader.
#include "BlobHandler.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include "Frame4Station.h"
#include "QelCliStl/DbDescError.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/FncLoader.h"
#include "QelCliStl/RdmTable.h"
#include "QelDbApi/QelDbFunctions.h"

namespace {

// The symbol is looked up in the loaded database library at run time. If the library does not
// export it the answer is -1, so the ASSERT_EQ(0, ...) at the arming call fails there, instead of
// a later check passing because no failure was ever armed. The tests disarm it with nth 0 and code
// 0.
int32_t FailNthReadOf(int32_t connection, int32_t nth, int32_t code) {
  auto fn = reinterpret_cast<QelDbFn_FailNthRead*>(::dlsym(FncLoader::Instance().module, "QelDbFailNthRead"));
  return fn == nullptr ? -1 : fn(connection, nth, code);
}

// Each test gets a station and a map of its own, so the rows it adds cannot meet those of another
// test.
class Attachments : public ::testing::Test {
protected:
  void SetUp() override {
    map.SetConnection(station.connection);
    ASSERT_TRUE(map.OpenAllTablespaces());
  }
  // A CSATOLMANY row; without bytes its blob id is -1.
  void Add(const std::string& type, const std::string& name, const std::string* bytes) {
    DbDescription& muszer = map["NOXKMUSZER"];
    // The blob comes first because the row has to carry its id: WriteLob fills lobId, and without
    // bytes it stays -1.
    int32_t lobId = -1;
    if (bytes != nullptr) muszer.WriteLob(lobId, bytes->data(), static_cast<int>(bytes->size()), false);
    RdmTable t(muszer, "CSATOLMANY");
    t.ClearRecBuffer();
    t["CS_NEV"] = name;
    t["CS_BLOB_TIP"] = type;
    t["CS_BLOB_ID"] = static_cast<long>(lobId);
    t["CS_FILE_NEV"] = name + ".rtf";
    t.Append();
  }
  // An empty string still goes on as a non-null pointer, so it gives a row with a blob of zero
  // bytes. A literal nullptr picks the pointer overload above and gives a row without a blob.
  void Add(const std::string& type, const std::string& name, const std::string& bytes) { Add(type, name, &bytes); }
  // Points the row at new bytes, as a changed attachment.
  void Change(const std::string& type, const std::string& name, const std::string& bytes) {
    DbDescription& muszer = map["NOXKMUSZER"];
    int32_t lobId = -1;
    muszer.WriteLob(lobId, bytes.data(), static_cast<int>(bytes.size()), false);
    RdmTable t(muszer, "CSATOLMANY");
    t["CS_NEV"] = name;
    t["CS_BLOB_TIP"] = type;
    // Find works through the key NEV_BTIP, so both the name and the type must be set before it.
    // Only the blob id is changed afterwards; the earlier blob is not deleted here.
    ASSERT_TRUE(t.Find("NEV_BTIP"));
    t["CS_BLOB_ID"] = static_cast<long>(lobId);
    ASSERT_TRUE(t.Update(true));
  }

  // Declared before the map, so it is destroyed after it: the map is gone before the station it is
  // connected to.
  frame4test::PlainStation station;
  DbDescMap map;
};

TEST_F(Attachments, ASecondReadComesFromTheCopyAndABypassReadsAgainAndRefreshesIt) {
  Add("RTF", "TAN_A1", "{\\rtf1 első}");
  BlobHandler reader;
  ASSERT_TRUE(reader.Init(map));
  std::string text;
  ASSERT_TRUE(reader.GetAttachment("RTF", "TAN_A1", text, false));
  EXPECT_EQ("{\\rtf1 első}", text);
  Change("RTF", "TAN_A1", "{\\rtf1 második}");

  // Every read of the database fails now: the copy answers without one.
  ASSERT_EQ(0, FailNthReadOf(station.connection, 1, 10014));
  // GetAttachment appends to the text, so each read that is compared as a whole starts from an
  // empty one.
  text.clear();
  EXPECT_TRUE(reader.GetAttachment("RTF", "TAN_A1", text, false));
  EXPECT_EQ("{\\rtf1 első}", text);
  EXPECT_THROW(reader.GetAttachment("RTF", "TAN_A1", text, true), DbDescError);
  // Disarmed before the reads below, which have to reach the database again.
  FailNthReadOf(station.connection, 0, 0);
  EXPECT_EQ("{\\rtf1 első}", text) << "a failed read leaves the text as it was";

  // The bypass reads the second document and puts it in the place of the copy, so the plain read
  // after it gives the second one too.
  text.clear();
  ASSERT_TRUE(reader.GetAttachment("RTF", "TAN_A1", text, true));
  EXPECT_EQ("{\\rtf1 második}", text);
  text.clear();
  ASSERT_TRUE(reader.GetAttachment("RTF", "TAN_A1", text, false));
  EXPECT_EQ("{\\rtf1 második}", text);

  // A reader of its own starts without copies.
  BlobHandler other;
  ASSERT_TRUE(other.Init(map));
  QelBuf bytes;
  ASSERT_TRUE(other.ReadBlob("RTF", "TAN_A1", bytes, false));
  EXPECT_EQ("{\\rtf1 második}", std::string(bytes.GetData(), bytes.GetSize()));
}

TEST_F(Attachments, NameAndTypeMustBothMatchAndMissingDocumentsAreNotCopied) {
  Add("RTF", "IGPREV_B", "benzin");
  Add("TXT", "IGPREV_D", "szöveg");
  Add("RTF", "NINCS_BLOB", nullptr);
  BlobHandler reader;
  ASSERT_TRUE(reader.Init(map));
  // Each pair differs from a stored document in one point: the other type, the other name, no
  // blob, or a name that is only the beginning of a stored one (IGPREV against IGPREV_B).
  struct Case {
    const char* type;
    const char* name;
    bool found;
    const char* bytes;
  } cases[] = {
      {"RTF", "IGPREV_B", true, "benzin"}, {"TXT", "IGPREV_B", false, ""},   {"RTF", "IGPREV_D", false, ""},
      {"TXT", "IGPREV_D", true, "szöveg"}, {"RTF", "NINCS_BLOB", false, ""}, {"RTF", "IGPREV", false, ""},
  };
  for (const Case& c : cases) {
    // The text starts with a prefix so that one comparison proves two things: a hit gives
    // "eleje|benzin", appended, and a miss leaves "eleje|" untouched.
    std::string text = "eleje|";
    EXPECT_EQ(c.found, reader.GetAttachment(c.type, c.name, text, false)) << c.type << " " << c.name;
    EXPECT_EQ(std::string("eleje|") + c.bytes, text) << c.type << " " << c.name;
  }
  // A document added after a read that found nothing is found: nothing was kept of the miss.
  Add("RTF", "IGPREV_D", "dízel");
  std::string text;
  EXPECT_TRUE(reader.GetAttachment("RTF", "IGPREV_D", text, false));
  EXPECT_EQ("dízel", text);
}

TEST_F(Attachments, AnEmptyDocumentIsFoundAndCopiedAndAppendingTwiceKeepsBoth) {
  Add("RTF", "URES", "");
  // The length 3 is given because a string made from the bare literal would end at the zero byte
  // and hold "a" alone.
  Add("RTF", "BIN", std::string("a\0b", 3));
  BlobHandler reader;
  ASSERT_TRUE(reader.Init(map));
  std::string text;
  ASSERT_TRUE(reader.GetAttachment("RTF", "URES", text, false));
  EXPECT_EQ("", text);
  // With the database failing from the next read on, an answer of true can come from the copy
  // alone, so a document of zero bytes is told apart from a miss.
  ASSERT_EQ(0, FailNthReadOf(station.connection, 1, 10014));
  EXPECT_TRUE(reader.GetAttachment("RTF", "URES", text, false)) << "the empty document was copied";
  FailNthReadOf(station.connection, 0, 0);

  std::string twice = ">";
  ASSERT_TRUE(reader.GetAttachment("RTF", "BIN", twice, false));
  ASSERT_TRUE(reader.GetAttachment("RTF", "BIN", twice, false));
  // One byte of prefix and twice three bytes of document make 7, so neither zero byte cut the text
  // short.
  EXPECT_EQ(std::string(">a\0ba\0b", 7), twice);

  // ReadBlob replaces what the buffer held, where GetAttachment appends to its text.
  QelBuf replaced("régi tartalom");
  ASSERT_TRUE(reader.ReadBlob("RTF", "BIN", replaced, false));
  EXPECT_EQ(std::string("a\0b", 3), std::string(replaced.GetData(), replaced.GetSize()));
}

TEST(AttachmentsUnbound, AReaderWithoutTheDatabaseRefusesToBindAndEveryReadRaises2003) {
  DbDescMap empty;
  BlobHandler reader;
  EXPECT_FALSE(reader.Init(empty));
  std::string text = "marad";
  // A failed Init leaves the reader unbound, and reading through it raises an error instead of
  // answering false, which would look like a document that is not there.
  try {
    reader.GetAttachment("RTF", "TAN_A1", text, false);
    FAIL() << "an unbound reader read";
  } catch (const DbDescError& e) {
    EXPECT_EQ(2003, e.GetCode());
  }
  EXPECT_EQ("marad", text);
  // This reader never had Init called, and its read asks for the bypass: it raises as well.
  BlobHandler never;
  QelBuf out;
  EXPECT_THROW(never.ReadBlob("RTF", "TAN_A1", out, true), DbDescError);
}

}  // namespace
