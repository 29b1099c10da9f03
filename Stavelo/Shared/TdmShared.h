// The station program's shared data module: the one database handler and table-space map of the
// login, record identifiers, the settings file with its [XML] values and the version readers,
// message and error boxes, date conversions and the server clock, the user's rights with the main
// actions and menu, the frame switch of the main window with busy mode, and the validity rule.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <memory>
#include <string>
#include <vector>

#include <QLabel>
#include <QMenuBar>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include "AppRight/AppRightClass.h"
#include "QelCliStl/Iranyitoszam.h"
#include "Vcl/Actions.h"
#include "Vcl/FrameHost.h"
#include "Vcl/OutlookBar.h"

#include "DbHandler/DbHandler.h"
#include "Registry/KdbServices.h"
#include "QelCliStl/DbDescMap.h"
#include "QelUtils/IniHandler.h"
#include "QelUtils/QelDateTime.h"
#include "QelUtils/Qelversionnumber.h"
#include "Win/TDateTime.h"

namespace vcl {
class Exception;
class TStringGrid;
}  // namespace vcl

// What the validity rule gives a vehicle: the years of validity and the plaque colour.
struct ValidityResult {
  int32_t years = 0;
  std::string plaqueColour;
};

class TdmShared : public QObject, public KdbServices {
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

  // Installation settings of the browse action and the about box (no maker's name by default).
  static constexpr const char* kWebPageVariable = "STAVELO_WEB_PAGE";
  static constexpr const char* kWebPageSetting = "WebPage";
  static constexpr const char* kWebCaptionVariable = "STAVELO_WEB_CAPTION";
  static constexpr const char* kWebCaptionSetting = "WebCaption";
  static constexpr const char* kWebHintVariable = "STAVELO_WEB_HINT";
  static constexpr const char* kWebHintSetting = "WebHint";
  static constexpr const char* kOwnerLineVariable = "STAVELO_OWNER_LINE";
  static constexpr const char* kOwnerLineSetting = "OwnerLine";

  // The program's schema version of the station databases.
  static constexpr int kSchemaVersion = 18;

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
  // A box with only an OK button asked for while a transaction level is open waits until the
  // outermost level ended (then it answers OK at once), so no other workplace waits on it;
  // questions always show at once.
  // `detail`: what stands behind the box's details button (the server library's reason).
  int ShowMessage(const std::string& caption, const std::string& text, int flags, const std::string& detail = {});
  int AskQuestion(const std::string& caption, const std::string& text, int buttons);
  int ShowMessagePlain(const std::string& caption, const std::string& text, int flags);
  // The shared information window with "&Rendben" alone, 600 by 300; deferred like an OK box.
  void ShowInfo(const std::string& caption, const std::string& heading, const std::string& text);
  // Whether a box asked for now would wait for the end of the transaction.
  bool DefersBoxes() const;
  void ShowLibException(const QelExceptBase& e, const std::string& caption, bool always = false);
  void ShowStdException(const std::exception& e, const std::string& caption);
  void ShowVclException(const vcl::Exception& e, const std::string& caption);

  // Dates: VCL date-times (0 for none), integer dates yyyymmdd, seconds since 1970.
  static int DateToInt(TDateTime date);
  // A stored integer that is no date gives 0, so a damaged row cannot stop browsing.
  static TDateTime IntToDate(int value);
  static TDateTime TimeToDateTime(int64_t seconds);
  static int64_t DateTimeToTime(TDateTime dateTime);
  // The instrument library's conversion: the same seconds, with the zone's real offset.
  static int64_t DateTimeToUnix(TDateTime dateTime);
  // The server's clock as a local date-time; the handler's code when it could not be read.
  int GetServerDateTime(TDateTime& result);
  static qelDate::QelDateTime ToQelDateTime(TDateTime dateTime);

  // Switches the input controls of `owner` and of what it holds between editing and read-only.
  // The hook sees each component first and may change the flag for it or skip it.
  using EditingHook = std::function<void(QObject* component, bool& enable, bool& skip)>;
  static void EnableEditing(QObject* owner, bool enable, const EditingHook& hook = {});
  // One empty data row under the fixed rows.
  static void ClearGrid(vcl::TStringGrid* grid);

  // --- Login, databases and rights ---
  std::string UserName;
  void SetUserName(const std::string& name) { UserName = name; }
  // Binds the handler and the table-space map to the login's connection, makes the EDI handler
  // when its module exists, opens every table space and loads the postal codes.
  void InitDatabase(int32_t connection);
  int32_t GetConnection() const { return connection_; }
  bool InitRights(long userId);
  AppRightClass& Rights() { return rights_; }
  const Iranyitoszam& PostalCodes() const { return postalCodes_; }
  // Opens the three station databases: 0, or the first code other than "already open".
  int OpenDatabases();
  // False when the newest certificate was stamped later than the server's clock.
  bool CheckClock();
  // The validity years and plaque colour of a vehicle group, from the rule tables of the log
  // database; false with an empty result when no rule applies.
  bool CheckValidity(int yearOfManufacture, const std::string& haId, const std::string& kvoId, const std::string& szhId,
                     const std::string& igtId, const std::string& mkkId, ValidityResult& result);

  // --- Actions, menu and rights ---
  vcl::TActionList* mainActions;
  vcl::TImageList* ilOutlookBar;
  // The catalogue's services.
  DbDescMap& KdbSharedMap() override { return map_; }
  int KdbGenerateId(int database, const char* table, std::string& id) override {
    return GenerateId(database, table, id);
  }
  vcl::TImageList* KdbToolbarImages() override { return ilSharedToolbar; }
  vcl::TImageList* ilSharedToolbar;
  vcl::TImageList* ilLogicalButtons;
  // The main menu; the main window shows (and then owns) it.
  QMenuBar* MainMenu() const;
  vcl::TAction* Action(const std::string& name) const;
  // The actions of navigation header 0-3, in button order.
  std::vector<vcl::TAction*> HeaderActions(int header) const;
  // Shows the actions and headers the user's rights and the built modules allow.
  void ApplyRights();
  // Whether every module an action reaches is built; the others stay hidden.
  bool ActionReady(const std::string& name) const;
  // The module table's row of the frame the action switches to; empty when it switches to none.
  std::string ActionFrame(const std::string& name) const;
  std::string OwnerLine() const;
  std::string WebPage() const;
  void SetHelpFile(const std::string& path) { helpFile_ = path; }
  const std::string& HelpFile() const { return helpFile_; }

  // --- Main window and frames ---
  // Called as callback(sender) with the left frame's parent when its frame is left; the answer
  // is whether the switch may go on (false keeps the page). A callback that answers nothing
  // always lets it go on.
  class LeaveCallback {
  public:
    LeaveCallback() = default;
    LeaveCallback(std::nullptr_t) {}
    template <typename F>
    requires std::is_invocable_v<F&, QObject*> &&(!std::is_same_v<std::decay_t<F>, LeaveCallback>)LeaveCallback(F f) {
      // An empty function or pointer is no callback.
      if constexpr (std::is_pointer_v<F> || requires { typename F::result_type; })
        if (!f) return;
      if constexpr (std::is_same_v<std::invoke_result_t<F&, QObject*>, bool>)
        fn_ = std::move(f);
      else
        fn_ = [f = std::move(f)](QObject* sender) mutable {
          f(sender);
          return true;
        };
    }
    explicit operator bool() const { return static_cast<bool>(fn_); }
    bool operator()(QObject* sender) const { return !fn_ || fn_(sender); }

  private:
    std::function<bool(QObject*)> fn_;
  };
  // The main window's title line, navigation bar (with its four headers) and frame area.
  void SetMainWindow(QWidget* main, QLabel* title, vcl::TmxOutlookBar* bar, vcl::FrameHost* area);
  // Makes the header frames and every built frame hidden, initialises the built modules and
  // starts the services of the first show.
  void CreateFrames(QWidget* owner);
  bool ShowHeaderFrame(int index, const std::string& title, LeaveCallback callback = {});
  // Leaves the current frame and shows `frame`; a null frame only leaves.
  bool ShowFrame(QWidget* frame, const std::string& title, LeaveCallback callback = {});
  QWidget* CurrentFrame() const { return current_; }
  // The main window's frame area; null before the main window is set.
  vcl::FrameHost* FrameArea() const { return area_; }
  int HeaderFrameCount() const { return static_cast<int>(headerFrames_.size()); }
  QWidget* HeaderFrame(int index) const;
  // Set by data modules while the user changes data; the frame switch asks before dropping it.
  bool UnsavedData = false;
  // The library's stop of the start-up at first show (a failed instrument-library start).
  bool StartStopped() const { return startStopped_; }
  // A module the first show initialises cannot go on: the program stops after it.
  void StopStart() { startStopped_ = true; }

  // --- Busy mode ---
  bool SetBusy(bool busy, bool lockBar);
  bool IsBusy() const { return busy_; }
  bool ShowBusy(bool show);
  static void SaveActionStates(const vcl::TActionList& actions, vcl::ActionStateMap& states);
  static void DisableActions(const vcl::ActionStateMap& states);
  static void RestoreActionStates(const vcl::ActionStateMap& states);
  // The first window among the frame's parents; null when there is none.
  static QWidget* GetParentForm(QWidget* frame);

private:
  int DrawId(int kind, int recNo, int key, const std::string& name, std::string& id);

  std::unique_ptr<DbHandler> handler_;
  DbDescMap map_;
  IniHandler* ini_ = nullptr;
  std::unique_ptr<QelVersionControl> programVersion_;
  std::unique_ptr<QelVersionControl> ediVersion_;
  std::string xml_[xmlCount];

  void BuildActions();
  void BuildMenu();
  void Execute(const std::string& name);
  bool LeaveCurrent();
  // Makes `frame` the current one, in the frame area where it lives there.
  void Present(QWidget* frame, LeaveCallback callback);
  void ActivateHeader(int index, const std::string& title);

  int32_t connection_ = 0;
  AppRightClass rights_;
  Iranyitoszam postalCodes_;
  QPointer<QMenuBar> MainMenu1;
  std::string helpFile_;
  QPointer<QWidget> mainWindow_;
  QPointer<QLabel> title_;
  QPointer<vcl::TmxOutlookBar> bar_;
  QPointer<vcl::FrameHost> area_;
  std::vector<QPointer<QWidget>> headerFrames_;
  QPointer<QWidget> current_;
  LeaveCallback leave_;
  bool busy_ = false;
  bool startStopped_ = false;
  vcl::ActionStateMap actionStates_;
};

// The program-wide instance.
extern TdmShared* dmShared;
