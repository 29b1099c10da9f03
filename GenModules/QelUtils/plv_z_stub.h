// The system's compressed buffer over zlib: "7J", the uncompressed length (4 bytes,
// little-endian) and one zlib stream. File blobs are stored in exactly these bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "QelUtils/QelExcept.h"

// Codes 850-857 of compressing and uncompressing.
class QelZLibExcept : public QelExceptBaseArg {
public:
  QelZLibExcept(int code, const StrVector& args);
  QelZLibExcept(int code, const QelErrPos& pos, const StrVector& args);
  ~QelZLibExcept() override;
  const char* GetText() const override;
};

namespace plv_z_stub {

// Largest uncompressed data the format carries (10 MiB).
constexpr uint32_t kMaxDataSize = 10485760;

// `out` receives a new[] array holding the compressed buffer, `outLen` its length; the caller
// releases it with delete[]. `level` is zlib's 0 to 9. Failures raise QelZLibExcept and hand
// back no array.
void compress(char*& out, uint32_t& outLen, const char* in, size_t inLen, int level);

// `out` receives a new[] array with the uncompressed data, `outLen` its length.
void uncompress(char*& out, uint32_t& outLen, const char* in, size_t inLen);

}  // namespace plv_z_stub
