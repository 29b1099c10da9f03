// The stations of the register's and the catalogue's tests: a fresh station with this folder's
// instruments, kinds, addresses and data sources (or none), the host's connection, and reads of
// what the station holds through a map of its own.
#pragma once

#include <dlfcn.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/FncLoader.h"
#include "QelCliStl/RdmTable.h"
#include "QelDbApi/QelDbFunctions.h"
#include "SeededStation.h"
#include "Vcl/Text.h"

namespace registertest {

class RegisterStation : public qeltest::SeededStation {
public:
  explicit RegisterStation(bool seeded = true)
      : SeededStation(seeded ? std::vector<std::string>{std::string(REGISTER_SEED_DIR) + "/NOXKNAPLO.register.seed",
                                                        std::string(REGISTER_SEED_DIR) + "/NOXKALAP.register.seed"}
                             : std::vector<std::string>{}) {
    reader.SetConnection(connection);
    if (!reader.OpenAllTablespaces()) throw std::runtime_error("the databases did not open");
  }

  // Every row of a table as the values of the named fields.
  std::vector<std::vector<std::string>> Rows(const char* database, const char* table,
                                             const std::vector<std::string>& fields) {
    DbDescription desc = static_cast<const DbDescMap&>(reader)[database];
    RdmTable t(desc, table);
    std::vector<std::vector<std::string>> rows;
    t.Select("", 5);
    while (t.Fetch()) {
      std::vector<std::string>& row = rows.emplace_back();
      for (const std::string& field : fields) row.push_back(t[field].operator std::string());
    }
    return rows;
  }
  size_t Count(const char* database, const char* table) { return Rows(database, table, {}).size(); }
  // NEXTID of a table's counter row; -1 when there is none.
  long Counter(const char* database, const char* table) {
    for (const auto& row : Rows(database, (std::string(database) + "SYS").c_str(), {"TABLE_NAME", "NEXTID"}))
      if (row[0] == table) return std::stol(row[1]);
    return -1;
  }

  DbDescMap reader;
};

// The nth store write of the connection from now answers `code` (0 switches it off).
inline int32_t FailNthWrite(int32_t connection, int32_t nth, int32_t code) {
  auto fn = reinterpret_cast<QelDbFn_FailNthWrite*>(::dlsym(FncLoader::Instance().module, "QelDbFailNthWrite"));
  return fn == nullptr ? -1 : fn(connection, nth, code);
}

// The nth record read of the connection from now answers `code` (0 switches it off).
inline int32_t FailNthRead(int32_t connection, int32_t nth, int32_t code) {
  auto fn = reinterpret_cast<QelDbFn_FailNthRead*>(::dlsym(FncLoader::Instance().module, "QelDbFailNthRead"));
  return fn == nullptr ? -1 : fn(connection, nth, code);
}

// Types the text (system bytes) key by key, accented letters included.
inline void Type(QWidget* widget, const char* text) {
  for (const QChar c : vcl::ToQt(text)) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &release);
  }
}

}  // namespace registertest
