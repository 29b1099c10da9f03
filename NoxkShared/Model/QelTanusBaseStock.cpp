// The stock side of a saved certificate: the give-out of its plaque and proof sheet from the
// issuable store into the receiving one with both movement documents, the links of the
// certificate to the descriptors booked, and the look-ups of issuable pieces per log and of the
// logs a certificate of a kind may go into.
#include <cstdio>
#include <map>
#include <string>

#include "DbIds/FixedIds.h"
#include "QelCliStl/DbDescError.h"
#include "QelCliStl/RdmTable.h"
#include "QelMuszMap.h"
#include "QelTanusBase.h"
#include "QelUtils/QelDateTime.h"
#include "QelUtils/QelExcept.h"
#include "RecordText_p.h"

namespace {

using ids::Code;
using records::Strtod;

const std::string kIssuable = ids::noxkrakt::RAKTAR::kIssuable;
const std::string kOutgoing = ids::noxkrakt::MOZG_TIP::kTakeOut;
const std::string kIncoming = ids::noxkrakt::MOZG_TIP::kPutIn;

bool IsPlaqueArticle(const std::string& cikId) {
  return cikId == ids::noxkrakt::CIKK::kGreenPlaque || cikId == ids::noxkrakt::CIKK::kYellowPlaque;
}

// Failure of one booking step: the code ends the booking, the level rolls back.
struct BookingFailed {
  int code;
};

}  // namespace

int QelTanusBase::GiveOutStock(std::string rakId, StockItemMap* items, std::string* err) {
  const auto plaques = (*items)["PLAKETT"];
  const auto sheets = (*items)["IGAZOLOLAP"];
  GiveOutRequest request;
  int number = 0;
  auto key = [&number] {
    char text[16];
    std::snprintf(text, sizeof text, "%d", number++);
    return std::string(text);
  };
  for (auto [id, entry] : plaques) {
    auto& r = request[key()];
    r["CIK_ID"] = entry["ERTEK"];
    r["RAK_ID"] = "";
    r["MENNYISEG"] = entry["DB"];
  }
  for (auto [id, entry] : sheets) {
    auto& r = request[key()];
    r["CIK_ID"] = entry["CIK_ID"];
    r["RAK_ID"] = "";
    r["MENNYISEG"] = entry["DB"];
    r["EGYEDIAZON"] = entry["EGYEDIAZON"];
  }
  const int rc = OldGiveOut(rakId, &request, err);
  if (rc != 0) return rc;
  for (auto& [k, entry] : request) {
    const std::string cikId = entry["CIK_ID"];
    const std::string number = entry["EGYEDIAZON"];
    const std::string kelId = entry["KEL_ID"];
    if (IsPlaqueArticle(cikId))
      (*items)["PLAKETT"][cikId]["KEL_ID"] = kelId;
    else
      (*items)["IGAZOLOLAP"][number]["KEL_ID"] = kelId;
  }
  return rc;
}

int QelTanusBase::OldGiveOut(std::string rakId, GiveOutRequest* request, std::string* err) {
  int rc = 0;
  try {
    RdmTable mozgTip(dbRakt, "MOZG_TIP");
    RdmTable mozgas(dbRakt, "MOZGAS");
    RdmTable source(dbRakt, "KESZLET");
    RdmTable target(dbRakt, "KESZLET");
    RdmTable tetel(dbRakt, "MOZGAS_TETEL");
    RdmTable leiro(dbRakt, "KESZLET_LEIRO");
    RdmTable link(dbRakt, "MOZGTET_KESZLEI");

    if (const int begun = BeginTransaction("QelTanusBase::OldGiveOut"); begun != 0) return begun;
    try {
      auto newId = [this](const char* counter, int failCode) {
        std::string id;
        const int drawn = GenerateId("NOXKRAKT", counter, &id);
        if (drawn != 0) throw BookingFailed{failCode != 0 ? failCode : drawn};
        return id;
      };
      // A new row under an identifier drawn from its counter; fill writes the other fields.
      auto appendNew = [&newId](RdmTable& table, const char* idField, const char* counter, auto fill) {
        const std::string id = newId(counter, 0);
        table.ClearRecBuffer();
        table[idField] = id;
        fill(id);
        table.Append();
        return id;
      };
      auto document = [&](const std::string& type) {
        mozgTip["MTI_ID"] = type;
        if (!mozgTip.Find("MTI_ID")) throw BookingFailed{10002};
        const long number = mozgTip["MTI_NEXTBIZ"];
        mozgTip["MTI_NEXTBIZ"] = number + 1;
        if (!mozgTip.Update(false)) throw BookingFailed{10002};
        const std::string id = newId("MOZGAS", 10002);
        mozgas.ClearRecBuffer();
        mozgas["MOZ_ID"] = id;
        mozgas["MTI_ID"] = std::string(mozgTip["MTI_ID"]);
        mozgas["MOZ_BIZONYLAT"] = number;
        int64_t seconds = 0;
        if (const int clock = trans.ServerSeconds(&seconds); clock != 0) throw BookingFailed{clock};
        qelDate::QelDateTime now;
        now.FromUnixTime(static_cast<time_t>(seconds));
        mozgas["MOZ_KELT"] = static_cast<long>(now.GetDateValue(true));
        if (const int clock = trans.ServerSeconds(&seconds); clock != 0) throw BookingFailed{clock};
        // Seconds since 1970 are unsigned 32-bit.
        mozgas["MOZ_LETREHOZAS"] = static_cast<unsigned long>(static_cast<uint32_t>(seconds));
        mozgas.Append();
        return id;
      };
      const std::string outgoing = document(kOutgoing);
      const std::string incoming = document(kIncoming);

      for (auto& [key, entry] : *request) {
        std::string sourceStore = kIssuable;
        if (entry["EGYEDIAZON"].empty()) entry["EGYEDIAZON"] = "0";
        if (!entry["RAK_ID"].empty()) sourceStore = entry["RAK_ID"];
        const std::string cikId = entry["CIK_ID"];
        const std::string quantityText = entry["MENNYISEG"];
        const std::string number = entry["EGYEDIAZON"];

        source["CIK_ID"] = cikId;
        source["RAK_ID"] = sourceStore;
        if (!source.Find("CIK_RAK")) {
          *err = "Nincs készleten.";
          throw BookingFailed{10002};
        }
        const double q = Strtod(quantityText);
        const double onHand = source["KESZ_MENNYISEG"];
        if (q > onHand) {
          *err = "Nincs készleten.";
          throw BookingFailed{10002};
        }

        // Read before the lambda: a structured binding cannot be captured by every compiler.
        const std::string price = entry["AR"];
        auto item = [&](const std::string& movement, const std::string& store) {
          return appendNew(tetel, "MZT_ID", "MOZG_TETEL", [&](const std::string&) {
            tetel["MOZ_ID"] = movement;
            tetel["CIK_ID"] = cikId;
            tetel["RAK_ID"] = store;
            tetel["MZT_MENNYI"] = quantityText;
            tetel["MZT_AR"] = price;
          });
        };
        const std::string outItem = item(outgoing, sourceStore);
        const std::string inItem = item(incoming, rakId);

        source["KESZ_MENNYISEG"] = onHand - q;
        if (!source.Update(false)) throw BookingFailed{10002};

        auto& entryFields = entry;
        const std::string kelId = appendNew(leiro, "KEL_ID", "KESZLET_LEIRO", [&](const std::string& id) {
          entryFields["KEL_ID"] = id;
          leiro["CIK_ID"] = cikId;
          leiro["RAK_ID"] = rakId;
          leiro["KEL_EGYAZON"] = number;
          leiro["KEL_MENNYI"] = quantityText;
        });

        auto addLink = [&](const std::string& itemId, const std::string& descriptor, const auto& quantity) {
          appendNew(link, "MTKL_ID", "MOZGTET_KESZLEI", [&](const std::string&) {
            link["MZT_ID"] = itemId;
            link["KEL_ID"] = descriptor;
            link["MTKL_MENNYI"] = quantity;
          });
        };
        addLink(inItem, kelId, quantityText);

        target["CIK_ID"] = cikId;
        target["RAK_ID"] = rakId;
        if (target.Find("CIK_RAK")) {
          target["KESZ_MENNYISEG"] = static_cast<double>(target["KESZ_MENNYISEG"]) + q;
          if (!target.Update(false)) throw BookingFailed{10002};
        } else {
          appendNew(target, "KESZ_ID", "KESZLET", [&](const std::string&) {
            target["CIK_ID"] = cikId;
            target["RAK_ID"] = rakId;
            target["KESZ_MENNYISEG"] = quantityText;
            target["KESZ_ATLAGAR"] = "0";
          });
        }

        leiro.SetIndex("CIK_RAK_EGYAZON");
        leiro["CIK_ID"] = cikId;
        leiro["RAK_ID"] = sourceStore;
        leiro["KEL_EGYAZON"] = number;
        leiro.Select("CIK_RAK_EGYAZON", 5);
        double r = q;
        while (r > 0 && leiro.Fetch()) {
          const double k = leiro["KEL_MENNYI"];
          if (!(k > 0)) continue;
          double taken = 0;
          if (k > r) {
            taken = r;
            leiro["KEL_MENNYI"] = k - r;
            r = 0;
          } else {
            taken = k;
            r -= k;
            leiro["KEL_MENNYI"] = 0L;
          }
          leiro.SetIndex("KEL_ID");
          if (!leiro.Update(false)) throw BookingFailed{10002};
          addLink(outItem, std::string(leiro["KEL_ID"]), -taken);
        }
        // As the station's give-out: pieces the descriptors do not hold are not on hand, or the
        // stock level and the descriptors would disagree for good.
        if (r > 0) {
          *err = "Nincs tétel elég készleten.";
          throw BookingFailed{10002};
        }
      }
    } catch (const BookingFailed& failed) {
      rc = failed.code;
    } catch (const QelExceptBase& e) {
      *err = e.what();
      rc = e.GetCode();
    } catch (...) {
      EndTransaction(false);
      throw;
    }
    const int ended = EndTransaction(rc == 0);
    if (rc == 0) rc = ended;
  } catch (const QelExceptBase& e) {
    *err = e.what();
    return e.GetCode();
  }
  return rc;
}

int QelTanusBase::WriteStockItems(std::string rakId, std::string plaszId, std::string tanId, std::string iglapszam,
                                  std::string* err) {
  try {
    RdmTable colours(dbNaplo, "PLAKETT_SZIN");
    RdmTable links(dbRakt, "TANUS_KESZLEI");
    StockItemMap items;
    if (!plaszId.empty()) {
      colours["PLASZ_ID"] = plaszId;
      if (colours.Find("PLASZ_ID")) {
        const std::string article = colours["CIKK_ID"];
        items["PLAKETT"][article]["ERTEK"] = article;
        items["PLAKETT"][article]["DB"] = "1";
      }
    }
    if (!iglapszam.empty()) {
      auto& sheet = items["IGAZOLOLAP"][iglapszam];
      sheet["CIK_ID"] = iglapszam[0] == 'B' ? ids::noxkrakt::CIKK::kPetrolSheet : ids::noxkrakt::CIKK::kDieselSheet;
      sheet["DB"] = "1";
      sheet["EGYEDIAZON"] = iglapszam;
    }
    if (const int rc = GiveOutStock(rakId, &items, err); rc != 0) return rc;
    const auto plaques = items["PLAKETT"];
    const auto sheets = items["IGAZOLOLAP"];
    for (const auto* category : {&plaques, &sheets}) {
      for (auto [key, entry] : *category) {
        links.ClearRecBuffer();
        links["KEL_ID"] = entry["KEL_ID"];
        links["TAN_ID"] = tanId;
        links.Append();
      }
    }
    return 0;
  } catch (const QelExceptBase& e) {
    *err = e.what();
    return e.GetCode();
  }
}

int QelTanusBase::GetCertificateStockItem(std::string napId, RowList* items, std::string* err) {
  int rc = 0;
  try {
    RdmTable certificates(dbNaplo, "TANUSITVANY");
    RdmTable links(dbRakt, "TANUS_KESZLEI");
    RdmTable descriptors(dbRakt, "KESZLET_LEIRO");
    items->clear();
    certificates["NAP_ID"] = napId;
    certificates.Select("NAP_ID", 5);
    while (certificates.Fetch()) {
      links["TAN_ID"] = std::string(certificates["TAN_ID"]);
      links.Select("TAN_ID", 5);
      while (links.Fetch()) {
        const std::string kelId = links["KEL_ID"];
        descriptors["KEL_ID"] = kelId;
        if (!descriptors.Find("KEL_ID")) {
          rc = 10002;
          *err = "A TANUS_KESZLEI nem létező KESZLET_LEIRO rekordra mutat(" + kelId + ")";
          continue;
        }
        // One rule for a piece on hand: a quantity above 0; the first such link counts.
        const std::string tanId = links["TAN_ID"];
        if (static_cast<double>(descriptors["KEL_MENNYI"]) > 0 && std::string(descriptors["RAK_ID"]) == kIssuable &&
            items->count(tanId) == 0) {
          auto& entry = (*items)[tanId];
          entry["TAN_ID"] = tanId;
          entry["IGLAPSZAM"] = std::string(descriptors["KEL_EGYAZON"]);
          entry["KEL_ID"] = std::string(descriptors["KEL_ID"]);
        }
      }
    }
  } catch (const QelExceptBase& e) {
    *err = e.what();
    return e.GetCode();
  }
  return rc;
}

int QelTanusBase::GetLogForKind(std::string tafId, bool replacement, RowList* logs, std::string* err) {
  namespace kinds = ids::noxkmuszer::TAN_FAJTA;
  static const std::map<std::string, int> kLogTypes = {
      {kinds::kA1, 1}, {kinds::kA2, 1}, {kinds::kA3, 1}, {kinds::kA4, 1}, {kinds::kB1, 2},
      {kinds::kIB, 1}, {kinds::kID, 2}, {kinds::kPB, 1}, {kinds::kPD, 2}, {kinds::kEB, 1},
      {kinds::kED, 2}, {kinds::k2U, 1}, {kinds::kE3, 1}, {kinds::kE4, 1}, {kinds::kE1, 2}};
  logs->clear();
  int rc = 0;
  try {
    if (replacement) {
      std::map<std::string, std::string> row;
      rc = GetPotloNaplo(&row);
      if (rc != 0) {
        *err = "A pótlónapló lekérése sikertelen!";
        return rc;
      }
      (*logs)[row["NAP_ID"]] = {{"NAP_ID", row["NAP_ID"]}, {"NAPLOSZAM", row["NAP_SZAM"]}};
      return 0;
    }
    const auto type = kLogTypes.find(tafId);
    if (type == kLogTypes.end()) {
      *err = "A megadott tanúsítványfajta ismeretlen (TAF_ID=" + tafId + ")";
      return 10002;
    }
    RdmTable naplo(dbNaplo, "NAPLO");
    naplo["NAT_ID"] = Code(type->second);
    naplo["NAA_ID"] = ids::noxknaplo::NAPLO::kOpen;
    naplo.Select("NAT_NAA", 5);
    while (rc == 0 && naplo.Fetch()) {
      const std::string napId = naplo["NAP_ID"];
      const std::string number = naplo["NAP_SZAM"];
      RowList stock;
      rc = GetCertificateStockItem(napId, &stock, err);
      if (rc == 0 && !stock.empty()) (*logs)[napId] = {{"NAP_ID", napId}, {"NAPLOSZAM", number}};
    }
  } catch (const QelExceptBase& e) {
    *err = e.what();
    return e.GetCode();
  }
  return rc;
}
