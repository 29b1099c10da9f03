// The A3 kind by its tables: no dwell angle, no idle HC, the conditioning values read last.
#include "A32Map.h"

#include "SectionRows.h"

using namespace section;

namespace a32map {

constexpr const char* kNames[] = {"A3"};

// Read after the rows every petrol kind reads.
constexpr SubjRow kMore[] = {subj::toltonyilas_szukito_beepitve,
                             {"lambda_szonda_sertetlen", "SZUB_LAMBDA_SZONDA"},
                             {"mil_lampa_mukodese", "SZUB_MIL_LAMPA"}};

// The tables in rows, as the kind's sections list them.
// clang-format off
constexpr RefRow kR[] = {
    ref::kondicionalasi_ido, ref::kondicionalasi_fordulatszam, ref::olajhomerseklet, ref::alapelogyujtas,
    ref::alapjarati_fordulatszam, ref::alapjarati_co, ref::emelt_uresjarati_fordulatszam, ref::emelt_uresjarati_co,
    ref::lambda_legviszony};

constexpr RunRow kM[] = {
    run::olajhomerseklet, run::alapjarati_fordulatszam, run::alapelogyujtas, run::alapjarati_co,
    run::emelt_uresjarati_fordulatszam, run::emelt_uresjarati_co, run::lambda_legviszony, run::kondicionalasi_ido,
    run::kondicionalasi_fordulatszam};

constexpr EvaluatedKind kA3 = {
    "A32Map", kNames, "Az gépjármű tanusítvány nem kaphat A3-es tanúsítványt!", "a3_szubjektiv", "a3_referencia",
    "a3_meres", subj::kPetrol, kR, kM, kMore};
// clang-format on

}  // namespace a32map

void ImportA3Section(const xercesc::DOMNodeList* kinds, QelMuszMap& map) {
  ImportA3Section(kinds, map, ModelKinds(map));
}

void ImportA3Section(const xercesc::DOMNodeList* kinds, QelMuszMap& map, const KindQuery& query) {
  ImportEvaluatedKind(kinds, map, a32map::kA3, query);
}
