// The byte scrambler of stored user names and of the company-data block: each byte is rotated by
// the digit of the key at its position. One implementation, used by the client layer and the
// database stand-in alike.
#pragma once

#include <cstdint>
#include <string_view>

namespace win {

// Rotates byte i right (encode) or left (decode) by key[i mod key.size()] - '0' bits; a key
// character at or below '0' (bytes above 127 count as negative) leaves its bytes alone. An empty
// key changes nothing. Decode after Encode with the same key restores the bytes.
void CodeEncode(std::string_view key, uint32_t length, unsigned char* buffer);
void CodeDecode(std::string_view key, uint32_t length, unsigned char* buffer);

}  // namespace win
