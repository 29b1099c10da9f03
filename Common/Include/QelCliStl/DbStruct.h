// The parsed dictionary of one open database: its entry tables and upper-case names, the
// look-ups by table and field name or number, and the structure file (".dbd") that stores it.
// Tables are numbered 10000 + index, fields index * 1000 + position in their table.
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "QelUtils/plvString.h"

static_assert(std::endian::native == std::endian::little, "the dictionary is read in place, little-endian");

#pragma pack(push, 1)

// The first 22 bytes of a dictionary: eight bytes carried unread, then the seven entry counts.
struct DB_HEADER_S {
  unsigned char tag[8];
  int16_t fileCount;
  int16_t recCount;
  int16_t fldCount;
  int16_t setCount;
  int16_t memberCount;
  int16_t sortCount;
  int16_t keyCount;
};

struct V3_FILE_ENTRY_S {
  unsigned char bytes[60];
};

struct RECORD_ENTRY_S {
  int16_t file;
  int16_t length;      // whole record
  int16_t dataOffset;  // the record buffer holds bytes dataOffset .. length - 1
  int16_t firstField;  // index of the table's first field entry
  int16_t reserved1;
  int16_t reserved2;
};

struct FIELD_ENTRY_S {
  char keyKind;  // 'n' no key, 'u' unique, any other letter duplicates allowed
  char type;     // c s i l d f F g k
  int16_t length;
  unsigned char reserved[10];
  int16_t offset;    // within the record; for a compound key the index of its first key entry
  int16_t recIndex;  // the table it belongs to
  int16_t flags;
};

struct SET_ENTRY_S {
  unsigned char bytes[12];
};

struct MEMBER_ENTRY_S {
  unsigned char bytes[8];
};

struct SORT_ENTRY_S {
  unsigned char bytes[4];
};

struct KEY_ENTRY_S {
  int16_t keyField;     // field index of the compound key
  int16_t memberField;  // field index of one member
  unsigned char reserved[4];
};

#pragma pack(pop)

static_assert(sizeof(DB_HEADER_S) == 22 && sizeof(V3_FILE_ENTRY_S) == 60 && sizeof(RECORD_ENTRY_S) == 12 &&
              sizeof(FIELD_ENTRY_S) == 20 && sizeof(SET_ENTRY_S) == 12 && sizeof(MEMBER_ENTRY_S) == 8 &&
              sizeof(SORT_ENTRY_S) == 4 && sizeof(KEY_ENTRY_S) == 8);

// Field flag: an unsigned number, or for type c raw bytes instead of a text.
inline constexpr int16_t kFldUnsigned = 4;

class DbStruct {
public:
  DbStruct();
  DbStruct(const DbStruct&);
  DbStruct& operator=(const DbStruct&);
  ~DbStruct();

  // Empties every entry table and both name lists; no name, database number -1.
  void Clear();
  // Reads a dictionary buffer. A buffer too short for its counts or names, or a value field
  // whose width does not fit its type, that lies outside its record or overlaps another, raises
  // DbDescError 10070 and leaves the dictionary as it was.
  void Parse(const char* buffer, unsigned size);

  RECORD_ENTRY_S GetRecEntry(short index) const;
  RECORD_ENTRY_S GetRecEntry(int recNo) const;
  RECORD_ENTRY_S GetRecEntry(const std::string& table) const;
  int GetRecNo(const std::string& name) const;
  std::string GetRecName(int recNo) const;

  FIELD_ENTRY_S GetFldEntry(int fieldNo) const;
  FIELD_ENTRY_S GetFldEntry(const std::string& table, const std::string& field) const;
  int GetFldNo(const std::string& table, const std::string& field) const;
  std::string GetFldName(int fieldNo, std::string* table = nullptr) const;
  void GetCompoundKeyFldNames(int fieldNo, StrVector& names) const;
  void GetCompoundKeyFldNames(const std::string& table, const std::string& field, StrVector& names) const;
  int GetPrimaryIndex(int recNo) const;
  bool IsUniqueIndex(const std::string& table, const std::string& field) const;
  void GetFldEntries(int recNo, std::vector<FIELD_ENTRY_S>& entries, bool withGroups) const;
  void GetFldNames(int recNo, StrVector& names, bool withGroups) const;
  int GetFldSize(const std::string& table, const std::string& field, bool textSize) const;

  // Structure files: folder + database name + ".dbd", or one block of the same bytes. The file
  // is saved as settings are: a new private file renamed over the old one (10006 on failure or
  // when the name is a symbolic link).
  int SaveToFile(const char* folder) const;
  // Hands over a block allocated with std::malloc; the caller releases it with std::free.
  int SaveToBuffer(void** buffer, int* size) const;
  int LoadFromFile(const char* path, const char* name, int dbHandle);
  int SetDescription(const char* buffer, int size, const std::string& name, int dbHandle);
  DB_HEADER_S GetHeader() const { return header_; }
  int GetDbHandle() const { return dbNumber_; }
  const char* GetDbName() const { return name_.c_str(); }

  // Set by the description that owns the dictionary once it has parsed it; stored as given.
  void SetDbNumber(int dbNumber) { dbNumber_ = dbNumber; }
  void SetDbName(const std::string& name) { name_ = name; }
  int GetRecCount() const { return static_cast<int>(recEntries_.size()); }

private:
  // Calls fn(field entry index) for each field of a record in order, groups and keys only when asked.
  template <typename Fn>
  void ForEachField(int recNo, bool withGroups, Fn&& fn) const;
  // Index of the field entry of a field number; -1 when it lies outside the dictionary.
  int FieldIndex(int fieldNo) const;
  std::vector<char> Serialize() const;

  DB_HEADER_S header_;
  std::vector<V3_FILE_ENTRY_S> fileEntries_;
  std::vector<RECORD_ENTRY_S> recEntries_;
  std::vector<FIELD_ENTRY_S> fldEntries_;
  std::vector<KEY_ENTRY_S> keyEntries_;
  std::vector<SET_ENTRY_S> setEntries_;
  std::vector<MEMBER_ENTRY_S> memberEntries_;
  std::vector<SORT_ENTRY_S> sortEntries_;
  std::vector<std::string> recNames_;
  // Upper-cased record name to its index; the first of equal names wins, as a scan would find.
  std::unordered_map<std::string, int> recIndex_;
  std::vector<std::string> fldNames_;
  int dbNumber_ = -1;
  std::string name_;
};
