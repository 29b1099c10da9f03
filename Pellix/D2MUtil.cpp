// The section readers of the certificate import. Each element's attributes are read into a map of
// its own, so a value an element lacks reads "" and never another element's value; the run's
// prefix comes from the run element alone.
#include "D2MUtil.h"

#include <xercesc/dom/DOM.hpp>

#include <cctype>
#include <cstring>

#include "DbIds/FixedIds.h"
#include "PellixDom.h"
#include "PellixException.h"
#include "QelMuszMap.h"
#include "Win/CodePage.h"

using namespace xercesc;

#define D2M_RAISE(message) throw PellixException(message, PELLIX_POS("D2MUtil"))

namespace d2m {

namespace {

namespace muszer = ids::noxkmuszer;

// Each row is word, identifier, text. Translate compares the word exactly, case included, so
// "elott" is not "ELOTT".
constexpr D2MChoice kFhpChoices[] = {{"ELOTT", muszer::ALAPELOGYUJTAS_FHP::kBefore, "1"},
                                     {"UTAN", muszer::ALAPELOGYUJTAS_FHP::kAfter, "2"},
                                     {"NEM_MERHETO", muszer::ALAPELOGYUJTAS_FHP::kNotMeasurable, "3"}};
constexpr D2MChoice kMeresiModChoices[] = {{"VAKUMMAL", muszer::ALAPELOGYUJTAS_ERTEK::kWithVacuum, "1"},
                                           {"VAKUM_NELKUL", muszer::ALAPELOGYUJTAS_ERTEK::kWithoutVacuum, "2"},
                                           {"NEM_MERHETO", muszer::ALAPELOGYUJTAS_ERTEK::kNotMeasurable, "3"}};
// The codes do not follow the row order ("EURO_3" stores "4", "1980_ELOTT" stores "0"), so a code
// must be edited in its own row and cannot be derived from a position. The rows themselves may be
// reordered, since Translate finds them by word.
constexpr D2MChoice kFustolesChoices[] = {{"EURO_3", muszer::FUSTOLES_BESOROLAS::kEuro3, "4"},
                                          {"EURO_2", muszer::FUSTOLES_BESOROLAS::kEuro2, "3"},
                                          {"EURO_1_SZIVO", muszer::FUSTOLES_BESOROLAS::kEuro1NaturallyAspirated, "1"},
                                          {"EURO_1_TURBO", muszer::FUSTOLES_BESOROLAS::kEuro1Turbo, "2"},
                                          {"1980_ELOTT", muszer::FUSTOLES_BESOROLAS::kBefore1980, "0"}};
constexpr D2MChoice kSpecFordChoices[] = {{"1980_ELOTT", muszer::SPEC_FORD::kBefore1980, "3"},
                                          {"AUTOMATA", muszer::SPEC_FORD::kAutomatic, "2"},
                                          {"SPEC_FORD_ID_NORMAL", muszer::SPEC_FORD::kNormal, "1"}};
// The MIL lamp's checks and the visual inspection as a whole are evaluated alike.
constexpr D2MChoice kLampChoices[] = {{"true", muszer::ERTEKELES::kPassed, "Megfelel"},
                                      {"false", muszer::ERTEKELES::kFailed, "Nem felel meg"}};
// Walked by Translate, which matches the word exactly, unlike the true/false tables around it,
// which TranslateYesNo picks from by position.
constexpr D2MChoice kMinositesChoices[] = {{"MEGFELEL", muszer::VEGEREDMENY::kPassed, "Megfelel"},
                                           {"NEM_MEGFELELO", muszer::VEGEREDMENY::kFailed, "Nem felelt meg"}};
// The order is binding: TranslateYesNo takes row 0 for a true value and row 1 for a false one
// without looking at the words, so "1" or "TRUE" also lands on row 0.
constexpr D2MChoice kMeresErtChoices[] = {{"true", muszer::ERTEKELES::kPassed, "Megfelelt"},
                                          {"false", muszer::ERTEKELES::kFailed, "Nem felelt meg"}};
// The texts stay empty because ReadSzubjAdat writes the identifier alone.
constexpr D2MChoice kSzubjChoices[] = {{"MEGFELEL", muszer::SZUBJ_EREDMENY::kPassed, ""},
                                       {"NEM_FELEL_MEG", muszer::SZUBJ_EREDMENY::kFailed, ""}};

}  // namespace

// Namespace-level constants are local to their file by default; the extern declarations in
// D2MUtil.h are what give these tables external linkage, so the header must stay included here.
const D2MTable kAlapelogyujtasFhp = {
    "alapelogyujtas_fhp",     "ALAPELOGYUJTAS_FHP", "ALAPELOGYUJTAS_FHP_ID",
    "ALAPELOGYUJTAS_FHP_KOD", kFhpChoices,          "Hibás 'alapelogyujtas_fhp' érték!"};
// With no message, an unknown or absent word does not stop the import: the raw field receives it
// as it stands, and the identifier and code fields are not written.
const D2MTable kAlapelogyujtasMeresiMod = {
    "alapelogyujtas_meresi_mod",     "ALAPELOGYUJTAS_MERESI_MOD", "ALAPELOGYUJTAS_MERESI_MOD_ID",
    "ALAPELOGYUJTAS_MERESI_MOD_KOD", kMeresiModChoices,           nullptr};
const D2MTable kFustolesBesorolas = {"fustoles_szerinti_besorolas",
                                     "FUSTOLES_SZERINTI_BESOROLAS",
                                     "FUSTOLES_SZERINTI_BESOROLAS_ID",
                                     "FUSTOLES_SZERINTI_BESOROLAS_KOD",
                                     kFustolesChoices,
                                     "Hibás 'fustoles_szerinti_besorolas' érték!"};
const D2MTable kSpecFordulatszamKezeles = {"spec_fordulatszam_kezeles",
                                           "SPEC_FORDULATSZAM_KEZELES",
                                           "SPEC_FORDULATSZAM_KEZELES_ID",
                                           "SPEC_FORDULATSZAM_KEZELES_KOD",
                                           kSpecFordChoices,
                                           nullptr};
// Reads the same attribute name and choices as kAlapelogyujtasFhp, but from a run or its a4_meres
// element, and is written under the run's prefix: "ELOTT" in a normal run puts "1" into
// N_ALAPELOGYUJTAS_FHP_MUSZERES_KOD.
const D2MTable kMuszeresFhp = {"alapelogyujtas_fhp",
                               "ALAPELOGYUJTAS_FHP_MUSZERES",
                               "ALAPELOGYUJTAS_FHP_MUSZERES_ID",
                               "ALAPELOGYUJTAS_FHP_MUSZERES_KOD",
                               kFhpChoices,
                               "Hibás 'alapelogyujtas_fhp' érték!"};
// A table given to TranslateYesNo needs a message, because that function raises it without a null
// check. The raw field is null, so only the identifier and the caption are kept.
const D2MTable kMilLampa[3] = {
    {"mil_lampa_rendben", nullptr, "MIL_LAMPA_SZEMRE_ID", "MIL_LAMPA_SZEMRE", kLampChoices,
     "A MIL lámpa szemrevételezésének eredménye nem ismert!"},
    {"mil_lampa_szabalyozas", nullptr, "MIL_LAMPA_SZAB_ID", "MIL_LAMPA_SZAB", kLampChoices,
     "A MIL lámpa szabályozásának eredménye nem ismert!"},
    {"mil_lampa_statusz", nullptr, "MIL_LAMPA_STAT_ID", "MIL_LAMPA_STAT", kLampChoices,
     "A MIL lámpa státusz eredménye nem ismert!"},
};
const D2MTable kMinosites = {"minosites",         nullptr,           "OSSZESEN_EREDMENY_ID",
                             "OSSZESEN_EREDMENY", kMinositesChoices, "Hibás 'minosites' érték!"};
const D2MTable kMeresErtekeles = {"meres_ertekeles",       nullptr,          "MERT_ERTEKEK_EREDMENY_ID",
                                  "MERT_ERTEKEK_EREDMENY", kMeresErtChoices, "Hibás 'meres_ertekeles' érték!"};
// Shares the lamp captions, so a pass is stored as "Megfelel", while kMeresErtekeles stores
// "Megfelelt".
const D2MTable kSzubjektivErtekeles = {"szubjektiv_ertekeles", nullptr,      "SZEMRE_EREDMENY_ID",
                                       "SZEMRE_EREDMENY",      kLampChoices, "Hibás 'szubjektiv_ertekeles' érték!"};
const std::span<const D2MChoice> kSzubjAdat = kSzubjChoices;
const char* const kSzubjEgyeb = ids::noxkmuszer::SZUBJ_EREDMENY::kOther;

}  // namespace d2m

namespace {

// The Windows-1250 form of a parser text; a character the code page lacks is refused, naming what
// held it, rather than stored as "?".
std::string Narrow(const XMLCh* text, const std::string& what) {
  return PellixNarrowValue(text, what, PELLIX_POS("D2MUtil"));
}

// Only the text is lowered, so the word must be given in lower case or it can match nothing.
bool EqualsIgnoringCase(const std::string& text, const char* word) {
  const size_t n = std::strlen(word);
  if (text.size() != n) return false;
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // accented Windows-1250 letters have where char is signed.
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
  return true;
}

// The attributes of one element in a map of their own.
AttributeMap OwnAttributes(const DOMNode* node) {
  // GetAttributeList adds to what a map already holds, so a fresh map per element is what keeps
  // values apart. It also raises for a null node, which is how an empty kind or run list is
  // refused by readers that pass First() straight in.
  AttributeMap map;
  GetAttributeList(map, node);
  return map;
}

const DOMElement* AsElement(const DOMNode* node) {
  // The node type is checked before the static_cast, which does no check of its own; a text or
  // comment node gives null.
  return node != nullptr && node->getNodeType() == DOMNode::ELEMENT_NODE ? static_cast<const DOMElement*>(node)
                                                                         : nullptr;
}

const DOMNode* First(const DOMNodeList* list) {
  return list != nullptr && list->getLength() > 0 ? list->item(0) : nullptr;
}

// The kind (or run) element of a list; a missing one fails as a missing attribute list.
const DOMElement* FirstElement(const DOMNodeList* list) {
  const DOMElement* element = AsElement(First(list));
  if (element == nullptr) D2M_RAISE("Attributumlista hiányzik!");
  return element;
}

// Turns a failed search into the caller's message. The search goes to any depth, and a null or
// non-element parent fails the same way, so callers may pass First() unchecked.
const DOMElement* Require(const DOMNode* parent, const char* name, const char* message) {
  const DOMElement* element = FindElement(parent, name);
  if (element == nullptr) D2M_RAISE(message);
  return element;
}

// The name serves only to say what held an unconvertible character. The holder owns the converted
// text, and the returned string is built from it before the holder goes out of scope.
std::string Text(const DOMElement* element, const char* name) {
  TranscodeHolder text(element->getTextContent(), name);
  return static_cast<const char*>(text.Get());
}

// "N_" for a normal run, "G_" for any other.
std::string Prefix(AttributeMap& run) { return run["merestipus"] == "NORMAL" ? "N_" : "G_"; }

// The identifier goes first, then the text; if the model refuses the second, the first stays
// written.
void Write(QelMuszMap& map, const std::string& prefix, const D2MChoice& choice, const D2MTable& table) {
  SetMapValue(map, prefix + table.idField, choice.id);
  SetMapValue(map, prefix + table.textField, choice.text);
}

// A code word: its raw value first where the table keeps one, then the first equal choice; for
// any other value the table's message, or nothing.
void Translate(AttributeMap& attributes, QelMuszMap& map, const D2MTable& table, const std::string& prefix = "") {
  // An absent attribute reads "", which equals no word in the tables, so it takes the same path as
  // an unknown one. Example: spec_fordulatszam_kezeles="AUTOMATA" writes the word itself to
  // SPEC_FORDULATSZAM_KEZELES, kAutomatic to the _ID field and "2" to the _KOD field.
  const std::string value = attributes[table.attribute];
  if (table.rawField != nullptr) SetMapValue(map, prefix + table.rawField, value);
  for (const D2MChoice& choice : table.choices)
    if (value == choice.word) return Write(map, prefix, choice, table);
  if (table.otherMessage != nullptr) D2M_RAISE(table.otherMessage);
}

// A yes/no result: its first choice when IsTrue, its second when IsFalse, else its message.
void TranslateYesNo(AttributeMap& attributes, QelMuszMap& map, const D2MTable& table, const std::string& prefix = "") {
  // Accepts "true", "1", "false" and "0" in any case. An absent attribute is neither true nor
  // false and is therefore refused, not counted as a failure.
  const std::string& value = attributes[table.attribute];
  if (IsTrue(value)) return Write(map, prefix, table.choices[0], table);
  if (IsFalse(value)) return Write(map, prefix, table.choices[1], table);
  D2M_RAISE(table.otherMessage);
}

// Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must already be known to be 1 to 12, as it indexes the array.
int DaysIn(int month, int year) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : days[month - 1];
}

}  // namespace

void GetAttributeList(AttributeMap& map, const DOMNode* node) {
  // DOM gives an attribute map for elements only, so this one test covers both a null node and a
  // node of another type.
  const DOMNamedNodeMap* attributes = node != nullptr ? node->getAttributes() : nullptr;
  if (attributes == nullptr) D2M_RAISE("Attributumlista hiányzik!");
  for (XMLSize_t i = 0; i < attributes->getLength(); ++i) {
    const DOMNode* attribute = attributes->item(i);
    // A name that cannot be converted still has to appear in its own refusal, so a lossy form with
    // question marks is made first; the strict conversion below then uses it as the label.
    const std::string shown =
        win1250::FromUtf16(std::u16string_view(attribute->getNodeName()), win1250::OnUnmapped::QuestionMark);
    const std::string name = Narrow(attribute->getNodeName(), shown);
    map[name] = Narrow(attribute->getNodeValue(), name);
  }
}

bool IsTrue(const std::string& text) { return EqualsIgnoringCase(text, "true") || text == "1"; }

bool IsFalse(const std::string& text) { return EqualsIgnoringCase(text, "false") || text == "0"; }

std::string FormatXmlDateTime(const std::string& value, const std::string& dateSeparator,
                              const std::string& timeSeparator, const std::string& dateTimeSeparator) {
  // A leading minus is stepped over and does not reach the result, since each later position
  // counts from start.
  const size_t start = !value.empty() && value[0] == '-' ? 1 : 0;
  // The shape YYYY-MM-DDThh:mm:ss from start; what follows the seconds is dropped.
  static const char kShape[] = "dddd-dd-ddTdd:dd:dd";
  // The shape has 19 characters, sizeof also counting the terminating zero.
  // "2024-03-05T07:08:09.5Z" is long enough and matches; a bare "2024-03-05" is too short, and the
  // loop below is then skipped.
  bool shaped = value.size() >= start + sizeof kShape - 1;
  for (size_t i = 0; shaped && i < sizeof kShape - 1; ++i) {
    const char c = value[start + i];
    shaped = kShape[i] == 'd' ? c >= '0' && c <= '9' : c == kShape[i];
  }
  // Used only once the shape holds, so stoi sees two or four digits and can neither throw nor
  // overflow.
  const auto number = [&](size_t at, size_t length) { return std::stoi(value.substr(start + at, length)); };
  if (shaped) {
    const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
    const int hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
    // The month is tested before DaysIn is reached, and the short-circuit keeps a month of 0 or 13
    // from indexing outside its array. 2023-02-29 is refused, 2024-02-29 passes; hour 24 and
    // second 60 are refused.
    shaped = year >= 1 && month >= 1 && month <= 12 && day >= 1 && day <= DaysIn(month, year) && hour <= 23 &&
             minute <= 59 && second <= 59;
  }
  if (!shaped) D2M_RAISE("Hibás dátum-idő érték: '" + value + "'!");
  // The result is cut from the text and not built from the numbers, which keeps leading zeros:
  // "2024-03-05T07:08:09" with ".", ":" and " " becomes "2024.03.05 07:08:09".
  const auto part = [&](size_t at, size_t length) { return value.substr(start + at, length); };
  return part(0, 4) + dateSeparator + part(5, 2) + dateSeparator + part(8, 2) + dateTimeSeparator + part(11, 2) +
         timeSeparator + part(14, 2) + timeSeparator + part(17, 2);
}

TranscodeHolder::TranscodeHolder(const char* local)
    : wide(win1250::ToUtf16(local != nullptr ? local : "")), holdsWide(true) {}

TranscodeHolder::TranscodeHolder(const XMLCh* text, const std::string& what) : narrow(Narrow(text, what)) {}

// The pointers lead into the holder's own strings and are valid only while it lives. An empty text
// still gives a non-null pointer in the held form, so null tells that the wrong form was asked
// for.
TranscodeHolder::Held TranscodeHolder::Get() const {
  Held held;
  if (holdsWide)
    held.wide = wide.c_str();
  else
    held.narrow = narrow.c_str();
  return held;
}

const DOMElement* FindElement(const DOMNode* parent, const char* name) {
  const DOMElement* element = AsElement(parent);
  if (element == nullptr) return nullptr;
  const std::u16string wanted = win1250::ToUtf16(name);
  return PellixFirstBelow(element, wanted.c_str());
}

void SetMapValue(QelMuszMap& map, const std::string& field, const std::string& value) {
  std::string error;
  // The model's refusal becomes an exception here, so a reader stops at its first bad value;
  // fields written before it stay in the map.
  if (!map.SetValue(field.c_str(), value, &error)) D2M_RAISE(error);
}

void ReadAlapelogyujtasFhp(const DOMNodeList* kinds, QelMuszMap& map) {
  AttributeMap attributes = OwnAttributes(First(kinds));
  Translate(attributes, map, d2m::kAlapelogyujtasFhp);
  Translate(attributes, map, d2m::kAlapelogyujtasMeresiMod);
}

// Has the signature of ReadAlapelogyujtasFhp, so either can be used where such a reader is
// expected. It looks at nothing and accepts even an empty list.
void SkipAlapelogyujtasFhp(const DOMNodeList*, QelMuszMap&) {}

void ReadFustolesBesorolas(const DOMNodeList* kinds, QelMuszMap& map) {
  AttributeMap attributes = OwnAttributes(First(kinds));
  Translate(attributes, map, d2m::kFustolesBesorolas);
  Translate(attributes, map, d2m::kSpecFordulatszamKezeles);
}

void ReadAdatforras(const DOMNodeList* kinds, QelMuszMap& map, const char* section) {
  // A missing section reaches OwnAttributes as null and is refused there with the attribute list
  // message. A section that merely lacks the attributes passes, and "" is handed to the model.
  AttributeMap attributes = OwnAttributes(FindElement(FirstElement(kinds), section));
  SetMapValue(map, "ADATBAZIS", attributes["adatforras"]);
  SetMapValue(map, "VERZIOSZAM", attributes["adatforras_verzio"]);
}

void ReadOlajhomersekletRef(const DOMNodeList* kinds, QelMuszMap& map, const char* section, const char* item) {
  static const char* const kMissing = "Hiányzik az olajhőmérséklet referencia adat!";
  const DOMElement* sectionElement = Require(FirstElement(kinds), section, "A referencia adatok hiányoznak!");
  const DOMElement* itemElement = Require(sectionElement, item, kMissing);
  const DOMElement* data = Require(itemElement, "olajhomerseklet_data", kMissing);
  // The data source is an attribute of the item, not of the olajhomerseklet_data element that
  // holds the value.
  AttributeMap attributes = OwnAttributes(itemElement);
  // A text wins over a number: when both exist only the text is stored, and the data source plays
  // no part in choosing its field.
  if (const DOMElement* text = FindElement(data, "str"))
    return SetMapValue(map, "MOTORHOMERSEKLET_ALTERNATIV", Text(text, "str"));
  // The source selects the field: an int of 80 goes to F_MOTORHOMERSEKLET for "HATOSAGI" and to
  // GY_MOTORHOMERSEKLET for any other source, an absent one included.
  if (const DOMElement* number = FindElement(data, "int"))
    return SetMapValue(map, attributes["adatforras"] == "HATOSAGI" ? "F_MOTORHOMERSEKLET" : "GY_MOTORHOMERSEKLET",
                       Text(number, "int"));
  D2M_RAISE(kMissing);
}

namespace {

// A reference item: its prefix from its own data source, and whether its fields get hash marks.
struct Reference {
  AttributeMap attributes;
  std::string prefix;
  // Applied by WriteReference to each field it writes for this item.
  bool mark = false;
};

Reference ReadReference(const DOMElement* sectionElement, const char* item) {
  Reference reference;
  reference.attributes = OwnAttributes(Require(sectionElement, item, "Hiányzik a referencia adat!"));
  // The lookup inserts an empty entry when the attribute is absent; such an item gets "GY_" and no
  // mark.
  const std::string& source = reference.attributes["adatforras"];
  reference.prefix = source == "HATOSAGI" ? "F_" : "GY_";
  // Prefix and mark are decided separately: "HATOSAGI" gives "F_" with a mark, "KEZI_BEVITEL"
  // gives "GY_" with a mark, anything else "GY_" without one.
  reference.mark = source == "HATOSAGI" || source == "KEZI_BEVITEL";
  return reference;
}

// Takes the reference as non-const because the map lookup may insert. An absent attribute is
// handed to the model as "".
void WriteReference(QelMuszMap& map, Reference& reference, const std::string& field, const char* attribute) {
  const std::string name = reference.prefix + field;
  SetMapValue(map, name, reference.attributes[attribute]);
  // A field without an entry to verify simply carries no mark.
  if (reference.mark) map.SetHashMark(name, true);
}

const DOMElement* ReferenceSection(const DOMNodeList* kinds, const char* section) {
  return Require(FirstElement(kinds), section, "A referencia adatok hiányoznak!");
}

}  // namespace

void ReadMinMaxRefIn(const DOMElement* section, QelMuszMap& map, const char* item, const std::string& minField,
                     const std::string& maxField) {
  // One item supplies both limits, so they share prefix and mark. With source "HATOSAGI" and
  // minField "X", the minimum goes to F_X.
  Reference reference = ReadReference(section, item);
  WriteReference(map, reference, minField, "minimum");
  WriteReference(map, reference, maxField, "maximum");
}

void ReadRefValueIn(const DOMElement* section, QelMuszMap& map, const char* item, const std::string& field) {
  Reference reference = ReadReference(section, item);
  WriteReference(map, reference, field, "adat");
}

void ReadMinMaxRef(const DOMNodeList* kinds, QelMuszMap& map, const char* section, const char* item,
                   const char* minField, const char* maxField) {
  // The section is looked up first, so a missing section and a missing item are told apart by
  // their messages.
  ReadMinMaxRefIn(ReferenceSection(kinds, section), map, item, minField, maxField);
}

void ReadRefValue(const DOMNodeList* kinds, QelMuszMap& map, const char* section, const char* item, const char* field) {
  ReadRefValueIn(ReferenceSection(kinds, section), map, item, field);
}

void ReadMeresHeader(const DOMNode* run, QelMuszMap& map) {
  AttributeMap attributes = OwnAttributes(run);
  const std::string prefix = Prefix(attributes);
  // The measurement identifier carries no prefix; the kind of run picks between two separate field
  // names instead. A second run of the same kind overwrites the first.
  SetMapValue(map, prefix == "N_" ? "BELSO_MERESAZON" : "BELSO_MERESAZON_GAZOS", attributes["meresazonosito"]);
  Translate(attributes, map, d2m::kMuszeresFhp, prefix);
}

void ReadMeresErtekeles(const DOMNode* run, QelMuszMap& map, const char* element, const char* valueField,
                        const char* evaluationField) {
  AttributeMap runAttributes = OwnAttributes(run);
  const std::string prefix = Prefix(runAttributes);
  AttributeMap attributes = OwnAttributes(Require(run, element, "Hiányzik az adat!"));
  SetMapValue(map, prefix + valueField, attributes["adat"]);
  // Unlike TranslateYesNo this refuses nothing: an absent or unreadable evaluation is stored as
  // failed.
  SetMapValue(
      map, prefix + evaluationField,
      IsTrue(attributes["ertekeles"]) ? ids::noxkmuszer::ERTEKELES::kPassed : ids::noxkmuszer::ERTEKELES::kFailed);
}

// The run serves twice, giving the prefix through its own attributes and the value through the
// element found below it.
void ReadMeresAdat(const DOMNode* run, QelMuszMap& map, const char* element, const char* field) {
  AttributeMap runAttributes = OwnAttributes(run);
  const std::string prefix = Prefix(runAttributes);
  AttributeMap attributes = OwnAttributes(Require(run, element, "Hiányzik a referencia adat!"));
  SetMapValue(map, prefix + field, attributes["adat"]);
}

void ReadMeresAdatSor(const DOMNodeList* runs, QelMuszMap& map, const char* section, const char* element,
                      const char* field) {
  // An empty run list is refused here, before any section is searched for.
  AttributeMap runAttributes = OwnAttributes(First(runs));
  const std::string prefix = Prefix(runAttributes);
  // The converted name is kept in a local of its own, so the pointer handed to the list stays
  // valid as long as the list does.
  const std::u16string name = win1250::ToUtf16(section);
  const PellixElementList sections(AsElement(First(runs)), name.c_str());
  // Without this test a run lacking the section would pass silently, as the loop would simply not
  // run.
  if (sections.getLength() == 0) D2M_RAISE("A referencia adatok hiányoznak!");
  // Every section writes the same field: the last one stays.
  for (XMLSize_t i = 0; i < sections.getLength(); ++i)
    ReadMeresAdatIn(sections.Element(i), map, prefix, element, field);
}

// The prefix comes from the caller because merestipus belongs to the run, not to the section;
// RunPrefix supplies it.
void ReadMeresAdatIn(const DOMElement* section, QelMuszMap& map, const std::string& prefix, const char* element,
                     const std::string& field) {
  AttributeMap attributes = OwnAttributes(Require(section, element, "Hiányzik a referencia adat!"));
  SetMapValue(map, prefix + field, attributes["adat"]);
}

std::string RunPrefix(const DOMNode* run) {
  AttributeMap attributes = OwnAttributes(run);
  return Prefix(attributes);
}

void ReadA4Meres(const DOMNode* run, QelMuszMap& map) {
  AttributeMap runAttributes = OwnAttributes(run);
  const std::string prefix = Prefix(runAttributes);
  // Two elements are involved: merestipus is read from the run, while the identifier, the ignition
  // timing and the lamp results are attributes of a4_meres.
  AttributeMap attributes = OwnAttributes(Require(run, "a4_meres", "Az a4_meres szekció nem található!"));
  SetMapValue(map, prefix == "N_" ? "BELSO_MERESAZON" : "BELSO_MERESAZON_GAZOS", attributes["meresazonosito"]);
  Translate(attributes, map, d2m::kMuszeresFhp, prefix);
  // Stops at the first lamp value that is neither true nor false, with that lamp's own message;
  // the lamps before it are already stored.
  for (const D2MTable& lamp : d2m::kMilLampa) TranslateYesNo(attributes, map, lamp, prefix);
}

namespace {

// The B1 measurement's values stored as the document gives them, field from attribute.
constexpr std::pair<const char*, const char*> kB1RawValues[] = {
    {"JELLEMZO_FUSTOLES", "jellemzo_fustolesi"},
    {"MAX_FUSTOLES_ERTEKEK_SAVSZELESSEGE", "max_fustolesi_ertek_savszelesseg"},
    {"MERESI_MODUSZ_ERT", "meresi_modusz"},
    {"MINOSITES_ALAPJA_KOD", "minosites_alpja"},
    {"SZONDA_MERET_ERT", "szonda_meret"},
};

}  // namespace

void ReadB1Meres(const DOMNodeList* kinds, QelMuszMap& map) {
  static const char* const kMissing = "A mérési adatok hiányoznak!";
  const DOMElement* kind = AsElement(First(kinds));
  if (kind == nullptr) D2M_RAISE(kMissing);
  // Here merestipus is read from b1_meres itself, and Prefix works on that element's attributes.
  AttributeMap attributes = OwnAttributes(Require(kind, "b1_meres", kMissing));
  const std::string prefix = Prefix(attributes);
  // The reference stays valid although later lookups may insert entries, since std::map does not
  // move its elements.
  const std::string& type = attributes["merestipus"];
  // Stricter than Prefix, which maps any other word to "G_": only the two known words pass, and
  // the refusal comes before the first write, so no "G_" field is stored for an unknown type.
  if (type == "NORMAL")
    SetMapValue(map, "BELSO_MERESAZON", attributes["meresazonosito"]);
  else if (type == "GAZUZEM")
    SetMapValue(map, "BELSO_MERESAZON_GAZOS", attributes["meresazonosito"]);
  else
    D2M_RAISE("Nincs megadva mérésazonosító!");
  // An absent or unreadable value counts as failed and is not refused.
  SetMapValue(map, prefix + "KONDICIONALAS_ERT",
              IsTrue(attributes["kondicionalas_rendben"]) ? ids::noxkmuszer::ERTEKELES::kPassed
                                                          : ids::noxkmuszer::ERTEKELES::kFailed);
  // Copied without translation; an attribute the element lacks is passed on as "".
  for (const auto& [field, attribute] : kB1RawValues) SetMapValue(map, prefix + field, attributes[attribute]);
}

void ReadB1Gyorsitasok(const DOMNodeList* runs, QelMuszMap& map, const char* section, const char* fieldN,
                       const char* fieldN1, const char* fieldN2, const char* field0) {
  AttributeMap runAttributes = OwnAttributes(First(runs));
  const std::string prefix = Prefix(runAttributes);
  const DOMElement* sectionElement = Require(First(runs), section, "Mérés szekció nincs megadva!");
  // The evaluation is an attribute of the section, while the prefix above came from the run.
  AttributeMap attributes = OwnAttributes(sectionElement);
  // The rows share one evaluation: once a row failed, a later passing row leaves it failed.
  const std::string ert = prefix + "ALAPJARAT_ERT", eid = prefix + "ALAPJARAT_EID";
  // A missing or unreadable evaluation also takes this branch and counts as failed.
  if (!IsTrue(attributes["ertekeles"])) {
    SetMapValue(map, ert, "Rossz");
    SetMapValue(map, eid, ids::noxkmuszer::ERTEKELES::kFailed);
  } else if (std::string stored; !map.GetValue(eid, &stored) || stored != ids::noxkmuszer::ERTEKELES::kFailed) {
    // Reached only if no failure is stored for this prefix. The map itself carries the state
    // between calls: sections evaluated true, false, true leave passed, failed and again failed.
    SetMapValue(map, ert, "Rendben");
    SetMapValue(map, eid, ids::noxkmuszer::ERTEKELES::kPassed);
  }
  // Ties each column position to the field the caller chose for it: a meresi_adat with position
  // "n-1" and adat "1.2" stores "1.2" in the prefixed fieldN1.
  const std::pair<const char*, const char*> positions[] = {
      {"n", fieldN}, {"n-1", fieldN1}, {"n-2", fieldN2}, {"0", field0}};
  const PellixElementList data(sectionElement, u"meresi_adat");
  for (XMLSize_t i = 0; i < data.getLength(); ++i) {
    AttributeMap values = OwnAttributes(data.item(i));
    // A position outside the table is passed over without a refusal, and a repeated one overwrites
    // the earlier value.
    const std::string& position = values["oszlop_pozicio"];
    for (const auto& [word, field] : positions)
      if (position == word) SetMapValue(map, prefix + field, values["adat"]);
  }
}

void ReadSzubjMeresId(const DOMNodeList* kinds, QelMuszMap& map, const char* section) {
  AttributeMap attributes = OwnAttributes(Require(FirstElement(kinds), section, "A szubjektív adatok hiányoznak!"));
  SetMapValue(map, "BELSO_MERESAZON_SZUBJ", attributes["meresazonosito"]);
}

void ReadSzubjAdat(const DOMNodeList* kinds, QelMuszMap& map, const char* section, const char* element,
                   const char* field) {
  const DOMElement* sectionElement = Require(FirstElement(kinds), section, "A referencia adatok hiányoznak!");
  AttributeMap attributes = OwnAttributes(Require(sectionElement, element, "Hiányzik a referencia adat!"));
  const std::string& value = attributes["szubj_adat"];
  // The fallback is set before the search, so an absent or unknown result is stored as kSzubjEgyeb
  // and does not stop the import.
  const char* id = d2m::kSzubjEgyeb;
  for (const D2MChoice& choice : d2m::kSzubjAdat)
    if (value == choice.word) {
      id = choice.id;
      break;
    }
  SetMapValue(map, field, id);
}

void ReadEvaluation(const DOMNodeList* results, QelMuszMap& map) {
  // An empty result list is refused here, so the element taken again below for the remarks is
  // known to exist.
  AttributeMap attributes = OwnAttributes(First(results));
  SetMapValue(map, "TANUSITVANYADO_AZON", attributes["tanusitvanyado_kod"]);
  Translate(attributes, map, d2m::kMinosites);
  TranslateYesNo(attributes, map, d2m::kMeresErtekeles);
  const PellixElementList remarks(AsElement(First(results)), u"megjegyzes");
  // Without remarks MEGJEGYZES is not written at all, so whatever the map holds there stays.
  if (remarks.getLength() > 0) {
    std::string text;
    // Each remark ends in a line break, the last one too: "A" and "B" become "A\r\nB\r\n".
    for (XMLSize_t i = 0; i < remarks.getLength(); ++i) text += Text(remarks.Element(i), "megjegyzes") + "\r\n";
    SetMapValue(map, "MEGJEGYZES", text);
  }
  // Comes last, so a refusal here leaves the qualification, the measured evaluation and the
  // remarks already in the map.
  TranslateYesNo(attributes, map, d2m::kSzubjektivErtekeles);
}
