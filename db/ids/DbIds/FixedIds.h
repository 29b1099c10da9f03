// The fixed identifiers the programs compare against and write: the rows of the code tables whose
// meaning the code knows, each under its database and table as the schema compiler names them
// (dbs::<database>::<TABLE>). Where a column's rows have no table of their own in the schema, they
// stand under the table whose column holds them. Code(n) makes the identifier of any row n.
#pragma once

#include <cstddef>
#include <string>

namespace ids {

// "00000000000000000000012" for 12: a code table's row id, 23 digits.
inline std::string Code(int n) {
  const std::string digits = std::to_string(n);
  return std::string(digits.size() < 23 ? 23 - digits.size() : 0, '0') + digits;
}

// Whether `id` is one of the ids of `set`.
template <std::size_t N>
bool IsOneOf(const std::string& id, const char* const (&set)[N]) {
  for (const char* one : set)
    if (id == one) return true;
  return false;
}

namespace noxkalap {

// Employee types (DGT_ID).
namespace DOLGOZO_TIPUS {
inline constexpr char kIssuer[] = "00000000000000000000001";  // the certificate issuer
inline constexpr char kClerk[] = "00000000000000000000002";
}  // namespace DOLGOZO_TIPUS

// Withdrawal types (DMT_ID): type 1 has lists of its own, every other type shares one pair.
namespace DOLGOZO_MV_TIPUS {
inline constexpr char kType1[] = "00000000000000000000001";
}  // namespace DOLGOZO_MV_TIPUS

// Contact types (ELT_ID) that reach an invoice's header.
namespace ELER_TIPUS {
inline constexpr char kPhone[] = "00000000000000000000001";
inline constexpr char kFax[] = "00000000000000000000003";
inline constexpr char kEmail[] = "00000000000000000000004";
inline constexpr char kWeb[] = "00000000000000000000005";
}  // namespace ELER_TIPUS

// Partner types (PAT_ID): the site and the inspection station.
namespace PARTNER {
inline constexpr char kSiteType[] = "00000000000000000000001";
inline constexpr char kStationType[] = "00000000000000000000002";
}  // namespace PARTNER

// The settings row of the receipt printing (PRI_ID).
namespace PRINTINFO {
inline constexpr char kReceipt[] = "00000000000000000000001";
}  // namespace PRINTINFO

// The row of the coded schema version (INF_ID).
namespace INFORMATION {
inline constexpr char kSchemaVersion[] = "00000000000000000000001";
}  // namespace INFORMATION

// Payer types (UBFT_ID) of clients, invoices and owners.
namespace UGYFBEFIZTIP {
inline constexpr char kPrivate[] = "00000000000000000000001";
inline constexpr char kLegal[] = "00000000000000000000002";
inline constexpr char kState[] = "00000000000000000000003";
}  // namespace UGYFBEFIZTIP

}  // namespace noxkalap

namespace noxknaplo {

// Fuels (HA_ID), which the programs know by their codes: 01-03 and 08 are measured in the normal
// mode alone, 04 and 05 on gas alone, 06 and 07 in both modes (the model's fuel groups 3, 4, 5).
namespace HAJTOANYAG {
inline constexpr char kPetrol[] = "00000000000000000000001";
inline constexpr char kFuel02[] = "00000000000000000000002";
inline constexpr char kFuel03[] = "00000000000000000000003";
inline constexpr char kFuel04[] = "00000000000000000000004";
inline constexpr char kFuel05[] = "00000000000000000000005";
inline constexpr char kFuel06[] = "00000000000000000000006";
inline constexpr char kFuel07[] = "00000000000000000000007";
inline constexpr char kFuel08[] = "00000000000000000000008";
inline constexpr const char* kNormalOnly[] = {kPetrol, kFuel02, kFuel03, kFuel08};
inline constexpr const char* kGasOnly[] = {kFuel04, kFuel05};
inline constexpr const char* kNormalAndGas[] = {kFuel06, kFuel07};
// The fuels with a gas mode.
inline constexpr const char* kWithGas[] = {kFuel04, kFuel05, kFuel06, kFuel07};
}  // namespace HAJTOANYAG

// Environmental classes (KVO_ID): class 01 takes no lambda values, the classes 10 and 13 have an OBD.
namespace OSZTALY {
inline constexpr char kClass01[] = "00000000000000000000001";
inline constexpr char kClass10[] = "00000000000000000000010";
inline constexpr char kClass13[] = "00000000000000000000013";
inline constexpr const char* kObdClasses[] = {kClass10, kClass13};
}  // namespace OSZTALY

// Manners of use (SZH_ID): the validity rules take every manner above 02 as 02.
namespace SZOLG_HASZ {
inline constexpr char kUse02[] = "00000000000000000000002";
}  // namespace SZOLG_HASZ

// Classifications (BES_ID): 01 takes no idle HC value, 02 and 11 no engine-temperature check.
namespace BESOROLAS {
inline constexpr char kClassification01[] = "00000000000000000000001";
inline constexpr char kClassification02[] = "00000000000000000000002";
inline constexpr char kClassification11[] = "00000000000000000000011";
}  // namespace BESOROLAS

// Plaque colours (PLASZ_ID).
namespace PLAKETT_SZIN {
inline constexpr char kGreen[] = "00000000000000000000001";
inline constexpr char kYellow[] = "00000000000000000000002";
}  // namespace PLAKETT_SZIN

// Proof-sheet types (IGT_ID).
namespace IGAZOLOLAP_TIPUS {
inline constexpr char kPetrol[] = "00000000000000000000001";
inline constexpr char kDiesel[] = "00000000000000000000002";
}  // namespace IGAZOLOLAP_TIPUS

// Qualifications of a certificate (MIN_ID).
namespace MINOSITES {
inline constexpr char kPassed[] = "00000000000000000000001";
inline constexpr char kPassedWithRepair[] = "00000000000000000000002";
inline constexpr char kFailed[] = "00000000000000000000003";
}  // namespace MINOSITES

// Replacement marks of a certificate (POT_ID).
namespace POTLAS_TANUS {
inline constexpr char kProofSheet[] = "00000000000000000000001";
inline constexpr char kPlaque[] = "00000000000000000000002";
}  // namespace POTLAS_TANUS

// Log types (NAT_ID).
namespace NAPLO_TIPUS {
inline constexpr char kPetrol[] = "00000000000000000000001";
inline constexpr char kDiesel[] = "00000000000000000000002";
inline constexpr char kReplacement[] = "00000000000000000000003";
}  // namespace NAPLO_TIPUS

// Replacement reasons (PPO_ID): reason 01 is not offered by the replacement pages.
namespace PLA_POTLAS_OK {
inline constexpr char kNotOffered[] = "00000000000000000000001";
}  // namespace PLA_POTLAS_OK

// Log events (NES_ID).
namespace NAPLO_ESEMENY {
inline constexpr char kIssue[] = "00000000000000000000001";
inline constexpr char kSettlement[] = "00000000000000000000002";
}  // namespace NAPLO_ESEMENY

// Log states (NAA_ID).
namespace NAPLO {
inline constexpr char kOpen[] = "00000000000000000000001";
inline constexpr char kSettled[] = "00000000000000000000002";
}  // namespace NAPLO

// Visual-inspection items (SVT_ID) of the petrol (1-4) and the diesel (5-8) proof sheet.
namespace SZUBJ_VIZS_TIP {
inline constexpr char kPetrolEmissionControl[] = "00000000000000000000001";
inline constexpr char kPetrolGeneralState[] = "00000000000000000000002";
inline constexpr char kFillerNeckRestrictor[] = "00000000000000000000003";
inline constexpr char kPetrolMilLamp[] = "00000000000000000000004";
inline constexpr char kDieselEmissionControl[] = "00000000000000000000005";
inline constexpr char kDieselGeneralState[] = "00000000000000000000006";
inline constexpr char kFuelRackLinkage[] = "00000000000000000000007";
inline constexpr char kDieselMilLamp[] = "00000000000000000000008";
}  // namespace SZUBJ_VIZS_TIP

// Measurement types (MTIP_ID): 1-10 of the petrol sheet, 11-19 of the diesel sheet, and the
// measuring parameters a first registration records.
namespace MERES_TIPUS {
inline constexpr char kEngineTemperature[] = "00000000000000000000001";
inline constexpr char kIgnitionAdvance[] = "00000000000000000000002";
inline constexpr char kDwellAngle[] = "00000000000000000000003";
inline constexpr char kIdleSpeed[] = "00000000000000000000004";
inline constexpr char kIdleCo[] = "00000000000000000000005";
inline constexpr char kIdleHc[] = "00000000000000000000006";
inline constexpr char kRaisedIdleSpeed[] = "00000000000000000000007";
inline constexpr char kRaisedIdleCo[] = "00000000000000000000008";
inline constexpr char kLambda[] = "00000000000000000000009";
inline constexpr char kComputedLambda[] = "00000000000000000000010";
inline constexpr char kDieselEngineTemperature[] = "00000000000000000000011";
inline constexpr char kDieselIdleSpeed[] = "00000000000000000000012";
inline constexpr char kGovernedSpeed[] = "00000000000000000000013";
inline constexpr char kGovernedSpeedHold[] = "00000000000000000000014";
inline constexpr char kAccelerationTime[] = "00000000000000000000015";
inline constexpr char kOpacity[] = "00000000000000000000016";
inline constexpr char kInstrumentCharacteristic[] = "00000000000000000000017";
inline constexpr char kProbeMark[] = "00000000000000000000018";
inline constexpr char kFreeFlowDiameter[] = "00000000000000000000019";
inline constexpr char kLimitsNotEvaluated[] = "00000000000000000000026";
inline constexpr char kSpeedHold[] = "00000000000000000000027";
inline constexpr char kMeasuringMode[] = "00000000000000000000028";
inline constexpr char kProbeSize[] = "00000000000000000000029";
}  // namespace MERES_TIPUS

// Factory-data kinds (ADF_ID): the factory value; the other kind is the limit.
namespace GYARI_ADAT {
inline constexpr char kFactoryValue[] = "00000000000000000000001";
}  // namespace GYARI_ADAT

// A vehicle's engine design (MKK_ID) and classification (BES_ID) pairs that make a petrol vehicle
// a two-stroke one.
namespace GEPJARMU {
inline constexpr const char* kTwoStrokeClasses[][2] = {{"00000000000000000000007", "00000000000000000000005"},
                                                       {"00000000000000000000016", "00000000000000000000002"},
                                                       {"00000000000000000000020", "00000000000000000000001"},
                                                       {"00000000000000000000020", "00000000000000000000012"},
                                                       {"00000000000000000000020", "00000000000000000000015"}};
// A vehicle's fuel (HA_ID) and class (KVO_ID) pairs whose plaque colour the clerk chooses.
inline constexpr const char* kColourChosenByHand[][2] = {{"00000000000000000000005", "00000000000000000000008"},
                                                         {"00000000000000000000005", "00000000000000000000009"},
                                                         {"00000000000000000000008", "00000000000000000000009"}};
}  // namespace GEPJARMU

// Instrument kinds (MUF_ID).
namespace MUSZER_FAJ {
inline constexpr char kGasAnalyser[] = "00000000000000000000001";
inline constexpr char kSmokeMeter[] = "00000000000000000000002";
inline constexpr char kCombined[] = "00000000000000000000003";
}  // namespace MUSZER_FAJ

// An invoice's state (SZA_ID): live, a storno that cancels another, cancelled; and the only
// payment mode (FM_ID) and invoice type (SZT_ID) written.
namespace SZAMLA_FEJ {
inline constexpr char kStateLive[] = "00000000000000000000002";
inline constexpr char kStateStorno[] = "00000000000000000000004";
inline constexpr char kStateCancelled[] = "00000000000000000000005";
inline constexpr char kPaymentMode[] = "00000000000000000000001";
inline constexpr char kInvoiceType[] = "00000000000000000000001";
}  // namespace SZAMLA_FEJ

}  // namespace noxknaplo

namespace noxkrakt {

// Movement types (MTI_ID).
namespace MOZG_TIP {
inline constexpr char kPutIn[] = "00000000000000000000001";
inline constexpr char kTakeOut[] = "00000000000000000000002";
}  // namespace MOZG_TIP

// Stores (RAK_ID): the state of a stock piece.
namespace RAKTAR {
inline constexpr char kLost[] = "00000000000000000000002";
inline constexpr char kIssuable[] = "00000000000000000000004";
inline constexpr char kIssued[] = "00000000000000000000005";
inline constexpr char kDamaged[] = "00000000000000000000006";
inline constexpr char kSpoiled[] = "00000000000000000000007";
inline constexpr char kSettled[] = "00000000000000000000008";
inline constexpr char kReturned[] = "00000000000000000000009";
}  // namespace RAKTAR

// Articles (CIK_ID): the proof sheets of the two types, the plaques of the two colours.
namespace CIKK {
inline constexpr char kPetrolSheet[] = "00000000000000000000001";
inline constexpr char kDieselSheet[] = "00000000000000000000002";
inline constexpr char kGreenPlaque[] = "00000000000000000000003";
inline constexpr char kYellowPlaque[] = "00000000000000000000004";
}  // namespace CIKK

// Price types of an article's price (CET_ID).
namespace CIKKAR {
inline constexpr char kPriceOrdinary[] = "00000000000000000000001";
inline constexpr char kPriceReplacement[] = "00000000000000000000002";
inline constexpr char kPriceOwnUse[] = "00000000000000000000003";  // charged to the own site
}  // namespace CIKKAR

}  // namespace noxkrakt

namespace noxkmuszer {

// Certificate kinds (TAF_ID), with the codes the exchange names them by.
namespace TAN_FAJTA {
inline constexpr char kA1[] = "00000000000000000000001";
inline constexpr char kA2[] = "00000000000000000000002";
inline constexpr char kA3[] = "00000000000000000000003";
inline constexpr char kA4[] = "00000000000000000000004";
inline constexpr char kB1[] = "00000000000000000000005";
inline constexpr char kIB[] = "00000000000000000000006";  // proof-sheet replacement, petrol
inline constexpr char kID[] = "00000000000000000000007";  // proof-sheet replacement, diesel
inline constexpr char kPB[] = "00000000000000000000008";  // plaque replacement, petrol
inline constexpr char kPD[] = "00000000000000000000009";  // plaque replacement, diesel
inline constexpr char kEB[] = "00000000000000000000010";  // first registration, petrol
inline constexpr char kED[] = "00000000000000000000011";  // first registration, diesel
inline constexpr char kAL[] = "00000000000000000000012";  // the lambda calculation
inline constexpr char k2U[] = "00000000000000000000013";  // two-stroke
inline constexpr char kE3[] = "00000000000000000000014";
inline constexpr char kE4[] = "00000000000000000000015";
inline constexpr char kE1[] = "00000000000000000000016";
}  // namespace TAN_FAJTA

// Measurement-type groups (MTCS_ID): the grids of the instrument certificate and of the
// replacement and first-registration kinds.
namespace MERES_TIPUS_CSOPORT {
inline constexpr char kBase[] = "00000000000000000000001";
inline constexpr char kObd[] = "00000000000000000000002";
inline constexpr char kLambda[] = "00000000000000000000003";
inline constexpr char kFaultMemory[] = "00000000000000000000004";
inline constexpr char kSheetReplacement[] = "00000000000000000000005";
inline constexpr char kPlaqueReplacement[] = "00000000000000000000006";
inline constexpr char kFirstRegistration[] = "00000000000000000000007";
inline constexpr char kTwoStroke[] = "00000000000000000000010";
inline constexpr char kFirstRegistrationParameters[] = "00000000000000000000011";
}  // namespace MERES_TIPUS_CSOPORT

// Grid columns (MO_ID): the factory and the regulation limit, and the normal and the gas run's value
// and evaluation.
namespace MUSZERTAN_OSZLOPOK {
inline constexpr char kFactoryLimit[] = "00000000000000000000001";
inline constexpr char kRegulationLimit[] = "00000000000000000000002";
inline constexpr char kNormalValue[] = "00000000000000000000003";
inline constexpr char kGasValue[] = "00000000000000000000004";
inline constexpr char kNormalEvaluation[] = "00000000000000000000005";
inline constexpr char kGasEvaluation[] = "00000000000000000000008";
}  // namespace MUSZERTAN_OSZLOPOK

// Cell types (MCT_ID): limit cells of a minimum, a maximum or both (an interval); a value cell; a
// cell whose values are collected by field type; one outside the limit evaluation; a value cell
// without a field-type rule; a cell that shows one of the model's fields.
namespace MUSZERTAN_CELLAK {
inline constexpr char kMinCell[] = "00000000000000000000001";
inline constexpr char kMaxCell[] = "00000000000000000000002";
inline constexpr char kIntervalCell[] = "00000000000000000000003";
inline constexpr char kValueCell[] = "00000000000000000000004";
inline constexpr char kListCell[] = "00000000000000000000005";
inline constexpr char kUnevaluatedCell[] = "00000000000000000000006";
inline constexpr char kPlainValueCell[] = "00000000000000000000007";
inline constexpr char kFieldCell[] = "00000000000000000000008";
}  // namespace MUSZERTAN_CELLAK

// Field types of a cell (MMT_ID): an interval's bounds and a value.
namespace MUSZ_CELLA_MEZOK {
inline constexpr char kMinField[] = "00000000000000000000001";
inline constexpr char kMaxField[] = "00000000000000000000002";
inline constexpr char kValueField[] = "00000000000000000000003";
}  // namespace MUSZ_CELLA_MEZOK

// Results of one subjective check (SZUE_ID) as the exchange writes them.
namespace SZUBJ_EREDMENY {
inline constexpr char kPassed[] = "00000000000000000000001";
inline constexpr char kFailed[] = "00000000000000000000003";
inline constexpr char kOther[] = "00000000000000000000004";
}  // namespace SZUBJ_EREDMENY

// Overall results of the visual inspection (SZUV_ID).
namespace SZUBJ_VEGEREDMENY {
inline constexpr char kPassed[] = "00000000000000000000001";
inline constexpr char kFailed[] = "00000000000000000000003";
}  // namespace SZUBJ_VEGEREDMENY

// Evaluations of measured values and checks (the _EID fields).
namespace ERTEKELES {
inline constexpr char kPassed[] = "00000000000000000000001";
inline constexpr char kFailed[] = "00000000000000000000003";
}  // namespace ERTEKELES

// Overall results a test closes with (V_ID).
namespace VEGEREDMENY {
inline constexpr char kPassed[] = "00000000000000000000001";
inline constexpr char kPassedWithRepair[] = "00000000000000000000002";
inline constexpr char kFailed[] = "00000000000000000000003";
}  // namespace VEGEREDMENY

// Classes by smoke.
namespace FUSTOLES_BESOROLAS {
inline constexpr char kBefore1980[] = "00000000000000000000001";
inline constexpr char kEuro1NaturallyAspirated[] = "00000000000000000000002";
inline constexpr char kEuro1Turbo[] = "00000000000000000000003";
inline constexpr char kEuro2[] = "00000000000000000000004";
inline constexpr char kEuro3[] = "00000000000000000000005";
}  // namespace FUSTOLES_BESOROLAS

// Special speed handling.
namespace SPEC_FORD {
inline constexpr char kNormal[] = "00000000000000000000001";
inline constexpr char kAutomatic[] = "00000000000000000000002";
inline constexpr char kBefore1980[] = "00000000000000000000003";
}  // namespace SPEC_FORD

// The two ignition-timing tables: the mode of the measurement, and the timing before or after the
// top dead centre.
namespace ALAPELOGYUJTAS_ERTEK {
inline constexpr char kWithVacuum[] = "00000000000000000000001";
inline constexpr char kWithoutVacuum[] = "00000000000000000000002";
inline constexpr char kNotMeasurable[] = "00000000000000000000003";
}  // namespace ALAPELOGYUJTAS_ERTEK

namespace ALAPELOGYUJTAS_FHP {
inline constexpr char kBefore[] = "00000000000000000000001";
inline constexpr char kAfter[] = "00000000000000000000002";
inline constexpr char kNotMeasurable[] = "00000000000000000000003";
}  // namespace ALAPELOGYUJTAS_FHP

// The probe and signal a lambda test measures by.
namespace LAMBDA_MERESI_MOD {
inline constexpr char kWideBandCurrent[] = "00000000000000000000001";
inline constexpr char kWideBandLambda[] = "00000000000000000000002";
inline constexpr char kNarrowBandStep[] = "00000000000000000000003";
inline constexpr char kWideBandVoltage[] = "00000000000000000000004";
}  // namespace LAMBDA_MERESI_MOD

}  // namespace noxkmuszer

}  // namespace ids
