// libsodium keeps the salt and the cost in the hash string, so a hash made with other limits
// (an older installation) still verifies.
#include "Passwords.h"

#include <sodium.h>

#include <cstdlib>
#include <cstring>

#include "ResultCodes.h"

namespace qeldb {

namespace {

void Init() {
  if (sodium_init() < 0) throw StoreError(kServerError, "libsodium cannot start");
}

// Test runs make a station, and log in to it, in almost every test: in a test build, "min" in
// QELDB_PASSWORD_HASH_COST gives new hashes libsodium's least cost, which a throwaway station may
// use. Anything else, or nothing, and any release build give the interactive cost. Verifying always
// uses the hash's own cost.
bool LeastCost() {
#ifdef QELDB_FAILURE_SWITCH
  const char* cost = std::getenv("QELDB_PASSWORD_HASH_COST");
  return cost != nullptr && std::strcmp(cost, "min") == 0;
#else
  return false;
#endif
}

}  // namespace

std::string UpperAz(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::string HashPassword(std::string_view password) {
  Init();
  const std::string upper = UpperAz(password);
  char out[crypto_pwhash_STRBYTES];
  const bool least = LeastCost();
  if (crypto_pwhash_str(out, upper.data(), upper.size(),
                        least ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        least ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    throw StoreError(kNoMemory, "password hash");
  return out;
}

bool VerifyPassword(const std::string& hash, std::string_view password) {
  Init();
  const std::string upper = UpperAz(password);
  return crypto_pwhash_str_verify(hash.c_str(), upper.data(), upper.size()) == 0;
}

bool SameSecret(std::string_view a, std::string_view b) {
  Init();
  // Digests of equal length let the comparison run the same way whatever the lengths are.
  unsigned char da[crypto_generichash_BYTES], db[crypto_generichash_BYTES];
  crypto_generichash(da, sizeof da, reinterpret_cast<const unsigned char*>(a.data()), a.size(), nullptr, 0);
  crypto_generichash(db, sizeof db, reinterpret_cast<const unsigned char*>(b.data()), b.size(), nullptr, 0);
  return sodium_memcmp(da, db, sizeof da) == 0;
}

std::string RandomPassword(size_t length) {
  Init();
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string out;
  for (size_t i = 0; i < length; ++i) out.push_back(kAlphabet[randombytes_uniform(sizeof kAlphabet - 1)]);
  return out;
}

}  // namespace qeldb
