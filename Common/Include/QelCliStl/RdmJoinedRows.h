// One read of listed fields (the library's FindJoined): the rows a selection of a table would
// hold (Select, SelectGe or SelectLe on a key, the value taken from that table's record buffer),
// each carrying only the fields the caller lists, and each joined to every combination of the
// linked rows of further tables, a table without a linked row standing on none. The rows stay in
// the library's block; a field is read by its position in the lists, straight from its bytes in
// its own type, with no value text in between and no name looked up per row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "QelCliStl/DbStruct.h"

class DbDescription;
class RdmTable;

class RdmJoinedRows {
public:
  // The listed table (member 0) and the fields each row carries of it, by their public names;
  // an unknown name raises 2003.
  RdmJoinedRows(RdmTable& table, const std::vector<std::string>& fields);
  ~RdmJoinedRows();
  RdmJoinedRows(const RdmJoinedRows&) = delete;
  RdmJoinedRows& operator=(const RdmJoinedRows&) = delete;

  // A table under the earlier member `master`: its rows whose `field` equals the master row's
  // `masterField`. Answers the new member's number.
  int Join(RdmTable& table, const std::string& field, int master, const std::string& masterField,
           const std::vector<std::string>& fields);

  // Reads as the selection of that name on member 0 would list: false when nothing is listed; a
  // failed read raises DbDescError with the library's code and leaves no rows.
  bool Select(const std::string& key);
  bool SelectGe(const std::string& key);
  bool SelectLe(const std::string& key);

  size_t Count() const { return count_; }

  // One row; valid until the next read.
  class Row {
  public:
    // Whether the member stands on a row (member 0 always does).
    bool Present(int member) const;
    // The field's value text as the table's field gives it (a text up to its end, a number in
    // the description's text form).
    std::string Text(int member, int field) const;
    // A text field's bytes up to its end, without a copy.
    std::string_view TextView(int member, int field) const;
    // An integer field as its type holds it (unsigned ones unsigned), a one-character field its
    // signed character code; other types raise 2006.
    int64_t Integer(int member, int field) const;
    // A real field, or an integer one; other types raise 2006.
    double Real(int member, int field) const;

  private:
    friend class RdmJoinedRows;
    Row(const RdmJoinedRows& rows, const char* bytes) : rows_(rows), bytes_(bytes) {}
    const char* Bytes(int member, int field, const FIELD_ENTRY_S** entry) const;
    const RdmJoinedRows& rows_;
    const char* bytes_;
  };
  Row operator[](size_t row) const { return Row(*this, block_.get() + row * width_); }

private:
  struct Field {
    int number;
    FIELD_ENTRY_S entry;
    size_t offset;  // within a row
  };
  struct Member {
    RdmTable* table = nullptr;
    DbDescription* description = nullptr;
    std::string tableName;
    int recNo = 0;
    int field = 0;
    int master = -1;
    int masterField = 0;
    size_t presence = 0;  // offset of the presence byte; members after the first
    std::vector<Field> fields;
  };
  struct FreeBlock {
    void operator()(char* block) const;
  };

  void AddMember(RdmTable& table, int master, const std::vector<std::string>& fields);
  bool Read(const std::string& key, int32_t kind, const char* function);

  std::vector<Member> members_;
  size_t width_ = 0;
  size_t count_ = 0;
  std::unique_ptr<char, FreeBlock> block_;
};
