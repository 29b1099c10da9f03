// The pure steps of billing: the header's company and payer texts, the item and its amounts, and
// the number part of the counter. No database here, so texts and amounts are tested alone.
#include "stSzamla.h"

#include <cmath>
#include <cstdio>

#include "DbIds/FixedIds.h"

namespace billing {

namespace {

// A street line of an address in the header's 81-byte field.
std::string StreetLine(const Cimek& cim, bool whole) {
  // House number and street are cut separately in the short form, so a long street name can't push
  // the house number out of the line. In the whole form nothing is cut here, and the length is
  // left to SetText.
  const std::string street = Text(cim.CIM_KOZTER);
  const std::string number = Text(cim.CIM_HAZSZAM);
  if (whole) return street + " " + number;
  return street.substr(0, 60) + " " + number.substr(0, 20);
}

}  // namespace

// Own use is tested first, so a certificate that also carries a PPO_ID still gets the own-use
// price.
std::string PriceType(const Tanusitvany& tan, bool ownUse) {
  if (ownUse) return ids::noxkrakt::CIKKAR::kPriceOwnUse;
  if (!Text(tan.PPO_ID).empty()) return ids::noxkrakt::CIKKAR::kPriceReplacement;
  return ids::noxkrakt::CIKKAR::kPriceOrdinary;
}

std::string NumberPrefix(const Megyekod& megye, const Partner& station, const Partner& site) {
  // There is no separator between the two partners' codes, nor before the number part that follows
  // later: prefix "B D0001T0001" and part "00001/26" read "B D0001T000100001/26".
  return Text(megye.MEK_RKOD) + " " + Text(station.PAR_AZONOSITO) + Text(site.PAR_AZONOSITO);
}

void FillCompany(Szamla_Fej& fej, const Cegadatok& ceg, const Cimek& cim, const std::vector<Elerhetoseg>& contacts,
                 bool wholeStreet) {
  SetText(fej.SZF_PENZFORGSZ, Text(ceg.CEG_PENZFORGSZ));
  SetText(fej.SZF_ADOSZAM, Text(ceg.CEG_ADOSZAM));
  SetText(fej.SZF_BEJEGY, Text(ceg.CEG_BEJEGY));
  SetText(fej.SZF_NEV, Text(ceg.CEG_NEV));
  // Cleared before the loop, so a contact type absent from the list leaves an empty text instead
  // of whatever the header held.
  SetText(fej.SZF_TELEFON, "");
  SetText(fej.SZF_FAX, "");
  SetText(fej.SZF_EMAIL, "");
  SetText(fej.SZF_WEB, "");
  for (const Elerhetoseg& e : contacts) {
    const std::string data = Text(e.ELE_ADAT);
    if (SameId(e.ELT_ID, ids::noxkalap::ELER_TIPUS::kPhone))
      SetText(fej.SZF_TELEFON, data);
    else if (SameId(e.ELT_ID, ids::noxkalap::ELER_TIPUS::kFax))
      SetText(fej.SZF_FAX, data);
    else if (SameId(e.ELT_ID, ids::noxkalap::ELER_TIPUS::kEmail))
      SetText(fej.SZF_EMAIL, data);
    else if (SameId(e.ELT_ID, ids::noxkalap::ELER_TIPUS::kWeb))
      SetText(fej.SZF_WEB, data);
  }
  SetText(fej.SZF_IRSZ, Text(cim.CIM_IRSZAM));
  SetText(fej.SZF_TELEPUL, Text(cim.CIM_TELEPULES));
  SetText(fej.SZF_KOZTERHSZ, StreetLine(cim, wholeStreet));
  SetText(fej.SZF_ELSZA, kElsza);
}

// Halves of positive amounts go up: 2.5 becomes 3.0 and gives 3, 2.4 becomes 2.9 and gives 2.
double RoundAmount(double value) { return std::trunc(value + 0.5); }

stSzamla AssembleInvoice(const RecordingReads& r) {
  stSzamla szamla;
  Szamla_Fej& fej = szamla.fej;
  SetText(fej.SZF_ID, r.headerId);
  SetText(fej.FM_ID, ids::noxknaplo::SZAMLA_FEJ::kPaymentMode);
  SetText(fej.SZA_ID, ids::noxknaplo::SZAMLA_FEJ::kStateLive);
  SetText(fej.SZT_ID, ids::noxknaplo::SZAMLA_FEJ::kInvoiceType);
  SetText(fej.VAL_ID, Text(r.ceg.VAL_ID));
  SetText(fej.PAR_ID, Text(r.site.PAR_ID));
  // One server time serves all three dates. It stays in UTC, so whoever selects by local days must
  // convert the day's edges.
  fej.SZF_KELT = fej.SZF_TELJESITES = fej.SZF_FIZETES = r.serverNumber;
  // The number part follows inside the transaction; the field holds the prefix till then.
  SetText(fej.SZF_SZAMLASZAM, NumberPrefix(r.megye, r.station, r.site));
  fej.SZF_NYOMPELD = 0;
  // The totals must start at zero, because the item's rounded amounts are added to them at the
  // end.
  fej.SZF_NETTO = fej.SZF_AFA = fej.SZF_BRUTTO = 0;
  FillCompany(fej, r.ceg, r.cegCim, r.contacts, false);
  SetText(fej.SZF_ID_STORIG, "");

  // For own use the payer is the site partner with a fixed payer type, and payerType is ignored.
  // Otherwise the certificate supplies the texts, its street line already joined.
  if (r.ownUse) {
    SetText(fej.SZF_UF_NEV, Text(r.payerSite.PAR_NEV));
    SetText(fej.SZF_UF_IRSZ, Text(r.payerSiteCim.CIM_IRSZAM));
    SetText(fej.SZF_UF_TELEPUL, Text(r.payerSiteCim.CIM_TELEPULES));
    SetText(fej.SZF_UF_KOZTERHSZ, StreetLine(r.payerSiteCim, false));
    SetText(fej.UBFT_ID, ids::noxkalap::UGYFBEFIZTIP::kLegal);
  } else {
    SetText(fej.SZF_UF_NEV, Text(r.tan.TAN_UF_NEV));
    SetText(fej.SZF_UF_IRSZ, Text(r.tan.TAN_UF_IRSZAM));
    SetText(fej.SZF_UF_TELEPUL, Text(r.tan.TAN_UF_TELEPUL));
    SetText(fej.SZF_UF_KOZTERHSZ, Text(r.tan.TAN_UF_KUZTERHSZ));
    SetText(fej.UBFT_ID, r.payerType);
  }
  SetText(fej.SZF_RENDSZAM, Text(r.tan.TAN_RENDSZAM));
  fej.SZF_KMALLAS = r.tan.TAN_KILOMETER;
  SetText(fej.SZF_UGYINT_KOD, Text(r.tan.TAN_UGYINTEZO));
  SetText(fej.SZF_UGYINT_NEV, Text(r.tan.TAN_UGYINTEZONEV));
  szamla.tanIds.push_back(Text(r.tan.TAN_ID));

  stSzamlaTetel item;
  Szamla_Tetel& t = item.tetel;
  SetText(t.SZE_ID, r.itemId);
  SetText(t.SZF_ID, r.headerId);
  std::string vtsz;
  // The net amount counts each stock item's own quantity; the quantity field keeps the last.
  double net = 0;
  for (const StockRead& s : r.stock) {
    const double quantity = s.leiro.KEL_MENNYI;
    // A skipped item leaves no entry in kelIds or prices, so the two lists keep matching
    // positions.
    if (quantity == 0) continue;
    const double price = s.cikkar.CIA_ERTEK;
    t.SZE_DARAB = quantity;
    t.SZE_AFA = s.afa.AFA_ERTEK;
    SetText(t.SZE_MENNYEGYS, Text(s.cikk.CIK_MENNYEGYSEG));
    // Sums the prices without their quantities, unlike net: 2 pieces at 1000 and 1 at 500 give a
    // unit price of 1500 but a net of 2500.
    t.SZE_EGYSEGAR += price;
    net += quantity * price;
    if (vtsz.empty())
      vtsz = Text(s.cikk.CIK_VTSZ);
    else
      vtsz += ", " + Text(s.cikk.CIK_VTSZ);
    SetText(t.AFA_ID, Text(s.cikkar.AFA_ID));
    item.kelIds.push_back(Text(s.leiro.KEL_ID));
    item.prices.push_back(price);
  }
  SetText(t.SZE_VTSZ_SZJ, vtsz);
  t.SZE_KORREKCIO = 0;
  // Must come before the amounts below, which build on the rounded net: 2500 at 27 percent gives
  // 675 VAT and 3175 gross.
  t.SZE_NETTO = RoundAmount(net);
  t.SZE_KORREAR = RoundAmount(t.SZE_EGYSEGAR + t.SZE_KORREKCIO * 0.01 * t.SZE_EGYSEGAR);
  t.SZE_KORRNETTO = RoundAmount(t.SZE_NETTO + t.SZE_KORREKCIO * 0.01 * t.SZE_NETTO);
  t.SZE_AFANETTO = RoundAmount(t.SZE_AFA * 0.01 * t.SZE_NETTO);
  t.SZE_BRUTTO = RoundAmount(t.SZE_NETTO + t.SZE_AFANETTO);
  // Summing the rounded amounts keeps the header equal to its item. This stands before the move
  // below, since t refers into item.
  fej.SZF_NETTO += t.SZE_NETTO;
  fej.SZF_AFA += t.SZE_AFANETTO;
  fej.SZF_BRUTTO += t.SZE_BRUTTO;
  szamla.tetelek.push_back(std::move(item));
  return szamla;
}

NumberDraw TakeNumber(int32_t counter, int year) {
  const int32_t y = year % 100;
  int32_t c = counter;
  // The counter holds the running number times 100 plus the two-digit year. In 2026, 0 becomes
  // 126, giving "00001/26" and next 226; 1226 gives "00012/26". In 2027, 1326 ends in another year
  // and restarts at 127.
  if (c == 0 || c % 100 != y) c = y + 100;
  char part[32];
  std::snprintf(part, sizeof part, "%05i/%02i", static_cast<int>(c / 100), static_cast<int>(c % 100));
  return {part, static_cast<int64_t>(c) + 100};
}

}  // namespace billing
