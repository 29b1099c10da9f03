/*
 * Reads rows joined over several tables in one library call and decodes their fields on demand.
 * The constructor and Join build a tree of members and, alongside it, the byte layout of a result
 * row. Read sends that tree with the key value and keeps the returned block, which Row then
 * decodes through the same offsets. Do all joins before the first Select: a later Join changes the
 * layout while the block still has the old one.
 */
#include "QelCliStl/RdmJoinedRows.h"

#include <cstring>

#include "DbDesc_p.h"
#include "QelCliStl/DbDesc.h"
#include "QelCliStl/RdmTable.h"
#include "QelUtils/QelUtils.h"

using namespace dbdesc;

namespace {

constexpr const char* kJoinUnit = "GenModules/QelCliStl/RdmJoinedRows";

[[noreturn]] void Fail(int code, const char* function, int line, const StrVector& args = StrVector()) {
  throw DbDescError(code, QelErrPos(kJoinUnit, function, line), args);
}

// Fields are packed without padding, so a number may start at an unaligned address; memcpy reads
// it where a cast pointer could not.
template <typename T>
T Load(const char* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

}  // namespace

// The block comes from the client library, so it goes back through the library's own free function
// and not through delete.
void RdmJoinedRows::FreeBlock::operator()(char* block) const {
  if (block != nullptr && Lib().pfFreePtr != nullptr) Lib().pfFreePtr(block);
}

RdmJoinedRows::RdmJoinedRows(RdmTable& table, const std::vector<std::string>& fields) { AddMember(table, -1, fields); }

RdmJoinedRows::~RdmJoinedRows() = default;

// Lays out the member's bytes in the result row. With fields of 4 and 10 bytes the first member
// takes offsets 0 and 4, so width_ is 14; a second member has its presence byte at 14 and its
// first field at 15.
void RdmJoinedRows::AddMember(RdmTable& table, int master, const std::vector<std::string>& fields) {
  const char* function = "RdmJoinedRows::Join";
  DbDescription* description = table.GetDescription();
  if (description == nullptr) Fail(dbcode::kNotInitialised, function, __LINE__);
  Member m;
  m.table = &table;
  m.description = description;
  m.tableName = table.GetName();
  m.recNo = table.GetRecNo();
  m.master = master;
  if (!members_.empty()) m.presence = width_++;
  for (const std::string& name : fields) {
    const RdmFld& field = table[name];
    m.fields.push_back({field.GetFieldNumber(), field.GetFldEntry(), width_});
    width_ += static_cast<size_t>(field.GetFldEntry().length);
  }
  members_.push_back(std::move(m));
}

// Returns the new member's index, which serves as master for further joins and as the member
// argument of Row. A master must already be joined, so the members always form a tree.
int RdmJoinedRows::Join(RdmTable& table, const std::string& field, int master, const std::string& masterField,
                        const std::vector<std::string>& fields) {
  if (master < 0 || master >= static_cast<int>(members_.size()))
    Fail(dbcode::kBadRelation, "RdmJoinedRows::Join", __LINE__, StrVector() << table.GetName() << field);
  // Both link fields are looked up before AddMember, so a throw here leaves the members and the
  // width as they were.
  const int link = table[field].GetFieldNumber();
  const int masterLink = (*members_[static_cast<size_t>(master)].table)[masterField].GetFieldNumber();
  AddMember(table, master, fields);
  members_.back().field = link;
  members_.back().masterField = masterLink;
  return static_cast<int>(members_.size()) - 1;
}

bool RdmJoinedRows::Select(const std::string& key) { return Read(key, QELDB_JOIN_EQUAL, "RdmJoinedRows::Select"); }
bool RdmJoinedRows::SelectGe(const std::string& key) {
  return Read(key, QELDB_JOIN_AT_LEAST, "RdmJoinedRows::SelectGe");
}
bool RdmJoinedRows::SelectLe(const std::string& key) {
  return Read(key, QELDB_JOIN_AT_MOST, "RdmJoinedRows::SelectLe");
}

bool RdmJoinedRows::Read(const std::string& key, int32_t kind, const char* function) {
  // The old rows go first, so a read that fails or finds nothing leaves no rows behind.
  block_.reset();
  count_ = 0;
  const auto join = DBDESC_NEED(pfFindJoined, function);
  Member& first = members_.front();
  // A public name stands for its field; a compound key is named as the dictionary names it.
  int keyField = first.table->HasName(key, false)
                     ? (*first.table)[key].GetFieldNumber()
                     : first.description->GetFldNo(first.tableName, qelutils::ToUpper(key));
  if (keyField < 0) Fail(kNoField, function, __LINE__, StrVector() << first.tableName << key);
  // The first member has no master; its field slot carries the search key instead of a link.
  first.field = keyField;
  // Holds the number lists that the member records point into, so it has to outlive the join call.
  std::vector<std::vector<int32_t>> numbers(members_.size());
  std::vector<QelDbJoinMember> members(members_.size());
  for (size_t i = 0; i < members_.size(); ++i) {
    const Member& m = members_[i];
    for (const Field& f : m.fields) numbers[i].push_back(f.number);
    members[i] = {m.description->GetDbNumber(),
                  m.recNo,
                  m.field,
                  m.master,
                  m.masterField,
                  static_cast<int32_t>(numbers[i].size()),
                  numbers[i].data()};
  }
  // The key value is taken from the first table's record buffer, so the caller fills the key
  // fields there before selecting.
  void* copy = nullptr;
  first.description->CopyRecBuffer(&copy, first.tableName);
  const std::unique_ptr<char[]> value(static_cast<char*>(copy));
  void* result = nullptr;
  int32_t size = 0;
  const int rc = join(first.description->GetConnection(), kind, first.description->GetRecSize(first.tableName),
                      value.get(), static_cast<int32_t>(members.size()), members.data(), &result, &size);
  // Owned before rc is looked at, so the block is freed on the error paths too.
  block_.reset(static_cast<char*>(result));
  if (rc == kNotFound) return false;
  if (rc != 0) Fail(rc, function, __LINE__, StrVector() << first.tableName << key);
  // The block must hold whole rows: with a width of 23, 46 bytes are two rows and 50 bytes are an
  // error.
  if (size < 0 || (size > 0 && result == nullptr) || (width_ > 0 && static_cast<size_t>(size) % width_ != 0))
    Fail(kBadPointer, function, __LINE__, StrVector() << first.tableName << key);
  count_ = width_ > 0 ? static_cast<size_t>(size) / width_ : 0;
  return count_ > 0;
}

// Checks both indexes and gives the field's address inside the block, valid until the next read.
// The presence byte is not looked at here; ask Present first.
const char* RdmJoinedRows::Row::Bytes(int member, int field, const FIELD_ENTRY_S** entry) const {
  const std::vector<Member>& members = rows_.members_;
  if (member < 0 || static_cast<size_t>(member) >= members.size() || field < 0 ||
      static_cast<size_t>(field) >= members[static_cast<size_t>(member)].fields.size())
    Fail(kNoField, "RdmJoinedRows::Row", __LINE__);
  const Field& f = members[static_cast<size_t>(member)].fields[static_cast<size_t>(field)];
  *entry = &f.entry;
  return bytes_ + f.offset;
}

// The first member has no presence byte and counts as present in every row; an index out of range
// is answered with false, not an error.
bool RdmJoinedRows::Row::Present(int member) const {
  if (member <= 0) return member == 0;
  const std::vector<Member>& members = rows_.members_;
  return static_cast<size_t>(member) < members.size() && bytes_[members[static_cast<size_t>(member)].presence] == 1;
}

// The view points into the block, so it ends with the next read.
std::string_view RdmJoinedRows::Row::TextView(int member, int field) const {
  const FIELD_ENTRY_S* e = nullptr;
  const char* p = Bytes(member, field, &e);
  if (e->type != 'c') Fail(kBadFieldOp, "RdmJoinedRows::Row::TextView", __LINE__);
  // As the field's text: one character, empty for zero unless its bytes are raw; else up to the end.
  if (e->length == 1)
    return p[0] != '\0' || (e->flags & kFldUnsigned) != 0 ? std::string_view(p, 1) : std::string_view();
  // A text that fills its field has no terminator; strnlen stops at the field's length.
  return std::string_view(p, strnlen(p, static_cast<size_t>(e->length)));
}

std::string RdmJoinedRows::Row::Text(int member, int field) const {
  const FIELD_ENTRY_S* e = nullptr;
  const char* p = Bytes(member, field, &e);
  if (e->type == 'c') return std::string(TextView(member, field));
  // These indexes need no check of their own, as Bytes has already thrown for bad ones.
  const Member& m = rows_.members_[static_cast<size_t>(member)];
  std::string text;
  m.description->Rdm2Str(p, text, m.fields[static_cast<size_t>(field)].number);
  return text;
}

// Widens by the field's type and sign: the two bytes FF FF of an 's' field give 65535 when
// unsigned and -1 otherwise. Texts longer than one byte and fractions throw.
int64_t RdmJoinedRows::Row::Integer(int member, int field) const {
  const FIELD_ENTRY_S* e = nullptr;
  const char* p = Bytes(member, field, &e);
  const bool isUnsigned = (e->flags & kFldUnsigned) != 0;
  switch (e->type) {
    case 's': return isUnsigned ? int64_t{Load<uint16_t>(p)} : int64_t{Load<int16_t>(p)};
    case 'i':
    case 'l': return isUnsigned ? int64_t{Load<uint32_t>(p)} : int64_t{Load<int32_t>(p)};
    case 'd': return int64_t{Load<uint32_t>(p)};
    case 'c':
      if (e->length == 1) return static_cast<signed char>(p[0]);
      break;
    default: break;
  }
  Fail(kBadFieldOp, "RdmJoinedRows::Row::Integer", __LINE__);
}

double RdmJoinedRows::Row::Real(int member, int field) const {
  const FIELD_ENTRY_S* e = nullptr;
  const char* p = Bytes(member, field, &e);
  if (e->type == 'F') return Load<double>(p);
  if (e->type == 'f') return static_cast<double>(Load<float>(p));
  // Integers have at most 32 bits, so the double holds them exactly; Integer throws for the types
  // it does not take.
  return static_cast<double>(Integer(member, field));
}
