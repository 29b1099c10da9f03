// The station program's shared data module: the one database handler and table-space map of the
// login, record identifiers, the settings file with its [XML] values and the version readers,
// message and error boxes, date conversions and the server clock, and helpers for frames.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include <QObject>

#include "DbHandler/DbHandler.h"
#include "QelCliStl/DbDescMap.h"
#include "QelUtils/IniHandler.h"
#include "QelUtils/QelDateTime.h"
#include "QelUtils/Qelversionnumber.h"
#include "Win/TDateTime.h"

namespace vcl {
class Exception;
class TStringGrid;
}  // namespace vcl

class TdmShared : public QObject {
  Q_OBJECT
public:
  // The settings files of the run's data folder: the program's own, and the one its EDI and
  // summary modules and the instrument library read for themselves.
  static constexpr const char* kSettingsFile = "Stavelo.ini";
  static constexpr const char* kEdiSettingsFile = "Edi.ini";
  // The installation setting naming the EDI library whose version the about box shows.
  static constexpr const char* kEdiLibraryVariable = "STAVELO_EDI_LIBRARY";
  static constexpr const char* kEdiLibrarySetting = "EdiLibrary";
  static constexpr const char* kEdiLibraryDefault = "libhalcor.so";

  // The ten [XML] values, in the order they are read.
  enum XmlSetting {
    xmlUrl,
    xmlLogFileNeed,
    xmlLogPath,
    xmlLanConnection,
    xmlRasConnectionName,
    xmlProxyAddr,
    xmlProxyPort,
    xmlProxyUser,
    xmlProxyPsw,
    xmlBaseXmlPath,
    xmlCount
  };
  static const char* const kXmlKeys[xmlCount];

  explicit TdmShared(QObject* owner = nullptr);
  ~TdmShared() override;

  // The login's connection: the first login makes the handler, a later one rebinds it.
  void SetConnection(int32_t connection);
  // Null before the first login.
  DbHandler* GetDbHandler() const { return handler_.get(); }
  // Every open table space of the login's connection.
  DbDescMap& GetDbDescMap() { return map_; }

  // The handler's transaction levels; both report the handler's result, so a failed begin stops
  // its operation.
  int BeginTransaction(const std::string& name);
  int EndTransaction(bool commit);

  // A new record identifier of the counter `counterName` in database `kind`: 0 and `id`, or a
  // result code and `id` unchanged.
  int GenerateId(int kind, const char* counterName, std::string& id);
  // The identifier, or an empty text after an error (a box for a fatal one).
  std::string NewId(int kind, const std::string& counterName);

  // Opens the settings file, makes the version readers and reads the [XML] values; false stops
  // the program.
  bool Init();
  void ReadSetting(const std::string& section, const std::string& key, std::string& value,
                   const std::string& defaultValue);
  void WriteSetting(const std::string& section, const std::string& key, const std::string& value);
  IniHandler* GetIniHandler() const { return ini_; }
  // The running program's version record and the EDI library's; null before Init.
  const QelVersionControl* GetProgramVersion() const { return programVersion_.get(); }
  const QelVersionControl* GetEdiVersion() const { return ediVersion_.get(); }
  const std::string& GetXmlSetting(XmlSetting which) const { return xml_[which]; }
  // "PROXY_PORT" as a number; 0 when empty or no number.
  int GetProxyPort() const;

  // Boxes: the application's box once the main window is visible, a box without owner before.
  int ShowMessage(const std::string& caption, const std::string& text, int flags);
  int AskQuestion(const std::string& caption, const std::string& text, int buttons);
  int ShowMessagePlain(const std::string& caption, const std::string& text, int flags);
  void ShowLibException(const QelExceptBase& e, const std::string& caption, bool always = false);
  void ShowStdException(const std::exception& e, const std::string& caption);
  void ShowVclException(const vcl::Exception& e, const std::string& caption);

  // Dates: VCL date-times (0 for none), integer dates yyyymmdd, seconds since 1970.
  static int DateToInt(TDateTime date);
  // A stored integer that is no date gives 0, so a damaged row cannot stop browsing.
  static TDateTime IntToDate(int value);
  static TDateTime TimeToDateTime(int64_t seconds);
  static int64_t DateTimeToTime(TDateTime dateTime);
  // The server's clock as a local date-time; the handler's code when it could not be read.
  int GetServerDateTime(TDateTime& result);
  static qelDate::QelDateTime ToQelDateTime(TDateTime dateTime);

  // Switches the input controls of `owner` and of what it holds between editing and read-only.
  // The hook sees each component first and may change the flag for it or skip it.
  using EditingHook = std::function<void(QObject* component, bool& enable, bool& skip)>;
  static void EnableEditing(QObject* owner, bool enable, const EditingHook& hook = {});
  // One empty data row under the fixed rows.
  static void ClearGrid(vcl::TStringGrid* grid);

private:
  int DrawId(int kind, int recNo, int key, const std::string& name, std::string& id);

  std::unique_ptr<DbHandler> handler_;
  DbDescMap map_;
  IniHandler* ini_ = nullptr;
  std::unique_ptr<QelVersionControl> programVersion_;
  std::unique_ptr<QelVersionControl> ediVersion_;
  std::string xml_[xmlCount];
};

// The program-wide instance.
extern TdmShared* dmShared;
