// The section readers on small documents parsed by the library's own parser, writing into maps
// built the way the kind loader builds them: what each reader writes (every field starts with a
// marker, so a written "" shows), the code-word tables walked row by row, the hash marks, the
// messages of every refusal, and the model's refusals stopping a reader.
#include <gtest/gtest.h>
#include <xercesc/dom/DOM.hpp>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ModelBuilder.h"
#include "ModelVariant.h"
#include "Pellix/D2MUtil.h"
#include "Pellix/PellixException.h"
#include "Pellix/PellixParser.h"
#include "ParserSuite.h"

namespace d2m_test {

using namespace xercesc;
using Fields = std::map<std::string, std::string>;

// WrittenIn drops each field whose value still equals this text, so the marker has to be something
// no test document supplies. A reader that stored exactly this text would look as if it had
// written nothing.
constexpr const char* kUntouched = "(nincs)";
const std::string P1 = modeltest::Id(1), P2 = modeltest::Id(2), P3 = modeltest::Id(3), P4 = modeltest::Id(4),
                  P5 = modeltest::Id(5);

// The message of what the call raised, "" when it raised nothing; the position must be ours.
std::string Raised(const std::function<void()>& call) {
  try {
    call();
  } catch (const PellixException& e) {
    const std::string text = e.what();
    // The search stops at "line: ", so the number behind it is never compared. If the suffix is
    // missing, the expectation fails with the full text, and substr with npos then returns the
    // message uncut.
    const size_t at = text.find("\nfile: D2MUtil, function: NULL, line: ");
    EXPECT_NE(std::string::npos, at) << text;
    return text.substr(0, at);
  }
  // A call that raised nothing and an exception whose message is empty before the suffix both give
  // "". Table rows that expect success therefore hold "" as their message.
  return "";
}

class Readers : public ParserSuite {
protected:
  // gtest builds a new fixture for each test, so the shared map starts with the markers again and
  // no written value carries over from one test to the next.
  void SetUp() override { Register(map); }

  // Every field the readers write, with its marker value; the first set of names also under
  // both prefixes of their kind.
  // clang-format off
  static void Register(QelMuszMap& m) {
    // Register is static and takes the map as an argument, so that a test looping over cases can
    // prepare a new map for each one instead of reusing the fixture's.
    modeltest::ModelBuilder b(m);
    const std::vector<std::string> plain = {
        "ALAPELOGYUJTAS_FHP", "ALAPELOGYUJTAS_FHP_ID", "ALAPELOGYUJTAS_FHP_KOD", "ALAPELOGYUJTAS_MERESI_MOD",
        "ALAPELOGYUJTAS_MERESI_MOD_ID", "ALAPELOGYUJTAS_MERESI_MOD_KOD", "FUSTOLES_SZERINTI_BESOROLAS",
        "FUSTOLES_SZERINTI_BESOROLAS_ID", "FUSTOLES_SZERINTI_BESOROLAS_KOD", "SPEC_FORDULATSZAM_KEZELES",
        "SPEC_FORDULATSZAM_KEZELES_ID", "SPEC_FORDULATSZAM_KEZELES_KOD", "ADATBAZIS", "VERZIOSZAM",
        "MOTORHOMERSEKLET_ALTERNATIV", "BELSO_MERESAZON", "BELSO_MERESAZON_GAZOS", "BELSO_MERESAZON_SZUBJ",
        "TANUSITVANYADO_AZON", "OSSZESEN_EREDMENY_ID", "OSSZESEN_EREDMENY", "MERT_ERTEKEK_EREDMENY_ID",
        "MERT_ERTEKEK_EREDMENY", "SZEMRE_EREDMENY_ID", "SZEMRE_EREDMENY", "MEGJEGYZES", "OLAJSZIVARGAS"};
    // These names never stand alone in the map. A reader puts a prefix before them, taken from the
    // measurement type of the run or from the data source of the reference item.
    const std::vector<std::string> prefixed = {
        "MOTORHOMERSEKLET", "ZARASSZOG_MIN", "ZARASSZOG_MAX", "CO", "ALAPJARAT", "ALAPJARAT_EID", "ALAPJARAT_ERT",
        "ALAPJARAT_N", "ALAPJARAT_N1", "ALAPJARAT_N2", "ALAPJARAT_0", "ALAPELOGYUJTAS_FHP_MUSZERES",
        "ALAPELOGYUJTAS_FHP_MUSZERES_ID", "ALAPELOGYUJTAS_FHP_MUSZERES_KOD", "MIL_LAMPA_SZEMRE_ID", "MIL_LAMPA_SZEMRE",
        "MIL_LAMPA_SZAB_ID", "MIL_LAMPA_SZAB", "MIL_LAMPA_STAT_ID", "MIL_LAMPA_STAT", "KONDICIONALAS_ERT",
        "JELLEMZO_FUSTOLES", "MAX_FUSTOLES_ERTEKEK_SAVSZELESSEGE", "MERESI_MODUSZ_ERT", "MINOSITES_ALAPJA_KOD",
        "SZONDA_MERET_ERT", "CO_ERT"};
    for (const std::string& f : plain) b.DataField(f, 1, kUntouched);
    // CO becomes N_CO, G_CO, F_CO and GY_CO. With all four present, a reader that chose the wrong
    // prefix would write a field the comparison then shows, instead of being stopped by the model
    // for an unknown field.
    for (const std::string& f : prefixed)
      for (const char* prefix : {"N_", "G_", "F_", "GY_"}) b.DataField(prefix + f, 1, kUntouched);
  }
  // clang-format on

  // Parses a document as the read side does (no schema named) and keeps it for the test; without
  // a declaration of its own it is a Windows-1250 text. A fragment goes under a root no schema
  // declares, so that fragments of the certificate's kind parts are not validated.
  const DOMDocument* Parse(std::string text) {
    // rfind with position 0 only tests whether the text starts with the declaration. Such a text
    // is passed on as it is and must bring its own root element, because an XML declaration may
    // stand only at the very beginning of a document.
    if (text.rfind("<?xml", 0) != 0)
      text = "<?xml version=\"1.0\" encoding=\"windows-1250\"?><proba>" + text + "</proba>";
    PellixParseErrorHandler handler;
    // The document is stored in the fixture because the nodes and lists handed to the tests point
    // into it. Dropping it here would leave those pointers dangling while a reader is still using
    // them.
    documents.push_back(parser->Parse("proba.xml", text.c_str(), text.size(), handler));
    // This check does not end the test: a malformed document is reported with the parser's own
    // text, and the reader still runs on whatever was parsed. When a reader test fails, look for
    // this message first.
    EXPECT_FALSE(handler.HasErrors()) << handler.GetText();
    return documents.back().get();
  }
  // Finds elements at any depth, in document order. A name that does not occur gives an empty
  // list, not null, and the tests use that for the readers' empty-list case.
  const DOMNodeList* List(const std::string& text, const char* name) {
    // Each char is widened by itself, which is right for ASCII names only. An accented byte of the
    // code page would become a different UTF-16 unit and match no element.
    const std::u16string wide(name, name + std::char_traits<char>::length(name));
    return Parse(text)->getElementsByTagName(wide.c_str());
  }
  // The a1 kind list of a certificate whose kind element holds `inside`.
  const DOMNodeList* Kind(const std::string& attributes, const std::string& inside = "") {
    // The attribute text is pasted in unescaped, so callers write complete name="value" pairs. An
    // empty text leaves "<a1 >", which is still well-formed XML.
    return List("<tanusitvany><a1 " + attributes + ">" + inside + "</a1></tanusitvany>", "a1");
  }
  // Gives the first match, or null when the name does not occur, since item returns null for an
  // index past the end of the list.
  const DOMNode* Element(const std::string& text, const char* name) { return List(text, name)->item(0); }

  // The fields written since the map was built, with their values.
  Fields Written() const { return WrittenIn(map); }
  // Static like Register, so it can report on a case's own map. The result is a sorted map, and
  // comparing it whole catches both a missing field and one that should not have been written.
  static Fields WrittenIn(const QelMuszMap& m) {
    Fields written;
    // A model without the value section counts as nothing written, not as an error.
    if (const ModelSubkeys* values = m.FindKey("ADATOK", "ERTEKEK"))
      for (const auto& [field, value] : *values)
        if (value != kUntouched) written[field] = value;
    return written;
  }
  std::string Mark(const std::string& field) const {
    const std::string* mark = map.FindValue("ELLENORIZENDO", "HASHMARK", field);
    return mark ? *mark : "none";
  }

  QelMuszMap map;
};

// ---- attributes, yes/no texts, dates, conversions, look-up ----

TEST_F(Readers, AttributeMapsReadAbsentNamesAsEmptyAndMergeLaterElementsOverEarlier) {
  AttributeMap a;
  GetAttributeList(a, Element("<r><e/></r>", "e"));
  EXPECT_TRUE(a.empty());
  EXPECT_EQ("", a["adat"]);
  EXPECT_EQ("", a["adat"]);
  // Two look-ups leave one entry: reading an absent name inserts it with an empty value, and the
  // second read finds that entry. The size of the map is therefore no count of the element's
  // attributes once names have been read from it.
  EXPECT_EQ(1u, a.size());

  // The map is not cleared between the calls. "adat" goes from "1" to "2", "b" survives from the
  // first element and "c" is added by the second.
  AttributeMap merged;
  GetAttributeList(merged, Element("<r><e adat=\"1\" b=\"x\"/></r>", "e"));
  GetAttributeList(merged, Element("<r><e adat=\"2\" c=\"y\"/></r>", "e"));
  EXPECT_EQ((AttributeMap{{"adat", "2"}, {"b", "x"}, {"c", "y"}}), merged);

  // The order does not follow the document: "B" is byte 0x42, "b" is 0x62 and the accented letter
  // 0xE1. Bytes compare as unsigned values, otherwise 0xE1 would be negative and come first.
  AttributeMap ordered;
  GetAttributeList(ordered, Element("<r><e \xE1=\"1\" b=\"2\" B=\"3\"/></r>", "e"));
  std::string names;
  for (const auto& entry : ordered) names += entry.first;
  EXPECT_EQ("Bb\xE1", names) << "byte order, the accented letter last";

  const struct {
    const char* name;
    std::function<void()> call;
    std::string message;
  } refusals[] = {
      {"no node", [&] { GetAttributeList(a, nullptr); }, "Attributumlista hiányzik!"},
      {"a text node", [&] { GetAttributeList(a, Element("<r><e>szöveg</e></r>", "e")->getFirstChild()); },
       "Attributumlista hiányzik!"},
      {"a character the code page lacks",
       [&] {
         // This document declares UTF-8 because its two bytes encode U+0416, which a Windows-1250
         // text could not carry at all. Parsing succeeds, and the refusal comes when the value is
         // converted to the code page.
         GetAttributeList(a, Element("<?xml version=\"1.0\" encoding=\"utf-8\"?><r><e nev=\"\xD0\x96\"/></r>", "e"));
       },
       "A(z) 'nev' értéke Windows-1250 kódlapon nem ábrázolható karaktert tartalmaz!"},
  };
  for (const auto& c : refusals) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.message, Raised(c.call));
  }
}

TEST_F(Readers, AccentedTextsRoundTripThroughTheCodePage) {
  AttributeMap a;
  GetAttributeList(a, Element("<r><e nev=\"Őr Űrhajó\"/></r>", "e"));
  // Ő and Ű are in Windows-1250 but not in Latin-1, so a conversion through the wrong code page
  // would show here.
  EXPECT_EQ("Őr Űrhajó", a["nev"]);
  TranscodeHolder wide("tűző ő");
  const XMLCh* held = wide.Get();
  EXPECT_EQ(u"tűző ő", std::u16string(held));
  // A holder filled from narrow text offers the wide form only; asked for the narrow one it gives
  // null. Get picks the form by the type it is converted to, so the target type at the call
  // decides which is returned.
  EXPECT_EQ(nullptr, static_cast<const char*>(wide.Get()));
  TranscodeHolder narrow(held);
  EXPECT_EQ("tűző ő", std::string(static_cast<const char*>(narrow.Get())));
  // The second argument is the name put into the message, in the same wording that
  // GetAttributeList uses with an attribute's name.
  EXPECT_EQ("A(z) 'megjegyzes' értéke Windows-1250 kódlapon nem ábrázolható karaktert tartalmaz!",
            Raised([] { TranscodeHolder refused(u"\u0416", "megjegyzes"); }));
}

TEST_F(Readers, YesAndNoTextsIgnoreCaseOnly) {
  // Both columns can be false: "", "yes", "igen" and a 1 with a space beside it are neither yes
  // nor no, because nothing is trimmed. Code that needs a stated answer must therefore ask both
  // functions and not take "not true" as "false".
  const struct {
    const char* text;
    bool yes, no;
  } cases[] = {{"TRUE", true, false}, {"true", true, false}, {"1", true, false},    {"yes", false, false},
               {"", false, false},    {" 1", false, false},  {"1 ", false, false},  {"False", false, true},
               {"0", false, true},    {"00", false, false},  {"igen", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("'") + c.text + "'");
    EXPECT_EQ(c.yes, IsTrue(c.text));
    EXPECT_EQ(c.no, IsFalse(c.text));
  }
}

TEST_F(Readers, XmlDateTimesBecomeTheCallersFormOrANamedRefusal) {
  // A leading minus, a fraction and a time zone are accepted but dropped without conversion, so
  // 08:05:09.250+01:00 stays 08:05:09. Days are checked against the month and leap year: 29
  // February passes in 2024 and is refused in 2023. Hour 24 and year 0000 are refused, and so are
  // letters standing between correctly placed separators.
  const struct {
    const char* value;
    const char* expected;  // null: refused
  } cases[] = {
      {"2005-03-14T08:05:09", "2005.03.14 08:05:09"},
      {"-2005-03-14T08:05:09", "2005.03.14 08:05:09"},
      {"2005-03-14T08:05:09.250+01:00", "2005.03.14 08:05:09"},
      {"2005-03-14T08:05:09Z", "2005.03.14 08:05:09"},
      {"2024-02-29T23:59:59", "2024.02.29 23:59:59"},
      {"2005-03-14", nullptr},
      {"2005-03-14T08:05", nullptr},
      {"", nullptr},
      {"-", nullptr},
      {"abcd-ef-ghTij:kl:mn", nullptr},
      {"2005-02-30T00:00:00", nullptr},
      {"2023-02-29T00:00:00", nullptr},
      {"2005-13-01T00:00:00", nullptr},
      {"2005-03-14T24:00:00", nullptr},
      {"2005-03-14T08:60:00", nullptr},
      {"2005-03-14 08:05:09", nullptr},
      {"2005/03/14T08:05:09", nullptr},
      {"0000-01-01T00:00:00", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    std::string got;
    // The three texts after the value separate the date parts, the time parts, and the date from
    // the time. got is assigned only when the call returns, so it is compared only in the accepted
    // rows.
    const std::string raised = Raised([&] { got = FormatXmlDateTime(c.value, ".", ":", " "); });
    if (c.expected) {
      EXPECT_EQ("", raised);
      EXPECT_EQ(c.expected, got);
    } else {
      EXPECT_EQ(std::string("Hibás dátum-idő érték: '") + c.value + "'!", raised);
    }
  }
  // Empty separators are allowed and join the digits directly, which gives 20050314 and 080509
  // around the dash.
  EXPECT_EQ("20050314-080509", FormatXmlDateTime("2005-03-14T08:05:09", "", "", "-"));
}

TEST_F(Readers, ASectionIsTheFirstOfItsNameAtAnyDepth) {
  // The nested sec comes first in document order and wins over the direct child of the kind
  // element. A section name used again deeper inside an earlier element would therefore hide the
  // intended one.
  const DOMNode* kind = Element("<t><a1><x><sec n=\"mely\"/></x><sec n=\"kozvetlen\"/></a1></t>", "a1");
  AttributeMap a;
  GetAttributeList(a, FindElement(kind, "sec"));
  EXPECT_EQ("mely", a["n"]);
  EXPECT_EQ(nullptr, FindElement(kind, "nincs"));
  // A null parent gives null and does not raise, so look-ups can be chained and the missing
  // section reported once at the end.
  EXPECT_EQ(nullptr, FindElement(nullptr, "sec"));
}

// ---- kind attributes and references ----

// A reader over one code-word table: every row, another case and an absent attribute.
struct TableWalk {
  const D2MTable& table;
  // Two tables can share one reader, since each reader handles two attributes. The walk varies one
  // of them and keeps the other at a valid word.
  std::function<void(const DOMNodeList*, QelMuszMap&)> read;
  std::string otherAttributes;  // the reader's other attribute, valid
  Fields otherWrites;           // what the other attribute writes
};

TEST_F(Readers, KindAttributesWalkTheirTables) {
  // clang-format off
  const TableWalk walks[] = {
      {d2m::kAlapelogyujtasFhp, ReadAlapelogyujtasFhp, "alapelogyujtas_meresi_mod=\"VAKUMMAL\"",
       {{"ALAPELOGYUJTAS_MERESI_MOD", "VAKUMMAL"}, {"ALAPELOGYUJTAS_MERESI_MOD_ID", P1}, {"ALAPELOGYUJTAS_MERESI_MOD_KOD", "1"}}},
      {d2m::kAlapelogyujtasMeresiMod, ReadAlapelogyujtasFhp, "alapelogyujtas_fhp=\"UTAN\"",
       {{"ALAPELOGYUJTAS_FHP", "UTAN"}, {"ALAPELOGYUJTAS_FHP_ID", P2}, {"ALAPELOGYUJTAS_FHP_KOD", "2"}}},
      {d2m::kFustolesBesorolas, ReadFustolesBesorolas, "spec_fordulatszam_kezeles=\"AUTOMATA\"",
       {{"SPEC_FORDULATSZAM_KEZELES", "AUTOMATA"}, {"SPEC_FORDULATSZAM_KEZELES_ID", P2}, {"SPEC_FORDULATSZAM_KEZELES_KOD", "2"}}},
      {d2m::kSpecFordulatszamKezeles, ReadFustolesBesorolas, "fustoles_szerinti_besorolas=\"EURO_2\"",
       {{"FUSTOLES_SZERINTI_BESOROLAS", "EURO_2"}, {"FUSTOLES_SZERINTI_BESOROLAS_ID", P4}, {"FUSTOLES_SZERINTI_BESOROLAS_KOD", "3"}}},
  };
  // clang-format on
  for (const TableWalk& w : walks) {
    // The trace names the attribute, because the same reader appears in two of the walks and its
    // name alone would not tell them apart.
    SCOPED_TRACE(w.table.attribute);
    // The first table a reader reads comes before the other one's raw value.
    const bool first = w.table.otherMessage != nullptr;
    // Each word gets a new map, so the fields of the previous word cannot hide one that this word
    // failed to write. A known word fills three fields: the raw text, the identifier and the text
    // of its row.
    for (const D2MChoice& choice : w.table.choices) {
      SCOPED_TRACE(choice.word);
      QelMuszMap m;
      Register(m);
      w.read(Kind(w.otherAttributes + " " + w.table.attribute + "=\"" + choice.word + "\""), m);
      Fields expected = w.otherWrites;
      expected[w.table.rawField] = choice.word;
      expected[w.table.idField] = choice.id;
      expected[w.table.textField] = choice.text;
      EXPECT_EQ(expected, WrittenIn(m));
    }
    // Three values outside the table: its first word with a space added, a lower-case word, and no
    // attribute at all. They show that words are compared exactly, with neither trimming nor case
    // folding.
    for (const std::string& other : {std::string(" ") + w.table.attribute + "=\"" + w.table.choices[0].word + " \"",
                                     std::string(" ") + w.table.attribute + "=\"elott\"", std::string()}) {
      SCOPED_TRACE("other value: " + other);
      QelMuszMap m;
      Register(m);
      const std::string raised = Raised([&] { w.read(Kind(w.otherAttributes + other), m); });
      // Cuts the value out from between the first and the last quotation mark, so the attribute
      // text ending in ="elott" gives elott. An absent attribute is expected to be stored as "".
      const std::string raw =
          other.empty() ? "" : other.substr(other.find('"') + 1, other.rfind('"') - other.find('"') - 1);
      // An unknown word in the table that has a message is refused after its raw text is stored
      // and before the other attribute is touched. In the table without one nothing is raised:
      // both raw texts are kept, and the identifier and text fields of the unknown word stay at
      // the marker.
      Fields expected = first ? Fields{} : w.otherWrites;
      expected[w.table.rawField] = raw;
      EXPECT_EQ(first ? w.table.otherMessage : "", raised);
      EXPECT_EQ(expected, WrittenIn(m));
    }
  }
  // The same word closes one table and opens the other, which pins the direction of both. The
  // std::string around it makes the comparison go by content and not by pointer.
  EXPECT_EQ("1980_ELOTT", std::string(d2m::kFustolesBesorolas.choices.back().word));
  EXPECT_EQ("1980_ELOTT", std::string(d2m::kSpecFordulatszamKezeles.choices.front().word));
  EXPECT_EQ("Attributumlista hiányzik!", Raised([&] { ReadAlapelogyujtasFhp(List("<t/>", "a1"), map); }));
  EXPECT_EQ("Attributumlista hiányzik!", Raised([&] { ReadFustolesBesorolas(nullptr, map); }));
  // This function takes the same arguments as the reader but writes nothing, even for a valid
  // word. The empty result below also shows that the two refused calls before it left the map
  // alone.
  SkipAlapelogyujtasFhp(Kind("alapelogyujtas_fhp=\"ELOTT\""), map);
  EXPECT_EQ(Fields{}, Written());
}

TEST_F(Readers, EachReferenceItemTakesPrefixAndMarkFromItsOwnSource) {
  // The source decides two things separately. "HATOSAGI" gives F_ with a mark and "KEZI_BEVITEL"
  // gives GY_ with a mark, while another word, another case or no attribute gives GY_ without one.
  const struct {
    const char* name;
    std::string source;  // the item's adatforras attribute text
    const char* prefix;
    bool marked;
  } cases[] = {
      {"authority", "adatforras=\"HATOSAGI\"", "F_", true},
      {"entered by hand", "adatforras=\"KEZI_BEVITEL\"", "GY_", true},
      {"another source", "adatforras=\"AUTODATA\"", "GY_", false},
      {"another case", "adatforras=\"hatosagi\"", "GY_", false},
      {"absent", "", "GY_", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QelMuszMap m;
    Register(m);
    // The section's own source names the data base only; it chooses no prefix.
    const DOMNodeList* kinds = Kind("",
                                    "<a1_referencia adatforras=\"HATOSAGI\" adatforras_verzio=\"3.1\">"
                                    "<zarasszog " +
                                        c.source +
                                        " minimum=\"30\" maximum=\"40\"/>"
                                        "<co " +
                                        c.source + " adat=\"0,5\"/></a1_referencia>");
    // This section states HATOSAGI in every case, while the two items carry the source of the
    // case. A reader that took the prefix from the section would write F_ fields in the four cases
    // that expect GY_.
    ReadAdatforras(kinds, m, "a1_referencia");
    ReadMinMaxRef(kinds, m, "a1_referencia", "zarasszog", "ZARASSZOG_MIN", "ZARASSZOG_MAX");
    ReadRefValue(kinds, m, "a1_referencia", "co", "CO");
    const std::string p = c.prefix;
    EXPECT_EQ((Fields{{"ADATBAZIS", "HATOSAGI"},
                      {"VERZIOSZAM", "3.1"},
                      {p + "ZARASSZOG_MIN", "30"},
                      {p + "ZARASSZOG_MAX", "40"},
                      {p + "CO", "0,5"}}),
              WrittenIn(m));
    const std::string mark = c.marked ? "1" : "0";
    // An unmarked field is expected to hold "0", not to lack an entry. The look-up result is
    // dereferenced directly, so each field named here must have been registered first.
    for (const std::string& f : {p + "ZARASSZOG_MIN", p + "ZARASSZOG_MAX", p + "CO"})
      EXPECT_EQ(mark, *m.FindValue("ELLENORIZENDO", "HASHMARK", f)) << f;
  }
}

TEST_F(Readers, ReferenceReadersWriteAbsentValuesAsEmptyAndNameWhatIsMissing) {
  // The section and the item exist but have no attributes: the readers store "" instead of leaving
  // the markers, and the missing source leads to the GY_ prefix.
  ReadAdatforras(Kind("", "<ref/>"), map, "ref");
  ReadMinMaxRef(Kind("", "<ref><z/></ref>"), map, "ref", "z", "ZARASSZOG_MIN", "ZARASSZOG_MAX");
  EXPECT_EQ((Fields{{"ADATBAZIS", ""}, {"VERZIOSZAM", ""}, {"GY_ZARASSZOG_MIN", ""}, {"GY_ZARASSZOG_MAX", ""}}),
            Written());

  // A missing section and a missing item have different messages, so the order of the look-ups can
  // be seen from outside. In the last row the item exists but stands beside the section, and the
  // reader must not find it there.
  const struct {
    const char* name;
    std::function<void()> call;
    const char* message;
  } cases[] = {
      {"source: no section", [&] { ReadAdatforras(Kind(""), map, "ref"); }, "Attributumlista hiányzik!"},
      {"source: no kind element", [&] { ReadAdatforras(List("<t/>", "a1"), map, "ref"); }, "Attributumlista hiányzik!"},
      {"pair: no section", [&] { ReadMinMaxRef(Kind(""), map, "ref", "z", "ZARASSZOG_MIN", "ZARASSZOG_MAX"); },
       "A referencia adatok hiányoznak!"},
      {"pair: no item", [&] { ReadMinMaxRef(Kind("", "<ref/>"), map, "ref", "z", "ZARASSZOG_MIN", "ZARASSZOG_MAX"); },
       "Hiányzik a referencia adat!"},
      {"value: no section", [&] { ReadRefValue(Kind(""), map, "ref", "co", "CO"); }, "A referencia adatok hiányoznak!"},
      {"value: no item", [&] { ReadRefValue(Kind("", "<ref/>"), map, "ref", "co", "CO"); },
       "Hiányzik a referencia adat!"},
      {"value: the item only beside the section",
       [&] { ReadRefValue(Kind("", "<ref/><co adat=\"1\"/>"), map, "ref", "co", "CO"); },
       "Hiányzik a referencia adat!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.message, Raised(c.call));
  }
}

TEST_F(Readers, OilTemperatureTakesTheTextFormFirstThenTheNumberUnderItsSource) {
  // The text form is stored without a prefix, so the source has no effect on it. With both forms
  // present the text wins and the number 80 is not stored at all. The source matters only for a
  // number, where it chooses F_ or GY_.
  const struct {
    const char* name;
    std::string item;
    Fields written;
    const char* message;
  } cases[] = {
      {"text",
       "<o adatforras=\"HATOSAGI\"><olajhomerseklet_data><str>legalább 80 °C</str></olajhomerseklet_data></o>",
       {{"MOTORHOMERSEKLET_ALTERNATIV", "legalább 80 °C"}},
       ""},
      {"number from the authority",
       "<o adatforras=\"HATOSAGI\"><olajhomerseklet_data><int>80</int></olajhomerseklet_data></o>",
       {{"F_MOTORHOMERSEKLET", "80"}},
       ""},
      {"number by hand",
       "<o adatforras=\"KEZI_BEVITEL\"><olajhomerseklet_data><int>75</int></olajhomerseklet_data></o>",
       {{"GY_MOTORHOMERSEKLET", "75"}},
       ""},
      {"both",
       "<o adatforras=\"HATOSAGI\"><olajhomerseklet_data><int>80</int><str>meleg</str></olajhomerseklet_data></o>",
       {{"MOTORHOMERSEKLET_ALTERNATIV", "meleg"}},
       ""},
      {"neither", "<o><olajhomerseklet_data/></o>", {}, "Hiányzik az olajhőmérséklet referencia adat!"},
      {"no data element", "<o adatforras=\"HATOSAGI\"/>", {}, "Hiányzik az olajhőmérséklet referencia adat!"},
      {"no item", "", {}, "Hiányzik az olajhőmérséklet referencia adat!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QelMuszMap m;
    Register(m);
    EXPECT_EQ(c.message, Raised([&] { ReadOlajhomersekletRef(Kind("", "<ref>" + c.item + "</ref>"), m, "ref", "o"); }));
    EXPECT_EQ(c.written, WrittenIn(m));
    // The mark stays "0" even when the authority's number was stored in this very field.
    // ReadRefValue and ReadMinMaxRef set the mark to "1" for the same source, so this reader must
    // not be merged with them unthinkingly.
    EXPECT_EQ("0", *m.FindValue("ELLENORIZENDO", "HASHMARK", "F_MOTORHOMERSEKLET"));
  }
  // A missing section gives the general message. The item, its data element and its value share
  // the more specific one.
  EXPECT_EQ("A referencia adatok hiányoznak!", Raised([&] { ReadOlajhomersekletRef(Kind(""), map, "ref", "o"); }));
}

// The model decides what it holds: a field it lacks, an identifier its dictionary lacks and a
// field without a mark entry.
TEST_F(Readers, TheModelsRefusalStopsTheReaderAndEarlierFieldsStay) {
  QelMuszMap m;
  // This map is built by hand with one dictionary entry and without ALAPELOGYUJTAS_FHP_KOD, so
  // that each of the two calls below meets a different refusal from the model.
  modeltest::ModelBuilder b(m);
  b.DataField("ALAPELOGYUJTAS_FHP", 1, kUntouched)
      .DataField("ALAPELOGYUJTAS_FHP_ID", 1, kUntouched)
      .DataField("ALAPELOGYUJTAS_FHP_TEXT", 1, kUntouched)
      .Dictionary("ALAPELOGYUJTAS_FHP_TEXT", "ALAPELOGYUJTAS_FHP_ID")
      .Code(P1, "Felső holtpont előtt");
  EXPECT_EQ("Ismeretlen virtuális mezőnév!",
            Raised([&] { ReadAlapelogyujtasFhp(Kind("alapelogyujtas_fhp=\"ELOTT\""), m); }))
      << "the code field is missing";
  // Three fields were written before the missing one was reached. The reader supplied the raw word
  // and the identifier; the third is a field of this test's own, filled through the dictionary
  // when the identifier P1 was stored.
  EXPECT_EQ((Fields{{"ALAPELOGYUJTAS_FHP", "ELOTT"},
                    {"ALAPELOGYUJTAS_FHP_ID", P1},
                    {"ALAPELOGYUJTAS_FHP_TEXT", "Felső holtpont előtt"}}),
            WrittenIn(m));
  // The dictionary knows P1 only, while "UTAN" stands for P2, so the call now stops one step
  // earlier, at the identifier.
  EXPECT_EQ("Nem létező szótárazonosító",
            Raised([&] { ReadAlapelogyujtasFhp(Kind("alapelogyujtas_fhp=\"UTAN\""), m); }));
  EXPECT_EQ("UTAN", WrittenIn(m)["ALAPELOGYUJTAS_FHP"]);
  // Nothing is rolled back: the raw word is already "UTAN" while the identifier is still the P1 of
  // the previous call. After a refusal the fields of one group can therefore contradict each
  // other, and a caller should not go on using the map.
  EXPECT_EQ(P1, WrittenIn(m)["ALAPELOGYUJTAS_FHP_ID"]);

  // A typed field without a mark entry is written; its mark is simply not set.
  QelMuszMap n;
  // The value and its type are created directly, without ModelBuilder, so that the mark entry is
  // the one thing missing.
  n.CreateValue("ADATOK", "ERTEKEK", "F_CO") = kUntouched;
  n.CreateValue("ELLENORIZENDO", "MEZOTIPUSOK", "F_CO") = "1";
  // Shows that the model reports the missing entry with false. The reader called next still stores
  // "0,3", so it does not treat that result as a failure.
  EXPECT_FALSE(n.SetHashMark("F_CO", true));
  ReadRefValue(Kind("", "<ref><co adatforras=\"HATOSAGI\" adat=\"0,3\"/></ref>"), n, "ref", "co", "CO");
  EXPECT_EQ((Fields{{"F_CO", "0,3"}}), WrittenIn(n));
  // Without a type the model refuses the value.
  QelMuszMap o;
  // The same field again, this time without its type entry. The model now raises before it stores
  // anything, so the marker remains.
  o.CreateValue("ADATOK", "ERTEKEK", "F_CO") = kUntouched;
  EXPECT_EQ("Nem létező adattípus!", Raised([&] {
              ReadRefValue(Kind("", "<ref><co adatforras=\"HATOSAGI\" adat=\"0,3\"/></ref>"), o, "ref", "co", "CO");
            }));
  EXPECT_EQ(Fields{}, WrittenIn(o));
}

// ---- measurements ----

// A document, the message it raises ("" none) and the fields it writes.
struct DocumentCase {
  const char* name;
  std::string document;
  const char* message;
  Fields written;
};

TEST_F(Readers, TheRunsMeasurementTypeChoosesPrefixAndIdentifierField) {
  // Only the exact word "NORMAL" selects N_ and the plain identifier field. A different case,
  // another word or an absent type falls to G_ and the gas field without an error, whereas
  // ReadB1Meres refuses such a type.
  const struct {
    const char* type;  // null: absent
    const char* prefix;
    const char* idField;
  } cases[] = {{"NORMAL", "N_", "BELSO_MERESAZON"},
               {"Normal", "G_", "BELSO_MERESAZON_GAZOS"},
               {"GAZUZEM", "G_", "BELSO_MERESAZON_GAZOS"},
               {nullptr, "G_", "BELSO_MERESAZON_GAZOS"}};
  for (const auto& c : cases) {
    // Each timing word is tried with each type, because the type decides the prefix of the three
    // timing fields as well as the name of the identifier field.
    for (const D2MChoice& choice : d2m::kMuszeresFhp.choices) {
      SCOPED_TRACE(std::string(c.type ? c.type : "absent") + " " + choice.word);
      QelMuszMap m;
      Register(m);
      const std::string type = c.type ? std::string("merestipus=\"") + c.type + "\" " : "";
      ReadMeresHeader(
          Element("<a1><a1_meres " + type + "meresazonosito=\"77\" alapelogyujtas_fhp=\"" + choice.word + "\"/></a1>",
                  "a1_meres"),
          m);
      const std::string p = c.prefix;
      EXPECT_EQ((Fields{{c.idField, "77"},
                        {p + "ALAPELOGYUJTAS_FHP_MUSZERES", choice.word},
                        {p + "ALAPELOGYUJTAS_FHP_MUSZERES_ID", choice.id},
                        {p + "ALAPELOGYUJTAS_FHP_MUSZERES_KOD", choice.text}}),
                WrittenIn(m));
    }
  }
  // The timing attribute is absent. The identifier and an empty raw word are stored first and the
  // refusal follows, so both stay in the map, as the next comparison shows.
  EXPECT_EQ("Hibás 'alapelogyujtas_fhp' érték!", Raised([&] {
              ReadMeresHeader(Element("<a1><m merestipus=\"NORMAL\" meresazonosito=\"5\"/></a1>", "m"), map);
            }));
  EXPECT_EQ((Fields{{"BELSO_MERESAZON", "5"}, {"N_ALAPELOGYUJTAS_FHP_MUSZERES", ""}}), Written());
  EXPECT_EQ("Attributumlista hiányzik!", Raised([&] { ReadMeresHeader(nullptr, map); }));
}

TEST_F(Readers, MeasuredValuesPassOnlyOnATrueEvaluation) {
  // Whatever IsTrue does not accept counts as failed and is stored as P3, including an absent or
  // empty evaluation and "igen". Nothing is refused here, unlike in the lamp and evaluation
  // tables, where such a value raises.
  const struct {
    const char* evaluation;  // null: absent
    const std::string& expected;
  } cases[] = {{"1", P1}, {"TRUE", P1},  {"true", P1}, {"false", P3}, {"0", P3},
               {"", P3},  {nullptr, P3}, {"igen", P3}, {"1 ", P3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.evaluation ? c.evaluation : "absent");
    QelMuszMap m;
    Register(m);
    const std::string evaluation = c.evaluation ? std::string(" ertekeles=\"") + c.evaluation + "\"" : "";
    ReadMeresErtekeles(
        Element("<a1><m merestipus=\"NORMAL\"><alapjarat adat=\"820\"" + evaluation + "/></m></a1>", "m"), m,
        "alapjarat", "ALAPJARAT", "ALAPJARAT_EID");
    EXPECT_EQ((Fields{{"N_ALAPJARAT", "820"}, {"N_ALAPJARAT_EID", c.expected}}), WrittenIn(m));
  }
}

TEST_F(Readers, ADataElementReadsOnlyItsOwnAttributes) {
  // The run itself carries adat and ertekeles as a trap. The co element has neither, so G_CO must
  // become "" and its evaluation P3, not the run's 999 and passing result. Only merestipus is
  // taken from the run.
  const DOMNode* run =
      Element("<a1><m merestipus=\"GAZUZEM\" adat=\"999\" ertekeles=\"1\"><co/><hc adat=\"12\"/></m></a1>", "m");
  ReadMeresErtekeles(run, map, "co", "CO", "CO_ERT");
  ReadMeresAdat(run, map, "hc", "ALAPJARAT");
  EXPECT_EQ((Fields{{"G_CO", ""}, {"G_CO_ERT", P3}, {"G_ALAPJARAT", "12"}}), Written());

  const struct {
    const char* name;
    std::function<void()> call;
    const char* message;
  } cases[] = {
      {"evaluated value", [&] { ReadMeresErtekeles(run, map, "nincs", "CO", "CO_ERT"); }, "Hiányzik az adat!"},
      {"plain value", [&] { ReadMeresAdat(run, map, "nincs", "CO"); }, "Hiányzik a referencia adat!"},
      {"no run", [&] { ReadMeresAdat(nullptr, map, "co", "CO"); }, "Attributumlista hiányzik!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.message, Raised(c.call));
  }
}

TEST_F(Readers, RepeatedSectionsLeaveTheLastValue) {
  // Three sections named s, one of them nested inside x, are visited in document order and write
  // the same field. The values 1, 2 and 3 overwrite one another and 3 remains.
  const DOMNodeList* runs = List(
      "<a4><a4_meresek merestipus=\"NORMAL\"><s><v adat=\"1\"/></s><x><s><v adat=\"2\"/></s></x>"
      "<s><v adat=\"3\"/></s></a4_meresek></a4>",
      "a4_meresek");
  ReadMeresAdatSor(runs, map, "s", "v", "CO");
  EXPECT_EQ((Fields{{"N_CO", "3"}}), Written());

  // In the second row the first section is complete, so its 1 is stored before the empty section
  // raises. A refusal from this reader does not mean that the field is untouched.
  const DocumentCase cases[] = {
      {"no section", "<a4><a4_meresek merestipus=\"NORMAL\"/></a4>", "A referencia adatok hiányoznak!", {}},
      {"a section without the element",
       "<a4><a4_meresek merestipus=\"NORMAL\"><s><v adat=\"1\"/></s><s/></a4_meresek></a4>",
       "Hiányzik a referencia adat!",
       {{"N_CO", "1"}}},
      {"an empty list", "<a4/>", "Attributumlista hiányzik!", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QelMuszMap m;
    Register(m);
    EXPECT_EQ(c.message, Raised([&] { ReadMeresAdatSor(List(c.document, "a4_meresek"), m, "s", "v", "CO"); }));
    EXPECT_EQ(c.written, WrittenIn(m));
  }
}

TEST_F(Readers, TheA4HeaderWalksTheLampTableAndStopsAtAnUnknownResult) {
  // The second member is the expected row of the lamp table, 0 for passed and 1 for failed, or -1
  // where the reader must refuse the value.
  const struct {
    const char* value;
    int choice;  // -1: refused
  } values[] = {{"1", 0}, {"TRUE", 0}, {"0", 1}, {"False", 1}, {"", -1}, {"igen", -1}};
  for (size_t lamp = 0; lamp < std::size(d2m::kMilLampa); ++lamp) {
    for (const auto& v : values) {
      const D2MTable& table = d2m::kMilLampa[lamp];
      SCOPED_TRACE(std::string(table.attribute) + "=" + v.value);
      QelMuszMap m;
      Register(m);
      std::string attributes = " meresazonosito=\"9\" alapelogyujtas_fhp=\"ELOTT\"";
      // Only the lamp under test gets the case's value and the others get "1", so a refusal or a
      // failed result can come from one place only.
      for (size_t other = 0; other < std::size(d2m::kMilLampa); ++other)
        attributes +=
            std::string(" ") + d2m::kMilLampa[other].attribute + "=\"" + (other == lamp ? v.value : "1") + "\"";
      const std::string raised = Raised([&] {
        ReadA4Meres(Element("<a4><a4_meresek merestipus=\"NORMAL\"><a4_meres" + attributes + "/></a4_meresek></a4>",
                            "a4_meresek"),
                    m);
      });
      // The identifier and the timing fields are expected in the refused cases too, because the
      // reader stores them before it looks at the lamps.
      Fields expected = {{"BELSO_MERESAZON", "9"},
                         {"N_ALAPELOGYUJTAS_FHP_MUSZERES", "ELOTT"},
                         {"N_ALAPELOGYUJTAS_FHP_MUSZERES_ID", P1},
                         {"N_ALAPELOGYUJTAS_FHP_MUSZERES_KOD", "1"}};
      // Lamps ahead of the tested one have already been stored as passed when a refusal comes.
      // With the second lamp set to "igen", the fields of the first are present, while those of
      // the second and later ones keep the marker.
      for (size_t before = 0; before < lamp; ++before) {
        expected[std::string("N_") + d2m::kMilLampa[before].idField] = P1;
        expected[std::string("N_") + d2m::kMilLampa[before].textField] = "Megfelel";
      }
      if (v.choice < 0) {
        EXPECT_EQ(table.otherMessage, raised);
      } else {
        EXPECT_EQ("", raised);
        expected[std::string("N_") + table.idField] = table.choices[v.choice].id;
        expected[std::string("N_") + table.textField] = table.choices[v.choice].text;
        // Lamps behind the tested one are expected only when its value was accepted. A failed
        // result such as "0" does not stop the reader; only a value that is neither yes nor no
        // does.
        for (size_t after = lamp + 1; after < std::size(d2m::kMilLampa); ++after) {
          expected[std::string("N_") + d2m::kMilLampa[after].idField] = P1;
          expected[std::string("N_") + d2m::kMilLampa[after].textField] = "Megfelel";
        }
      }
      EXPECT_EQ(expected, WrittenIn(m));
    }
  }
  EXPECT_EQ("Nem felel meg", std::string(d2m::kMilLampa[2].choices[1].text));
  EXPECT_EQ("Az a4_meres szekció nem található!",
            Raised([&] { ReadA4Meres(Element("<a4><a4_meresek merestipus=\"NORMAL\"/></a4>", "a4_meresek"), map); }));
  // The identifier and the timing are the a4_meres element's own, the prefix the run's.
  ReadA4Meres(Element("<a4><a4_meresek merestipus=\"GAZUZEM\" meresazonosito=\"1\" alapelogyujtas_fhp=\"ELOTT\">"
                      "<a4_meres alapelogyujtas_fhp=\"UTAN\" mil_lampa_rendben=\"1\" mil_lampa_szabalyozas=\"1\" "
                      "mil_lampa_statusz=\"0\"/></a4_meresek></a4>",
                      "a4_meresek"),
              map);
  // The run has an identifier of 1 but a4_meres has none, so "" is stored. The run's value is not
  // used as a fallback.
  EXPECT_EQ("", Written()["BELSO_MERESAZON_GAZOS"]);
  EXPECT_EQ("UTAN", Written()["G_ALAPELOGYUJTAS_FHP_MUSZERES"]);
  EXPECT_EQ(P3, Written()["G_MIL_LAMPA_STAT_ID"]);
}

TEST_F(Readers, TheB1MeasurementChecksItsTypeBeforeWriting) {
  // The attribute names do not match the field names letter by letter: minosites_alpja fills
  // MINOSITES_ALAPJA_KOD. They have to stay exactly as the reader looks them up, since an absent
  // attribute is stored as "" without an error.
  const std::string values =
      " meresazonosito=\"41\" kondicionalas_rendben=\"true\" jellemzo_fustolesi=\"0,85\" "
      "max_fustolesi_ertek_savszelesseg=\"0,12\" meresi_modusz=\"2\" minosites_alpja=\"1\" szonda_meret=\"8\"";
  // Builds the expected fields from a prefix and the identifier field. The two are passed
  // separately because the identifier field carries no prefix and has a different name for each
  // type.
  const auto all = [](const std::string& p, const char* idField) {
    return Fields{{idField, "41"},
                  {p + "KONDICIONALAS_ERT", P1},
                  {p + "JELLEMZO_FUSTOLES", "0,85"},
                  {p + "MAX_FUSTOLES_ERTEKEK_SAVSZELESSEGE", "0,12"},
                  {p + "MERESI_MODUSZ_ERT", "2"},
                  {p + "MINOSITES_ALAPJA_KOD", "1"},
                  {p + "SZONDA_MERET_ERT", "8"}};
  };
  // The type is checked before anything is stored, so "Normal" or a missing type leaves the map
  // untouched. With a valid type the other attributes are optional: they become "", and a
  // conditioning value of "igen" counts as not confirmed and gives P3.
  const DocumentCase cases[] = {
      {"normal", "<b1><b1_meres merestipus=\"NORMAL\"" + values + "/></b1>", "", all("N_", "BELSO_MERESAZON")},
      {"gas", "<b1><b1_meres merestipus=\"GAZUZEM\"" + values + "/></b1>", "", all("G_", "BELSO_MERESAZON_GAZOS")},
      {"another type", "<b1><b1_meres merestipus=\"Normal\"" + values + "/></b1>", "Nincs megadva mérésazonosító!", {}},
      {"no type", "<b1><b1_meres" + values + "/></b1>", "Nincs megadva mérésazonosító!", {}},
      {"no measurement", "<b1/>", "A mérési adatok hiányoznak!", {}},
      {"an empty list", "<t/>", "A mérési adatok hiányoznak!", {}},
      {"conditioning not confirmed",
       "<b1><b1_meres merestipus=\"NORMAL\" kondicionalas_rendben=\"igen\"/></b1>",
       "",
       {{"BELSO_MERESAZON", ""},
        {"N_KONDICIONALAS_ERT", P3},
        {"N_JELLEMZO_FUSTOLES", ""},
        {"N_MAX_FUSTOLES_ERTEKEK_SAVSZELESSEGE", ""},
        {"N_MERESI_MODUSZ_ERT", ""},
        {"N_MINOSITES_ALAPJA_KOD", ""},
        {"N_SZONDA_MERET_ERT", ""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QelMuszMap m;
    Register(m);
    EXPECT_EQ(c.message, Raised([&] { ReadB1Meres(List(c.document, "b1"), m); }));
    EXPECT_EQ(c.written, WrittenIn(m));
  }
}

TEST_F(Readers, B1RowsWriteTheirPositionsAndAFailedRowStaysFailed) {
  // The first section holds four known positions and three that match none: "n-3", no position,
  // and a capital "N". These last must be passed over silently, and so must the adat of the run
  // itself.
  const DOMNodeList* runs = List(
      "<b1><b1_meres merestipus=\"GAZUZEM\" adat=\"999\">"
      "<b1_alapjarati_fordulatszam ertekeles=\"0\"><meresi_adat oszlop_pozicio=\"n\" adat=\"810\"/>"
      "<meresi_adat oszlop_pozicio=\"n-1\" adat=\"805\"/><meresi_adat oszlop_pozicio=\"n-2\" adat=\"800\"/>"
      "<meresi_adat oszlop_pozicio=\"0\" adat=\"790\"/><meresi_adat oszlop_pozicio=\"n-3\" adat=\"1\"/>"
      "<meresi_adat adat=\"2\"/><meresi_adat oszlop_pozicio=\"N\" adat=\"3\"/></b1_alapjarati_fordulatszam>"
      "<b1_gyorsitas ertekeles=\"1\"><meresi_adat oszlop_pozicio=\"n\" adat=\"2,1\"/></b1_gyorsitas>"
      "<b1_lassitas ertekeles=\"true\"/></b1_meres></b1>",
      "b1_meres");
  // The last four arguments name the fields for the positions n, n-1, n-2 and 0, in that order.
  // The evaluation fields are not passed, as they are the same for each section.
  ReadB1Gyorsitasok(runs, map, "b1_alapjarati_fordulatszam", "ALAPJARAT_N", "ALAPJARAT_N1", "ALAPJARAT_N2",
                    "ALAPJARAT_0");
  const Fields failed = {{"G_ALAPJARAT_ERT", "Rossz"}, {"G_ALAPJARAT_EID", P3},   {"G_ALAPJARAT_N", "810"},
                         {"G_ALAPJARAT_N1", "805"},    {"G_ALAPJARAT_N2", "800"}, {"G_ALAPJARAT_0", "790"}};
  EXPECT_EQ(failed, Written());
  ReadB1Gyorsitasok(runs, map, "b1_gyorsitas", "CO", "ZARASSZOG_MIN", "ZARASSZOG_MAX", "MOTORHOMERSEKLET");
  // This section passes but holds no measured rows, so it writes none of the four fields and would
  // touch the evaluation alone. Because the first section failed, even that must not change.
  ReadB1Gyorsitasok(runs, map, "b1_lassitas", "CO", "ZARASSZOG_MIN", "ZARASSZOG_MAX", "MOTORHOMERSEKLET");
  Fields expected = failed;
  expected["G_CO"] = "2,1";
  EXPECT_EQ(expected, Written()) << "passing rows after a failed one leave the evaluation failed";

  // The counterpart of the check above: on a map without an earlier failure the same section does
  // store "Rendben" and P1. The result thus depends on what earlier calls left in the map, and
  // sections of one certificate have to share one map.
  QelMuszMap m;
  Register(m);
  ReadB1Gyorsitasok(runs, m, "b1_lassitas", "CO", "ZARASSZOG_MIN", "ZARASSZOG_MAX", "MOTORHOMERSEKLET");
  EXPECT_EQ((Fields{{"G_ALAPJARAT_ERT", "Rendben"}, {"G_ALAPJARAT_EID", P1}}), WrittenIn(m));
  EXPECT_EQ("Mérés szekció nincs megadva!", Raised([&] {
              ReadB1Gyorsitasok(runs, m, "nincs", "CO", "ZARASSZOG_MIN", "ZARASSZOG_MAX", "MOTORHOMERSEKLET");
            }));
  EXPECT_EQ("Attributumlista hiányzik!", Raised([&] {
              ReadB1Gyorsitasok(List("<b1/>", "b1_meres"), m, "s", "CO", "ZARASSZOG_MIN", "ZARASSZOG_MAX",
                                "MOTORHOMERSEKLET");
            }));
}

// ---- subjective checks and the evaluation ----

TEST_F(Readers, SubjectiveChecksWalkTheirTable) {
  // Owns its strings because the attribute texts are put together at run time from the words of
  // the table.
  struct Case {
    std::string attribute;
    std::string id;
  };
  std::vector<Case> cases;
  for (const D2MChoice& choice : d2m::kSzubjAdat)
    cases.push_back({std::string("szubj_adat=\"") + choice.word + "\"", choice.id});
  // A word in another case and an absent attribute both get the identifier for other values. This
  // reader never refuses an unknown word; it raises only when the section or the item is missing.
  cases.push_back({"szubj_adat=\"megfelel\"", d2m::kSzubjEgyeb});
  cases.push_back({"", d2m::kSzubjEgyeb});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attribute);
    QelMuszMap m;
    Register(m);
    const DOMNodeList* kinds =
        Kind("", "<a1_szubjektiv meresazonosito=\"12\"><olajszivargas " + c.attribute + "/></a1_szubjektiv>");
    ReadSzubjMeresId(kinds, m, "a1_szubjektiv");
    ReadSzubjAdat(kinds, m, "a1_szubjektiv", "olajszivargas", "OLAJSZIVARGAS");
    EXPECT_EQ((Fields{{"BELSO_MERESAZON_SZUBJ", "12"}, {"OLAJSZIVARGAS", c.id}}), WrittenIn(m));
  }
  EXPECT_EQ(P4, std::string(d2m::kSzubjEgyeb));
  // The two readers report the same missing section in different words, so a caller can tell which
  // of them stopped.
  EXPECT_EQ("A szubjektív adatok hiányoznak!", Raised([&] { ReadSzubjMeresId(Kind(""), map, "a1_szubjektiv"); }));
  EXPECT_EQ("A referencia adatok hiányoznak!",
            Raised([&] { ReadSzubjAdat(Kind(""), map, "a1_szubjektiv", "olajszivargas", "OLAJSZIVARGAS"); }));
  EXPECT_EQ("Hiányzik a referencia adat!", Raised([&] {
              ReadSzubjAdat(Kind("", "<a1_szubjektiv/>"), map, "a1_szubjektiv", "olajszivargas", "OLAJSZIVARGAS");
            }));
  // The three refusals above share the fixture's map, and none of them may have stored a field
  // before raising.
  EXPECT_EQ(Fields{}, Written());
}

TEST_F(Readers, TheEvaluationStoresOnlyWhatTheDocumentStated) {
  // Each argument is a ready attribute with a leading space, or "" to leave it out, so the pieces
  // can be joined without separators.
  const auto document = [](const std::string& minosites, const std::string& meres, const std::string& szubj) {
    return "<tanusitvany><eredmeny tanusitvanyado_kod=\"T-7\"" + minosites + meres + szubj + "/></tanusitvany>";
  };
  // Null leaves the attribute out, while "" writes it with an empty value. Both are refused by the
  // evaluation, but they are different documents and are tested separately.
  const auto attribute = [](const char* name, const char* value) {
    return value ? std::string(" ") + name + "=\"" + value + "\"" : std::string();
  };
  // Every row of the three tables, each with the other two attributes passing.
  for (const D2MTable* table : {&d2m::kMinosites, &d2m::kMeresErtekeles, &d2m::kSzubjektivErtekeles}) {
    // The overall result is given by code words compared exactly, so "megfelel" is refused. The
    // other two are yes/no texts, where "TRUE" and "False" are accepted as well.
    const bool yesNo = table != &d2m::kMinosites;
    std::vector<std::pair<const char*, int>> values;  // value, choice (-1 refused)
    if (yesNo)
      values = {{"true", 0},  {"1", 0}, {"TRUE", 0},   {"false", 1}, {"0", 1},
                {"False", 1}, {"", -1}, {nullptr, -1}, {"igen", -1}};
    else
      values = {{"MEGFELEL", 0}, {"NEM_MEGFELELO", 1}, {"MEGFELELO", -1}, {"megfelel", -1}, {"", -1}, {nullptr, -1}};
    for (const auto& [value, choice] : values) {
      SCOPED_TRACE(std::string(table->attribute) + "=" + (value ? value : "(absent)"));
      QelMuszMap m;
      Register(m);
      // Gives the value under test to the table of this round and a passing one to the other two.
      // The tables are told apart by address, so they must be the shared objects and not copies.
      const auto pick = [&](const D2MTable& t, const char* passing) { return &t == table ? value : passing; };
      const std::string text = document(attribute("minosites", pick(d2m::kMinosites, "MEGFELEL")),
                                        attribute("meres_ertekeles", pick(d2m::kMeresErtekeles, "true")),
                                        attribute("szubjektiv_ertekeles", pick(d2m::kSzubjektivErtekeles, "1")));
      const std::string raised = Raised([&] { ReadEvaluation(List(text, "eredmeny"), m); });
      Fields expected = {{"TANUSITVANYADO_AZON", "T-7"}};
      for (const D2MTable* t : {&d2m::kMinosites, &d2m::kMeresErtekeles, &d2m::kSzubjektivErtekeles}) {
        // The loop follows the order in which the reader takes the attributes. If meres_ertekeles
        // is "igen", the issuer code and the overall result are expected, but neither the
        // measurement nor the subjective fields. Reordering the tables here or in the reader would
        // break these cases.
        if (t == table && choice < 0) break;
        const D2MChoice& c = t->choices[t == table ? choice : 0];
        expected[t->idField] = c.id;
        expected[t->textField] = c.text;
      }
      EXPECT_EQ(choice < 0 ? table->otherMessage : "", raised);
      EXPECT_EQ(expected, WrittenIn(m));
    }
  }
  // The loop above takes its expected texts from the same tables the reader uses, so it would not
  // notice a changed wording. These literals pin a few of them.
  EXPECT_EQ("Hibás 'minosites' érték!", std::string(d2m::kMinosites.otherMessage));
  EXPECT_EQ("Nem felelt meg", std::string(d2m::kMinosites.choices[1].text));
  EXPECT_EQ("Megfelelt", std::string(d2m::kMeresErtekeles.choices[0].text));
  EXPECT_EQ("Nem felel meg", std::string(d2m::kSzubjektivErtekeles.choices[1].text));
  EXPECT_EQ("Attributumlista hiányzik!", Raised([&] { ReadEvaluation(List("<t/>", "eredmeny"), map); }));
}

TEST_F(Readers, RemarksAreJoinedInDocumentOrder) {
  // Each of the three results has to be present, because ReadEvaluation refuses an element that
  // lacks one.
  const std::string passing = " minosites=\"MEGFELEL\" meres_ertekeles=\"true\" szubjektiv_ertekeles=\"true\"";
  ReadEvaluation(List("<t><eredmeny" + passing +
                          "><megjegyzes>Első</megjegyzes><x><megjegyzes>Mélyebb</megjegyzes></x>"
                          "<megjegyzes>Ű</megjegyzes></eredmeny></t>",
                      "eredmeny"),
                 map);
  // Each remark is followed by a line break, the last one too, and the nested one takes its place
  // by document order and not by depth.
  EXPECT_EQ("Első\r\nMélyebb\r\nŰ\r\n", Written()["MEGJEGYZES"]);

  QelMuszMap m;
  Register(m);
  // The remark stands beside the eredmeny element, not inside it. The field must keep its marker,
  // not become "", so a document without remarks does not erase a text already in the map.
  ReadEvaluation(List("<t><eredmeny" + passing + "/><megjegyzes>másik</megjegyzes></t>", "eredmeny"), m);
  EXPECT_EQ(0u, WrittenIn(m).count("MEGJEGYZES")) << "no remark of its own leaves the field alone";
  // The message names the element in the place where GetAttributeList names an attribute. The text
  // has its own UTF-8 declaration, because the character has no Windows-1250 form.
  EXPECT_EQ("A(z) 'megjegyzes' értéke Windows-1250 kódlapon nem ábrázolható karaktert tartalmaz!", Raised([&] {
              ReadEvaluation(List("<?xml version=\"1.0\" encoding=\"utf-8\"?><t><eredmeny" + passing +
                                      "><megjegyzes>\xD0\x96</megjegyzes></eredmeny></t>",
                                  "eredmeny"),
                             m);
            }));
}

}  // namespace d2m_test
