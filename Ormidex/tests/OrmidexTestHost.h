// The host of every test of the instrument library: a fresh station (a plain one, or the model's
// kind station) with a connection logged in as the host's own, a data folder whose "Edi.ini" is
// written coded, libormidex.so bound as a host binds it, and a parent widget with its handle (none
// for a host without a Qt application of its own).
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include <QWidget>

#include "OrmidexBinding/OrmidexBinding.h"
#include "QelTest.h"
#include "QelUtils/TextCoder.h"
#include "UserStation.h"
#include "Vcl/HandleTable.h"
#include "Win/DataFolder.h"

namespace ormidextest {

inline constexpr const char* kSettingsKey = "kulcs a muszeres konyvtarr";
inline constexpr const char* kClientName = "STAVELO";

// The host's connection on each kind of station: a plain one logs in here, the kind station has
// logged in already.
inline int32_t HostConnection(clitest::UserStation& station) {
  return station.Connect(clitest::kAdminName, clitest::kAdminPassword);
}
template <class Station>
int32_t HostConnection(Station& station) {
  return station.connection;
}

template <class Station = clitest::UserStation>
class OrmidexTestHost {
public:
  enum class Panel { Widget, Absent };
  explicit OrmidexTestHost(Panel panel = Panel::Widget) : data_("ormidex") {
    env_.Set("STAVELO_DATA", data_.Dir().c_str());
    env_.Set("STAVELO_SETTINGS_KEY", kSettingsKey);
    env_.Set(ormidex::kLibraryVariable, ORMIDEX_TEST_LIBRARY);
    win::ResetDataFolder();
    connection = HostConnection(station);
    if (connection == 0) throw std::runtime_error("the host could not log in");
    WriteEdiIni("[Log]\r\nLevel=0\r\n");
    if (panel == Panel::Absent) return;
    parent = std::make_unique<QWidget>();
    parent->setObjectName("hostPanel");
    parentHandle = vcl::HandleTable::Instance().HandleOf(parent.get());
  }
  ~OrmidexTestHost() { win::ResetDataFolder(); }
  OrmidexTestHost(const OrmidexTestHost&) = delete;
  OrmidexTestHost& operator=(const OrmidexTestHost&) = delete;

  // Writes "Edi.ini" of the data folder coded with the installation's settings key.
  void WriteEdiIni(const std::string& plain) const {
    xTextCoder coder(kSettingsKey);
    data_.Make("Edi.ini", coder.Encode(plain));
  }
  // An "Edi.ini" of these very bytes (an empty file, say).
  void WriteRawEdiIni(const std::string& bytes) const { data_.Make("Edi.ini", bytes); }
  void RemoveEdiIni() const { std::remove(data_.Path("Edi.ini").c_str()); }
  const qeltest::TempDir& Data() const { return data_; }

  // libormidex.so bound by the hosts' binder; throws when it cannot be loaded.
  const OrmidexFunctions& Library() {
    std::string error;
    if (!ormidex::BindLibrary(error)) throw std::runtime_error(error);
    return ormidex::Functions();
  }

  Station station;
  int32_t connection = 0;
  std::unique_ptr<QWidget> parent;
  uint32_t parentHandle = 0;

private:
  qeltest::EnvGuard env_;
  qeltest::TempDir data_;
};

}  // namespace ormidextest
