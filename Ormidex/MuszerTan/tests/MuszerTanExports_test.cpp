// The certificate-field exports on frame 0 of the demo station, with a test started on kind A1:
// called as a measuring program calls them, observed through the returned codes and texts, the
// frame's map and the test's stored fields.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "FlowFrame.h"

namespace {

using muszertanflow::FlowFrame;

// Checks the field exports against the map and the stored rows behind them. SetUp brings the base
// frame up, fills the header for kind A1 and starts a test, so the cases begin with an open test
// whose id is kept in mttId. They then call the exports and compare the codes with what Get, Map
// and StoredRows see. The base TearDown clears the map before it closes the frame, so a case may
// leave the test open.
class FieldExports : public FlowFrame {
public:
  void SetUp() override {
    FlowFrame::SetUp();
    // A failed ASSERT in the base returns only from the base's SetUp. Without this check PrepareA1
    // would run on a frame pointer that may still be null.
    if (HasFatalFailure()) return;
    PrepareA1();
    StartTest();
    mttId = f->FMuszMap.GetMeresId();
  }
  // The field as the host reads it; "<rc>" when the export refused.
  std::string Get(const char* field, int32_t reserved = 0) {
    char* value = nullptr;
    const int32_t rc = KVQ_GetTanusitvanyField(reserved, field, &value);
    if (rc != KVQ_OK) return "<" + std::to_string(rc) + ">";
    std::string text(value);
    // The text is copied into a string first, because the buffer may not be read once it has gone
    // back to the library.
    EXPECT_EQ(KVQ_OK, KVQ_NoxFree(value));
    return text;
  }
  int StoredRows(const std::string& field) {
    RdmTable t(Db("NOXKNAPLO"), "MUSZERTAN_TAN_MEZO");
    t.Select("", 5);
    int n = 0;
    // Both the test's id and the field name must match, so a second row stored for the same field
    // would show as 2.
    while (t.Fetch())
      if (static_cast<std::string>(t["MTT_ID"]) == mttId && static_cast<std::string>(t["MTM_NAME"]) == field) ++n;
    return n;
  }
  std::string mttId;
};

TEST_F(FieldExports, FieldsAreWrittenIntoTheOpenTestOnlyAndReadBackWithOneTerminator) {
  const std::string longName(81, 'A');
  struct Case {
    const char* name;
    std::function<int32_t(FieldExports*)> call;
    int32_t rc;
    const char* field;
    const char* value;  // what the host then reads of `field`
  };
  // The cases share one map and their order matters. The first writes IG-77, and the refused ones
  // after it expect to read IG-77 still, which proves that a refused call left the earlier value
  // alone. An unknown field can't be read either, so Get gives its refusal form, "<10002>".
  const Case cases[] = {
      {"the open test's id",
       [](FieldExports* t) { return KVQ_SetTanusitvanyField(t->mttId.c_str(), "IGAZOLOLAP_SZAM", "IG-77"); }, KVQ_OK,
       "IGAZOLOLAP_SZAM", "IG-77"},
      {"another test's id writes nothing",
       [](FieldExports*) { return KVQ_SetTanusitvanyField("00000000000000000000999", "IGAZOLOLAP_SZAM", "IDEGEN"); },
       KVQ_FIELD_FAILED, "IGAZOLOLAP_SZAM", "IG-77"},
      {"an empty id", [](FieldExports*) { return KVQ_SetTanusitvanyField("", "IGAZOLOLAP_SZAM", "URES"); },
       KVQ_FIELD_FAILED, "IGAZOLOLAP_SZAM", "IG-77"},
      {"an unknown field",
       [](FieldExports* t) { return KVQ_SetTanusitvanyField(t->mttId.c_str(), "NINCS_ILYEN", "1"); }, KVQ_FIELD_FAILED,
       "NINCS_ILYEN", "<10002>"},
      {"a name longer than any field's",
       [longName](FieldExports* t) { return KVQ_SetTanusitvanyField(t->mttId.c_str(), longName.c_str(), "1"); },
       KVQ_FIELD_FAILED, "IGAZOLOLAP_SZAM", "IG-77"},
      {"a null value",
       [](FieldExports* t) { return KVQ_SetTanusitvanyField(t->mttId.c_str(), "IGAZOLOLAP_SZAM", nullptr); },
       KVQ_MISSING_VALUE, "IGAZOLOLAP_SZAM", "IG-77"},
      {"an empty value", [](FieldExports* t) { return KVQ_SetTanusitvanyField(t->mttId.c_str(), "MUNKALAP_SZAM", ""); },
       KVQ_OK, "MUNKALAP_SZAM", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.rc, c.call(this)) << KVQ_GetErrorText();
    EXPECT_EQ(c.value, Get(c.field));
  }
  EXPECT_EQ(1, StoredRows("IGAZOLOLAP_SZAM"));
  EXPECT_EQ("IG-77", Map("IGAZOLOLAP_SZAM"));
}

TEST_F(FieldExports, ReadingLeavesThePointerOfAnUnknownFieldAndIgnoresTheReservedArgument) {
  // The pointer starts at a local, so a refused read that overwrote it, even with null, would be
  // noticed.
  char sentinel = 'x';
  char* value = &sentinel;
  EXPECT_EQ(KVQ_FIELD_FAILED, KVQ_GetTanusitvanyField(0, "NINCS_ILYEN", &value));
  EXPECT_EQ(&sentinel, value);
  EXPECT_EQ(KVQ_MISSING_VALUE, KVQ_GetTanusitvanyField(0, "RENDSZAM", nullptr));
  EXPECT_EQ(KVQ_MISSING_VALUE, KVQ_GetTanusitvanyField(0, nullptr, &value));
  ASSERT_EQ(KVQ_OK, KVQ_SetTanusitvanyField(mttId.c_str(), "MUNKALAP_SZAM", ""));
  ASSERT_EQ(KVQ_OK, KVQ_GetTanusitvanyField(0, "MUNKALAP_SZAM", &value));
  ASSERT_NE(nullptr, value);
  // An empty value still comes back as a buffer, holding just the terminator, and the caller has
  // to free it like any other.
  EXPECT_EQ('\0', value[0]);
  EXPECT_EQ(KVQ_OK, KVQ_NoxFree(value));
  const std::string plate = Map("RENDSZAM");
  ASSERT_FALSE(plate.empty());
  for (const int32_t reserved : {0, 1, -1, 0x7fffffff}) EXPECT_EQ(plate, Get("RENDSZAM", reserved)) << reserved;
}

TEST_F(FieldExports, HashMarksCountTheLowByteOnlyAndNeedTheFieldsEntry) {
  struct Case {
    const char* name;
    const char* field;
    int32_t marked;
    int32_t rc;
    bool markedAfter;
  } const cases[] = {
      {"marked", "RENDSZAM", 1, KVQ_OK, true},
      {"256 is not marked", "RENDSZAM", 256, KVQ_OK, false},
      {"257 is marked", "RENDSZAM", 257, KVQ_OK, true},
      {"0 clears", "RENDSZAM", 0, KVQ_OK, false},
      {"a field without an entry", "NINCS_ILYEN", 1, KVQ_FIELD_FAILED, false},
  };
  // Each RENDSZAM case starts from the mark the previous one left. 256 is 0x100 with a low byte of
  // 0, so it clears the mark set by the first case; 257 is 0x101 with a low byte of 1, so it sets
  // the mark again.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.rc, KVQ_SetHashMark(c.field, c.marked));
    EXPECT_EQ(c.markedAfter, f->FMuszMap.IsHashMarked(c.field));
  }
  EXPECT_EQ(KVQ_MISSING_VALUE, KVQ_SetHashMark(nullptr, 1));
}

TEST_F(FieldExports, TheSubjectiveIdIsGivenOnceThenTheCounterAndAMapWithoutTheFieldGivesNone) {
  std::string err;
  ASSERT_TRUE(f->FMuszMap.SetValue("BELSO_MERESAZON_SZUBJ", "4711", &err)) << err;
  int32_t first = 0, second = 0, third = 0;
  EXPECT_EQ(KVQ_OK, KVQ_GetNextMeresId(&first));
  EXPECT_EQ(KVQ_OK, KVQ_GetNextMeresId(&second));
  EXPECT_EQ(KVQ_OK, KVQ_GetNextMeresId(&third));
  EXPECT_EQ(4711, first);
  EXPECT_GT(second, 0);
  EXPECT_NE(4711, second);
  // The counter's value is not kept in the map: every call takes a new one.
  EXPECT_EQ(second + 1, third);
  EXPECT_EQ(KVQ_MISSING_VALUE, KVQ_GetNextMeresId(nullptr));

  // With the field gone the call still answers KVQ_OK and replaces the -1 with 0, so a caller has
  // to look at the number and not only at the code.
  f->FMuszMap.Clear();
  int32_t none = -1;
  EXPECT_EQ(KVQ_OK, KVQ_GetNextMeresId(&none));
  EXPECT_EQ(0, none);
}

TEST_F(FieldExports, TheDumpIsTheMapsTextWithOneTerminatorAndAnEmptyMapGivesNone) {
  char* text = nullptr;
  ASSERT_EQ(KVQ_OK, KVQ_Dump(&text));
  ASSERT_NE(nullptr, text);
  const std::string dump = f->FMuszMap.DumpMap();
  // strlen stops at the first terminator, so equal lengths show that no terminator sits inside the
  // text and nothing is cut off.
  EXPECT_EQ(dump.size(), std::strlen(text));
  EXPECT_EQ(dump, std::string(text));
  EXPECT_EQ(KVQ_OK, KVQ_NoxFree(text));
  // Given back twice: refused, nothing freed.
  EXPECT_EQ(4, KVQ_NoxFree(text));
  EXPECT_NE(std::string::npos, std::string(KVQ_GetErrorText()).find("Nem megengedett művelet!"));

  f->FMuszMap.Clear();
  // Here the pointer must change: an empty map gives KVQ_OK and null, unlike the unknown field
  // above, which leaves the pointer as it was.
  char sentinel = 'x';
  text = &sentinel;
  EXPECT_EQ(KVQ_OK, KVQ_Dump(&text));
  EXPECT_EQ(nullptr, text);
  EXPECT_EQ(KVQ_MISSING_VALUE, KVQ_Dump(nullptr));
}

}  // namespace
