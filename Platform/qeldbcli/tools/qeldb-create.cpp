// qeldb-create: makes a new station database file from the schema compiled out of db/ (every own
// database with its dictionary and tables, the first user, the built-in seed files of db/seed/),
// or loads further seed files into an existing station, and writes the station's coded settings
// files from their plain templates.
//   qeldb-create [--admin NAME] [--seed FILE]... [--ini TEMPLATE]... STATION
//   qeldb-create [--admin NAME] [--seed FILE]... --server ADDRESS
//   qeldb-create --check STATION
//   qeldb-create --attachments DIR STATION
//   qeldb-create --workshop[=6] --car-data DIR STATION
// Seed rows are written through libqeldbcli.so as the user NAME, one transaction per file. A
// new station that fails any step is removed; an existing one is never overwritten and only
// takes --seed files. The password comes from $STAVELO_ADMIN_PASSWORD, else from a prompt when
// the input is a terminal; for a new station it is else made up and printed once. Arguments,
// environment, terminal and seed files are UTF-8; the station keeps Windows-1250. --check runs
// SQLite's integrity check over the whole file, text indexes included, and changes nothing.
// --ini codes TEMPLATE with the installation's settings key and writes it into the station's
// folder under the template's name (0600, never through a link); a file already there is kept.
// --server makes the station in an existing PostgreSQL database instead (a libpq address of at
// most 31 bytes, as the user block holds it); a database that holds a station already is
// refused, as an existing file is. A server station has no folder, so --ini needs a file.
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "DbSchema/Databases.h"
#include "Backend.h"
#include "Passwords.h"
#include "QelUtils/Files.h"
#include "QelUtils/IniHandler.h"
#include "QelUtils/QelExcept.h"
#include "QelUtils/TextCoder.h"
#include "ResultCodes.h"
#include "QelDbApi/UserBlock.h"
#include "SeedLoader.h"
#include "SqliteBackend_p.h"
#include "StationFile.h"
#include "TextCodec.h"
#include "SystemSeeds.h"
#include "Users.h"
#include "Win/CodePage.h"
#include "Win/Registry.h"
#include "qeldbcli.h"

namespace {

constexpr size_t kMadeUpLength = 12;
constexpr size_t kServerLength = qeldbapi::UserBlock::kTextMax;  // the user block's room for the station file's name
constexpr uint32_t kBusySeconds = 30;

// Whether the login dialog lets the first user type `password` (Windows-1250) as it is stored:
// at most 15 characters, no control character, and no small letter whose capital, which the
// dialog types for it, the library would not take for it (it does so for a to z only).
bool DialogTakes(const std::string& password) {
  if (password.size() > qeldbapi::UserBlock::kDialogMax) return false;
  return std::none_of(password.begin(), password.end(), [](char ch) {
    const auto b = static_cast<unsigned char>(ch);
    const bool control = b < 0x20 || b == 0x7F;
    const bool smallAccented = (b >= 0xE0 && b != 0xF7 && b != 0xFF) || b == 0x9A || (b >= 0x9C && b <= 0x9F) ||
                               b == 0xB3 || b == 0xB9 || b == 0xBA || b == 0xBE || b == 0xBF;
    return control || smallAccented;
  });
}

int Usage() {
  std::fprintf(stderr,
               "usage: qeldb-create [--admin NAME] [--seed FILE]... [--ini TEMPLATE]... [--without-partners]\n"
               "                    [--workshop[=6|=7]] [--car-data DIR] [--attachments DIR] STATION\n"
               "       qeldb-create [--admin NAME] [--seed FILE]... [--without-partners] [--workshop[=6|=7]]\n"
               "                    [--car-data DIR] [--attachments DIR] --server ADDRESS\n"
               "       qeldb-create --check STATION\n"
               "  Creates STATION with the first user NAME (default ADMIN), or loads the seed files into an\n"
               "  existing STATION. The user's password is taken from STAVELO_ADMIN_PASSWORD; else it is\n"
               "  typed twice at the terminal; else, for a new station, one is made up and printed once.\n"
               "  A new station's first password must be one the login dialog takes: at most 15 characters,\n"
               "  no control character, accented letters as capitals (the dialog types every letter so).\n"
               "  --ini writes TEMPLATE coded with the installation's SettingsKey beside STATION under its\n"
               "  name, unless a file of that name is there already.\n"
               "  --without-partners leaves the rows of NOXKALAP's PARTNER table out of the seed files: the\n"
               "  station then awaits its installation.\n"
               "  --workshop makes a new station with our stand-in of the workshop product's databases\n"
               "    (db/workshop/): both versions', or those of version 6 or 7 alone; their seed files\n"
               "    load only with the same option. A new such station gets a neutral company-data record of ours.\n"
               "  --car-data loads the workshop catalogue's car data of DIR (with --workshop or --workshop=6):\n"
               "    every DIR/*.seed, then DIR/values.txt, whose lines factory|own MCODE DCODE NAMECODE VALUE\n"
               "    give a model's data row and its value, written as a file blob.\n"
               "  --attachments loads every DIR/NAME.rtf as the attachment NAME of type RTF (NOXKMUSZER's\n"
               "    CSATOLMANY, its bytes as a blob); NAME is letters, digits and '_'.\n"
               "  --check runs the integrity check of STATION: 0 when it is sound, 1 with its findings.\n"
               "  --server makes the station in the existing PostgreSQL database ADDRESS (postgresql://...\n"
               "  or service=NAME, at most 31 bytes: an address naming its role and a port is longer, so\n"
               "  name a section of libpq's service file, which holds host, port, dbname and user); its\n"
               "  password comes from libpq's password or service file or PGPASSWORD, never from ADDRESS.\n"
               "  The installation's keys (SecurityCode, ...) are those of the client configuration file\n"
               "  ($STAVELO_CLIENTS) or their STAVELO_* variables: every workplace of the station needs the same.\n");
  return 2;
}

// One line from the terminal without echo.
bool AskHidden(const char* prompt, std::string& out) {
  std::fputs(prompt, stderr);
  std::fflush(stderr);
  termios old{};
  const bool terminal = tcgetattr(STDIN_FILENO, &old) == 0;
  if (terminal) {
    termios quiet = old;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
  }
  const bool ok = static_cast<bool>(std::getline(std::cin, out));
  if (terminal) tcsetattr(STDIN_FILENO, TCSAFLUSH, &old);
  std::fputs("\n", stderr);
  return ok;
}

// Windows-1250 of a UTF-8 text; nullopt when it has a character the code page lacks.
std::optional<std::string> System(const std::string& utf8) {
  try {
    return win1250::FromUtf8(utf8, win1250::OnUnmapped::Refuse);
  } catch (const win1250::CodePageError&) {
    return std::nullopt;
  }
}

// The user's password, or an empty text when none could be had; `makeUp` allows a made-up one.
// nullopt when the typing failed and was reported already.
std::optional<std::string> Password(const std::string& admin, bool makeUp, bool* madeUp) {
  *madeUp = false;
  std::string typed;
  if (const char* env = std::getenv("STAVELO_ADMIN_PASSWORD"); env != nullptr && *env != 0) {
    typed = env;
  } else if (isatty(STDIN_FILENO)) {
    std::string second;
    const std::string prompt = "Password of " + admin + ": ";
    if (!AskHidden(prompt.c_str(), typed)) return std::string();
    if (makeUp) {
      if (!AskHidden("Again: ", second)) return std::string();
      if (typed != second) {
        std::fprintf(stderr, "qeldb-create: the two passwords differ\n");
        return std::nullopt;
      }
    }
  }
  if (!typed.empty()) return System(typed).value_or("");
  if (!makeUp) return std::string();
  *madeUp = true;
  return qeldb::RandomPassword(kMadeUpLength);
}

// The name the user block gives the library for the station: the path itself when it is
// absolute and fits, else its file name, the folder going to QELDB_SERVER_DIR.
std::optional<std::string> ServerName(const std::string& station) {
  if (station.size() <= kServerLength && station[0] == '/') return station;
  const std::filesystem::path path = std::filesystem::absolute(station);
  const std::string name = path.filename().string();
  if (name.empty() || name.size() > kServerLength) return std::nullopt;
  ::setenv("QELDB_SERVER_DIR", path.parent_path().c_str(), 1);
  return name;
}

// Logs the user in through the library, as every program does; 0 or the failing code.
int32_t Login(const std::string& server, const std::string& user, const std::string& password, int32_t* connection) {
  if (const int32_t rc = CreateDbHandler(connection); rc != 0) return rc;
  qeldbapi::UserBlock block{};
  block.size = qeldbapi::UserBlock::kSize;
  block.version = qeldbapi::UserBlock::kVersion;
  std::memcpy(block.user, user.data(), std::min(user.size(), qeldbapi::UserBlock::kTextMax));
  std::memcpy(block.server, server.data(), std::min(server.size(), kServerLength));
  block.processId = static_cast<uint32_t>(::getpid());
  block.timeout = kBusySeconds;
  std::memcpy(block.password, password.data(), std::min(password.size(), qeldbapi::UserBlock::kTextMax));
  if (const int32_t rc = InitUserEx(*connection, &block); rc != 0) return rc;
  if (const std::optional<std::string> code = win::AccessCodeSetting())
    SetCode(*connection, static_cast<int32_t>(code->size()), code->data());
  return CheckLogin(*connection);
}

// The station file and everything the store and the locks keep beside it.
void RemoveStation(const std::string& station) {
  for (const char* suffix : {"", "-wal", "-shm", "-locks", "-locks-wal", "-locks-shm", "-lockowners"})
    ::unlink((station + suffix).c_str());
}

struct SeedSource {
  std::string file;
  std::string text;
};

// The seed text without the rows of NOXKALAP's PARTNER table; the lines left out stay as empty
// lines, so that the reader's line numbers still point into the file.
std::string WithoutPartners(const std::string& text) {
  std::string out;
  std::string database;
  bool skipping = false;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    std::istringstream words(line);
    std::string first, second;
    words >> first >> second;
    first = qeldb::UpperAz(first);
    if (first == "DATABASE") {
      database = qeldb::UpperAz(second);
      skipping = false;
    } else if (first == "TABLE") {
      skipping = database == "NOXKALAP" && qeldb::UpperAz(second) == "PARTNER";
    }
    if (!skipping) out += line;
    if (end < text.size()) out += '\n';
    start = end + 1;
  }
  return out;
}

// Which workshop versions' databases of our stand-in the station gets (--workshop[=6|=7]).
bool g_workshop6 = false;
bool g_workshop7 = false;

bool Made(const dbs::DatabaseInfo& info) {
  if (!info.external) return true;
  if (!info.workshop) return false;
  const std::string name = info.name;
  const bool version7 = name == "NOXK_PLV7" || name == "WORK";
  return version7 ? g_workshop7 : g_workshop6;
}

qeldb::DatabaseNumbers Numbers() {
  qeldb::DatabaseNumbers numbers;
  for (size_t i = 0; i < dbs::kDatabaseCount; ++i)
    if (Made(dbs::kDatabases[i])) numbers[qeldb::UpperAz(dbs::kDatabases[i].name)] = dbs::kDatabases[i].number;
  return numbers;
}

// The moment the station is made, from which the seeds' relative dates count. Tests move it with
// QELDB_CREATE_TIME (seconds since 1970) to make a station as on another day.
std::time_t CreationMoment() {
  if (const char* env = std::getenv("QELDB_CREATE_TIME"); env != nullptr && *env != 0) {
    long long seconds = 0;
    const char* end = env + std::strlen(env);
    const auto [ptr, ec] = std::from_chars(env, end, seconds);
    if (ec == std::errc() && ptr == end && seconds > 0) return static_cast<std::time_t>(seconds);
    std::fprintf(stderr, "qeldb-create: QELDB_CREATE_TIME '%s' is no count of seconds; the clock's time is taken\n",
                 env);
  }
  return std::time(nullptr);
}

bool LoadAll(int32_t connection, const std::vector<SeedSource>& seeds) {
  const qeldb::DatabaseNumbers numbers = Numbers();
  const std::time_t created = CreationMoment();
  for (const SeedSource& seed : seeds) {
    if (const std::optional<qeldb::SeedError> error =
            qeldb::LoadSeed(connection, numbers, seed.file, seed.text, created)) {
      std::fprintf(stderr, "qeldb-create: %s\nqeldb-create: nothing of %s was written\n", error->Text().c_str(),
                   seed.file.c_str());
      return false;
    }
  }
  return true;
}

struct AttachmentFile {
  std::string name;  // the attachment's name: the file's name without ".rtf"
  std::string file;
  std::string bytes;
};

// Every DIR/NAME.rtf in name order; false after a reported failure.
bool ReadAttachments(const std::string& folder, std::vector<AttachmentFile>& out) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (entry.path().extension() != ".rtf") continue;
    const std::string name = entry.path().stem().string();
    const bool plain = !name.empty() && name.size() < 81 && std::all_of(name.begin(), name.end(), [](char c) {
      return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
    if (!plain) {
      std::fprintf(stderr, "qeldb-create: %s: an attachment's name is letters, digits and '_' (at most 80)\n",
                   entry.path().c_str());
      return false;
    }
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream text;
    if (!(in && text << in.rdbuf())) {
      std::fprintf(stderr, "qeldb-create: cannot read %s\n", entry.path().c_str());
      return false;
    }
    out.push_back(AttachmentFile{name, entry.path().filename().string(), text.str()});
  }
  if (ec) {
    std::fprintf(stderr, "qeldb-create: cannot read the folder %s: %s\n", folder.c_str(), ec.message().c_str());
    return false;
  }
  std::sort(out.begin(), out.end(), [](const AttachmentFile& a, const AttachmentFile& b) { return a.name < b.name; });
  return true;
}

// Each document's bytes as a blob, then the CSATOLMANY rows naming them in one seed transaction.
bool LoadAttachments(int32_t connection, const std::vector<AttachmentFile>& files) {
  if (files.empty()) return true;
  std::string seed = "database NOXKMUSZER\ntable CSATOLMANY CS_NEV CS_BLOB_TIP CS_BLOB_ID CS_FILE_NEV\n";
  for (const AttachmentFile& f : files) {
    int32_t lobId = -1;
    if (const int32_t rc = NewBlob(connection, &lobId, static_cast<int32_t>(f.bytes.size()), f.bytes.data()); rc != 0) {
      std::fprintf(stderr, "qeldb-create: the blob of %s could not be written (%d)\n", f.file.c_str(), rc);
      return false;
    }
    seed += "row " + f.name + " RTF " + std::to_string(lobId) + " " + f.name + ".rtf\n";
  }
  if (const std::optional<qeldb::SeedError> error = qeldb::LoadSeed(connection, Numbers(), "attachments", seed)) {
    std::fprintf(stderr, "qeldb-create: %s\n", error->Text().c_str());
    return false;
  }
  return true;
}

// The company-data record a new workshop station starts with: neutral values of ours, so that the
// workshop link can be made; an installation writes its own.
bool WriteNeutralCompany(const std::string& station, bool onServer) {
  qeldb::CompanyData company;
  company.second = 1;  // what new own car-data rows carry as VTK
  company.texts[0] = "Bemutató műhely (saját adat)";
  company.texts[1] = "1000 Budapest, Minta utca 1.";
  try {
    qeldb::StoreSettings settings;
    settings.path = station;
    const std::unique_ptr<qeldb::Backend> store =
        onServer ? qeldb::OpenPgBackend(settings) : qeldb::OpenSqliteBackend(settings);
    store->Begin();
    store->WriteCompanyData(company);
    store->Commit();
  } catch (const qeldb::StoreError& e) {
    std::fprintf(stderr, "qeldb-create: the company-data record could not be written: %s\n", e.what());
    return false;
  }
  return true;
}

struct CarValue {
  bool own = false;
  long mcode = 0, dcode = 0, nameCode = 0;
  std::string value;  // Windows-1250
};

// DIR/values.txt of --car-data: "factory|own MCODE DCODE NAMECODE VALUE", VALUE the rest of the
// line; blank lines and lines starting '#' are skipped. False after a reported failure.
bool ReadCarValues(const std::string& file, std::vector<CarValue>& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "qeldb-create: cannot read %s\n", file.c_str());
    return false;
  }
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string kind;
    if (!(words >> kind) || kind[0] == '#') continue;
    CarValue v;
    v.own = kind == "own";
    std::string rest;
    const bool read = (v.own || kind == "factory") && words >> v.mcode >> v.dcode >> v.nameCode &&
                      std::getline(words >> std::ws, rest) && !rest.empty();
    const std::optional<std::string> value = read ? System(rest) : std::nullopt;
    if (!value) {
      std::fprintf(stderr, "qeldb-create: %s:%d: not factory|own MCODE DCODE NAMECODE VALUE (Windows-1250)\n",
                   file.c_str(), number);
      return false;
    }
    v.value = *value;
    out.push_back(std::move(v));
  }
  return true;
}

// Each value as a file blob of the catalogue (factory values of type 1, own of type 0), then the
// data rows naming them in one seed transaction.
bool LoadCarValues(int32_t connection, const std::vector<CarValue>& values) {
  if (values.empty()) return true;
  int32_t catalogue = -1;
  for (size_t i = 0; i < dbs::kDatabaseCount; ++i)
    if (std::string(dbs::kDatabases[i].name) == "AUTODATA") catalogue = dbs::kDatabases[i].number;
  std::string lists[2], datas[2];
  for (const CarValue& v : values) {
    const void* bytes = v.value.c_str();
    const auto size = static_cast<int32_t>(v.value.size() + 1);
    int32_t address = 0;
    if (const int32_t rc = WriteData(connection, size, &bytes, &address, catalogue, v.own ? 0 : 1); rc != 0) {
      std::fprintf(stderr, "qeldb-create: the car-data value of data row %ld could not be written (%d)\n", v.dcode, rc);
      return false;
    }
    lists[v.own] += "row " + std::to_string(v.mcode) + " " + std::to_string(v.dcode) + "\n";
    datas[v.own] += "row " + std::to_string(v.dcode) + " " + std::to_string(v.nameCode) + " " +
                    std::to_string(address) + " " + std::to_string(size) + "\n";
  }
  std::string seed = "database AUTODATA\n";
  for (const bool own : {false, true}) {
    const std::string prefix = own ? "S" : "";
    if (lists[own].empty()) continue;
    seed += "table " + prefix + "DATALIST MCODE DCODE\n" + lists[own];
    seed += "table " + prefix + "DATAS DCODE NAMECODE ADDR SIZE\n" + datas[own];
  }
  if (const std::optional<qeldb::SeedError> error = qeldb::LoadSeed(connection, Numbers(), "car data", seed)) {
    std::fprintf(stderr, "qeldb-create: %s\n", error->Text().c_str());
    return false;
  }
  return true;
}

std::vector<qeldb::DatabaseSource> Sources() {
  std::vector<qeldb::DatabaseSource> sources;
  for (size_t i = 0; i < dbs::kDatabaseCount; ++i) {
    const dbs::DatabaseInfo& info = dbs::kDatabases[i];
    // A database listed as own whose DDL is not written yet is left out until it is.
    if (Made(info) && info.dictionary == nullptr) continue;
    qeldb::DatabaseSource src;
    src.name = info.name;
    src.number = info.number;
    for (int k = 0; k < 4; ++k) src.version[k] = info.version[k];
    src.external = !Made(info);
    if (info.dictionary) src.dictionary.assign(info.dictionary, info.dictionary + info.dictionarySize);
    sources.push_back(std::move(src));
  }
  return sources;
}

// SQLite's integrity check of an existing file with the station's collation registered, so the
// text indexes are checked too; prints what it finds. 0 when sound.
int Check(const std::string& station) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(station.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "qeldb-create: cannot open %s: %s\n", station.c_str(), db ? sqlite3_errmsg(db) : "no memory");
    sqlite3_close(db);
    return 1;
  }
  std::unique_ptr<sqlite3, int (*)(sqlite3*)> guard(db, sqlite3_close);
  sqlite3_busy_timeout(db, static_cast<int>(kBusySeconds) * 1000);
  qeldb::sqlite::RegisterCollation(db);
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "qeldb-create: %s: %s\n", station.c_str(), sqlite3_errmsg(db));
    return 1;
  }
  std::vector<std::string> findings;
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW)
    findings.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
  sqlite3_finalize(s);
  if (rc != SQLITE_DONE) {
    std::fprintf(stderr, "qeldb-create: %s: %s\n", station.c_str(), sqlite3_errmsg(db));
    return 1;
  }
  for (const std::string& f : findings) std::printf("%s\n", f.c_str());
  return findings.size() == 1 && findings.front() == "ok" ? 0 : 1;
}

struct IniSource {
  std::string file;
  std::string text;  // Windows-1250, lines ending CR LF
};

// The template as the settings handler writes its files: Windows-1250 and CR LF line ends.
std::optional<std::string> SettingsText(const std::string& utf8) {
  std::optional<std::string> text = System(utf8.substr(0, 3) == "\xEF\xBB\xBF" ? utf8.substr(3) : utf8);
  if (!text) return std::nullopt;
  std::string out;
  for (size_t i = 0; i < text->size(); ++i) {
    if ((*text)[i] == '\n' && (i == 0 || (*text)[i - 1] != '\r')) out += '\r';
    out += (*text)[i];
  }
  return out;
}

// Writes each template coded beside the station; false after a failure was reported.
bool WriteSettings(const std::string& station, const std::vector<IniSource>& inis) {
  if (inis.empty()) return true;
  std::string key;
  try {
    key = IniHandlerEx::InstallationKey();
  } catch (const QelExceptBase& e) {
    std::fprintf(stderr, "qeldb-create: the installation setting SettingsKey cannot be used (%d)\n", e.GetCode());
    return false;
  }
  xTextCoder coder(key);
  const std::filesystem::path folder = std::filesystem::absolute(station).parent_path();
  for (const IniSource& ini : inis) {
    const std::filesystem::path target = folder / std::filesystem::path(ini.file).filename();
    struct stat st {};
    if (::lstat(target.c_str(), &st) == 0) {
      std::fprintf(stderr, "qeldb-create: %s exists already and is kept\n", target.c_str());
      continue;
    }
    std::string bytes = coder.Encode(ini.text);
    bytes.push_back('\0');
    const std::string path = target.string();
    if (const int rc = Files::WriteReplacing(path, IniHandlerEx::TempName(path), bytes.data(), bytes.size())) {
      std::fprintf(stderr, "qeldb-create: cannot write %s: %s\n", path.c_str(), std::strerror(rc));
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--check") {
    try {
      return Check(argv[2]);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "qeldb-create: %s: %s\n", argv[2], e.what());
      return 1;
    }
  }
  std::string admin = "ADMIN";
  std::string station;
  bool onServer = false;
  std::vector<SeedSource> seeds;
  std::vector<IniSource> inis;
  bool withoutPartners = false;
  std::vector<AttachmentFile> attachments;
  std::string attachmentFolder;
  std::string carDataFolder;
  std::vector<CarValue> carValues;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--admin" && i + 1 < argc) {
      admin = argv[++i];
    } else if (arg == "--server" && i + 1 < argc && station.empty()) {
      station = argv[++i];
      onServer = true;
    } else if (arg == "--seed" && i + 1 < argc) {
      seeds.push_back(SeedSource{argv[++i], {}});
    } else if (arg == "--ini" && i + 1 < argc) {
      inis.push_back(IniSource{argv[++i], {}});
    } else if (arg == "--attachments" && i + 1 < argc && attachmentFolder.empty()) {
      attachmentFolder = argv[++i];
    } else if (arg == "--car-data" && i + 1 < argc && carDataFolder.empty()) {
      carDataFolder = argv[++i];
    } else if (arg == "--without-partners") {
      withoutPartners = true;
    } else if (arg == "--workshop" || arg == "--workshop=6" || arg == "--workshop=7") {
      g_workshop6 = arg != "--workshop=7";
      g_workshop7 = arg != "--workshop=6";
    } else if (!arg.empty() && arg[0] != '-' && station.empty()) {
      station = arg;
    } else {
      return Usage();
    }
  }
  if (station.empty() || (onServer && !inis.empty()) || (!carDataFolder.empty() && !g_workshop6)) return Usage();
  if (!carDataFolder.empty()) {
    // The car data's plain rows are seed files of the folder, in name order, before its values.
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(carDataFolder, ec))
      if (entry.path().extension() == ".seed") files.push_back(entry.path().string());
    if (ec) {
      std::fprintf(stderr, "qeldb-create: cannot read the folder %s: %s\n", carDataFolder.c_str(),
                   ec.message().c_str());
      return 2;
    }
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) seeds.push_back(SeedSource{file, {}});
    if (!ReadCarValues(carDataFolder + "/values.txt", carValues)) return 2;
  }
  const std::string adminUtf8 = admin;
  admin = System(admin).value_or("");
  if (admin.empty() || admin.size() > qeldb::kMaxSecretLength) {
    std::fprintf(stderr, "qeldb-create: the user name must have 1 to %zu characters, all of Windows-1250\n",
                 qeldb::kMaxSecretLength);
    return 2;
  }
  if (onServer && (!qeldb::IsServerAddress(station) || station.size() > kServerLength)) {
    std::fprintf(stderr,
                 "qeldb-create: the server address must start postgresql://, postgres:// or service= and"
                 " have at most %zu bytes\n",
                 kServerLength);
    return 2;
  }
  if (onServer && qeldb::AddressCarriesPassword(station)) {
    // Never echoed: the address is in the shell's history and the process list already.
    std::fprintf(stderr,
                 "qeldb-create: the server address carries a password; the password belongs in the password"
                 " file or PGPASSWORD\n");
    return 2;
  }
  const std::optional<std::string> server = onServer ? std::optional<std::string>(station) : ServerName(station);
  if (!server) {
    std::fprintf(stderr, "qeldb-create: the station's file name must have 1 to %zu bytes\n", kServerLength);
    return 2;
  }
  for (SeedSource& seed : seeds) {
    std::ifstream in(seed.file, std::ios::binary);
    std::ostringstream text;
    if (!(in && text << in.rdbuf())) {
      std::fprintf(stderr, "qeldb-create: cannot read %s\n", seed.file.c_str());
      return 2;
    }
    seed.text = withoutPartners ? WithoutPartners(text.str()) : text.str();
  }
  if (!attachmentFolder.empty() && !ReadAttachments(attachmentFolder, attachments)) return 2;
  for (IniSource& ini : inis) {
    std::ifstream in(ini.file, std::ios::binary);
    std::ostringstream text;
    std::optional<std::string> coded;
    if (in && text << in.rdbuf()) coded = SettingsText(text.str());
    if (!coded) {
      std::fprintf(stderr, "qeldb-create: cannot read %s as a settings template of Windows-1250 texts\n",
                   ini.file.c_str());
      return 2;
    }
    ini.text = std::move(*coded);
  }

  struct stat st {};
  bool exists = false;
  if (onServer) {
    std::string why;
    const int holds = qeldb::ServerHoldsStation(station, &why);
    if (holds < 0) {
      std::fprintf(stderr, "qeldb-create: %s\n", why.c_str());
      return 1;
    }
    exists = holds == 1;
  } else {
    exists = ::lstat(station.c_str(), &st) == 0;
  }
  if (exists && seeds.empty() && inis.empty() && attachmentFolder.empty() && carValues.empty()) {
    std::fprintf(stderr, "qeldb-create: %s %s already\n", station.c_str(), onServer ? "holds a station" : "exists");
    return 1;
  }
  // Settings files alone need no login.
  if (exists && seeds.empty() && attachmentFolder.empty() && carValues.empty())
    return WriteSettings(station, inis) ? 0 : 1;
  if (const std::string unusable = win::UnusableInstallationCode(); !unusable.empty()) {
    std::fprintf(stderr, "qeldb-create: the installation setting %s cannot be used (%s)\n", unusable.c_str(),
                 unusable == "SecurityCode" ? "eight decimal digits" : "not empty");
    return 2;
  }
  bool madeUp = false;
  const std::optional<std::string> typed = Password(adminUtf8, !exists, &madeUp);
  if (!typed) return 2;
  const std::string& password = *typed;
  if (password.empty() || password.size() > qeldb::kMaxSecretLength) {
    std::fprintf(stderr, "qeldb-create: the password must have 1 to %zu characters, all of Windows-1250\n",
                 qeldb::kMaxSecretLength);
    return 2;
  }
  // Else the first user could never log in.
  if (!exists && !DialogTakes(password)) {
    std::fprintf(stderr,
                 "qeldb-create: the login dialog cannot take this password: it takes at most %zu characters, no"
                 " control character, and types every letter as a capital (give an accented letter as its"
                 " capital)\n",
                 qeldbapi::UserBlock::kDialogMax);
    return 2;
  }

  if (!exists) {
    qeldb::FirstUser first;
    first.name = admin;
    first.passwordHash = qeldb::HashPassword(password);
    first.securityKey = qeldb::SecurityKey();
    const std::string failure = onServer ? qeldb::CreateServerStation(station, Sources(), &first)
                                         : qeldb::CreateStationFile(station, Sources(), &first);
    if (!failure.empty()) {
      std::fprintf(stderr, "qeldb-create: %s\n", failure.c_str());
      return 1;
    }
    if ((g_workshop6 || g_workshop7) && !WriteNeutralCompany(station, onServer)) {
      if (onServer) qeldb::DropServerStation(station);
      if (!onServer) RemoveStation(station);
      return 1;
    }
    std::vector<SeedSource> all;
    for (const qeldbtool::BuiltInSeed& seed : qeldbtool::SystemSeeds())
      all.push_back(SeedSource{std::string(seed.file), std::string(seed.text)});
    all.insert(all.end(), seeds.begin(), seeds.end());
    seeds = std::move(all);
  }

  int32_t connection = 0;
  const int32_t rc = Login(*server, admin, password, &connection);
  const bool loaded = rc == 0 && LoadAll(connection, seeds) && LoadAttachments(connection, attachments) &&
                      LoadCarValues(connection, carValues);
  if (rc != 0) {
    // The library's reason names the file or the server and what was wrong with it.
    char reason[512];
    std::string said;
    if (GetErrorReason(connection, reason, sizeof reason) == 0)
      qeldb::AppendUtf8(said.append(": "), reason, std::strlen(reason));
    std::fprintf(stderr, "qeldb-create: the login of %s failed (%d)%s\n", adminUtf8.c_str(), rc, said.c_str());
  }
  FreeDbHandler(connection);
  if (!loaded) {
    if (!exists && onServer) qeldb::DropServerStation(station);
    if (!exists && !onServer) RemoveStation(station);
    return 1;
  }
  if (!WriteSettings(station, inis)) {
    if (!exists) RemoveStation(station);
    return 1;
  }
  if (madeUp) std::printf("The password of %s: %s\n", adminUtf8.c_str(), password.c_str());
  return 0;
}
