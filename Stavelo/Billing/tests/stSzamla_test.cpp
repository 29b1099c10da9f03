// The assembly of an invoice without a database: the header's texts and cuts, the payer, the item's
// amounts with their rounding, and the number part of the counter.
#include "stSzamla.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DbIds/FixedIds.h"

using namespace billing;

namespace {

// Fills a RecordingReads by hand in place of database rows, runs AssembleInvoice on it and
// compares the header and the single item of the result. Stock, Contact and Reads build the input,
// and each case starts from a fresh Reads and changes just what it is about. RoundAmount,
// FillCompany, PriceType and TakeNumber are also called directly for the rules that are easier to
// see alone. No state is shared between the tests.
StockRead Stock(const char* kelId, double quantity, double price, double vat, const char* vtsz = "4911",
                const char* afaId = "AFA-25") {
  StockRead s;
  SetText(s.leiro.KEL_ID, kelId);
  s.leiro.KEL_MENNYI = quantity;
  SetText(s.cikk.CIK_VTSZ, vtsz);
  SetText(s.cikk.CIK_MENNYEGYSEG, "db");
  SetText(s.cikkar.AFA_ID, afaId);
  s.cikkar.CIA_ERTEK = price;
  s.afa.AFA_ERTEK = vat;
  return s;
}

// The braces zero the whole record first, so the fields not set here are empty rather than random.
Elerhetoseg Contact(const char* type, const std::string& data) {
  Elerhetoseg e{};
  SetText(e.ELT_ID, type);
  SetText(e.ELE_ADAT, data);
  return e;
}

// A complete certificate for an ordinary payer. Stock, contacts and the site that pays for own use
// are left to the tests, and the two ids are fixed so that the assembled rows can be checked
// against them.
RecordingReads Reads() {
  RecordingReads r;
  SetText(r.tan.TAN_ID, "TAN-1");
  SetText(r.tan.TAN_RENDSZAM, "ABC123");
  SetText(r.tan.TAN_UF_NEV, "Kovács János");
  SetText(r.tan.TAN_UF_IRSZAM, "6723");
  SetText(r.tan.TAN_UF_TELEPUL, "Szeged");
  SetText(r.tan.TAN_UF_KUZTERHSZ, "Petőfi utca 3.");
  r.tan.TAN_KILOMETER = 123456;
  SetText(r.tan.TAN_UGYINTEZO, "U001");
  SetText(r.tan.TAN_UGYINTEZONEV, "Ügyintéző Ilona");
  SetText(r.ceg.CEG_NEV, "Próba Vizsgáló Kft.");
  SetText(r.ceg.VAL_ID, "VAL-1");
  SetText(r.cegCim.CIM_KOZTER, "Kárász utca");
  SetText(r.cegCim.CIM_HAZSZAM, "7.");
  SetText(r.site.PAR_ID, "PAR-TELEP");
  SetText(r.site.PAR_AZONOSITO, "T01");
  SetText(r.station.PAR_AZONOSITO, "F02");
  SetText(r.megye.MEK_RKOD, "CS");
  r.payerType = "00000000000000000000003";
  r.headerId = "HEAD";
  r.itemId = "ITEM";
  r.serverNumber = 20080615100000.0;
  return r;
}

// The first case in numbers: 1000 + 500 = 1500 net, 25 % of it is 375, gross 1875. With a quantity
// of 2 for the first item the net is 2 * 1000 + 500 = 2500, yet the unit price stays 1500, because
// it adds each price once.
TEST(AssembleInvoice, AmountsOfTheItemAndTheHeader) {
  struct Case {
    const char* name;
    std::vector<StockRead> stock;
    double darab, egysegar, netto, afanetto, brutto;
    std::vector<std::string> kelIds;
    std::vector<double> prices;
    std::string vtsz;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"two items of 1000 and 500 at 25 %", {Stock("K1", 1, 1000, 25), Stock("K2", 1, 500, 25, "8310")},
       1, 1500, 1500, 375, 1875, {"K1", "K2"}, {1000, 500}, "4911, 8310"},
      {"a VAT amount of 12.5 rounds up", {Stock("K1", 1, 50, 25)}, 1, 50, 50, 13, 63, {"K1"}, {50}, "4911"},
      {"a VAT amount of 12.4999 rounds down", {Stock("K1", 1, 50, 24.9998)}, 1, 50, 50, 12, 62, {"K1"}, {50}, "4911"},
      {"a quantity of 0 is skipped", {Stock("K1", 0, 1000, 25), Stock("K2", 1, 500, 25, "8310")},
       1, 500, 500, 125, 625, {"K2"}, {500}, "8310"},
      {"nothing counted still gives one item of zeros", {Stock("K1", 0, 1000, 25), Stock("K2", 0, 500, 25)},
       0, 0, 0, 0, 0, {}, {}, ""},
      {"no stock at all gives one item of zeros", {}, 0, 0, 0, 0, 0, {}, {}, ""},
      // The net amount is the sum of quantity times price; the quantity field keeps the last.
      {"a quantity of 2 counts twice in the net amount", {Stock("K1", 2, 1000, 25), Stock("K2", 1, 500, 25)},
       1, 1500, 2500, 625, 3125, {"K1", "K2"}, {1000, 500}, "4911, 4911"},
      {"a fraction of a forint in the net amount rounds", {Stock("K1", 1, 100.5, 0)}, 1, 100.5, 101, 0, 101, {"K1"},
       {100.5}, "4911"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingReads r = Reads();
    r.stock = c.stock;
    const stSzamla s = AssembleInvoice(r);
    // One item is expected even without stock, and the next line reads it, so a missing one has to
    // stop the test.
    ASSERT_EQ(1u, s.tetelek.size());
    const stSzamlaTetel& item = s.tetelek[0];
    EXPECT_EQ(c.darab, item.tetel.SZE_DARAB);
    // Exact comparison of doubles works here because the expected amounts are whole numbers or
    // halves, which a double holds exactly.
    EXPECT_EQ(c.egysegar, item.tetel.SZE_EGYSEGAR);
    EXPECT_EQ(c.netto, item.tetel.SZE_NETTO);
    EXPECT_EQ(c.afanetto, item.tetel.SZE_AFANETTO);
    EXPECT_EQ(c.brutto, item.tetel.SZE_BRUTTO);
    EXPECT_EQ(0, item.tetel.SZE_KORREKCIO);
    // The unit price keeps its fraction while this field holds it rounded: 100.5 stays in
    // SZE_EGYSEGAR and becomes 101 here.
    EXPECT_EQ(RoundAmount(c.egysegar), item.tetel.SZE_KORREAR);
    EXPECT_EQ(c.netto, item.tetel.SZE_KORRNETTO);
    // Stock with a quantity of 0 is missing from both lists. They run in step, so the price at an
    // index belongs to the id at the same index.
    EXPECT_EQ(c.kelIds, item.kelIds);
    EXPECT_EQ(c.prices, item.prices);
    // The codes are joined with a comma and duplicates stay, as in "4911, 4911".
    EXPECT_EQ(c.vtsz, Text(item.tetel.SZE_VTSZ_SZJ));
    EXPECT_EQ("ITEM", Text(item.tetel.SZE_ID));
    EXPECT_EQ("HEAD", Text(item.tetel.SZF_ID));
    // With a single item the header's totals equal the item's amounts.
    EXPECT_EQ(c.netto, s.fej.SZF_NETTO);
    EXPECT_EQ(c.afanetto, s.fej.SZF_AFA);
    EXPECT_EQ(c.brutto, s.fej.SZF_BRUTTO);
  }
}

TEST(AssembleInvoice, RoundingAddsAHalfAndTruncates) {
  EXPECT_EQ(13, RoundAmount(12.5));
  EXPECT_EQ(12, RoundAmount(12.4999));
  EXPECT_EQ(0, RoundAmount(0));
  // -12.5 + 0.5 is -12, and truncation leaves it there. A negative half therefore goes towards
  // zero, while 12.5 goes up to 13.
  EXPECT_EQ(-12, RoundAmount(-12.5));
}

TEST(AssembleInvoice, HeaderTextsAreCutAtTheirFieldsInBytes) {
  RecordingReads r = Reads();
  // 70 characters of street: recording keeps the first 60.
  const std::string street = std::string(55, 'x') + "őőőőőőőőőőőőőőő";
  // Holds only where ordinary literals use a one-byte character set: 55 + 15 = 70. In UTF-8 each ő
  // takes two bytes and the size would be 85, which would upset the cuts below.
  ASSERT_EQ(70u, street.size());
  SetText(r.cegCim.CIM_KOZTER, street);
  SetText(r.cegCim.CIM_HAZSZAM, std::string(25, '9'));
  r.contacts = {Contact(ids::noxkalap::ELER_TIPUS::kPhone, "1"),
                Contact(ids::noxkalap::ELER_TIPUS::kWeb, std::string(40, 'w')),
                Contact("00000000000000000000002", "mobil"), Contact(ids::noxkalap::ELER_TIPUS::kPhone, "2")};
  SetText(r.cegCim.CIM_IRSZAM, "6720");
  const stSzamla s = AssembleInvoice(r);
  // 60 + 1 + 20 bytes: the field keeps 80.
  EXPECT_EQ((street.substr(0, 60) + " " + std::string(20, '9')).substr(0, 80), Text(s.fej.SZF_KOZTERHSZ));
  EXPECT_EQ(std::string(30, 'w'), Text(s.fej.SZF_WEB));
  EXPECT_EQ("2", Text(s.fej.SZF_TELEFON)) << "the later contact of a type wins";
  // Neither type was given, and the "mobil" contact of another type must not end up in either
  // field.
  EXPECT_EQ("", Text(s.fej.SZF_FAX));
  EXPECT_EQ("", Text(s.fej.SZF_EMAIL));
  // The prefix is the code of megye, a space, the station's code and then the site's: "CS", "F02",
  // "T01".
  EXPECT_EQ("CS F02T01", Text(s.fej.SZF_SZAMLASZAM)) << "the prefix waits for its number part";
  EXPECT_EQ("TN", Text(s.fej.SZF_ELSZA));

  // The storno's street line keeps the whole street, bounded by the field.
  Szamla_Fej storno{};
  // The last argument turns off the cut to 60 and 20. The 70 bytes of street, a space and 25 nines
  // make 96, so the field's 80 keep the street whole and nine of the nines. The empty contact list
  // leaves the phone empty.
  FillCompany(storno, r.ceg, r.cegCim, {}, true);
  EXPECT_EQ((street + " " + std::string(25, '9')).substr(0, 80), Text(storno.SZF_KOZTERHSZ));
  EXPECT_EQ("", Text(storno.SZF_TELEFON));
}

TEST(AssembleInvoice, PayerAndPriceTypeByUse) {
  struct Case {
    const char* name;
    bool ownUse;
    const char* ppoId;
    const char* priceType;
    const char* payerName;
    const char* payerType;
  };
  // The order of precedence is own use, then a replacement, then the ordinary price. The second
  // row sets both conditions to show which one wins.
  const std::vector<Case> cases = {
      {"own use charges the site", true, "", ids::noxkrakt::CIKKAR::kPriceOwnUse, "Próba Telephely Kft.",
       ids::noxkalap::UGYFBEFIZTIP::kLegal},
      {"own use wins over a replacement", true, "PPO-1", ids::noxkrakt::CIKKAR::kPriceOwnUse, "Próba Telephely Kft.",
       ids::noxkalap::UGYFBEFIZTIP::kLegal},
      {"a replacement certificate", false, "PPO-1", ids::noxkrakt::CIKKAR::kPriceReplacement, "Kovács János",
       "00000000000000000000003"},
      {"an ordinary certificate", false, "", ids::noxkrakt::CIKKAR::kPriceOrdinary, "Kovács János",
       "00000000000000000000003"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingReads r = Reads();
    r.ownUse = c.ownUse;
    SetText(r.tan.PPO_ID, c.ppoId);
    // The site is filled in all the cases, so the rows without own use also show that it is
    // ignored there.
    SetText(r.payerSite.PAR_NEV, "Próba Telephely Kft.");
    SetText(r.payerSiteCim.CIM_IRSZAM, "6722");
    SetText(r.payerSiteCim.CIM_TELEPULES, "Szeged");
    SetText(r.payerSiteCim.CIM_KOZTER, "Tisza Lajos körút");
    SetText(r.payerSiteCim.CIM_HAZSZAM, "5/B");
    EXPECT_EQ(c.priceType, PriceType(r.tan, c.ownUse));
    const stSzamla s = AssembleInvoice(r);
    EXPECT_EQ(c.payerName, Text(s.fej.SZF_UF_NEV));
    EXPECT_EQ(c.payerType, Text(s.fej.UBFT_ID));
    // The site's line is put together from street and house number, while the certificate already
    // has it as one text.
    EXPECT_EQ(c.ownUse ? "Tisza Lajos körút 5/B" : "Petőfi utca 3.", Text(s.fej.SZF_UF_KOZTERHSZ));
    // Plate, odometer and clerk come from the certificate either way.
    EXPECT_EQ("ABC123", Text(s.fej.SZF_RENDSZAM));
    EXPECT_EQ(123456, s.fej.SZF_KMALLAS);
    EXPECT_EQ("U001", Text(s.fej.SZF_UGYINT_KOD));
    EXPECT_EQ(std::vector<std::string>{"TAN-1"}, s.tanIds);
  }
}

// The counter holds the next number times 100 plus the two-digit year. 1208 is number 12 of 08: it
// gives "00012/08" and moves on to 1308. Asked for 2009, 1308 no longer matches the year, so the
// count restarts at 1 and leaves 209.
TEST(TakeNumber, TheYearRuleAndTheSequence) {
  struct Case {
    const char* name;
    int32_t counter;
    int year;
    const char* part;
    int64_t next;
  };
  // In 2000 an unused counter already matches the year digits 00, so its number 0 has to be taken
  // as 1. From 99 to 100 the number grows to the left and the year digits stay untouched.
  const std::vector<Case> cases = {
      {"the twelfth of 2008", 1208, 2008, "00012/08", 1308}, {"a new year restarts", 1308, 2009, "00001/09", 209},
      {"a counter never used", 0, 2009, "00001/09", 209},    {"the ninety-ninth", 9908, 2008, "00099/08", 10008},
      {"the hundredth", 10008, 2008, "00100/08", 10108},     {"the year 2000", 0, 2000, "00001/00", 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const NumberDraw d = TakeNumber(c.counter, c.year);
    EXPECT_EQ(c.part, d.part);
    EXPECT_EQ(c.next, d.next);
  }
}

}  // namespace
