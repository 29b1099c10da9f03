// The A1 kind (also the two-stroke A1) by its tables.
#include "A12Map.h"

using namespace section;

namespace a12map {

constexpr const char* kNames[] = {"A1", "A1 (kétütemű)"};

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
};

constexpr RefRow kR[] = {
    {"olajhomerseklet_ref", RefReader::OilTemperature, nullptr, nullptr, false},
    {"alapjarati_fordulatszam_ref", RefReader::MinMax, "ALAPJARATI_FORDULATSZAM_MIN", "ALAPJARATI_FORDULATSZAM_MAX", false},
    {"alapelogyujtas_ref", RefReader::MinMax, "ALAPELOGYUJTAS_MIN", "ALAPELOGYUJTAS_MAX", true},
    {"zarasszog_ref", RefReader::MinMax, "ZARASSZOG_MIN", "ZARASSZOG_MAX", false},
    {"alapjarati_co_ref", RefReader::MinMax, "ALAPJARATI_CO_MIN", "ALAPJARATI_CO_MAX", false},
    {"alapjarati_ch_max_ref", RefReader::Value, "ALAPJARATI_CH_MAX", nullptr, false},
    {"emelt_uresjarati_fordulatszam_ref", RefReader::MinMax, "EMELT_URESJARATI_FORDULATSZAM_MIN",
     "EMELT_URESJARATI_FORDULATSZAM_MAX", false},
    {"emelt_uresjarati_co_ref", RefReader::MinMax, "EMELT_URESJARATI_CO_MIN", "EMELT_URESJARATI_CO_MAX", false},
};

constexpr RunRow kM[] = {
    {"olajhomerseklet", "MOTORHOMERSEKLET", "MOTORHOMERSEKLET_EID", false},
    {"alapjarati_fordulatszam", "ALAPJARATI_FORDULATSZAM", "ALAPJARATI_FORDULATSZAM_EID", false},
    {"alapelogyujtas", "ALAPELOGYUJTAS", "ALAPELOGYUJTAS_EID", true},
    {"zarasszog", "ZARASSZOG", "ZARASSZOG_EID", false},
    {"alapjarati_co", "ALAPJARATI_CO", "ALAPJARATI_CO_EID", false},
    {"alapjarati_ch", "ALAPJARATI_CH", "ALAPJARATI_CH_EID", false},
    {"emelt_uresjarati_fordulatszam", "EMELT_URESJARATI_FORDULATSZAM", "EMELT_URESJARATI_FORDULATSZAM_EID", false},
    {"emelt_uresjarati_co", "EMELT_URESJARATI_CO", "EMELT_URESJARATI_CO_EID", false},
};

constexpr EvaluatedKind kA1 = {"A12Map", kNames, "Az gépjármű tanusítvány nem kaphat A1-es tanúsítványt!",
                               "a1_szubjektiv", "a1_referencia", "a1_meres", kS, kR, kM};

}  // namespace a12map

void ImportA1Section(const xercesc::DOMNodeList* kinds, QelMuszMap& map) {
  ImportA1Section(kinds, map, ModelKinds(map));
}

void ImportA1Section(const xercesc::DOMNodeList* kinds, QelMuszMap& map, const KindQuery& query) {
  ImportEvaluatedKind(kinds, map, a12map::kA1, query);
}
