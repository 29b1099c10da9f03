// The A4 kind: besides its tables, the lambda-probe tests below the first run, and each run's fault
// memory and OBD test. A run's fuel mode is checked before anything of the run is written.
#include "A42Map.h"

#include "DbIds/FixedIds.h"
#include "SectionRows.h"

#include <xercesc/dom/DOM.hpp>

#include "D2MUtil.h"
#include "PellixException.h"
#include "QelMuszMap.h"
#include "Win/CodePage.h"

using namespace section;
using namespace xercesc;

#define A4_RAISE(message) throw PellixException(message, PELLIX_POS("A42Map"))

namespace a42map {

constexpr const char* kNames[] = {"A4"};

// Each row pairs an element of the subjective section with the map field that takes its result.
// The rows written out in braces are those for which this kind names the field itself.
constexpr SubjRow kS[] = {subj::egyeb_hiba,
                          // The A4 certificate keeps the other sensors' result in its factory-fitted field.
                          {"egyeb_erzekelok", "SZUB_EGYEB_GYARI_BER"},
                          subj::hutovizszivargas,
                          subj::kartergaz_visszavezetes,
                          subj::katalizator_sertetlen,
                          subj::kipufogo_tomitettseg,
                          subj::kipufogo_visszavezeto,
                          subj::legkondicionalo_tomor,
                          subj::legszuro_megfelelo,
                          subj::olajszivargas,
                          subj::szekunder_levego_rendszer,
                          {"toltonyilas_szukito_beepitve", "SZUB_TUZ_SZUKITO_TANKSAPKA"},
                          subj::mil_lampa_rendben,
                          {"egyeb_emisszio_csokkento_berendezes", "SZUB_EGYEB_EMISSZIO"},
                          {"lambda_szonda_rendben", "SZUB_LAMBDA_SZONDAK"},
                          {"obd_csatlakozo_rendben", "SZUB_OBD_CSATLAKOZO"}};

// These seven values are the ones that a run gives with an evaluation, in the same order as the
// first seven rows of kM. The last four rows of kM have no reference here and are read as bare
// values.
constexpr RefRow kR[] = {ref::kondicionalasi_ido,     ref::kondicionalasi_fordulatszam,
                         ref::olajhomerseklet,        ref::emelt_uresjarati_fordulatszam,
                         ref::lambda_legviszony,      ref::emelt_uresjarati_co,
                         ref::alapjarati_fordulatszam};

// Rows with an evaluation field are read with their evaluation, the others as values alone.
constexpr RunRow kM[] = {run::kondicionalasi_ido,       run::kondicionalasi_fordulatszam,
                         run::olajhomerseklet,          run::emelt_uresjarati_fordulatszam,
                         run::lambda_legviszony,        run::emelt_uresjarati_co,
                         run::alapjarati_fordulatszam,  run::alapelogyujtas.ValueOnly(),
                         run::zarasszog.ValueOnly(),    run::alapjarati_co.ValueOnly(),
                         run::alapjarati_ch.ValueOnly()};

}  // namespace a42map

namespace a4 {

const std::span<const LambdaTest> kLambdaTests = [] {
  namespace probe = ids::noxkmuszer::LAMBDA_MERESI_MOD;
  // The rows are static so that the returned span stays valid after the initialising lambda ends.
  // A row with minMax false has no maxField, and the two must go together: ReadLambdaTest passes
  // maxField to Numbered only when minMax is set, and Numbered builds a std::string from it, which
  // a null pointer does not allow.
  static constexpr LambdaTest tests[] = {
      {"szonda_feszultseg_ugras_ref", false, "SZONDA_FESZ_UGRAS_%d_MIN", nullptr, "szonda_feszultseg_ugras",
       "SZONDA_FESZ_UGRAS_%d", probe::kNarrowBandStep, "keskenysávú (ugrásjelű)", "1"},
      {"szamitott_lambda_ref", true, "SZAMITOTT_LAMBDA_%d_MIN", "SZAMITOTT_LAMBDA_%d_MAX", "szamitott_lambda",
       "SZAMITOTT_LAMBDA_%d", probe::kWideBandLambda, "B szélessávú (lambdaérték)", "4"},
      {"jel_szonda_aram_ref", true, "JEL_SZONDA_ARAM_%d_MIN", "JEL_SZONDA_ARAM_%d_MAX", "jel_szonda_aram",
       "JEL_SZONDA_ARAM_%d", probe::kWideBandCurrent, "B szélessávú (áramerősség)", "3"},
      {"szonda_feszultseg_ref", true, "SZONDA_FESZULTSEG_%d_MIN", "SZONDA_FESZULTSEG_%d_MAX", "szonda_feszultseg",
       "SZONDA_FESZULTSEG_%d", probe::kWideBandVoltage, "B szélessávú (feszültség)", "2"},
  };
  return std::span<const LambdaTest>(tests);
}();

// Puts the number in place of the first "%d" and leaves the rest as it is:
// "SZONDA_FESZ_UGRAS_%d_MIN" with 2 gives "SZONDA_FESZ_UGRAS_2_MIN". A text without the mark comes
// back unchanged.
std::string Numbered(const char* format, int number) {
  std::string text(format);
  const size_t at = text.find("%d");
  if (at != std::string::npos) text.replace(at, 2, std::to_string(number));
  return text;
}

}  // namespace a4

namespace a42map {

std::string Name(const DOMNode* node) {
  // The name is compared with the narrow strings of kLambdaTests, so it is brought to windows-1250
  // first. A character that the code page lacks becomes a question mark and the name then matches
  // no row.
  return win1250::FromUtf16(std::u16string_view(node->getNodeName()), win1250::OnUnmapped::QuestionMark);
}

// Whitespace and comments between tags are nodes too, so the first child is often not an element.
// Looks at direct children only and returns null when none of them is an element.
const DOMElement* FirstChildElement(const DOMElement* parent) {
  for (const DOMNode* child = parent->getFirstChild(); child != nullptr; child = child->getNextSibling())
    if (child->getNodeType() == DOMNode::ELEMENT_NODE) return static_cast<const DOMElement*>(child);
  return nullptr;
}

// Test `number`: its own limits and values, the measured ones under the first run's prefix.
void ReadLambdaTest(const DOMElement* test, int number, const std::string& prefix, QelMuszMap& map) {
  // The first child element alone tells the kind of the test, so the reference has to stand before
  // the other children.
  const DOMElement* first = FirstChildElement(test);
  if (first == nullptr) A4_RAISE("Nem ismert lambda teszt szekció!");
  const std::string kind = Name(first);
  for (const a4::LambdaTest& row : a4::kLambdaTests) {
    if (kind != row.reference) continue;
    // The narrow-band row has a lower limit only. For test 2, a "jel_szonda_aram_ref" fills
    // JEL_SZONDA_ARAM_2_MIN and JEL_SZONDA_ARAM_2_MAX, while a "szonda_feszultseg_ugras_ref" fills
    // SZONDA_FESZ_UGRAS_2_MIN alone.
    if (row.minMax)
      ReadMinMaxRefIn(test, map, row.reference, a4::Numbered(row.minField, number), a4::Numbered(row.maxField, number));
    else
      ReadRefValueIn(test, map, row.reference, a4::Numbered(row.minField, number));
    ReadMinMaxRefIn(test, map, "teszt_fordulatszam_ref", a4::Numbered("TESZT_FORDULATSZAM_%d_MIN", number),
                    a4::Numbered("TESZT_FORDULATSZAM_%d_MAX", number));
    ReadMeresAdatIn(test, map, prefix, row.measured, a4::Numbered(row.measuredField, number));
    ReadMeresAdatIn(test, map, prefix, "teszt_fordulatszam", a4::Numbered("TESZT_FORDULATSZAM_%d", number));
    // These three fields carry neither the test's number nor a run prefix, so there is one set for
    // the whole section and each recognised test sets it again.
    SetMapValue(map, "LAMBDA_SZONDA_MERESI_MOD_ID", row.modeId);
    SetMapValue(map, "LAMBDA_SZONDA_MERESI_MOD", row.modeText);
    SetMapValue(map, "LAMBDA_SZONDA_MERESI_MOD_KOD", row.modeCode);
    return;
  }
}

std::string Text(const DOMNode* node) {
  // The text is copied into the returned string before the holder, which owns the transcoded
  // buffer, goes out of scope.
  TranscodeHolder text(node->getTextContent(), "a4_hibatarlo");
  return static_cast<const char*>(text.Get());
}

}  // namespace a42map

void ImportA4Section(const DOMNodeList* kinds, QelMuszMap& map) { ImportA4Section(kinds, map, ModelKinds(map)); }

void ImportA4Section(const DOMNodeList* kinds, QelMuszMap& map, const KindQuery& query) {
  // The kind is checked before anything is read, so a vehicle that may not have an A4 certificate
  // is refused with no field written by this call.
  CheckKind(map, query, a42map::kNames, "Az gépjármű tanusítvány nem kaphat A4-es tanúsítványt!", "A42Map");
  ImportSubjective(kinds, map, "a4_szubjektiv", a42map::kS);
  // A failed visual inspection is a valid end, not an error: the certificate then has no limits
  // and no runs, and the check for missing runs below must not be reached. The subjective rows are
  // imported first because this decision is made from the map.
  if (!InspectionPassed(map, "A42Map")) return;
  SkipAlapelogyujtasFhp(kinds, map);
  ReadAdatforras(kinds, map, "a4_referencia");
  for (const RefRow& row : a42map::kR) ReadReferenceRow(kinds, map, "a4_referencia", row);

  const PellixElementList runs = Below(KindElement(kinds), "a4_meresek");
  if (runs.getLength() == 0) A4_RAISE("Az A4 mérés adatok hiányoznak!");
  const DOMElement* firstRun = runs.Element(0);
  // Every run reads the first run's lambda tests: they are gathered once.
  const PellixElementList tests = Below(firstRun, "a4_lambda_teszt");
  // One attribute map for the whole call: an attribute an element lacks keeps its last value.
  AttributeMap attributes;
  std::string firstPrefix;
  for (XMLSize_t i = 0; i < runs.getLength(); ++i) {
    const DOMElement* run = runs.Element(i);
    GetAttributeList(attributes, run);
    const std::string& type = attributes["merestipus"];
    if (type != "NORMAL" && type != "GAZUZEM") A4_RAISE("Ismeretlen adattípus!");
    // The prefix keeps the fields of a petrol and a gas run apart in one map: NORMAL gives "N_"
    // and GAZUZEM gives "G_". It is kept as a string of its own because the fault and OBD elements
    // below refill the same attribute map.
    const std::string prefix = type == "NORMAL" ? "N_" : "G_";
    // The lambda tests belong to the first run, so their measured values keep its prefix in each
    // later pass as well. With a NORMAL run followed by a GAZUZEM run, the second pass writes the
    // same tests under "N_" again and none under "G_".
    if (i == 0) firstPrefix = prefix;

    ReadA4Meres(run, map);
    for (const RunRow& row : a42map::kM)
      if (row.evaluationField != nullptr)
        ReadMeresErtekeles(run, map, row.element, row.valueField, row.evaluationField);
      else
        ReadMeresAdat(run, map, row.element, row.valueField);

    // At least one lambda test is required. The run's own values are already in the map at this
    // point, which is why a refusal relies on the caller's rollback.
    if (tests.getLength() == 0) A4_RAISE("Az lambda teszt adatok hiányoznak!");
    for (XMLSize_t t = 0; t < tests.getLength(); ++t)
      a42map::ReadLambdaTest(tests.Element(t), static_cast<int>(t) + 1, firstPrefix, map);

    const PellixElementList faults = Below(run, "a4_hibatarlo");
    GetAttributeList(attributes, faults.item(0));
    // The result and the number of faults come from the first element, the fault texts from all of
    // them. Anything but exactly "true" or "false", an empty value included, is refused.
    const std::string& result = attributes["tarolt_hibak_eredmenye"];
    if (result == "true") {
      // The evaluation is kept twice, as a text and as an id, and both must be set together so
      // that they agree.
      SetMapValue(map, prefix + "HIBATAROLO_HIBAK_EREDMENY_ERT", "Rendben");
      SetMapValue(map, prefix + "HIBATAROLO_HIBAK_EREDMENY_EID", ids::noxkmuszer::ERTEKELES::kPassed);
    } else if (result == "false") {
      SetMapValue(map, prefix + "HIBATAROLO_HIBAK_EREDMENY_ERT", "Rossz");
      SetMapValue(map, prefix + "HIBATAROLO_HIBAK_EREDMENY_EID", ids::noxkmuszer::ERTEKELES::kFailed);
    } else {
      A4_RAISE("Ismeretlen adattípus!");
    }
    SetMapValue(map, prefix + "HIBATAROLO_DB", attributes["tarolt_hibak_szama"]);
    std::string list;
    // Each text ends with a line break, the last one too: faults "A" and "B" give "A", CR LF, "B",
    // CR LF.
    for (XMLSize_t f = 0; f < faults.getLength(); ++f) list += a42map::Text(faults.item(f)) + "\r\n";
    SetMapValue(map, prefix + "HIBATAROLO_HIBAK", list);

    GetAttributeList(attributes, PellixFirstBelow(run, u"a4_obd_teszt"));
    // The three OBD attributes are copied as they stand in the document, with no check of their
    // values, unlike the fault result above.
    SetMapValue(map, prefix + "OBD_VIZSGALT", attributes["vizsgalt"]);
    SetMapValue(map, prefix + "OBD_VIZSGALAT_TERJEDELME", attributes["vizsgalat_terjedelme"]);
    SetMapValue(map, prefix + "OBD_VIZSGALHATO", attributes["vizsgalhato"]);
  }
}
