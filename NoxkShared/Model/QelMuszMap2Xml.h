// The sender of stored measurements to the receiving service, one per deliverable. Until the
// deliverable binds its exchange library the sender is unbound: it answers true and sends
// nothing. Database, map and fill work runs on the calling thread; every call of the exchange
// library that may wait on the network runs on the sender's one post thread, in order. A direct
// send waits for its post through the deliverable's waiter; the posts of a committed save are
// handed over and reported in the sender's log.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "MeasurementSource.h"
#include "QelCliStl/DbDesc.h"
#include "QelCliStl/RdmFileBlobFld.h"
#include "QelCliStl/RdmTable.h"
#include "XmlExchangeApi/XmlExchangeApi.h"
#include "XmlMessageRecord.h"

class DbDescMap;
class ModelMap;
class QelMuszMap;

// What the deliverable gives its sender.
struct XmlSenderServices {
  // The open databases of the deliverable's connection; null while there is none.
  std::function<DbDescMap*()> databases;
  // Shows a box (caption, text) for an error of the binding.
  std::function<void(const std::string& caption, const std::string& text)> notify;
  // The application's window handle, handed to the session's opening.
  uint32_t window = 0;
  // The run's data folder: the default local XML folder and relative folders lie in it.
  std::function<std::string()> dataFolder;
  // Seconds since 1970: the start of an administrative measurement, the log's outcome lines.
  std::function<int64_t()> now;
  // Keeps the user's window alive until ready() holds; without it the caller blocks.
  std::function<void(const std::function<bool()>& ready)> wait;
  // The exchange library's absolute path.
  std::string libraryPath;
};

// The exchange library's entry points; all null until bound.
struct XmlExchangeFunctions {
  XmlExchangeFn_InitLibrary* InitLibrary = nullptr;
  XmlExchangeFn_DestroyLibrary* DestroyLibrary = nullptr;
  XmlExchangeFn_PostUzenet* PostUzenet = nullptr;
  XmlExchangeFn_Regisztracio* Regisztracio = nullptr;
  XmlExchangeFn_XmlExchangeLastError* LastError = nullptr;
};

class QelMuszMap2Xml {
public:
  // The log of the messages built and the remarks fields missing, in the data folder.
  static constexpr const char* kLogFileName = "tarnguixml.log";
  // The library's setting, its environment variable and its default, a plain name from the
  // program's folder.
  static constexpr const char* kLibraryVariable = "STAVELO_XMLEXCHANGE_LIBRARY";
  static constexpr const char* kLibrarySetting = "XmlExchangeLibrary";
  static constexpr const char* kLibraryDefault = "libxmlexchange.so";
  static constexpr const char* kAdminSerial = "1111111";
  // The registration record's layout.
  static constexpr size_t kRegistrationSize = 646;
  static constexpr int kCredentialCapacity = 261;

  // Disabled, no session, nothing loaded; the records zeroed and their pointers set.
  QelMuszMap2Xml();
  explicit QelMuszMap2Xml(XmlSenderServices services);
  QelMuszMap2Xml(const QelMuszMap2Xml&) = delete;
  QelMuszMap2Xml& operator=(const QelMuszMap2Xml&) = delete;
  // Drops the posts still waiting, cuts off a running one, ends an open session, unloads.
  virtual ~QelMuszMap2Xml();

  // The deliverable's sender; the unbound one unless another was put in place.
  static QelMuszMap2Xml& Current();
  // Puts the deliverable's (or a test's) sender in place; nullptr returns to the unbound one.
  static void SetCurrent(QelMuszMap2Xml* sender);
  // The library's absolute path from the installation's setting.
  static std::string LibraryPath();
  // What every deliverable's sender shares: the run's data folder, the wall clock, the library
  // from the installation's setting, and a wait that calls pump() every few milliseconds until
  // the post is ready. The deliverable adds its databases, its box and its window.
  static XmlSenderServices DeliverableServices(std::function<void()> pump);

  // Binds the tables and loads the library; false with the reason (a box for a database error).
  bool BindLibrary(std::string* err);
  // Opens the session with the settings, which it keeps; true at once when disabled or when a
  // session is open (the first settings stay).
  bool InitExchange(const char* url, const char* login, const char* password, bool logFile, const char* logPath,
                    bool lan, const char* dialUp, const char* proxyAddress, int proxyPort, const char* proxyUser,
                    const char* proxyPassword, const char* baseXmlPath, std::string* err);
  // The text of an exchange-library result code.
  static void GetResultText(std::string* err, uint32_t code);

  // Posts the stored measurement's variants of the id and waits for them; false with the reason
  // in *err, *fileName the last message's local name. Unbound: true.
  virtual bool SendRecord(long id, std::string* fileName, std::string* err, int mode, int flag);
  // The posts of a committed save, subjective, normal and gas (0: none): loaded and filled here,
  // posted on the post thread in order; a refusal stops the later ones; outcomes go to the log.
  // A sender that cannot post sends each id through SendRecord instead.
  void PostSaved(const long (&ids)[3]);
  // Builds one variant's message from the loaded map and posts it, waiting.
  bool BuildAndPost(QelMuszMap& map, int variant, std::string* err, int mode, long id, std::string* fileName);
  // Makes sure the map's instrument is registered and its session current (send modes but 1).
  bool RegisterInstrument(int mode, std::string* err, QelMuszMap& map);

  // Fills the record from the map for the variant (0 subjective, 1 normal, 2 gas). A value too
  // short for its cut leaves by std::out_of_range with the slots written so far; so does any
  // error of the map.
  void FillRecord(MeasurementSource& map, int variant);
  // The remarks text of the variant; false, with one log line naming it, when a remarks field is
  // missing from the map.
  bool FillRemarks(MeasurementSource& map, std::string& text, int variant);

  // The log entry that opens a message, for the local file name.
  static std::string HeaderEntry(const std::string& fileName);
  static std::string MissingFieldEntry(const std::string& field);
  // The log lines of a handed-over post's outcome: the time, the state and the file name, and
  // the reason of a failure.
  static std::string OutcomeEntry(int64_t when, bool sent, const std::string& fileName, const std::string& reason);
  // Appends the entry to the log: opened per write, never through a link, created 0600, written
  // under a lock of its range; dropped silently when the log cannot be opened.
  static void AppendLog(const std::string& entry);

  const char* Record() const { return record_; }
  // What the exchange library is given: entry n points at slot n.
  char* const* SlotTable() const { return slots_; }
  const char* Slot(int slot) const { return slots_[slot]; }
  const char* Registration() const { return registration_; }

  bool Disabled() const { return disabled_; }
  int32_t Session() const { return session_.load(); }
  // The local XML folder: absolute, ending with "/".
  std::string BaseXmlPath() const;
  // Posts handed over and not yet finished (tests).
  size_t PendingPosts();
  // Waits until every post handed over has finished (tests, benchmarks).
  void Drain();
  // Tests: entry points in place of a library.
  void SetFunctions(const XmlExchangeFunctions& functions);

private:
  struct Settings {
    bool stored = false;
    std::string url, logPath, dialUp, proxyAddress, proxyUser, proxyPassword;
    bool logFile = false, lan = false;
    int proxyPort = 0;
  };
  struct Credentials {
    std::string login, password;
  };
  // A built message, its record copied so the post thread owns what it reads.
  struct Message {
    char record[xmlrecord::kRecordSize];
    const char* slotTable[xmlrecord::kSlotCount];
    std::string path, fileName;
    int mode = 1;
  };
  struct Outcome {
    bool ok = false;
    uint32_t code = 0;
  };
  struct Job {
    std::function<void()> run;
    std::function<void()> drop;
  };

  void Init();
  bool Bound() const;
  // The map each variant of a stored measurement loads into: bound once to the databases'
  // connection and emptied before every variant, so nothing of one variant or record reaches the
  // next.
  QelMuszMap& EmptyMap();
  // Loads a stored measurement's text into the emptied map as LoadFromText does; the model a text
  // gave is kept, so the same text of the next variant or record is not parsed again.
  bool LoadStored(QelMuszMap& map, const std::string& text);
  // Steps up to the fill: a message ready to post, or false with the reason. Deferred: the
  // session is looked at when it is posted.
  bool Build(QelMuszMap& map, int variant, std::string* err, int mode, long id, std::string* fileName, bool deferred,
             std::unique_ptr<Message>* message);
  bool StartTime(QelMuszMap& map, std::string* start, std::string* err);
  // The local copy's folder for the year, made 0700; false when it cannot be made or is a link.
  bool MakeYearFolder(const std::string& folder);
  std::string InDataFolder(const std::string& path) const;
  // Runs fn on the post thread and waits for it through the waiter; a dropped job answers
  // failure.
  Outcome Call(std::function<Outcome()> fn);
  void Queue(Job job);
  void PostLoop();
  // On the post thread: a session, reopened from the stored settings when there is none.
  Outcome EnsureSession(const Settings& settings, const Credentials& credentials);
  Outcome OpenSession(const Settings& settings, const Credentials& credentials);
  Outcome Post(Message& message);
  uint32_t LastError() const;
  bool ReadStoredRecord(std::string* text);

  XmlSenderServices services_;
  bool disabled_ = true;
  std::atomic<int32_t> session_{0};
  void* library_ = nullptr;
  XmlExchangeFunctions fn_;
  char record_[xmlrecord::kRecordSize];
  char* slots_[xmlrecord::kSlotCount];
  char registration_[kRegistrationSize];
  XmlExchangeRegistration block_{};
  DbDescription instrumentDb_;
  DbDescription logDb_;
  std::unique_ptr<RdmTable> headers_;
  std::unique_ptr<RdmTable> instruments_;
  std::unique_ptr<RdmFileBlobFld> blob_;
  std::unique_ptr<QelMuszMap> working_;
  std::string loadedText_;
  std::unique_ptr<ModelMap> loadedModel_;
  const DbDescMap* workingDatabases_ = nullptr;
  int32_t workingConnection_ = -1;
  Credentials cached_;
  std::string cachedSerial_;
  Settings settings_;
  std::string baseXmlPath_;
  // Why the last binding failed; every send answers it while the tables are unbound.
  std::string bindError_;
  bool bindFailed_ = false;
  // The code of the registration's library call that failed; 0 when none did.
  uint32_t registrationCode_ = 0;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Job> jobs_;
  bool running_ = false;
  bool stopping_ = false;
  std::thread thread_;
};
