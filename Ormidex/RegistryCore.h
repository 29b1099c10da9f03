// What the library's client and vehicle modules share beyond their actions: the view they browse
// in identifier order, their tables of the shared map, and the edit lock (a module holds at most
// one record of its view locked, from a granted "Módosítás" until the save commits or the edit ends).
#pragma once

#include <QtGlobal>

#include <cstdint>
#include <string>

#include "DbHandler/DbHandler.h"
#include "KvqFrames.h"
#include "QelCliStl/DbDesc.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/RdmTable.h"
#include "QelCliStl/RdmView.h"
#include "Vcl/Application.h"
#include "Vcl/MessageBox.h"

namespace kvq {

// The module's view of its NOXKNAPLO table `table` of `map`, in the order of `index`, selected.
inline void OpenRegistryView(RdmView& view, DbDescMap& map, const char* name, const char* table, const char* index) {
  view = RdmView(map, name, DbDescription::DefaultTableOptions());
  view.AddTable("", "NOXKNAPLO", table);
  view[table]->SetIndex(index);
  view.Select("", 5);
}

// `table` of the table space `space` of `map`, on the module's own copy `db` of that space.
inline void OpenRegistryTable(DbDescMap& map, const char* space, DbDescription& db, RdmTable& table, const char* name) {
  db = map[space];
  table = RdmTable(db, name);
}

// `lockedBy` with the holder's name in place of its "%s".
inline std::string LockedByText(const char* lockedBy, const std::string& holder) {
  std::string text = lockedBy;
  text.replace(text.find("%s"), 2, holder);
  return text;
}

// Locks the record `id` names in `table` for editing: the new lock first, the module's previous
// one (`lockNo`) released only once the new one is held. False, logged with `noCounter`, for an
// identifier without a counter; false, with a box naming who edits it, while another holds it.
inline bool TakeEditLock(RdmTable& table, const std::string& id, int32_t& lockNo, const char* lockedBy,
                         const char* noCounter) {
  const int32_t number = DbHandler::RecordCounter(id);
  if (number < 0) {
    qWarning("%s", noCounter);
    return false;
  }
  std::string holder;
  if (!table.LockRecord(number, holder)) {
    if (holder.empty()) table.WhoMadeLock(number, holder);
    vcl::MessageBox(BoxOwner(), LockedByText(lockedBy, holder), vcl::Application::Instance().Title(), vcl::MB_OK);
    return false;
  }
  if (lockNo != -1 && lockNo != number) table.UnlockRecord(lockNo);
  lockNo = number;
  return true;
}

// The module's lock released; a release of no lock is not sent.
inline void ReleaseEditLock(RdmTable& table, int32_t& lockNo) {
  if (lockNo != -1) table.UnlockRecord(lockNo);
  lockNo = -1;
}

}  // namespace kvq
