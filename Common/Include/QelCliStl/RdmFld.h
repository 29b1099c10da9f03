// One field of one table of an open database, seen through the description's record buffer. The
// value travels as text in the description's text form of the field's type; callers convert it
// to and from plain values and compare it with values or other fields in the field's own type.
#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "QelCliStl/DbDesc.h"
#include "QelCliStl/MemberCopies.h"

class RdmFld {
public:
  // Unbound: no description, field number -1, detached.
  RdmFld();
  // Binds by table and field name; an unknown field raises DbDescError 2003 (table, field).
  RdmFld(DbDescription* description, const std::string& tableName, const std::string& fieldName, bool detached = false);
  // Copying rebinds: the binding, the value text and the detached flag travel, the scratch field
  // of comparisons does not, and no value reaches the target's former record buffer.
  RdmFld(const RdmFld& other) = default;
  RdmFld& operator=(const RdmFld& other) = default;
  ~RdmFld();

  // One-way: afterwards the value lives only in the field.
  void Detach() { detached = true; }
  bool IsDetached() const { return detached; }
  DbDescription* GetDescription() const { return description; }
  const char* GetTableName() const { return tableName.c_str(); }
  const char* GetFieldName() const { return fieldName.c_str(); }
  int GetFieldNumber() const { return fieldNumber; }
  FIELD_ENTRY_S GetFldEntry() const { return entry; }

  // Reading: an attached field first takes its text from the record buffer. Numbers refuse group
  // and compound-key fields and texts longer than one character (2006); a one-character field
  // reads as its signed character code.
  operator long() const;
  operator int() const;
  operator short() const;
  operator unsigned long() const;
  operator unsigned int() const;
  operator unsigned short() const;
  operator float() const;
  operator double() const;
  // The first character of the text (NUL for an empty text), for every type but groups and keys.
  operator char() const;
  // Valid until the field's next read or write.
  operator const char*() const;
  operator std::string() const;

  // Writing: the value text goes into the record buffer of an attached field, converted there to
  // the field's type; the field keeps the text only when that write did not raise.
  RdmFld& operator=(long value);
  RdmFld& operator=(int value);
  RdmFld& operator=(short value);
  RdmFld& operator=(unsigned long value);
  RdmFld& operator=(unsigned int value);
  RdmFld& operator=(float value);
  RdmFld& operator=(double value);
  RdmFld& operator=(const char* text);
  RdmFld& operator=(const std::string& text);
  // A text of the one character; NUL gives the empty text.
  RdmFld& operator=(char value);
  // A value laid out in the field's binary type, as in a record buffer.
  RdmFld& operator=(const void* raw);

  // Comparisons in the left field's type: numbers numerically (unsigned when the field is flagged
  // so), one character as a signed character, longer texts with a-z folded, then by bytes. Other
  // types raise 2006. A value is first put into a detached copy of this field, so it takes the
  // field's text form without touching the record buffer.
  template <typename T>
  bool operator==(const T& value) const {
    return CompareValue(value, "RdmFld::operator == <T>") == 0;
  }
  template <typename T>
  bool operator<(const T& value) const {
    return CompareValue(value, "RdmFld::operator < <T>") < 0;
  }
  template <typename T>
  bool operator>(const T& value) const {
    return CompareValue(value, "RdmFld::operator > <T>") > 0;
  }

private:
  template <typename T>
  int CompareValue(const T& value, const char* function) const {
    std::unique_ptr<RdmFld>& slot = scratch.value;
    if (!slot) slot = std::make_unique<RdmFld>();
    if constexpr (std::is_base_of_v<RdmFld, T>) {
      *slot = static_cast<const RdmFld&>(value);
    } else {
      *slot = *this;
      slot->Detach();
      *slot = value;
    }
    return CompareWith(*slot, function);
  }
  // -1, 0 or 1: this field against the other, read through the conversions.
  int CompareWith(const RdmFld& right, const char* function) const;

  // The value text, refreshed from the record buffer when attached.
  const std::string& Text() const;
  void CheckNumeric(const char* function) const;
  void CheckValue(const char* function) const;
  RdmFld& Assign(const std::string& text);
  uint32_t Bits() const;

  mutable NotCopied<std::unique_ptr<RdmFld>> scratch;
  DbDescription* description = nullptr;
  std::string tableName;
  std::string fieldName;
  int fieldNumber = -1;
  FIELD_ENTRY_S entry{};
  mutable std::string value;
  bool detached = true;
};
