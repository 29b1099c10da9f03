// The skeleton every section import follows, and the one routine of the kinds driven by tables.
#include "SectionImport.h"

#include <xercesc/dom/DOM.hpp>

#include "D2MUtil.h"
#include "DbIds/FixedIds.h"
#include "PellixException.h"
#include "QelMuszMap.h"
#include "Win/CodePage.h"

using namespace xercesc;

namespace section {

namespace {

// Sizes are compared first, so one index serves both strings. The casts matter because
// std::tolower is undefined for negative values, which a plain char may hold for accented letters.
bool EqualsIgnoringCase(const std::string& a, const char* b) {
  const std::string other(b);
  if (a.size() != other.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(other[i])))
      return false;
  return true;
}

// Drops the result of GetValue, so a caller cannot tell an absent field from an empty one;
// InspectionPassed checks that result itself.
std::string Read(QelMuszMap& map, const char* field) {
  std::string value;
  map.GetValue(field, &value);
  return value;
}

}  // namespace

// The returned query holds the map by reference and must not outlive it. The qualified call runs
// the QelTanusBase version even where a derived class overrides it.
KindQuery ModelKinds(QelMuszMap& map) {
  return [&map](const std::string& fuel, const std::string& klass, const std::string& nature, KindList& kinds) {
    return map.QelTanusBase::GetAllowedCertificateKinds(fuel, klass, nature, kinds);
  };
}

// Returns at the first allowed kind whose TAF_NEV equals one of `names`, letter case included. An
// empty list, or one without a match, ends in `refusal`, while a nonzero query code raises its own
// message.
void CheckKind(QelMuszMap& map, const KindQuery& query, std::span<const char* const> names, const char* refusal,
               const char* unit) {
  KindList allowed;
  const int code = query(Read(map, "HAJTOANYAG_ID"), Read(map, "KORNYEZETVEDELMI_OSZTALY_ID"), "N", allowed);
  if (code != 0)
    throw PellixException(
        "A jármű megengedett tanúsítványfajtái nem olvashatók (hibakód: " + std::to_string(code) + ")!",
        PELLIX_POS(unit));
  for (const auto& [position, kind] : allowed) {
    const auto name = kind.find("TAF_NEV");
    if (name == kind.end()) continue;
    for (const char* accepted : names)
      if (name->second == accepted) return;
  }
  throw PellixException(refusal, PELLIX_POS(unit));
}

// A missing result raises, and only kFailed, in whatever letter case, gives false; every other
// value counts as passed.
bool InspectionPassed(QelMuszMap& map, const char* unit) {
  std::string result;
  if (!map.GetValue("SZEMRE_EREDMENY_ID", &result))
    throw PellixException("Szemrevételezés eredménye nincs megdva!", PELLIX_POS(unit));
  return !EqualsIgnoringCase(result, ids::noxkmuszer::SZUBJ_VEGEREDMENY::kFailed);
}

PellixElementList Below(const DOMElement* parent, const char* name) {
  const std::u16string wide = win1250::ToUtf16(name);
  return PellixElementList(parent, wide.c_str());
}

// Only the first node of the list is used. A null list, an empty one and a first node that is not
// an element all raise the same exception, and the type check is what makes the downcast valid.
const DOMElement* KindElement(const DOMNodeList* kinds) {
  const DOMNode* node = kinds != nullptr && kinds->getLength() > 0 ? kinds->item(0) : nullptr;
  if (node == nullptr || node->getNodeType() != DOMNode::ELEMENT_NODE)
    throw PellixException("Attributumlista hiányzik!", PELLIX_POS("D2MUtil"));
  return static_cast<const DOMElement*>(node);
}

void ImportSubjective(const DOMNodeList* kinds, QelMuszMap& map, const char* section, std::span<const SubjRow> rows,
                      std::span<const SubjRow> more) {
  ReadSzubjMeresId(kinds, map, section);
  for (const SubjRow& row : rows) ReadSzubjAdat(kinds, map, section, row.element, row.field);
  for (const SubjRow& row : more) ReadSzubjAdat(kinds, map, section, row.element, row.field);
}

// MinMax uses both fields of the row, Value only minField, and OilTemperature neither.
void ReadReferenceRow(const DOMNodeList* kinds, QelMuszMap& map, const char* section, const RefRow& row) {
  switch (row.reader) {
    case RefReader::OilTemperature: return ReadOlajhomersekletRef(kinds, map, section, row.element);
    case RefReader::MinMax: return ReadMinMaxRef(kinds, map, section, row.element, row.minField, row.maxField);
    case RefReader::Value: return ReadRefValue(kinds, map, section, row.element, row.minField);
  }
}

void ImportEvaluatedKind(const DOMNodeList* kinds, QelMuszMap& map, const EvaluatedKind& kind, const KindQuery& query) {
  CheckKind(map, query, kind.names, kind.refusal, kind.unit);
  ImportSubjective(kinds, map, kind.subjective, kind.s, kind.sMore);
  // After a failed inspection only the subjective part is read, so missing reference or
  // measurement data raises nothing.
  if (!InspectionPassed(map, kind.unit)) return;
  ReadAlapelogyujtasFhp(kinds, map);

  ReadAdatforras(kinds, map, kind.reference);
  // The ignition advance is read once, just before the first row that depends on it.
  bool ignitionRead = false, ignitionMeasurable = true;
  for (const RefRow& row : kind.r) {
    // With rows flagged no, yes, yes, the field is looked up at the second and the answer reused
    // at the third. A kind without flagged rows here never needs the field.
    if (row.ignition && !ignitionRead) {
      std::string fhp;
      if (!map.GetValue("ALAPELOGYUJTAS_FHP_ID", &fhp))
        throw PellixException("Az alapelőgyújtás mérhetőségét ('ALAPELOGYUJTAS_FHP_ID') nem tartalmazza a tanúsítvány!",
                              PELLIX_POS(kind.unit));
      ignitionRead = true;
      ignitionMeasurable = fhp != ids::noxkmuszer::ALAPELOGYUJTAS_FHP::kNotMeasurable;
    }
    if (row.ignition && !ignitionMeasurable) continue;
    ReadReferenceRow(kinds, map, kind.reference, row);
  }

  const PellixElementList runs = Below(KindElement(kinds), kind.run);
  // At least one run is required once the inspection has passed.
  if (runs.getLength() == 0) throw PellixException("A mérési adatok hiányoznak!", PELLIX_POS(kind.unit));
  for (XMLSize_t i = 0; i < runs.getLength(); ++i) {
    const DOMNode* run = runs.item(i);
    ReadMeresHeader(run, map);
    // The answer found in the reference loop holds for every run: where the ignition advance is
    // not measurable, flagged rows are skipped here too.
    for (const RunRow& row : kind.m)
      if (!row.ignition || ignitionMeasurable)
        ReadMeresErtekeles(run, map, row.element, row.valueField, row.evaluationField);
  }
}

}  // namespace section
