// libhalcor.so: the EDI library of the station. It writes the outgoing message files into the
// output folder and stores them in MESSAGESTORE, reads the received files of the input folder
// into the station databases, and keeps a processing report. Every export catches everything.
#include "Halcor.h"

#include <dirent.h>
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "DbIds/FixedIds.h"
#include "Folders.h"
#include "Halcor_p.h"
#include "InstallReply.h"
#include "MessageFile.h"
#include "QelDbApi/ResultCodes.h"
#include "QelUtils/Files.h"
#include "StationDb.h"

namespace {

using dbs::noxkalap::CIMEK;
using dbs::noxkalap::PARTNER;
using dbs::noxknaplo::MEGYEKOD;
using dbs::noxknaplo::MESSAGESTORE;
using halcor::Message;
using halcor::StationDb;

// The library's own result codes beyond the database client's.
constexpr int32_t kNotInitialised = 1;
constexpr int32_t kBadRequest = 2;
constexpr int32_t kFileFailed = 3;
constexpr int32_t kUnexpected = 4;

// The limit excludes the terminator, so a buffer of 260 bytes takes the longest text whole.
constexpr size_t kTextBytes = 259;
// Created inside the input folder. The name does not end in ".dat", so the listing in Receive
// passes over it.
constexpr const char* kAsideFolder = "hibas";

// One state for the whole process, shared by the exports. A negative connection means EdiInit has
// not run, and Send, Receive and LogNumbers refuse to work then. lastError keeps the latest
// failure and is not emptied by a later success; report grows from one Receive to the next until
// ClearReport.
struct State {
  int32_t connection = -1;
  std::string lastError;
  std::vector<std::string> report;
};
State& Lib() {
  static State state;
  return state;
}

// Keeps the text for EdiErrText, cut to what CopyBounded hands out at most, and gives the code
// back so that a caller can fail in one return statement.
int32_t Fail(int32_t code, std::string text) {
  if (text.size() > kTextBytes) text.resize(kTextBytes);
  Lib().lastError = std::move(text);
  return code;
}

// Cuts the text to the buffer and always terminates it: with size 10 a longer text gives nine
// bytes and the zero. A null buffer or a size below 1 is left alone without an error.
void CopyBounded(char* buffer, int32_t size, const std::string& text) {
  if (buffer == nullptr || size <= 0) return;
  const size_t room = std::min<size_t>(static_cast<size_t>(size) - 1, kTextBytes);
  const size_t n = std::min(room, text.size());
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
}

using halcor::Get;
using halcor::Put;

// Gives 14 digits, the form IsUtcTime demands: 0 becomes "19700101000000". A 32-bit count of
// seconds ends in the year 2106, so the year keeps four digits and the text fits its 16 bytes.
std::string UtcText(uint32_t seconds) {
  const time_t t = static_cast<time_t>(seconds);
  struct tm parts {};
  gmtime_r(&t, &parts);
  char text[16];
  std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &parts);
  return text;
}

std::string DbError(int32_t rc) { return "Adatbázis hiba (" + std::to_string(rc) + ")!"; }

// An open folder, closed with its object.
struct Dir {
  // Stays -1 when the folder cannot be opened, which callers must test. Pass the object by
  // reference: a copy would close the same descriptor a second time.
  int fd = -1;
  explicit Dir(const std::string& path) : fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
  ~Dir() {
    if (fd >= 0) ::close(fd);
  }
};

// The file's bytes into the store and their address into the row. The row is a packed record:
// its fields are never bound to references, which would reach them misaligned.
int32_t StoreInRow(StationDb& db, const std::string& bytes, MESSAGESTORE& row) {
  int32_t address = 0;
  const int32_t rc = db.StoreFile(bytes, address);
  // Set only after a successful store; on failure the three callers skip NewMessage, so no row is
  // written with an address that was never given.
  if (rc == 0) std::memcpy(&row.MS_ADDR, &address, sizeof address);
  return rc;
}

// The buffer of EdiKuldes: exactly NUL-terminated lines, or null and 0.
bool SplitLines(const char* data, int32_t length, std::vector<std::string>& lines) {
  lines.clear();
  if (data == nullptr) return length == 0;
  if (length < 0) return false;
  if (length == 0) return true;
  // The last byte must be a terminator, so a line cut off by a wrong length is refused instead of
  // being taken as shorter.
  if (data[length - 1] != '\0') return false;
  const char* p = data;
  const char* end = data + length;
  while (p < end) {
    const size_t n = strnlen(p, static_cast<size_t>(end - p));
    lines.emplace_back(p, n);
    // Steps over the terminator. "A", zero, "B", zero with length 4 gives "A" and "B"; two zeros
    // in a row give an empty line, which Send refuses in a settlement.
    p += n + 1;
  }
  return true;
}

// The station's identifier: the identifier of its inspection-station partner row.
int32_t StationIdentifier(StationDb& db, std::string& id, bool& installed) {
  // The flag installed separates a station without its partner row from one whose identifier is
  // blank; both return 0 with an empty id. If several rows have the station type, the last one
  // counts.
  std::vector<PARTNER> partners;
  const int32_t rc = db.Partners(partners);
  installed = false;
  id.clear();
  if (rc != 0) return rc;
  for (const PARTNER& p : partners)
    if (Get(p.PAT_ID) == ids::noxkalap::PARTNER::kStationType) {
      installed = true;
      id = Get(p.PAR_AZONOSITO);
    }
  return 0;
}

// Checks the request and the folders before touching the database, then draws the number, writes
// the file, stores the row and commits. File and row must exist together, so each failure after
// Begin rolls back and removes a file already written.
int32_t Send(const char* code, const char* data, int32_t length) {
  State& s = Lib();
  if (s.connection < 0) return Fail(kNotInitialised, "Az EDI könyvtár nincs inicializálva!");
  if (code == nullptr) return Fail(kBadRequest, "Hiányzó üzenetkód!");
  // At most 32 bytes of the caller's text are read, even if it has no terminator there.
  const std::string kind(code, strnlen(code, 32));
  const bool settlement = kind == halcor::kSettlementCode;
  if (!settlement && kind != halcor::kInstallRequestCode)
    return Fail(kBadRequest, "Ismeretlen üzenetkód: " + kind.substr(0, 16));
  Message m;
  m.code = kind;
  if (!SplitLines(data, length, m.lines)) return Fail(kBadRequest, "Hibás adatpuffer!");
  // The two kinds have opposite rules: a settlement needs at least one log number, each neither
  // empty nor too long, while an installation request must carry no lines.
  if (settlement) {
    if (m.lines.empty()) return Fail(kBadRequest, "Az elszámolás nem tartalmaz naplószámot!");
    for (const std::string& line : m.lines)
      if (line.empty() || line.size() > halcor::kMaxLogNumber)
        return Fail(kBadRequest, "Hibás naplószám (legfeljebb 14 karakter): " + line.substr(0, 20));
  } else if (!m.lines.empty()) {
    return Fail(kBadRequest, "A telepítési kérelem nem tartalmazhat adatsort!");
  }
  const halcor::Folders folders = halcor::ReadFolders();
  if (folders.out.empty()) return Fail(kBadRequest, "Nincs megadva az EDI kimeneti könyvtár!");
  m.installation = folders.installation;
  if (m.installation.empty()) return Fail(kBadRequest, "Hiányzik a telepítési kód (Edi.ini)!");

  StationDb db(s.connection);
  int32_t rc = db.Open();
  if (rc != 0) return Fail(rc, DbError(rc));
  bool installed = false;
  rc = StationIdentifier(db, m.station, installed);
  if (rc != 0) return Fail(rc, DbError(rc));
  // An installation request may go out without a partner row, since that row comes only with the
  // reply; the station line of its file is then empty.
  if (settlement && !installed) return Fail(kBadRequest, "Az állomás még nincs telepítve, elszámolás nem küldhető!");
  // Opened before the transaction, so an unreachable folder fails before a number is drawn. The
  // descriptor is also what the clean-up uses to remove the file.
  const Dir out(folders.out);
  if (out.fd < 0) return Fail(kFileFailed, "Az EDI kimeneti könyvtár nem érhető el: " + folders.out);

  rc = db.Begin("EdiKuldes");
  if (rc != 0) return Fail(rc, DbError(rc));
  std::string name;
  bool fileWritten = false;
  // The way out for failures between Begin and the commit. It sees fileWritten by reference, so
  // the same lambda serves the steps before and after the file is written.
  auto failInside = [&](int32_t code, std::string text) {
    db.End(false);
    if (fileWritten) ::unlinkat(out.fd, name.c_str(), 0);
    return Fail(code, std::move(text));
  };
  int32_t number = 0;
  rc = db.DrawCounter(halcor::kNaploDb, "MESSAGESTORE", number);
  if (rc != 0) return failInside(rc, DbError(rc));
  uint32_t now = 0;
  rc = db.ServerTime(now);
  if (rc != 0) return failInside(rc, DbError(rc));
  m.number = number;
  m.time = UtcText(now);
  // Must come before BuildFile, which writes the values unchecked: a line break inside the station
  // identifier, for example, would split the header.
  const std::string why = halcor::CheckMessage(m);
  if (!why.empty()) return failInside(kBadRequest, why);
  const std::string bytes = halcor::BuildFile(m);
  name = halcor::FileName(m);
  // A private temporary file of the folder renamed over the target: a link of that name is
  // replaced rather than followed, nothing outside the folder changes.
  const std::string path = folders.out + "/" + name;
  if (Files::WriteReplacing(path, folders.out + "/." + name, bytes.data(), bytes.size()) != 0)
    return failInside(kFileFailed, "Az üzenetfájl nem írható: " + name);
  // From here on a failure must also take the file away again.
  fileWritten = true;
  MESSAGESTORE row{};
  // One drawn number serves as the row's key, the message number, the SZAM line and part of the
  // file name.
  row.MS_ID = number;
  row.MS_NUM = number;
  Put(row.MS_FILENAME, name);
  // LogNumbers relies on 'E' to recognise a settlement.
  row.MS_MSGTYPE = settlement ? 'E' : 'T';
  Put(row.MS_CREATE, m.time);
  row.MS_PROCESS = 'A';
  row.MS_DIRECTION = 'O';
  row.MS_VERNUM = 1;
  row.MS_SIZE = static_cast<int32_t>(bytes.size());
  rc = StoreInRow(db, bytes, row);
  if (rc == 0) rc = db.NewMessage(row);
  if (rc != 0) return failInside(rc, DbError(rc));
  rc = db.End(true);
  // The transaction has already been ended, so this branch removes the file itself instead of
  // going through failInside, which would end it again.
  if (rc != 0) {
    ::unlinkat(out.fd, name.c_str(), 0);
    return Fail(rc, DbError(rc));
  }
  return 0;
}

// Tells Receive what to do with the file: an accepted one is deleted, a refused one is moved
// aside, and one with keepInPlace set stays in the input folder for a later run.
struct Outcome {
  bool accepted = false;
  bool keepInPlace = false;  // a database failure: the file is not at fault
  std::string line;
};

// Stores the refused file's row in a transaction of its own.
void LogRefused(StationDb& db, const std::string& name, const std::string& bytes, const Message* m) {
  // Failing to log changes nothing for the caller: the row is rolled back and the file is refused
  // all the same.
  if (db.Begin("EdiFogadas") != 0) return;
  int32_t id = 0;
  MESSAGESTORE row{};
  int32_t rc = db.DrawCounter(halcor::kNaploDb, "MESSAGESTORE", id);
  uint32_t now = 0;
  if (rc == 0) rc = db.ServerTime(now);
  row.MS_ID = id;
  // Without a parsed message the row gets number 0 and type 'X'.
  row.MS_NUM = m ? m->number : 0;
  Put(row.MS_FILENAME, name);
  row.MS_MSGTYPE = (m && m->code == halcor::kInstallReplyCode) ? 'T' : 'X';
  Put(row.MS_CREATE, UtcText(now));
  row.MS_PROCESS = 'H';
  row.MS_DIRECTION = 'I';
  row.MS_VERNUM = 1;
  // Files refused before their content was read come with no bytes; size and address then stay
  // zero and nothing goes into the store.
  if (rc == 0 && !bytes.empty()) {
    row.MS_SIZE = static_cast<int32_t>(bytes.size());
    rc = StoreInRow(db, bytes, row);
  }
  if (rc == 0) rc = db.NewMessage(row);
  db.End(rc == 0);
}

// Imports an accepted installation reply inside the open transaction: empty text, else why it is refused.
std::string ImportReply(StationDb& db, const Message& m, int32_t& rc) {
  // Has two kinds of failure. A text with rc still 0 refuses the message; a text with rc set
  // reports the database. The caller must look at rc first, and must roll back in both cases,
  // because rows may already have been added.
  halcor::InstallReply reply;
  std::string why = halcor::FromLines(m.lines, reply);
  if (!why.empty()) return why;
  std::vector<PARTNER> partners;
  if ((rc = db.Partners(partners)) != 0) return DbError(rc);
  // Any partner row at all blocks the import, so a reply can only fill a station that has no
  // partners yet.
  if (!partners.empty()) return "Az állomás partneradatai már léteznek!";
  std::vector<MEGYEKOD> counties;
  if ((rc = db.Counties(counties)) != 0) return DbError(rc);
  const auto county =
      std::find_if(counties.begin(), counties.end(), [&](const MEGYEKOD& c) { return Get(c.MEK_KOD) == reply.county; });
  if (county == counties.end()) return "Ismeretlen megyekód: " + reply.county;
  // The station and the site go through the same steps with their own type; each gets an address
  // row and a partner row that points to it through CIM_ID.
  for (const auto& [data, type] :
       {std::pair<const halcor::PartnerData*, const char*>{&reply.station, ids::noxkalap::PARTNER::kStationType},
        std::pair<const halcor::PartnerData*, const char*>{&reply.site, ids::noxkalap::PARTNER::kSiteType}}) {
    int32_t addressNo = 0, partnerNo = 0;
    if ((rc = db.DrawCounter(halcor::kAlapDb, "CIMEK", addressNo)) != 0) return DbError(rc);
    if ((rc = db.DrawCounter(halcor::kAlapDb, "PARTNER", partnerNo)) != 0) return DbError(rc);
    CIMEK address{};
    Put(address.CIM_ID, StationDb::MakeId(addressNo));
    Put(address.CIM_IRSZAM, data->postCode);
    Put(address.CIM_TELEPULES, data->town);
    Put(address.CIM_KOZTER, data->street);
    Put(address.CIM_HAZSZAM, data->number);
    if ((rc = db.NewAddress(address)) != 0) return DbError(rc);
    PARTNER p{};
    Put(p.PAR_ID, StationDb::MakeId(partnerNo));
    Put(p.CIM_ID, Get(address.CIM_ID));
    Put(p.PAT_ID, type);
    Put(p.PAR_NEV, data->name);
    Put(p.PAR_AZONOSITO, data->id);
    Put(p.PAR_ADOSZAM, data->taxNumber);
    // The reply brings the county's code, but the partner row holds the identifier of the county
    // row found by it.
    Put(p.MEK_ID, Get(county->MEK_ID));
    if ((rc = db.NewPartner(p)) != 0) return DbError(rc);
  }
  return {};
}

// Goes from the cheap checks to the costly ones: name, file type, size, content, addressee,
// message code, and only then the transaction that imports the data and logs the message.
Outcome ReceiveOne(StationDb& db, const Dir& in, const std::string& name, const std::string& installation) {
  Outcome o;
  // LogRefused begins a transaction of its own, so this must not be called while one is open.
  auto refuse = [&](const std::string& why, const std::string& bytes, const Message* m) {
    LogRefused(db, name, bytes, m);
    o.line = name + ": elutasítva, " + why;
    return o;
  };
  if (!halcor::IsMessageFileName(name)) return refuse("a fájlnév nem megengedett", {}, nullptr);
  struct stat st {};
  // Links are not followed, so a link, a folder or a pipe with a proper name is refused here.
  if (::fstatat(in.fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
    return refuse("nem közönséges fájl", {}, nullptr);
  if (static_cast<size_t>(st.st_size) > halcor::kMaxFileBytes) return refuse("a fájl túl nagy", {}, nullptr);
  // The entry may have changed since the check above: O_NOFOLLOW makes a link fail to open, and
  // O_NONBLOCK keeps a pipe from holding up the call.
  const int fd = ::openat(in.fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return refuse("a fájl nem olvasható", {}, nullptr);
  std::string bytes;
  char chunk[65536];
  ssize_t n = 0;
  // The size is watched again while reading, because the file may have grown since fstatat.
  // Reading stops once the limit is passed, so bytes exceeds it by at most one chunk.
  while ((n = ::read(fd, chunk, sizeof chunk)) > 0 && bytes.size() <= halcor::kMaxFileBytes)
    bytes.append(chunk, static_cast<size_t>(n));
  ::close(fd);
  if (n < 0) return refuse("a fájl nem olvasható", {}, nullptr);
  if (bytes.size() > halcor::kMaxFileBytes) return refuse("a fájl túl nagy", {}, nullptr);
  Message m;
  const std::string why = halcor::ParseFile(bytes, m);
  if (!why.empty()) return refuse(why, bytes, nullptr);
  // ParseFile lets no empty installation code through, so with none configured every file that
  // parses is refused here.
  if (m.installation != installation) return refuse("más állomásnak szól (telepítési kód)", bytes, &m);
  if (m.code != halcor::kInstallReplyCode) return refuse("ismeretlen üzenetkód: " + m.code, bytes, &m);

  int32_t rc = db.Begin("EdiFogadas");
  if (rc != 0) {
    o.keepInPlace = true;
    o.line = name + ": nem dolgozható fel, " + DbError(rc);
    return o;
  }
  std::vector<MESSAGESTORE> seen;
  rc = db.IncomingAccepted(seen);
  std::string refused;
  // The sender's number identifies a reply, so the same message under another file name is still
  // found.
  if (rc == 0 && std::any_of(seen.begin(), seen.end(),
                             [&](const MESSAGESTORE& r) { return r.MS_NUM == m.number && r.MS_MSGTYPE == 'T'; }))
    refused = "ez az üzenet már feldolgozásra került";
  if (rc == 0 && refused.empty()) refused = ImportReply(db, m, rc);
  if (rc == 0 && refused.empty()) {
    int32_t id = 0;
    uint32_t now = 0;
    MESSAGESTORE row{};
    rc = db.DrawCounter(halcor::kNaploDb, "MESSAGESTORE", id);
    if (rc == 0) rc = db.ServerTime(now);
    row.MS_ID = id;
    row.MS_NUM = m.number;
    Put(row.MS_FILENAME, name);
    row.MS_MSGTYPE = 'T';
    Put(row.MS_CREATE, UtcText(now));
    row.MS_PROCESS = 'A';
    row.MS_DIRECTION = 'I';
    row.MS_VERNUM = 1;
    row.MS_SIZE = static_cast<int32_t>(bytes.size());
    if (rc == 0) rc = StoreInRow(db, bytes, row);
    if (rc == 0) rc = db.NewMessage(row);
  }
  // Has to be tested before refused: ImportReply also returns a text for a database error, and the
  // other order would move a good file aside.
  if (rc != 0) {
    db.End(false);
    o.keepInPlace = true;
    o.line = name + ": nem dolgozható fel, " + DbError(rc);
    return o;
  }
  if (!refused.empty()) {
    // The import may have added rows already; they are undone, and the transaction is closed
    // before refuse opens the next one.
    db.End(false);
    return refuse(refused, bytes, &m);
  }
  rc = db.End(true);
  // A failed commit counts as a database failure, so the file stays for another attempt.
  if (rc != 0) {
    o.keepInPlace = true;
    o.line = name + ": nem dolgozható fel, " + DbError(rc);
    return o;
  }
  o.accepted = true;
  o.line = name + ": telepítési adatok átvéve";
  return o;
}

// Gives no result. If a step fails, the file remains in the input folder and the next Receive
// meets it again.
void MoveAside(const Dir& in, const std::string& name) {
  if (::mkdirat(in.fd, kAsideFolder, 0700) != 0 && errno != EEXIST) return;
  struct stat st {};
  // EEXIST says only that something has this name; it must be a real folder, not a file or a link.
  if (::fstatat(in.fd, kAsideFolder, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode)) return;
  const int aside = ::openat(in.fd, kAsideFolder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (aside < 0) return;
  // An earlier refused file of the same name stays: the later one takes the first free
  // "<stem>_<n><ext>" beside it.
  const size_t dot = name.rfind('.');
  const std::string stem = name.substr(0, dot), ext = dot == std::string::npos ? "" : name.substr(dot);
  std::string target = name;
  // The first round tries the file's own name, the second "_1", the third "_2", so "A.dat" becomes
  // "A_1.dat" when "A.dat" is taken. After 9999 rounds the file stays where it is.
  for (int n = 1; n < 10000; ++n) {
    if (::renameat2(in.fd, name.c_str(), aside, target.c_str(), RENAME_NOREPLACE) == 0) break;
    if (errno == EINVAL) {
      // A file system without the no-replace rename: look first, then move.
      struct stat there {};
      if (::fstatat(aside, target.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0) {
        ::renameat(in.fd, name.c_str(), aside, target.c_str());
        break;
      }
    } else if (errno != EEXIST) {
      break;
    }
    // Reached only when the target name is taken, whether the rename or the look beforehand found
    // that out.
    target = stem + "_" + std::to_string(n) + ext;
  }
  ::close(aside);
}

int32_t Receive() {
  State& s = Lib();
  if (s.connection < 0) return Fail(kNotInitialised, "Az EDI könyvtár nincs inicializálva!");
  const halcor::Folders folders = halcor::ReadFolders();
  if (folders.in.empty()) return Fail(kBadRequest, "Nincs megadva az EDI bemeneti könyvtár!");
  const Dir in(folders.in);
  if (in.fd < 0) return Fail(kFileFailed, "Az EDI bemeneti könyvtár nem érhető el: " + folders.in);
  std::vector<std::string> names;
  {
    // closedir closes the descriptor it was given, while in is still needed for the files
    // afterwards; hence the duplicate.
    const int fd = ::dup(in.fd);
    DIR* d = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (d == nullptr) {
      if (fd >= 0) ::close(fd);
      return Fail(kFileFailed, "Az EDI bemeneti könyvtár nem olvasható: " + folders.in);
    }
    while (const dirent* e = ::readdir(d)) {
      const std::string name = e->d_name;
      // Only the lower-case ending counts, and a bare ".dat" is passed over. Names with other odd
      // characters are listed, so that ReceiveOne refuses them and they appear in the report.
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".dat") == 0) names.push_back(name);
    }
    ::closedir(d);
  }
  // The list is complete before the first file is deleted or moved, and is worked through in name
  // order. FileName pads its numbers with zeros, so messages of one code come in the order of
  // their numbers.
  std::sort(names.begin(), names.end());
  StationDb db(s.connection);
  int32_t rc = db.Open();
  if (rc != 0) return Fail(rc, DbError(rc));
  int32_t refused = 0;
  for (const std::string& name : names) {
    const Outcome o = ReceiveOne(db, in, name, folders.installation);
    s.report.push_back(o.line.substr(0, kTextBytes));
    // Deleted only after the commit. If the deletion fails, the next run finds the message already
    // processed and refuses it.
    if (o.accepted) {
      ::unlinkat(in.fd, name.c_str(), 0);
      continue;
    }
    ++refused;
    if (!o.keepInPlace) MoveAside(in, name);
  }
  if (refused == 0) return 0;
  return Fail(refused, std::to_string(refused) + " üzenet nem dolgozható fel, részletek a jelentésben.");
}

int32_t LogNumbers(int32_t id, char* buffer, int32_t size) {
  State& s = Lib();
  if (buffer == nullptr || size <= 0) return Fail(dbcode::kBadPointer, "Hiányzó puffer!");
  // Emptied at once, so a later failure, or a message that is not a settlement, leaves an empty
  // text.
  buffer[0] = '\0';
  if (s.connection < 0) return Fail(kNotInitialised, "Az EDI könyvtár nincs inicializálva!");
  StationDb db(s.connection);
  int32_t rc = db.Open();
  MESSAGESTORE row{};
  if (rc == 0) rc = db.FindMessage(id, row);
  if (rc != 0) return Fail(rc, DbError(rc));
  if (row.MS_MSGTYPE != 'E') return 0;
  std::string bytes;
  // Reads the stored copy, so the file in the output folder is not needed; ParseFile then checks
  // its checksum again.
  rc = db.ReadFile(row.MS_ADDR, row.MS_SIZE, bytes);
  if (rc != 0) return Fail(rc, DbError(rc));
  Message m;
  const std::string why = halcor::ParseFile(bytes, m);
  if (!why.empty()) return Fail(kFileFailed, why);
  // Cut at a whole number: a number that does not fit is left out with the rest.
  std::string text;
  for (const std::string& line : m.lines) {
    // Counts the separator too. With "A1" and "B22" the joined text takes 6 bytes: size 7 holds
    // "A1%B22", size 6 only "A1".
    const size_t grown = text.size() + (text.empty() ? 0 : 1) + line.size();
    if (grown > static_cast<size_t>(size) - 1) break;
    if (!text.empty()) text += '%';
    text += line;
  }
  std::memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = '\0';
  return 0;
}

// Turns exceptions into a code and a text, because none may cross the C interface.
template <typename F>
int32_t Guarded(F&& f) {
  try {
    return f();
  } catch (const std::exception& e) {
    return Fail(kUnexpected, std::string("Váratlan hiba: ") + e.what());
  } catch (...) {
    return Fail(kUnexpected, "Váratlan hiba!");
  }
}

}  // namespace

extern "C" {

int32_t EdiInit(int32_t connection) {
  return Guarded([&] {
    // sodium_init returns 1 when the library is already running, so only a negative result is a
    // failure and EdiInit can be called again.
    if (sodium_init() < 0) return Fail(kUnexpected, "A titkosító könyvtár nem indítható!");
    Lib().connection = connection;
    StationDb db(connection);
    const int32_t rc = db.Open();
    return rc == 0 ? 0 : Fail(rc, DbError(rc));
  });
}

int32_t EdiKuldes(const char* code, const char* data, int32_t length) {
  return Guarded([&] { return Send(code, data, length); });
}

int32_t EdiFogadas(void) {
  return Guarded([] { return Receive(); });
}

int32_t EdiErrText(char* buffer, int32_t size) {
  // Does without Guarded, whose failure path would overwrite the very text being read.
  try {
    CopyBounded(buffer, size, Lib().lastError);
    return 0;
  } catch (...) {
    return kUnexpected;
  }
}

int32_t GetReportLineCount(void) {
  try {
    return static_cast<int32_t>(Lib().report.size());
  } catch (...) {
    return 0;
  }
}

int32_t GetReportLine(char* buffer, int32_t size, int32_t index) {
  try {
    const auto& report = Lib().report;
    // An index outside the report gives an empty text and still returns 0, so callers take their
    // bound from GetReportLineCount.
    CopyBounded(buffer, size, index >= 0 && static_cast<size_t>(index) < report.size() ? report[index] : "");
    return 0;
  } catch (...) {
    return kUnexpected;
  }
}

int32_t ClearReport(void) {
  try {
    // Leaves the last error text as it is.
    Lib().report.clear();
    return 0;
  } catch (...) {
    return kUnexpected;
  }
}

int32_t GetNaploszam(int32_t id, char* buffer, int32_t size) {
  return Guarded([&] { return LogNumbers(id, buffer, size); });
}

}  // extern "C"
