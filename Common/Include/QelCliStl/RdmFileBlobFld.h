// A file blob bound to a table: a byte block stored by the server apart from the table under a
// kind registered in SYSDB's "fileblobs", referenced by two fields of a record (its address and
// its stored size), optionally kept in the compressed buffer format.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "QelCliStl/DbDesc.h"
#include "QelCliStl/DbDescError.h"
#include "QelCliStl/MemberCopies.h"
#include "QelCliStl/RdmTable.h"
#include "QelUtils/QelBuf.h"

class RdmFileBlobFld {
public:
  // Unbound: no description, no buffer, kind -1, not compressed.
  RdmFileBlobFld();
  // Bound to the table (copied); the kind of the alias is looked up once, here.
  RdmFileBlobFld(RdmTable& table, const std::string& alias, const std::string& addrField, const std::string& sizeField,
                 bool compressed = false);
  // Everything but the address: a copy starts without one, an assignment keeps the target's.
  RdmFileBlobFld(const RdmFileBlobFld& other) = default;
  RdmFileBlobFld& operator=(const RdmFileBlobFld& other) = default;
  ~RdmFileBlobFld();

  // The block of the table's current record, from its address and size fields. Compressed
  // objects are read as text only (2012).
  bool Read(bool flag);
  // The block as a text up to its first zero byte.
  bool Read(std::string& out, bool flag);
  bool Read(QelBuf& out) {
    if (alias.empty())
      throw DbDescError(2015, QelErrPos("Common/Include/QelCliStl/RdmFileBlobFld", "RdmFileBlobFld::Read", __LINE__),
                        StrVector());
    Read(false);
    out.ClearData();
    if (buffer.size() > 0) out.SetData(buffer.get(), static_cast<size_t>(buffer.size()));
    return true;
  }
  // Stores the data as a new block; len receives the stored size. Answers the block's address.
  int32_t Write(const char* data, int& len) {
    if (alias.empty())
      throw DbDescError(2015, QelErrPos("Common/Include/QelCliStl/RdmFileBlobFld", "RdmFileBlobFld::Write", __LINE__),
                        StrVector());
    return WriteBlob(data, &len, false);
  }
  // Stores as many bytes of the data as the current record's size field says (mode 1 compresses,
  // 0 expands a compressed object's bytes) and puts the new address and the stored size into the
  // record's two fields; the record itself is not written.
  bool Write(const char* data, char mode);
  // The text with its terminating zero, its length first put into the size field.
  bool Write(const std::string& text, char mode = 1);

  const char* ReadBlob(int32_t address, int size, bool flag);
  // `rewrite`: the address of a block of this kind to write over; 0 (or a block the server does
  // not hold under this kind) stores a new one. Answers the block's address.
  int32_t WriteBlob(const char* data, int* len, bool flag, int32_t rewrite = 0);
  void RecreateBuffer(int size);
  // mode 1 compresses, 0 uncompresses (compressed objects only; 2044 for any other mode there).
  void RecreateBuffer(int* len, const char* data, char mode);
  // The mode of the file-blob calls: 2 for a bound object (2003 when its alias is not
  // registered), else 1 or 0 by the flag.
  char GetBlobType(bool flag) const;
  // fb_id of the alias in SYSDB's "fileblobs"; -1 when SYSDB cannot be opened or has no row.
  int32_t GetFileBlobId() const;

  const std::string& GetAlias() const { return alias; }
  int32_t GetAddress() const { return address.value; }
  int GetSize() const { return buffer.size(); }
  const char* GetData() const { return buffer.get(); }
  int32_t GetKindId() const { return kindId; }

private:
  void CheckBound(const char* function, int line) const;

  DbDescription* description = nullptr;
  OwnedBytes buffer;
  int32_t kindId = -1;
  NotCopied<int32_t> address;
  std::string addrField;
  std::string sizeField;
  std::string tableName;
  std::string alias;
  unsigned char blobType = 255;
  RdmTable table;
  bool compressed = false;
};
