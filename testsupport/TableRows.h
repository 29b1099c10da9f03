// Every row of one table of a station, for tests that count or read back what a step wrote.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "DbHandler/DbHandler.h"

namespace qeltest {

// The rows of table `T` in database `kind`; finding none is no failure, any other answer is.
template <typename T>
std::vector<T> AllRows(DbHandler& db, int kind) {
  std::vector<T> rows;
  const int rc = db.GetAllRec(kind, rows, T::kRecNo);
  EXPECT_TRUE(rc == 0 || rc == 10002) << rc;
  return rows;
}

}  // namespace qeltest
