// The dictionary is little-endian with signed 16-bit counts. The bytes the client layer does not
// read are ours: one file entry naming the database's data file, the field count of each record
// entry, and each key entry's member offset inside the compound key value.
#include "DbdWriter.h"

#include <string>

namespace ddl {

namespace {

void Put16(std::vector<uint8_t>& out, int value) {
  const auto v = static_cast<uint16_t>(static_cast<int16_t>(value));
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void PutZeros(std::vector<uint8_t>& out, size_t count) { out.insert(out.end(), count, 0); }

constexpr size_t kFileEntrySize = 60;
constexpr size_t kFileNameSize = 48;
constexpr int kUnsignedFlag = 4;

}  // namespace

std::vector<uint8_t> BuildDictionary(const Database& db) {
  size_t fieldCount = 0;
  size_t keyCount = 0;
  for (const Record& rec : db.records) {
    fieldCount += rec.fields.size();
    for (const Field& f : rec.fields)
      if (f.type == 'k') keyCount += f.members.size();
  }

  std::vector<uint8_t> out(kDictionaryTag, kDictionaryTag + 8);
  Put16(out, 1);                                    // file entries
  Put16(out, static_cast<int>(db.records.size()));  // record entries
  Put16(out, static_cast<int>(fieldCount));         // field entries
  Put16(out, 0);                                    // set entries
  Put16(out, 0);                                    // member entries
  Put16(out, 0);                                    // sort entries
  Put16(out, static_cast<int>(keyCount));           // key entries

  // The one data file: its name, then the kind letter 'd'.
  const std::string fileName = db.name + ".DAT";
  const size_t start = out.size();
  out.insert(out.end(), fileName.begin(), fileName.end());
  PutZeros(out, kFileNameSize - fileName.size());
  out.push_back('d');
  PutZeros(out, kFileEntrySize - (out.size() - start));

  int firstField = 0;
  for (const Record& rec : db.records) {
    Put16(out, 0);                       // data file
    Put16(out, kDataOffset + rec.size);  // record length
    Put16(out, kDataOffset);             // data offset
    Put16(out, firstField);              // first field entry
    Put16(out, static_cast<int>(rec.fields.size()));
    Put16(out, 0);
    firstField += static_cast<int>(rec.fields.size());
  }

  int nextKey = 0;
  for (size_t r = 0; r < db.records.size(); ++r) {
    for (const Field& f : db.records[r].fields) {
      out.push_back(static_cast<uint8_t>(f.keyKind));
      out.push_back(static_cast<uint8_t>(f.type));
      Put16(out, f.length);
      PutZeros(out, 10);
      if (f.type == 'k') {
        Put16(out, nextKey);
        nextKey += static_cast<int>(f.members.size());
      } else {
        Put16(out, kDataOffset + f.offset);
      }
      Put16(out, static_cast<int>(r));
      Put16(out, f.isUnsigned ? kUnsignedFlag : 0);
    }
  }

  firstField = 0;
  for (const Record& rec : db.records) {
    for (size_t k = 0; k < rec.fields.size(); ++k) {
      const Field& f = rec.fields[k];
      if (f.type != 'k') continue;
      int inKey = 0;
      for (const std::string& m : f.members) {
        const int member = rec.FieldIndex(m);
        Put16(out, firstField + static_cast<int>(k));
        Put16(out, firstField + member);
        Put16(out, inKey);
        Put16(out, 0);
        inKey += rec.fields[static_cast<size_t>(member)].length;
      }
    }
    firstField += static_cast<int>(rec.fields.size());
  }

  for (const Record& rec : db.records) {
    out.insert(out.end(), rec.name.begin(), rec.name.end());
    out.push_back('\n');
  }
  for (const Record& rec : db.records)
    for (const Field& f : rec.fields) {
      out.insert(out.end(), f.name.begin(), f.name.end());
      out.push_back('\n');
    }
  return out;
}

}  // namespace ddl
