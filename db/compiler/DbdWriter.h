// Builds the binary dictionary of one database: the header with its seven counts, the file,
// record, field and key entries and the LF-ended names, exactly as the client layer parses it.
#pragma once

#include <cstdint>
#include <vector>

#include "Ddl.h"

namespace ddl {

// The first eight header bytes; the client layer carries them without reading them.
inline constexpr uint8_t kDictionaryTag[8] = {'Q', 'D', 'B', 'D', 1, 0, 0, 0};

// Fields begin at this offset of a record; the record buffer is the record minus this offset.
inline constexpr int kDataOffset = 0;

// The dictionary of a schema that passed the checks of Parse.
std::vector<uint8_t> BuildDictionary(const Database& db);

}  // namespace ddl
