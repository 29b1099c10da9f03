// A field of a table that holds the identifier of a large object; reads that object through the
// table's description.
#pragma once

#include <string>

class DbDescription;
class RdmTable;

class RdmBlobFld {
public:
  RdmBlobFld() = default;
  // Takes the table's description and name; an unknown field raises 2003.
  RdmBlobFld(RdmTable& table, const std::string& fieldName);

  // The bound description; 2011 ("RdmBlobFld::pDsc") without one.
  DbDescription* Validate() const;
  // The object whose identifier stands in the field of the current record: a new[] array the
  // caller frees with delete[]. False for -1 and for an object that is gone.
  bool Read(char*& data, int& size) const;

private:
  DbDescription* description = nullptr;
  std::string tableName;
  std::string fieldName;
  int fieldNumber = -1;
};
