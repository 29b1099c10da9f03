// Sealing and opening an instrument's web password with libsodium's secretbox.
#include "XmlCredential.h"

#include <sodium.h>

#include <cstring>
#include <optional>
#include <vector>

#include "Win/Registry.h"

namespace xmlcredential {
namespace {

// Turns a password into a storable text and back with authenticated encryption. Seal encrypts
// under a fresh random nonce and stores that nonce with the result behind this prefix; Open checks
// the prefix, decodes and decrypts. Both need the 32 raw key bytes, which InstallationKey decodes
// from hex text of the kind NewKeyText makes.
constexpr const char* kPrefix = "v1:";

// Runs sodium_init once per process; a failure is remembered, and NewKeyText, Seal and Open then
// refuse to work.
bool Ready() {
  static const bool ready = ::sodium_init() >= 0;
  return ready;
}

}  // namespace

std::string InstallationKey() {
  const std::optional<std::string> text = win::InstallationSetting(kKeyVariable, kKeySetting);
  if (!text || text->size() != 2 * crypto_secretbox_KEYBYTES) return {};
  std::string key(crypto_secretbox_KEYBYTES, '\0');
  size_t length = 0;
  if (::sodium_hex2bin(reinterpret_cast<unsigned char*>(key.data()), key.size(), text->data(), text->size(), nullptr,
                       &length, nullptr) != 0 ||
      length != key.size())
    return {};
  return key;
}

std::string NewKeyText() {
  if (!Ready()) return {};
  unsigned char key[crypto_secretbox_KEYBYTES];
  ::randombytes_buf(key, sizeof key);
  char hex[2 * sizeof key + 1];
  ::sodium_bin2hex(hex, sizeof hex, key, sizeof key);
  ::sodium_memzero(key, sizeof key);
  std::string text(hex);
  ::sodium_memzero(hex, sizeof hex);
  return text;
}

std::string Seal(const std::string& secret, const std::string& key) {
  if (!Ready() || key.size() != crypto_secretbox_KEYBYTES || secret.empty() || secret.size() > kMaxSecret) return {};
  // The layout is a 24-byte nonce, a 16-byte tag, then as many bytes as the secret has. A
  // 64-character secret gives 104 bytes, 140 base64 characters and 143 with the prefix.
  std::vector<unsigned char> sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + secret.size());
  ::randombytes_buf(sealed.data(), crypto_secretbox_NONCEBYTES);
  ::crypto_secretbox_easy(sealed.data() + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(secret.data()), secret.size(), sealed.data(),
                          reinterpret_cast<const unsigned char*>(key.data()));
  std::string text(::sodium_base64_encoded_len(sealed.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  ::sodium_bin2base64(text.data(), text.size(), sealed.data(), sealed.size(), sodium_base64_VARIANT_ORIGINAL);
  // The encoded length counts the closing zero, which must not stay in the string.
  text.resize(std::strlen(text.c_str()));
  return kPrefix + text;
}

bool Open(const std::string& stored, const std::string& key, std::string* secret) {
  secret->clear();
  if (!Ready() || key.size() != crypto_secretbox_KEYBYTES || stored.rfind(kPrefix, 0) != 0) return false;
  const std::string text = stored.substr(std::strlen(kPrefix));
  std::vector<unsigned char> sealed(text.size());
  size_t length = 0;
  // A text with nothing beyond nonce and tag is refused, which also keeps the subtraction below
  // from wrapping.
  if (::sodium_base642bin(sealed.data(), sealed.size(), text.data(), text.size(), nullptr, &length, nullptr,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
      length <= crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
    return false;
  std::string plain(length - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
  // The tag is verified before decrypting; with a wrong key or altered bytes *secret stays empty,
  // as cleared above.
  if (::crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                   sealed.data() + crypto_secretbox_NONCEBYTES, length - crypto_secretbox_NONCEBYTES,
                                   sealed.data(), reinterpret_cast<const unsigned char*>(key.data())) != 0)
    return false;
  *secret = std::move(plain);
  return true;
}

}  // namespace xmlcredential
