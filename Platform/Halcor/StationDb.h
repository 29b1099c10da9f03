// The library's access to the station databases over the connection the station hands it: the
// databases it needs, counters kept as rows of "<DB>SYS", the message store, partners and their
// addresses, and the transaction it joins or opens. Every call answers 0 or a client code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "DbSchema/NOXKALAP.h"
#include "DbSchema/NOXKNAPLO.h"

namespace halcor {

inline constexpr int32_t kAlapDb = 21;
inline constexpr int32_t kNaploDb = 22;
inline constexpr int32_t kSysDb = 19;

class StationDb {
public:
  explicit StationDb(int32_t connection) : conn_(connection) {}

  // Opens SYSDB, NOXKALAP and NOXKNAPLO on the connection unless they are open already.
  int32_t Open();
  // Joins an open transaction of the connection, else opens one. End commits or rolls back an
  // own one; a joined one is marked rollback-only on failure and left to its owner.
  int32_t Begin(const char* name);
  int32_t End(bool commit);
  bool Joined() const { return joined_; }

  // The next value of a counter kept as a row of the database's "<DB>SYS" table ("next 1").
  int32_t DrawCounter(int32_t db, const char* name, int32_t& value);
  // A 23-character identifier of the number, zero-filled.
  static std::string MakeId(int32_t value);
  int32_t ServerTime(uint32_t& seconds);

  int32_t StoreFile(const std::string& bytes, int32_t& address);
  int32_t ReadFile(int32_t address, int32_t size, std::string& bytes);
  int32_t NewMessage(dbs::noxknaplo::MESSAGESTORE& row);
  int32_t FindMessage(int32_t id, dbs::noxknaplo::MESSAGESTORE& row);
  int32_t IncomingAccepted(std::vector<dbs::noxknaplo::MESSAGESTORE>& rows);

  int32_t Partners(std::vector<dbs::noxkalap::PARTNER>& rows);
  int32_t Counties(std::vector<dbs::noxknaplo::MEGYEKOD>& rows);
  int32_t NewPartner(dbs::noxkalap::PARTNER& row);
  int32_t NewAddress(dbs::noxkalap::CIMEK& row);

private:
  template <typename T>
  int32_t All(int32_t db, int32_t table, std::vector<T>& rows);
  int32_t FileBlobKind(int32_t& kind);

  int32_t conn_;
  bool joined_ = false;
  bool open_ = false;
};

}  // namespace halcor
