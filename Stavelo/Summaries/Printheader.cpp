// Loading the station header: the partner rows of the station and of the inspection body, the
// station's address and county code, read through a table-space map of the block's own.
#include "Printheader.h"

#include "DbIds/FixedIds.h"
#include "QelCliStl/RdmTable.h"
#include "QelUtils/QelExcept.h"
#include "QelUtils/QelUtils.h"
#include "SummaryKit.h"
#include "TdmShared.h"

namespace {

std::string Field(RdmTable& table, const char* name) { return static_cast<std::string>(table[name]); }

}  // namespace

TPrintHeader::TPrintHeader() = default;
TPrintHeader::~TPrintHeader() = default;

std::string TPrintHeader::GetValue(const std::string& key) const {
  const auto it = fields_.find(qelutils::ToUpper1250(key));
  return it != fields_.end() ? it->second : std::string();
}

bool TPrintHeader::SetValue(const std::string& key, const std::string& value) {
  const auto [it, inserted] = fields_.insert_or_assign(qelutils::ToUpper1250(key), qelutils::ToUpper1250(value));
  return !inserted;
}

int TPrintHeader::Load(const std::string& title) {
  return Load(title, dmShared != nullptr ? dmShared->GetConnection() : 0);
}

int TPrintHeader::Load(const std::string& title, int32_t connection) {
  title_ = title;
  fields_.clear();
  databases_.SetConnection(connection);
  // A table space already open on the connection is still described; the result is not needed.
  databases_.OpenTablespace("NOXKALAP", 21, 0, true);
  databases_.OpenTablespace("NOXKNAPLO", 22, 0, true);
  master_ = databases_["NOXKALAP"];
  log_ = databases_["NOXKNAPLO"];
  RdmTable partner(master_, "PARTNER");
  RdmTable address(master_, "CIMEK");
  RdmTable county(log_, "MEGYEKOD");
  try {
    std::string name, partnerId, bodyPart, stationPart, countyId, addressId;
    partner.Select("");
    while (partner.Fetch()) {
      const std::string deleted = Field(partner, "PAR_TOROLT");
      if (!deleted.empty() && deleted[0] != '\0') continue;
      const std::string type = Field(partner, "PAT_ID");
      // The inspection station's code, then the site's row, whose name and address head the page.
      if (type == ids::noxkalap::PARTNER::kStationType) bodyPart = Field(partner, "PAR_AZONOSITO");
      if (type == ids::noxkalap::PARTNER::kSiteType) {
        name = Field(partner, "PAR_NEV");
        partnerId = Field(partner, "PAR_ID");
        stationPart = Field(partner, "PAR_AZONOSITO");
        countyId = Field(partner, "MEK_ID");
        addressId = Field(partner, "CIM_ID");
      }
    }
    std::string line;
    address["CIM_ID"] = addressId;
    if (address.Find("CIM_ID"))
      line = Field(address, "CIM_IRSZAM") + " " + Field(address, "CIM_TELEPULES") + " " + Field(address, "CIM_KOZTER") +
             " " + Field(address, "CIM_HAZSZAM");
    std::string countyCode;
    county["MEK_ID"] = countyId;
    if (county.Find("MEK_ID")) countyCode = Field(county, "MEK_RKOD");
    fields_["NEV"] = name;
    fields_["PAR_ID"] = partnerId;
    fields_["TARN_AZON"] = countyCode + bodyPart + stationPart;
    fields_["CIM"] = line;
  } catch (const QelExceptBase& e) {
    summaries::ShowError(e);
    return 1;
  }
  return 0;
}
