// Typed field values over a description's record buffer: the reading of every field type, the
// text each assignment makes, comparisons in the field's own type, detached fields, rebinding.
#include "QelCliStl/RdmFld.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "TestStation.h"
#include "UserStation.h"

using clitest::Catch;

namespace {

class Fields : public ::testing::Test {
protected:
  std::string Buffer(const char* table, const char* field) { return q.GetFieldValue(table, field); }

  DbDescription q = clitest::QtestDescription();
  DbDescription alap = clitest::StationDescription("NOXKALAP");
};

TEST_F(Fields, EachTypeReadsFromTheTextOfItsRecordBuffer) {
  struct Case {
    const char* name;
    const char* field;
    std::string stored;
    std::string text;
    std::optional<long> asLong;  // none: refused with 2006
    char asChar;
    double asDouble = 0;  // checked with asLong
  };
  const std::vector<Case> cases = {
      {"accented character as a signed code", "M_JEL", "é", "é", -23, '\xE9', -23},
      {"empty character", "M_JEL", "", "", 0, '\0'},
      {"text keeps its accents", "M_ID", "Árvíztűrő", "Árvíztűrő", std::nullopt, '\xC1'},
      {"empty text", "M_ID", "", "", std::nullopt, '\0'},
      {"int from its leading digits", "M_EGESZ", "42abc", "42", 42, '4', 42},
      {"empty int", "M_EGESZ", "", "0", 0, '0'},
      {"negative long", "M_HOSSZU", "-7", "-7", -7, '-', -7},
      {"unsigned short", "M_ROVID", "65535", "65535", 65535, '6', 65535},
      {"address with its top bit", "M_CIM", "4294967295", "4294967295", -1, '4', 4294967295.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RdmFld field(&q, "MINTA", c.field);
    ASSERT_TRUE(q.SetFieldValue(c.stored, q.GetFldNo("MINTA", c.field)));
    EXPECT_EQ(c.text, static_cast<std::string>(field));
    EXPECT_EQ(c.text, std::string(static_cast<const char*>(field)));
    EXPECT_EQ(c.asChar, static_cast<char>(field));
    if (c.asLong) {
      EXPECT_EQ(*c.asLong, static_cast<long>(field));
      EXPECT_EQ(c.asDouble, static_cast<double>(field));
    } else {
      const auto r = Catch([&] { (void)static_cast<long>(field); });
      EXPECT_EQ(2006, r.code);
      EXPECT_EQ((StrVector() << "MINTA" << c.field), r.args);
      EXPECT_EQ("RdmFld::operator long", r.function);
    }
  }
}

TEST_F(Fields, UnsignedFieldsGiveTheSameBitsEitherWay) {
  RdmFld rovid(&q, "MINTA", "M_ROVID");
  rovid = "65535";
  EXPECT_EQ(-1, static_cast<short>(rovid));
  EXPECT_EQ(65535, static_cast<unsigned short>(rovid));
  RdmFld created(&alap, "DOLGOZO", "DOL_LETREHOZAS");
  created = -1L;
  EXPECT_EQ("4294967295", alap.GetFieldValue("DOLGOZO", "DOL_LETREHOZAS"));
  EXPECT_EQ(-1, static_cast<long>(created));
  EXPECT_EQ(4294967295UL, static_cast<unsigned long>(created));
}

TEST_F(Fields, EachAssignmentMakesItsTextForm) {
  RdmFld dupla(&q, "MINTA", "M_DUPLA");
  RdmFld valos(&q, "MINTA", "M_VALOS");
  RdmFld egesz(&q, "MINTA", "M_EGESZ");
  RdmFld jel(&q, "MINTA", "M_JEL");
  RdmFld id(&q, "MINTA", "M_ID");

  valos = 0.1f;
  EXPECT_EQ(0u, static_cast<std::string>(valos).rfind("0.1000000014", 0)) << static_cast<std::string>(valos);
  dupla = 20240229123456.0;
  EXPECT_EQ("20240229123456", Buffer("MINTA", "M_DUPLA"));
  egesz = static_cast<short>(-5);
  EXPECT_EQ("-5", Buffer("MINTA", "M_EGESZ"));
  egesz = 7u;
  EXPECT_EQ("7", Buffer("MINTA", "M_EGESZ"));
  jel = 'x';
  EXPECT_EQ("x", Buffer("MINTA", "M_JEL"));
  jel = '\0';
  EXPECT_EQ("", Buffer("MINTA", "M_JEL"));
  id = std::string("kulcs");
  EXPECT_EQ("kulcs", Buffer("MINTA", "M_ID"));

  // A text longer than the field is refused there and the field keeps its former text.
  const auto r = Catch([&] { id = "tizenkét betű"; });
  EXPECT_EQ(2040, r.code);
  EXPECT_EQ("kulcs", static_cast<std::string>(id));
}

TEST_F(Fields, RawValuesAreTakenInTheFieldsBinaryType) {
  RdmFld dupla(&q, "MINTA", "M_DUPLA");
  RdmFld a(&q, "MINTA", "M_A");
  RdmFld hosszu(&q, "MINTA", "M_HOSSZU");
  RdmFld id(&q, "MINTA", "M_ID");
  const double d = 1.25;
  dupla = static_cast<const void*>(&d);
  EXPECT_EQ("1.25", Buffer("MINTA", "M_DUPLA"));
  const int16_t s = -3;
  a = static_cast<const void*>(&s);
  EXPECT_EQ("-3", Buffer("MINTA", "M_A"));
  const int32_t l = 123456;
  hosszu = static_cast<const void*>(&l);
  EXPECT_EQ("123456", Buffer("MINTA", "M_HOSSZU"));
  const char text[12] = "abc\0xyz";
  id = static_cast<const void*>(text);
  EXPECT_EQ("abc", Buffer("MINTA", "M_ID"));

  RdmFld raw(&q, "MINTA", "M_NYERS");
  EXPECT_EQ(2006, Catch([&] { raw = static_cast<const void*>(text); }).code);
  RdmFld group(&q, "MINTA", "M_CSOPORT");
  EXPECT_EQ(2006, Catch([&] { group = static_cast<const void*>(&l); }).code);
}

TEST_F(Fields, GroupsAndCompoundKeysHaveNoValue) {
  for (const char* name : {"M_CSOPORT", "M_KULCS"}) {
    SCOPED_TRACE(name);
    RdmFld field(&q, "MINTA", name);
    EXPECT_EQ(2006, Catch([&] { (void)static_cast<std::string>(field); }).code);
    EXPECT_EQ(2006, Catch([&] { (void)static_cast<char>(field); }).code);
    EXPECT_EQ(2006, Catch([&] { (void)static_cast<double>(field); }).code);
    EXPECT_EQ(2006, Catch([&] { (void)(field == "x"); }).code);
  }
}

TEST_F(Fields, ComparisonsWorkInTheLeftFieldsType) {
  struct Case {
    const char* name;
    DbDescription* desc;
    const char* table;
    const char* field;
    std::string stored;
    std::function<bool(const RdmFld&)> compare;
    bool expected;
  };
  const std::vector<Case> cases = {
      {"texts fold a to z", &q, "MINTA", "M_ID", "ABC", [](const RdmFld& f) { return f == "abc"; }, true},
      {"accented letters do not fold", &q, "MINTA", "M_ID", "ÁRVÍZ", [](const RdmFld& f) { return f == "árvíz"; },
       false},
      {"texts order after folding", &q, "MINTA", "M_ID", "abc", [](const RdmFld& f) { return f < std::string("ABD"); },
       true},
      {"empty text equals empty", &q, "MINTA", "M_ID", "", [](const RdmFld& f) { return f == ""; }, true},
      {"one character keeps its case", &q, "MINTA", "M_JEL", "a", [](const RdmFld& f) { return f == "A"; }, false},
      {"accented character is a negative code", &q, "MINTA", "M_JEL", "é", [](const RdmFld& f) { return f < "A"; },
       true},
      {"unsigned long above one", &alap, "DOLGOZO", "DOL_LETREHOZAS", "-1", [](const RdmFld& f) { return f > 1; },
       true},
      {"signed long below one", &q, "MINTA", "M_HOSSZU", "-1", [](const RdmFld& f) { return f > 1; }, false},
      {"unsigned short above one", &q, "MINTA", "M_ROVID", "65535", [](const RdmFld& f) { return f > 1; }, true},
      {"numbers, not texts", &q, "MINTA", "M_EGESZ", "10", [](const RdmFld& f) { return f > "9"; }, true},
      {"doubles as numbers", &q, "MINTA", "M_DUPLA", "2.5", [](const RdmFld& f) { return f < 10; }, true},
      {"a date number", &q, "MINTA", "M_DUPLA", "20240229123456", [](const RdmFld& f) { return f == 20240229123456.0; },
       true},
      {"floats as floats", &q, "MINTA", "M_VALOS", "0.1", [](const RdmFld& f) { return f == 0.1; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RdmFld field(c.desc, c.table, c.field);
    field = c.stored;
    const std::string before = c.desc->GetFieldValue(c.table, c.field);
    EXPECT_EQ(c.expected, c.compare(field));
    // The value went through a detached copy: the record buffer is as it was.
    EXPECT_EQ(before, c.desc->GetFieldValue(c.table, c.field));
  }
  RdmFld address(&q, "MINTA", "M_CIM");
  const auto r = Catch([&] { (void)(address == "1"); });
  EXPECT_EQ(2006, r.code);
  EXPECT_EQ((StrVector() << "MINTA"
                         << "M_CIM"),
            r.args);
  EXPECT_EQ("RdmFld::operator == <T>", r.function);
}

TEST_F(Fields, AFieldComparesWithAnotherReadFromItsOwnBuffer) {
  DbDescription other = q;
  RdmFld left(&q, "MINTA", "M_ID");
  RdmFld right(&other, "MINTA", "M_ID");
  left = "abc";
  other.SetFieldValue("ABC", other.GetFldNo("MINTA", "M_ID"));
  EXPECT_TRUE(left == right);
  other.SetFieldValue("abd", other.GetFldNo("MINTA", "M_ID"));
  EXPECT_TRUE(left < right);
  EXPECT_FALSE(left > right);
}

TEST_F(Fields, ADetachedFieldNeverTouchesTheRecordBuffer) {
  RdmFld field(&q, "MINTA", "M_EGESZ");
  field = 7;
  field.Detach();
  field = 5;
  EXPECT_EQ(5, static_cast<long>(field));
  EXPECT_EQ("7", Buffer("MINTA", "M_EGESZ"));
  q.SetFieldValue("9", q.GetFldNo("MINTA", "M_EGESZ"));
  EXPECT_EQ(5, static_cast<int>(field));
  EXPECT_TRUE(field.IsDetached());
}

TEST_F(Fields, AssigningAFieldRebindsWithoutWritingTheFormerBuffer) {
  DbDescription other = q;
  RdmFld source(&q, "MINTA", "M_EGESZ");
  RdmFld target(&other, "MINTA", "M_HOSSZU");
  source = 1;
  target = 2;
  target = source;
  EXPECT_EQ(&q, target.GetDescription());
  EXPECT_STREQ("M_EGESZ", target.GetFieldName());
  EXPECT_EQ(1, static_cast<long>(target));
  EXPECT_EQ("2", other.GetFieldValue("MINTA", "M_HOSSZU"));
  EXPECT_EQ(q.GetFldNo("MINTA", "M_EGESZ"), target.GetFieldNumber());
}

TEST_F(Fields, ACopyTakesTheBindingTheValueAndTheDetachedFlag) {
  RdmFld source(&q, "MINTA", "M_EGESZ");
  source = 3;
  source.Detach();
  source = 4;
  EXPECT_TRUE(source == 4);
  RdmFld copy(source);
  EXPECT_EQ(&q, copy.GetDescription());
  EXPECT_EQ(q.GetFldNo("MINTA", "M_EGESZ"), copy.GetFieldNumber());
  EXPECT_TRUE(copy.IsDetached());
  EXPECT_EQ(4, static_cast<long>(copy));
  copy = 6;
  EXPECT_EQ(4, static_cast<long>(source));
  EXPECT_TRUE(copy > source);
  EXPECT_TRUE(source < copy);
  EXPECT_EQ("3", Buffer("MINTA", "M_EGESZ"));
}

TEST_F(Fields, AnUnknownFieldCannotBeBound) {
  const auto r = Catch([&] { RdmFld field(&q, "MINTA", "NINCS"); });
  EXPECT_EQ(2003, r.code);
  EXPECT_EQ((StrVector() << "MINTA"
                         << "NINCS"),
            r.args);
  EXPECT_EQ("RdmFld::RdmFld", r.function);
  RdmFld unbound;
  EXPECT_TRUE(unbound.IsDetached());
  EXPECT_EQ(-1, unbound.GetFieldNumber());
}

}  // namespace
