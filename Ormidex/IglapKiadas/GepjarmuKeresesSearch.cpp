// The search of the vehicle search dialog on its own map of the host's connection. The typed text
// reaches the database only as the value of the plate or chassis key; the work-order tests follow
// the workshop's link chain, NOXK_PLV6 before NOXK_PLV7.
#include "GepjarmuKeresesSearch.h"

#include "QelCliStl/DbDescError.h"
#include "QelCliStl/RdmTable.h"
#include "QelUtils/QelExcept.h"

namespace ormidex {

namespace {

// A test result that the date lists leave out.
constexpr char kLeftOutResult[] = "0000000000000000000000R";

// "YYYY.MM.DD" from the characters of the stored creation number.
std::string CreatedDate(const std::string& created) {
  // The bounds test comes first because substr throws when its start lies past the end. With it, a
  // short number only leaves parts empty: "20240307..." gives "2024.03.07", while "2024" gives
  // "2024..".
  const auto part = [&created](size_t at, size_t n) {
    return at < created.size() ? created.substr(at, n) : std::string();
  };
  return part(0, 4) + "." + part(4, 2) + "." + part(6, 2);
}

// Compares the character's numeric value, so code 0 means the zero byte and not the digit '0'.
bool IsCode(const RdmFld& field, char code) { return static_cast<char>(field) == code; }

}  // namespace

int GepjarmuKeresesSearch::Init(int32_t connection) {
  try {
    dbMap_.SetConnection(connection);
    if (!dbMap_.OpenAllTablespaces()) return 10004;
    naploDb_ = dbMap_["NOXKNAPLO"];
    hasPlv6_ = dbMap_.HasTablespace("NOXK_PLV6");
    hasPlv7_ = dbMap_.HasTablespace("NOXK_PLV7");
    // Version 6 wins when both link databases are present; WORK and NOXK_PLV7 are then left
    // unbound, which matches the order of the tests in HasOpenWorkOrder.
    if (hasPlv6_) {
      workshopView_.Init(dbMap_, "GJAn", DbDescription::DefaultTableOptions());
      // Each further table is keyed by a field of the one before it: owner link UF_ID to K_UGY_ID,
      // S_UGY_ID to ParentCode, UCode to ClientID, workbook ID to WorkbookID. HasOpenWorkOrderPlv6
      // walks this chain downwards.
      workshopView_.AddTable("Gepj_ugyfel", "NOXKNAPLO", "GEPJ_UGYFEL")
          .AddTable("UgyfelLink", "NOXK_PLV6", "UgyfelLink", "K_UGY_ID", "Gepj_ugyfel", "UF_ID", "K_UGY_ID")
          .AddTable("Ugyfel", "KORVELT", "Ugyfel", "ParentCode", "UgyfelLink", "S_UGY_ID", "ParentCode")
          .AddTable("Workbook", "WORKS", "Workbook", "ClientId", "Ugyfel", "UCode", "ClientID")
          .AddTable("Workrec", "WORKS", "Workrec", "WorkbookID", "Workbook", "ID", "WorkbookID");
    } else if (hasPlv7_) {
      workDb_ = dbMap_["WORK"];
      plv7Db_ = dbMap_["NOXK_PLV7"];
      plv7Bound_ = true;
    }
    return 0;
  } catch (const QelExceptBase& e) {
    return e.GetCode();
  }
}

std::string GepjarmuKeresesSearch::OwnerName(const std::string& gjId) {
  RdmTable link(naploDb_, "GEPJ_UGYFEL");
  link.ClearRecBuffer();
  link["GJ_ID"] = gjId;
  // A zero GJUF_VEGE picks the link that is still active; ended links of earlier owners are passed
  // over.
  link["GJUF_VEGE"] = 0L;
  if (!link.Find("GJ_AKTIV")) return {};
  RdmTable client(naploDb_, "UGYFEL");
  client.ClearRecBuffer();
  client["UF_ID"] = static_cast<std::string>(link["UF_ID"]);
  if (!client.Find("UF_ID")) return {};
  return client["UF_NEV"];
}

bool GepjarmuKeresesSearch::Search(const std::string& text, std::vector<Row>& rows) {
  rows.clear();
  RdmTable vehicles(naploDb_, "GEPJARMU");
  RdmTable tests(naploDb_, "MUSZER_TANUSITVANY");
  RdmTable clients(naploDb_, "UGYFEL");
  RdmTable links(naploDb_, "GEPJ_UGYFEL");
  for (RdmTable* table : {&vehicles, &tests, &clients, &links}) table->ClearRecBuffer();

  // The dictionary's length of a text field counts its terminating zero.
  const int length = vehicles.GetFldSize(searchField, false);
  std::string value = text;
  // One place is kept for the terminating zero: a field length of 11 cuts a longer text to 10
  // characters. A length of zero or less leaves the text as typed.
  if (length > 0 && value.size() > static_cast<size_t>(length - 1)) value.resize(static_cast<size_t>(length - 1));
  vehicles[searchField] = value;
  // The selection has a lower bound only, so the list runs on to the end of the key and is not
  // limited to values that begin with the typed text.
  if (!vehicles.SelectGe(searchField)) return false;

  const bool byPlate = searchField == "GJ_RENDSZAM";
  const bool byChassis = searchField == "GJ_ALVAZSZAM";
  // Without a link database the filter is dropped here, so every vehicle stays in the list.
  const bool filtered = workOrderFilter && (hasPlv6_ || hasPlv7_);
  while (vehicles.Fetch()) {
    const std::string gjId = vehicles["GJ_ID"];
    // Tested before the owner is looked up, which spares two finds for each vehicle filtered out.
    if (filtered && !HasOpenWorkOrder(gjId)) continue;
    const std::string owner = OwnerName(gjId);
    if (!byPlate && !byChassis) continue;
    const std::string plate = vehicles["GJ_RENDSZAM"];
    const std::string chassis = vehicles["GJ_ALVAZSZAM"];
    // The searched value leads and the owner is second in both layouts; only plate and chassis
    // change places.
    std::vector<std::string> cells =
        byPlate ? std::vector<std::string>{plate, owner, chassis} : std::vector<std::string>{chassis, owner, plate};
    if (!showDate) {
      rows.push_back(Row{std::move(cells), gjId});
      continue;
    }
    tests.ClearRecBuffer();
    tests["GJ_ID"] = gjId;
    tests["MTT_STATUS"] = 1L;
    // In the date mode a vehicle without a matching test gives no row at all, and one with three
    // listed tests gives three rows.
    if (!tests.Select("GJ_ID_MTT_STATUS")) continue;
    while (tests.Fetch()) {
      if (tests["MTT_RESULT"] == std::string(kLeftOutResult)) continue;
      // The cells are copied, not moved, because the vehicle's next test needs them again. The row
      // carries the test's identifier instead of the vehicle's.
      Row row{cells, tests["MTT_ID"]};
      row.cells.push_back(CreatedDate(tests["MTT_CREATED"]));
      rows.push_back(std::move(row));
    }
  }
  // True means that the key selection succeeded; rows can still be empty after the filters.
  return true;
}

bool GepjarmuKeresesSearch::HasOpenWorkOrder(const std::string& gjId) {
  if (hasPlv6_) return HasOpenWorkOrderPlv6(gjId);
  if (hasPlv7_) return HasOpenWorkOrderPlv7(gjId);
  return true;
}

bool GepjarmuKeresesSearch::HasOpenWorkOrderPlv6(const std::string& gjId) {
  RdmTable& owner = *workshopView_["gepj_ugyfel"];
  owner.ClearRecBuffer();
  owner["GJ_ID"] = gjId;
  owner["GJUF_VEGE"] = 0L;
  if (!workshopView_.Find("GJ_AKTIV", 5)) return false;
  if (!workshopView_["UgyfelLink"]->Fetch()) return false;
  RdmTable& client = *workshopView_["Ugyfel"];
  if (!client.Step(3)) return false;
  RdmTable& workbook = *workshopView_["workbook"];
  RdmTable& workrec = *workshopView_["workrec"];
  while (workbook.Fetch()) {
    // Only workbooks of type 2 with zero Flag and DELETED bytes count; others are passed over
    // without reading their records.
    if (!IsCode(workbook["Flag"], 0) || static_cast<short>(workbook["WORKBOOKTYPE"]) != 2 ||
        !IsCode(workbook["DELETED"], 0))
      continue;
    // Reset for each workbook. One undeleted record of a closing type settles it: types 2 then 3
    // close the workbook, type 2 alone leaves it open, and a workbook without records is open too.
    bool closed = false;
    while (!closed && workrec.Fetch()) {
      if (!IsCode(workrec["Deleted"], 0)) continue;
      const char type = workrec["WorkrecType"];
      closed = type == 1 || type == 3 || type == 15 || type == 16 || type == 17;
    }
    if (!closed) return true;
  }
  return false;
}

bool GepjarmuKeresesSearch::HasOpenWorkOrderPlv7(const std::string& gjId) {
  RdmTable link(plv7Db_, "GEPJLINK");
  link.ClearRecBuffer();
  link["K_Gj_ID"] = gjId;
  // -1 stands for a vehicle that has no counterpart in the workshop, and such a vehicle has no
  // open order.
  const long workshopId = link.Find("K_Gj_ID") ? static_cast<long>(link["S_Gj_ID"]) : -1;
  if (workshopId == -1) return false;
  RdmTable sheets(workDb_, "munkalap");
  sheets.ClearRecBuffer();
  sheets["gj_id"] = workshopId;
  if (!sheets.Select("gj_id")) return false;
  // The first sheet in a state other than 3 is enough; a vehicle whose sheets are all in state 3
  // ends in false.
  while (sheets.Fetch())
    if (!(sheets["ML_Allapot"] == 3)) return true;
  return false;
}

}  // namespace ormidex
