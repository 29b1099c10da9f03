// The measurement message fill. Each section is a table transcribed slot by slot; the few steps
// that are not one slot of one rule (the probe tests, the fault list, the accelerations, the
// diagnostic port) are rules of their own within the tables, so the tables keep the order.
#include "XmlMessageFill.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <iterator>
#include <utility>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "DbIds/FixedIds.h"
#include "QelMuszMap2Xml.h"
#include "RecordText_p.h"
#include "QelTanusBase.h"
#include "XmlMessageRecord.h"

namespace xmlfill {

namespace {

using R = Rule;

// Fills the fixed text slots of a measurement message from a measurement source. Run walks this
// table first and then the table of every kind that applies, and RunStep turns each step into a
// lookup, a conversion and a write. Steps pass values on through work_, low_, high_ and flags_, so
// a table's order carries meaning: limits come before their mean, subjective checks before their
// summary. A slot for which no value is found keeps what it held. For Substring the numbers after
// the unused group are start, count and least length.
constexpr Step kCommon[] = {
    {0, R::Plain, "RENDSZAM"},
    {1, R::Substring, "GYARTASI_EV", 0, 2, 2, 1},
    {2, R::Plain, "ALVAZSZAM"},
    {3, R::EngineCode},
    {4, R::Plain, "JARMUFAJTA"},
    {5, R::Substring, "HAJTOANYAG_ID", 0, 22, 1, 1},
    {6, R::Plain, "MOTOR_TELJESITMENY"},
    {7, R::Plain, "GYARTMANY"},
    {8, R::Plain, "TIPUS"},
    {9, R::Plain, "KIVITEL"},
    {10, R::Plain, "HENGERURTARTALOM"},
    {11, R::Plain, "LEGNAGYOBB_OSSZES_TOMEG"},
    {12, R::Month, "ELSO_FORG_HELYEZES"},
    {13, R::Plain, "KORNYEZETVEDELMI_OSZTALY_KOD"},
    {14, R::Plain, "GYARTO_KOD"},
    {15, R::Plain, "TIPUS_KOD"},
    {16, R::Plain, "KIVITEL_KEVEREKKEPZES_KOD"},
    {17, R::Plain, "KM_ALLAS"},
    {18, R::UsageCode, "HASZNALAT_MODJA_ID"},
    {19, R::Plain, "TULAJ_JOGI_SZEMELY"},
    {20, R::Plain, "TULAJ_IRSZAM"},
    {21, R::Plain, "TULAJ_VAROS"},
    {22, R::Plain, "TARN_NEV"},
    {23, R::Plain, "TARN_CIM_IRSZAM"},
    {24, R::Plain, "TARN_CIM_TELEPULES"},
    {25, R::Plain, "TARN_CIM_KOZTER"},
    {26, R::Plain, "TARN_CIM_HAZSZAM"},
    {27, R::Plain, "TARN_KOD"},
    {28, R::FirstWord, "TANUSITVANYADO_NEV"},
    {29, R::SecondWord, "TANUSITVANYADO_NEV"},
    {30, R::Plain, "TANUSITVANYADO_AZON"},
    {32, R::Plain, "MUSZER_GYARTO"},
    {33, R::Plain, "MUSZER_GYARISZAM"},
    {34, R::Plain, "MUSZER_VERZIO"},
    {35, R::Substring, "MUSZER_JOVAHAGYASI_SZAM", 0, 0, 3, 4},
    {36, R::Plain, "MUSZER_CRC"},
    {37, R::Date, "MUSZER_HITELESITES_ERVENYES"},
    {38, R::Plain, "MUSZER_ALKALMAS"},
    {39, R::Substring, "SORSZAM", 0, 5, 255, 6},
    {40, R::Plain, "VIZSGALATI_NAPLOSZAM"},
    {41, R::Date, "DATUM"},
    {42, R::Time, "FELULVIZSG_KEZDET"},
    {43, R::Time, "MERES_KEZDET"},
    {44, R::Time, "FELULVIZSG_VEGE"},
    {45, R::KindDigit},
    {46, R::Plain, "LEJART_IGLAP_SORSZAM"},
    {47, R::Plain, "IGAZOLOLAP_SZAM"},
    {48, R::PlaqueColour, "PLAKETT_SZIN_ID"},
    {49, R::Date, "ERVENYESSEG_IDO"},
    {50, R::AdminFlag},
    {51, R::Plain, "VIZSGALATI_NAPLOSZAM"},
    {52, R::FuelLetter, "HAJTOANYAG_ID"},
};

// A mean step names no key because it uses the limits of the steps just before it: slot 62 takes
// those of 60 and 61, slot 67 those of 65 and 66. The last number of a Subjective step is its
// summary group: 1 or 2 for the two summary slots, 0 for neither. Summary at 90 also fills 91.
constexpr Step kA1[] = {
    {56, R::Limit, "MOTORHOMERSEKLET"},
    {57, R::Limit, "ALAPELOGYUJTAS_MIN"},
    {58, R::Limit, "ALAPELOGYUJTAS_MAX"},
    {59, R::ModeFlag, "ALAPELOGYUJTAS_MERESI_MOD_KOD"},
    {60, R::LimitLow, "ZARASSZOG_MIN"},
    {61, R::LimitHigh, "ZARASSZOG_MAX"},
    {62, R::MeanWhole},
    {63, R::Limit, "ALAPJARATI_FORDULATSZAM_MIN"},
    {64, R::Limit, "ALAPJARATI_FORDULATSZAM_MAX"},
    {65, R::LimitLow, "ALAPJARATI_CO_MIN"},
    {66, R::LimitHigh, "ALAPJARATI_CO_MAX"},
    {67, R::MeanDecimal},
    {69, R::LimitHigh, "ALAPJARATI_CH_MAX"},
    {70, R::IdleHcMean},
    {71, R::Limit, "EMELT_URESJARATI_FORDULATSZAM_MIN"},
    {72, R::Limit, "EMELT_URESJARATI_FORDULATSZAM_MAX"},
    {73, R::LimitLow, "EMELT_URESJARATI_CO_MIN"},
    {74, R::LimitHigh, "EMELT_URESJARATI_CO_MAX"},
    {75, R::MeanDecimal},
    {76, R::Plain, "ADATBAZIS"},
    {78, R::Subjective, "SZUB_KIPUFOGO_TOMITETTSEG", 2},
    {79, R::Subjective, "SZUB_KIPUFOGO_VISSZAVEZETO", 1},
    {80, R::Subjective, "SZUB_LEGSZURO", 0},
    {81, R::Subjective, "SZUB_SZEKUNDER_LEVEGO_RENDSZER", 1},
    {82, R::Subjective, "SZUB_KARTERGAZ_VISSZAVEZETES", 1},
    {83, R::Subjective, "SZUB_EGYEB_ERZEKELOK", 1},
    {84, R::Subjective, "SZUB_OLAJSZIVARGAS", 2},
    {85, R::Subjective, "SZUB_HUTOVIZ", 2},
    {86, R::Subjective, "SZUB_LEGKONDICIONALO", 2},
    {87, R::Subjective, "SZUB_EGYEB", 2},
    {90, R::Summary},
    {92, R::Variant, "MOTORHOMERSEKLET"},
    {93, R::Variant, "ALAPELOGYUJTAS"},
    {94, R::Variant, "ZARASSZOG"},
    {95, R::Variant, "ALAPJARATI_FORDULATSZAM"},
    {96, R::Variant, "ALAPJARATI_CO"},
    {97, R::Variant, "ALAPJARATI_CH"},
    {98, R::Variant, "EMELT_URESJARATI_FORDULATSZAM"},
    {99, R::Variant, "EMELT_URESJARATI_CO"},
    {101, R::Remarks},
};

// Close to kA1 but not interchangeable with it: the closing mean at 110 keeps the decimals of its
// limits until the end, and some checks count in another group, such as SZUB_EGYEB_ERZEKELOK in 2
// here and in 1 there. Summary at 138 also fills 139.
constexpr Step kA2[] = {
    {104, R::Limit, "MOTORHOMERSEKLET"},
    {105, R::Limit, "ALAPELOGYUJTAS_MIN"},
    {106, R::Limit, "ALAPELOGYUJTAS_MAX"},
    {107, R::ModeFlag, "ALAPELOGYUJTAS_MERESI_MOD_KOD"},
    {108, R::LimitLow, "ZARASSZOG_MIN"},
    {109, R::LimitHigh, "ZARASSZOG_MAX"},
    {110, R::MeanTruncated},
    {111, R::Limit, "ALAPJARATI_FORDULATSZAM_MIN"},
    {112, R::Limit, "ALAPJARATI_FORDULATSZAM_MAX"},
    {113, R::LimitLow, "ALAPJARATI_CO_MIN"},
    {114, R::LimitHigh, "ALAPJARATI_CO_MAX"},
    {115, R::MeanDecimal},
    {117, R::LimitHigh, "ALAPJARATI_CH_MAX"},
    {118, R::IdleHcMean},
    {119, R::Limit, "EMELT_URESJARATI_FORDULATSZAM_MIN"},
    {120, R::Limit, "EMELT_URESJARATI_FORDULATSZAM_MAX"},
    {121, R::LimitLow, "EMELT_URESJARATI_CO_MIN"},
    {122, R::LimitHigh, "EMELT_URESJARATI_CO_MAX"},
    {123, R::MeanDecimal},
    {124, R::Limit, "LAMBDA_LEGVISZONY_MIN"},
    {125, R::Plain, "ADATBAZIS"},
    {126, R::Subjective, "SZUB_KIPUFOGO_TOMITETTSEG", 2},
    {127, R::Subjective, "SZUB_KIPUFOGO_VISSZAVEZETO", 1},
    {128, R::Subjective, "SZUB_LEGSZURO", 0},
    {129, R::Subjective, "SZUB_SZEKUNDER_LEVEGO_RENDSZER", 1},
    {130, R::Subjective, "SZUB_KARTERGAZ_VISSZAVEZETES", 1},
    {131, R::Subjective, "SZUB_EGYEB_ERZEKELOK", 2},
    {132, R::Subjective, "SZUB_OLAJSZIVARGAS", 2},
    {133, R::Subjective, "SZUB_HUTOVIZ", 2},
    {134, R::Subjective, "SZUB_LEGKONDICIONALO", 2},
    {135, R::Subjective, "SZUB_EGYEB", 0},
    {136, R::Subjective, "SZUB_KATALIZATOR_SERTETLEN", 1},
    {137, R::Subjective, "SZUB_TUZ_SZUK_BEEPITVE", 0},
    {138, R::Summary},
    {140, R::Variant, "MOTORHOMERSEKLET"},
    {141, R::Variant, "ALAPELOGYUJTAS"},
    {142, R::Variant, "ZARASSZOG"},
    {143, R::Variant, "ALAPJARATI_FORDULATSZAM"},
    {144, R::Variant, "ALAPJARATI_CO"},
    {145, R::Variant, "ALAPJARATI_CH"},
    {146, R::Variant, "EMELT_URESJARATI_FORDULATSZAM"},
    {147, R::Variant, "EMELT_URESJARATI_CO"},
    {148, R::Variant, "EMELT_URESJARATI_CH"},
    {149, R::Variant, "EMELT_URESJARATI_CO2"},
    {150, R::Variant, "EMELT_URESJARATI_O2"},
    {151, R::Variant, "LAMBDA_LEGVISZONY"},
    {153, R::Remarks},
};

// The measured values do not follow the order of the limits here: the raised-idle ones come before
// the idle ones. Summary at 189 also fills 190.
constexpr Step kA3[] = {
    {156, R::Limit, "MOTORHOMERSEKLET"},
    {157, R::Limit, "ALAPELOGYUJTAS_MIN"},
    {158, R::Limit, "ALAPELOGYUJTAS_MAX"},
    {159, R::ModeFlag, "ALAPELOGYUJTAS_MERESI_MOD_KOD"},
    {160, R::Limit, "ALAPJARATI_FORDULATSZAM_MIN"},
    {161, R::Limit, "ALAPJARATI_FORDULATSZAM_MAX"},
    {162, R::LimitLow, "ALAPJARATI_CO_MIN"},
    {163, R::LimitHigh, "ALAPJARATI_CO_MAX"},
    {164, R::MeanDecimal},
    {165, R::Limit, "EMELT_URESJARATI_FORDULATSZAM_MIN"},
    {166, R::Limit, "EMELT_URESJARATI_FORDULATSZAM_MAX"},
    {167, R::LimitLow, "EMELT_URESJARATI_CO_MIN"},
    {168, R::LimitHigh, "EMELT_URESJARATI_CO_MAX"},
    {169, R::MeanDecimal},
    {170, R::Limit, "LAMBDA_LEGVISZONY_MIN"},
    {171, R::Limit, "LAMBDA_LEGVISZONY_MAX"},
    {172, R::Limit, "KONDICIONALASI_FORDULATSZAM_MIN"},
    {173, R::Limit, "KONDICIONALASI_IDO_MIN"},
    {174, R::Plain, "ADATBAZIS"},
    {175, R::Subjective, "SZUB_KIPUFOGO_TOMITETTSEG", 2},
    {176, R::Subjective, "SZUB_KIPUFOGO_VISSZAVEZETO", 1},
    {177, R::Subjective, "SZUB_LEGSZURO", 0},
    {178, R::Subjective, "SZUB_SZEKUNDER_LEVEGO_RENDSZER", 1},
    {179, R::Subjective, "SZUB_KARTERGAZ_VISSZAVEZETES", 1},
    {180, R::Subjective, "SZUB_EGYEB_ERZEKELOK", 1},
    {181, R::Subjective, "SZUB_OLAJSZIVARGAS", 2},
    {182, R::Subjective, "SZUB_HUTOVIZ", 2},
    {183, R::Subjective, "SZUB_LEGKONDICIONALO", 2},
    {184, R::Subjective, "SZUB_EGYEB", 2},
    {185, R::Subjective, "SZUB_KATALIZATOR_SERTETLEN", 1},
    {186, R::Subjective, "SZUB_LAMBDA_SZONDA", 1},
    {187, R::Subjective, "SZUB_MIL_LAMPA", 1},
    {188, R::Subjective, "SZUB_TUZ_SZUK_BEEPITVE", 2},
    {189, R::Summary},
    {191, R::Variant, "MOTORHOMERSEKLET"},
    {192, R::Variant, "EMELT_URESJARATI_FORDULATSZAM"},
    {193, R::Variant, "EMELT_URESJARATI_CO"},
    {194, R::Variant, "EMELT_URESJARATI_CH"},
    {195, R::Variant, "EMELT_URESJARATI_CO2"},
    {196, R::Variant, "EMELT_URESJARATI_O2"},
    {197, R::Variant, "LAMBDA_LEGVISZONY"},
    {198, R::Variant, "ALAPJARATI_FORDULATSZAM"},
    {199, R::Variant, "ALAPELOGYUJTAS"},
    {200, R::Variant, "ALAPJARATI_CO"},
    {202, R::Variant, "ALAPJARATI_LAMBDA"},
    {204, R::Remarks},
};

// Slot 260 has two steps. The diagnostic port is written first and the remarks later replace it,
// so the port stays visible when there are no remarks; moving the first step behind the remarks
// would reverse that. ProbeTests covers slots 263 to 282 and FaultList 284 to 293, which is why
// the numbers jump after them. No mean is formed in this section, so its limits are plain Limit
// steps.
constexpr Step kA4[] = {
    {260, R::DiagPort, "DIAG_PORT_BEEPITESI_HELY"},
    {208, R::Limit, "KONDICIONALASI_IDO_MIN"},
    {209, R::Limit, "KONDICIONALASI_FORDULATSZAM_MIN"},
    {210, R::Limit, "MOTORHOMERSEKLET"},
    {211, R::Limit, "ALAPJARATI_FORDULATSZAM_MIN"},
    {212, R::Limit, "ALAPJARATI_FORDULATSZAM_MAX"},
    {213, R::Limit, "EMELT_URESJARATI_FORDULATSZAM_MIN"},
    {214, R::Limit, "EMELT_URESJARATI_FORDULATSZAM_MAX"},
    {215, R::Limit, "EMELT_URESJARATI_CO_MAX"},
    {216, R::Limit, "LAMBDA_LEGVISZONY_MIN"},
    {217, R::Limit, "LAMBDA_LEGVISZONY_MAX"},
    {218, R::Limit, "TESZT_FORDULATSZAM_1_MIN"},
    {219, R::Limit, "TESZT_FORDULATSZAM_1_MAX"},
    {220, R::Variant, "LAMBDA_TIPUS"},
    {221, R::Limit, "SZONDA_FESZ_UGRAS_1_MIN"},
    {222, R::Limit, "SZAMITOTT_LAMBDA_1_MIN"},
    {223, R::Limit, "SZAMITOTT_LAMBDA_1_MAX"},
    {224, R::Limit, "JEL_SZONDA_ARAM_1_MIN"},
    {225, R::Limit, "JEL_SZONDA_ARAM_1_MAX"},
    {226, R::Limit, "SZONDA_FESZULTSEG_1_MIN"},
    {227, R::Limit, "SZONDA_FESZULTSEG_1_MAX"},
    {228, R::Plain, "ADATBAZIS"},
    {230, R::Subjective, "SZUB_KIPUFOGO_TOMITETTSEG", 0},
    {231, R::Subjective, "SZUB_KATALIZATOR_SERTETLEN", 1},
    {232, R::Subjective, "SZUB_KIPUFOGO_VISSZAVEZETO", 1},
    {233, R::Subjective, "SZUB_LEGSZURO", 0},
    {234, R::Subjective, "SZUB_SZEKUNDER_LEVEGO_RENDSZER", 1},
    {235, R::Subjective, "SZUB_KARTERGAZ_VISSZAVEZETES", 1},
    {236, R::Subjective, "SZUB_EGYEB_EMISSZIO", 1},
    {237, R::Subjective, "SZUB_OLAJSZIVARGAS", 2},
    {238, R::Subjective, "SZUB_HUTOVIZ", 2},
    {239, R::Subjective, "SZUB_LEGKONDICIONALO", 2},
    {240, R::Subjective, "SZUB_TUZ_SZUKITO_TANKSAPKA", 0},
    {241, R::Subjective, "SZUB_LAMBDA_SZONDAK", 1},
    {242, R::Subjective, "SZUB_OBD_CSATLAKOZO", 1},
    {243, R::Subjective, "SZUB_EGYEB_GYARI_BER", 2},
    {244, R::Subjective, "SZUB_MIL_LAMPA", 0},
    {245, R::Subjective, "SZUB_EGYEB", 2},
    {246, R::Summary},
    {248, R::VariantCodeA, "KOMMUNIKACIO_RENDBEN_ID"},
    {249, R::VariantCodeB, "MOTORHOMERSEKLET_RENDBEN_ID"},
    {250, R::VariantCodeA, "MOTORFORDULATSZAM_RENDBEN_ID"},
    {251, R::Variant, "MOTORHOMERSEKLET"},
    {252, R::Variant, "EMELT_URESJARATI_FORDULATSZAM"},
    {253, R::Variant, "EMELT_URESJARATI_LAMBDA_OBD"},
    {254, R::Variant, "EMELT_URESJARATI_CO"},
    {255, R::Variant, "EMELT_URESJARATI_CH"},
    {256, R::Variant, "EMELT_URESJARATI_CO2"},
    {257, R::Variant, "EMELT_URESJARATI_O2"},
    {258, R::Variant, "LAMBDA_LEGVISZONY"},
    {259, R::Variant, "ALAPJARATI_FORDULATSZAM"},
    {260, R::Remarks},
    {261, R::Variant, "OBD_VIZSGALHATO"},
    {262, R::Variant, "OBD_VIZSGALT"},
    {263, R::ProbeTests},
    {283, R::Variant, "HIBATAROLO_DB"},
    {284, R::FaultList},
    {294, R::VariantCodeA, "MIL_LAMPA_STAT_ID"},
    {295, R::VariantCodeA, "MIL_LAMPA_SZEMRE_ID"},
};

// Accelerations at 330 covers the sixteen slots up to 345, and Summary at 325 also fills 326.
constexpr Step kB1[] = {
    {298, R::Limit, "MOTORHOMERSEKLET"},
    {299, R::Limit, "ALAPJARAT_MIN"},
    {300, R::Limit, "ALAPJARAT_MAX"},
    {301, R::Limit, "LESZABALYOZAS_MIN"},
    {302, R::Limit, "LESZABALYOZAS_MAX"},
    {303, R::Limit, "FORDULATONTARTAS"},
    {304, R::Limit, "MERESI_MODUSZ"},
    {305, R::Limit, "SZONDA_MERET"},
    {306, R::Limit, "FENYELNYELES_MIN"},
    {307, R::Limit, "FENYELNYELES_MAX"},
    {308, R::Plain, "FUSTOLES_SZERINTI_BESOROLAS_KOD"},
    {309, R::Limit, "N_MAX_MERESI_IDO_MIN"},
    {310, R::Limit, "GYORSITASOK_SZAMA_MIN"},
    {311, R::Limit, "KONDICIONALASI_FORDULATSZAM_MIN"},
    {313, R::Plain, "ADATBAZIS"},
    {314, R::Subjective, "SZUB_KIPUFOGO_TOMITETTSEG", 2},
    {315, R::Subjective, "SZUB_KIPUFOGO_VISSZAVEZETO", 1},
    {316, R::Subjective, "SZUB_LEGSZURO", 0},
    {317, R::Subjective, "SZUB_KARTERGAZ_VISSZAVEZETES", 1},
    {318, R::Subjective, "SZUB_EGYEB_ERZEKELOK", 1},
    {319, R::Subjective, "SZUB_TOLTESZABALYZO", 0},
    {320, R::Subjective, "SZUB_MIL_LAMPA", 1},
    {321, R::Subjective, "SZUB_OLAJSZIVARGAS", 2},
    {322, R::Subjective, "SZUB_HUTOVIZ", 2},
    {323, R::Subjective, "SZUB_LEGKONDICIONALO", 2},
    {324, R::Subjective, "SZUB_EGYEB", 1},
    {325, R::Summary},
    {327, R::Variant, "MOTORHOMERSEKLET"},
    {328, R::Variant, "ALAPJARAT_0_MERES_ELOTT"},
    {329, R::Variant, "LESZABALYOZAS_0_MERES_ELOTT"},
    {330, R::Accelerations},
    {346, R::Variant, "VEGREHAJTOTT_GYORSITASOK_SZAMA"},
    {347, R::Variant, "JELLEMZO_FUSTOLES"},
    {348, R::Variant, "MINOSITES_ALAPJA_KOD"},
    {349, R::Remarks},
};

// Compares neighbours starting with the pair at `from` and `from` + 1, so a `from` of 1 leaves the
// first step out of the check. Equal slots fail as well as falling ones.
template <size_t N>
constexpr bool InSlotOrder(const Step (&steps)[N], size_t from = 0) {
  for (size_t i = from + 1; i < N; ++i)
    if (steps[i].slot <= steps[i - 1].slot) return false;
  return true;
}
// A step inserted at the wrong place or a slot used twice stops the build. kA4 starts at 1 because
// its first step belongs to slot 260 on purpose.
static_assert(InSlotOrder(kCommon) && InSlotOrder(kA1) && InSlotOrder(kA2) && InSlotOrder(kA3) && InSlotOrder(kA4, 1) &&
              InSlotOrder(kB1));
// Pins the last slot of each table, so a lost or added final row stops the build too.
static_assert(kCommon[std::size(kCommon) - 1].slot == 52 && kA1[std::size(kA1) - 1].slot == 101 &&
              kA2[std::size(kA2) - 1].slot == 153 && kA3[std::size(kA3) - 1].slot == 204 &&
              kA4[std::size(kA4) - 1].slot == 295 && kB1[std::size(kB1) - 1].slot == 349);

// Fuel letters by fuel id 1 to 8 and variant.
constexpr const char* kFuelLetters[8][3] = {{"B", "B", "B"}, {"D", "D", "D"}, {"B", "B", "B"}, {"P", "P", "P"},
                                            {"F", "F", "F"}, {"D", "D", "F"}, {"B", "B", "P"}, {"B", "B", "B"}};

// The order is the slot order within one probe test; ProbeTests appends the test number 1 to 4 to
// the key.
constexpr const char* kProbeKeys[5] = {"TESZT_FORDULATSZAM_", "SZONDA_FESZ_UGRAS_", "SZAMITOTT_LAMBDA_",
                                       "JEL_SZONDA_ARAM_", "SZONDA_FESZULTSEG_"};
// The order is the order of the four slot groups, one group per suffix.
constexpr const char* kAccelerationSuffixes[4] = {"_0", "_N2", "_N1", "_N"};
// The order is the slot order within a group.
constexpr const char* kAccelerationQuantities[4] = {"ALAPJARAT", "LESZABALYOZAS", "FENYELNYELES", "GYORSITASI_IDO"};

// The code id n when the text is one, else 0.
int IdNumber(std::string_view text) {
  // An id is 23 characters with zeros in the first 21 places, so the first other character may not
  // come before index 21. All zeros pass this test and end as 0 below.
  if (text.size() != 23 || text.find_first_not_of('0') < 21) return 0;
  const char tens = text[21], ones = text[22];
  if (!std::isdigit(static_cast<unsigned char>(tens)) || !std::isdigit(static_cast<unsigned char>(ones))) return 0;
  const int n = (tens - '0') * 10 + (ones - '0');
  // Twenty-one zeros and "13" give 13, while "17" at the end gives 0. Callers can therefore treat
  // 0 as "no known code".
  return n >= 1 && n <= 16 ? n : 0;
}

// Skips leading blanks and an optional sign; true for a minus.
bool TakeSign(std::string_view& text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  // Without a sign the text is left at its first character that is not a blank, ready for
  // from_chars, which itself skips no blanks and takes no plus sign.
  if (text.empty() || (text.front() != '+' && text.front() != '-')) return false;
  const bool negative = text.front() == '-';
  text.remove_prefix(1);
  return negative;
}

// The blank-separated word at the index (0 or 1), or empty.
std::string Word(const std::string& text, int index) {
  // Several blanks in a row separate like one: " AB  CD EF" gives "AB" for 0 and "CD" for 1, and
  // the third word is not reachable with these indexes.
  size_t pos = 0;
  for (int i = 0;; ++i) {
    pos = text.find_first_not_of(' ', pos);
    if (pos == std::string::npos) return {};
    const size_t end = text.find(' ', pos);
    if (i == index) return text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    // The text ended before the wanted word was reached.
    if (end == std::string::npos) return {};
    pos = end;
  }
}

}  // namespace

// Reads up to the first character that is no digit, so "12.7" gives 12. A text without a number
// and a number too large for the integer both give 0.
double ReadWhole(std::string_view text) {
  const bool negative = TakeSign(text);
  long long value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end == text.data()) return 0;
  return negative ? -double(value) : double(value);
}

// Knows the point but not the comma: "0.45" gives 0.45 and "0,45" gives 0, so a text with a comma
// must go through ToDecimalForm first. Out-of-range numbers give 0.
double ReadDecimal(std::string_view text) {
  const bool negative = TakeSign(text);
  // Only digits and a point start a number: no infinities or NaNs, no hexadecimal.
  if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '.')) return 0;
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  if (ec != std::errc() || end == text.data()) return 0;
  return negative ? -value : value;
}

std::string FormatNumber(double value) {
  // Negative zero compares equal to zero, so this assignment replaces it with the positive one.
  if (value == 0) value = 0;  // no "-0"
  char buffer[32];
  // Fifteen significant digits hide the binary remainder: the mean of 0.1 and 0.2 prints as
  // "0.15". Trailing zeros are not printed, so 50.0 becomes "50".
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15).ptr;
  return std::string(buffer, end);
}

// Works in place and answers whether a closing point was dropped: "3,5" becomes "3.5" with false,
// "12," becomes "12" with true.
bool ToDecimalForm(std::string& text) {
  for (char& c : text)
    if (c == ',') c = '.';
  if (text.empty() || text.back() != '.') return false;
  text.pop_back();
  return true;
}

// The capacity counts the closing zero. Slots with room for fewer than ten characters are handled
// as numbers, and the conversion changes the caller's text too, which LimitPick relies on. Longer
// texts are cut to the room left.
void WriteSlot(char* slot, unsigned capacity, std::string& text) {
  size_t room = capacity - 1;
  if (room < 10 && ToDecimalForm(text)) --room;
  // Checked after the conversion, which can empty a text such as ",". An empty text does not erase
  // an earlier value, and slot 260 depends on that.
  if (text.empty()) return;
  // The whole slot is cleared so that a shorter text leaves no tail of an earlier one and ends
  // with a zero.
  std::memset(slot, 0, capacity);
  std::memcpy(slot, text.data(), std::min(room, text.size()));
}

// Nothing is looked up or written before Run. Variant 1 reads measured values under "N_" keys and
// variant 2 under "G_" keys; with another number the Variant steps find nothing.
MessageFill::MessageFill(char* const* slots, MeasurementSource& source, int variant, QelMuszMap2Xml& sender)
    : slots_(slots), source_(source), variant_(variant), sender_(sender) {}

// The slot number selects both the buffer and its capacity, so the buffers in `slots` must be laid
// out as xmlrecord describes them. The text may come back in decimal form.
void MessageFill::Write(int slot, std::string& text) { WriteSlot(slots_[slot], xmlrecord::SlotCapacity(slot), text); }

// Copies first because WriteSlot edits its text, which a literal does not allow.
void MessageFill::Write(int slot, std::string_view text) {
  std::string copy(text);
  Write(slot, copy);
}

// False for a missing or too short value, so that a caller can try another key; nothing is written
// then.
bool MessageFill::PlainCopy(int slot, const char* key, size_t least) {
  if (!source_.GetValue(key, &work_) || work_.size() < least) return false;
  Write(slot, work_);
  return true;
}

// The "GY_" value wins and "F_" is asked for only when the first lookup fails. The result refers
// to work_ after Write, so for a narrow slot it already has points instead of commas and
// ReadDecimal can read it. The next lookup into work_ replaces it.
const std::string& MessageFill::LimitPick(int slot, const std::string& quantity) {
  if (source_.GetValue("GY_" + quantity, &work_) || source_.GetValue("F_" + quantity, &work_)) Write(slot, work_);
  return work_;
}

// Asks for the one prefix of the current variant; unlike LimitPick there is no second source to
// fall back on.
void MessageFill::VariantPick(int slot, const std::string& quantity) {
  work_.clear();
  if (variant_ == 1 && source_.GetValue("N_" + quantity, &work_))
    Write(slot, work_);
  else if (variant_ == 2 && source_.GetValue("G_" + quantity, &work_))
    Write(slot, work_);
}

// Uses a string of its own instead of work_ and writes no slot, for rules that must translate the
// value first.
std::string MessageFill::VariantValue(const std::string& quantity) {
  std::string value;
  if (variant_ == 1)
    source_.GetValue("N_" + quantity, &value);
  else if (variant_ == 2)
    source_.GetValue("G_" + quantity, &value);
  return value;
}

// Code 3 becomes "0" and code 1 becomes "1"; another code gives an empty text, which leaves the
// slot alone.
void MessageFill::SubjectiveCode(int slot, const char* key, int group) {
  // Without this a "0" left by an earlier step would clear the flag below when the check has no
  // result.
  work_.clear();
  std::string code;
  if (source_.GetSubjResultCode(key, code)) {
    const int id = IdNumber(code);
    work_ = id == 3 ? "0" : id == 1 ? "1" : "";
    Write(slot, work_);
  }
  // A single "0" clears the flag of the group for the rest of the section. Group 0 has a flag as
  // well, but Summary does not read it.
  if (work_ == "0") flags_[group] = false;
}

// The list has one fault per line, lines end in "\r\n" and the code stands before the first tab.
// Both the list and its count must be present, otherwise no slot is written.
void MessageFill::FaultList(int firstSlot) {
  const std::string list = VariantValue("HIBATAROLO_HIBAK");
  const std::string countText = VariantValue("HIBATAROLO_DB");
  if (list.empty() || countText.empty()) return;
  const double count = ReadWhole(countText);
  std::string rest = list;
  for (double i = 1; i <= count; ++i) {
    std::string entry = rest.substr(0, rest.find('\t'));
    const size_t lineEnd = rest.find("\r\n");
    // After the last line the rest becomes empty, so a count larger than the number of lines leads
    // to an empty entry.
    rest = lineEnd == std::string::npos ? std::string() : rest.substr(lineEnd + 2);
    // An empty entry (the list used up, or a line starting with a tab) ends the fill here.
    entry = entry.substr(1, 4);
    // The first character of the code is left out: "P0301" is written as "0301". Entries after the
    // tenth are still taken from the list but have no slot.
    if (i <= 10) Write(firstSlot + int(i) - 1, entry);
  }
}

// The forms differ in when decimals are lost. For 48.5 and 53.5, MeanWhole adds 48 and 53 and
// truncates 50.5 to 50, MeanTruncated truncates 51.0 to 51, and MeanDecimal keeps whatever
// fraction there is. An empty limit counts as 0, so "" and "3.5" give 1.75.
void MessageFill::Mean(int slot, Rule form, std::string_view low, std::string_view high) {
  double mean;
  if (form == Rule::MeanWhole)
    mean = std::trunc((ReadWhole(low) + ReadWhole(high)) * 0.5);
  else if (form == Rule::MeanTruncated)
    mean = std::trunc((ReadDecimal(low) + ReadDecimal(high)) * 0.5);
  else
    mean = (ReadDecimal(low) + ReadDecimal(high)) * 0.5;
  Write(slot, FormatNumber(mean));
}

// True for the certificate's own type and also for the first allowed kind, so two different kinds
// can hold for one certificate. k2U counts as kind 1.
bool MessageFill::IsKind(int n) const {
  const std::string id = ids::Code(n);
  return type_ == id || firstAllowed_ == id || (n == 1 && type_ == ids::noxkmuszer::TAN_FAJTA::k2U);
}

// Carries out one step. Most rules use work_ as scratch space, so its content means nothing to a
// later step; limits that are needed later go to low_ and high_.
void MessageFill::RunStep(const Step& s) {
  const int slot = s.slot;
  switch (s.rule) {
    case Rule::Plain: PlainCopy(slot, s.key); break;
    case Rule::Substring:
      if (source_.GetValue(s.key, &work_) && work_.size() >= s.least) {
        // A count of 255 means the rest of the text. GYARTASI_EV "2008" with start 2 and count 2
        // gives "08"; SORSZAM with start 5 loses its first five characters; start 22 picks the
        // last character of a 23-character id.
        work_ = work_.substr(s.from, s.count == 255 ? std::string::npos : s.count);
        Write(slot, work_);
      }
      break;
    case Rule::Date:
    case Rule::Month:
      if (source_.GetValue(s.key, &work_) && !work_.empty()) {
        // Takes the digits by position from a text laid out like "2009.03.17": Date gives "090317"
        // and Month gives "090301", with the day fixed to the first.
        std::string text = work_.substr(2, 2) + work_.substr(5, 2);
        text += s.rule == Rule::Date ? work_.substr(8, 2) : std::string("01");
        Write(slot, text);
      }
      break;
    case Rule::Time:
      if (source_.GetValue(s.key, &work_) && !work_.empty()) {
        QelTanusBase::DateTimeParts parts;
        QelTanusBase::SplitDateTime(work_, parts, false);
        // Joined without separators, since the slot takes the bare digits.
        std::string text = parts["HOUR"] + parts["MINUTE"] + parts["SECOND"];
        Write(slot, text);
      }
      break;
    case Rule::FirstWord:
    case Rule::SecondWord:
      if (source_.GetValue(s.key, &work_) && !work_.empty()) {
        std::string word = Word(work_, s.rule == Rule::FirstWord ? 0 : 1);
        Write(slot, word);
      }
      break;
    case Rule::EngineCode:
      // An empty MOTORKOD counts as missing, so MOTORSZAM then fills the slot.
      if (!PlainCopy(slot, "MOTORKOD", 1)) PlainCopy(slot, "MOTORSZAM");
      break;
    case Rule::UsageCode:
      // Every found value other than code 1 gives "0", an unreadable one included.
      if (source_.GetValue(s.key, &work_)) Write(slot, std::string_view(IdNumber(work_) == 1 ? "1" : "0"));
      break;
    case Rule::PlaqueColour:
      if (source_.GetValue(s.key, &work_)) {
        const int id = IdNumber(work_);
        // Another colour code gives an empty text, so the slot keeps its content.
        Write(slot, std::string_view(id == 1 ? "Z" : id == 2 ? "S" : ""));
      }
      break;
    // Kinds 1 to 4 have their own digit, kind 5 has "6", and "8" remains when no kind matches.
    case Rule::KindDigit: {
      const char* digit = "8";
      static constexpr std::pair<int, const char*> kDigits[] = {{1, "1"}, {2, "2"}, {3, "3"}, {4, "4"}, {5, "6"}};
      const bool thirteen = type_ == ids::noxkmuszer::TAN_FAJTA::k2U;
      // The lowest matching kind wins, whether it matches by type or by first allowed kind: type 4
      // with first allowed kind 2 gives "2", although Run then walks both kA2 and kA4.
      for (const auto& [kind, d] : kDigits) {
        if (type_ == ids::Code(kind) || (kind == 1 && thirteen) || firstAllowed_ == ids::Code(kind)) {
          digit = d;
          break;
        }
      }
      Write(slot, std::string_view(digit));
      break;
    }
    case Rule::AdminFlag: {
      const int id = IdNumber(type_);
      // Code 12 and a type that is no known code give "0".
      Write(slot, std::string_view((id >= 6 && id <= 11) || (id >= 13 && id <= 16) ? "1" : "0"));
      break;
    }
    case Rule::FuelLetter:
      if (source_.GetValue(s.key, &work_)) {
        const int id = IdNumber(work_);
        // The fuel id selects the row and the variant the column, and both are checked before they
        // index the table. Fuel 7 gives "B" for variants 0 and 1 and "P" for variant 2.
        if (id >= 1 && id <= 8 && variant_ >= 0 && variant_ <= 2)
          Write(slot, std::string_view(kFuelLetters[id - 1][variant_]));
      }
      break;
    case Rule::Limit: LimitPick(slot, s.key); break;
    // Held for the mean steps that follow, until the next LimitLow step replaces it.
    case Rule::LimitLow: low_ = LimitPick(slot, s.key); break;
    case Rule::LimitHigh: high_ = LimitPick(slot, s.key); break;
    case Rule::MeanWhole:
    case Rule::MeanTruncated:
    case Rule::MeanDecimal: Mean(slot, s.rule, low_, high_); break;
    case Rule::IdleHcMean: {
      // The factory HC minimum is the lower limit; it has no slot of its own.
      std::string minimum;
      // This value passes through no slot, so its comma must be turned into a point here;
      // otherwise "12,5" would be read as 12. Without a minimum the lower limit is 0, and a
      // maximum of 100 gives 50. The upper limit comes from the LimitHigh step just before.
      if (source_.GetValue("GY_ALAPJARATI_CH_MIN", &minimum)) ToDecimalForm(minimum);
      Mean(slot, Rule::MeanTruncated, minimum, high_);
      break;
    }
    case Rule::ModeFlag:
      // A present value other than exactly "1" gives "0"; an empty one leaves the slot alone.
      if (source_.GetValue(s.key, &work_) && !work_.empty()) Write(slot, std::string_view(work_ == "1" ? "1" : "0"));
      break;
    case Rule::Subjective: SubjectiveCode(slot, s.key, s.group); break;
    case Rule::Summary:
      // Must follow the last subjective check of its table, as those checks can still clear a
      // flag. It writes two slots, so the tables leave the next number free.
      Write(slot, std::string_view(flags_[1] ? "1" : "0"));
      Write(slot + 1, std::string_view(flags_[2] ? "1" : "0"));
      break;
    case Rule::Variant: VariantPick(slot, s.key); break;
    // A missing value gives "1" here, because its code number is 0 and not 3.
    case Rule::VariantCodeA: Write(slot, std::string_view(IdNumber(VariantValue(s.key)) == 3 ? "0" : "1")); break;
    case Rule::VariantCodeB: {
      const std::string value = VariantValue(s.key);
      // Differs from VariantCodeA for a missing value: the slot is left alone instead of receiving
      // "1".
      if (!value.empty()) Write(slot, std::string_view(IdNumber(value) == 3 ? "0" : "1"));
      break;
    }
    case Rule::Remarks: {
      std::string text;
      // When FillRemarks answers false the slot is not touched, which in kA4 leaves the diagnostic
      // port in slot 260.
      if (sender_.FillRemarks(source_, text, variant_)) Write(slot, text);
      break;
    }
    case Rule::DiagPort: PlainCopy(slot, s.key); break;
    case Rule::ProbeTests:
      // Five slots per test: from slot 263, test 2 at position 3 goes to 263 + 5 + 3 = 271 with
      // the key "JEL_SZONDA_ARAM_2". The last one is 282.
      for (int test = 1; test <= 4; ++test)
        for (int position = 0; position < 5; ++position)
          VariantPick(slot + 5 * (test - 1) + position, kProbeKeys[position] + std::to_string(test));
      break;
    case Rule::FaultList: FaultList(slot); break;
    case Rule::Accelerations:
      // Four slots per suffix: from slot 330, a = 1 and q = 2 go to 336 with the key
      // "FENYELNYELES_N2". The last one is 345.
      for (int a = 0; a < 4; ++a)
        for (int q = 0; q < 4; ++q)
          VariantPick(slot + 4 * a + q, std::string(kAccelerationQuantities[q]) + kAccelerationSuffixes[a]);
      break;
  }
}

// The limits and work_ are not reset between tables; this does no harm because every table with a
// mean step sets the limits it uses beforehand.
void MessageFill::Walk(const Step* steps, size_t count) {
  // Each kind section starts its subjective checks with both summary flags set.
  flags_[1] = flags_[2] = true;
  for (size_t i = 0; i < count; ++i) RunStep(steps[i]);
}

// Settles the type and the first allowed kind before the first step, since KindDigit, AdminFlag
// and IsKind depend on them.
void MessageFill::Run() {
  type_ = source_.GetTanusitvanyTipus();
  // Cleared so that a second Run cannot keep the kind of an earlier one when the lookup below
  // gives nothing.
  firstAllowed_.clear();
  std::string fuel, environmentalClass;
  if (source_.GetValue("HAJTOANYAG_ID", &fuel) && !fuel.empty() &&
      source_.GetValue("KORNYEZETVEDELMI_OSZTALY_ID", &environmentalClass) && !environmentalClass.empty()) {
    MeasurementSource::AllowedKinds kinds;
    // Zero means success. Of the kinds returned, the first in the container's order is used and
    // the others are ignored; a failure just leaves firstAllowed_ empty, and the type alone
    // decides.
    if (source_.GetAllowedCertificateKinds(fuel, environmentalClass, "N", kinds) == 0 && !kinds.empty()) {
      const auto& first = kinds.begin()->second;
      const auto id = first.find("TAF_ID");
      if (id != first.end()) firstAllowed_ = id->second;
    }
  }
  Walk(kCommon, std::size(kCommon));
  // Separate tests rather than a chain of else, because the type and the first allowed kind may
  // each select a section. The sections use separate slot ranges, such as 56 to 101 for kA1 and
  // 104 to 153 for kA2, so they do not overwrite each other.
  if (IsKind(1)) Walk(kA1, std::size(kA1));
  if (IsKind(2)) Walk(kA2, std::size(kA2));
  if (IsKind(3)) Walk(kA3, std::size(kA3));
  if (IsKind(4)) Walk(kA4, std::size(kA4));
  if (IsKind(5)) Walk(kB1, std::size(kB1));
}

}  // namespace xmlfill
