// The A3 kind by its tables: no dwell angle, no idle HC, the conditioning values read last.
#include "A32Map.h"

using namespace section;

namespace a32map {

constexpr const char* kNames[] = {"A3"};

constexpr SubjRow kS[] = {
    {"egyeb_hiba", "SZUB_EGYEB"},
    {"egyeb_erzekelok", "SZUB_EGYEB_ERZEKELOK"},
    {"hutovizszivargas", "SZUB_HUTOVIZ"},
    {"kartergaz_visszavezetes", "SZUB_KARTERGAZ_VISSZAVEZETES"},
    {"katalizator_sertetlen", "SZUB_KATALIZATOR_SERTETLEN"},
    {"kipufogo_tomitettseg", "SZUB_KIPUFOGO_TOMITETTSEG"},
    {"kipufogo_visszavezeto", "SZUB_KIPUFOGO_VISSZAVEZETO"},
    {"legkondicionalo_tomor", "SZUB_LEGKONDICIONALO"},
    {"legszuro_megfelelo", "SZUB_LEGSZURO"},
    {"olajszivargas", "SZUB_OLAJSZIVARGAS"},
    {"szekunder_levego_rendszer", "SZUB_SZEKUNDER_LEVEGO_RENDSZER"},
    {"toltonyilas_szukito_beepitve", "SZUB_TUZ_SZUK_BEEPITVE"},
    {"lambda_szonda_sertetlen", "SZUB_LAMBDA_SZONDA"},
    {"mil_lampa_mukodese", "SZUB_MIL_LAMPA"},
};

constexpr RefRow kR[] = {
    {"kondicionalasi_ido_ref", RefReader::Value, "KONDICIONALASI_IDO_MIN", nullptr, false},
    {"kondicionalasi_fordulatszam_ref", RefReader::Value, "KONDICIONALASI_FORDULATSZAM_MIN", nullptr, false},
    {"olajhomerseklet_ref", RefReader::OilTemperature, nullptr, nullptr, false},
    {"alapelogyujtas_ref", RefReader::MinMax, "ALAPELOGYUJTAS_MIN", "ALAPELOGYUJTAS_MAX", true},
    {"alapjarati_fordulatszam_ref", RefReader::MinMax, "ALAPJARATI_FORDULATSZAM_MIN", "ALAPJARATI_FORDULATSZAM_MAX", false},
    {"alapjarati_co_ref", RefReader::MinMax, "ALAPJARATI_CO_MIN", "ALAPJARATI_CO_MAX", false},
    {"emelt_uresjarati_fordulatszam_ref", RefReader::MinMax, "EMELT_URESJARATI_FORDULATSZAM_MIN",
     "EMELT_URESJARATI_FORDULATSZAM_MAX", false},
    {"emelt_uresjarati_co_ref", RefReader::MinMax, "EMELT_URESJARATI_CO_MIN", "EMELT_URESJARATI_CO_MAX", false},
    {"lambda_legviszony_ref", RefReader::MinMax, "LAMBDA_LEGVISZONY_MIN", "LAMBDA_LEGVISZONY_MAX", false},
};

constexpr RunRow kM[] = {
    {"olajhomerseklet", "MOTORHOMERSEKLET", "MOTORHOMERSEKLET_EID", false},
    {"alapjarati_fordulatszam", "ALAPJARATI_FORDULATSZAM", "ALAPJARATI_FORDULATSZAM_EID", false},
    {"alapelogyujtas", "ALAPELOGYUJTAS", "ALAPELOGYUJTAS_EID", true},
    {"alapjarati_co", "ALAPJARATI_CO", "ALAPJARATI_CO_EID", false},
    {"emelt_uresjarati_fordulatszam", "EMELT_URESJARATI_FORDULATSZAM", "EMELT_URESJARATI_FORDULATSZAM_EID", false},
    {"emelt_uresjarati_co", "EMELT_URESJARATI_CO", "EMELT_URESJARATI_CO_EID", false},
    {"lambda_legviszony", "LAMBDA_LEGVISZONY", "LAMBDA_LEGVISZONY_EID", false},
    {"kondicionalasi_ido", "KONDICIONALASI_IDO", "KONDICIONALASI_IDO_EID", false},
    {"kondicionalasi_fordulatszam", "KONDICIONALASI_FORDULATSZAM", "KONDICIONALASI_FORDULATSZAM_EID", false},
};

constexpr EvaluatedKind kA3 = {"A32Map", kNames, "Az gépjármű tanusítvány nem kaphat A3-es tanúsítványt!",
                               "a3_szubjektiv", "a3_referencia", "a3_meres", kS, kR, kM};

}  // namespace a32map

void ImportA3Section(const xercesc::DOMNodeList* kinds, QelMuszMap& map) {
  ImportA3Section(kinds, map, ModelKinds(map));
}

void ImportA3Section(const xercesc::DOMNodeList* kinds, QelMuszMap& map, const KindQuery& query) {
  ImportEvaluatedKind(kinds, map, a32map::kA3, query);
}
