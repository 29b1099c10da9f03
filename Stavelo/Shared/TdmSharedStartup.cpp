// The shared module's part of the start-up: binding the login's connection, loading the rights,
// opening the three station databases, the server clock check, and the vehicle validity rule
// read from the rule tables of the log database.
#include <algorithm>
#include <charconv>
#include <cstring>
#include <vector>

#include "DbSchema/NOXKNAPLO.h"
#include "FieldText.h"
#include "ModuleTable.h"
#include "QelDbApi/ResultCodes.h"
#include "TdmShared.h"
#include "Vcl/MessageBox.h"

namespace {

namespace naplo = dbs::noxknaplo;

using dbcode::kAlreadyOpen;
// The log database's kind, one of the three that OpenDatabases opens; the clock check and the
// validity rule both read from it.
constexpr int kLogKind = 22;
constexpr int kCertificateTimeKey = 27030;
// Used with MKK_ID and ERK_ID filled in, to find a single record.
constexpr int kPairKey = 46002;
// Used with ERK_ID alone, so that FindList can return several links.
constexpr int kLinkKey = 48001;
constexpr int kRelationKey = 36000;
constexpr int kAgeKey = 22000;
constexpr int kValidityKey = 21000;

using fieldtext::SetText;
using fieldtext::Text;

}  // namespace

// The connection is set before anything that may use it, and the tablespaces are opened before a
// descriptor is asked for. Without the NOXKALAP descriptor the postal codes are simply not loaded.
void TdmShared::InitDatabase(int32_t connection) {
  connection_ = connection;
  SetConnection(connection);
  ModuleRow& edi = ModuleTable::Instance().Row("EdiHandlerEx");
  // Made only when no instance exists, so a repeated call keeps the first handler.
  if (edi.create && !edi.instance) edi.instance = edi.create(nullptr);
  map_.OpenAllTablespaces();
  if (DbDescription* alap = map_.GetDescriptor("NOXKALAP")) {
    // A copy of its own, released here.
    DbDescription copy(*alap);
    postalCodes_.Load(copy);
  }
}

// Reads through map_, so InitDatabase has to come first.
bool TdmShared::InitRights(long userId) { return rights_.Load(&map_, userId, false, 0); }

// Returns 0 on success, 10015 without a handler, or the first failing code. An already open
// database counts as success, so the call can be repeated. If 22 fails, 21 stays open and 23 is
// not tried.
int TdmShared::OpenDatabases() {
  if (!handler_) return 10015;
  for (const int kind : {21, 22, 23}) {
    const int rc = handler_->OpenDb(kind);
    if (rc != 0 && rc != kAlreadyOpen) return rc;
  }
  return 0;
}

// False means the newest certificate is later than the server clock, or the database threw. With
// no handler, no certificate or no server time there is nothing to compare and the answer is true.
bool TdmShared::CheckClock() {
  bool result = true;
  try {
    if (!handler_) return result;
    naplo::TANUSITVANY last{};
    if (handler_->LastRec(kLogKind, last, naplo::TANUSITVANY::kRecNo, kCertificateTimeKey) == 0) {
      // Both sides are seconds since 1970: compared as they are, with no local-time round trip.
      uint32_t server = 0;
      // Equal times pass: with a certificate at 1000, a server time of 1000 gives true and 999
      // gives false.
      if (handler_->GetServerTime(server) == 0) result = last.TAN_LETREHOZAS <= server;
    }
  } catch (const QelExceptBase& e) {
    ShowMessage("Adatbázis hiba", e.what(), vcl::MB_OK | vcl::MB_ICONERROR);
    result = false;
  }
  return result;
}

// The first row that passes every step decides, in the order read. False covers both no matching
// rule and a failed read, and the result then holds its reset values.
bool TdmShared::CheckValidity(int yearOfManufacture, const std::string& haId, const std::string& kvoId,
                              const std::string& szhId, const std::string& igtId, const std::string& mkkId,
                              ValidityResult& result) {
  result = ValidityResult();
  if (!handler_) return false;
  TDateTime now;
  if (GetServerDateTime(now) != 0) return false;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
  DecodeDateTime(now, year, month, day, hour, minute, second, msec);
  // Difference of calendar years by the server's date, months ignored: made in 2010 and checked at
  // any time in 2024 gives 14.
  const int age = year - yearOfManufacture;

  std::vector<naplo::ERVENYES_KAPCS> rows;
  if (handler_->GetAllRec(kLogKind, rows, naplo::ERVENYES_KAPCS::kRecNo) != 0) return false;
  for (const naplo::ERVENYES_KAPCS& row : rows) {
    if (Text(row.HA_ID) != haId || Text(row.SZH_ID) != szhId || Text(row.KVO_ID) != kvoId || Text(row.IGT_ID) != igtId)
      continue;
    naplo::MOTKEV_ERVKAP pair{};
    SetText(pair.MKK_ID, mkkId);
    std::memcpy(pair.ERK_ID, row.ERK_ID, sizeof pair.ERK_ID);
    // A row whose ERK_ID is not paired with this mkkId does not apply, so the search goes on with
    // the next row.
    if (handler_->FindRec(kLogKind, pair, naplo::MOTKEV_ERVKAP::kRecNo, kPairKey) != 0) continue;
    naplo::ERVRELKAP_ERVKAP linkKey{};
    std::memcpy(linkKey.ERK_ID, row.ERK_ID, sizeof linkKey.ERK_ID);
    std::vector<naplo::ERVRELKAP_ERVKAP> links;
    if (handler_->FindList(kLogKind, linkKey, links, naplo::ERVRELKAP_ERVKAP::kRecNo, kLinkKey) != 0 || links.empty())
      continue;
    bool holds = false;
    for (const naplo::ERVRELKAP_ERVKAP& link : links) {
      naplo::ERV_REL_KAPCS relation{};
      std::memcpy(relation.EREK_ID, link.EREK_ID, sizeof relation.EREK_ID);
      // From here a missing record ends the whole check, unlike the missing pair above, which only
      // skips the row.
      if (handler_->FindRec(kLogKind, relation, naplo::ERV_REL_KAPCS::kRecNo, kRelationKey) != 0) return false;
      naplo::ELETKOR limit{};
      std::memcpy(limit.ELK_ID, relation.ELK_ID, sizeof limit.ELK_ID);
      if (handler_->FindRec(kLogKind, limit, naplo::ELETKOR::kRecNo, kAgeKey) != 0) return false;
      const std::string kind = Text(relation.ERR_ID);
      int value = 0;
      // The whole text must be a number: an empty text or "1x" is rejected instead of being read
      // as far as it goes.
      const auto [end, ec] = std::from_chars(kind.data(), kind.data() + kind.size(), value);
      if (ec != std::errc() || end != kind.data() + kind.size()) return false;
      // With a limit of 4, kind 1 holds from age 5, kind 2 up to age 3, and kind 3 up to age 4.
      if (value == 1)
        holds = limit.ELK_EV < age;
      else if (value == 2)
        holds = limit.ELK_EV > age;
      else if (value == 3)
        holds = limit.ELK_EV >= age;
      else
        return false;
      // The links are alternatives: one that holds is enough.
      if (holds) break;
    }
    if (!holds) continue;
    naplo::ERVENYESSEG validity{};
    std::memcpy(validity.ERV_ID, row.ERV_ID, sizeof validity.ERV_ID);
    if (handler_->FindRec(kLogKind, validity, naplo::ERVENYESSEG::kRecNo, kValidityKey) != 0) return false;
    // Filled only after the last lookup succeeded, so a failure never leaves a half-set result.
    result.years = validity.ERV_EV;
    result.plaqueColour = Text(row.PLASZ_ID);
    return true;
  }
  return false;
}
