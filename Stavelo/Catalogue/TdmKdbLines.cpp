// The technical data lines of a catalogue model: read with the factory and the station's own
// value side by side, stored back as the station's own lines, and the second-source test.
#include <map>

#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/RdmTable.h"
#include "QelUtils/QelExcept.h"
#include "TdmKdb.h"
#include "TdmKdb_p.h"
#include "Registry/KdbServices.h"

namespace {

using kdb::Str;

// The first value per name code of a selection, in selection order.
std::map<int32_t, std::string> FirstValues(RdmTable& table, const std::string& modelId) {
  std::map<int32_t, std::string> values;
  table["MO_ID"] = modelId;
  if (table.Select("MO_ID"))
    while (table.Fetch())
      values.emplace(static_cast<int32_t>(static_cast<int>(table["NameCode"])), Str(table, "DataLine"));
  return values;
}

}  // namespace

void TdmKdb::GetDataList(const std::string& modelId, std::vector<AutoDataSt>& lines, bool onlyWithValue) {
  const DbDescMap::ReadSnapshot snapshot(kdb_);
  lines.clear();
  RequireOpen("TdmKdb::GetDataList");
  (*model_)["MO_ID"] = modelId;
  (*sModel_)["MO_ID"] = modelId;
  std::string makeId;
  if (model_->Find("MO_ID"))
    makeId = Str(*model_, "MO_CO_ID");
  else if (sModel_->Find("MO_ID"))
    makeId = Str(*sModel_, "MO_CO_ID");
  else
    return;
  (*company_)["co_id"] = makeId;
  (*sCompany_)["co_id"] = makeId;
  std::string category;
  if (company_->Find("co_id"))
    category = Str(*company_, "co_cat").substr(0, 1);
  else if (sCompany_->Find("co_id"))
    category = Str(*sCompany_, "co_cat").substr(0, 1);
  else
    return;
  (*nameling_)["CO_CAT"] = category;
  const bool names = nameling_->Select("CO_CAT");
  const std::map<int32_t, std::string> factory = FirstValues(*datas_, modelId);
  const std::map<int32_t, std::string> own = FirstValues(*sDatas_, modelId);
  if (!names) return;
  while (nameling_->Fetch()) {
    AutoDataSt line;
    line.OrderNum = static_cast<int>((*nameling_)["OrderNum"]);
    line.NameCode = static_cast<int>((*nameling_)["NameCode"]);
    line.Name = Str(*nameling_, "Name");
    if (const auto it = factory.find(line.NameCode); it != factory.end()) line.DataLine = it->second;
    if (const auto it = own.find(line.NameCode); it != own.end()) line.SDataLine = it->second;
    if (!onlyWithValue || !line.DataLine.empty() || !line.SDataLine.empty()) lines.push_back(std::move(line));
  }
}

int TdmKdb::SetDataList(const std::string& modelId, const std::vector<SDataSt>& lines) {
  RequireOpen("TdmKdb::SetDataList");
  // The whole list is one level of the connection's transaction: a failure keeps none of it.
  kdb::Transaction transaction(*map_);
  for (const SDataSt& line : lines) {
    if (line.NameCode == 0 || line.DataLine.empty()) continue;
    (*sDatas_)["MO_ID"] = modelId;
    (*sDatas_)["NameCode"] = static_cast<int>(line.NameCode);
    if (sDatas_->Find("Model_NameCode")) {
      // Byte for byte, so a change of letter case is stored too.
      if (Str(*sDatas_, "DataLine") != line.DataLine) {
        (*sDatas_)["DataLine"] = line.DataLine;
        sDatas_->SetPrimaryIndex();
        sDatas_->Update(true);
      }
      continue;
    }
    (*datas_)["MO_ID"] = modelId;
    (*datas_)["NameCode"] = static_cast<int>(line.NameCode);
    if (datas_->Find("Model_NameCode") && Str(*datas_, "DataLine") == line.DataLine) continue;
    std::string id;
    const int rc = shared_ != nullptr ? shared_->KdbGenerateId(kKdb, "S_DATAS", id) : kCounterRefused;
    // No identifier, no line: the list stops and nothing of it stays.
    if (rc != 0) throw QelExceptBase(rc);
    sDatas_->ClearRecBuffer();
    (*sDatas_)["DCode"] = id;
    (*sDatas_)["MO_ID"] = modelId;
    (*sDatas_)["NameCode"] = static_cast<int>(line.NameCode);
    (*sDatas_)["DataLine"] = line.DataLine;
    (*sDatas_)["DType"] = '\0';
    sDatas_->SetPrimaryIndex();
    sDatas_->Append();
  }
  transaction.Commit();
  return 0;
}

bool TdmKdb::IsAUModell(const std::string& modelId) {
  RequireOpen("TdmKdb::IsAUModell");
  (*model_)["MO_ID"] = modelId;
  (*sModel_)["MO_ID"] = modelId;
  if (model_->Find("MO_ID")) return !Str(*model_, "AUDATACODE").empty();
  if (sModel_->Find("MO_ID")) return !Str(*sModel_, "AUDATACODE").empty();
  return false;
}
