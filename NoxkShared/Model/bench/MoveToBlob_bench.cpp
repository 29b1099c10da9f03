// Speed of saving a measured certificate end to end (a proof-sheet issue of an A4 certificate:
// 40 data fields, two subjective checks, eight measurement types of five cells) through the
// model, against the same number of row writes and one blob write in one transaction straight
// through SQLite, the blob being the same dump compressed by zlib at the level the store uses.
// The rows one save writes are counted from the station file before and after.
// With the measurement sender: the clerk's wait for the same save when its three messages are
// loaded, filled and handed to the post thread, against the save alone; and posting the three
// messages to the receiving service on loopback against three raw libcurl POSTs of the same
// documents, and against a raw sender doing the sender's whole work: the same stored measurements
// read from the station file by SQLite and inflated by zlib, the same documents filled, validated
// by Xerces-C++ against the same schema (one grammar, loaded once) and posted by libcurl.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <iconv.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <map>
#include <set>
#include <sstream>
#include <tuple>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/XMLGrammarPoolImpl.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include "BenchLogin.h"
#include "BenchOnce.h"
#include "BenchRatios.h"
#include "BenchStation.h"
#include "ExchangeService.h"
#include "ModelBuilder.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/FncLoader.h"
#include "QelCliStl/RdmTable.h"
#include "QelMuszMap.h"
#include "QelMuszMap2Xml.h"
#include "SqliteStation.h"
#include "Win/DataFolder.h"

namespace {

using modeltest::Id;

// Stock lays in this many sheets and a save uses up one, whichever benchmark asks for it. The
// total of saves in one run, with the one made by RowsPerSave, must not exceed it.
constexpr int kSheets = 3000;
// With kCells this gives 8 * 5 = 40 measured cells in the certificate that Station::Build
// prepares.
constexpr int kTypes = 8;
constexpr int kCells = 5;

// Every row of every table of a station file, one line each (the library's lock tables apart).
std::set<std::string> Lines(const std::string& file) {
  // A set, so two identical rows of one table count as one line. RowsPerSave compares two such
  // sets to find what a save wrote.
  std::set<std::string> lines;
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  std::vector<std::string> tables;
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='table'", -1, &st, nullptr);
  while (sqlite3_step(st) == SQLITE_ROW) {
    const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    // rfind with start 0 matches at the beginning of the name only, so it drops SQLite's own
    // tables but keeps a table that has "sqlite_" further in.
    if (name != "qeldb_lock" && name != "qeldb_owner" && name.rfind("sqlite_", 0) != 0) tables.push_back(name);
  }
  sqlite3_finalize(st);
  for (const std::string& t : tables) {
    const std::string sql = "SELECT * FROM \"" + t + "\"";
    // A table whose query cannot be prepared is left out; st is null then and needs no finalize.
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) continue;
    while (sqlite3_step(st) == SQLITE_ROW) {
      std::string line = t + ":";
      for (int c = 0; c < sqlite3_column_count(st); ++c) {
        // The blob form returns a column's bytes with any zeros inside them. It is null for NULL
        // and for an empty value, so both come out as nothing before the bar.
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(st, c));
        line += (bytes ? std::string(bytes, static_cast<size_t>(sqlite3_column_bytes(st, c))) : "") + "|";
      }
      lines.insert(line);
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return lines;
}

// Holds the model side of the comparison. The constructor seeds the station file, logs in, binds
// map_ to the databases, then stocks articles and prepares one certificate. Save can then be
// repeated, since it starts from the prepared certificate and takes a new sheet.
class Station : public qeltest::BenchStation {
public:
  Station()
      : BenchStation("/tmp/qelsavebench", FncLoader::kLibraryVariable, MODEL_BENCH_LIBRARY, MODEL_BENCH_CREATE_TOOL,
                     "31415926") {
    std::vector<std::string> seeds;
    for (const char* seed : {"NOXKALAP.kind.seed", "NOXKNAPLO.kind.seed", "NOXKMUSZER.kind.seed", "NOXKALAP.save.seed",
                             "NOXKNAPLO.save.seed", "NOXKRAKT.save.seed"})
      seeds.push_back(std::string(MODEL_SEED_DIR) + "/" + seed);
    Seed(seeds);
    // The login comes after Seed and before Init, which takes the connection number it returns.
    // Stock and Build both work through map_, so they follow Init.
    connection_ = qeltest::LoggedInConnection(*this);
    if (map_.Init(connection_) != 0) throw std::runtime_error("init");
    Stock();
    Build();
  }

  // One proof-sheet issue of the prepared certificate with the next sheet on hand.
  int Save(std::string* err) {
    // Past the last stocked sheet a save would name a sheet that Stock never entered, so it is
    // refused here with a reason.
    if (next_ >= kSheets) {
      *err = "out of sheets";
      return -1;
    }
    // Puts the prepared certificate back, so that one save does not start from what the last one
    // left in the map. Assigning through the base reference replaces the ModelMap part and leaves
    // the members that QelMuszMap itself adds.
    static_cast<ModelMap&>(map_) = prepared_;
    // T1 is the certificate row made in Stock. The sheet number is used up while this map is
    // built, so a save that fails costs a sheet too.
    std::map<std::string, std::string> p = {
        {"CSAK_MERES", "0"}, {"GJ_ID", Id(21)}, {"UGYINTEZO_ID", Id(11)},          {"PLAKETT_SZIN_ID", Id(1)},
        {"PLASZ_ID", Id(1)}, {"TAN_ID", "T1"},  {"IGAZOLOLAPSZAM", Sheet(next_++)}};
    int xbhId = 0;
    return QelMuszMap::MoveToBlob(map_, map_, p, &xbhId, err, 1);
  }
  // The blob's bytes before compression: the dump with its terminating zero.
  std::string DumpBytes() const {
    std::string text = QelTanusBase::DumpMap(prepared_);
    text.push_back('\0');
    return text;
  }
  DbDescMap& Databases() { return map_.dbMap; }

private:
  static std::string Sheet(int n) {
    // Sheet(7) is "B00007". Five digits cover every number below kSheets, and Stock and Save both
    // get their numbers here, so they agree.
    char text[16];
    std::snprintf(text, sizeof text, "B%05d", n);
    return text;
  }
  // Sheets and plaques for every save, the certificate row the saves complete.
  void Stock() {
    // One transaction covers all the stock rows, so the 3000 appended sheets do not each pay for a
    // commit.
    map_.BeginTransaction("BENCH");
    RdmTable leiro(map_.dbRakt, "KESZLET_LEIRO");
    for (int i = 0; i < kSheets; ++i) {
      leiro.ClearRecBuffer();
      leiro["KEL_ID"] = "S" + std::to_string(i);
      leiro["CIK_ID"] = Id(1);
      leiro["RAK_ID"] = Id(4);
      leiro["KEL_EGYAZON"] = Sheet(i);
      leiro["KEL_MENNYI"] = 1L;
      leiro.Append();
    }
    leiro.ClearRecBuffer();
    // One row stands for all the plaques, with quantity 3000 under number "0". The sheets above
    // have numbers of their own and so take a row each with quantity 1.
    leiro["KEL_ID"] = "PX";
    leiro["CIK_ID"] = Id(3);
    leiro["RAK_ID"] = Id(4);
    leiro["KEL_EGYAZON"] = "0";
    leiro["KEL_MENNYI"] = static_cast<long>(kSheets);
    leiro.Append();
    RdmTable level(map_.dbRakt, "KESZLET");
    for (const auto& [key, article] : std::vector<std::pair<const char*, int>>{{"KS1", 1}, {"KS3", 3}}) {
      level["KESZ_ID"] = key;
      // The stock level is changed where the row is found and passed over where it is not. 3000 +
      // 100 keeps the level above what all the possible saves can take.
      if (level.Find("KESZ_ID")) {
        level["KESZ_MENNYISEG"] = static_cast<double>(kSheets + 100);
        level.Update(true);
      }
      (void)article;
    }
    RdmTable tan(map_.dbNaplo, "TANUSITVANY");
    tan.ClearRecBuffer();
    // The same id goes into every save as TAN_ID, so all the saves work on this one certificate.
    tan["TAN_ID"] = "T1";
    tan["TAN_RENDSZAM"] = "ABC123";
    tan.Append();
    map_.EndTransaction(true);
  }
  // An A4 certificate of kind 1: data fields, subjective checks, eight types of group 1.
  // clang-format off
  void Build() {
    // Stock has already used map_, so the certificate is built from an empty map.
    map_.Clear();
    modeltest::ModelBuilder b(map_);
    b.Kind(Id(1));
    // The three BELSO_MERESAZON values 11, 12 and 13 are the ids by which the sending benchmarks
    // ask for the stored measurement. The year and time in FELULVIZSG_KEZDET reappear in the
    // folder and file names of the local copies.
    const std::vector<std::pair<const char*, std::string>> data = {
        {"HAJTOANYAG_ID", Id(1)}, {"KORNYEZETVEDELMI_OSZTALY_ID", Id(1)}, {"HASZNALAT_MODJA_ID", Id(1)},
        {"KIVITEL_KEVEREKKEPZES_ID", Id(1)}, {"ELSO_FORG_HELYEZES", "2001.03.01."}, {"OSSZESEN_EREDMENY_ID", Id(1)},
        {"SORSZAM", "2008/000124"}, {"DATUM", ""}, {"ERVENYESSEG_IDO", "2012.06.15."}, {"PLAKETT_SZIN_ID", Id(1)},
        {"BELSO_MERESAZON", "11"}, {"BELSO_MERESAZON_GAZOS", "12"}, {"BELSO_MERESAZON_SZUBJ", "13"},
        {"RENDSZAM", "ABC123"}, {"GYARTMANY", "Skoda"}, {"TIPUS", "Octavia"}, {"KIVITEL", "Combi"},
        {"ALVAZSZAM", "TMB12345678901234"}, {"MOTORSZAM", "M123"}, {"KM_ALLAS", "123456"},
        {"FELULVIZSG_KEZDET", "2008.06.11. 13:35:05"}, {"MUSZER_GYARISZAM", "GA-1"}, {"MEGJEGYZES", "Megjegyzes"},
        {"N_MEGJEGYZES_MUSZERES", "Normal"}, {"G_MEGJEGYZES_MUSZERES", "Gazos"}};
    for (const auto& [f, v] : data) b.DataField(f, 1, v);
    for (int i = 0; i < 20; ++i) b.DataField("ADAT_" + std::to_string(i), 1, "érték " + std::to_string(i));
    b.Subjective(Id(1), "SZ_FEK").Subjective(Id(2), "SZ_KIPUFOGO");
    // Counts on across the types, so that cell ids and field names stay unique: the first type has
    // Id(500) to Id(504) with F_0 to F_4, the eighth Id(535) to Id(539) with F_35 to F_39.
    int cell = 0;
    for (int t = 0; t < kTypes; ++t) {
      const std::string key = std::to_string(t + 1) + "_1";
      b.MeasureType(key, t + 1, 1);
      for (int c = 0; c < kCells; ++c, ++cell)
        b.Cell(key, Id(500 + cell), c + 1, c + 1, 1, "F_" + std::to_string(cell));
    }
    // Keeps a copy of the finished certificate. Save restores map_ from it and DumpBytes dumps it,
    // so both sides of the comparison work from the same content.
    prepared_ = map_;
  }
  // clang-format on

  int32_t connection_ = 0;
  QelMuszMap map_;
  ModelMap prepared_;
  // Index of the next unused sheet. It is never set back, because a sheet that has been issued
  // cannot be counted on for another save.
  int next_ = 0;
};

Station& TheStation() { return qeltest::Once<Station>(); }

// Rows written by one save, counted once: what the raw side writes as well.
size_t RowsPerSave() {
  // The lambda runs when the static is first initialised, so the counting save happens once and
  // takes one sheet. Callers fetch the number before their timed loop.
  static size_t rows = [] {
    Station& station = TheStation();
    const std::set<std::string> before = Lines(station.Path());
    std::string err;
    if (station.Save(&err) != 0) throw std::runtime_error("save: " + err);
    const std::set<std::string> after = Lines(station.Path());
    size_t changed = 0;
    // Counts lines that were not there before, which takes in new and changed rows alike. A row
    // going from "T:1|a|" to "T:1|b|" adds one, an untouched row adds nothing, and a deleted row
    // is not seen.
    for (const std::string& line : after) changed += before.count(line) == 0 ? 1 : 0;
    return changed;
  }();
  return rows;
}

void BM_MoveToBlob(benchmark::State& state) {
  Station& station = TheStation();
  // Fetched ahead of the loop, because the first call makes a save and reads the whole station
  // file twice.
  const size_t rows = RowsPerSave();
  for (auto _ : state) {
    std::string err;
    if (station.Save(&err) != 0) {
      state.SkipWithError(err.c_str());
      // SkipWithError only marks the run as failed; the loop has to be left by hand.
      break;
    }
  }
  state.counters["rows"] = static_cast<double>(rows);
}

void BM_RawRowsAndBlob(benchmark::State& state) {
  Station& station = TheStation();
  const size_t rows = RowsPerSave();
  // The raw file lies in the station's own folder, so both sides write to the same file system.
  const std::string file = station.Dir() + "/raw.db";
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  sqlite3_exec(db,
               "PRAGMA journal_mode=WAL; CREATE TABLE IF NOT EXISTS r (id INTEGER PRIMARY KEY, a TEXT, b TEXT, c TEXT,"
               " d REAL, e INTEGER); CREATE TABLE IF NOT EXISTS blob (id INTEGER PRIMARY KEY, data BLOB)",
               nullptr, nullptr, nullptr);
  // Both statements are prepared once and reused, so the loop does not pay for parsing SQL.
  sqlite3_stmt* row = nullptr;
  sqlite3_stmt* blob = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO r (a, b, c, d, e) VALUES (?1, ?2, ?3, ?4, ?5)", -1, &row, nullptr);
  sqlite3_prepare_v2(db, "INSERT INTO blob (data) VALUES (?1)", -1, &blob, nullptr);
  const std::string dump = station.DumpBytes();
  // compressBound gives the largest size the compressed dump can reach, so compress2 cannot run
  // out of room and the buffer serves every iteration.
  std::vector<Bytef> packed(::compressBound(static_cast<uLong>(dump.size())));
  const std::string id = Id(123456);
  for (auto _ : state) {
    // File blobs are stored compressed at level 9: the raw side does the same work.
    uLongf packedSize = static_cast<uLongf>(packed.size());
    // packedSize goes in as the room available and comes back as the length written. That is why
    // it is set anew in each iteration: otherwise the last compressed length would be taken as the
    // room. The compression belongs to the timed work.
    if (::compress2(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(dump.data()),
                    static_cast<uLong>(dump.size()), 9) != Z_OK) {
      state.SkipWithError("compress2");
      break;
    }
    // IMMEDIATE takes the write lock at the start. The rows and the blob then share one commit.
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (size_t i = 0; i < rows; ++i) {
      // A statement that has been stepped must be reset before new values can be bound to it.
      sqlite3_reset(row);
      // SQLITE_STATIC tells SQLite not to copy the text. This holds because id outlives the loop
      // and is never changed.
      sqlite3_bind_text(row, 1, id.c_str(), -1, SQLITE_STATIC);
      sqlite3_bind_text(row, 2, id.c_str(), -1, SQLITE_STATIC);
      sqlite3_bind_text(row, 3, "B00001", -1, SQLITE_STATIC);
      sqlite3_bind_double(row, 4, 1.0);
      sqlite3_bind_int64(row, 5, static_cast<sqlite3_int64>(i));
      sqlite3_step(row);
    }
    sqlite3_reset(blob);
    // The bytes are bound without a copy as well, so packed must stay untouched until the step
    // below has run.
    sqlite3_bind_blob(blob, 1, packed.data(), static_cast<int>(packedSize), SQLITE_STATIC);
    sqlite3_step(blob);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
  state.counters["rows"] = static_cast<double>(rows);
  // The statements go first, since sqlite3_close refuses to close a connection that still has
  // unfinalized ones.
  sqlite3_finalize(row);
  sqlite3_finalize(blob);
  sqlite3_close(db);
}

// The receiving service on loopback and a sender bound to the station; the data folder holds
// the sender's log and the local copies.
class Sending {
public:
  // The steps depend on each other: the folder is made first, the service is started in it, the
  // sender is bound to the service's address, and last one save is stored and sent. Any failure
  // throws, so no half-ready object reaches a benchmark.
  Sending() : folder_(Folder()) {
    ::setenv("STAVELO_DATA", folder_.c_str(), 1);
    win::ResetDataFolder();
    service_ = std::make_unique<qeltest::ExchangeService>(MODEL_BENCH_XML_SERVICE, folder_ + "/service");
    XmlSenderServices s;
    Station& station = TheStation();
    // The lambda hands out the databases that the station's own map uses, so the sender reads what
    // Save has stored through the same model.
    s.databases = [&station] { return &station.Databases(); };
    // Captures this, so the sender must not outlive the object. The destructor drops the sender
    // first.
    s.dataFolder = [this] { return folder_; };
    s.libraryPath = MODEL_BENCH_XML_LIBRARY;
    sender_ = std::make_unique<QelMuszMap2Xml>(s);
    std::string err;
    // BindLibrary comes first, and if it fails InitExchange is not called; err then holds the
    // reason of the step that failed.
    if (!sender_->BindLibrary(&err) ||
        !sender_->InitExchange(service_->Url().c_str(), nullptr, nullptr, false, nullptr, true, nullptr, nullptr, 0,
                               nullptr, nullptr, nullptr, &err))
      throw std::runtime_error("sender: " + err);
    // Whichever of the sender's benchmarks runs first, or alone: a stored save to send, and the
    // local copies of its three documents for the raw posts.
    RowsPerSave();
    // These are the prepared certificate's BELSO_MERESAZON_SZUBJ, BELSO_MERESAZON and
    // BELSO_MERESAZON_GAZOS values, in that order. The other sending loops use the same order.
    for (long id : {13L, 11L, 12L}) {
      std::string name;
      if (!sender_->SendRecord(id, &name, &err, 1, 0)) throw std::runtime_error("send: " + err);
    }
  }
  // The folder goes with the run, after the sender and the service that write into it.
  ~Sending() {
    // Done by hand because the members would otherwise be destroyed only after this body, when the
    // folder is already gone.
    sender_.reset();
    service_.reset();
    std::error_code ec;
    // The form with an error code does not throw on a file system error, which matters inside a
    // destructor.
    std::filesystem::remove_all(folder_, ec);
  }
  QelMuszMap2Xml& Sender() { return *sender_; }
  std::string Url() const { return service_->Url(); }
  const std::string& Dir() const { return folder_; }

private:
  static std::string Folder() {
    // mkdtemp writes the chosen name over the six X characters, so this has to be a writable array
    // and not a pointer to a literal.
    char templ[] = "/tmp/qelsendbench.XXXXXX";
    if (::mkdtemp(templ) == nullptr) throw std::runtime_error("mkdtemp");
    return templ;
  }
  // Declared before the service and the sender, because members are initialised in this order and
  // the constructor body needs the folder for both.
  std::string folder_;
  std::unique_ptr<qeltest::ExchangeService> service_;
  std::unique_ptr<QelMuszMap2Xml> sender_;
};

Sending& TheSending() { return qeltest::Once<Sending>(); }

// The save with the sender in place: what the clerk waits for, the posts left running.
void BM_MoveToBlobWithPosts(benchmark::State& state) {
  Station& station = TheStation();
  Sending& sending = TheSending();
  // The sender is current only while this benchmark runs. BM_MoveToBlob is meant to time the save
  // alone, so the pointer is set back to null below, also after a failed save.
  QelMuszMap2Xml::SetCurrent(&sending.Sender());
  for (auto _ : state) {
    std::string err;
    if (station.Save(&err) != 0) {
      state.SkipWithError(err.c_str());
      break;
    }
    state.PauseTiming();
    // The posts still running are waited for with the clock stopped. The next save then does not
    // compete with the last one's messages, and its time holds just the handing over.
    sending.Sender().Drain();
    state.ResumeTiming();
  }
  QelMuszMap2Xml::SetCurrent(nullptr);
}

// Subjective, normal and gas of one stored measurement, each waited for.
void BM_SendRecord(benchmark::State& state) {
  Sending& sending = TheSending();
  for (auto _ : state) {
    for (long id : {13L, 11L, 12L}) {
      std::string err, name;
      if (!sending.Sender().SendRecord(id, &name, &err, 1, 0)) {
        state.SkipWithError(err.c_str());
        // Returns instead of breaking, because a break would leave the inner loop only.
        return;
      }
    }
  }
}

// The three documents the sender posted, each POSTed through one reused handle.
void BM_RawCurlPosts(benchmark::State& state) {
  Sending& sending = TheSending();
  std::vector<std::string> documents;
  std::error_code ec;
  // With the error code form a missing folder gives an empty walk instead of an exception, and the
  // count check below reports it. The year comes from the prepared certificate's start time. The
  // files may come in any order.
  for (const auto& e : std::filesystem::directory_iterator(sending.Dir() + "/EMISSZIO/2008", ec)) {
    std::ifstream in(e.path(), std::ios::binary);
    documents.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (documents.size() == 3) break;
  }
  // Fewer than three documents would make the raw side do less work than BM_SendRecord, so the run
  // is given up.
  if (documents.size() != 3) {
    state.SkipWithError("no local copies");
    return;
  }
  // A single handle keeps its connection open between transfers, so the posts need not connect
  // anew each time.
  CURL* curl = ::curl_easy_init();
  std::string answer;
  // Sends one body to an endpoint and leaves the reply in answer. libcurl keeps only a pointer to
  // the POST body, so body has to live until the perform call returns.
  const auto post = [&](const std::string& endpoint, const std::string& body, curl_slist* headers) {
    answer.clear();
    ::curl_easy_setopt(curl, CURLOPT_URL, (sending.Url() + endpoint).c_str());
    ::curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    ::curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
    ::curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    ::curl_easy_setopt(
        curl, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t count, void* out) {
          // The reply may arrive in several pieces, hence append. Returning anything but the full
          // byte count would make libcurl abort the transfer.
          static_cast<std::string*>(out)->append(data, size * count);
          return size * count;
        });
    ::curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
    // True means that the transfer went through, not that the service accepted the content, so
    // callers look into answer as well.
    return ::curl_easy_perform(curl) == CURLE_OK;
  };
  curl_slist* plain = ::curl_slist_append(nullptr, "Content-Type: application/xml; charset=UTF-8");
  post("session",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><session xmlns=\"urn:stavelo:xmlexchange\" version=\"1\"/>", plain);
  // The session must be opened before any message, since its token goes into the header of each. A
  // failed opening shows up here as a missing token.
  const size_t at = answer.find("session=\"");
  if (at == std::string::npos) {
    state.SkipWithError(("no session: " + answer).c_str());
    return;
  }
  // session=" is 9 characters long, so the token starts at at + 9; its next 32 characters are
  // taken.
  const std::string token = answer.substr(at + 9, 32);
  // The inner append starts the list and the outer one adds to it, returning the head, so one free
  // call releases both. libcurl copies the strings, so the temporary may go.
  curl_slist* headers =
      ::curl_slist_append(::curl_slist_append(nullptr, "Content-Type: application/xml; charset=UTF-8"),
                          ("X-Exchange-Session: " + token).c_str());
  for (auto _ : state)
    for (const std::string& document : documents)
      if (!post("message", document, headers) || answer.find("0x00000000") == std::string::npos) {
        state.SkipWithError(("refused: " + answer).c_str());
        break;
      }
  ::curl_slist_free_all(plain);
  ::curl_slist_free_all(headers);
  ::curl_easy_cleanup(curl);
}

// A raw sender of the bench's stored measurement: its header row and its blob read straight from
// the station file, the blob inflated as the store keeps it, the documents filled from the dump's
// fields by the common section's and the first kind's rules, held to the schema by Xerces and
// posted by libcurl under one session; each accepted document written as its local copy.
class RawSender {
public:
  // Everything that is needed once is done here: the statements, the schema, the converter, the
  // curl handle and the session. Send is then left with the work that belongs to one message.
  RawSender(const std::string& station, const std::string& url, const std::string& folder)
      : file_(station), url_(url), folder_(folder) {
    if (file_.Db() == nullptr) throw std::runtime_error("raw: station file");
    // The order fixes the meaning of the variant number everywhere in the class: 0 is subjective,
    // 1 normal, 2 gas. Send tries them in this order, and Fill uses the number as an index into
    // its fuel and remark tables.
    static constexpr const char* kColumns[3] = {"XBH_MERES_AZONOSITO_S", "XBH_MERES_AZONOSITO_N",
                                                "XBH_MERES_AZONOSITO_G"};
    for (int v = 0; v < 3; ++v) {
      // A column name cannot be bound as a parameter, so each of the three columns gets a
      // statement of its own.
      const std::string sql =
          std::string("SELECT XBH_BLOB_ADDR FROM \"NOXKMUSZER$XML_BLOB_HEADER\" WHERE ") + kColumns[v] + " = ?1";
      if (sqlite3_prepare_v2(file_.Db(), sql.c_str(), -1, &header_[v], nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("raw: ") + sqlite3_errmsg(file_.Db()));
    }
    const std::string sql = std::string("SELECT data FROM ") + qeltest::SqliteStation::kBlobs + " WHERE address = ?1";
    if (sqlite3_prepare_v2(file_.Db(), sql.c_str(), -1, &blob_, nullptr) != SQLITE_OK)
      throw std::runtime_error(std::string("raw: ") + sqlite3_errmsg(file_.Db()));
    namespace x = xercesc;
    // Must come before any other use of Xerces; the destructor makes the matching Terminate call.
    x::XMLPlatformUtils::Initialize();
    // The pool stays the property of this class, although the reader uses it, so the destructor
    // deletes both.
    pool_ = new x::XMLGrammarPoolImpl(x::XMLPlatformUtils::fgMemoryManager);
    reader_ = x::XMLReaderFactory::createXMLReader(x::XMLPlatformUtils::fgMemoryManager, pool_);
    reader_->setFeature(x::XMLUni::fgSAX2CoreNameSpaces, true);
    reader_->setFeature(x::XMLUni::fgSAX2CoreValidation, true);
    // With dynamic validation on, a document that names no grammar would pass unchecked. Off,
    // every document is held to the schema.
    reader_->setFeature(x::XMLUni::fgXercesDynamic, false);
    reader_->setFeature(x::XMLUni::fgXercesSchema, true);
    // Parsing must not go looking for schema files. The grammar loaded below is the one to use,
    // which fgXercesUseCachedGrammarInParse switches on.
    reader_->setFeature(x::XMLUni::fgXercesLoadSchema, false);
    reader_->setFeature(x::XMLUni::fgXercesLoadExternalDTD, false);
    reader_->setFeature(x::XMLUni::fgXercesUseCachedGrammarInParse, true);
    // Set before the schema is loaded, so that faults in the schema itself are counted too and
    // stop the constructor.
    reader_->setErrorHandler(&faults_);
    // The last argument, true, keeps the grammar in the pool, where later parses find it.
    if (reader_->loadGrammar(MODEL_BENCH_XML_SCHEMA, x::Grammar::SchemaGrammarType, true) == nullptr || faults_.count)
      throw std::runtime_error("raw: schema");
    // From here on the pool is read-only, so parsing cannot add or change grammars.
    pool_->lockPool();
    // iconv_open takes the target encoding first and the source second. It reports failure with -1
    // and not with null.
    toUtf8_ = ::iconv_open("UTF-8", "WINDOWS-1250");
    if (toUtf8_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("raw: iconv");
    curl_ = ::curl_easy_init();
    ::curl_easy_setopt(
        curl_, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t count, void* out) {
          static_cast<std::string*>(out)->append(data, size * count);
          return size * count;
        });
    ::curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &answer_);
    // This list can be freed after the session call, because Post sets the header list anew before
    // every transfer.
    curl_slist* plain = ::curl_slist_append(nullptr, "Content-Type: application/xml; charset=UTF-8");
    if (!Post("session",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><session xmlns=\"urn:stavelo:xmlexchange\" version=\"1\"/>",
              plain))
      throw std::runtime_error("raw: session");
    ::curl_slist_free_all(plain);
    const size_t at = answer_.find("session=\"");
    if (at == std::string::npos) throw std::runtime_error("raw: no session: " + answer_);
    // Kept as a member because libcurl uses the list without copying it; it has to live as long as
    // messages are posted.
    headers_ = ::curl_slist_append(::curl_slist_append(nullptr, "Content-Type: application/xml; charset=UTF-8"),
                                   ("X-Exchange-Session: " + answer_.substr(at + 9, 32)).c_str());
  }
  // The class owns raw handles that its destructor frees, so a copy would free them a second time.
  RawSender(const RawSender&) = delete;
  RawSender& operator=(const RawSender&) = delete;
  ~RawSender() {
    ::curl_slist_free_all(headers_);
    ::curl_easy_cleanup(curl_);
    ::iconv_close(toUtf8_);
    // The reader goes before the pool it uses, and both go before Terminate, after which no Xerces
    // object may be touched. The statements are finalized while file_ still exists, as members are
    // destroyed after this body.
    delete reader_;
    delete pool_;
    for (sqlite3_stmt* s : header_) sqlite3_finalize(s);
    sqlite3_finalize(blob_);
    xercesc::XMLPlatformUtils::Terminate();
  }

  // Every variant stored under the measurement id, in the sender's order; false with the reason.
  bool Send(long id, std::string* err) {
    // Stays false if none of the three columns holds the id, which is reported as "not found".
    bool found = false;
    for (int v = 0; v < 3; ++v) {
      sqlite3_reset(header_[v]);
      sqlite3_bind_int64(header_[v], 1, id);
      // An id that this column does not hold is no error; the next column is tried.
      if (sqlite3_step(header_[v]) != SQLITE_ROW) continue;
      found = true;
      if (!ReadDump(sqlite3_column_int64(header_[v], 0))) return Fail(err, "blob");
      // The steps run on shared members: ReadDump fills the fields, Fill turns them into slots,
      // Render turns the slots into document_. The document is posted only once it is valid, and
      // the copy is written only once the service has accepted it.
      Fill(v);
      Render(id);
      if (!Valid()) return Fail(err, "schema");
      // Accepted means that the transfer went through and the reply contains 0x00000000.
      if (!Post("message", document_, headers_) || answer_.find("0x00000000") == std::string::npos)
        return Fail(err, "refused: " + answer_);
      if (!WriteCopy(id)) return Fail(err, "copy");
    }
    return found || Fail(err, "not found");
  }
  // The local copy of the last document sent of the id.
  std::string CopyOf(long id) const {
    // Needs an earlier Send that succeeded. CopyPath builds the name from start_, which is empty
    // until WriteCopy has set it, and substr(5, 2) on an empty string throws.
    std::ifstream in(CopyPath(id), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

private:
  // Counts errors and fatal errors and lets warnings pass. The constructor and Valid take any
  // count above zero as a failure.
  struct Faults : xercesc::ErrorHandler {
    int count = 0;
    void warning(const xercesc::SAXParseException&) override {}
    void error(const xercesc::SAXParseException&) override { ++count; }
    void fatalError(const xercesc::SAXParseException&) override { ++count; }
    void resetErrors() override { count = 0; }
  };
  // Returns false, so a caller can record the reason and leave in one statement.
  static bool Fail(std::string* err, const std::string& why) {
    *err = "raw sender: " + why;
    return false;
  }
  // Base 10 is given because the ids have leading zeros, which automatic detection would read as
  // octal. Text without a number gives 0.
  static long IdNumber(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); }

  // The blob at the address, inflated where the store compressed it, then its dump's fields.
  bool ReadDump(sqlite3_int64 address) {
    sqlite3_reset(blob_);
    sqlite3_bind_int64(blob_, 1, address);
    if (sqlite3_step(blob_) != SQLITE_ROW) return false;
    const auto* data = static_cast<const unsigned char*>(sqlite3_column_blob(blob_, 0));
    const size_t size = static_cast<size_t>(sqlite3_column_bytes(blob_, 0));
    const char* text = reinterpret_cast<const char*>(data);
    size_t length = size;
    // A compressed blob starts with 7J, then four bytes of the plain length, lowest byte first,
    // then the zlib data. Length bytes 0x10 0x27 0 0 give 16 + 39 * 256 = 10000. Anything else is
    // read as plain text, and the size test keeps the header reads in range.
    if (size > 6 && data[0] == '7' && data[1] == 'J') {
      uLongf plain = uLongf(data[2]) | uLongf(data[3]) << 8 | uLongf(data[4]) << 16 | uLongf(data[5]) << 24;
      inflated_.resize(plain);
      // plain goes in as the room in the buffer and comes back as the true length, which is the
      // one used below.
      if (::uncompress(reinterpret_cast<Bytef*>(inflated_.data()), &plain, data + 6, static_cast<uLong>(size - 6)) !=
          Z_OK)
        return false;
      text = inflated_.data();
      length = plain;
    }
    // The dump ends with a zero byte, so the text is cut there; strnlen never reads past the known
    // length.
    length = ::strnlen(text, length);
    // One object reads several dumps. Without clearing, emplace would keep the values of the last
    // one, since it does not overwrite a name that is already there.
    fields_.clear();
    subjectiveFields_.clear();
    subjectiveValues_.clear();
    kind_.clear();
    // ">category", ".>key", "..>name = value", one a line; blanks before a name or value dropped.
    std::string_view category, key;
    size_t start = 0;
    while (start < length) {
      size_t end = start;
      while (end < length && text[end] != '\r' && text[end] != '\n') ++end;
      std::string_view line(text + start, end - start);
      // Steps over a single end character. After "\r\n" this leaves an empty line, which the last
      // branch below passes over.
      start = end + 1;
      const auto trimmed = [](std::string_view s) {
        const size_t first = s.find_first_not_of(' ');
        return first == std::string_view::npos ? std::string_view() : s.substr(first);
      };
      // A value belongs to the category and key lines read last. ">ADATOK", ".>ERTEKEK",
      // "..>RENDSZAM = ABC123" puts ABC123 under RENDSZAM in fields_.
      if (line.substr(0, 3) == "..>") {
        line.remove_prefix(3);
        // The first " = " splits the line, so a value may contain another. A line without one is
        // ignored.
        const size_t eq = line.find(" = ");
        if (eq == std::string_view::npos) continue;
        const std::string_view name = trimmed(line.substr(0, eq)), value = trimmed(line.substr(eq + 3));
        // Four places of the dump are kept and the rest is dropped. If a name comes twice, the
        // first value stays.
        if (category == "ADATOK" && key == "ERTEKEK")
          fields_.emplace(name, value);
        else if (category == "SZUBJEKTIV" && key == "MEZONEVEK")
          subjectiveFields_.emplace(name, value);
        else if (category == "SZUBJEKTIV" && key == "ERTEKEK")
          subjectiveValues_.emplace(name, value);
        else if (category == "TANUSITVANY_TIPUSA" && key == "AZONOSITO" && name == "ERTEK")
          kind_ = value;
      } else if (line.substr(0, 2) == ".>") {
        key = trimmed(line.substr(2));
      } else if (!line.empty()) {
        // The mark is cut off if present; a line without it counts as a category too.
        category = trimmed(line.substr(line[0] == '>' ? 1 : 0));
      }
    }
    return true;
  }

  // Null means that the dump had no such field, while an empty value gives a pointer to an empty
  // string. The pointer holds until the next ReadDump clears the fields.
  const std::string* Field(const char* name) const {
    const auto it = fields_.find(name);
    return it == fields_.end() ? nullptr : &it->second;
  }
  // An empty text makes no slot, so empty and missing fields look the same in the document. Slots
  // keep the order in which they are put.
  void Put(int slot, std::string text) {
    if (!text.empty()) slots_.emplace_back(slot, std::move(text));
  }
  void Plain(int slot, const char* name) {
    if (const std::string* v = Field(name)) Put(slot, *v);
  }
  // yymmdd of a "yyyy.mm.dd." date; the month form with the first day.
  void Date(int slot, const char* name, bool day) {
    const std::string* v = Field(name);
    // The length test keeps the cuts in range. "2012.06.15." becomes "120615"; the month form of
    // "2001.03.01." is "010301" whatever its day.
    if (v == nullptr || v->size() < (day ? 10u : 7u)) return;
    Put(slot, v->substr(2, 2) + v->substr(5, 2) + (day ? v->substr(8, 2) : std::string("01")));
  }
  // hhmmss of a "yyyy.mm.dd. hh:mm:ss" time.
  void Time(int slot, const char* name) {
    const std::string* v = Field(name);
    // The seconds end at the 20th character, so a shorter text is left out. "2008.06.11. 13:35:05"
    // becomes "133505".
    if (v == nullptr || v->size() < 20) return;
    Put(slot, v->substr(12, 2) + v->substr(15, 2) + v->substr(18, 2));
  }
  void Substring(int slot, const char* name, size_t from, size_t count, size_t least) {
    const std::string* v = Field(name);
    if (v != nullptr && v->size() >= least) Put(slot, v->substr(from, count));
  }
  // A missing field counts as 0, and so does text that does not start with a number.
  static double Number(const std::string* v) { return v == nullptr ? 0 : std::strtod(v->c_str(), nullptr); }
  // The slot is written even if both limits are missing, as "0". With whole set the mean is cut
  // towards zero: 47 and 52 give 49.5 and then "49". %.15g leaves out trailing zeros.
  void Mean(int slot, const char* low, const char* high, bool whole) {
    double mean = (Number(Field(low)) + Number(Field(high))) * 0.5;
    if (whole) mean = std::trunc(mean);
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", mean);
    Put(slot, text);
  }
  void Subjective(int slot, const char* name, int group) {
    const auto f = subjectiveFields_.find(name);
    if (f == subjectiveFields_.end()) return;
    // Two look-ups are needed: the first gives the id under which the check is stored, the second
    // gives its value.
    const auto v = subjectiveValues_.find(f->second);
    if (v == subjectiveValues_.end() || v->second.empty()) return;
    const long code = IdNumber(v->second);
    // Code 3 writes "0" and also turns off the flag of its group; code 1 writes "1". Any other
    // code gives an empty text, which Put drops.
    if (code == 3) flags_[group] = false;
    Put(slot, code == 3 ? "0" : code == 1 ? "1" : "");
  }

  // The common section and the first kind's section, in slot order (the bench's certificate is of
  // the first kind).
  void Fill(int variant) {
    slots_.clear();
    Plain(0, "RENDSZAM");
    Substring(1, "GYARTASI_EV", 2, 2, 1);
    Plain(2, "ALVAZSZAM");
    // The engine code wins over the engine number in slot 3. The prepared certificate has just the
    // number, so slot 3 becomes "M123".
    if (const std::string* code = Field("MOTORKOD"); code != nullptr && !code->empty())
      Put(3, *code);
    else
      Plain(3, "MOTORSZAM");
    Plain(4, "JARMUFAJTA");
    // Takes the character at index 22, the last one of a 23-character id, so the id ending in 1
    // gives "1".
    Substring(5, "HAJTOANYAG_ID", 22, 1, 1);
    for (const auto& [slot, name] : std::initializer_list<std::pair<int, const char*>>{{6, "MOTOR_TELJESITMENY"},
                                                                                       {7, "GYARTMANY"},
                                                                                       {8, "TIPUS"},
                                                                                       {9, "KIVITEL"},
                                                                                       {10, "HENGERURTARTALOM"},
                                                                                       {11, "LEGNAGYOBB_OSSZES_TOMEG"}})
      Plain(slot, name);
    Date(12, "ELSO_FORG_HELYEZES", false);
    for (const auto& [slot, name] :
         std::initializer_list<std::pair<int, const char*>>{{13, "KORNYEZETVEDELMI_OSZTALY_KOD"},
                                                            {14, "GYARTO_KOD"},
                                                            {15, "TIPUS_KOD"},
                                                            {16, "KIVITEL_KEVEREKKEPZES_KOD"},
                                                            {17, "KM_ALLAS"}})
      Plain(slot, name);
    if (const std::string* v = Field("HASZNALAT_MODJA_ID")) Put(18, IdNumber(*v) == 1 ? "1" : "0");
    for (const auto& [slot, name] : std::initializer_list<std::pair<int, const char*>>{{19, "TULAJ_JOGI_SZEMELY"},
                                                                                       {20, "TULAJ_IRSZAM"},
                                                                                       {21, "TULAJ_VAROS"},
                                                                                       {22, "TARN_NEV"},
                                                                                       {23, "TARN_CIM_IRSZAM"},
                                                                                       {24, "TARN_CIM_TELEPULES"},
                                                                                       {25, "TARN_CIM_KOZTER"},
                                                                                       {26, "TARN_CIM_HAZSZAM"},
                                                                                       {27, "TARN_KOD"}})
      Plain(slot, name);
    // Splits the name at blanks: "One Two Three" puts "One" in slot 28 and "Two" in slot 29. A
    // single word fills slot 28 alone. With two words the second search finds nothing and the
    // count becomes so large that the rest is taken.
    if (const std::string* v = Field("TANUSITVANYADO_NEV"); v != nullptr && !v->empty()) {
      const size_t blank = v->find(' ');
      Put(28, v->substr(0, blank));
      if (blank != std::string::npos) Put(29, v->substr(blank + 1, v->find(' ', blank + 1) - blank - 1));
    }
    for (const auto& [slot, name] : std::initializer_list<std::pair<int, const char*>>{
             {30, "TANUSITVANYADO_AZON"}, {32, "MUSZER_GYARTO"}, {33, "MUSZER_GYARISZAM"}, {34, "MUSZER_VERZIO"}})
      Plain(slot, name);
    Substring(35, "MUSZER_JOVAHAGYASI_SZAM", 0, 3, 4);
    Plain(36, "MUSZER_CRC");
    Date(37, "MUSZER_HITELESITES_ERVENYES", true);
    Plain(38, "MUSZER_ALKALMAS");
    // Drops the year and the slash: "2008/000124" gives "000124".
    Substring(39, "SORSZAM", 5, std::string::npos, 6);
    Plain(40, "VIZSGALATI_NAPLOSZAM");
    Date(41, "DATUM", true);
    Time(42, "FELULVIZSG_KEZDET");
    Time(43, "MERES_KEZDET");
    Time(44, "FELULVIZSG_VEGE");
    const long kind = IdNumber(kind_);
    // Kinds 1 to 4 keep their number, 5 becomes "6" and everything else "8", also a missing kind,
    // which reads as 0.
    Put(45, kind >= 1 && kind <= 4 ? std::to_string(kind) : kind == 5 ? "6" : "8");
    Plain(46, "LEJART_IGLAP_SORSZAM");
    Plain(47, "IGAZOLOLAP_SZAM");
    if (const std::string* v = Field("PLAKETT_SZIN_ID")) {
      const long colour = IdNumber(*v);
      // A colour other than 1 or 2 gives an empty text and so no slot.
      Put(48, colour == 1 ? "Z" : colour == 2 ? "S" : "");
    }
    Date(49, "ERVENYESSEG_IDO", true);
    Put(50, (kind >= 6 && kind <= 11) || (kind >= 13 && kind <= 16) ? "1" : "0");
    Plain(51, "VIZSGALATI_NAPLOSZAM");
    // A row for each fuel id from 1 to 8 and a column for each variant. Fuel 7 gives "B" for the
    // subjective and normal variants and "P" for gas.
    static constexpr const char* kFuel[8][3] = {{"B", "B", "B"}, {"D", "D", "D"}, {"B", "B", "B"}, {"P", "P", "P"},
                                                {"F", "F", "F"}, {"D", "D", "F"}, {"B", "B", "P"}, {"B", "B", "B"}};
    // The range test must come before the table is indexed with id - 1.
    if (const std::string* v = Field("HAJTOANYAG_ID"); v != nullptr && IdNumber(*v) >= 1 && IdNumber(*v) <= 8)
      Put(52, kFuel[IdNumber(*v) - 1][variant]);
    // The first kind: limits, the means of their pairs, the subjective checks and their summary.
    for (const auto& [slot, name] : std::initializer_list<std::pair<int, const char*>>{
             {56, "MOTORHOMERSEKLET"}, {57, "ALAPELOGYUJTAS_MIN"}, {58, "ALAPELOGYUJTAS_MAX"}})
      Plain(slot, name);
    if (const std::string* v = Field("ALAPELOGYUJTAS_MERESI_MOD_KOD"); v != nullptr && !v->empty())
      Put(59, *v == "1" ? "1" : "0");
    Plain(60, "ZARASSZOG_MIN");
    Plain(61, "ZARASSZOG_MAX");
    Mean(62, "ZARASSZOG_MIN", "ZARASSZOG_MAX", true);
    for (const auto& [slot, name] :
         std::initializer_list<std::pair<int, const char*>>{{63, "ALAPJARATI_FORDULATSZAM_MIN"},
                                                            {64, "ALAPJARATI_FORDULATSZAM_MAX"},
                                                            {65, "ALAPJARATI_CO_MIN"},
                                                            {66, "ALAPJARATI_CO_MAX"}})
      Plain(slot, name);
    Mean(67, "ALAPJARATI_CO_MIN", "ALAPJARATI_CO_MAX", false);
    Plain(69, "ALAPJARATI_CH_MAX");
    Mean(70, "GY_ALAPJARATI_CH_MIN", "ALAPJARATI_CH_MAX", true);
    for (const auto& [slot, name] :
         std::initializer_list<std::pair<int, const char*>>{{71, "EMELT_URESJARATI_FORDULATSZAM_MIN"},
                                                            {72, "EMELT_URESJARATI_FORDULATSZAM_MAX"},
                                                            {73, "EMELT_URESJARATI_CO_MIN"},
                                                            {74, "EMELT_URESJARATI_CO_MAX"}})
      Plain(slot, name);
    Mean(75, "EMELT_URESJARATI_CO_MIN", "EMELT_URESJARATI_CO_MAX", false);
    Plain(76, "ADATBAZIS");
    // Set back for each document, since Subjective only ever turns flags off and a failed check
    // would otherwise carry over into the next one.
    flags_[0] = flags_[1] = flags_[2] = true;
    for (const auto& [slot, name, group] :
         std::initializer_list<std::tuple<int, const char*, int>>{{78, "SZUB_KIPUFOGO_TOMITETTSEG", 2},
                                                                  {79, "SZUB_KIPUFOGO_VISSZAVEZETO", 1},
                                                                  {80, "SZUB_LEGSZURO", 0},
                                                                  {81, "SZUB_SZEKUNDER_LEVEGO_RENDSZER", 1},
                                                                  {82, "SZUB_KARTERGAZ_VISSZAVEZETES", 1},
                                                                  {83, "SZUB_EGYEB_ERZEKELOK", 1},
                                                                  {84, "SZUB_OLAJSZIVARGAS", 2},
                                                                  {85, "SZUB_HUTOVIZ", 2},
                                                                  {86, "SZUB_LEGKONDICIONALO", 2},
                                                                  {87, "SZUB_EGYEB", 2}})
      Subjective(slot, name, group);
    // The two summaries must follow all the checks above. One check with code 3 makes its group
    // "0"; a group whose checks are all missing stays "1".
    Put(90, flags_[1] ? "1" : "0");
    Put(91, flags_[2] ? "1" : "0");
    static constexpr const char* kRemarks[3] = {"MEGJEGYZES", "N_MEGJEGYZES_MUSZERES", "G_MEGJEGYZES_MUSZERES"};
    const std::string* common = Field(kRemarks[0]);
    const std::string* own = Field(kRemarks[variant]);
    // The subjective variant has the common remark alone. The others add their own on a new line,
    // so the normal one reads "Megjegyzes", a line break, "Normal". If either field is missing, no
    // slot is written.
    if (common != nullptr && own != nullptr) Put(101, variant == 0 ? *common : *common + "\r\n" + *own);
  }

  // The message document in the station's code page, then converted to UTF-8 in one pass.
  void Render(long id) {
    // The markup is plain ASCII, which has the same bytes in both encodings, so it can be joined
    // with the values before the conversion.
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>"
        "<measurementMessage xmlns=\"urn:stavelo:xmlexchange\" measurementId=\"" +
        std::to_string(id) + "\" sendMode=\"1\" version=\"1\">";
    for (const auto& [slot, value] : slots_) {
      text += "<slot number=\"" + std::to_string(slot) + "\">";
      for (const char c : value) {
        switch (c) {
          case '&': text += "&amp;"; break;
          case '<': text += "&lt;"; break;
          case '>': text += "&gt;"; break;
          // A parser turns a literal carriage return and line feed into a line feed alone, so the
          // carriage return has to go in as a character reference to survive. Quotes need no
          // escape, as values stand between tags.
          case '\r': text += "&#xD;"; break;
          default: text += c;
        }
      }
      text += "</slot>";
    }
    text += "</measurementMessage>";
    // One WINDOWS-1250 byte becomes at most three bytes of UTF-8, as the euro sign does, so the
    // output cannot run out of room.
    document_.resize(text.size() * 3);
    char* in = text.data();
    size_t inLeft = text.size();
    char* out = document_.data();
    size_t outLeft = document_.size();
    ::iconv(toUtf8_, nullptr, nullptr, nullptr, nullptr);
    ::iconv(toUtf8_, &in, &inLeft, &out, &outLeft);
    // outLeft is the room not used, so this cuts the buffer to the bytes really written.
    document_.resize(document_.size() - outLeft);
  }

  bool Valid() {
    // The count is zeroed so that an earlier document's faults do not condemn this one.
    faults_.count = 0;
    // The last argument, false, leaves the buffer with document_; the parser only reads it.
    xercesc::MemBufInputSource input(reinterpret_cast<const XMLByte*>(document_.data()), document_.size(), "document",
                                     false);
    try {
      reader_->parse(input);
    } catch (...) {
      // A parse that throws counts as an invalid document, so the exception does not reach the
      // benchmark loop.
      return false;
    }
    return faults_.count == 0;
  }

  bool Post(const char* endpoint, const std::string& body, curl_slist* headers) {
    // The write callback appends, so an old reply would stay in front and its 0x00000000 could
    // pass for the new one's.
    answer_.clear();
    ::curl_easy_setopt(curl_, CURLOPT_URL, (url_ + endpoint).c_str());
    ::curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, headers);
    ::curl_easy_setopt(curl_, CURLOPT_POSTFIELDS, body.c_str());
    ::curl_easy_setopt(curl_, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    return ::curl_easy_perform(curl_) == CURLE_OK;
  }

  // "MMDDhhmm_IIIIIIIIII.xml" after the test's start, written aside and renamed over the copy.
  std::string CopyPath(long id) const {
    // The test certificate's id 13 gives "/06111335_0000000013.xml", 24 characters. The buffer
    // also has room for the longest 64-bit id.
    char name[40];
    std::snprintf(name, sizeof name, "/%s%s%s%s_%010ld.xml", start_.substr(5, 2).c_str(), start_.substr(8, 2).c_str(),
                  start_.substr(12, 2).c_str(), start_.substr(15, 2).c_str(), id);
    return folder_ + name;
  }
  bool WriteCopy(long id) {
    const std::string* start = Field("FELULVIZSG_KEZDET");
    // The minutes end at the 17th character, and CopyPath cuts that far without testing the length
    // itself.
    if (start == nullptr || start->size() < 17) return false;
    start_ = *start;
    const std::string path = CopyPath(id), aside = path + ".tmp";
    {
      std::ofstream out(aside, std::ios::binary | std::ios::trunc);
      out.write(document_.data(), static_cast<std::streamsize>(document_.size()));
      if (!out) return false;
    }
    // The stream was closed at the end of the block above. The rename swaps the finished file in
    // as one step, so a reader never meets a half-written copy.
    return std::rename(aside.c_str(), path.c_str()) == 0;
  }

  // Declared first and so destroyed last among the members.
  qeltest::SqliteStation file_;
  std::string url_, folder_;
  sqlite3_stmt* header_[3] = {};
  sqlite3_stmt* blob_ = nullptr;
  xercesc::XMLGrammarPool* pool_ = nullptr;
  xercesc::SAX2XMLReader* reader_ = nullptr;
  Faults faults_;
  iconv_t toUtf8_{};
  CURL* curl_ = nullptr;
  curl_slist* headers_ = nullptr;
  // Kept between messages so that their memory is reused from one to the next.
  std::string answer_, inflated_, document_, start_;
  std::string kind_;
  std::unordered_map<std::string, std::string> fields_, subjectiveFields_, subjectiveValues_;
  std::vector<std::pair<int, std::string>> slots_;
  bool flags_[3] = {true, true, true};
};

// The raw sender's three sends, once checked byte for byte against the sender's local copies.
void BM_RawSender(benchmark::State& state) {
  Sending& sending = TheSending();
  const std::string folder = sending.Dir() + "/raw";
  std::filesystem::create_directories(folder);
  std::unique_ptr<RawSender> raw;
  // The constructor reports its failures by throwing; here they become a skipped benchmark with
  // the reason.
  try {
    raw = std::make_unique<RawSender>(TheStation().Path(), sending.Url(), folder);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  // An untimed round ahead of the loop. TheSending has already sent the three records, so the
  // copies to compare with exist.
  for (long id : {13L, 11L, 12L}) {
    std::string err;
    if (!raw->Send(id, &err)) {
      state.SkipWithError(err.c_str());
      return;
    }
    // Builds the sender's own file name: month, day, hour and minute of the prepared start time,
    // then the id padded to ten digits, as in 06111335_0000000013.xml.
    std::ifstream in(sending.Dir() + "/EMISSZIO/2008/06111335_" + std::string(10 - std::to_string(id).size(), '0') +
                         std::to_string(id) + ".xml",
                     std::ios::binary);
    const std::string posted((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A missing copy reads as empty and is refused, since otherwise two empty texts would count as
    // equal.
    if (posted.empty() || raw->CopyOf(id) != posted) {
      state.SkipWithError(("raw document differs from the sender's: " + std::to_string(id)).c_str());
      return;
    }
  }
  for (auto _ : state) {
    for (long id : {13L, 11L, 12L}) {
      std::string err;
      if (!raw->Send(id, &err)) {
        state.SkipWithError(err.c_str());
        return;
      }
    }
  }
}

// The iterations are set here and not left to the library, because every save uses up a sheet and
// the stock is limited.
BENCHMARK(BM_MoveToBlob)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(300));
BENCHMARK(BM_RawRowsAndBlob)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(300));
BENCHMARK(BM_MoveToBlobWithPosts)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(300));
BENCHMARK(BM_SendRecord)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(100));
BENCHMARK(BM_RawCurlPosts)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(100));
BENCHMARK(BM_RawSender)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(100));

}  // namespace

// The save against the same rows and blob written raw; the sender's ratios are reported only.
int main(int argc, char** argv) {
  // Each entry names a benchmark, the one it is divided by, and a figure, which is 0 for the
  // ratios that are only reported. BM_MoveToBlob appears twice, first measured against the raw
  // writes and then as the base for the save with posts.
  return qeltest::RunWithRatios(argc, argv,
                                {{"BM_MoveToBlob", "BM_RawRowsAndBlob", 3.0},
                                 {"BM_MoveToBlobWithPosts", "BM_MoveToBlob", 0},
                                 {"BM_SendRecord", "BM_RawCurlPosts", 0},
                                 {"BM_SendRecord", "BM_RawSender", 0}});
}
