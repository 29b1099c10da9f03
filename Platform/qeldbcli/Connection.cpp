// The rules of positions and keys live here, the SQL behind Backend. A position is a record
// (row id plus its image), not a key value, so changing the key keeps it and deleting the
// record leaves a place from which Next and Prev continue.
#include "Connection.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "ResultCodes.h"

namespace qeldb {

namespace {

constexpr uint32_t kUserBlockVersion = 3;
constexpr int kDefaultBusyMs = 30000;
constexpr int kMaxBusySeconds = 3600;

uint32_t Load32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

std::string Field32(const uint8_t* p) {
  const void* zero = std::memchr(p, 0, 32);
  return std::string(reinterpret_cast<const char*>(p), zero ? static_cast<const uint8_t*>(zero) - p : 31);
}

std::string UpperAz(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// Opens a write transaction unless one is open already, and rolls it back unless committed.
class WriteScope {
public:
  explicit WriteScope(Backend& b) : b_(b), own_(!b.InTransaction()) {
    if (own_) b_.Begin();
  }
  ~WriteScope() {
    if (own_) b_.Rollback();
  }
  WriteScope(const WriteScope&) = delete;
  WriteScope& operator=(const WriteScope&) = delete;
  void Commit() {
    if (own_) b_.Commit();
    own_ = false;
  }

private:
  Backend& b_;
  bool own_;
};

}  // namespace

int32_t Connection::InitUser(const uint8_t* block) {
  if (backend_) return kParameterFixed;
  if (Load32(block) != kUserBlockSize || Load32(block + 4) != kUserBlockVersion) return kBadVersion;
  std::string server = Field32(block + 72);
  if (server.empty()) return kBadConnection;
  // The block leaves 31 bytes for the server; a relative name is taken from the server folder.
  if (server[0] != '/') {
    const char* dir = std::getenv("QELDB_SERVER_DIR");
    if (dir == nullptr || *dir == 0) return kBadConnection;
    server = std::string(dir) + "/" + server;
  }
  StoreSettings settings;
  settings.path = server;
  const uint32_t timeout = Load32(block + 207);
  settings.busyTimeoutMs = timeout >= 1 && timeout <= kMaxBusySeconds ? static_cast<int>(timeout) * 1000 : kDefaultBusyMs;

  std::unique_ptr<Backend> backend = OpenSqliteBackend(settings);
  std::vector<Database> databases;
  for (CatalogueEntry& e : backend->ReadCatalogue()) {
    databases.emplace_back();
    databases.back().entry = std::move(e);
  }
  backend_ = std::move(backend);
  databases_ = std::move(databases);
  userName_ = Field32(block + 8);
  processId_ = Load32(block + 203);
  return kOk;
}

int32_t Connection::SetCode(int32_t length, const char* code) {
  if (length < 0 || (length > 0 && code == nullptr)) return kBadPointer;
  code_.assign(code ? code : "", static_cast<size_t>(length));
  return kOk;
}

int32_t Connection::OpenDb(int32_t db, const char* name, int32_t mode) {
  if (!backend_) return kBadConnection;
  if (name == nullptr) return kBadPointer;
  if (mode != 0) return kBadOpenMode;
  const std::string wanted = UpperAz(name);
  for (Database& d : databases_) {
    if (UpperAz(d.entry.name) != wanted) continue;
    if (d.entry.number != db) return kBadDatabaseNumber;
    if (d.open) return kAlreadyOpen;
    if (!d.dict) {
      std::string why;
      std::optional<Dictionary> dict = Dictionary::Parse(d.entry.dictionary.data(), d.entry.dictionary.size(), &why);
      if (!dict) return kStructureDamaged;
      backend_->CheckTables(d.entry.name, *dict);
      d.dict = std::move(dict);
    }
    d.tables.assign(d.dict->Tables().size(), TableState{});
    d.open = true;
    return kOk;
  }
  return kBadDatabaseName;
}

int32_t Connection::Description(int32_t db, const std::vector<uint8_t>** dictionary) {
  if (!backend_) return kBadConnection;
  for (Database& d : databases_)
    if (d.open && d.entry.number == db) {
      *dictionary = &d.entry.dictionary;
      return kOk;
    }
  return kDatabaseClosed;
}

int32_t Connection::Resolve(int32_t db, int32_t table, Target& out) {
  if (!backend_) return kBadConnection;
  Database* found = nullptr;
  for (Database& d : databases_)
    if (d.open && d.entry.number == db) found = &d;
  if (found == nullptr) return kDatabaseClosed;
  const TableDesc* t = found->dict->Table(table);
  if (t == nullptr) return kBadTable;
  out.db = found;
  out.table = t;
  out.state = &found->tables[static_cast<size_t>(t->index)];
  out.ref = TableRef{db, &found->entry.name, t};
  return kOk;
}

int32_t Connection::ResolveSized(int32_t db, int32_t table, int32_t size, Target& out) {
  if (const int32_t rc = Resolve(db, table, out); rc != kOk) return rc;
  return size == out.table->dataSize ? kOk : kBadRecordSize;
}

KeyRef Connection::KeyOf(const TableDesc& table, int32_t field) {
  if (field == kNoKey) return KeyRef{kNoKey, false, nullptr};
  const FieldDesc& f = table.fields[static_cast<size_t>(field % 1000)];
  return KeyRef{field, f.IsUnique(), &f.members};
}

void Connection::Position(TableState& state, int64_t rowid, const uint8_t* record, size_t size) {
  state.positioned = true;
  state.rowid = rowid;
  state.image.assign(record, record + size);
}

int32_t Connection::DefineKey(int32_t db, int32_t table, int32_t field) {
  Target t;
  if (const int32_t rc = Resolve(db, table, t); rc != kOk) return rc;
  if (field != kNoKey) {
    const FieldDesc* f = t.db->dict->Field(*t.table, field);
    if (f == nullptr || !f->IsKey()) return kBadKey;
  }
  // The position stays on its record; its image is refreshed so the new key's value is current.
  if (t.state->positioned && field != t.state->key) {
    buffer_.resize(static_cast<size_t>(t.table->dataSize));
    if (backend_->Read(t.ref, t.state->rowid, buffer_.data())) t.state->image = buffer_;
  }
  t.state->key = field;
  return kOk;
}

int32_t Connection::Step(int32_t db, int32_t table, int32_t size, StepKind kind, const uint8_t** record) {
  Target t;
  if (const int32_t rc = ResolveSized(db, table, size, t); rc != kOk) return rc;
  TableState& st = *t.state;
  const KeyRef key = KeyOf(*t.table, st.key);
  buffer_.resize(static_cast<size_t>(size));
  int64_t rowid = 0;
  bool found = false;
  if (kind == StepKind::Current) {
    if (!st.positioned) return kNotFound;
    rowid = st.rowid;
    found = backend_->Read(t.ref, rowid, buffer_.data());
  } else if (kind == StepKind::First || kind == StepKind::Last || !st.positioned) {
    const bool forward = kind == StepKind::First || kind == StepKind::Next;
    found = backend_->Edge(t.ref, key, forward ? Direction::Forward : Direction::Backward, &rowid, buffer_.data());
  } else {
    static const std::vector<int> kNone;
    EncodeColumns(*t.table, st.image.data(), key.columns ? *key.columns : kNone, keyValues_);
    found = backend_->Step(t.ref, key, kind == StepKind::Next ? Direction::Forward : Direction::Backward, keyValues_,
                           st.rowid, &rowid, buffer_.data());
  }
  if (!found) return kNotFound;
  Position(st, rowid, buffer_.data(), buffer_.size());
  *record = buffer_.data();
  return kOk;
}

int32_t Connection::Find(int32_t db, int32_t table, int32_t size, FindKind kind, uint8_t* record) {
  Target t;
  if (const int32_t rc = ResolveSized(db, table, size, t); rc != kOk) return rc;
  TableState& st = *t.state;
  int32_t field = st.key;
  if (field == kNoKey) field = t.table->PrimaryField();
  if (field < 0) return kKeyMissing;
  const KeyRef key = KeyOf(*t.table, field);
  EncodeColumns(*t.table, record, *key.columns, keyValues_);

  // Next (Prev) finds the first (last) record of that value beyond the position in key order.
  const bool forward = kind != FindKind::Prev;
  const int64_t* beyond = nullptr;
  if (kind != FindKind::Equal && st.positioned) {
    EncodeColumns(*t.table, st.image.data(), *key.columns, otherValues_);
    const int c = CompareValueLists(otherValues_, keyValues_);
    if (c == 0) beyond = &st.rowid;
    else if ((c > 0) == forward) return kNotFound;
  }
  buffer_.resize(static_cast<size_t>(size));
  int64_t rowid = 0;
  if (!backend_->FindEqual(t.ref, key, forward ? Direction::Forward : Direction::Backward, keyValues_, beyond,
                           &rowid, buffer_.data()))
    return kNotFound;
  std::memcpy(record, buffer_.data(), buffer_.size());
  Position(st, rowid, buffer_.data(), buffer_.size());
  return kOk;
}

int32_t Connection::Write(int32_t db, int32_t table, int32_t size, WriteKind kind, uint8_t* record) {
  Target t;
  if (const int32_t rc = ResolveSized(db, table, size, t); rc != kOk) return rc;
  TableState& st = *t.state;
  EncodeRecord(*t.table, record, values_);
  if (kind == WriteKind::New) {
    const int64_t rowid = backend_->Insert(t.ref, values_);
    NormaliseRecord(*t.table, values_, record);
    Position(st, rowid, record, static_cast<size_t>(size));
    return kOk;
  }

  // The positioned record when its current-key value is the copy's, else the first record of
  // that value; without a key, the positioned record.
  WriteScope scope(*backend_);
  const KeyRef key = KeyOf(*t.table, st.key);
  int64_t target = 0;
  bool have = false;
  if (st.key == kNoKey) {
    have = st.positioned;
    target = st.rowid;
  } else {
    EncodeColumns(*t.table, record, *key.columns, keyValues_);
    if (st.positioned && backend_->RowHasValue(t.ref, key, st.rowid, keyValues_)) {
      have = true;
      target = st.rowid;
    } else {
      buffer_.resize(static_cast<size_t>(size));
      have = backend_->FindEqual(t.ref, key, Direction::Forward, keyValues_, nullptr, &target, buffer_.data());
    }
  }
  if (!have) return kNotFound;
  if (kind == WriteKind::Modify) {
    if (!backend_->Update(t.ref, target, values_)) return kNotFound;
    scope.Commit();
    NormaliseRecord(*t.table, values_, record);
    Position(st, target, record, static_cast<size_t>(size));
    return kOk;
  }
  if (!backend_->Delete(t.ref, target)) return kNotFound;
  scope.Commit();
  return kOk;
}

int32_t Connection::Truncate(int32_t db, int32_t table) {
  Target t;
  if (const int32_t rc = Resolve(db, table, t); rc != kOk) return rc;
  backend_->Truncate(t.ref);
  *t.state = TableState{t.state->key, false, 0, {}};
  return kOk;
}

int32_t Connection::List(int32_t db, int32_t table, int32_t field, ListKind kind, const uint8_t* values,
                         int32_t valuesSize, std::vector<uint8_t>& out) {
  Target t;
  if (const int32_t rc = Resolve(db, table, t); rc != kOk) return rc;
  const FieldDesc* f = t.db->dict->Field(*t.table, field);
  if (f == nullptr) return kBadKey;
  const int32_t recSize = t.table->dataSize;
  const bool sized = kind == ListKind::AnyOf ? valuesSize > 0 && recSize > 0 && valuesSize % recSize == 0
                                             : valuesSize == recSize;
  if (!sized) return kBadRecordSize;
  const KeyRef key{field, f->IsUnique(), &f->members};
  if (kind != ListKind::AnyOf) {
    EncodeColumns(*t.table, values, f->members, keyValues_);
    const ListOp op = kind == ListKind::Equal ? ListOp::Equal : kind == ListKind::AtLeast ? ListOp::AtLeast : ListOp::AtMost;
    backend_->List(t.ref, key, op, &keyValues_, nullptr, out);
    return out.empty() ? kNotFound : kOk;
  }
  // Each record once: distinct values, taken in the field's order.
  std::vector<std::vector<Value>> wanted;
  for (int32_t off = 0; off < valuesSize; off += recSize) {
    EncodeColumns(*t.table, values + off, f->members, keyValues_);
    wanted.push_back(keyValues_);
  }
  std::sort(wanted.begin(), wanted.end(),
            [](const std::vector<Value>& a, const std::vector<Value>& b) { return CompareValueLists(a, b) < 0; });
  wanted.erase(std::unique(wanted.begin(), wanted.end(),
                           [](const std::vector<Value>& a, const std::vector<Value>& b) {
                             return CompareValueLists(a, b) == 0;
                           }),
               wanted.end());
  for (const std::vector<Value>& v : wanted) backend_->List(t.ref, key, ListOp::Equal, &v, nullptr, out);
  return out.empty() ? kNotFound : kOk;
}

int32_t Connection::Between(int32_t db, int32_t table, int32_t field, int32_t size, const uint8_t* lower,
                            const uint8_t* upper, std::vector<uint8_t>& out) {
  Target t;
  if (const int32_t rc = ResolveSized(db, table, size, t); rc != kOk) return rc;
  const FieldDesc* f = t.db->dict->Field(*t.table, field);
  if (f == nullptr) return kBadKey;
  EncodeColumns(*t.table, lower, f->members, keyValues_);
  EncodeColumns(*t.table, upper, f->members, otherValues_);
  const KeyRef key{field, f->IsUnique(), &f->members};
  backend_->List(t.ref, key, ListOp::Between, &keyValues_, &otherValues_, out);
  return out.empty() ? kNotFound : kOk;
}

int32_t Connection::All(int32_t db, int32_t table, std::vector<uint8_t>& out) {
  Target t;
  if (const int32_t rc = Resolve(db, table, t); rc != kOk) return rc;
  backend_->List(t.ref, KeyOf(*t.table, kNoKey), ListOp::All, nullptr, nullptr, out);
  return out.empty() ? kNotFound : kOk;
}

int32_t Connection::Count(int32_t db, int32_t table, int32_t* count) {
  Target t;
  if (const int32_t rc = Resolve(db, table, t); rc != kOk) return rc;
  const int64_t n = backend_->Count(t.ref);
  *count = static_cast<int32_t>(std::min<int64_t>(n, INT32_MAX));
  return n == 0 ? kNotFound : kOk;
}

int32_t Connection::ServerTime(uint32_t* seconds) {
  if (!backend_) return kBadConnection;
  *seconds = backend_->ServerTime();
  return kOk;
}

int32_t Connection::BeginWrite() {
  if (!backend_) return kBadConnection;
  if (backend_->InTransaction()) return kTransactionActive;
  backend_->Begin();
  return kOk;
}

int32_t Connection::EndWrite(bool commit) {
  if (!backend_) return kBadConnection;
  if (!backend_->InTransaction()) return kOk;
  if (commit) backend_->Commit();
  else backend_->Rollback();
  return kOk;
}

}  // namespace qeldb
