// What the five section imports of a certificate's kind element share: the question which kinds
// the vehicle may receive (asked of the map's own model, or answered by a test or the fuzzer), the
// kind check, the inspection gate, and the table-driven import of the kinds whose runs hold only
// evaluated values. Every refusal is a PellixException positioned at the importing unit.
#pragma once

#include <xercesc/util/XercesDefs.hpp>

#include <functional>
#include <span>
#include <string>

#include "PellixDom.h"
#include "QelTanusBase.h"

XERCES_CPP_NAMESPACE_BEGIN
class DOMNodeList;
class DOMElement;
XERCES_CPP_NAMESPACE_END

class QelMuszMap;

namespace section {

using KindList = QelTanusBase::KindList;
// Fills the kinds of the nature allowed for the fuel and the environmental class: 0, or a code.
using KindQuery =
    std::function<int(const std::string& fuel, const std::string& klass, const std::string& nature, KindList& kinds)>;
// The map's own certificate model.
KindQuery ModelKinds(QelMuszMap& map);

// Passes when an allowed kind of nature "N" is named exactly one of `names`; else raises `refusal`.
void CheckKind(QelMuszMap& map, const KindQuery& query, std::span<const char* const> names, const char* refusal,
               const char* unit);
// False when the visual inspection did not pass: the import then stops without error.
bool InspectionPassed(QelMuszMap& map, const char* unit);
// The elements of the name at any depth below the parent, in document order.
PellixElementList Below(const xercesc::DOMElement* parent, const char* name);
// The kind element a reader already required.
const xercesc::DOMElement* KindElement(const xercesc::DOMNodeList* kinds);

struct SubjRow {
  const char* element;
  const char* field;
};
enum class RefReader { OilTemperature, MinMax, Value };
// A reference row; `ignition` rows are skipped when the ignition advance is not measurable.
struct RefRow {
  const char* element;
  RefReader reader;
  const char* minField;  // the one field of a Value row
  const char* maxField;
  bool ignition;
};
struct RunRow {
  const char* element;
  const char* valueField;
  const char* evaluationField;
  bool ignition;
};

// A kind whose runs are read whole by its tables (A1, A2, A3).
struct EvaluatedKind {
  const char* unit;
  std::span<const char* const> names;
  const char* refusal;
  const char* subjective;
  const char* reference;
  const char* run;
  std::span<const SubjRow> s;  // read first
  std::span<const RefRow> r;
  std::span<const RunRow> m;
  std::span<const SubjRow> sMore = {};  // the kind's own subjective rows, read after `s`
};

// The subjective result's identifier, then `rows` and `more` in their order.
void ImportSubjective(const xercesc::DOMNodeList* kinds, QelMuszMap& map, const char* section,
                      std::span<const SubjRow> rows, std::span<const SubjRow> more = {});
// One reference row of a kind's section.
void ReadReferenceRow(const xercesc::DOMNodeList* kinds, QelMuszMap& map, const char* section, const RefRow& row);
void ImportEvaluatedKind(const xercesc::DOMNodeList* kinds, QelMuszMap& map, const EvaluatedKind& kind,
                         const KindQuery& query);

}  // namespace section
