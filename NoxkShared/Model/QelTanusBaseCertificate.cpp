// The certificate row of a measured certificate completed from the model (with its serial, its
// validity and the replacement row of the replacement kinds), then its measured values and its
// subjective checks; and the site's yearly certificate serials. All inside the caller's transaction.
#include <array>
#include <climits>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "DbIds/FixedIds.h"
#include "QelCliStl/RdmTable.h"
#include "QelMuszMap.h"
#include "QelTanusBase.h"
#include "QelUtils/QelDateTime.h"
#include "QelUtils/QelExcept.h"
#include "RecordText_p.h"

namespace {

using ids::Code;
using records::Atol;

// Bytes kept of the joined type and variant text; the rest is cut off.
constexpr size_t kTypeVariantWidth = 30;
// Divisor that splits the stored counter: 24000517 is year 24 (2024) and serial 517.
constexpr long kSerialsPerYear = 1000000;

// What the certificate's kind decides besides the copied fields. The zeros and the empty list mean
// "nothing to do", so a rule of zeros acts in WriteCertificate just as a kind without a rule does.
struct KindRule {
  // Handed to CalcValidity as text; 0 goes in as an empty text.
  int validityGroup;  // 0: none
  // The number 0 or 1 as the column stores it, not a digit character.
  char firstRegistration;
  int replacement;  // POT_ID, 0: none
  // Groups whose measured values are written, in this order.
  std::vector<int> groups;
};

// The pointer leads into a static map and stays valid for the whole run. An unlisted kind gives
// nullptr, which is no error: each use of the rule tests for it.
const KindRule* RuleOf(const std::string& kind) {
  namespace kinds = ids::noxkmuszer::TAN_FAJTA;
  static const std::map<std::string, KindRule> kRules = {
      {kinds::kA1, {1, 0, 0, {1}}},          {kinds::kA2, {1, 0, 0, {1}}},  {kinds::kA3, {1, 0, 0, {1}}},
      {kinds::kA4, {1, 0, 0, {1, 2, 3, 4}}}, {kinds::kB1, {2, 0, 0, {1}}},  {kinds::kIB, {1, 0, 1, {5}}},
      {kinds::kID, {2, 0, 1, {5}}},          {kinds::kPB, {1, 0, 2, {6}}},  {kinds::kPD, {2, 0, 2, {6}}},
      {kinds::kEB, {1, 1, 0, {7}}},          {kinds::kED, {2, 1, 0, {7}}},  {kinds::kAL, {0, 0, 0, {}}},
      {kinds::k2U, {1, 0, 0, {10}}},         {kinds::kE3, {1, 1, 0, {11}}}, {kinds::kE4, {1, 1, 0, {11}}},
      {kinds::kE1, {2, 1, 0, {11}}}};
  auto it = kRules.find(kind);
  return it == kRules.end() ? nullptr : &it->second;
}

// yyyymmddhhmmss in UTC of a "%Y.%m.%d. %H:%M" text read as local time, seconds dropped.
bool LocalTextToUtcNumber(const std::string& text, double* number) {
  // "2024.05.06. 14:30" is split into 2024, 05, 06, 14 and 30; the fixed 0 passed to Set below is
  // what drops the seconds.
  QelTanusBase::DateTimeParts parts;
  QelTanusBase::SplitDateTime(text, parts, false);
  qelDate::QelDateTime moment;
  // When Set refuses the parts, the number is left untouched and the caller must not store it.
  if (!moment.Set(static_cast<short>(Atol(parts["YEAR"])), static_cast<short>(Atol(parts["MONTH"])),
                  static_cast<short>(Atol(parts["DAY"])), static_cast<short>(Atol(parts["HOUR"])),
                  static_cast<short>(Atol(parts["MINUTE"])), 0, true))
    return false;
  *number = moment.ToNumber(false);
  return true;
}

}  // namespace

// Completes a row that must already exist and returns 0 or the code of the first failing step. The
// measured values and checks are written after the row itself, so a late failure leaves earlier
// writes behind for the caller's rollback. The model changes too: DATUM is set, and
// ERVENYESSEG_IDO when the validity is calculated here.
int QelTanusBase::WriteCertificate(QelMuszMap& map, std::string tanId, std::string plaszId, bool validityGiven,
                                   std::string* err, const std::string& sheetType, const std::string& vehicleId) {
  try {
    RdmTable tan(dbNaplo, "TANUSITVANY");
    RdmTable potlas(dbNaplo, "POTLAS_TANUS");
    const std::string kind = GetTanusitvanyTipus(map);
    if (kind.empty()) {
      *err = "A tanúsítvány egyedi azonosítója nem található!";
      return 10002;
    }
    // The key has to be in the buffer before Find. The row is only updated at the end, never
    // appended, so a missing one ends the call here.
    tan["TAN_ID"] = tanId;
    if (!tan.Find("TAN_ID")) {
      *err = "A keresett tanúsítvány nem található! (TAN_ID=" + tanId + ")";
      return 10002;
    }
    const KindRule* rule = RuleOf(kind);

    std::string value;
    // A field the model has is copied, an empty one included; a field it lacks leaves the column.
    auto copy = [&](const char* column, const char* field) {
      if (GetData(map, field, &value)) tan[column] = value;
    };
    // Joins two fields with a blank, and only when the model has both; otherwise the column keeps
    // its value. "AB" and "CD" give "AB CD".
    auto both = [&](const char* column, const char* first, const char* second, size_t width) {
      std::string a, b;
      if (GetData(map, first, &a) && GetData(map, second, &b)) tan[column] = (a + " " + b).substr(0, width);
    };

    tan["PLASZ_ID"] = plaszId;
    if (!sheetType.empty()) tan["IGT_ID"] = sheetType;
    copy("BES_ID", "UZEMBESOROLAS_ID");
    std::string overall;
    if (!GetData(map, "OSSZESEN_EREDMENY_ID", &overall)) overall.clear();
    namespace results = ids::noxkmuszer::VEGEREDMENY;
    // Passed and failed carry over as the same id; any other filled result becomes "passed with
    // repair", and an empty one empties MIN_ID. V_ID further down takes the model's id without
    // this mapping.
    const bool kept = overall == results::kPassed || overall == results::kFailed;
    tan["MIN_ID"] = overall.empty() ? std::string() : kept ? overall : ids::noxknaplo::MINOSITES::kPassedWithRepair;
    // These four are kept beside their columns because CalcValidity needs them later. A field the
    // model lacks leaves its column alone and goes into the calculation as an empty text.
    std::string kvo, ha, mkk, szh;
    if (GetData(map, "KORNYEZETVEDELMI_OSZTALY_ID", &kvo))
      tan["KVO_ID"] = kvo;
    else
      kvo.clear();
    if (GetData(map, "HAJTOANYAG_ID", &ha))
      tan["HA_ID"] = ha;
    else
      ha.clear();
    if (GetData(map, "KIVITEL_KEVEREKKEPZES_ID", &mkk))
      tan["MKK_ID"] = mkk;
    else
      mkk.clear();
    copy("GJF_ID", "JARMUFAJTA_ID");
    if (GetData(map, "HASZNALAT_MODJA_ID", &szh))
      tan["SZH_ID"] = szh;
    else
      szh.clear();
    copy("TAN_RENDSZAM", "RENDSZAM");
    copy("TAN_GYARTMANY", "GYARTMANY");
    copy("TAN_TIPUSKOD", "TIPUS_KOD");
    copy("TAN_GYARTMANYKOD", "GYARTO_KOD");
    both("TAN_TIPUSKIVITEL", "TIPUS", "KIVITEL", kTypeVariantWidth);
    copy("TAN_ALVAZSZAM", "ALVAZSZAM");
    copy("TAN_MOTORSZAM", "MOTORSZAM");
    copy("TAN_MOTORKOD", "MOTORKOD");
    copy("TAN_GYARTASI_EV", "GYARTASI_EV");
    // Without a first-registration date the vehicle's year counts as unknown (0).
    int firstYear = 0;
    std::string first;
    if (GetData(map, "ELSO_FORG_HELYEZES", &first)) {
      // The dots go, so "2015.03.20." is stored as 20150320 and its first four digits give the
      // year 2015 for the validity.
      std::string digits;
      for (char c : first)
        if (c != '.') digits += c;
      tan["TAN_FORGALOMBA"] = digits;
      firstYear = static_cast<int>(Atol(digits.substr(0, 4)));
    }
    copy("TAN_UF_NEV", "TULAJ_NEV");
    copy("TAN_UF_IRSZAM", "TULAJ_IRSZAM");
    copy("TAN_UF_TELEPUL", "TULAJ_VAROS");
    // npos means that street and house number are not cut.
    both("TAN_UF_KUZTERHSZ", "TULAJ_KOZTERULET", "TULAJ_HAZSZAM", std::string::npos);
    copy("TAN_KILOMETER", "KM_ALLAS");
    // Has to stand between the copies of the owner fields and the Update, as it works on the same
    // unsaved row.
    if (!vehicleId.empty()) WriteMissingParties(tan, vehicleId);

    int64_t seconds = 0;
    // The date comes from the server's clock, so a wrong clock at the workplace can't shift it.
    if (const int rc = trans.ServerSeconds(&seconds); rc != 0) return rc;
    qelDate::QelDateTime issued;
    issued.FromUnixTime(static_cast<time_t>(seconds));
    tan["TAN_KIALLITAS"] = static_cast<long>(issued.GetDateValue(true));
    if (const int rc = trans.ServerSeconds(&seconds); rc != 0) return rc;
    qelDate::QelDateTime moment;
    // This second reading is the one that DATUM and the calculated validity start from.
    moment.FromUnixTime(static_cast<time_t>(seconds));
    std::string refused;
    if (!SetData(map, "DATUM", moment.ToString(true), &refused)) return 10002;

    // No certificate is stored without a serial.
    std::string serial;
    // Three forms are handled: no serial (one is drawn from the site's counter), one with a slash,
    // and a bare number. The column takes just the number, without the year.
    if (!GetData(map, "SORSZAM", &serial)) serial.clear();
    if (serial.empty()) {
      int32_t counter = 0;
      // An empty serial is tested besides the code, because the call returns 0 with no serial when
      // neither partner row is a site.
      if (TakeNextCertificateNumber(&serial, &counter) != 0 || serial.empty()) {
        *err = "A keresett tanúsítvány sorszám nem található! (TAN_ID=" + tanId + ")";
        return 10002;
      }
      // "2024/000123" is cut after the slash and stored as 123.
      tan["TAN_SORSZAM"] = Atol(serial.substr(serial.find('/') + 1));
    } else if (serial.find('/') != std::string::npos) {
      // Counts on a four-digit year and the slash, five characters in all; a text no longer than
      // that has no number part.
      tan["TAN_SORSZAM"] = Atol(serial.size() > 5 ? serial.substr(5) : std::string());
    } else {
      tan["TAN_SORSZAM"] = Atol(serial);
    }

    // With a given validity the model's date is taken over and nothing is calculated; a missing or
    // empty date leaves the column as it was.
    if (validityGiven) {
      std::string until;
      if (GetData(map, "ERVENYESSEG_IDO", &until) && !until.empty()) {
        DateTimeParts parts;
        SplitDateTime(until, parts, true);
        // The parts are joined as text before the conversion: "2026.05.31." becomes 20260531. That
        // needs month and day in two digits.
        tan["TAN_ERVENYES"] = Atol(parts["YEAR"] + parts["MONTH"] + parts["DAY"]);
      }
    } else {
      int years = 0;
      const std::string igt = rule == nullptr || rule->validityGroup == 0 ? std::string() : Code(rule->validityGroup);
      if (CalcValidity(firstYear, ha, kvo, szh, igt, mkk, &years) != 0) {
        *err = "Az igazolólap érvényessége nem meghatározható!";
        return 10002;
      }
      // A copy is moved on by the years, so the moment of issue stays as it was.
      qelDate::QelDateTime until = moment;
      until.AddYears(years);
      // The local date, as the certificate shows it; the UTC date is a day short after midnight.
      tan["TAN_ERVENYES"] = static_cast<long>(until.GetDateValue(true));
      // Puts the calculated date into the model as well, so that it agrees with the row.
      if (!SetData(map, "ERVENYESSEG_IDO", until.DateToString(true), &refused)) return 10002;
    }

    copy("TAN_UGYINTEZO", "UGYINTEZO_AZON");
    copy("TAN_UGYINTEZONEV", "UGYINTEZO_NEV");
    copy("TAN_TANADO", "TANUSITVANYADO_AZON");
    copy("TAN_TANADONEV", "TANUSITVANYADO_NEV");
    copy("TAN_REGIIGLAP", "LEJART_IGLAP_SORSZAM");
    // The cast stores the number 1, not the character '1'.
    tan["TAN_NYOMTATHATO"] = static_cast<char>(1);
    copy("TAN_MUNKALAPSZAM", "MUNKALAP_SZAM");
    tan["TAN_ELSOFORG"] = static_cast<char>(rule != nullptr ? rule->firstRegistration : 0);
    copy("PPO_ID", "POTLAS_OK_ID");
    copy("SZUE_ID", "SZEMRE_EREDMENY_ID");
    copy("E_ID", "MERT_ERTEKEK_EREDMENY_ID");
    copy("V_ID", "OSSZESEN_EREDMENY_ID");
    copy("GJ_HENGERURT", "HENGERURTARTALOM");
    copy("GJ_MOTORTELJ", "MOTOR_TELJESITMENY");
    copy("GJ_LEGNTOMEG", "LEGNAGYOBB_OSSZES_TOMEG");
    copy("TAN_OBD", "OBD_RENDSZER");

    for (const auto& [column, field] :
         {std::pair{"TAN_VIZS_KEZD", "FELULVIZSG_KEZDET"}, std::pair{"TAN_VIZS_VEG", "FELULVIZSG_VEGE"}}) {
      // A double holds the fourteen digits of yyyymmddhhmmss exactly; a 32-bit long could not. An
      // empty or refused time leaves its column alone.
      double number = 0;
      if (GetData(map, field, &value) && !value.empty() && LocalTextToUtcNumber(value, &number)) tan[column] = number;
    }

    copy("MTT_MUNKALAPSZAM", "MUNKALAP_SZAM");
    // The plaque colour is taken over only together with a validity calculated here.
    if (!validityGiven) copy("MTT_PLAKETTSZIN_ID", "PLAKETT_SZIN_ID");
    copy("MTT_KMALLAS", "KM_ALLAS");
    copy("TAN_AD_NEV", "ADATBAZIS");
    copy("TAN_AD_VERZIO", "VERZIOSZAM");
    copy("TAN_AD_GK", "GK_AZONOSITO_SZAM");
    copy("TAN_MUSZ_GYT", "MUSZER_GYARTO_VERZIO");
    copy("TAN_MUSZ_CHK", "MUSZER_CRC");
    copy("TAN_MUSZ_ALKALMAS", "MUSZER_ALKALMAS");
    copy("TAN_MUSZ_JOVHSZ", "MUSZER_JOVAHAGYASI_SZAM");
    copy("TAN_MUSZ_KFF_ENGSZ", "MUSZER_KFF_ENGEDELYSZAM");
    copy("TAN_MUSZ_HIT_ERV", "MUSZER_HITELESITES");
    if (const int rc = trans.ServerSeconds(&seconds); rc != 0) return rc;
    tan["TAN_LETREHOZAS"] = static_cast<unsigned long>(static_cast<uint32_t>(seconds));
    // The assignments above reach the table here in one write; every return before this line comes
    // before any write to the row.
    tan.Update(true);

    if (rule != nullptr && rule->replacement != 0) {
      // Cleared so that the new row starts without values left in the buffer.
      potlas.ClearRecBuffer();
      potlas["POT_ID"] = Code(rule->replacement);
      potlas["TAN_ID"] = tanId;
      potlas.Append();
    }
    // The first group that fails ends the call with its code, and later groups are not tried.
    if (rule != nullptr)
      for (int group : rule->groups)
        if (const int rc = WriteMeasuredValues(&map, Code(group), tanId); rc != 0) return rc;
    return WriteSubjResults(map, tanId);
  } catch (const QelExceptBase& e) {
    *err = e.what();
    return e.GetCode();
  }
}

// The site's counter holds (year - 2000) * 1 000 000 + the year's last serial. Read and rewrite
// run in one write transaction, so two workplaces never take the same serial.
int QelTanusBase::TakeNextCertificateNumber(std::string* serial, int32_t* counter) {
  // Cleared first, and again on each failure below, so a caller never sees a serial that was not
  // committed.
  serial->clear();
  *counter = 0;
  if (const int rc = BeginTransaction("QelTanusBase::TakeNextCertificateNumber"); rc != 0) return rc;
  int rc = 0;
  try {
    RdmTable partner(dbAlap, "PARTNER");
    partner.SetIndex("PAR_ID");
    partner.Select("", 5);
    // Exactly two partner rows are expected; with another count no serial is given.
    if (partner.Size() != 2) {
      rc = 10002;
    } else {
      // The ids are collected before any is worked on, because the Find below moves the same table
      // that Fetch is walking.
      std::vector<std::string> sites;
      while (partner.Fetch())
        if (partner["PAT_ID"] == ids::noxkalap::PARTNER::kSiteType) sites.push_back(partner["PAR_ID"]);
      for (const std::string& id : sites) {
        partner["PAR_ID"] = id;
        if (!partner.Find("PAR_ID")) {
          rc = 10002;
          break;
        }
        const long taken = partner["PAR_TANSZAM"];
        qelDate::QelDateTime now;
        now.SetNow();
        const std::string yearText = now.Format("%Y", true);
        const long year = Atol(yearText);
        // With 24000517 stored, 2024 goes on from there and gives 24000518, "2024/000518". In 2025
        // the year is past 24 + 2000, so the base is 25000000 and the first serial "2025/000001".
        const long base = year > taken / kSerialsPerYear + 2000 ? (year - 2000) * kSerialsPerYear : taken;
        const long next = base + 1;
        // A year's serials end at 999 999; the counter never runs into the next year's million.
        if (next % kSerialsPerYear == 0 || next > INT32_MAX) {
          // Example: 24999999 + 1 is 25000000, whose remainder is 0. The loop ends before the
          // counter is stored.
          rc = QelTransBase::kCounterExhausted;
          break;
        }
        partner["PAR_TANSZAM"] = next;
        if (!partner.Update(false)) {
          rc = 10002;
          break;
        }
        char text[16];
        // Padded to six digits, so serials of one year also sort rightly as text.
        std::snprintf(text, sizeof text, "%06ld", next % kSerialsPerYear);
        *counter = static_cast<int32_t>(next);
        *serial = yearText + "/" + text;
      }
    }
  } catch (const QelExceptBase& e) {
    // Turned into a code here so that the rollback below runs for exceptions too.
    rc = e.GetCode();
  }
  if (rc != 0) {
    serial->clear();
    *counter = 0;
    // The first error is what the caller gets; the rollback's own result is not looked at.
    EndTransaction(false);
    return rc;
  }
  // A failed commit means the raised counter was not confirmed, so the serial must not be used.
  if (const int end = EndTransaction(true); end != 0) {
    serial->clear();
    *counter = 0;
    return end;
  }
  return 0;
}
