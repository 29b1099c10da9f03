// RdmFld: binding, the conversions to and from plain values, and the comparison behind the
// comparison templates. Numbers are read and written without the process locale.
#include "QelCliStl/RdmFld.h"

#include <cstring>

#include "DbDesc_p.h"
#include "QelUtils/QelUtils.h"

using namespace dbdesc;

namespace {

bool IsUnsignedEntry(const FIELD_ENTRY_S& e) { return (e.flags & kFldUnsigned) != 0; }

template <typename T>
int FieldOrder(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

RdmFld::RdmFld() = default;

RdmFld::RdmFld(DbDescription* desc, const std::string& table, const std::string& field, bool detachedField)
    : description(desc), tableName(table), fieldName(field), detached(detachedField) {
  fieldNumber = desc ? desc->GetFldNo(table, field) : -1;
  if (fieldNumber == -1) RaiseField(kNoField, "RdmFld::RdmFld", __LINE__, StrVector() << table << field);
  entry = desc->GetFldEntry(fieldNumber);
}

RdmFld::~RdmFld() = default;

const std::string& RdmFld::Text() const {
  if (!detached && description != nullptr) value = description->GetFieldValue(fieldNumber);
  return value;
}

void RdmFld::CheckValue(const char* function) const {
  if (entry.type == 'g' || entry.type == 'k')
    RaiseField(kBadFieldOp, function, __LINE__, StrVector() << tableName << fieldName);
}

void RdmFld::CheckNumeric(const char* function) const {
  CheckValue(function);
  if (entry.type == 'c' && entry.length > 1)
    RaiseField(kBadFieldOp, function, __LINE__, StrVector() << tableName << fieldName);
}

// The 32 bits the text stands for: a one-character field its signed character code, any other
// field its leading decimal number (unsigned fields and addresses up to 2^32 - 1).
uint32_t RdmFld::Bits() const {
  const std::string& text = Text();
  if (entry.type == 'c' && entry.length == 1)
    return static_cast<uint32_t>(static_cast<int32_t>(text.empty() ? 0 : static_cast<signed char>(text[0])));
  return Text32(text, IsUnsignedEntry(entry) || entry.type == 'd');
}

RdmFld::operator long() const {
  CheckNumeric("RdmFld::operator long");
  return static_cast<int32_t>(Bits());
}

RdmFld::operator int() const {
  CheckNumeric("RdmFld::operator int");
  return static_cast<int32_t>(Bits());
}

RdmFld::operator short() const {
  CheckNumeric("RdmFld::operator short");
  return static_cast<short>(static_cast<int32_t>(Bits()));
}

RdmFld::operator unsigned long() const {
  CheckNumeric("RdmFld::operator long");
  return Bits();
}

RdmFld::operator unsigned int() const {
  CheckNumeric("RdmFld::operator int");
  return Bits();
}

RdmFld::operator unsigned short() const {
  CheckNumeric("RdmFld::operator short");
  return static_cast<unsigned short>(Bits());
}

RdmFld::operator float() const {
  CheckNumeric("RdmFld::operator float");
  if (entry.type == 'c' && entry.length == 1) return static_cast<float>(static_cast<int32_t>(Bits()));
  return static_cast<float>(qelutils::StrToDouble(Text(), true));
}

RdmFld::operator double() const {
  CheckNumeric("RdmFld::operator double");
  if (entry.type == 'c' && entry.length == 1) return static_cast<int32_t>(Bits());
  return qelutils::StrToDouble(Text(), true);
}

RdmFld::operator char() const {
  CheckValue("RdmFld::operator char");
  const std::string& text = Text();
  return text.empty() ? '\0' : text[0];
}

RdmFld::operator const char*() const {
  CheckValue("RdmFld::operator const char *");
  return Text().c_str();
}

RdmFld::operator std::string() const {
  CheckValue("RdmFld::operator string");
  return Text();
}

RdmFld& RdmFld::Assign(const std::string& text) {
  if (!detached && description != nullptr) description->SetFieldValue(text, fieldNumber);
  value = text;
  return *this;
}

RdmFld& RdmFld::operator=(long v) { return Assign(ToStr(v)); }
RdmFld& RdmFld::operator=(int v) { return Assign(ToStr(v)); }
RdmFld& RdmFld::operator=(short v) { return Assign(ToStr(static_cast<int>(v))); }
RdmFld& RdmFld::operator=(unsigned long v) { return Assign(ToStr(v)); }
RdmFld& RdmFld::operator=(unsigned int v) { return Assign(ToStr(v)); }
RdmFld& RdmFld::operator=(float v) { return Assign(DoubleToStdString(static_cast<double>(v), -1)); }
RdmFld& RdmFld::operator=(double v) { return Assign(DoubleToStdString(v, -1)); }
RdmFld& RdmFld::operator=(const char* text) { return Assign(text ? text : ""); }
RdmFld& RdmFld::operator=(const std::string& text) { return Assign(text); }
RdmFld& RdmFld::operator=(char v) { return Assign(v == '\0' ? std::string() : std::string(1, v)); }

RdmFld& RdmFld::operator=(const void* raw) {
  const char* p = static_cast<const char*>(raw);
  const char* function = "RdmFld::operator =";
  if (p == nullptr) RaiseField(kBadFieldOp, function, __LINE__, StrVector() << tableName << fieldName);
  switch (entry.type) {
    case 'F': {
      double v;
      std::memcpy(&v, p, sizeof v);
      return *this = v;
    }
    case 'f': {
      float v;
      std::memcpy(&v, p, sizeof v);
      return *this = v;
    }
    case 'c':
      if (IsUnsignedEntry(entry)) break;
      if (entry.length < 2) return *this = p[0];
      // The text ends at its terminator or at the field's width, whichever comes first.
      return Assign(std::string(p, strnlen(p, static_cast<size_t>(entry.length))));
    case 'd':
    case 'l': {
      int32_t v;
      std::memcpy(&v, p, sizeof v);
      return *this = static_cast<long>(v);
    }
    case 'i': {
      int32_t v;
      std::memcpy(&v, p, sizeof v);
      return *this = static_cast<int>(v);
    }
    case 's': {
      int16_t v;
      std::memcpy(&v, p, sizeof v);
      return *this = static_cast<short>(v);
    }
    default: break;
  }
  RaiseField(kBadFieldOp, function, __LINE__, StrVector() << tableName << fieldName);
}

int RdmFld::CompareWith(const RdmFld& right, const char* function) const {
  const bool isUnsigned = IsUnsignedEntry(entry);
  switch (entry.type) {
    case 'F': return FieldOrder(static_cast<double>(*this), static_cast<double>(right));
    case 'f': return FieldOrder(static_cast<float>(*this), static_cast<float>(right));
    case 'c':
      if (entry.length == 1)
        return FieldOrder(static_cast<signed char>(static_cast<char>(*this)),
                          static_cast<signed char>(static_cast<char>(right)));
      return CompareTexts(entry, this->operator std::string(), right.operator std::string(), tableName, fieldName,
                          function);
    case 'i':
      if (isUnsigned) return FieldOrder(static_cast<unsigned int>(*this), static_cast<unsigned int>(right));
      return FieldOrder(static_cast<int>(*this), static_cast<int>(right));
    case 'l':
      if (isUnsigned) return FieldOrder(static_cast<unsigned long>(*this), static_cast<unsigned long>(right));
      return FieldOrder(static_cast<long>(*this), static_cast<long>(right));
    case 's':
      if (isUnsigned) return FieldOrder(static_cast<unsigned short>(*this), static_cast<unsigned short>(right));
      return FieldOrder(static_cast<short>(*this), static_cast<short>(right));
    default: RaiseField(kBadFieldOp, function, __LINE__, StrVector() << tableName << fieldName);
  }
}
