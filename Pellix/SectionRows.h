// The rows the kinds' tables share, each written once under its element's name: a kind's table
// lists the rows it reads, in its own order, and writes out only the rows no other kind has.
#pragma once

#include "SectionImport.h"

namespace section::subj {

// Compile-time rows that tie an XML element of a certificate section to the map field or fields
// its value goes into. The rows fall into three groups, for subjective findings, reference limits
// and measured runs, each in its own namespace, so that one name such as kondicionalasi_ido can
// stand for both the limit and the measurement. A kind's table copies the rows it needs, and
// EvaluatedKind holds only spans over such tables, so the arrays must outlive it. The element text
// has to match the document's tag and the field text the map's field, as nothing here checks
// either at compile time.
inline constexpr SubjRow egyeb_hiba{"egyeb_hiba", "SZUB_EGYEB"};
inline constexpr SubjRow egyeb_erzekelok{"egyeb_erzekelok", "SZUB_EGYEB_ERZEKELOK"};
inline constexpr SubjRow hutovizszivargas{"hutovizszivargas", "SZUB_HUTOVIZ"};
inline constexpr SubjRow kartergaz_visszavezetes{"kartergaz_visszavezetes", "SZUB_KARTERGAZ_VISSZAVEZETES"};
inline constexpr SubjRow katalizator_sertetlen{"katalizator_sertetlen", "SZUB_KATALIZATOR_SERTETLEN"};
inline constexpr SubjRow kipufogo_tomitettseg{"kipufogo_tomitettseg", "SZUB_KIPUFOGO_TOMITETTSEG"};
inline constexpr SubjRow kipufogo_visszavezeto{"kipufogo_visszavezeto", "SZUB_KIPUFOGO_VISSZAVEZETO"};
inline constexpr SubjRow legkondicionalo_tomor{"legkondicionalo_tomor", "SZUB_LEGKONDICIONALO"};
inline constexpr SubjRow legszuro_megfelelo{"legszuro_megfelelo", "SZUB_LEGSZURO"};
inline constexpr SubjRow olajszivargas{"olajszivargas", "SZUB_OLAJSZIVARGAS"};
inline constexpr SubjRow szekunder_levego_rendszer{"szekunder_levego_rendszer", "SZUB_SZEKUNDER_LEVEGO_RENDSZER"};
// Not part of kPetrol, so a kind that reads this element has to list the row itself, for instance
// among the rows it passes as sMore.
inline constexpr SubjRow toltonyilas_szukito_beepitve{"toltonyilas_szukito_beepitve", "SZUB_TUZ_SZUK_BEEPITVE"};
inline constexpr SubjRow mil_lampa_rendben{"mil_lampa_rendben", "SZUB_MIL_LAMPA"};

// The subjective rows the A1, A2 and A3 kinds read first, in this order.
inline constexpr SubjRow kPetrol[] = {egyeb_hiba,
                                      egyeb_erzekelok,
                                      hutovizszivargas,
                                      kartergaz_visszavezetes,
                                      katalizator_sertetlen,
                                      kipufogo_tomitettseg,
                                      kipufogo_visszavezeto,
                                      legkondicionalo_tomor,
                                      legszuro_megfelelo,
                                      olajszivargas,
                                      szekunder_levego_rendszer};

}  // namespace section::subj

namespace section::ref {

// A Value row reads a single number, so its field stands in the minField slot and maxField stays
// null.
inline constexpr RefRow kondicionalasi_ido{"kondicionalasi_ido_ref", RefReader::Value, "KONDICIONALASI_IDO_MIN",
                                           nullptr, false};
inline constexpr RefRow kondicionalasi_fordulatszam{"kondicionalasi_fordulatszam_ref", RefReader::Value,
                                                    "KONDICIONALASI_FORDULATSZAM_MIN", nullptr, false};
// Both field names are null because the OilTemperature reader is chosen by the enum value alone;
// this row has no field to pass on.
inline constexpr RefRow olajhomerseklet{"olajhomerseklet_ref", RefReader::OilTemperature, nullptr, nullptr, false};
// A MinMax row fills two fields from one element, so both names must be given, the lower limit
// first. Swapping them would still compile, as both are plain strings.
inline constexpr RefRow alapjarati_fordulatszam{"alapjarati_fordulatszam_ref", RefReader::MinMax,
                                                "ALAPJARATI_FORDULATSZAM_MIN", "ALAPJARATI_FORDULATSZAM_MAX", false};
// The only reference row here with the ignition flag set. The run row of the same name carries the
// flag too, so the limits and the measured value are marked alike.
inline constexpr RefRow alapelogyujtas{"alapelogyujtas_ref", RefReader::MinMax, "ALAPELOGYUJTAS_MIN",
                                       "ALAPELOGYUJTAS_MAX", true};
inline constexpr RefRow zarasszog{"zarasszog_ref", RefReader::MinMax, "ZARASSZOG_MIN", "ZARASSZOG_MAX", false};
inline constexpr RefRow alapjarati_co{"alapjarati_co_ref", RefReader::MinMax, "ALAPJARATI_CO_MIN", "ALAPJARATI_CO_MAX",
                                      false};
// An upper limit with no lower one. The name still goes into the minField slot, because that is
// where a Value row keeps its one field.
inline constexpr RefRow alapjarati_ch_max{"alapjarati_ch_max_ref", RefReader::Value, "ALAPJARATI_CH_MAX", nullptr,
                                          false};
inline constexpr RefRow emelt_uresjarati_fordulatszam{"emelt_uresjarati_fordulatszam_ref", RefReader::MinMax,
                                                      "EMELT_URESJARATI_FORDULATSZAM_MIN",
                                                      "EMELT_URESJARATI_FORDULATSZAM_MAX", false};
inline constexpr RefRow emelt_uresjarati_co{"emelt_uresjarati_co_ref", RefReader::MinMax, "EMELT_URESJARATI_CO_MIN",
                                            "EMELT_URESJARATI_CO_MAX", false};
inline constexpr RefRow lambda_legviszony{"lambda_legviszony_ref", RefReader::MinMax, "LAMBDA_LEGVISZONY_MIN",
                                          "LAMBDA_LEGVISZONY_MAX", false};

}  // namespace section::ref

namespace section::run {

// A measured value with its evaluation field `<value>_EID`.
struct Evaluated : RunRow {
  // The same value read alone, with no evaluation.
  constexpr RunRow ValueOnly() const { return {element, valueField, nullptr, false}; }
};

// The inner braces fill the RunRow base. Evaluated adds no data of its own, so copying it into a
// RunRow table loses nothing. For this row ValueOnly() gives {"kondicionalasi_ido",
// "KONDICIONALASI_IDO", nullptr, false}, where the null evaluation field marks a value read alone.
inline constexpr Evaluated kondicionalasi_ido{
    {"kondicionalasi_ido", "KONDICIONALASI_IDO", "KONDICIONALASI_IDO_EID", false}};
inline constexpr Evaluated kondicionalasi_fordulatszam{
    {"kondicionalasi_fordulatszam", "KONDICIONALASI_FORDULATSZAM", "KONDICIONALASI_FORDULATSZAM_EID", false}};
// Here the element and the field do not share a name: the value of olajhomerseklet is stored as
// MOTORHOMERSEKLET, and its evaluation follows the field's name, not the element's.
inline constexpr Evaluated olajhomerseklet{{"olajhomerseklet", "MOTORHOMERSEKLET", "MOTORHOMERSEKLET_EID", false}};
inline constexpr Evaluated alapjarati_fordulatszam{
    {"alapjarati_fordulatszam", "ALAPJARATI_FORDULATSZAM", "ALAPJARATI_FORDULATSZAM_EID", false}};
inline constexpr Evaluated alapelogyujtas{{"alapelogyujtas", "ALAPELOGYUJTAS", "ALAPELOGYUJTAS_EID", true}};
inline constexpr Evaluated zarasszog{{"zarasszog", "ZARASSZOG", "ZARASSZOG_EID", false}};
inline constexpr Evaluated alapjarati_co{{"alapjarati_co", "ALAPJARATI_CO", "ALAPJARATI_CO_EID", false}};
// The measured element has no "_max" in its name, unlike its reference row alapjarati_ch_max, so
// the two cannot be paired by adding "_ref" to this one.
inline constexpr Evaluated alapjarati_ch{{"alapjarati_ch", "ALAPJARATI_CH", "ALAPJARATI_CH_EID", false}};
inline constexpr Evaluated emelt_uresjarati_fordulatszam{
    {"emelt_uresjarati_fordulatszam", "EMELT_URESJARATI_FORDULATSZAM", "EMELT_URESJARATI_FORDULATSZAM_EID", false}};
inline constexpr Evaluated emelt_uresjarati_co{
    {"emelt_uresjarati_co", "EMELT_URESJARATI_CO", "EMELT_URESJARATI_CO_EID", false}};
inline constexpr Evaluated lambda_legviszony{
    {"lambda_legviszony", "LAMBDA_LEGVISZONY", "LAMBDA_LEGVISZONY_EID", false}};

}  // namespace section::run
