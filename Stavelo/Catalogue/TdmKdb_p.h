// Private helpers of the catalogue module: one level of the connection's transaction, a field's
// text and the catalogue's error text.
#pragma once

#include <string>

#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/RdmTable.h"

namespace kdb {

// One level of the connection's one transaction. States: open-owner (this level began it),
// open-joined (another level began it), done. Commit of the owner ends it (a failure raises);
// a joined level leaves the end to its owner. Leaving without Commit rolls back: the owner ends
// it, a joined level marks it rollback-only so the owner's commit fails.
class Transaction {
public:
  explicit Transaction(DbDescMap& map) : map_(map), owner_(map.BeginTrans("")) {}
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  ~Transaction() {
    if (!done_) Abort();
  }
  void Commit() {
    done_ = true;
    if (owner_) map_.EndTrans(true);
  }
  void Abort() noexcept {
    done_ = true;
    try {
      if (owner_)
        map_.TransactionEnd(false);
      else
        map_.SetRollbackOnly();
    } catch (...) {
      // The failure that brought us here is what the caller reports.
    }
  }

private:
  DbDescMap& map_;
  bool owner_;
  bool done_ = false;
};

// A field of the table's current record as text.
inline std::string Str(RdmTable& table, const char* field) { return static_cast<std::string>(table[field]); }

// "Hiba történt!\rA <unit> modul <function> függvényében.\r<text> (<code>)."
std::string ErrorText(const std::string& unit, const char* function, const char* text, int code);

}  // namespace kdb
