// A whole table of one of the station's databases as it stands now, read through a test's handler.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "DbHandler/DbHandler.h"
#include "QelDbApi/ResultCodes.h"

namespace qeltest {

// Every row of T's table in database `kind`; a table without rows reads as empty, any other
// failure fails the test.
template <typename T>
std::vector<T> AllRows(DbHandler& db, int kind) {
  std::vector<T> rows;
  const int rc = db.GetAllRec(kind, rows, T::kRecNo);
  EXPECT_TRUE(rc == 0 || rc == dbcode::kNotFound) << rc;
  return rows;
}

}  // namespace qeltest
