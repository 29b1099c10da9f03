// The fixed identifiers keep their texts: each is compared against what the stations store and
// the peers send, so a changed digit would quietly match nothing.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "DbIds/FixedIds.h"

namespace {

// One row of the table test below. The three pointers own nothing: name and text point at string
// literals and value at a constant of the ids namespace, so a row is cheap to copy into the
// vector. value is what the program uses, text is what the test demands of it, and name serves the
// failure message alone.
struct Fixed {
  const char* name;
  const char* value;
  const char* text;
};

// The argument is used twice: stringised for the trace and, behind ids::, as the constant itself.
// FIXED(noxkalap::PARTNER::kSiteType, ...) therefore traces as "noxkalap::PARTNER::kSiteType" and
// reads ids::noxkalap::PARTNER::kSiteType. A constant that is renamed or removed stops the test
// from compiling instead of dropping out of it. The braces fill Fixed by position, so the order of
// its members must stay name, value, text.
#define FIXED(name, text) \
  Fixed { #name, ids::name, text }

// The texts are written out by hand rather than built with ids::Code, so that a fault in Code
// cannot hide the same fault in a constant. A constant takes part once it has a row here; nothing
// notices one that was added to the header and left out.
TEST(FixedIds, EachKeepsItsTextAndIsTheCodeOfItsRow) {
  // A text identifies a row only together with its table: kIssuer, kPhone and kPetrol all have the
  // text that ends in 1. Even inside one namespace it may repeat, as kStateLive and the payment
  // and invoice constants of SZAMLA_FEJ number separate things. The numbers also have gaps, for
  // example ELER_TIPUS goes from 1 to 3 and MERES_TIPUS from 19 to 26, so a code must be looked up
  // and can't be counted from its neighbour.
  const std::vector<Fixed> rows = {
      FIXED(noxkalap::DOLGOZO_TIPUS::kIssuer, "00000000000000000000001"),
      FIXED(noxkalap::DOLGOZO_TIPUS::kClerk, "00000000000000000000002"),
      FIXED(noxkalap::DOLGOZO_MV_TIPUS::kType1, "00000000000000000000001"),
      FIXED(noxkalap::ELER_TIPUS::kPhone, "00000000000000000000001"),
      FIXED(noxkalap::ELER_TIPUS::kFax, "00000000000000000000003"),
      FIXED(noxkalap::ELER_TIPUS::kEmail, "00000000000000000000004"),
      FIXED(noxkalap::ELER_TIPUS::kWeb, "00000000000000000000005"),
      FIXED(noxkalap::PARTNER::kSiteType, "00000000000000000000001"),
      FIXED(noxkalap::PARTNER::kStationType, "00000000000000000000002"),
      FIXED(noxkalap::PRINTINFO::kReceipt, "00000000000000000000001"),
      FIXED(noxkalap::INFORMATION::kSchemaVersion, "00000000000000000000001"),
      FIXED(noxkalap::UGYFBEFIZTIP::kPrivate, "00000000000000000000001"),
      FIXED(noxkalap::UGYFBEFIZTIP::kLegal, "00000000000000000000002"),
      FIXED(noxkalap::UGYFBEFIZTIP::kState, "00000000000000000000003"),
      FIXED(noxknaplo::HAJTOANYAG::kPetrol, "00000000000000000000001"),
      FIXED(noxknaplo::HAJTOANYAG::kFuel02, "00000000000000000000002"),
      FIXED(noxknaplo::HAJTOANYAG::kFuel03, "00000000000000000000003"),
      FIXED(noxknaplo::HAJTOANYAG::kFuel04, "00000000000000000000004"),
      FIXED(noxknaplo::HAJTOANYAG::kFuel05, "00000000000000000000005"),
      FIXED(noxknaplo::HAJTOANYAG::kFuel06, "00000000000000000000006"),
      FIXED(noxknaplo::HAJTOANYAG::kFuel07, "00000000000000000000007"),
      FIXED(noxknaplo::HAJTOANYAG::kFuel08, "00000000000000000000008"),
      FIXED(noxknaplo::OSZTALY::kClass01, "00000000000000000000001"),
      FIXED(noxknaplo::OSZTALY::kClass10, "00000000000000000000010"),
      FIXED(noxknaplo::OSZTALY::kClass13, "00000000000000000000013"),
      FIXED(noxknaplo::SZOLG_HASZ::kUse02, "00000000000000000000002"),
      FIXED(noxknaplo::BESOROLAS::kClassification01, "00000000000000000000001"),
      FIXED(noxknaplo::BESOROLAS::kClassification02, "00000000000000000000002"),
      FIXED(noxknaplo::BESOROLAS::kClassification11, "00000000000000000000011"),
      FIXED(noxknaplo::PLAKETT_SZIN::kGreen, "00000000000000000000001"),
      FIXED(noxknaplo::PLAKETT_SZIN::kYellow, "00000000000000000000002"),
      FIXED(noxknaplo::IGAZOLOLAP_TIPUS::kPetrol, "00000000000000000000001"),
      FIXED(noxknaplo::IGAZOLOLAP_TIPUS::kDiesel, "00000000000000000000002"),
      FIXED(noxknaplo::MINOSITES::kPassed, "00000000000000000000001"),
      FIXED(noxknaplo::MINOSITES::kPassedWithRepair, "00000000000000000000002"),
      FIXED(noxknaplo::MINOSITES::kFailed, "00000000000000000000003"),
      FIXED(noxknaplo::POTLAS_TANUS::kProofSheet, "00000000000000000000001"),
      FIXED(noxknaplo::POTLAS_TANUS::kPlaque, "00000000000000000000002"),
      FIXED(noxknaplo::NAPLO_TIPUS::kPetrol, "00000000000000000000001"),
      FIXED(noxknaplo::NAPLO_TIPUS::kDiesel, "00000000000000000000002"),
      FIXED(noxknaplo::NAPLO_TIPUS::kReplacement, "00000000000000000000003"),
      FIXED(noxknaplo::PLA_POTLAS_OK::kNotOffered, "00000000000000000000001"),
      FIXED(noxknaplo::NAPLO_ESEMENY::kIssue, "00000000000000000000001"),
      FIXED(noxknaplo::NAPLO_ESEMENY::kSettlement, "00000000000000000000002"),
      FIXED(noxknaplo::NAPLO::kOpen, "00000000000000000000001"),
      FIXED(noxknaplo::NAPLO::kSettled, "00000000000000000000002"),
      FIXED(noxknaplo::SZUBJ_VIZS_TIP::kPetrolEmissionControl, "00000000000000000000001"),
      FIXED(noxknaplo::SZUBJ_VIZS_TIP::kPetrolGeneralState, "00000000000000000000002"),
      FIXED(noxknaplo::SZUBJ_VIZS_TIP::kFillerNeckRestrictor, "00000000000000000000003"),
      FIXED(noxknaplo::SZUBJ_VIZS_TIP::kPetrolMilLamp, "00000000000000000000004"),
      FIXED(noxknaplo::SZUBJ_VIZS_TIP::kDieselEmissionControl, "00000000000000000000005"),
      FIXED(noxknaplo::SZUBJ_VIZS_TIP::kDieselGeneralState, "00000000000000000000006"),
      FIXED(noxknaplo::SZUBJ_VIZS_TIP::kFuelRackLinkage, "00000000000000000000007"),
      FIXED(noxknaplo::SZUBJ_VIZS_TIP::kDieselMilLamp, "00000000000000000000008"),
      FIXED(noxknaplo::MERES_TIPUS::kEngineTemperature, "00000000000000000000001"),
      FIXED(noxknaplo::MERES_TIPUS::kIgnitionAdvance, "00000000000000000000002"),
      FIXED(noxknaplo::MERES_TIPUS::kDwellAngle, "00000000000000000000003"),
      FIXED(noxknaplo::MERES_TIPUS::kIdleSpeed, "00000000000000000000004"),
      FIXED(noxknaplo::MERES_TIPUS::kIdleCo, "00000000000000000000005"),
      FIXED(noxknaplo::MERES_TIPUS::kIdleHc, "00000000000000000000006"),
      FIXED(noxknaplo::MERES_TIPUS::kRaisedIdleSpeed, "00000000000000000000007"),
      FIXED(noxknaplo::MERES_TIPUS::kRaisedIdleCo, "00000000000000000000008"),
      FIXED(noxknaplo::MERES_TIPUS::kLambda, "00000000000000000000009"),
      FIXED(noxknaplo::MERES_TIPUS::kComputedLambda, "00000000000000000000010"),
      FIXED(noxknaplo::MERES_TIPUS::kDieselEngineTemperature, "00000000000000000000011"),
      FIXED(noxknaplo::MERES_TIPUS::kDieselIdleSpeed, "00000000000000000000012"),
      FIXED(noxknaplo::MERES_TIPUS::kGovernedSpeed, "00000000000000000000013"),
      FIXED(noxknaplo::MERES_TIPUS::kGovernedSpeedHold, "00000000000000000000014"),
      FIXED(noxknaplo::MERES_TIPUS::kAccelerationTime, "00000000000000000000015"),
      FIXED(noxknaplo::MERES_TIPUS::kOpacity, "00000000000000000000016"),
      FIXED(noxknaplo::MERES_TIPUS::kInstrumentCharacteristic, "00000000000000000000017"),
      FIXED(noxknaplo::MERES_TIPUS::kProbeMark, "00000000000000000000018"),
      FIXED(noxknaplo::MERES_TIPUS::kFreeFlowDiameter, "00000000000000000000019"),
      FIXED(noxknaplo::MERES_TIPUS::kLimitsNotEvaluated, "00000000000000000000026"),
      FIXED(noxknaplo::MERES_TIPUS::kSpeedHold, "00000000000000000000027"),
      FIXED(noxknaplo::MERES_TIPUS::kMeasuringMode, "00000000000000000000028"),
      FIXED(noxknaplo::MERES_TIPUS::kProbeSize, "00000000000000000000029"),
      FIXED(noxknaplo::GYARI_ADAT::kFactoryValue, "00000000000000000000001"),
      FIXED(noxknaplo::MUSZER_FAJ::kGasAnalyser, "00000000000000000000001"),
      FIXED(noxknaplo::MUSZER_FAJ::kSmokeMeter, "00000000000000000000002"),
      FIXED(noxknaplo::MUSZER_FAJ::kCombined, "00000000000000000000003"),
      FIXED(noxknaplo::SZAMLA_FEJ::kStateLive, "00000000000000000000002"),
      FIXED(noxknaplo::SZAMLA_FEJ::kStateStorno, "00000000000000000000004"),
      FIXED(noxknaplo::SZAMLA_FEJ::kStateCancelled, "00000000000000000000005"),
      FIXED(noxknaplo::SZAMLA_FEJ::kPaymentMode, "00000000000000000000001"),
      FIXED(noxknaplo::SZAMLA_FEJ::kInvoiceType, "00000000000000000000001"),
      FIXED(noxkrakt::MOZG_TIP::kPutIn, "00000000000000000000001"),
      FIXED(noxkrakt::MOZG_TIP::kTakeOut, "00000000000000000000002"),
      FIXED(noxkrakt::RAKTAR::kLost, "00000000000000000000002"),
      FIXED(noxkrakt::RAKTAR::kIssuable, "00000000000000000000004"),
      FIXED(noxkrakt::RAKTAR::kIssued, "00000000000000000000005"),
      FIXED(noxkrakt::RAKTAR::kDamaged, "00000000000000000000006"),
      FIXED(noxkrakt::RAKTAR::kSpoiled, "00000000000000000000007"),
      FIXED(noxkrakt::RAKTAR::kSettled, "00000000000000000000008"),
      FIXED(noxkrakt::RAKTAR::kReturned, "00000000000000000000009"),
      FIXED(noxkrakt::CIKK::kPetrolSheet, "00000000000000000000001"),
      FIXED(noxkrakt::CIKK::kDieselSheet, "00000000000000000000002"),
      FIXED(noxkrakt::CIKK::kGreenPlaque, "00000000000000000000003"),
      FIXED(noxkrakt::CIKK::kYellowPlaque, "00000000000000000000004"),
      FIXED(noxkrakt::CIKKAR::kPriceOrdinary, "00000000000000000000001"),
      FIXED(noxkrakt::CIKKAR::kPriceReplacement, "00000000000000000000002"),
      FIXED(noxkrakt::CIKKAR::kPriceOwnUse, "00000000000000000000003"),
      FIXED(noxkmuszer::TAN_FAJTA::kA1, "00000000000000000000001"),
      FIXED(noxkmuszer::TAN_FAJTA::kA2, "00000000000000000000002"),
      FIXED(noxkmuszer::TAN_FAJTA::kA3, "00000000000000000000003"),
      FIXED(noxkmuszer::TAN_FAJTA::kA4, "00000000000000000000004"),
      FIXED(noxkmuszer::TAN_FAJTA::kB1, "00000000000000000000005"),
      FIXED(noxkmuszer::TAN_FAJTA::kIB, "00000000000000000000006"),
      FIXED(noxkmuszer::TAN_FAJTA::kID, "00000000000000000000007"),
      FIXED(noxkmuszer::TAN_FAJTA::kPB, "00000000000000000000008"),
      FIXED(noxkmuszer::TAN_FAJTA::kPD, "00000000000000000000009"),
      FIXED(noxkmuszer::TAN_FAJTA::kEB, "00000000000000000000010"),
      FIXED(noxkmuszer::TAN_FAJTA::kED, "00000000000000000000011"),
      FIXED(noxkmuszer::TAN_FAJTA::kAL, "00000000000000000000012"),
      FIXED(noxkmuszer::TAN_FAJTA::k2U, "00000000000000000000013"),
      FIXED(noxkmuszer::TAN_FAJTA::kE3, "00000000000000000000014"),
      FIXED(noxkmuszer::TAN_FAJTA::kE4, "00000000000000000000015"),
      FIXED(noxkmuszer::TAN_FAJTA::kE1, "00000000000000000000016"),
      FIXED(noxkmuszer::MERES_TIPUS_CSOPORT::kBase, "00000000000000000000001"),
      FIXED(noxkmuszer::MERES_TIPUS_CSOPORT::kObd, "00000000000000000000002"),
      FIXED(noxkmuszer::MERES_TIPUS_CSOPORT::kLambda, "00000000000000000000003"),
      FIXED(noxkmuszer::MERES_TIPUS_CSOPORT::kFaultMemory, "00000000000000000000004"),
      FIXED(noxkmuszer::MERES_TIPUS_CSOPORT::kSheetReplacement, "00000000000000000000005"),
      FIXED(noxkmuszer::MERES_TIPUS_CSOPORT::kPlaqueReplacement, "00000000000000000000006"),
      FIXED(noxkmuszer::MERES_TIPUS_CSOPORT::kFirstRegistration, "00000000000000000000007"),
      FIXED(noxkmuszer::MERES_TIPUS_CSOPORT::kTwoStroke, "00000000000000000000010"),
      FIXED(noxkmuszer::MERES_TIPUS_CSOPORT::kFirstRegistrationParameters, "00000000000000000000011"),
      FIXED(noxkmuszer::MUSZERTAN_OSZLOPOK::kFactoryLimit, "00000000000000000000001"),
      FIXED(noxkmuszer::MUSZERTAN_OSZLOPOK::kRegulationLimit, "00000000000000000000002"),
      FIXED(noxkmuszer::MUSZERTAN_OSZLOPOK::kNormalValue, "00000000000000000000003"),
      FIXED(noxkmuszer::MUSZERTAN_OSZLOPOK::kGasValue, "00000000000000000000004"),
      FIXED(noxkmuszer::MUSZERTAN_OSZLOPOK::kNormalEvaluation, "00000000000000000000005"),
      FIXED(noxkmuszer::MUSZERTAN_OSZLOPOK::kGasEvaluation, "00000000000000000000008"),
      FIXED(noxkmuszer::MUSZERTAN_CELLAK::kMinCell, "00000000000000000000001"),
      FIXED(noxkmuszer::MUSZERTAN_CELLAK::kMaxCell, "00000000000000000000002"),
      FIXED(noxkmuszer::MUSZERTAN_CELLAK::kIntervalCell, "00000000000000000000003"),
      FIXED(noxkmuszer::MUSZERTAN_CELLAK::kValueCell, "00000000000000000000004"),
      FIXED(noxkmuszer::MUSZERTAN_CELLAK::kListCell, "00000000000000000000005"),
      FIXED(noxkmuszer::MUSZERTAN_CELLAK::kUnevaluatedCell, "00000000000000000000006"),
      FIXED(noxkmuszer::MUSZERTAN_CELLAK::kPlainValueCell, "00000000000000000000007"),
      FIXED(noxkmuszer::MUSZERTAN_CELLAK::kFieldCell, "00000000000000000000008"),
      FIXED(noxkmuszer::MUSZ_CELLA_MEZOK::kMinField, "00000000000000000000001"),
      FIXED(noxkmuszer::MUSZ_CELLA_MEZOK::kMaxField, "00000000000000000000002"),
      FIXED(noxkmuszer::MUSZ_CELLA_MEZOK::kValueField, "00000000000000000000003"),
      FIXED(noxkmuszer::SZUBJ_EREDMENY::kPassed, "00000000000000000000001"),
      FIXED(noxkmuszer::SZUBJ_EREDMENY::kFailed, "00000000000000000000003"),
      FIXED(noxkmuszer::SZUBJ_EREDMENY::kOther, "00000000000000000000004"),
      FIXED(noxkmuszer::SZUBJ_VEGEREDMENY::kPassed, "00000000000000000000001"),
      FIXED(noxkmuszer::SZUBJ_VEGEREDMENY::kFailed, "00000000000000000000003"),
      FIXED(noxkmuszer::ERTEKELES::kPassed, "00000000000000000000001"),
      FIXED(noxkmuszer::ERTEKELES::kFailed, "00000000000000000000003"),
      FIXED(noxkmuszer::VEGEREDMENY::kPassed, "00000000000000000000001"),
      FIXED(noxkmuszer::VEGEREDMENY::kPassedWithRepair, "00000000000000000000002"),
      FIXED(noxkmuszer::VEGEREDMENY::kFailed, "00000000000000000000003"),
      FIXED(noxkmuszer::FUSTOLES_BESOROLAS::kBefore1980, "00000000000000000000001"),
      FIXED(noxkmuszer::FUSTOLES_BESOROLAS::kEuro1NaturallyAspirated, "00000000000000000000002"),
      FIXED(noxkmuszer::FUSTOLES_BESOROLAS::kEuro1Turbo, "00000000000000000000003"),
      FIXED(noxkmuszer::FUSTOLES_BESOROLAS::kEuro2, "00000000000000000000004"),
      FIXED(noxkmuszer::FUSTOLES_BESOROLAS::kEuro3, "00000000000000000000005"),
      FIXED(noxkmuszer::SPEC_FORD::kNormal, "00000000000000000000001"),
      FIXED(noxkmuszer::SPEC_FORD::kAutomatic, "00000000000000000000002"),
      FIXED(noxkmuszer::SPEC_FORD::kBefore1980, "00000000000000000000003"),
      FIXED(noxkmuszer::ALAPELOGYUJTAS_ERTEK::kWithVacuum, "00000000000000000000001"),
      FIXED(noxkmuszer::ALAPELOGYUJTAS_ERTEK::kWithoutVacuum, "00000000000000000000002"),
      FIXED(noxkmuszer::ALAPELOGYUJTAS_ERTEK::kNotMeasurable, "00000000000000000000003"),
      FIXED(noxkmuszer::ALAPELOGYUJTAS_FHP::kBefore, "00000000000000000000001"),
      FIXED(noxkmuszer::ALAPELOGYUJTAS_FHP::kAfter, "00000000000000000000002"),
      FIXED(noxkmuszer::ALAPELOGYUJTAS_FHP::kNotMeasurable, "00000000000000000000003"),
      FIXED(noxkmuszer::LAMBDA_MERESI_MOD::kWideBandCurrent, "00000000000000000000001"),
      FIXED(noxkmuszer::LAMBDA_MERESI_MOD::kWideBandLambda, "00000000000000000000002"),
      FIXED(noxkmuszer::LAMBDA_MERESI_MOD::kNarrowBandStep, "00000000000000000000003"),
      FIXED(noxkmuszer::LAMBDA_MERESI_MOD::kWideBandVoltage, "00000000000000000000004"),
  };
  // The checks in the loop are EXPECT, not ASSERT, so one wrong constant does not keep the rows
  // behind it from being compared, and a single run lists all the differences.
  for (const Fixed& row : rows) {
    // The failures of all rows come from the same two source lines; the trace adds the constant's
    // name, without which the message would not say which row is meant.
    SCOPED_TRACE(row.name);
    // The std::string on the left makes this a comparison of characters. With a plain const char*
    // on both sides EXPECT_EQ would compare the addresses, and two equal texts stored in different
    // places would fail.
    EXPECT_EQ(std::string(row.text), row.value);
    // This ties the text to its number and to the common width. std::stoi reads in base 10, so the
    // leading zeros mean nothing: the text of kLimitsNotEvaluated gives 26, and Code(26) has to
    // put twenty-one zeros back in front. A text typed with one zero too few, both here and in the
    // header, would pass the check above and fail this one. A text must hold a number that fits an
    // int, or stoi throws.
    EXPECT_EQ(ids::Code(std::stoi(row.text)), row.value);
  }
}

#undef FIXED

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Taking the array by reference lets the compiler deduce N, so the length of the list is never
// written down and a row added to the header is compared too. An array that has decayed to a
// pointer does not match this parameter and is refused at compile time.
template <std::size_t N>
Pairs Listed(const char* const (&pairs)[N][2]) {
  // Pairs of std::string compare by content, while pairs of const char* would compare by address;
  // this copy is what makes the EXPECT_EQ in the two tests below meaningful.
  Pairs listed;
  // Both columns are turned into strings here, so neither may be a null pointer. The order of the
  // array is kept, and a repeated row would appear twice.
  for (const auto& pair : pairs) listed.emplace_back(pair[0], pair[1]);
  return listed;
}

// The comparison is of whole vectors: a missing pair, an extra pair and a changed order each fail
// the test. Someone who merely sorts the list in the header has to reorder the expected one as
// well.
TEST(FixedIds, TheTwoStrokeClassesArePetrolVehiclesEnginesAndClassifications) {
  // The first code repeats, 20 standing with 1, 12 and 15, so neither column decides by itself; a
  // row counts as a match of both halves. 20 with 2 is not in the list although both codes occur
  // in it, 2 being paired with 16.
  const Pairs expected = {{"00000000000000000000007", "00000000000000000000005"},
                          {"00000000000000000000016", "00000000000000000000002"},
                          {"00000000000000000000020", "00000000000000000000001"},
                          {"00000000000000000000020", "00000000000000000000012"},
                          {"00000000000000000000020", "00000000000000000000015"}};
  EXPECT_EQ(expected, Listed(ids::noxknaplo::GEPJARMU::kTwoStrokeClasses));
}

// Again the list is fixed in content and order. The pairs are directed, with the fuel in front and
// the class behind.
TEST(FixedIds, TheClerkChoosesThePlaqueColourOfThreeFuelAndClassPairs) {
  // Fuel 5 stands with the classes 8 and 9, fuel 8 with class 9 alone. The pair 8 and 8 is absent,
  // so the list can't be shortened to two fuels times two classes.
  const Pairs expected = {{"00000000000000000000005", "00000000000000000000008"},
                          {"00000000000000000000005", "00000000000000000000009"},
                          {"00000000000000000000008", "00000000000000000000009"}};
  EXPECT_EQ(expected, Listed(ids::noxknaplo::GEPJARMU::kColourChosenByHand));
}

// The codes 0-30 a set of ids holds.
template <std::size_t N>
std::vector<int> Held(const char* const (&set)[N]) {
  // The result is ascending because the loop counts upwards, whatever the order inside the set,
  // and a text the set holds twice is still reported once. The expected lists can thus be written
  // as plain sorted numbers.
  std::vector<int> codes;
  // The bound lies above 29, the largest code in the table test. A set member above 30, or one
  // whose text Code does not produce, would not show up in the result; raise the bound if the
  // codes grow past it.
  for (int n = 0; n <= 30; ++n)
    if (ids::IsOneOf(ids::Code(n), set)) codes.push_back(n);
  return codes;
}

// Asking IsOneOf about each number from 0 to 30 tests the absent codes as well as the present
// ones: the set of both modes must accept 6 and 7 and also turn away 5 and 8. The three sets that
// exclude one another split the fuels 1 to 8, and the set with a gas mode is the sum of two of
// them, 4 and 5 plus 6 and 7.
TEST(FixedIds, EachSetHoldsItsCodesAndOnlyThose) {
  namespace fuel = ids::noxknaplo::HAJTOANYAG;
  // The Held calls run while this array is being initialised, before the loop starts, so a crash
  // inside one of them is reported without the trace of its case.
  const struct {
    const char* name;
    // The order of the two members matters: the braces give the computed list first and the
    // handwritten one second. Exchanged, the test would still pass or fail alike, but its message
    // would call the wrong list the expected one.
    std::vector<int> held, expected;
  } cases[] = {
      {"fuels of the normal mode alone", Held(fuel::kNormalOnly), {1, 2, 3, 8}},
      {"fuels of gas alone", Held(fuel::kGasOnly), {4, 5}},
      {"fuels of both modes", Held(fuel::kNormalAndGas), {6, 7}},
      {"fuels with a gas mode", Held(fuel::kWithGas), {4, 5, 6, 7}},
      {"classes with an OBD", Held(ids::noxknaplo::OSZTALY::kObdClasses), {10, 13}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Vectors are equal when they have the same elements in the same order, so an expected list
    // has to be ascending, as Held returns it.
    EXPECT_EQ(c.expected, c.held);
  }
  // Whole texts only.
  EXPECT_FALSE(ids::IsOneOf("", fuel::kWithGas));
  // The added blank makes a text of 24 characters that begins with a valid code. A comparison of
  // the first 23 characters, or one that trims blanks, would accept it; the set must not.
  EXPECT_FALSE(ids::IsOneOf(std::string(fuel::kFuel04) + " ", fuel::kWithGas));
}

// The table test above never goes beyond two significant digits; these cases add the upper end of
// the range. Negative numbers are not covered, so nothing here says what Code makes of them.
TEST(FixedIds, CodeIsTheNumberInTwentyThreeDigits) {
  // The zeros shrink as the number grows, so the width stays 23: 7 gets 22 zeros, 12 gets 21, and
  // the ten digits of 2147483647 get 13.
  const struct {
    const char* name;
    int n;
    const char* code;
  } cases[] = {
      {"zero", 0, "00000000000000000000000"},
      {"one digit", 7, "00000000000000000000007"},
      {"two digits", 12, "00000000000000000000012"},
      {"the largest int", 2147483647, "00000000000002147483647"},
  };
  for (const auto& c : cases) {
    // The name of the case is needed in the message because the expected and the actual text
    // differ by little more than a count of zeros, which is hard to see.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.code, ids::Code(c.n));
  }
}

}  // namespace
