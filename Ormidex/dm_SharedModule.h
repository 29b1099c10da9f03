// The instrument library's one shared data module: its database map on the host's connection, the
// postal-code directory, the rights of the connection's user, the record identifiers and counters,
// the server clock and the small services every frame of the library reaches through
// `dmSharedModule`. A QObject whose logic runs without a window.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QObject>

#include "AppRight/AppRightClass.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/Iranyitoszam.h"
#include "Registry/KdbServices.h"
#include "Win/TDateTime.h"

class RdmTable;

namespace vcl {
class TImageList;
class TComboBox;
}  // namespace vcl

// One contact type: the code (ELT_ID) and the name (ELT_NEV).
struct Eler_tipus {
  std::string code;
  std::string name;
};

class TdmSharedModule : public QObject, public KdbServices {
  Q_OBJECT
public:
  // The server clock in seconds since 1970; 0 or the client's code. Tests pin it.
  using ServerClock = int32_t (*)(int32_t connection, uint32_t* seconds);
  static void SetServerClock(ServerClock clock);

  // The largest counter value an identifier's nine digits hold.
  static constexpr long kMaxCounter = 999999999;
  // The picture count of the tool-bar list; the library's forms name indexes below it.
  static constexpr int kToolbarImages = 24;

  explicit TdmSharedModule(QObject* owner = nullptr);
  ~TdmSharedModule() override;

  // The tool-bar pictures every frame of the library uses.
  vcl::TImageList* ilSharedToolbar;

  // Binds the module to the host's connection: every database of the server, the postal codes,
  // the rights of the connection's logged-in user.
  void SetDbHandler(int& connection);
  int32_t GetConnection() const { return map_.GetConnection(); }
  DbDescMap* GetDbDescMap() { return &map_; }
  const Iranyitoszam& GetIranyitoszam() const { return postcodes_; }

  // A 23-character record identifier: "ZZZVUD", the server's UTC second in seven characters, a
  // blank, the table's counter in nine digits. The counter table defaults to "<database>Sys".
  std::string GenerateUniqueId(DbDescription* description, std::string tableName, std::string counterTable);
  std::string GenerateUniqueId(RdmTable& table, std::string counterTable);
  // The next integer key of a table from "<database>SYS" (the row keeps the last value; 10000 first).
  int GetNextId(const std::string& database, const std::string& tableName);

  // Whether the connection's user holds the right; a delete (-1) asks `editRight`, the caller's
  // edit right. Nothing is allowed when the rights could not be loaded.
  bool AllowAction(int& right, int editRight = 0) const;
  bool RightsLoaded() const { return rightsLoaded_; }
  // Reads the rights of the connection's logged-in user again (binding does it once).
  void LoadRights();

  // The server clock as yyyymmddhhmmss of its UTC fields.
  double GetServerDateTime();
  // The local date-time of such a number; mode 1 at 00:00:00, mode 2 at 23:59:59 of that local day.
  TDateTime SetDayTime(double& number, int& mode);
  // The server clock as a local date-time.
  TDateTime GetServerNow();
  // False when the last certificate was made later than the server clock says it is now.
  bool IsServerTimeValid();

  // The warning question before a frame closes: IDYES or IDNO (No preselected).
  int ConfirmClose(const std::string& text);
  // The selected item's text; false, `text` unchanged, when nothing is selected.
  bool GetComboText(const vcl::TComboBox* combo, std::string& text) const;
  void GetContactTypes(std::vector<Eler_tipus>& types);

  // The catalogue's services: the shared map, identifiers of kdb's counters (0 or the code), the
  // tool-bar pictures.
  DbDescMap& KdbSharedMap() override { return map_; }
  int KdbGenerateId(int database, const char* table, std::string& id) override;
  vcl::TImageList* KdbToolbarImages() override { return ilSharedToolbar; }

private:
  // The server's seconds since 1970 on the connection; raises DbDescError.
  static uint32_t ServerSeconds(int32_t connection);
  void BuildToolbarImages();

  Iranyitoszam postcodes_;
  DbDescMap map_;
  AppRightClass rights_;
  bool rightsLoaded_ = false;
};

// The shared data module's databases. Without the module (the host connected again and no
// KVQ_Init has made it since) raises the client layer's "no tablespace" naming `database`, at the
// caller's place.
DbDescMap& SharedModuleMap(const char* database, const char* unit, const char* function, int line);
