// What every master-data page's data module does alike: it reaches the databases through the
// station's shared module and refuses, with a log line naming itself, whatever it is asked before
// the login gave that module a database handler.
#pragma once

class DbHandler;
class TdmShared;

namespace masterdata {

class ModuleDb {
protected:
  // `module` is the class name the log lines carry.
  ModuleDb(TdmShared* shared, const char* module) : shared_(shared), module_(module) {}

  DbHandler& Db() const;
  bool Ready(const char* where) const;

  TdmShared* shared_;

private:
  const char* module_;
};

}  // namespace masterdata
