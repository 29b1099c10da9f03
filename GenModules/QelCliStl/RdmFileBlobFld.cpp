// RdmFileBlobFld: binding to a table and a registered kind, reading and writing whole blocks,
// and the compressed buffer format of compressed objects.
#include "QelCliStl/RdmFileBlobFld.h"

#include <cstring>
#include <new>

#include "QelCliStl/DbDescMap.h"
#include "QelUtils/plv_z_stub.h"

namespace {

constexpr const char* kRdmFileBlobFldUnit = "GenModules/QelCliStl/RdmFileBlobFld";
using dbcode::kBadCompressionMode;
using dbcode::kNoField;
using dbcode::kNoMemory;
using dbcode::kNotAllowed;
using dbcode::kNotInitialised;
constexpr unsigned char kBoundType = 2;

[[noreturn]] void RaiseBlob(int code, const char* function, int line, const StrVector& args = StrVector()) {
  throw DbDescError(code, QelErrPos(kRdmFileBlobFldUnit, function, line), args);
}

}  // namespace

RdmFileBlobFld::RdmFileBlobFld() = default;

RdmFileBlobFld::RdmFileBlobFld(RdmTable& bound, const std::string& aliasName, const std::string& addr,
                               const std::string& sizeName, bool compress)
    : description(bound.GetDescription()),
      addrField(addr),
      sizeField(sizeName),
      tableName(bound.GetName()),
      alias(aliasName),
      blobType(kBoundType),
      table(bound),
      compressed(compress) {
  kindId = GetFileBlobId();
}

RdmFileBlobFld::~RdmFileBlobFld() = default;

int32_t RdmFileBlobFld::GetFileBlobId() const {
  if (description == nullptr) return -1;
  DbDescMap map;
  map.SetConnection(description->GetConnection());
  if (!map.OpenTablespace(DbDescMap::kSystemDatabase, DbDescMap::kSystemDatabaseNumber)) return -1;
  DbDescription system = static_cast<const DbDescMap&>(map)["sysdb"];
  RdmTable kinds(&system, "fileblobs");
  kinds["fb_alias"] = alias;
  if (!kinds.Find("fb_alias", 5)) return -1;
  return static_cast<long>(kinds["fb_id"]);
}

char RdmFileBlobFld::GetBlobType(bool flag) const {
  if (blobType != kBoundType) return flag ? 1 : 0;
  if (kindId == -1) RaiseBlob(kNoField, "RdmFileBlobFld::GetBlobType", __LINE__, StrVector(alias));
  return 2;
}

void RdmFileBlobFld::RecreateBuffer(int newSize) {
  buffer.reset();
  if (newSize <= 0) return;
  char* block = new (std::nothrow) char[static_cast<size_t>(newSize)]();
  if (block == nullptr) RaiseBlob(kNoMemory, "RdmFileBlobFld::RecreateBuffer", __LINE__);
  buffer.reset(block, newSize);
}

void RdmFileBlobFld::RecreateBuffer(int* len, const char* data, char mode) {
  if (!compressed) {
    RecreateBuffer(*len);
    if (buffer.size() > 0 && data != nullptr) std::memcpy(buffer.get(), data, static_cast<size_t>(buffer.size()));
    return;
  }
  if (mode != 0 && mode != 1) RaiseBlob(kBadCompressionMode, "RdmFileBlobFld::RecreateBuffer", __LINE__);
  char* out = nullptr;
  uint32_t outLen = 0;
  const size_t inLen = *len > 0 ? static_cast<size_t>(*len) : 0;
  if (mode == 1)
    plv_z_stub::compress(out, outLen, data, inLen, 9);
  else
    plv_z_stub::uncompress(out, outLen, data, inLen);
  buffer.reset(out, static_cast<int>(outLen));
  *len = buffer.size();
}

const char* RdmFileBlobFld::ReadBlob(int32_t blobAddress, int blobSize, bool flag) {
  address.value = blobAddress;
  const size_t n = blobSize > 0 ? static_cast<size_t>(blobSize) : 0;
  std::unique_ptr<char[]> block(new (std::nothrow) char[n + 1]());
  if (!block) RaiseBlob(kNoMemory, "RdmFileBlobFld::ReadBlob", __LINE__);
  // The description copies at most `blobSize` bytes, however long the stored block is.
  description->ReadFileBlob(blobAddress, static_cast<int>(n), block.get(), GetBlobType(flag), kindId);
  int length = static_cast<int>(n);
  RecreateBuffer(&length, block.get(), 0);
  return buffer.get();
}

int32_t RdmFileBlobFld::WriteBlob(const char* data, int* len, bool flag, int32_t rewrite) {
  RecreateBuffer(len, data, 1);
  // Only the block the caller names is written over; the address of a block read earlier is not.
  address.value = rewrite;
  description->WriteFileBlob(buffer.get(), buffer.size(), &address.value, GetBlobType(flag), kindId);
  return address.value;
}

void RdmFileBlobFld::CheckBound(const char* function, int line) const {
  if (description == nullptr || addrField.empty() || sizeField.empty() || tableName.empty())
    RaiseBlob(kNotInitialised, function, line);
}

bool RdmFileBlobFld::Read(bool flag) {
  CheckBound("RdmFileBlobFld::Read", __LINE__);
  if (compressed) RaiseBlob(kNotAllowed, "RdmFileBlobFld::Read", __LINE__);
  const unsigned long stored = table[sizeField];
  const long at = table[addrField];
  return ReadBlob(static_cast<int32_t>(at), static_cast<int>(stored), flag) != nullptr;
}

bool RdmFileBlobFld::Read(std::string& out, bool flag) {
  CheckBound("RdmFileBlobFld::Read", __LINE__);
  const unsigned long stored = table[sizeField];
  const long at = table[addrField];
  const char* text = ReadBlob(static_cast<int32_t>(at), static_cast<int>(stored), flag);
  out.assign(text ? text : "", text ? strnlen(text, static_cast<size_t>(buffer.size())) : 0);
  return true;
}

bool RdmFileBlobFld::Write(const char* data, char mode) {
  CheckBound("RdmFileBlobFld::Write", __LINE__);
  int length = static_cast<int>(static_cast<unsigned long>(table[sizeField]));
  RecreateBuffer(&length, data, mode);
  address.value = 0;
  description->WriteFileBlob(buffer.get(), buffer.size(), &address.value, GetBlobType(false), kindId);
  table[addrField] = static_cast<long>(address.value);
  table[sizeField] = buffer.size();
  return true;
}

bool RdmFileBlobFld::Write(const std::string& text, char mode) {
  CheckBound("RdmFileBlobFld::Write", __LINE__);
  table[sizeField] = static_cast<long>(text.size() + 1);
  return Write(text.c_str(), mode);
}
