// The rows of the test table SZOVEG that the workplace, transaction and crash tests write and look
// up by id alone: each row's name is its id.
#pragma once

#include <cstdint>
#include <string>

#include "TestStation.h"
#include "qeldbcli.h"

namespace qeldbtest {

inline int32_t AddName(int32_t conn, const std::string& id) {
  Rec r(kSzoveg);
  r.Text("SZ_ID", id).Text("SZ_NEV", id);
  return NewRec(conn, kDb, kSzoveg, r.Size(), r.Ref());
}

inline int32_t FindName(int32_t conn, const std::string& id) {
  Rec r(kSzoveg);
  r.Text("SZ_ID", id);
  return FindRec(conn, kDb, kSzoveg, r.Size(), r.Ref());
}

}  // namespace qeldbtest
