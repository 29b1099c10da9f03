// The A2 kind by its tables.
#include "A22Map.h"

#include "SectionRows.h"

using namespace section;

namespace a22map {

constexpr const char* kNames[] = {"A2"};

// Read after the rows every petrol kind reads.
constexpr SubjRow kMore[] = {subj::toltonyilas_szukito_beepitve};

// The tables in rows, as the kind's sections list them.
// clang-format off
constexpr RefRow kR[] = {
    ref::kondicionalasi_ido, ref::kondicionalasi_fordulatszam, ref::olajhomerseklet, ref::alapelogyujtas,
    ref::zarasszog, ref::alapjarati_fordulatszam, ref::alapjarati_co, ref::alapjarati_ch_max,
    ref::emelt_uresjarati_fordulatszam, ref::emelt_uresjarati_co, ref::lambda_legviszony};

constexpr RunRow kM[] = {
    run::kondicionalasi_ido, run::kondicionalasi_fordulatszam, run::olajhomerseklet, run::alapjarati_fordulatszam,
    run::alapelogyujtas, run::zarasszog, run::alapjarati_co, run::alapjarati_ch, run::emelt_uresjarati_fordulatszam,
    run::emelt_uresjarati_co, run::lambda_legviszony};

constexpr EvaluatedKind kA2 = {
    "A22Map", kNames, "Az gépjármű tanusítvány nem kaphat A2-es tanúsítványt!", "a2_szubjektiv", "a2_referencia",
    "a2_meres", subj::kPetrol, kR, kM, kMore};
// clang-format on

}  // namespace a22map

void ImportA2Section(const xercesc::DOMNodeList* kinds, QelMuszMap& map) {
  ImportA2Section(kinds, map, ModelKinds(map));
}

void ImportA2Section(const xercesc::DOMNodeList* kinds, QelMuszMap& map, const KindQuery& query) {
  ImportEvaluatedKind(kinds, map, a22map::kA2, query);
}
