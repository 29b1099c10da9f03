// The readers that move one imported certificate's kind section into its measurement map: where
// each value is found, which identifier a code word becomes, which prefix a field gets. Every value
// reaches the model through its setter and every refusal is a PellixException, so one bad value
// stops its certificate with a message the instrument's maker can act on.
#pragma once

#include <xercesc/util/XercesDefs.hpp>

#include <map>
#include <span>
#include <string>

XERCES_CPP_NAMESPACE_BEGIN
class DOMNode;
class DOMNodeList;
class DOMElement;
XERCES_CPP_NAMESPACE_END

class QelMuszMap;

// An element's attributes, Windows-1250 texts ordered by bytes; an absent name reads "".
using AttributeMap = std::map<std::string, std::string>;

// Adds the node's attributes to the map, a name already there taking the new value. A missing
// node or one without attributes of its own (anything but an element) raises "Attributumlista
// hiányzik!"; a name or value Windows-1250 cannot hold raises a message naming it.
void GetAttributeList(AttributeMap& map, const xercesc::DOMNode* node);

// "true"/"1" and "false"/"0", case ignored; a text may be neither.
bool IsTrue(const std::string& text);
bool IsFalse(const std::string& text);

// An XML date-time YYYY-MM-DDThh:mm:ss (a leading "-" and anything after the seconds dropped) as
// year, month and day joined by the date separator, then the date-time separator and hour, minute
// and second joined by the time separator. Anything else, or no real date and time, raises a
// PellixException naming the value.
std::string FormatXmlDateTime(const std::string& value, const std::string& dateSeparator,
                              const std::string& timeSeparator, const std::string& dateTimeSeparator);

// Holds one converted text: the UTF-16 form of a Windows-1250 text, or the Windows-1250 form of a
// UTF-16 text (a character the code page lacks raises a PellixException naming `what`).
class TranscodeHolder {
public:
  class Held {
  public:
    operator const XMLCh*() const { return wide; }
    operator const char*() const { return narrow; }

  private:
    friend class TranscodeHolder;
    const XMLCh* wide = nullptr;
    const char* narrow = nullptr;
  };

  explicit TranscodeHolder(const char* local);
  explicit TranscodeHolder(const XMLCh* text, const std::string& what = "szöveg");
  TranscodeHolder(const TranscodeHolder&) = delete;
  TranscodeHolder& operator=(const TranscodeHolder&) = delete;

  // The held copy, owned by the holder: converts to the form it holds, the other form reads null.
  Held Get() const;

private:
  std::u16string wide;
  std::string narrow;
  bool holdsWide = false;
};

// The first element of the name below the parent, at any depth, in document order; null when there
// is none or no parent element.
const xercesc::DOMElement* FindElement(const xercesc::DOMNode* parent, const char* name);

// The write rule: the model stores the value or the model's own text is raised at once.
void SetMapValue(QelMuszMap& map, const std::string& field, const std::string& value);

// The code-word translations, walked by the readers (and the tests). The raw value goes to the raw
// field first where there is one; a choice then writes its identifier to the id field and its
// text (a code or a caption) to the text field. Yes/no tables hold the passing choice first
// (taken when IsTrue) and the failing one second (when IsFalse).
struct D2MChoice {
  const char* word;
  const char* id;
  const char* text;
};
struct D2MTable {
  const char* attribute;
  const char* rawField;
  const char* idField;
  const char* textField;
  std::span<const D2MChoice> choices;
  // Raised for any other value, also an absent one; null: nothing more is written.
  const char* otherMessage;
};

namespace d2m {

extern const D2MTable kAlapelogyujtasFhp;
extern const D2MTable kAlapelogyujtasMeresiMod;
extern const D2MTable kFustolesBesorolas;
extern const D2MTable kSpecFordulatszamKezeles;
// The instrument-measured ignition timing of a run, its fields under the run's prefix.
extern const D2MTable kMuszeresFhp;
// The MIL lamp results, yes/no tables.
extern const D2MTable kMilLampa[3];
// The overall qualification, then the two yes/no evaluations.
extern const D2MTable kMinosites;
extern const D2MTable kMeresErtekeles;
extern const D2MTable kSzubjektivErtekeles;
// A subjective check's result; any other value writes kSzubjEgyeb.
extern const std::span<const D2MChoice> kSzubjAdat;
extern const char* const kSzubjEgyeb;

}  // namespace d2m

// Kind attributes and reference data; `kinds` is the certificate's list of kind elements, of
// which element 0 is read.
void ReadAlapelogyujtasFhp(const xercesc::DOMNodeList* kinds, QelMuszMap& map);
void SkipAlapelogyujtasFhp(const xercesc::DOMNodeList* kinds, QelMuszMap& map);
void ReadFustolesBesorolas(const xercesc::DOMNodeList* kinds, QelMuszMap& map);
void ReadAdatforras(const xercesc::DOMNodeList* kinds, QelMuszMap& map, const char* section);
void ReadOlajhomersekletRef(const xercesc::DOMNodeList* kinds, QelMuszMap& map, const char* section, const char* item);
void ReadMinMaxRef(const xercesc::DOMNodeList* kinds, QelMuszMap& map, const char* section, const char* item,
                   const char* minField, const char* maxField);
void ReadRefValue(const xercesc::DOMNodeList* kinds, QelMuszMap& map, const char* section, const char* item,
                  const char* field);
// The same reads inside one given section element (a lambda test reads its own limits).
void ReadMinMaxRefIn(const xercesc::DOMElement* section, QelMuszMap& map, const char* item, const std::string& minField,
                     const std::string& maxField);
void ReadRefValueIn(const xercesc::DOMElement* section, QelMuszMap& map, const char* item, const std::string& field);

// Measured values, under "N_" for a run whose merestipus is "NORMAL" and "G_" for any other.
void ReadMeresHeader(const xercesc::DOMNode* run, QelMuszMap& map);
void ReadMeresErtekeles(const xercesc::DOMNode* run, QelMuszMap& map, const char* element, const char* valueField,
                        const char* evaluationField);
void ReadMeresAdat(const xercesc::DOMNode* run, QelMuszMap& map, const char* element, const char* field);
void ReadMeresAdatSor(const xercesc::DOMNodeList* runs, QelMuszMap& map, const char* section, const char* element,
                      const char* field);
// One measured value of the section element under the given prefix.
void ReadMeresAdatIn(const xercesc::DOMElement* section, QelMuszMap& map, const std::string& prefix,
                     const char* element, const std::string& field);
// The prefix of a run element: "N_" for "NORMAL", "G_" for any other.
std::string RunPrefix(const xercesc::DOMNode* run);
void ReadA4Meres(const xercesc::DOMNode* run, QelMuszMap& map);
void ReadB1Meres(const xercesc::DOMNodeList* kinds, QelMuszMap& map);
void ReadB1Gyorsitasok(const xercesc::DOMNodeList* runs, QelMuszMap& map, const char* section, const char* fieldN,
                       const char* fieldN1, const char* fieldN2, const char* field0);

// Subjective checks and the certificate's evaluation (`results`: its eredmeny elements).
void ReadSzubjMeresId(const xercesc::DOMNodeList* kinds, QelMuszMap& map, const char* section);
void ReadSzubjAdat(const xercesc::DOMNodeList* kinds, QelMuszMap& map, const char* section, const char* element,
                   const char* field);
void ReadEvaluation(const xercesc::DOMNodeList* results, QelMuszMap& map);
