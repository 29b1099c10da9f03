// The message record's layout, the slot write, the number reads and format, and the common
// section, each as a table over sources held in memory.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "XmlFillSource.h"

namespace xmlfill_test {

using xmltest::Code;
using xmltest::FillTest;
using xmltest::MemorySource;

// Checks how FillRecord turns a source of named field values into one record of 352 text slots
// laid end to end. The first three tests take the parts alone: the slot table, the write into one
// slot and the number helpers. The FillTest cases then put values into a MemorySource, run a fill
// and read the slots back through Written and Slot. Slots are filled in ascending order, so a fill
// that throws leaves the lower ones written. The expected maps of the common section must name all
// slots a case sets, apart from 45 and 50.
TEST(XmlRecordLayout, CapacitiesChainToTheRecordSize) {
  QelMuszMap2Xml sender;
  // The offset table has one entry more than there are slots: entry 352 is the record size. The
  // last slot therefore takes 7045 - 7026 = 19 bytes, 18 characters and the closing zero.
  EXPECT_EQ(7045u, xmlrecord::kSlotOffset[352]);
  EXPECT_EQ(7026u, xmlrecord::kSlotOffset[351]);
  char* const* table = sender.SlotTable();
  EXPECT_EQ(sender.Record(), table[0]);
  EXPECT_EQ(sender.Record() + 7026, table[351]);
  // Walks the pointers and the capacities together, so a gap or an overlap between two neighbours
  // shows at its index. ASSERT stops at the first broken link, as the ones behind it would be
  // shifted too.
  for (int i = 1; i < 352; ++i) ASSERT_EQ(table[i - 1] + xmlrecord::kSlotCapacity[i - 1], table[i]) << i;
  EXPECT_EQ(sender.Record() + 7045, table[351] + xmlrecord::kSlotCapacity[351]);
  // Offsets the kind sections name.
  EXPECT_EQ(4570u, xmlrecord::kSlotOffset[260]);
  // The chain and the total still hold if one slot grows and another shrinks by the same amount;
  // these fixed offsets catch that. The 24 slots from 260 take 5716 - 4570 = 1146 bytes, the 46
  // from 284 take 200 and the 19 from 330 take 90.
  EXPECT_EQ(5716u, xmlrecord::kSlotOffset[284]);
  EXPECT_EQ(5916u, xmlrecord::kSlotOffset[330]);
  EXPECT_EQ(6006u, xmlrecord::kSlotOffset[349]);
}

// The length is held to capacity - 1 first and loses one more if the uncut text ends in a point:
// "1234." in 5 bytes goes to 4 characters, then 3, giving "123". This and the change of comma to
// point apply up to a capacity of 10; from 11 on the text is only cut.
TEST(XmlSlotWrite, CutsConvertsAndClears) {
  struct Case {
    const char* name;
    unsigned capacity;
    std::string before, text, expected;
  };
  const std::vector<Case> cases = {
      {"comma becomes a point", 5, "", "2,5", "2.5"},
      {"trailing point costs a digit", 5, "", "1234.", "123"},
      {"trailing point in a three-character slot", 4, "", "150.", "15"},
      {"trailing point of a short text", 4, "", "75.", "75"},
      {"a hundred in two characters", 3, "", "100", "10"},
      {"long slot keeps comma and point", 13, "", "1,5.", "1,5."},
      {"long slot cut", 13, "", "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKL"},
      {"ten-character slot keeps the comma", 11, "", "12,5", "12,5"},
      {"nine-character slot converts", 10, "", "12,5.", "12.5"},
      {"empty text writes nothing", 5, "ABCD", "", "ABCD"},
      {"a lone point writes nothing", 5, "ABCD", ".", "ABCD"},
      {"exactly capacity - 1", 19, "", std::string(18, 'x'), std::string(18, 'x')},
      {"one more is cut", 19, "", std::string(19, 'x'), std::string(18, 'x')},
      {"shorter text over a longer one", 19, "HOSSZU SZOVEG", "ROVID", "ROVID"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<char> slot(c.capacity + 2, '#');  // guards on both ends
    // Zeroes the slot between the two guards; the next line lays the old text, if the case has
    // some, at its start. The slot is bytes 1 to capacity, and bytes 0 and capacity + 1 keep their
    // '#'.
    std::fill(slot.begin() + 1, slot.end() - 1, 0);
    std::copy(c.before.begin(), c.before.end(), slot.begin() + 1);
    // The case is const, so the call gets a string of its own and the table stays as written
    // whatever happens to the text.
    std::string text = c.text;
    xmlfill::WriteSlot(slot.data() + 1, c.capacity, text);
    EXPECT_EQ(c.expected, std::string(slot.data() + 1));
    EXPECT_EQ('#', slot.front());
    EXPECT_EQ('#', slot.back());
    // The string comparison ends at the first zero, so leftovers behind it need this loop. With
    // "ROVID" over "HOSSZU SZOVEG" in 19 bytes it looks at bytes 6 to 19, where the rest of the
    // longer text would still stand.
    for (size_t b = 1 + c.expected.size(); b < slot.size() - 1; ++b) ASSERT_EQ(0, slot[b]) << "byte " << b;
  }
}

TEST(XmlNumbers, ReadsAndFormatWithoutTheLocale) {
  struct Read {
    const char* text;
    double whole, decimal;
  };
  // Both readers skip leading blanks, take a sign and stop at the first character that does not
  // fit, with 0 when nothing fits. "1.5e2x" is 1 as a whole number and 150 as a decimal, and
  // "-7.9" is cut towards zero to -7. "inf" and "0x10" give 0, where strtod would read infinity
  // and 16.
  for (const Read& r : std::vector<Read>{{"", 0, 0},
                                         {"  42", 42, 42},
                                         {"-7.9", -7, -7.9},
                                         {"+3", 3, 3},
                                         {"40.5", 40, 40.5},
                                         {"1.5e2x", 1, 150},
                                         {".5", 0, 0.5},
                                         {"abc", 0, 0},
                                         {"inf", 0, 0},
                                         {"0x10", 0, 0}}) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(r.whole, xmlfill::ReadWhole(r.text));
    EXPECT_DOUBLE_EQ(r.decimal, xmlfill::ReadDecimal(r.text));
  }
  struct Format {
    double value;
    const char* text;
  };
  // The texts follow fifteen significant digits: 0.1 + 0.2 loses its binary tail and becomes
  // "0.3", while 1e15 would need sixteen digits and turns to an exponent. Small values do so below
  // 0.0001. Negative zero loses its sign, which printf would keep.
  for (const Format& f : std::vector<Format>{{0, "0"},
                                             {-0.0, "0"},
                                             {1.375, "1.375"},
                                             {0.1 + 0.2, "0.3"},
                                             {-2.5, "-2.5"},
                                             {123456789012345.0, "123456789012345"},
                                             {1e15, "1e+15"},
                                             {0.0001, "0.0001"},
                                             {0.00001, "1e-05"}}) {
    SCOPED_TRACE(f.text);
    EXPECT_EQ(f.text, xmlfill::FormatNumber(f.value));
  }
}

TEST_F(FillTest, EmptyMapWritesOnlyKindDigitAndAdminFlag) {
  MemorySource source;
  for (int variant : {0, 1, 2}) {
    // The same sender is filled three times, so a slot left over from one variant would show up in
    // the next.
    sender.FillRecord(source, variant);
    EXPECT_EQ((std::map<int, std::string>{{45, "8"}, {50, "0"}}), Written());
  }
  // With no kind given no remarks are looked for, so no line about a missing remarks field is
  // logged.
  EXPECT_EQ("", Log());
}

// Values are cut by position. GYARTASI_EV drops two characters, so "2008" gives "08" and "08"
// gives nothing; SORSZAM drops five, so "AB1234" gives "4". Dates take characters 2-3, 5-6 and
// 8-9, which makes "2008.06.11." into "080611", while ELSO_FORG_HELYEZES puts 01 for the day. An
// empty result leaves its slot unwritten, and HASZNALAT_MODJA_ID counts as 1 only as the full
// padded code.
TEST_F(FillTest, CommonSectionFollowsItsRules) {
  struct Case {
    const char* name;
    // One value may feed two slots with different limits: VIZSGALATI_NAPLOSZAM is cut to 14
    // characters in slot 40 and to 18 in slot 51. A held but empty MOTORKOD lets MOTORSZAM into
    // slot 3, just as a missing one would.
    std::map<std::string, std::string> values;
    std::map<int, std::string> expected;  // slots 0-44 and 46-52 (45 and 50 not listed)
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"every plain copy",
       {{"RENDSZAM", "ABC-123"}, {"ALVAZSZAM", "WVWZZZ1JZXW000001234567890"}, {"JARMUFAJTA", "M1"},
        {"MOTOR_TELJESITMENY", "75."}, {"GYARTMANY", "Fakó"}, {"TIPUS", "T"}, {"KIVITEL", "K"},
        {"HENGERURTARTALOM", "123456"}, {"LEGNAGYOBB_OSSZES_TOMEG", "1,5"},
        {"KORNYEZETVEDELMI_OSZTALY_KOD", "04"}, {"GYARTO_KOD", "GY"}, {"TIPUS_KOD", "TK"},
        {"KIVITEL_KEVEREKKEPZES_KOD", "K1"}, {"KM_ALLAS", "123456"}, {"TULAJ_JOGI_SZEMELY", "1"},
        {"TULAJ_IRSZAM", "1111"}, {"TULAJ_VAROS", "Győr"}, {"TARN_NEV", "Állomás"}, {"TARN_CIM_IRSZAM", "2222"},
        {"TARN_CIM_TELEPULES", "Pécs"}, {"TARN_CIM_KOZTER", "Fő utca"}, {"TARN_CIM_HAZSZAM", "12/B"},
        {"TARN_KOD", "TK01"}, {"TANUSITVANYADO_AZON", "A1"}, {"MUSZER_GYARTO", "MGY"},
        {"MUSZER_GYARISZAM", "SN1"}, {"MUSZER_VERZIO", "1.0"}, {"MUSZER_CRC", "ABCDEF0123456"},
        {"MUSZER_ALKALMAS", "1"}, {"VIZSGALATI_NAPLOSZAM", "NAPLO-1234567890123"},
        {"LEJART_IGLAP_SORSZAM", "L1"}, {"IGAZOLOLAP_SZAM", "I1"}},
       {{0, "ABC-123"}, {2, "WVWZZZ1JZXW0000012345678"}, {4, "M1"}, {6, "75"}, {7, "Fakó"}, {8, "T"},
        {9, "K"}, {10, "12345"}, {11, "1.5"}, {13, "04"}, {14, "GY"}, {15, "TK"}, {16, "K1"}, {17, "123456"},
        {19, "1"}, {20, "1111"}, {21, "Győr"}, {22, "Állomás"}, {23, "2222"}, {24, "Pécs"}, {25, "Fő utca"},
        {26, "12/B"}, {27, "TK01"}, {30, "A1"}, {32, "MGY"}, {33, "SN1"}, {34, "1.0"}, {36, "ABCDEF0123"},
        {38, "1"}, {40, "NAPLO-12345678"}, {46, "L1"}, {47, "I1"}, {51, "NAPLO-123456789012"}}},
      {"held empty values write nothing", {{"RENDSZAM", ""}, {"GYARTASI_EV", ""}, {"SORSZAM", ""}}, {}},
      {"year of four characters", {{"GYARTASI_EV", "2008"}}, {{1, "08"}}},
      {"year of two characters", {{"GYARTASI_EV", "08"}}, {}},
      {"engine code wins", {{"MOTORKOD", "MK"}, {"MOTORSZAM", "MSZ"}}, {{3, "MK"}}},
      {"empty engine code gives the number", {{"MOTORKOD", ""}, {"MOTORSZAM", "MSZ"}}, {{3, "MSZ"}}},
      {"fuel's last digit", {{"HAJTOANYAG_ID", Code(6)}}, {{5, "6"}, {52, "D"}}},
      {"150. in three characters", {{"MOTOR_TELJESITMENY", "150."}}, {{6, "15"}}},
      {"first registration month", {{"ELSO_FORG_HELYEZES", "2005.03.17."}}, {{12, "050301"}}},
      {"usage id 1", {{"HASZNALAT_MODJA_ID", Code(1)}}, {{18, "1"}}},
      {"usage held empty", {{"HASZNALAT_MODJA_ID", ""}}, {{18, "0"}}},
      {"usage other id", {{"HASZNALAT_MODJA_ID", Code(2)}}, {{18, "0"}}},
      {"usage 1 without its zeros", {{"HASZNALAT_MODJA_ID", "1"}}, {{18, "0"}}},
      {"name of one word", {{"TANUSITVANYADO_NEV", "Kovács"}}, {{28, "Kovács"}}},
      {"name of three words and blanks", {{"TANUSITVANYADO_NEV", "  Kiss   Péter  Pál"}}, {{28, "Kiss"}, {29, "Péter"}}},
      {"approval number of three", {{"MUSZER_JOVAHAGYASI_SZAM", "ABC"}}, {}},
      {"approval number of four", {{"MUSZER_JOVAHAGYASI_SZAM", "ABCD"}}, {{35, "ABC"}}},
      {"approval number of five", {{"MUSZER_JOVAHAGYASI_SZAM", "ABCDE"}}, {{35, "ABC"}}},
      {"serial of eleven", {{"SORSZAM", "AB123456789"}}, {{39, "456789"}}},
      {"serial of five", {{"SORSZAM", "AB123"}}, {}},
      {"serial of six", {{"SORSZAM", "AB1234"}}, {{39, "4"}}},
      {"dates", {{"DATUM", "2008.06.11. 13:35:05"}, {"MUSZER_HITELESITES_ERVENYES", "2009.12.31."}, {"ERVENYESSEG_IDO", "2010.01.02."}},
       {{41, "080611"}, {37, "091231"}, {49, "100102"}}},
      {"a date of eight characters keeps year and month",
       {{"DATUM", "2008.06."}}, {{41, "0806"}}},
      {"times", {{"FELULVIZSG_KEZDET", "2008.06.11. 13:35:05"}, {"MERES_KEZDET", "2008.06.11. 13:40"}, {"FELULVIZSG_VEGE", "2008.06.11."}},
       {{42, "133505"}, {43, "1340"}}},
      {"plaque colours", {{"PLAKETT_SZIN_ID", Code(2)}}, {{48, "S"}}},
      {"plaque colour unknown", {{"PLAKETT_SZIN_ID", Code(3)}}, {}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemorySource source;
    source.values = c.values;
    // Variant 1 matters for the fuel case: id 6 gives the letter D here, but F in variant 2.
    sender.FillRecord(source, 1);
    std::map<int, std::string> written = Written(0, 52);
    EXPECT_EQ("8", written[45]);
    EXPECT_EQ("0", written[50]);
    // No case sets a kind, so both slots hold their defaults. They are checked above and taken out
    // here so that the table need not repeat them.
    written.erase(45);
    written.erase(50);
    EXPECT_EQ(c.expected, written);
    EXPECT_TRUE(TailsClean());
  }
}

// std::string::substr throws only when its start lies beyond the end. "2008.06" has 7 characters
// and its day starts at 8, so it throws, while "2008.06." has 8 and gives an empty day. In the
// same way "08" passes as a year and "8" does not.
TEST_F(FillTest, ValueTooShortForItsCutEndsTheFillWithTheSlotsSoFar) {
  struct Case {
    const char* name;
    const char* key;
    std::string value;
    int lastWritten;  // the slot before the failing one, written
  };
  const std::vector<Case> cases = {
      {"year of one character", "GYARTASI_EV", "8", 0},
      {"fuel id of 21 characters", "HAJTOANYAG_ID", std::string(21, '0'), 4},
      {"first registration of four", "ELSO_FORG_HELYEZES", "2005", 11},
      {"date of seven", "DATUM", "2008.06", 40},
      {"validity of seven", "ERVENYESSEG_IDO", "2010.01", 48},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemorySource source;
    // These keys fill slots 0, 4, 11, 40 and 48, the direct neighbours below the failing slots, so
    // the last written slot shows exactly where the fill stopped. VIZSGALATI_NAPLOSZAM would also
    // reach slot 51 if the fill went on.
    for (const char* key :
         {"RENDSZAM", "JARMUFAJTA", "LEGNAGYOBB_OSSZES_TOMEG", "VIZSGALATI_NAPLOSZAM", "PLAKETT_SZIN_ID"})
      source.values[key] = Code(1);
    source.values[c.key] = c.value;
    EXPECT_THROW(sender.FillRecord(source, 1), std::out_of_range);
    const auto written = Written();
    ASSERT_FALSE(written.empty());
    // The map is ordered by slot number, so its last entry is the highest slot written.
    EXPECT_EQ(c.lastWritten, written.rbegin()->first);
  }
}

// clang-format off
TEST_F(FillTest, KindDigitAdminFlagAndFuelLetter) {
  struct Kind {
    int type, allowed;  // 0: none
    const char* digit;
  };
  // An allowed kind outranks the certificate's own in these rows: 5 alone gives "6", but 5 with 4
  // allowed gives "4". Type 12 alone falls back to "8", and with 3 allowed it gives "3".
  for (const Kind& k : std::vector<Kind>{{1, 0, "1"}, {13, 0, "1"}, {0, 1, "1"}, {2, 1, "1"}, {2, 0, "2"},
                                         {3, 2, "2"}, {12, 3, "3"}, {4, 0, "4"}, {5, 4, "4"}, {5, 0, "6"},
                                         {0, 5, "6"}, {12, 0, "8"}, {6, 7, "8"}}) {
    SCOPED_TRACE(std::to_string(k.type) + "/" + std::to_string(k.allowed));
    MemorySource source;
    if (k.type) source.type = Code(k.type);
    if (k.allowed) source.Allowed(k.allowed);
    sender.FillRecord(source, 0);
    EXPECT_EQ(k.digit, Slot(45));
  }
  for (int id = 1; id <= 16; ++id) {
    SCOPED_TRACE("type " + std::to_string(id));
    MemorySource source;
    source.type = Code(id);
    sender.FillRecord(source, 0);
    // Type 12 lies between the two administrative ranges and is not one of them. Type 13 is
    // flagged here although its kind digit is the same as that of type 1.
    const bool administrative = (id >= 6 && id <= 11) || id >= 13;
    EXPECT_EQ(administrative ? "1" : "0", Slot(50));
  }
  // Rows are fuel ids, columns are variants 0 to 2. The variant matters for ids 6 and 7 alone,
  // whose letter changes in variant 2.
  const char* letters[9][3] = {{"", "", ""},    {"B", "B", "B"}, {"D", "D", "D"}, {"B", "B", "B"}, {"P", "P", "P"},
                               {"F", "F", "F"}, {"D", "D", "F"}, {"B", "B", "P"}, {"B", "B", "B"}};
  for (int id = 0; id <= 9; ++id) {
    for (int variant : {0, 1, 2}) {
      SCOPED_TRACE("fuel " + std::to_string(id) + " variant " + std::to_string(variant));
      // Round 0 stands for code 12. Slot 5 takes the last digit, "2", yet slot 52 stays empty, so
      // the letter goes by the whole id and not by that digit.
      MemorySource source{{"HAJTOANYAG_ID", Code(id == 0 ? 12 : id)}};
      sender.FillRecord(source, variant);
      EXPECT_EQ(id >= 1 && id <= 8 ? letters[id][variant] : "", Slot(52));
      EXPECT_EQ(id == 0 ? "2" : std::to_string(id % 10), Slot(5));
    }
  }
}
// clang-format on

TEST_F(FillTest, FirstAllowedKindComesFromTheFirstKindOfNatureN) {
  MemorySource source;
  source.values = {{"HAJTOANYAG_ID", Code(1)}, {"KORNYEZETVEDELMI_OSZTALY_ID", Code(4)}};
  // Two rows are offered, and the one under "0" must win: 3 gives the digit "3", where the second
  // row would give "1".
  source.kinds["0"]["TAF_ID"] = Code(3);
  source.kinds["1"]["TAF_ID"] = Code(1);
  sender.FillRecord(source, 0);
  EXPECT_EQ(Code(1) + "|" + Code(4) + "|N", source.askedFor);
  EXPECT_EQ("3", Slot(45));

  source.kindsResult = 10002;  // a failed look-up is no failure
  sender.FillRecord(source, 0);
  EXPECT_EQ("8", Slot(45));
  source.kindsResult = 0;
  // A row that holds a name but no TAF_ID counts like no row, and the digit falls back to "8".
  source.kinds = {{"0", {{"TAF_NEV", "név nélkül"}}}};
  sender.FillRecord(source, 0);
  EXPECT_EQ("8", Slot(45));
  // Either id empty: nothing is asked.
  source.askedFor.clear();
  source.values["KORNYEZETVEDELMI_OSZTALY_ID"] = "";
  sender.FillRecord(source, 0);
  EXPECT_EQ("", source.askedFor);
}

TEST_F(FillTest, RecordIsZeroedBeforeEveryFill) {
  MemorySource a2{{"RENDSZAM", "HOSSZU-RENDSZAM"}, {"GY_MOTORHOMERSEKLET", "80"}};
  a2.type = Code(2);
  a2.Remarks("első");
  sender.FillRecord(a2, 1);
  // Makes sure the first fill really wrote this range; otherwise finding it empty after the second
  // fill would prove nothing.
  ASSERT_FALSE(Written(102, 153).empty());
  MemorySource a1{{"RENDSZAM", "AB"}};
  a1.type = Code(1);
  a1.Remarks();
  sender.FillRecord(a1, 1);
  EXPECT_TRUE(Written(102, 153).empty());
  EXPECT_EQ("AB", Slot(0));
  EXPECT_TRUE(TailsClean());
}

}  // namespace
