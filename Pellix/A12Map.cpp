// The A1 kind (also the two-stroke A1) by its tables.
#include "A12Map.h"

#include "SectionRows.h"

using namespace section;

namespace a12map {

constexpr const char* kNames[] = {"A1", "A1 (kétütemű)"};

// The tables in rows, as the kind's sections list them.
// clang-format off
constexpr RefRow kR[] = {
    ref::olajhomerseklet, ref::alapjarati_fordulatszam, ref::alapelogyujtas, ref::zarasszog, ref::alapjarati_co,
    ref::alapjarati_ch_max, ref::emelt_uresjarati_fordulatszam, ref::emelt_uresjarati_co};

constexpr RunRow kM[] = {
    run::olajhomerseklet, run::alapjarati_fordulatszam, run::alapelogyujtas, run::zarasszog, run::alapjarati_co,
    run::alapjarati_ch, run::emelt_uresjarati_fordulatszam, run::emelt_uresjarati_co};

constexpr EvaluatedKind kA1 = {
    "A12Map", kNames, "Az gépjármű tanusítvány nem kaphat A1-es tanúsítványt!", "a1_szubjektiv", "a1_referencia",
    "a1_meres", subj::kPetrol, kR, kM, {}};
// clang-format on

}  // namespace a12map

void ImportA1Section(const xercesc::DOMNodeList* kinds, QelMuszMap& map) {
  ImportA1Section(kinds, map, ModelKinds(map));
}

void ImportA1Section(const xercesc::DOMNodeList* kinds, QelMuszMap& map, const KindQuery& query) {
  ImportEvaluatedKind(kinds, map, a12map::kA1, query);
}
