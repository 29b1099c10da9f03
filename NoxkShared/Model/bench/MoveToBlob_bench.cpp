// Speed of saving a measured certificate end to end (a proof-sheet issue of an A4 certificate:
// 40 data fields, two subjective checks, eight measurement types of five cells) through the
// model, against the same number of row writes and one blob write in one transaction straight
// through SQLite, the blob being the same dump compressed by zlib at the level the store uses.
// The rows one save writes are counted from the station file before and after.
// With the measurement sender: the clerk's wait for the same save when its three messages are
// loaded, filled and handed to the post thread, against the save alone; and posting the three
// messages to the receiving service on loopback against three raw libcurl POSTs of the same
// documents.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchRatios.h"
#include "BenchStation.h"
#include "ExchangeService.h"
#include "ModelBuilder.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/FncLoader.h"
#include "QelCliStl/RdmTable.h"
#include "QelMuszMap.h"
#include "QelMuszMap2Xml.h"
#include "Win/DataFolder.h"

namespace {

using modeltest::Id;

constexpr int kSheets = 3000;
constexpr int kTypes = 8;
constexpr int kCells = 5;

// Every row of every table of a station file, one line each (the library's lock tables apart).
std::set<std::string> Lines(const std::string& file) {
  std::set<std::string> lines;
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  std::vector<std::string> tables;
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='table'", -1, &st, nullptr);
  while (sqlite3_step(st) == SQLITE_ROW) {
    const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    if (name != "qeldb_lock" && name != "qeldb_owner" && name.rfind("sqlite_", 0) != 0) tables.push_back(name);
  }
  sqlite3_finalize(st);
  for (const std::string& t : tables) {
    const std::string sql = "SELECT * FROM \"" + t + "\"";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) continue;
    while (sqlite3_step(st) == SQLITE_ROW) {
      std::string line = t + ":";
      for (int c = 0; c < sqlite3_column_count(st); ++c) {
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

class Station : public qeltest::BenchStation {
public:
  Station()
      : BenchStation("/tmp/qelsavebench", FncLoader::kLibraryVariable, MODEL_BENCH_LIBRARY, MODEL_BENCH_CREATE_TOOL, "31415926") {
    std::vector<std::string> seeds;
    for (const char* seed : {"NOXKALAP.kind.seed", "NOXKNAPLO.kind.seed", "NOXKMUSZER.kind.seed", "NOXKALAP.save.seed",
                             "NOXKNAPLO.save.seed", "NOXKRAKT.save.seed"})
      seeds.push_back(std::string(MODEL_SEED_DIR) + "/" + seed);
    Seed(seeds);
    const FncLoader& lib = FncLoader::Instance();
    if (lib.pfCreateDbHandler(&connection_) != 0) throw std::runtime_error("connection");
    const std::vector<uint8_t> block = LoginBlock();
    if (lib.pfInitUserEx(connection_, block.data()) != 0) throw std::runtime_error("login");
    if (map_.Init(connection_) != 0) throw std::runtime_error("init");
    Stock();
    Build();
  }

  // One proof-sheet issue of the prepared certificate with the next sheet on hand.
  int Save(std::string* err) {
    if (next_ >= kSheets) {
      *err = "out of sheets";
      return -1;
    }
    static_cast<ModelMap&>(map_) = prepared_;
    std::map<std::string, std::string> p = {
        {"CSAK_MERES", "0"},   {"GJ_ID", Id(21)},   {"UGYINTEZO_ID", Id(11)}, {"PLAKETT_SZIN_ID", Id(1)},
        {"PLASZ_ID", Id(1)},   {"TAN_ID", "T1"},    {"IGAZOLOLAPSZAM", Sheet(next_++)}};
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
    char text[16];
    std::snprintf(text, sizeof text, "B%05d", n);
    return text;
  }
  // Sheets and plaques for every save, the certificate row the saves complete.
  void Stock() {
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
    leiro["KEL_ID"] = "PX";
    leiro["CIK_ID"] = Id(3);
    leiro["RAK_ID"] = Id(4);
    leiro["KEL_EGYAZON"] = "0";
    leiro["KEL_MENNYI"] = static_cast<long>(kSheets);
    leiro.Append();
    RdmTable level(map_.dbRakt, "KESZLET");
    for (const auto& [key, article] : std::vector<std::pair<const char*, int>>{{"KS1", 1}, {"KS3", 3}}) {
      level["KESZ_ID"] = key;
      if (level.Find("KESZ_ID")) {
        level["KESZ_MENNYISEG"] = static_cast<double>(kSheets + 100);
        level.Update(true);
      }
      (void)article;
    }
    RdmTable tan(map_.dbNaplo, "TANUSITVANY");
    tan.ClearRecBuffer();
    tan["TAN_ID"] = "T1";
    tan["TAN_RENDSZAM"] = "ABC123";
    tan.Append();
    map_.EndTransaction(true);
  }
  // An A4 certificate of kind 1: data fields, subjective checks, eight types of group 1.
  void Build() {
    map_.Clear();
    modeltest::ModelBuilder b(map_);
    b.Kind(Id(1));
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
    int cell = 0;
    for (int t = 0; t < kTypes; ++t) {
      const std::string key = std::to_string(t + 1) + "_1";
      b.MeasureType(key, t + 1, 1);
      for (int c = 0; c < kCells; ++c, ++cell)
        b.Cell(key, Id(500 + cell), c + 1, c + 1, 1, "F_" + std::to_string(cell));
    }
    prepared_ = map_;
  }

  int32_t connection_ = 0;
  QelMuszMap map_;
  ModelMap prepared_;
  int next_ = 0;
};

Station& TheStation() {
  static Station station;
  return station;
}

// Rows written by one save, counted once: what the raw side writes as well.
size_t RowsPerSave() {
  static size_t rows = [] {
    Station& station = TheStation();
    const std::set<std::string> before = Lines(station.Path());
    std::string err;
    if (station.Save(&err) != 0) throw std::runtime_error("save: " + err);
    const std::set<std::string> after = Lines(station.Path());
    size_t changed = 0;
    for (const std::string& line : after) changed += before.count(line) == 0 ? 1 : 0;
    return changed;
  }();
  return rows;
}

void BM_MoveToBlob(benchmark::State& state) {
  Station& station = TheStation();
  const size_t rows = RowsPerSave();
  for (auto _ : state) {
    std::string err;
    if (station.Save(&err) != 0) {
      state.SkipWithError(err.c_str());
      break;
    }
  }
  state.counters["rows"] = static_cast<double>(rows);
}

void BM_RawRowsAndBlob(benchmark::State& state) {
  Station& station = TheStation();
  const size_t rows = RowsPerSave();
  const std::string file = station.Dir() + "/raw.db";
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  sqlite3_exec(db,
               "PRAGMA journal_mode=WAL; CREATE TABLE IF NOT EXISTS r (id INTEGER PRIMARY KEY, a TEXT, b TEXT, c TEXT,"
               " d REAL, e INTEGER); CREATE TABLE IF NOT EXISTS blob (id INTEGER PRIMARY KEY, data BLOB)",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* row = nullptr;
  sqlite3_stmt* blob = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO r (a, b, c, d, e) VALUES (?1, ?2, ?3, ?4, ?5)", -1, &row, nullptr);
  sqlite3_prepare_v2(db, "INSERT INTO blob (data) VALUES (?1)", -1, &blob, nullptr);
  const std::string dump = station.DumpBytes();
  std::vector<Bytef> packed(::compressBound(static_cast<uLong>(dump.size())));
  const std::string id = Id(123456);
  for (auto _ : state) {
    // File blobs are stored compressed at level 9: the raw side does the same work.
    uLongf packedSize = static_cast<uLongf>(packed.size());
    if (::compress2(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(dump.data()),
                    static_cast<uLong>(dump.size()), 9) != Z_OK) {
      state.SkipWithError("compress2");
      break;
    }
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (size_t i = 0; i < rows; ++i) {
      sqlite3_reset(row);
      sqlite3_bind_text(row, 1, id.c_str(), -1, SQLITE_STATIC);
      sqlite3_bind_text(row, 2, id.c_str(), -1, SQLITE_STATIC);
      sqlite3_bind_text(row, 3, "B00001", -1, SQLITE_STATIC);
      sqlite3_bind_double(row, 4, 1.0);
      sqlite3_bind_int64(row, 5, static_cast<sqlite3_int64>(i));
      sqlite3_step(row);
    }
    sqlite3_reset(blob);
    sqlite3_bind_blob(blob, 1, packed.data(), static_cast<int>(packedSize), SQLITE_STATIC);
    sqlite3_step(blob);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
  state.counters["rows"] = static_cast<double>(rows);
  sqlite3_finalize(row);
  sqlite3_finalize(blob);
  sqlite3_close(db);
}

// The receiving service on loopback and a sender bound to the station; the data folder holds
// the sender's log and the local copies.
class Sending {
public:
  Sending() : folder_(Folder()) {
    ::setenv("STAVELO_DATA", folder_.c_str(), 1);
    win::ResetDataFolder();
    service_ = std::make_unique<qeltest::ExchangeService>(MODEL_BENCH_XML_SERVICE, folder_ + "/service");
    XmlSenderServices s;
    Station& station = TheStation();
    s.databases = [&station] { return &station.Databases(); };
    s.dataFolder = [this] { return folder_; };
    s.libraryPath = MODEL_BENCH_XML_LIBRARY;
    sender_ = std::make_unique<QelMuszMap2Xml>(s);
    std::string err;
    if (!sender_->BindLibrary(&err) ||
        !sender_->InitExchange(service_->Url().c_str(), nullptr, nullptr, false, nullptr, true, nullptr, nullptr, 0,
                               nullptr, nullptr, nullptr, &err))
      throw std::runtime_error("sender: " + err);
    // Whichever of the sender's benchmarks runs first, or alone: a stored save to send, and the
    // local copies of its three documents for the raw posts.
    RowsPerSave();
    for (long id : {13L, 11L, 12L}) {
      std::string name;
      if (!sender_->SendRecord(id, &name, &err, 1, 0)) throw std::runtime_error("send: " + err);
    }
  }
  // The folder goes with the run, after the sender and the service that write into it.
  ~Sending() {
    sender_.reset();
    service_.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  QelMuszMap2Xml& Sender() { return *sender_; }
  std::string Url() const { return service_->Url(); }
  const std::string& Dir() const { return folder_; }

private:
  static std::string Folder() {
    char templ[] = "/tmp/qelsendbench.XXXXXX";
    if (::mkdtemp(templ) == nullptr) throw std::runtime_error("mkdtemp");
    return templ;
  }
  std::string folder_;
  std::unique_ptr<qeltest::ExchangeService> service_;
  std::unique_ptr<QelMuszMap2Xml> sender_;
};

Sending& TheSending() {
  static Sending sending;
  return sending;
}

// The save with the sender in place: what the clerk waits for, the posts left running.
void BM_MoveToBlobWithPosts(benchmark::State& state) {
  Station& station = TheStation();
  Sending& sending = TheSending();
  QelMuszMap2Xml::SetCurrent(&sending.Sender());
  for (auto _ : state) {
    std::string err;
    if (station.Save(&err) != 0) {
      state.SkipWithError(err.c_str());
      break;
    }
    state.PauseTiming();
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
  for (const auto& e : std::filesystem::directory_iterator(sending.Dir() + "/EMISSZIO/2008", ec)) {
    std::ifstream in(e.path(), std::ios::binary);
    documents.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (documents.size() == 3) break;
  }
  if (documents.size() != 3) {
    state.SkipWithError("no local copies");
    return;
  }
  CURL* curl = ::curl_easy_init();
  std::string answer;
  const auto post = [&](const std::string& endpoint, const std::string& body, curl_slist* headers) {
    answer.clear();
    ::curl_easy_setopt(curl, CURLOPT_URL, (sending.Url() + endpoint).c_str());
    ::curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    ::curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
    ::curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    ::curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t count, void* out) {
      static_cast<std::string*>(out)->append(data, size * count);
      return size * count;
    });
    ::curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
    return ::curl_easy_perform(curl) == CURLE_OK;
  };
  curl_slist* plain = ::curl_slist_append(nullptr, "Content-Type: application/xml; charset=UTF-8");
  post("session", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><session xmlns=\"urn:stavelo:xmlexchange\" version=\"1\"/>",
       plain);
  const size_t at = answer.find("session=\"");
  if (at == std::string::npos) {
    state.SkipWithError(("no session: " + answer).c_str());
    return;
  }
  const std::string token = answer.substr(at + 9, 32);
  curl_slist* headers = ::curl_slist_append(::curl_slist_append(nullptr, "Content-Type: application/xml; charset=UTF-8"),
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

BENCHMARK(BM_MoveToBlob)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(300));
BENCHMARK(BM_RawRowsAndBlob)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(300));
BENCHMARK(BM_MoveToBlobWithPosts)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(300));
BENCHMARK(BM_SendRecord)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(100));
BENCHMARK(BM_RawCurlPosts)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(100));

}  // namespace

// The save against the same rows and blob written raw; the sender's ratios are reported only.
int main(int argc, char** argv) {
  return qeltest::RunWithRatios(argc, argv,
                                {{"BM_MoveToBlob", "BM_RawRowsAndBlob", 3.0},
                                 {"BM_MoveToBlobWithPosts", "BM_MoveToBlob", 0},
                                 {"BM_SendRecord", "BM_RawCurlPosts", 0}});
}
