// The web password an instrument's registration issues, as it is kept in its MUSZER row: "v1:"
// and base64 of a random nonce and the secretbox of the password under the installation's
// credential key. Plain functions, so every deliverable's sender seals and opens alike.
#pragma once

#include <string>

namespace xmlcredential {

inline constexpr const char* kKeyVariable = "STAVELO_XML_CREDENTIAL_KEY";
inline constexpr const char* kKeySetting = "XmlCredentialKey";
// The longest password that fits the 261-byte column sealed.
inline constexpr size_t kMaxSecret = 64;

// The installation's key: 32 bytes from the setting's 64 hex digits; empty when the setting is
// missing or malformed.
std::string InstallationKey();
// A fresh key as 64 hex digits, for the first start.
std::string NewKeyText();
// The stored form; empty when the key is not 32 bytes, the secret is empty or longer than
// kMaxSecret.
std::string Seal(const std::string& secret, const std::string& key);
// The secret of a stored form; false (and *secret empty) when it cannot be opened with the key.
bool Open(const std::string& stored, const std::string& key, std::string* secret);

}  // namespace xmlcredential
