// Helpers shared by the source files of DbDescription: error positions, checked access to the
// bound library functions, buffers the library hands out, and the typed reading and comparing
// of field value texts that the ordering, locating and aggregates rely on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "QelCliStl/DbDescError.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/DbStruct.h"
#include "QelCliStl/FncLoader.h"

namespace dbdesc {

inline constexpr const char* kUnit = "GenModules/QelCliStl/DbDesc";
inline constexpr const char* kFieldUnit = "GenModules/QelCliStl/RdmFld";

using dbcode::kBadDirection;
using dbcode::kBadFieldOp;
using dbcode::kBadFieldSize;
using dbcode::kBadPointer;
using dbcode::kBadValue;
using dbcode::kMissingFunction;
using dbcode::kMissingValue;
using dbcode::kNoAggregate;
using dbcode::kNoField;
using dbcode::kNoTable;
using dbcode::kNotFound;
using dbcode::kNotIndex;
using dbcode::kNoUniqueKey;
using dbcode::kTransactionActive;

[[noreturn]] void Raise(int code, const char* function, int line, const StrVector& args = StrVector());
// The same for the failures the typed field values report.
[[noreturn]] void RaiseField(int code, const char* function, int line, const StrVector& args);

// The bound function, or DbDescError 10038 with its pointer name raised at the caller.
template <typename Fn>
Fn Need(Fn fn, const char* pointerName, const char* function, int line) {
  if (fn == nullptr) Raise(kMissingFunction, function, line, StrVector(pointerName));
  return fn;
}

// The same, with the error position in another unit of the layer.
template <typename Fn>
Fn Need(Fn fn, const char* pointerName, const char* unit, const char* function, int line) {
  if (fn == nullptr) throw DbDescError(kMissingFunction, QelErrPos(unit, function, line), StrVector(pointerName));
  return fn;
}

// A table without data bytes has a record buffer without an address: copies of nothing skip the
// copy, as memcpy wants valid pointers even for zero bytes.
inline void CopyBytes(void* to, const void* from, size_t n) {
  if (n > 0) std::memcpy(to, from, n);
}

inline const FncLoader& Lib() { return FncLoader::Instance(); }

#define DBDESC_NEED(name, function) ::dbdesc::Need(::dbdesc::Lib().name, #name, function, __LINE__)

// A buffer the library handed out, given back with FreePtr when it goes out of scope.
class LibBuffer {
public:
  explicit LibBuffer(qeldbfn::FreePtr freePtr) : freePtr_(freePtr) {}
  ~LibBuffer() {
    if (ptr != nullptr) freePtr_(ptr);
  }
  LibBuffer(const LibBuffer&) = delete;
  LibBuffer& operator=(const LibBuffer&) = delete;
  void* ptr = nullptr;

private:
  qeldbfn::FreePtr freePtr_;
};

// The C library's atol over 64 bits: blanks, a sign, the digits up to the first other
// character; no digits give 0; values beyond 64 bits stop at the limit.
int64_t ParseInteger(const std::string& text);
// The 32 bits a text stores in an integer field: signed fields keep -2^31 .. 2^31-1 and stop at
// those limits, unsigned fields take 0 .. 2^32-1 (a negative text gives its two's complement).
uint32_t Text32(const std::string& text, bool isUnsigned);
// The 16 bits of a short field: the signed 32-bit value cut to its low half.
uint16_t Text16(const std::string& text);

// What a field's value text reads as, the way the typed field conversions read it. Group and
// compound-key fields and texts longer than one character refuse with 2006.
double TextAsDouble(const FIELD_ENTRY_S& entry, const std::string& text, const std::string& table,
                    const std::string& field);
int32_t TextAsLong(const FIELD_ENTRY_S& entry, const std::string& text, const std::string& table,
                   const std::string& field);

// -1, 0 or 1 comparing two value texts in the field's own type: numbers as numbers (unsigned
// ones unsigned), one character as a signed character, texts with a-z folded then by bytes.
// Database addresses, groups and compound keys refuse with 2006.
int CompareTexts(const FIELD_ENTRY_S& entry, const std::string& a, const std::string& b, const std::string& table,
                 const std::string& field, const char* function);

}  // namespace dbdesc
