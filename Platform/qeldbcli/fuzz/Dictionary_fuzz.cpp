// Fuzz target: a dictionary as a station file's catalogue brings it. Whatever the reader accepts
// must be safe for the record coder: every table's image is encoded and decoded again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Dictionary.h"
#include "RecordCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string why;
  const std::optional<qeldb::Dictionary> dict = qeldb::Dictionary::Parse(data, size, &why);
  if (!dict) return 0;
  std::vector<qeldb::Value> values;
  for (const qeldb::TableDesc& t : dict->Tables()) {
    std::vector<uint8_t> image(static_cast<size_t>(t.dataSize), 0xC5);
    qeldb::EncodeRecord(t, image.data(), values);
    qeldb::NormaliseRecord(t, values, image.data());
    for (const qeldb::FieldDesc& f : t.fields) qeldb::EncodeColumns(t, image.data(), f.members, values);
  }
  return 0;
}
