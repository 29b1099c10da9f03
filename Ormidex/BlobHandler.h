// The reader of the documents the instrument database keeps as attachments (CSATOLMANY of
// NOXKMUSZER, addressed by type and name), with a copy of every document read for as long as the
// reader lives. Each owner (the proof-sheet frame, the limit view) binds a reader of its own.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "QelCliStl/DbDesc.h"
#include "QelCliStl/RdmTable.h"
#include "QelUtils/QelBuf.h"

class DbDescMap;

class BlobHandler {
public:
  BlobHandler() = default;
  ~BlobHandler();
  BlobHandler(const BlobHandler&) = delete;
  BlobHandler& operator=(const BlobHandler&) = delete;

  // Binds the reader to its own copy of NOXKMUSZER and to CSATOLMANY on it; false when either is
  // missing (the reader then stays unbound and every read raises 2003).
  bool Init(DbDescMap& map);
  // The document's bytes in `out`, replacing what it held; false (out unchanged) when there is no
  // such document. Unless bypassCache is set a document read before comes from the copy kept.
  bool ReadBlob(const std::string& type, const std::string& name, QelBuf& out, bool bypassCache);
  // Appends the document's bytes to `out`; false (out unchanged) when there is none.
  bool GetAttachment(const std::string& type, const std::string& name, std::string& out, bool bypassCache);

private:
  bool FindCached(const std::string& type, const std::string& name, QelBuf& out) const;
  void StoreCached(const std::string& type, const std::string& name, const QelBuf& data);
  void ClearCache();

  DbDescription muszerDb_;
  RdmTable attachments_;
  // By (type, name), each compared byte by byte.
  std::map<std::pair<std::string, std::string>, std::unique_ptr<QelBuf>> cache_;
};
