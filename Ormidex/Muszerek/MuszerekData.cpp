// The instrument register's reading, checking and storing, over the client layer alone.
#include "MuszerekData.h"

#include <exception>

#include "QelCliStl/DbDesc.h"
#include "QelCliStl/DbDescError.h"
#include "QelCliStl/RdmTable.h"
#include "QelTransBase.h"
#include "QelUtils/QelExcept.h"
#include "StoredDay.h"
#include "Vcl/Actions.h"

namespace muszerek {

namespace {

std::string MusText(const RdmFld& field) { return field.operator std::string(); }

const char* const kInstrumentColumns[] = {"MUS_ID",        "MUF_ID",         "MUS_GYARISZ",  "MUS_GYART",
                                          "MUS_TIP",       "MUS_CHK",        "MUS_ALK",      "MUS_JOVHSZ",
                                          "MUS_KFFENGSZ",  "MUS_HITINTEZET", "MUS_HITVEGZO", "MUS_PONTCEG",
                                          "MUS_PONTVEGZO", "MUS_AKTIV",      "MUS_HIT_CIM",  "MUS_PONT_CIM"};

// The address row `id` into the four keys of `prefix` ("H" or "P"); absent keys when none.
void ReadAddress(RdmTable& cimek, const std::string& id, const char* prefix, Item& item) {
  cimek["CIM_ID"] = id;
  if (!cimek.Find("CIM_ID")) return;
  const std::string p(prefix);
  item[p + "IRSZ"] = MusText(cimek["CIM_IRSZAM"]);
  item[p + "TELEP"] = MusText(cimek["CIM_TELEPULES"]);
  item[p + "KOZTER"] = MusText(cimek["CIM_KOZTER"]);
  item[p + "HSZ"] = MusText(cimek["CIM_HAZSZAM"]);
}

void WriteAddress(RdmTable& cimek, const std::string& postalCode, const std::string& town, const std::string& street,
                  const std::string& houseNumber) {
  cimek["CIM_IRSZAM"] = postalCode;
  cimek["CIM_TELEPULES"] = town;
  cimek["CIM_KOZTER"] = street;
  cimek["CIM_HAZSZAM"] = houseNumber;
}

std::string CodeText(int code) {
  return DbDescError(code, QelErrPos("MuszerekData", "TfrmMuszerek::SaveItem", __LINE__), StrVector()).what();
}

}  // namespace

const char* const kSuitabilityBoxes[kSuitabilityCount] = {"cbA1", "cbA2", "cbA3", "cbA4",
                                                          "cbA5", "cbB1", "cbB2", "cbAdmin"};

// Our own neutral addresses; the offices' names are the system's.
const FixedAddress kInstitutes[kInstituteCount] = {
    {"OMH Mértékhitelesítő Hivatal (Győr)", "9000", "Győr", "Hitelesítő utca", "1."},
    {"OMH Mértékhitelesítő Hivatal (Miskolc)", "3500", "Miskolc", "Hitelesítő utca", "2."},
    {"OMH Mértékhitelesítő Hivatal (Pécs)", "7600", "Pécs", "Hitelesítő utca", "3."},
    {"OMH Mértékhitelesítő Hivatal (Szeged)", "6700", "Szeged", "Hitelesítő utca", "4."},
    {"OMH Mértékhitelesítő Kirendeltség", "1000", "Budapest", "Kirendeltség tér", "5."},
    {"Országos Mérésügyi Hivatal", "1000", "Budapest", "Mérésügyi körút", "6."},
};

// Invented firms, naming no real company.
const FixedAddress kFirms[kFirmCount] = {
    {"Első Kalibráló Kft.", "1000", "Budapest", "Kalibráló utca", "1."},
    {"Második Kalibráló Kft.", "4000", "Debrecen", "Kalibráló utca", "2."},
    {"Harmadik Kalibráló Kft.", "8000", "Székesfehérvár", "Kalibráló utca", "3."},
    {"Negyedik Kalibráló Kft.", "9700", "Szombathely", "Kalibráló utca", "4."},
    {"Ötödik Kalibráló Kft.", "5000", "Szolnok", "Kalibráló utca", "5."},
};

std::string Value(const Item& item, const std::string& key) {
  const auto it = item.find(key);
  return it == item.end() ? std::string() : it->second;
}

int ReadInstruments(DbDescription& naplo, DbDescription& alap, ItemList& items, std::string* failure) {
  items.clear();
  try {
    RdmTable muszer(naplo, "MUSZER");
    RdmTable cimek(alap, "CIMEK");
    int row = 0;
    muszer.Select("", 5);
    while (muszer.Fetch()) {
      Item& item = items[row++];
      for (const char* column : kInstrumentColumns) item[column] = MusText(muszer[column]);
      item["MUS_HITELERV"] = StoredDayText(muszer["MUS_HITELERV"].operator long());
      item["MUS_KALIB_VEG"] = StoredDayText(muszer["MUS_KALIB_VEG"].operator long());
      ReadAddress(cimek, item["MUS_HIT_CIM"], "H", item);
      ReadAddress(cimek, item["MUS_PONT_CIM"], "P", item);
    }
    return 0;
  } catch (const QelExceptBase& e) {
    // A lost connection is the export's failure, told with its reason, not a register read short.
    if (vcl::IsLostConnection(e)) throw;
    if (failure != nullptr) *failure = e.what();
    return e.GetCode();
  }
}

int ReadKinds(DbDescription& naplo, ItemList& kinds, std::string* failure) {
  kinds.clear();
  try {
    RdmTable fajta(naplo, "MUSZER_FAJ");
    int row = 0;
    fajta.Select("", 5);
    while (fajta.Fetch()) {
      Item& kind = kinds[row++];
      kind["MUF_ID"] = MusText(fajta["MUF_ID"]);
      kind["MUF_NEV"] = MusText(fajta["MUF_NEV"]);
    }
    return 0;
  } catch (const QelExceptBase& e) {
    // A lost connection is the export's failure, told with its reason, not a register read short.
    if (vcl::IsLostConnection(e)) throw;
    if (failure != nullptr) *failure = e.what();
    return e.GetCode();
  }
}

std::string SetSuitability(std::string text, int position, bool on) {
  if (position < 1 || position > kSuitabilityCount) return text;
  if (static_cast<int>(text.size()) < position) text.resize(static_cast<size_t>(position), '0');
  text[static_cast<size_t>(position - 1)] = on ? '1' : '0';
  return text;
}

bool Suitable(const std::string& text, int position) {
  return position >= 1 && static_cast<int>(text.size()) >= position && text[static_cast<size_t>(position - 1)] == '1';
}

std::string CheckInstrument(const InstrumentValues& v) {
  const std::pair<const std::string*, const char*> tests[] = {
      {&v.gyart, "A 'Gyártmány' mező nincs kitöltve!"},
      {&v.tip, "A 'Típus' mező nincs kitöltve!"},
      {&v.chk, "A 'Checksumma' mező nincs kitöltve!"},
      {&v.jovhsz, "A 'Jóváhagyási szám' mező nincs kitöltve!"},
      {&v.kffengsz, "A 'KFF engedély szám' mező nincs kitöltve!"},
      {&v.hitIntezet, "A 'Hitelesítő intézet neve' mező nincs kitöltve!"},
      {&v.hitvegzo, "A 'Hitelesítő személy' mező nincs kitöltve!"},
      {&v.pontCeg, "A 'Ellenőrző cég' mező nincs kitöltve!"},
      {&v.pontvegzo, "A 'ebMus_Pontvegzo' mező nincs kitöltve!"},
      {&v.hirsz, "Nincs megadva a hitelesítő intézet irányítószáma!"},
      {&v.htelep, "Nincs megadva a hitelesítő intézet település adata!"},
      {&v.hkozter, "Nincs megadva a hitelesítő intézet közterület adata!"},
      {&v.pirsz, "Nincs megadva a pontosság ellenőrző cég irányítószáma!"},
      {&v.ptelep, "Nincs megadva a pontosság ellenőrző cég település adata!"},
      {&v.pkozter, "Nincs megadva a pontosság ellenőrző cég közterület adata!"},
  };
  for (const auto& [text, message] : tests)
    if (text->empty()) return message;
  if (v.alk.find('1') == std::string::npos)
    return "A műszernek legalább egy tanúsítványfajta mérésére alkalmasnak kell lennie!";
  return {};
}

// States: begun (depth 1 in `trans`), then every write or none; the end commits only when every
// step succeeded, and a refused commit counts as a failed save (the counters come back with the
// rollback).
SaveOutcome SaveInstrument(QelTransBase& trans, const DbDescription& naplo, const DbDescription& alap,
                           const InstrumentValues& v, const Item* existing) {
  SaveOutcome outcome;
  bool ok = true;
  bool begun = false;
  // Copies: the two address tables must not share one record buffer.
  DbDescription naploDesc(naplo);
  DbDescription hitDesc(alap);
  DbDescription pontDesc(alap);
  try {
    RdmTable muszer(naploDesc, "MUSZER");
    RdmTable hit(hitDesc, "CIMEK");
    RdmTable pont(pontDesc, "CIMEK");
    if (const int rc = trans.BeginTransaction("TfrmMuszerek::SaveItem"); rc != 0) {
      outcome.message = CodeText(rc);
      return outcome;
    }
    begun = true;
    muszer.SetIndex("MUS_ID");
    hit.SetIndex("CIM_ID");
    pont.SetIndex("CIM_ID");
    const bool isNew = existing == nullptr;
    if (isNew) {
      muszer.ClearRecBuffer();
      hit.ClearRecBuffer();
      pont.ClearRecBuffer();
      std::string id;
      ok = trans.GetNextId("NOXKNAPLO", "MUSZER", &id) == 0;
      if (ok) muszer["MUS_ID"] = id;
      if (ok) ok = trans.GetNextId("NOXKALAP", "CIMEK", &id) == 0;
      if (ok) hit["CIM_ID"] = id;
      if (ok) ok = trans.GetNextId("NOXKALAP", "CIMEK", &id) == 0;
      if (ok) pont["CIM_ID"] = id;
    } else {
      muszer["MUS_ID"] = Value(*existing, "MUS_ID");
      ok = muszer.Find("MUS_ID");
      if (ok) {
        hit["CIM_ID"] = Value(*existing, "MUS_HIT_CIM");
        ok = hit.Find("CIM_ID");
      }
      if (ok) {
        pont["CIM_ID"] = Value(*existing, "MUS_PONT_CIM");
        ok = pont.Find("CIM_ID");
      }
    }
    // A new instrument's addresses are added, an existing one's rewritten.
    auto store = [&](RdmTable& address) {
      if (isNew)
        address.Append();
      else
        ok = address.Update(false);
    };
    if (ok) {
      WriteAddress(hit, v.hirsz, v.htelep, v.hkozter, v.hhsz);
      store(hit);
    }
    if (ok) {
      WriteAddress(pont, v.pirsz, v.ptelep, v.pkozter, v.phsz);
      store(pont);
    }
    if (ok) {
      muszer["MUS_GYART"] = v.gyart;
      muszer["MUS_TIP"] = v.tip;
      muszer["MUS_CHK"] = v.chk;
      muszer["MUS_GYARISZ"] = v.gyarisz;
      muszer["MUS_JOVHSZ"] = v.jovhsz;
      muszer["MUS_KFFENGSZ"] = v.kffengsz;
      muszer["MUS_AKTIV"] = std::string(v.aktiv ? "1" : "0");
      muszer["MUS_ALK"] = v.alk;
      muszer["MUS_HIT_CIM"] = MusText(hit["CIM_ID"]);
      muszer["MUS_PONT_CIM"] = MusText(pont["CIM_ID"]);
      muszer["MUS_HITELERV"] = v.hitelerv;
      muszer["MUS_HITINTEZET"] = v.hitIntezet;
      muszer["MUS_HITVEGZO"] = v.hitvegzo;
      muszer["MUS_PONTCEG"] = v.pontCeg;
      muszer["MUS_PONTVEGZO"] = v.pontvegzo;
      muszer["MUS_KALIB_VEG"] = v.kalibVeg;
      if (v.mufId) muszer["MUF_ID"] = *v.mufId;
      if (isNew)
        muszer.Append();
      else
        ok = muszer.Update(false);
    }
  } catch (const QelExceptBase& e) {
    ok = false;
    outcome.message = e.what();
  } catch (const std::exception& e) {
    ok = false;
    outcome.message = e.what();
  }
  if (begun) {
    const int rc = trans.EndTransaction(ok ? 1 : 0);
    if (ok && rc != 0) {
      ok = false;
      outcome.message = CodeText(rc);
    }
  }
  outcome.stored = ok;
  return outcome;
}

}  // namespace muszerek
