// What the vehicle catalogue's module asks of the shared data module that hosts it: the map of
// the host's connection, new identifiers and the tool-bar pictures. The station's and the
// instrument library's shared modules both fill it.
#pragma once

#include <string>

class DbDescMap;

namespace vcl {
class TImageList;
}

class KdbServices {
public:
  virtual DbDescMap& KdbSharedMap() = 0;
  // A new identifier of the table's counter in the database of that number: 0 or the code.
  virtual int KdbGenerateId(int database, const char* table, std::string& id) = 0;
  virtual vcl::TImageList* KdbToolbarImages() = 0;

protected:
  ~KdbServices() = default;
};
