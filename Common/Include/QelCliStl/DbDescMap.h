// The databases one client connection has open, each kept as a description under its upper-case
// name with the dictionary it points to. Opens databases by name (the system database SYSDB
// lists every database with its number), hands out their descriptions and runs the connection's
// named transactions.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "QelCliStl/DbDesc.h"

namespace dbdesc {

// A read snapshot of a connection over a load of several calls: while one is open every read of
// the connection sees one committed state of the store and the store's read locking is paid
// once. Snapshots nest (only the outermost ends the library's); a write or a write transaction
// ends it early, and inside a write transaction it changes nothing. Without the library's
// functions the load runs call by call. A page's load is one snapshot.
class ReadSnapshot {
public:
  explicit ReadSnapshot(int32_t connection);
  // On the description's connection; none without a description.
  explicit ReadSnapshot(const DbDescription* description);
  ~ReadSnapshot();
  ReadSnapshot(const ReadSnapshot&) = delete;
  ReadSnapshot& operator=(const ReadSnapshot&) = delete;
  // Whether the library began (or counted) this level.
  bool IsOpen() const { return open_; }

private:
  void Begin();

  int32_t connection_;
  bool open_ = false;
};

}  // namespace dbdesc

class DbDescMap {
public:
  static constexpr const char* kSystemDatabase = "SYSDB";
  static constexpr int kSystemDatabaseNumber = 19;

  DbDescMap();
  ~DbDescMap();

  using ReadSnapshot = dbdesc::ReadSnapshot;

  void SetConnection(int32_t handle) { connection = handle; }
  int32_t GetConnection() const { return connection; }

  // Opens SYSDB first when needed, takes the database's number from SYSDB's list when it is
  // there, and opens and describes the database. quiet: a failed open answers false instead of
  // raising the library's code, unless the code says the connection cannot serve.
  bool OpenTablespace(const char* name, int dbNumber, unsigned char openMode = 0, bool quiet = false);
  // Every database SYSDB lists; one that cannot be opened is skipped. False when SYSDB cannot be
  // opened or lists nothing; a connection that cannot serve raises. The argument is not used.
  bool OpenAllTablespaces(int unused = 0);
  // The open without the look-up in SYSDB: a database the connection has open already is only
  // described; 10020 (already open) counts as success.
  bool _OpenTablespace(const char* name, int dbNumber, unsigned char openMode, bool quiet);
  // Reads the dictionary and version of a database open on the server and stores its
  // description; false when the server has none for it.
  bool AddDescriptor(int dbNumber, const char* name);

  // By name, compared upper-cased; an unknown name raises 2000 with the upper-cased name.
  DbDescription* GetDescriptor(const std::string& name);
  DbDescription operator[](const std::string& name) const;
  DbDescription& operator[](const std::string& name);
  bool HasTablespace(const std::string& name) const;

  // The connection's transaction: the library's result code, not raised (10038 when the library
  // lacks the function).
  int TransactionBegin(const std::string& name);
  int TransactionEnd(bool commit);
  // Marks the open transaction rollback-only (a joined level ending with rollback); the library's code.
  int SetRollbackOnly();
  // True when this call began the transaction; false when one was open already and strict is
  // off (the caller then joins it and must not end it). Other codes, and 10023 when strict, raise.
  bool BeginTrans(const std::string& name, bool strict = false);
  // A failing end raises the library's code.
  void EndTrans(bool commit);

private:
  const DbDescription& Find(const std::string& name, const char* function, int line) const;

  std::map<std::string, DbDescription> descriptions;
  std::map<std::string, std::shared_ptr<DbStruct>> dictionaries;
  int32_t connection = 10014;
};
