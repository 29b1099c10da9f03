// One client connection: its user, the databases it has open, and per table the current key
// and the current record (the position). Turns the navigational calls into store requests and
// answers with the library's result codes; StoreError carries failures of the store through.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Backend.h"
#include "Dictionary.h"

namespace qeldb {

enum class StepKind { First, Prev, Next, Last, Current };
enum class FindKind { Equal, Next, Prev };
enum class WriteKind { New, Modify, Delete };
enum class ListKind { Equal, AnyOf, AtLeast, AtMost };

class Connection {
public:
  static constexpr size_t kUserBlockSize = 251;

  int32_t InitUser(const uint8_t* block);
  int32_t SetCode(int32_t length, const char* code);
  int32_t OpenDb(int32_t db, const char* name, int32_t mode);
  int32_t Description(int32_t db, const std::vector<uint8_t>** dictionary);

  int32_t DefineKey(int32_t db, int32_t table, int32_t field);
  // On success `*record` points at the connection's copy of the record read.
  int32_t Step(int32_t db, int32_t table, int32_t size, StepKind kind, const uint8_t** record);
  // Reads the key value from `record` and, when found, overwrites it with the record.
  int32_t Find(int32_t db, int32_t table, int32_t size, FindKind kind, uint8_t* record);
  int32_t Write(int32_t db, int32_t table, int32_t size, WriteKind kind, uint8_t* record);
  int32_t Truncate(int32_t db, int32_t table);

  // Lists append whole records to `out`; `values` holds `valuesSize` bytes of value records.
  int32_t List(int32_t db, int32_t table, int32_t field, ListKind kind, const uint8_t* values, int32_t valuesSize,
               std::vector<uint8_t>& out);
  int32_t Between(int32_t db, int32_t table, int32_t field, int32_t size, const uint8_t* lower, const uint8_t* upper,
                  std::vector<uint8_t>& out);
  int32_t All(int32_t db, int32_t table, std::vector<uint8_t>& out);
  int32_t Count(int32_t db, int32_t table, int32_t* count);
  int32_t ServerTime(uint32_t* seconds);

  // One write transaction around several calls; the exported transaction calls build on it.
  int32_t BeginWrite();
  int32_t EndWrite(bool commit);

private:
  struct TableState {
    int32_t key = kNoKey;
    bool positioned = false;
    int64_t rowid = 0;
    std::vector<uint8_t> image;  // the positioned record as last read or written
  };
  struct Database {
    CatalogueEntry entry;
    std::optional<Dictionary> dict;  // parsed when first opened
    bool open = false;
    std::vector<TableState> tables;
  };
  struct Target {
    Database* db;
    const TableDesc* table;
    TableState* state;
    TableRef ref;
  };

  int32_t Resolve(int32_t db, int32_t table, Target& out);
  int32_t ResolveSized(int32_t db, int32_t table, int32_t size, Target& out);
  static KeyRef KeyOf(const TableDesc& table, int32_t field);
  void Position(TableState& state, int64_t rowid, const uint8_t* record, size_t size);

  std::unique_ptr<Backend> backend_;
  std::vector<Database> databases_;
  std::string userName_;
  std::string code_;
  uint32_t processId_ = 0;
  std::vector<uint8_t> buffer_;
  std::vector<Value> values_, keyValues_, otherValues_;
};

}  // namespace qeldb
