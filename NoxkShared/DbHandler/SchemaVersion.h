// The coded schema version kept in the master-data database's Information row: three version
// digits hidden among random capital letters, with a check number over the first 15 characters.
// Every deliverable that reads or writes the row shares this code and its constants.
#pragma once

#include <string>

namespace schemaversion {
// Every coded character is its plain character moved up by this offset.
inline constexpr int kCharOffset = 20;
// The check number: value = value * kBase + character, kept at most kModulus.
inline constexpr long kBase = 31;
inline constexpr long kModulus = 99991;
static_assert(kModulus < 100000, "five digits must hold the check number");
}  // namespace schemaversion

// Writes the 20-character code of `version` (three decimal digits) and a terminating zero into
// `out` (room for 21 bytes). 0; 2 when `length` is not 20 (nothing written); 3 when the version is
// not three digits.
int EncodeSchemaVersion(const char* version, char* out, int length);
// Writes the three version digits of `code` into out[0..2]. 0; 2 when `length` is not 3 (nothing
// written); 3 when the code is shorter than six characters (nothing written). The check number is
// not compared.
int DecodeSchemaVersion(const char* code, char* out, int length);
// The check number of the first 15 characters, as five decimal digits.
std::string SchemaCheckNumber(const char* first15);
