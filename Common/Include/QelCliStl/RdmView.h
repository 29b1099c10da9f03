// A view: tables of the open databases joined into a tree of cached store tables, one main table
// at the root and detail tables linked each to one master by a pair of fields. The view keeps its
// own copy of the description of every database its tables come from, so its record buffers and
// selections never disturb other users of those databases.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "QelCliStl/DbDesc.h"
#include "QelCliStl/RdmStoreTab.h"
#include "QelUtils/QelExcept.h"
#include "QelUtils/plvString.h"

class DbDescMap;

class RdmView {
public:
  RdmView();
  RdmView(DbDescMap* map, const std::string& name, RdmTableOptions options = RdmTableOptions());
  RdmView(DbDescMap& map, const std::string& name, RdmTableOptions options = RdmTableOptions());
  // A copy has description copies and a table tree of its own, with the same links and table
  // options and no cached rows.
  RdmView(const RdmView& other);
  RdmView& operator=(const RdmView& other);
  virtual ~RdmView();

  // Binds an unbound view once; false, nothing changed, when it is bound already.
  bool Init(DbDescMap* map, const std::string& name, RdmTableOptions options = RdmTableOptions());
  bool Init(DbDescMap& map, const std::string& name, RdmTableOptions options = RdmTableOptions());

  // The first table becomes the main table (the link arguments are not used); every later one
  // hangs under the table of `masterAlias`, its rows being those whose `detailField` equals the
  // master's `masterField`, selected through `linkKey` (empty: `detailField`).
  RdmView& AddTable(std::string alias, const std::string& database, const std::string& table,
                    const std::string& detailField = std::string(), const std::string& masterAlias = std::string(),
                    const std::string& masterField = std::string(), std::string linkKey = std::string());

  // The member of that alias (a-z in either case); 2002 when the view has none.
  RdmTable* operator[](const std::string& alias);
  // The member or null; with mustExist 2002 instead of null. The error carries `position` when
  // it names a source file.
  RdmStoreTab* FindTable(const std::string& alias, bool mustExist = true, const QelErrPos& position = QelErrPos());

  // On the main table; its details follow.
  bool Find(const std::string& key, unsigned char stepMode = 0);
  bool Select(const std::string& key, unsigned char stepMode = 5);
  bool SelectGe(const std::string& key, unsigned char stepMode = 5);
  // The main table's Step.
  bool Go(unsigned char where, unsigned char stepMode = 0);

  // The next row of the joined rows: every member stands on one row of its master's current row.
  // A combination in which a detail has no linked row is passed over unless its master carries
  // table option 4 (the detail then stands on no row). The first call after a selection or find
  // starts at the first main row.
  bool Next();

  void SetMasterDepMode(const std::string& alias, bool on);
  // A value put into the field each time the member's rows are selected for a master row.
  void SetDefFldValue(const std::string& alias, const std::string& field, const std::string& value);
  // Passes over the member's rows whose numeric field lies outside [lower, upper] as they load,
  // with everything below them; ClearRowRange loads them all again from the next selection on.
  void SetRowRange(const std::string& alias, const std::string& field, double lower, double upper);
  void ClearRowRange(const std::string& alias);
  // Adds the option to every member.
  void AddTableOption(tagRdmTableOption option);
  // Zeroes the record buffers of every member; no server call.
  void ClearBuffers();

  const std::string& GetName() const { return name; }
  bool IsBound() const { return bound; }
  DbDescMap* GetDbDescMap() const { return map; }
  RdmStoreTab* GetMainTable() const { return mainTable; }

private:
  using DescriptionMapping = std::map<const DbDescription*, DbDescription*>;

  static RdmStoreTab* CloneTree(const RdmStoreTab& source, RdmStoreTab* newMaster, const DescriptionMapping& mapping);
  [[noreturn]] void Fail(int code, const char* function, int line, const StrVector& args) const;
  DbDescription* DescriptionOf(const std::string& database);
  RdmStoreTab* Search(const std::string& upperAlias) const;
  // The members depth first, each master's details in the byte order of their aliases.
  std::vector<RdmStoreTab*> Members() const;
  void Clear();

  std::string name;
  bool bound = false;
  DbDescMap* map = nullptr;
  RdmStoreTab* mainTable = nullptr;
  PlvMap<std::string, DbDescription*> descriptions;
  RdmTableOptions options;
  bool walking = false;
};
