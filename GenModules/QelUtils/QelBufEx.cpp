// Typed sequential reads over a byte buffer. A failed read leaves the cursor and the output
// untouched, so a caller may try again or step over the offending byte.
#include "QelUtils/QelBufEx.h"

#include <cstring>

#include "QelUtils/QelExcept.h"

namespace {

const char* const kQelBufExUnit = "GenModules/QelUtils/QelBufEx";
const char* const kFunction = "QelBufEx::GetNextAs<T>";

void CheckOwner(const QelBuf& buf, const QelBuf::Cursor& cursor, int line) {
  if (cursor.GetBuffer() != &buf)
    throw QelExceptBaseArg(9, QelErrPos(kQelBufExUnit, kFunction, line), StrVector() << "Cursor");
}

bool Fail(bool raise, int line) {
  if (raise) throw QelExceptBase(12, QelErrPos(kQelBufExUnit, kFunction, line));
  return false;
}

}  // namespace

QelBufEx::QelBufEx(const char* data, size_t n) { SetData(data, n); }

template <>
bool QelBufEx::GetNextAs<int32_t>(Cursor& cursor, int32_t& out, bool raise) {
  CheckOwner(*this, cursor, __LINE__);
  const uint32_t pos = cursor.GetPosition();
  if (pos >= GetSize() || GetSize() - pos < 4) return Fail(raise, __LINE__);
  const auto* p = reinterpret_cast<const unsigned char*>(GetData()) + pos;
  const uint32_t value = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
  out = static_cast<int32_t>(value);
  cursor.StepTo(pos + 4);
  return true;
}

template <>
bool QelBufEx::GetNextAs<std::string>(Cursor& cursor, std::string& out, bool raise) {
  CheckOwner(*this, cursor, __LINE__);
  const uint32_t pos = cursor.GetPosition();
  if (pos >= GetSize()) return Fail(raise, __LINE__);
  const char* start = GetData() + pos;
  if (*start == '\0') return false;
  const void* end = std::memchr(start, '\0', GetSize() - pos);
  if (end == nullptr) return Fail(raise, __LINE__);
  const size_t length = static_cast<const char*>(end) - start;
  out.assign(start, length);
  cursor.StepTo(pos + static_cast<uint32_t>(length) + 1);
  return true;
}
