/*
 * Fetches attachments of the instrument database and keeps a copy of each in memory. Init has to
 * succeed first, because it binds the table that ReadBlob searches. ReadBlob tries the kept
 * copies, then the table, and stores what it read there; GetAttachment runs through ReadBlob and
 * appends the bytes to a string.
 */
#include "BlobHandler.h"

#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/RdmBlobFld.h"

BlobHandler::~BlobHandler() { ClearCache(); }

bool BlobHandler::Init(DbDescMap& map) {
  if (!map.HasTablespace("NOXKMUSZER")) return false;
  muszerDb_ = *map.GetDescriptor("NOXKMUSZER");
  if (!muszerDb_.HasTable("CSATOLMANY")) return false;
  attachments_ = RdmTable(muszerDb_, "CSATOLMANY");
  // A lookup that finds nothing leaves the record buffer as it was.
  attachments_.DelTableOption(rtoClearOnFailedFind);
  return true;
}

bool BlobHandler::ReadBlob(const std::string& type, const std::string& name, QelBuf& out, bool bypassCache) {
  // bypassCache skips only this lookup; the bytes read afresh still replace the kept copy.
  if (!bypassCache && FindCached(type, name, out)) return true;
  attachments_["CS_NEV"] = name;
  attachments_["CS_BLOB_TIP"] = type;
  if (!attachments_.Find("NEV_BTIP")) return false;
  char* data = nullptr;
  int size = 0;
  if (!RdmBlobFld(attachments_, "CS_BLOB_ID").Read(data, size)) return false;
  out.SetData(data, static_cast<size_t>(size));
  // The buffer filled by Read is owned here and is freed once its bytes are in out.
  delete[] data;
  StoreCached(type, name, out);
  return true;
}

bool BlobHandler::GetAttachment(const std::string& type, const std::string& name, std::string& out, bool bypassCache) {
  QelBuf document;
  if (!ReadBlob(type, name, document, bypassCache)) return false;
  out.append(document.GetData() != nullptr ? document.GetData() : "", document.GetSize());
  return true;
}

bool BlobHandler::FindCached(const std::string& type, const std::string& name, QelBuf& out) const {
  const auto it = cache_.find({type, name});
  if (it == cache_.end()) return false;
  out = *it->second;
  return true;
}

void BlobHandler::StoreCached(const std::string& type, const std::string& name, const QelBuf& data) {
  std::unique_ptr<QelBuf>& slot = cache_[{type, name}];
  if (slot)
    *slot = data;
  else
    slot = std::make_unique<QelBuf>(data);
}

void BlobHandler::ClearCache() { cache_.clear(); }
