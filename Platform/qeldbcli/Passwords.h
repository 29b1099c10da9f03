// Secrets of the station: password hashes of the user table (Argon2id through libsodium, never
// a readable password), the comparison of access codes, and passwords made up for a new station.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qeldb {

// a-z become A-Z; every other byte stays.
std::string UpperAz(std::string_view text);

// The stored form of a password: an Argon2id hash string (libsodium's interactive limits, or its
// least ones in a test build when QELDB_PASSWORD_HASH_COST is "min", as the test runs set) of the
// password with a-z upper-cased, so passwords are case-insensitive as the login block makes them.
std::string HashPassword(std::string_view password);
// Whether the password (a-z upper-cased first) matches a stored hash; false for a malformed hash.
bool VerifyPassword(const std::string& hash, std::string_view password);

// Equal texts, compared in a time that does not tell where they differ.
bool SameSecret(std::string_view a, std::string_view b);

// `length` characters of A-Z and 0-9 from the system's random source.
std::string RandomPassword(size_t length);

}  // namespace qeldb
