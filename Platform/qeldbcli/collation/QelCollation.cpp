// The station file's text collation as a loadable SQLite extension, so the standard sqlite3 tool
// can check and query a station file: `.load libqelcollation`. The same comparison the library
// registers on its own connections.
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

#include "SqliteBackend_p.h"
#include "TextCodec.h"

namespace {

int Collate(void*, int na, const void* a, int nb, const void* b) { return qeldb::CompareCp1250(a, na, b, nb); }

}  // namespace

// The entry point SQLite derives from the file name libqelcollation.so.
extern "C" __attribute__((visibility("default"))) int sqlite3_qelcollation_init(sqlite3* db, char** error,
                                                                                const sqlite3_api_routines* api) {
  SQLITE_EXTENSION_INIT2(api);
  (void)error;
  return sqlite3_create_collation_v2(db, qeldb::sqlite::kCollation, SQLITE_UTF8, nullptr, Collate, nullptr);
}
