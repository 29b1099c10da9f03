// The sender: binding the tables and the exchange library, the session, sending a stored
// measurement, building and posting one variant, registering its instrument, the post thread,
// the record's set-up, the remarks text and the sender's log.
#include "QelMuszMap2Xml.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <future>
#include <thread>
#include <vector>

#include "DbIds/FixedIds.h"
#include "QelCliStl/DbDescMap.h"
#include "QelMuszMap.h"
#include "QelTanusBase.h"
#include "QelUtils/Files.h"
#include "QelUtils/QelDateTime.h"
#include "QelUtils/QelExcept.h"
#include "Win/DataFolder.h"
#include "Win/Registry.h"
#include "XmlCredential.h"
#include "XmlMessageFill.h"

namespace {

QelMuszMap2Xml* g_current = nullptr;

constexpr const char* kNotFound = "A mérés adatai nem találhatóak!";
constexpr const char* kNoStart = "A mérés kezdete nem állapítható meg!";
constexpr const char* kNoSession = "A kapcsolat nincs inicializálva!";
constexpr const char* kUnhandled = "Az XML_Exchange.dll kezeletlen kivételt okozott!";
constexpr const char* kNoInstrument = "A műszer adatai nem találhatóak!";
constexpr const char* kNoDatabase = "Az XML küldéshez nincs megnyitott adatbázis!";
constexpr const char* kVariantFields[3] = {"XBH_MERES_AZONOSITO_S", "XBH_MERES_AZONOSITO_N", "XBH_MERES_AZONOSITO_G"};
// Administrative kinds: no measured start time, maybe no instrument.
constexpr int kAdminKinds[] = {6, 7, 8, 9, 10, 11, 13, 14, 15, 16};
// Registration record: offset and size of the eight instrument fields and their map keys.
struct RegField {
  size_t offset;
  unsigned size;
  const char* key;
};
constexpr RegField kRegFields[8] = {
    {0, 19, "TARN_NEV"},         {19, 5, "TARN_CIM_IRSZAM"},   {24, 19, "TARN_CIM_TELEPULES"},
    {43, 19, "TARN_CIM_KOZTER"}, {62, 5, "TARN_CIM_HAZSZAM"},  {67, 19, "MUSZER_GYARTO"},
    {86, 19, "MUSZER_VERZIO"},   {105, 19, "MUSZER_GYARISZAM"}};
constexpr size_t kLoginOffset = 124;
constexpr size_t kPasswordOffset = 385;

struct ResultText {
  uint32_t code;
  const char* text;
};
constexpr ResultText kResultTexts[] = {
    {0x20000001u, " Általános hiba"},
    {0x20000002u, " AdatKüldés hiba"},
    {0x20000003u, " Sikertelen bejelntkezés a szerveren"},
    {0x20000004u, " XML séma ellenőrzés hiba"},
    {0x20000005u, " Sikertelen csatlakozás a megadott"},
    {0x200001F5u, " Adatfeldolgozási hiba a szerveren"},
    {0x200001F6u, " Érvénytelen SESSION ID"},
    {0x200001F7u, " Érvénytelen felhasználó név"},
    {0x200001F8u, " Érvénytelen XML"},
    {0x200001F9u, " Érvénytelen XML formátum"},
    {0x200001FAu, " Sikertelen regisztráció"},
    {0x200001FBu, " Hibás verziószám"},
    {0x200001FCu, " Érvénytelen ablakleíró"},
    {0x200001FDu, " Érvénytelen URL"},
    {0x200001FEu, " Érvénytelen Logfájl név"},
    {0x200001FFu, " Betárcsázás hiba"},
    {0x20000200u, " Nem található egy DLL"},
    {0x20000201u, " Nem található egy DLL belépési pontja"},
    {0x20000202u, " Érvénytelen a lokálisan elmentendő fájl neve"},
    {0x20000203u, " Érvénytelen mérés azonosító"},
    {0x20000204u, " InitLibrary függvény nem került meghívásra"},
    {0x20000205u, " A regisztrációs paraméterknél túl kevés helyet foglaltak le"},
};

std::string ResultTextOf(uint32_t code) {
  std::string text;
  QelMuszMap2Xml::GetResultText(&text, code);
  return text;
}

// A number of at most `digits` decimal digits (at least one) within [low, high].
bool NumberPart(const std::string& text, size_t minDigits, size_t maxDigits, int low, int high, int* value) {
  if (text.size() < minDigits || text.size() > maxDigits) return false;
  int n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  if (n < low || n > high) return false;
  *value = n;
  return true;
}

void Wipe(std::string& s) {
  std::fill(s.begin(), s.end(), '\0');
  s.clear();
}

}  // namespace

QelMuszMap2Xml::QelMuszMap2Xml() { Init(); }

QelMuszMap2Xml::QelMuszMap2Xml(XmlSenderServices services) : services_(std::move(services)) { Init(); }

void QelMuszMap2Xml::Init() {
  std::memset(record_, 0, sizeof record_);
  for (int i = 0; i < xmlrecord::kSlotCount; ++i) slots_[i] = record_ + xmlrecord::kSlotOffset[i];
  std::memset(registration_, 0, sizeof registration_);
  block_.stationName = registration_ + kRegFields[0].offset;
  block_.postalCode = registration_ + kRegFields[1].offset;
  block_.settlement = registration_ + kRegFields[2].offset;
  block_.street = registration_ + kRegFields[3].offset;
  block_.houseNumber = registration_ + kRegFields[4].offset;
  block_.maker = registration_ + kRegFields[5].offset;
  block_.instrumentVersion = registration_ + kRegFields[6].offset;
  block_.serial = registration_ + kRegFields[7].offset;
  block_.login = registration_ + kLoginOffset;
  block_.loginCapacity = kCredentialCapacity;
  block_.password = registration_ + kPasswordOffset;
  block_.passwordCapacity = kCredentialCapacity;
}

QelMuszMap2Xml::~QelMuszMap2Xml() {
  if (g_current == this) g_current = nullptr;
  std::deque<Job> dropped;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    dropped.swap(jobs_);
  }
  // Posts still waiting are dropped: their headers stay unsent for the next send of every
  // unsent row.
  for (Job& job : dropped)
    if (job.drop) job.drop();
  wake_.notify_all();
  // Ending the session cuts off a post in progress at once.
  const int32_t open = session_.load();
  if (open != 0 && fn_.DestroyLibrary != nullptr) fn_.DestroyLibrary(open);
  if (thread_.joinable()) thread_.join();
  const int32_t late = session_.load();
  if (late != 0 && late != open && fn_.DestroyLibrary != nullptr) fn_.DestroyLibrary(late);
  session_ = 0;
  Wipe(cached_.login);
  Wipe(cached_.password);
  Wipe(settings_.proxyPassword);
  blob_.reset();
  headers_.reset();
  instruments_.reset();
  if (library_ != nullptr) ::dlclose(library_);
}

QelMuszMap2Xml& QelMuszMap2Xml::Current() {
  static QelMuszMap2Xml unbound;
  return g_current != nullptr ? *g_current : unbound;
}

void QelMuszMap2Xml::SetCurrent(QelMuszMap2Xml* sender) { g_current = sender; }

std::string QelMuszMap2Xml::LibraryPath() {
  return win::InstallationFilePath(kLibraryVariable, kLibrarySetting, kLibraryDefault);
}

XmlSenderServices QelMuszMap2Xml::DeliverableServices(std::function<void()> pump) {
  XmlSenderServices s;
  s.dataFolder = [] { return win::DataFolder(); };
  s.now = [] { return static_cast<int64_t>(::time(nullptr)); };
  s.wait = [pump = std::move(pump)](const std::function<bool()>& ready) {
    while (!ready()) {
      pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  };
  s.libraryPath = LibraryPath();
  return s;
}

void QelMuszMap2Xml::SetFunctions(const XmlExchangeFunctions& functions) { fn_ = functions; }

bool QelMuszMap2Xml::Bound() const {
  return fn_.InitLibrary && fn_.DestroyLibrary && fn_.PostUzenet && fn_.Regisztracio;
}

uint32_t QelMuszMap2Xml::LastError() const { return fn_.LastError != nullptr ? fn_.LastError() : 0; }

// --- binding and the session ---

bool QelMuszMap2Xml::BindLibrary(std::string* err) {
  disabled_ = false;
  bindFailed_ = true;
  DbDescMap* databases = services_.databases ? services_.databases() : nullptr;
  if (databases == nullptr) {
    bindError_ = kNoDatabase;
    *err = bindError_;
    return false;
  }
  try {
    blob_.reset();
    headers_.reset();
    instruments_.reset();
    instrumentDb_ = (*databases)["NOXKMUSZER"];
    logDb_ = (*databases)["NOXKNAPLO"];
    headers_ = std::make_unique<RdmTable>(instrumentDb_, "XML_BLOB_HEADER");
    instruments_ = std::make_unique<RdmTable>(logDb_, "MUSZER");
    // The model stores the map's dump compressed.
    blob_ = std::make_unique<RdmFileBlobFld>(*headers_, "NOXMUSZER", "XBH_BLOB_ADDR", "XBH_BLOB_SIZE", true);
  } catch (const QelExceptBase& e) {
    blob_.reset();
    headers_.reset();
    instruments_.reset();
    const std::string position = e.FormatPosition("Modul:\t%s\nEljárás:\t%s\nSor:\t%d");
    char code[16];
    std::snprintf(code, sizeof code, "%d", e.GetCode());
    const std::string text =
        std::string(e.what()) +
        "\n-------------------------------------------------\n\nKiegészítő információk:\nHibakód:\t" + code + "\n" +
        position;
    if (services_.notify) services_.notify("Hiba történt!", text);
    bindError_ = e.what();
    *err = bindError_;
    return false;
  }
  if (!Bound()) {
    if (library_ == nullptr) {
      std::string path = services_.libraryPath.empty() ? LibraryPath() : services_.libraryPath;
      // Only by absolute path: a bare name would be searched for where another file could stand.
      if (!path.empty() && path[0] == '/') library_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (library_ == nullptr) {
        bindError_ = "Az XML_Exchange.dll nem tölthető be!";
        *err = bindError_;
        return false;
      }
    }
    const struct {
      const char* name;
      void** slot;
      const char* missing;
    } names[] = {
        {"InitLibrary", reinterpret_cast<void**>(&fn_.InitLibrary),
         "Az XML_Exchange.dll-ben nem található InitLibrary funkció!"},
        {"DestroyLibrary", reinterpret_cast<void**>(&fn_.DestroyLibrary),
         "Az XML_Exchange.dll-ben nem található DestroyLibrary funkció!"},
        {"PostUzenet", reinterpret_cast<void**>(&fn_.PostUzenet),
         "Az XML_Exchange.dll-ben nem található PostUzenet funkció!"},
        {"Regisztracio", reinterpret_cast<void**>(&fn_.Regisztracio),
         "Az XML_Exchange.dll-ben nem található Regisztracio funkció!"},
    };
    for (const auto& n : names) {
      *n.slot = ::dlsym(library_, n.name);
      if (*n.slot == nullptr) {
        bindError_ = n.missing;
        *err = bindError_;
        return false;
      }
    }
    fn_.LastError = reinterpret_cast<XmlExchangeFn_XmlExchangeLastError*>(::dlsym(library_, "XmlExchangeLastError"));
  }
  bindFailed_ = false;
  bindError_.clear();
  return true;
}

std::string QelMuszMap2Xml::InDataFolder(const std::string& path) const {
  if (path.empty() || path[0] == '/') return path;
  std::string folder;
  if (services_.dataFolder)
    folder = services_.dataFolder();
  else {
    try {
      folder = win::DataFolder();
    } catch (const std::exception&) {
      return path;
    }
  }
  return folder + "/" + path;
}

std::string QelMuszMap2Xml::BaseXmlPath() const { return baseXmlPath_; }

bool QelMuszMap2Xml::InitExchange(const char* url, const char* login, const char* password, bool logFile,
                                  const char* logPath, bool lan, const char* dialUp, const char* proxyAddress,
                                  int proxyPort, const char* proxyUser, const char* proxyPassword,
                                  const char* baseXmlPath, std::string* err) {
  if (disabled_) return true;
  // A session is open: the first settings stay.
  if (session_.load() != 0) return true;
  if (fn_.InitLibrary == nullptr) {
    *err = "Az XMLExchange.dll modul nincs inicializálva!";
    return false;
  }
  const auto text = [](const char* s) { return std::string(s != nullptr ? s : ""); };
  Settings settings;
  settings.stored = true;
  settings.url = text(url);
  settings.logFile = logFile;
  settings.logPath = InDataFolder(text(logPath));
  settings.lan = lan;
  settings.dialUp = text(dialUp);
  settings.proxyAddress = text(proxyAddress);
  settings.proxyPort = proxyPort;
  settings.proxyUser = text(proxyUser);
  settings.proxyPassword = text(proxyPassword);
  settings_ = settings;
  std::string base = text(baseXmlPath);
  if (base.empty()) base = "EMISSZIO/";
  base = InDataFolder(base);
  if (base.back() != '/' && base.back() != '\\') base += '/';
  baseXmlPath_ = base;
  const Credentials credentials{text(login), text(password)};
  const Outcome opened = Call([this, settings, credentials] { return OpenSession(settings, credentials); });
  if (!opened.ok) {
    *err = ResultTextOf(opened.code);
    return false;
  }
  return true;
}

void QelMuszMap2Xml::GetResultText(std::string* err, uint32_t code) {
  for (const ResultText& r : kResultTexts)
    if (r.code == code) {
      *err = r.text;
      return;
    }
  *err = " Nem definiált hiba!";
}

// --- the post thread ---

void QelMuszMap2Xml::Queue(Job job) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!stopping_) {
      jobs_.push_back(std::move(job));
      if (!thread_.joinable()) thread_ = std::thread([this] { PostLoop(); });
      wake_.notify_all();
      return;
    }
  }
  if (job.drop) job.drop();
}

void QelMuszMap2Xml::PostLoop() {
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
      running_ = true;
    }
    try {
      job.run();
    } catch (...) {
      // A job reports through its own state; nothing may end the thread.
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      running_ = false;
    }
    idle_.notify_all();
  }
}

size_t QelMuszMap2Xml::PendingPosts() {
  std::lock_guard<std::mutex> lock(mutex_);
  return jobs_.size() + (running_ ? 1 : 0);
}

void QelMuszMap2Xml::Drain() {
  std::unique_lock<std::mutex> lock(mutex_);
  idle_.wait(lock, [this] { return jobs_.empty() && !running_; });
}

QelMuszMap2Xml::Outcome QelMuszMap2Xml::Call(std::function<Outcome()> fn) {
  auto promise = std::make_shared<std::promise<Outcome>>();
  std::shared_future<Outcome> result = promise->get_future().share();
  Queue(Job{[promise, fn = std::move(fn)] { promise->set_value(fn()); },
            // Cut off by the sender's end: what a transfer cut off answers.
            [promise] {
              promise->set_value(Outcome{false, XMLEXCHANGE_SEND_ERROR});
            }});
  const auto ready = [result] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; };
  if (services_.wait && !ready()) services_.wait(ready);
  return result.get();
}

QelMuszMap2Xml::Outcome QelMuszMap2Xml::OpenSession(const Settings& settings, const Credentials& credentials) {
  const auto orNull = [](const std::string& s) { return s.empty() ? nullptr : s.c_str(); };
  int32_t opened = -1;
  try {
    opened = fn_.InitLibrary(services_.window, settings.url.c_str(), orNull(credentials.login),
                             orNull(credentials.password), settings.logFile ? 1 : 0, settings.logPath.c_str(),
                             settings.lan ? 1 : 0, settings.dialUp.c_str(), settings.proxyAddress.c_str(),
                             settings.proxyPort, settings.proxyUser.c_str(), settings.proxyPassword.c_str());
  } catch (...) {
    session_ = 0;
    return Outcome{false, XMLEXCHANGE_GENERAL_ERROR};
  }
  if (opened == -1) {
    session_ = 0;
    return Outcome{false, LastError()};
  }
  session_ = opened;
  return Outcome{true, 0};
}

QelMuszMap2Xml::Outcome QelMuszMap2Xml::EnsureSession(const Settings& settings, const Credentials& credentials) {
  if (session_.load() != 0) return Outcome{true, 0};
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) return Outcome{false, XMLEXCHANGE_SEND_ERROR};
  }
  if (!settings.stored || fn_.InitLibrary == nullptr) return Outcome{false, 0};
  return OpenSession(settings, credentials);
}

QelMuszMap2Xml::Outcome QelMuszMap2Xml::Post(Message& message) {
  if (fn_.PostUzenet == nullptr) return Outcome{false, XMLEXCHANGE_ENTRY_MISSING};
  const uint8_t posted = fn_.PostUzenet(session_.load(), message.slotTable, message.mode, message.path.c_str());
  return posted != 0 ? Outcome{true, 0} : Outcome{false, LastError()};
}

// --- sending a stored measurement ---

bool QelMuszMap2Xml::ReadStoredRecord(std::string* text) {
  try {
    // Address and size of the row just found, so the text up to its zero byte.
    const long address = (*headers_)["XBH_BLOB_ADDR"];
    const long size = (*headers_)["XBH_BLOB_SIZE"];
    const char* read = blob_->ReadBlob(static_cast<int32_t>(address), static_cast<int>(size), false);
    text->assign(read != nullptr ? read : "",
                 read != nullptr ? ::strnlen(read, static_cast<size_t>(blob_->GetSize())) : 0);
    return !text->empty();
  } catch (const QelExceptBase&) {
    return false;
  }
}

QelMuszMap& QelMuszMap2Xml::EmptyMap() {
  DbDescMap* databases = services_.databases ? services_.databases() : nullptr;
  const int32_t connection = databases != nullptr ? databases->GetConnection() : 0;
  if (working_ && workingDatabases_ == databases && workingConnection_ == connection) {
    working_->Reset();
    return *working_;
  }
  // Bound anew for other databases, or after a binding that failed; its result is not looked at,
  // the load tells.
  working_ = std::make_unique<QelMuszMap>();
  int (QelMuszMap::*init)(int32_t) = &QelMuszMap::Init;
  workingDatabases_ = databases;
  workingConnection_ = (working_.get()->*init)(connection) == 0 ? connection : -1;
  return *working_;
}

bool QelMuszMap2Xml::LoadStored(QelMuszMap& map, const std::string& text) {
  if (loadedModel_ && loadedText_ == text) {
    static_cast<ModelMap&>(map) = *loadedModel_;
    return map.LoadInstruments(map.instruments) == 0;
  }
  loadedModel_.reset();
  if (!map.LoadFromText(text)) return false;
  loadedModel_ = std::make_unique<ModelMap>(map);
  loadedText_ = text;
  return true;
}

bool QelMuszMap2Xml::SendRecord(long id, std::string* fileName, std::string* err, int mode, int) {
  if (disabled_) return true;
  if (bindFailed_) {
    *err = bindError_;
    return false;
  }
  bool found = false;
  for (int variant = 0; variant < 3; ++variant) {
    RdmTable& headers = *headers_;
    headers[kVariantFields[variant]] = id;
    if (!headers.Find(kVariantFields[variant])) continue;
    std::string text;
    if (!ReadStoredRecord(&text)) {
      *err = kNotFound;
      return false;
    }
    QelMuszMap& map = EmptyMap();
    if (!LoadStored(map, text)) {
      *err = kNotFound;
      return false;
    }
    found = true;
    if (!BuildAndPost(map, variant, err, mode, id, fileName)) return false;
  }
  if (!found) {
    *err = kNotFound;
    return false;
  }
  return true;
}

void QelMuszMap2Xml::PostSaved(const long (&ids)[3]) {
  if (disabled_) {
    // A sender that never posts itself (the unbound one, a test's) is asked id by id.
    for (const long id : ids) {
      if (id == 0) continue;
      std::string fileName, err;
      if (!SendRecord(id, &fileName, &err, 1, 0)) return;
    }
    return;
  }
  const auto now = [this] { return services_.now ? services_.now() : static_cast<int64_t>(::time(nullptr)); };
  auto batch = std::make_shared<std::vector<std::unique_ptr<Message>>>();
  std::string failedName, reason;
  bool failed = false;
  try {
    if (bindFailed_) {
      failed = true;
      reason = bindError_;
    }
    for (const long id : ids) {
      if (failed) break;
      if (id == 0) continue;
      bool found = false;
      for (int variant = 0; variant < 3 && !failed; ++variant) {
        RdmTable& headers = *headers_;
        headers[kVariantFields[variant]] = id;
        if (!headers.Find(kVariantFields[variant])) continue;
        std::string text;
        QelMuszMap& map = EmptyMap();
        if (!ReadStoredRecord(&text) || !LoadStored(map, text)) {
          failed = true;
          reason = kNotFound;
          break;
        }
        found = true;
        std::unique_ptr<Message> message;
        std::string fileName;
        if (!Build(map, variant, &reason, 1, id, &fileName, true, &message)) {
          failed = true;
          failedName = fileName;
          break;
        }
        batch->push_back(std::move(message));
      }
      if (!found && !failed) {
        failed = true;
        reason = kNotFound;
      }
    }
  } catch (const std::exception& e) {
    failed = true;
    reason = e.what();
  }
  if (failed) AppendLog(OutcomeEntry(now(), false, failedName, reason));
  if (batch->empty()) return;
  const Settings settings = settings_;
  const Credentials credentials = cached_;
  Queue(Job{[this, batch, settings, credentials, now] {
              for (const std::unique_ptr<Message>& message : *batch) {
                Outcome outcome = EnsureSession(settings, credentials);
                std::string why;
                if (!outcome.ok)
                  why = kNoSession;
                else {
                  outcome = Post(*message);
                  if (!outcome.ok) why = "Az adatok átadása nem sikerült!\n" + ResultTextOf(outcome.code);
                }
                AppendLog(OutcomeEntry(now(), outcome.ok, message->fileName, why));
                // A refusal stops the save's later variants.
                if (!outcome.ok) return;
              }
            },
            {}});
}

// --- building and posting one variant ---

bool QelMuszMap2Xml::StartTime(QelMuszMap& map, std::string* start, std::string* err) {
  const std::string kind = map.GetTanusitvanyTipus();
  bool admin = false;
  for (int k : kAdminKinds) admin = admin || kind == ids::Code(k);
  if (admin) {
    std::string serial;
    map.GetValue("MUSZER_GYARISZAM", &serial);
    if (serial.empty()) {
      std::string why;
      if (!map.SetValue("MUSZER_GYARISZAM", kAdminSerial, &why)) {
        *err = "Az adminisztratív műszer beállítása sikertelen!";
        return false;
      }
    }
    try {
      qelDate::QelDateTime now;
      now.FromUnixTime(static_cast<time_t>(services_.now ? services_.now() : ::time(nullptr)));
      *start = now.Format("%Y.%m.%d. %H:%M:%S", true);
      if (start->empty()) throw QelExceptBase(18);
    } catch (const std::exception&) {
      *err = "A mérés kezdete nem állapítható meg! (Az RdmDateTimeFld kivételt okozott!)";
      return false;
    }
    return true;
  }
  if (!map.GetValue("FELULVIZSG_KEZDET", start) || start->empty()) {
    *err = kNoStart;
    return false;
  }
  return true;
}

bool QelMuszMap2Xml::MakeYearFolder(const std::string& folder) {
  // Every missing folder of the path, private to the user; the year's folder itself must be a
  // real folder, so the copy cannot be led elsewhere through a link.
  std::string path;
  size_t at = 0;
  while (at != std::string::npos) {
    at = folder.find('/', at + 1);
    path = folder.substr(0, at);
    if (path.empty()) continue;
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat st {};
  return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool QelMuszMap2Xml::Build(QelMuszMap& map, int variant, std::string* err, int mode, long id, std::string* fileName,
                           bool deferred, std::unique_ptr<Message>* message) {
  std::string start;
  if (!StartTime(map, &start, err)) return false;
  QelTanusBase::DateTimeParts parts;
  QelTanusBase::SplitDateTime(start, parts, false);
  // Folder and name are made of the numbers only, so no text of the map can lead them elsewhere.
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
  if (!NumberPart(parts["YEAR"], 4, 4, 1, 9999, &year) || !NumberPart(parts["MONTH"], 1, 2, 1, 12, &month) ||
      !NumberPart(parts["DAY"], 1, 2, 1, 31, &day) || !NumberPart(parts["HOUR"], 1, 2, 0, 23, &hour) ||
      !NumberPart(parts["MINUTE"], 1, 2, 0, 59, &minute)) {
    *err = kNoStart;
    return false;
  }
  char name[40];
  std::snprintf(name, sizeof name, "%02d%02d%02d%02d_%010lu.xml", month, day, hour, minute,
                static_cast<unsigned long>(static_cast<uint32_t>(id)));
  *fileName = name;
  if (!deferred) {
    const Settings settings = settings_;
    const Credentials credentials = cached_;
    if (!Call([this, settings, credentials] { return EnsureSession(settings, credentials); }).ok) {
      *err = kNoSession;
      return false;
    }
  }
  if (!RegisterInstrument(mode, err, map)) {
    const std::string own = *err;
    *err = "A műszer nem regisztrálható a távoli kiszolgálón!\n" +
           (registrationCode_ != 0 ? ResultTextOf(registrationCode_) : own);
    return false;
  }
  AppendLog(HeaderEntry(*fileName));
  try {
    FillRecord(map, variant);
  } catch (...) {
    *err = "Az XML adatok nem másolhatóak át!";
    return false;
  }
  char yearText[8];
  std::snprintf(yearText, sizeof yearText, "%04d", year);
  const std::string folder = baseXmlPath_ + yearText;
  if (baseXmlPath_.empty() || !MakeYearFolder(folder)) {
    *err = kUnhandled;
    return false;
  }
  auto built = std::make_unique<Message>();
  std::memcpy(built->record, record_, sizeof record_);
  for (int i = 0; i < xmlrecord::kSlotCount; ++i) built->slotTable[i] = built->record + xmlrecord::kSlotOffset[i];
  built->path = folder + "/" + *fileName;
  built->fileName = *fileName;
  built->mode = mode;
  *message = std::move(built);
  return true;
}

bool QelMuszMap2Xml::BuildAndPost(QelMuszMap& map, int variant, std::string* err, int mode, long id,
                                  std::string* fileName) {
  if (disabled_) return true;
  std::unique_ptr<Message> built;
  if (!Build(map, variant, err, mode, id, fileName, false, &built)) return false;
  std::shared_ptr<Message> message(std::move(built));
  const Outcome posted = Call([this, message] { return Post(*message); });
  if (!posted.ok) {
    *err = "Az adatok átadása nem sikerült!\n" + ResultTextOf(posted.code);
    return false;
  }
  return true;
}

// --- instrument registration ---

bool QelMuszMap2Xml::RegisterInstrument(int mode, std::string* err, QelMuszMap& map) {
  registrationCode_ = 0;
  if (mode == 1) return true;
  std::string serial;
  if (!map.GetValue("MUSZER_GYARISZAM", &serial)) {
    *err = kNoInstrument;
    return false;
  }
  if (serial == cachedSerial_ && !cached_.login.empty() && !cached_.password.empty()) return true;
  cachedSerial_ = serial;
  Wipe(cached_.login);
  Wipe(cached_.password);

  RdmTable& table = *instruments_;
  table["MUS_GYARISZ"] = serial;
  table.Select("MUS_GYARISZ", 5);
  const std::string count = table.DoAggregate("MUS_ID", 0);
  if (count != "1" || !table.Fetch()) {
    *err = kNoInstrument;
    return false;
  }
  const std::string key = xmlcredential::InstallationKey();
  cached_.login = std::string(table["MUS_WEB_LOGIN_NAME"]);
  // A password that cannot be opened counts as none: the instrument registers anew.
  if (!xmlcredential::Open(std::string(table["MUS_WEB_LOGIN_PSW"]), key, &cached_.password)) cached_.password.clear();
  const Settings settings = settings_;
  const auto reopen = [this, &settings, err](const Credentials& credentials) {
    const Outcome opened = Call([this, settings, credentials] {
      if (session_.load() != 0 && fn_.DestroyLibrary != nullptr) fn_.DestroyLibrary(session_.load());
      session_ = 0;
      return OpenSession(settings, credentials);
    });
    if (!opened.ok) {
      registrationCode_ = opened.code;
      *err = ResultTextOf(opened.code);
      return false;
    }
    return true;
  };
  if (!cached_.login.empty() && !cached_.password.empty()) return reopen(cached_);
  Wipe(cached_.login);
  Wipe(cached_.password);

  // Nothing of an earlier instrument may stand in a field this map does not hold.
  std::memset(registration_, 0, sizeof registration_);
  for (const RegField& f : kRegFields) {
    std::string value;
    if (map.GetValue(f.key, &value)) xmlfill::WriteSlot(registration_ + f.offset, f.size, value);
  }
  const Outcome registered = Call([this] {
    const uint8_t ok = fn_.Regisztracio(session_.load(), &block_);
    return ok != 0 ? Outcome{true, 0} : Outcome{false, LastError()};
  });
  if (!registered.ok) {
    registrationCode_ = registered.code;
    *err = "A műszer regisztrálása nem sikerült!\n" + ResultTextOf(registered.code);
    return false;
  }
  Credentials issued;
  issued.login.assign(registration_ + kLoginOffset, ::strnlen(registration_ + kLoginOffset, kCredentialCapacity));
  issued.password.assign(registration_ + kPasswordOffset,
                         ::strnlen(registration_ + kPasswordOffset, kCredentialCapacity));
  std::memset(registration_ + kLoginOffset, 0, kRegistrationSize - kLoginOffset);
  cached_ = issued;
  table["MUS_WEB_LOGIN_NAME"] = issued.login;
  // Without the installation's key the password stays in memory only.
  table["MUS_WEB_LOGIN_PSW"] = xmlcredential::Seal(issued.password, key);
  table.SetIndex("MUS_ID");
  table.Update();
  const bool reopened = reopen(issued);
  Wipe(issued.password);
  return reopened;
}

// --- the record, the remarks and the log ---

void QelMuszMap2Xml::FillRecord(MeasurementSource& map, int variant) {
  std::memset(record_, 0, sizeof record_);
  xmlfill::MessageFill fill(slots_, map, variant, *this);
  fill.Run();
}

bool QelMuszMap2Xml::FillRemarks(MeasurementSource& map, std::string& text, int variant) {
  static const char* const kFields[3] = {"MEGJEGYZES", "N_MEGJEGYZES_MUSZERES", "G_MEGJEGYZES_MUSZERES"};
  text.clear();
  std::string values[3];
  for (int i = 0; i < 3; ++i) {
    if (!map.GetValue(kFields[i], &values[i])) {
      AppendLog(MissingFieldEntry(kFields[i]));
      return false;
    }
  }
  if (variant == 0)
    text = values[0];
  else if (variant == 1 || variant == 2)
    text = values[0] + "\r\n" + values[variant];
  return true;
}

std::string QelMuszMap2Xml::HeaderEntry(const std::string& fileName) {
  return "\r\n\r\n" + fileName + ": tanúsítvány\r\n---------------------------------\r\n";
}

std::string QelMuszMap2Xml::MissingFieldEntry(const std::string& field) {
  return field + " mező nincs a műszermap-ban.\r\n";
}

std::string QelMuszMap2Xml::OutcomeEntry(int64_t when, bool sent, const std::string& fileName,
                                         const std::string& reason) {
  qelDate::QelDateTime at;
  at.FromUnixTime(static_cast<time_t>(when));
  char line[160];
  std::snprintf(line, sizeof line, "[%s] - [ADATKÜLDÉS ÁLLAPOTA: %10s] - ",
                at.Format("%Y.%m.%d %H:%M:%S", true).c_str(), sent ? "ELKÜLDVE" : "SIKERTELEN");
  std::string entry = line + fileName + "\r\n";
  if (!sent && !reason.empty()) entry += reason + "\r\n";
  return entry;
}

void QelMuszMap2Xml::AppendLog(const std::string& entry) {
  std::string path;
  try {
    path = win::DataFile(kLogFileName);
  } catch (const std::exception&) {
    return;  // no data folder: dropped, as an unopenable log is
  }
  // The file object creates the file 0600 and never opens it through a symbolic link.
  Files file;
  if (!file.Open(path.c_str(), 'w', false)) return;
  // The post thread and other processes append to the same log; a range another writer holds
  // is free again within moments, so the entry waits for it briefly instead of being lost.
  for (int attempt = 0; attempt < 500; ++attempt) {
    if (file.AppendLocked(entry.data(), static_cast<uint32_t>(entry.size())) >= 0) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}
