// The user table "DBUSER" of the system database as the login and the writes of it see it: names
// scrambled with the installation's security key, passwords never stored in the table itself
// (their hashes live in the store's private table, see Passwords.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Backend.h"
#include "Dictionary.h"

namespace qeldb {

inline constexpr const char* kSystemDatabase = "SYSDB";
inline constexpr const char* kUserTable = "DBUSER";
// Longest user name or password; the fields and the login block hold 32 bytes with a terminator.
inline constexpr size_t kMaxSecretLength = 31;

struct UserTable {
  const TableDesc* table = nullptr;
  const FieldDesc* userId = nullptr;
  const FieldDesc* name = nullptr;
  const FieldDesc* password = nullptr;
  const FieldDesc* enabled = nullptr;

  // The user table of a dictionary; nullopt when it has none with these fields.
  static std::optional<UserTable> Of(const Dictionary& dict);
  int64_t UserId(const uint8_t* record) const;
  bool Enabled(const uint8_t* record) const;
};

// The bytes of a character field up to its terminator; nullopt when the field is full without
// one (a text over 31 bytes in a 32-byte field).
std::optional<std::string> FieldText(const FieldDesc& field, const uint8_t* record);

// The installation's key of the user-name scrambler; empty (names kept plain) when not set.
std::string SecurityKey();

// A user name as the table keeps it: scrambled with `key`, byte for byte.
std::string ScrambleName(const std::string& key, const std::string& name);

// Looks the block's user up in USERID order (the first name that matches, a-z case ignored):
// kOk with `*userId` set (and the hash the password was checked against in `*checkedHash`),
// kNotFound, kUserDisabled, or kWrongPassword.
int32_t Authenticate(Backend& backend, const TableRef& ref, const UserTable& users, const std::string& name,
                     const std::string& password, const std::string& key, int64_t* userId,
                     std::string* checkedHash = nullptr);

// A login made before, checked again without its password (after the store's connection was
// made anew): the name still finds that user id first, the user is enabled, and the password
// hash is the one the login checked. kOk, kNotFound, kUserDisabled or kWrongPassword.
int32_t Recheck(Backend& backend, const TableRef& ref, const UserTable& users, const std::string& name,
                const std::string& key, int64_t userId, const std::string& checkedHash);

}  // namespace qeldb
