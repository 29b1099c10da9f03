// A disabled user is reported as such before the password is looked at, as the login dialog
// tells the three refusals apart; the slow hash is checked only for an enabled user.
#include "Users.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Passwords.h"
#include "ResultCodes.h"
#include "Win/Registry.h"
#include "Win/ScrambleCode.h"

namespace qeldb {

namespace {

const FieldDesc* FieldByName(const TableDesc& t, const char* name) {
  for (const FieldDesc& f : t.fields)
    if (f.name == name) return &f;
  return nullptr;
}

}  // namespace

std::optional<UserTable> UserTable::Of(const Dictionary& dict) {
  UserTable u;
  u.table = dict.TableByName(kUserTable);
  if (u.table == nullptr) return std::nullopt;
  u.userId = FieldByName(*u.table, "USERID");
  u.name = FieldByName(*u.table, "NAME");
  u.password = FieldByName(*u.table, "PSW");
  u.enabled = FieldByName(*u.table, "ENABLED");
  const bool shaped = u.userId && u.name && u.password && u.enabled && u.userId->type == 'l' && u.name->type == 'c' &&
                      u.password->type == 'c' && u.enabled->type == 'c';
  if (!shaped) return std::nullopt;
  return u;
}

int64_t UserTable::UserId(const uint8_t* record) const {
  int32_t v = 0;
  std::memcpy(&v, record + userId->offset, sizeof v);
  return v;
}

bool UserTable::Enabled(const uint8_t* record) const { return record[enabled->offset] == 1; }

std::optional<std::string> FieldText(const FieldDesc& field, const uint8_t* record) {
  const char* p = reinterpret_cast<const char*>(record + field.offset);
  const size_t n = strnlen(p, static_cast<size_t>(field.length));
  if (n == static_cast<size_t>(field.length)) return std::nullopt;
  return std::string(p, n);
}

std::string SecurityKey() { return win::SecurityCodeSetting().value_or(""); }

std::string ScrambleName(const std::string& key, const std::string& name) {
  std::string out = name;
  win::CodeEncode(key, static_cast<uint32_t>(out.size()), reinterpret_cast<unsigned char*>(out.data()));
  return out;
}

namespace {

// The first row of the name in USERID order (a-z case ignored); nullptr when none. `rows` holds
// what the pointer points into.
const uint8_t* FirstNamed(Backend& backend, const TableRef& ref, const UserTable& users, const std::string& name,
                          const std::string& key, RecordBlock& rows) {
  backend.List(ref, KeyRef{kNoKey, false, nullptr}, ListOp::All, nullptr, nullptr, rows);
  const size_t size = static_cast<size_t>(users.table->dataSize);
  std::vector<const uint8_t*> ordered;
  for (size_t off = 0; size != 0 && off + size <= rows.size(); off += size) ordered.push_back(rows.data() + off);
  std::stable_sort(ordered.begin(), ordered.end(),
                   [&](const uint8_t* a, const uint8_t* b) { return users.UserId(a) < users.UserId(b); });

  const std::string wanted = UpperAz(name);
  for (const uint8_t* rec : ordered) {
    // A scrambled byte is zero only where the plain one was, so the stored length is the name's.
    std::optional<std::string> stored = FieldText(*users.name, rec);
    if (!stored) continue;
    win::CodeDecode(key, static_cast<uint32_t>(stored->size()), reinterpret_cast<unsigned char*>(stored->data()));
    if (UpperAz(*stored) == wanted) return rec;
  }
  return nullptr;
}

}  // namespace

int32_t Authenticate(Backend& backend, const TableRef& ref, const UserTable& users, const std::string& name,
                     const std::string& password, const std::string& key, int64_t* userId, std::string* checkedHash) {
  RecordBlock rows;
  const uint8_t* rec = FirstNamed(backend, ref, users, name, key, rows);
  if (rec == nullptr) return kNotFound;
  if (!users.Enabled(rec)) return kUserDisabled;
  const std::optional<std::string> hash = backend.PasswordHash(users.UserId(rec));
  if (!hash || !VerifyPassword(*hash, password)) return kWrongPassword;
  *userId = users.UserId(rec);
  if (checkedHash != nullptr) *checkedHash = *hash;
  return kOk;
}

int32_t Recheck(Backend& backend, const TableRef& ref, const UserTable& users, const std::string& name,
                const std::string& key, int64_t userId, const std::string& checkedHash) {
  RecordBlock rows;
  const uint8_t* rec = FirstNamed(backend, ref, users, name, key, rows);
  if (rec == nullptr || users.UserId(rec) != userId) return kNotFound;
  if (!users.Enabled(rec)) return kUserDisabled;
  const std::optional<std::string> hash = backend.PasswordHash(userId);
  // The hash changes with the password (a new salt each time), so an equal one means the same.
  if (!hash || !SameSecret(*hash, checkedHash)) return kWrongPassword;
  return kOk;
}

}  // namespace qeldb
