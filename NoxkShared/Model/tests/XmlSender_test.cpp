// The sender on a fresh station with stored measurements and instrument rows, the real exchange
// library and its service on a free loopback port: binding and states, sending a stored
// measurement, building one variant, registering instruments.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ExchangeService.h"
#include "ServiceList.h"
#include "KindStation.h"
#include "ModelBuilder.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/RdmTable.h"
#include "QelMuszMap.h"
#include "QelMuszMap2Xml.h"
#include "QelTest.h"
#include "RunTool.h"
#include "SenderMeasurement.h"
#include "Win/CodePage.h"
#include "Win/DataFolder.h"
#include "XmlCredential.h"

namespace xmlsender_test {

namespace fs = std::filesystem;
using modeltest::Id;
using Fields = std::map<std::string, std::string>;

// Drives the sender with real parts: measurements stored as blobs, the exchange library and a
// service process. Store writes a measurement with its variant ids, Sender binds the library and
// opens a session, and SendRecord finds the rows by id, builds the message, writes a local copy
// and posts it. The results are read from outside, through the service's lists, its output file,
// the copies and the log. With send mode 2 the instrument is registered first if it has no usable
// credentials, and the session is opened again under its login.
constexpr const char* kKey = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";
// Differs from the first key, so a password sealed under one cannot be opened under the other.
constexpr const char* kOtherKey = "ffeeddccbbaa99887766554433221100ffeeddccbbaa99887766554433221100";
// 2008-06-11 13:35:05 in Budapest (summer time).
constexpr int64_t kJune11 = 1213184105;

using senderfixture::Measurement;

// Owns the station, the map, the clock and the service that a test's senders work on. The senders'
// callbacks point back into this object, so a sender must end before the fixture does; the tests
// keep theirs as locals.
class SenderTest : public ::testing::Test {
protected:
  SenderTest() {
    env.Set("STAVELO_DATA", dir.Dir().c_str());
    win::ResetDataFolder();
    env.Set(xmlcredential::kKeyVariable, kKey);
    env.Set("XMLEXCHANGE_TIMEOUT_MS", "2000");
    env.Set("XMLEXCHANGE_CONNECT_TIMEOUT_MS", "1000");
    // Throws because a fatal gtest assertion cannot be used in a constructor.
    if (map.Init(station.connection) != 0) throw std::runtime_error("map");
    Instrument("00000000000000000000901", "GA-1");
    Instrument("00000000000000000000902", "GA-2");
    Instrument("00000000000000000000903", "DUP");
    // The second row with this serial is intended: a look-up by serial number is then ambiguous,
    // which registration must treat as not found.
    Instrument("00000000000000000000904", "DUP");
    // The placeholder of administrative certificates, fit for them alone.
    kindtest::Add(map.dbNaplo, "MUSZER",
                  {{"MUS_ID", "00000000000000000000905"},
                   {"MUS_GYARISZ", "1111111"},
                   {"MUS_AKTIV", "1"},
                   {"MUS_ALK", "00000001"},
                   {"MUS_HITELERV", "20301231"},
                   {"MUS_KALIB_VEG", "20301231"}});
  }
  ~SenderTest() override { win::ResetDataFolder(); }

  void Instrument(const std::string& id, const std::string& serial) {
    kindtest::Add(map.dbNaplo, "MUSZER", {{"MUS_ID", id}, {"MUS_GYARISZ", serial}});
  }
  // Reads the table row by row and takes the first with this serial. Without a match the map is
  // empty, and asking it for a key gives an empty string.
  std::map<std::string, std::string> InstrumentRow(const std::string& serial) {
    RdmTable t(map.dbNaplo, "MUSZER");
    t.Select("", 5);
    while (t.Fetch())
      if (std::string(t["MUS_GYARISZ"]) == serial)
        return {{"login", std::string(t["MUS_WEB_LOGIN_NAME"])}, {"password", std::string(t["MUS_WEB_LOGIN_PSW"])}};
    return {};
  }

  XmlSenderServices Services() {
    XmlSenderServices s;
    s.databases = [this] { return &map.dbMap; };
    // Message boxes are collected as caption|text instead of being shown, so a test can count and
    // compare them.
    s.notify = [this](const std::string& caption, const std::string& text) { boxes.push_back(caption + "|" + text); };
    s.dataFolder = [this] { return dir.Dir(); };
    // Reads the member at the time of the call, so a test may move the clock before it makes its
    // sender or after.
    s.now = [this] { return clock; };
    s.wait = [this](const std::function<bool()>& ready) {
      while (!ready()) {
        ++waits;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    };
    s.libraryPath = XMLEXCHANGE_TEST_LIBRARY;
    return s;
  }
  void StartService(std::vector<std::string> extra = {}) {
    service = std::make_unique<qeltest::ExchangeService>(XMLEXCHANGE_TEST_SERVICE, dir.Path("service"), extra);
  }
  // A bound sender with a session on the service.
  std::unique_ptr<QelMuszMap2Xml> Sender(const char* base = nullptr) {
    auto sender = std::make_unique<QelMuszMap2Xml>(Services());
    std::string err;
    // EXPECT and not ASSERT, as a fatal assertion needs a function that returns nothing.
    EXPECT_TRUE(sender->BindLibrary(&err)) << err;
    EXPECT_TRUE(sender->InitExchange(service->Url().c_str(), nullptr, nullptr, false, nullptr, true, nullptr, nullptr,
                                     0, nullptr, nullptr, base, &err))
        << err;
    return sender;
  }

  // Two stored measurements apart: the first with a normal remark, plate AAA111 and instrument
  // GA-1, the second without the remark, with plate BBB222 and instrument GA-2, stored under the
  // variant ids given (subjective, normal).
  void StoreTwoApart(long firstSubj, long firstNormal, long secondSubj, long secondNormal) {
    Fields first = Measurement("GA-1", "AAA111");
    first["N_MEGJEGYZES_MUSZERES"] = "ELSOREMARK";
    Fields second = Measurement("GA-2", "BBB222");
    // The field is taken out and not just emptied, so a remark carried over from the first
    // measurement would be noticed.
    second.erase("N_MEGJEGYZES_MUSZERES");
    Store(1, 1, first, firstSubj, firstNormal, 0);
    Store(2, 1, second, secondSubj, secondNormal, 0);
  }

  // Stores the map's dump as a blob and its header row with the variant ids.
  void Store(long xbhId, int kind, const Fields& fields, long subj, long normal, long gas) {
    // Uses a map of its own on the same connection, so the fields being stored do not land in the
    // fixture's map.
    QelMuszMap m;
    ASSERT_EQ(0, m.Init(station.connection));
    modeltest::ModelBuilder b(m);
    b.Kind(Id(kind));
    // Remarks fields get type 8 and the others type 1, told apart by the name alone.
    for (const auto& [k, v] : fields) b.DataField(k, k.find("MEGJEGYZES") != std::string::npos ? 8 : 1, v);
    int address = 0, size = 0;
    std::string err;
    // The blob comes first, as the header row needs the address and size it was stored under.
    ASSERT_EQ(0, m.StoreMapBlob(m, &address, &size, &err)) << err;
    Header(xbhId, address, size, subj, normal, gas);
  }
  // Writes the header row alone. A test can pass an address where no blob was stored; an id of 0
  // means the variant is absent.
  void Header(long xbhId, long address, long size, long subj, long normal, long gas) {
    RdmTable t(map.dbMuszer, "XML_BLOB_HEADER");
    t.ClearRecBuffer();
    t["XBH_ID"] = xbhId;
    t["XBH_BLOB_ADDR"] = address;
    t["XBH_BLOB_SIZE"] = size;
    t["XBH_MERES_AZONOSITO_S"] = subj;
    t["XBH_MERES_AZONOSITO_N"] = normal;
    t["XBH_MERES_AZONOSITO_G"] = gas;
    t.Append();
  }

  std::string Tool(std::vector<std::string> args) {
    std::string out;
    EXPECT_EQ(0, qeltest::RunCapturing(XMLEXCHANGE_TEST_SERVICE, args, out)) << out;
    return out;
  }
  std::vector<std::string> Listed(bool instruments = false) {
    return qeltest::ServiceList(XMLEXCHANGE_TEST_SERVICE, dir.Path("service"), instruments);
  }
  // Requests of a kind the service answered or read ("session", "message", ...).
  int Requests(const std::string& kind) {
    std::ifstream in(dir.Path("service.out"));
    std::string line;
    int n = 0;
    while (std::getline(in, line))
      if (line.find(" " + kind + " ") != std::string::npos) ++n;
    return n;
  }
  std::string Log() const { return dir.Content(QelMuszMap2Xml::kLogFileName); }
  // Every file and folder under the data folder but the service's own.
  std::vector<std::string> Made() {
    std::vector<std::string> made;
    for (const auto& e : fs::recursive_directory_iterator(dir.Dir())) {
      // Cuts off the data folder and the slash behind it, which leaves paths like EMISSZIO/2008.
      const std::string p = e.path().string().substr(dir.Dir().size() + 1);
      if (p.rfind("service", 0) != 0 && p != QelMuszMap2Xml::kLogFileName) made.push_back(p);
    }
    // Directories are listed in no fixed order, so the names are sorted before a test compares
    // them.
    std::sort(made.begin(), made.end());
    return made;
  }

  qeltest::TempDir dir{"xmlsender"};
  qeltest::EnvGuard env;
  kindtest::KindStation station;
  QelMuszMap map;
  int64_t clock = kJune11;
  std::vector<std::string> boxes;
  int waits = 0;
  std::unique_ptr<qeltest::ExchangeService> service;
};

// --- binding and states ---

TEST_F(SenderTest, ANeverBoundSenderAnswersTrueAndCallsNothing) {
  QelMuszMap2Xml sender(Services());
  // Filled beforehand to show that a sender without a library leaves both strings alone.
  std::string err = "elozo", name = "nev";
  EXPECT_TRUE(sender.InitExchange("http://127.0.0.1:1/", nullptr, nullptr, false, nullptr, false, nullptr, nullptr, 0,
                                  nullptr, nullptr, nullptr, &err));
  // No measurement has this id, and the answer is still true: without a binding nothing is looked
  // up.
  EXPECT_TRUE(sender.SendRecord(4711, &name, &err, 2, 0));
  EXPECT_EQ(0, sender.Session());
  EXPECT_EQ("elozo", err);
  EXPECT_EQ("nev", name);
}

TEST_F(SenderTest, AFailedBindingAnswersEverySendWithItsText) {
  fs::create_directories(dir.Path("lib"));
  const std::string partial = XMLEXCHANGE_TEST_PARTIAL_LIBRARY;
  struct Case {
    const char* name;
    std::function<void(XmlSenderServices&)> change;
    std::string text;
  };
  // The relative name has no slash, and dlopen would search the system's library folders for such
  // a name. The binding has to turn it down with the same text as a missing file.
  const std::vector<Case> cases = {
      {"no database source", [](XmlSenderServices& s) { s.databases = [] { return nullptr; }; },
       "Az XML küldéshez nincs megnyitott adatbázis!"},
      {"library missing", [this](XmlSenderServices& s) { s.libraryPath = dir.Path("lib/nincs.so"); },
       "Az XML_Exchange.dll nem tölthető be!"},
      {"a relative library path is not searched", [](XmlSenderServices& s) { s.libraryPath = "libxmlexchange.so"; },
       "Az XML_Exchange.dll nem tölthető be!"},
      {"library without PostUzenet", [partial](XmlSenderServices& s) { s.libraryPath = partial; },
       "Az XML_Exchange.dll-ben nem található PostUzenet funkció!"},
  };
  // A measurement with id 11 exists, so a failing send must have stopped at the binding and not at
  // the look-up.
  Store(1, 1, Measurement(), 0, 11, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    XmlSenderServices services = Services();
    c.change(services);
    QelMuszMap2Xml sender(services);
    std::string err, name;
    EXPECT_FALSE(sender.BindLibrary(&err));
    EXPECT_EQ(c.text, err);
    // Cleared so that the text found after the send was set by the send itself and not left from
    // the binding.
    err.clear();
    EXPECT_FALSE(sender.SendRecord(11, &name, &err, 1, 0));
    EXPECT_EQ(c.text, err);
    EXPECT_TRUE(boxes.empty());
  }
}

TEST_F(SenderTest, ADatabaseErrorWhileBindingShowsTheBox) {
  // A source that answers with no databases in it is a different case from one that answers null:
  // it ends in a database error, which is shown in a box as well as returned.
  DbDescMap empty;
  XmlSenderServices services = Services();
  services.databases = [&empty] { return &empty; };
  QelMuszMap2Xml sender(services);
  std::string err;
  EXPECT_FALSE(sender.BindLibrary(&err));
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ(0u, boxes[0].find("Hiba történt!|"));
  EXPECT_NE(std::string::npos, boxes[0].find("\n-------------------------------------------------\n\nKiegészítő "
                                             "információk:\nHibakód:\t2000\n"))
      << boxes[0];
  EXPECT_FALSE(err.empty());
}

TEST_F(SenderTest, BindingTwiceLoadsTheLibraryOnce) {
  // A copy of the library that is gone after the first binding: the second cannot load it again.
  const std::string copy = dir.Path("libxmlexchange-copy.so");
  fs::copy_file(XMLEXCHANGE_TEST_LIBRARY, copy);
  XmlSenderServices services = Services();
  services.libraryPath = copy;
  QelMuszMap2Xml sender(services);
  std::string err;
  ASSERT_TRUE(sender.BindLibrary(&err)) << err;
  // On Linux a loaded library stays mapped after its file is removed, so only a second load from
  // this path would fail.
  fs::remove(copy);
  EXPECT_TRUE(sender.BindLibrary(&err)) << err;
}

TEST_F(SenderTest, TheSessionOpensOnceAndKeepsItsFirstSettings) {
  StartService();
  QelMuszMap2Xml sender(Services());
  std::string err;
  ASSERT_TRUE(sender.BindLibrary(&err));
  // A URL the library refuses: -1, and the text of its code.
  EXPECT_FALSE(sender.InitExchange("http://meres.example.invalid/", nullptr, nullptr, false, nullptr, false, nullptr,
                                   nullptr, 0, nullptr, nullptr, nullptr, &err));
  EXPECT_EQ(" Érvénytelen URL", err);
  // The refused URL leaves no session behind, so the next call may still open one with other
  // settings.
  EXPECT_EQ(0, sender.Session());
  ASSERT_TRUE(sender.InitExchange(service->Url().c_str(), nullptr, nullptr, false, nullptr, false, nullptr, nullptr, 0,
                                  nullptr, nullptr, "elso", &err))
      << err;
  const int32_t session = sender.Session();
  EXPECT_NE(0, session);
  // The URL refused above now gives true: with a session open the new settings are not used, and
  // neither the session nor the folder changes.
  EXPECT_TRUE(sender.InitExchange("http://meres.example.invalid/", nullptr, nullptr, false, nullptr, false, nullptr,
                                  nullptr, 0, nullptr, nullptr, "masodik", &err));
  EXPECT_EQ(session, sender.Session());
  EXPECT_EQ(dir.Path("elso/"), sender.BaseXmlPath());
}

TEST_F(SenderTest, TheLocalFolderLiesInTheDataFolderUnlessAbsolute) {
  StartService();
  const std::string abs = dir.Path("abs");
  const struct {
    const char* name;
    const char* given;
    std::string stored;
  } cases[] = {
      {"null", nullptr, dir.Path("EMISSZIO/")},
      {"empty", "", dir.Path("EMISSZIO/")},
      {"relative", "masolatok", dir.Path("masolatok/")},
      {"relative with slash", "masolatok/", dir.Path("masolatok/")},
      {"absolute", abs.c_str(), abs + "/"},
      {"ending with a backslash", "win\\", dir.Path("win\\")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto sender = Sender(c.given);
    EXPECT_EQ(c.stored, sender->BaseXmlPath());
  }
  // The folders are made when a copy is written, private to the user.
  Store(1, 1, Measurement(), 0, 12, 0);
  auto sender = Sender("masolatok");
  std::string err, name;
  // Making the sender only works out the path; the send writes the copy and creates the folders on
  // the way.
  ASSERT_TRUE(sender->SendRecord(12, &name, &err, 1, 0)) << err;
  struct stat st {};
  ASSERT_EQ(0, ::stat(dir.Path("masolatok/2008").c_str(), &st));
  // The mask leaves the permission bits alone, without the file type that st_mode also holds.
  EXPECT_EQ(0700u, st.st_mode & 0777);
}

TEST_F(SenderTest, ResultTexts) {
  // The texts begin with a blank because they are put behind a message and a line break, as in "Az
  // adatok átadása nem sikerült!\n XML séma ellenőrzés hiba". Zero and unlisted codes share one
  // text.
  const struct {
    uint32_t code;
    const char* text;
  } cases[] = {
      {0, " Nem definiált hiba!"},
      {0x20000001u, " Általános hiba"},
      {0x20000003u, " Sikertelen bejelntkezés a szerveren"},
      {0x200001F6u, " Érvénytelen SESSION ID"},
      {0x20000205u, " A regisztrációs paraméterknél túl kevés helyet foglaltak le"},
      {0x20000206u, " Nem definiált hiba!"},
      {0x200001F4u, " Nem definiált hiba!"},
  };
  for (const auto& c : cases) {
    // The text must be replaced, not extended.
    std::string text = "elozo";
    QelMuszMap2Xml::GetResultText(&text, c.code);
    EXPECT_EQ(c.text, text) << std::hex << c.code;
  }
}

TEST_F(SenderTest, TheEndOfTheSenderEndsItsSession) {
  StartService();
  Store(1, 1, Measurement(), 0, 12, 0);
  {
    auto sender = Sender();
    std::string err, name;
    ASSERT_TRUE(sender->SendRecord(12, &name, &err, 1, 0)) << err;
    // No logout is sent while the sender lives; the closing brace ends it, and the count after the
    // block must be one.
    EXPECT_EQ(0, Requests("logout"));
  }
  EXPECT_EQ(1, Requests("logout"));
}

// --- sending a stored measurement ---

TEST_F(SenderTest, AnIdOnlyInTheNormalFieldPostsOneMessageOfTheNormalVariant) {
  StartService();
  Store(1, 1, Measurement(), 0, 12, 0);
  // A second measurement under another id, in the gas field, which this send must leave alone.
  Store(2, 1, Measurement(), 0, 0, 13);
  auto sender = Sender();
  std::string err, name;
  ASSERT_TRUE(sender->SendRecord(12, &name, &err, 1, 0)) << err;
  // The name is month, day, hour and minute of the start time, then the id padded to ten digits.
  EXPECT_EQ("06111335_0000000012.xml", name);
  const auto listed = Listed();
  ASSERT_EQ(1u, listed.size());
  EXPECT_NE(std::string::npos, listed[0].find("\t1\t12\t")) << listed[0];
  const std::string copy = Tool({"show", dir.Path("EMISSZIO/2008/06111335_0000000012.xml")});
  // The tool prints line breaks as visible escapes, so the search is for backslash characters.
  EXPECT_NE(std::string::npos, copy.find("MREMARK\\r\\n\\r\\nNREMARK")) << copy;
  EXPECT_EQ(std::string::npos, copy.find("GREMARK"));
  EXPECT_EQ(QelMuszMap2Xml::HeaderEntry("06111335_0000000012.xml"), Log());
}

TEST_F(SenderTest, WhatCannotBeReadIsNotFound) {
  StartService();
  // The header row points at an address where no blob was stored. Id 99 has no row at all, and
  // both must end in the same answer.
  Header(1, 999999, 50, 0, 21, 0);
  auto sender = Sender();
  const long ids[] = {99, 21};
  for (long id : ids) {
    SCOPED_TRACE(id);
    // Both sends fail before a file name is made, so the old name must survive.
    std::string err, name = "elozo";
    EXPECT_FALSE(sender->SendRecord(id, &name, &err, 1, 0));
    EXPECT_EQ("A mérés adatai nem találhatóak!", err);
    EXPECT_EQ("elozo", name);
  }
  EXPECT_TRUE(Listed().empty());
}

TEST_F(SenderTest, ARefusedNormalVariantKeepsTheSubjectiveOnePosted) {
  StartService();
  // The normal remarks carry a control byte the library refuses before sending.
  Fields fields = Measurement();
  fields["N_MEGJEGYZES_MUSZERES"] = "N\x01";
  // One id in both fields makes a single send post two messages, the subjective one first. The
  // control byte stands in the normal remarks alone, so the first message passes before the second
  // is refused.
  Store(1, 1, fields, 31, 31, 0);
  auto sender = Sender();
  std::string err, name;
  EXPECT_FALSE(sender->SendRecord(31, &name, &err, 1, 0));
  EXPECT_EQ("Az adatok átadása nem sikerült!\n XML séma ellenőrzés hiba", err);
  EXPECT_EQ(1u, Listed().size()) << "the subjective message stays with the service";
}

TEST_F(SenderTest, EachRecordOfASendStartsFromAnEmptyMap) {
  StartService();
  // Two stored measurements behind one id: the second lacks the first one's normal remark and
  // has a plate and an instrument of its own.
  StoreTwoApart(71, 0, 0, 71);
  auto sender = Sender();
  std::string err, name;
  ASSERT_TRUE(sender->SendRecord(71, &name, &err, 1, 0)) << win1250::ToUtf8(err);
  const auto listed = Listed();
  ASSERT_EQ(2u, listed.size());
  std::string normal;
  // Variant and id stand next to each other in a listed line; 1 marks the normal variant, here
  // that of the second measurement.
  for (const std::string& line : listed)
    if (line.find("\t1\t71\t") != std::string::npos) normal = line;
  EXPECT_NE(std::string::npos, normal.find("\tBBB222\tGA-2")) << normal;
  // Both measurements share the id and the start time and so the file name. The copy left on disk
  // is that of the second, written last.
  const std::string copy = Tool({"show", dir.Path("EMISSZIO/2008/" + name)});
  EXPECT_NE(std::string::npos, copy.find("\tGA-2\n")) << copy;
  EXPECT_EQ(std::string::npos, copy.find("ELSOREMARK")) << copy;
  EXPECT_EQ(std::string::npos, copy.find("AAA111")) << copy;
}

// The sender keeps its map from record to record: each record's message holds only what that
// record stored, whatever the record before held.
TEST_F(SenderTest, EachRecordAfterAnotherStartsFromAnEmptyMap) {
  StartService();
  StoreTwoApart(0, 71, 0, 72);
  auto sender = Sender();
  std::string err, firstName, secondName;
  ASSERT_TRUE(sender->SendRecord(71, &firstName, &err, 1, 0)) << win1250::ToUtf8(err);
  ASSERT_TRUE(sender->SendRecord(72, &secondName, &err, 1, 0)) << win1250::ToUtf8(err);
  ASSERT_NE(firstName, secondName);
  const std::string copy = Tool({"show", dir.Path("EMISSZIO/2008/" + secondName)});
  EXPECT_NE(std::string::npos, copy.find("\tGA-2\n")) << copy;
  EXPECT_EQ(std::string::npos, copy.find("ELSOREMARK")) << copy;
  EXPECT_EQ(std::string::npos, copy.find("AAA111")) << copy;
  // And the first again, after the second: its own remark and plate.
  ASSERT_TRUE(sender->SendRecord(71, &firstName, &err, 1, 0)) << win1250::ToUtf8(err);
  // The copy is written anew under the same name, so this reads the result of the third send.
  const std::string again = Tool({"show", dir.Path("EMISSZIO/2008/" + firstName)});
  EXPECT_NE(std::string::npos, again.find("ELSOREMARK")) << again;
  EXPECT_EQ(std::string::npos, again.find("BBB222")) << again;
}

// --- building one variant ---

TEST_F(SenderTest, AnAdministrativeKindTakesThePlaceholderAndTheClock) {
  StartService();
  // No serial number and, below, no start time: the sender has to supply the instrument from the
  // placeholder row and the time from its clock.
  Fields fields = Measurement("");
  fields.erase("FELULVIZSG_KEZDET");
  // The instrument fields an administrative kind holds, filled from the placeholder's row.
  for (const char* f :
       {"MUSZER_GYARTO_VERZIO", "MUSZER_CRC", "MUSZER_ALKALMAS", "MUSZER_JOVAHAGYASI_SZAM", "MUSZER_KFF_ENGEDELYSZAM",
        "MUSZER_HITELESITES_ERVENYES", "MUSZER_HITELESITES_NEV", "MUSZER_HITELESITES_CIM", "MUSZER_HITELESITES_VEGEZTE",
        "MUSZER_PONTOSSAG_NEV", "MUSZER_PONTOSSAG_CIM", "MUSZER_PONTOSSAG_VEGEZTE", "MUSZER_PONTOSSAG_ERVENYES"})
    fields[f] = "";
  // Kind 6 is the lowest of the administrative kinds.
  Store(1, 6, fields, 0, 41, 0);
  clock = kJune11 + 86400 * 30 + 60;  // 11 July, 13:36
  auto sender = Sender();
  std::string err, name;
  ASSERT_TRUE(sender->SendRecord(41, &name, &err, 1, 0)) << win1250::ToUtf8(err);
  EXPECT_EQ("07111336_0000000041.xml", name);
  const auto listed = Listed();
  ASSERT_EQ(1u, listed.size());
  // The line must end with the placeholder's serial: a tab and seven characters are the last 8.
  EXPECT_EQ(listed[0].size() - 8, listed[0].rfind("\t1111111")) << listed[0];
}

TEST_F(SenderTest, TheStartTimeMustBeNumbersInRange) {
  StartService();
  // The parts are read as numbers and not by position, so "2008.6.11." still gives 06. The year
  // becomes a folder name, which is why text with slashes or dots in its place has to be refused.
  const struct {
    const char* name;
    const char* start;
    const char* made;  // the year folder and file, or null
  } cases[] = {
      {"two-digit parts", "2008.06.11. 13:35:05", "2008/06111335_0000000051.xml"},
      {"one-digit month", "2008.6.11. 13:35:05", "2008/06111335_0000000051.xml"},
      {"no start time", "", nullptr},
      {"a path as year", "2008/x", nullptr},
      {"dots", "..", nullptr},
      {"parent folders", "../...06.11. 13:35:05", nullptr},
      {"letters", "abcd.ef.gh. ij:kl:mn", nullptr},
      {"hour 25", "2008.06.11. 25:35:05", nullptr},
      {"month 13", "2008.13.11. 13:35:05", nullptr},
      {"five-digit year", "20008.06.11. 13:35:05", nullptr},
  };
  long xbh = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the copies of the case before, so that Made lists what this case created.
    fs::remove_all(dir.Path("EMISSZIO"));
    Fields fields = Measurement();
    fields["FELULVIZSG_KEZDET"] = c.start;
    map.Clear();
    // All cases use id 51. The earlier header row has to go, or the send would find the old
    // measurement as well.
    kindtest::Remove(map.dbMuszer, "XML_BLOB_HEADER", "XBH_MERES_AZONOSITO_N", {{"XBH_MERES_AZONOSITO_N", "51"}});
    Store(xbh++, 1, fields, 0, 51, 0);
    auto sender = Sender();
    std::string err, name;
    const bool sent = sender->SendRecord(51, &name, &err, 1, 0);
    EXPECT_EQ(c.made != nullptr, sent) << err;
    if (c.made != nullptr) {
      EXPECT_EQ((std::vector<std::string>{"EMISSZIO", "EMISSZIO/2008", std::string("EMISSZIO/") + c.made}), Made());
    } else {
      EXPECT_EQ("A mérés kezdete nem állapítható meg!", err);
      // A refused start time is noticed before a folder is created, so not even the base folder
      // exists.
      EXPECT_TRUE(Made().empty());
    }
  }
}

TEST_F(SenderTest, WithoutASessionThePostReopensOneFromTheStoredSettings) {
  StartService();
  Store(1, 1, Measurement(), 0, 12, 0);
  // The first opening fails; the stored settings open the next.
  static int failures = 0;
  static XmlExchangeFn_InitLibrary* real = nullptr;
  void* lib = ::dlopen(XMLEXCHANGE_TEST_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(nullptr, lib);
  XmlExchangeFunctions fns;
  real = reinterpret_cast<XmlExchangeFn_InitLibrary*>(::dlsym(lib, "InitLibrary"));
  fns.InitLibrary = [](uint32_t w, const char* u, const char* l, const char* p, uint8_t ls, const char* lp, uint8_t lan,
                       const char* d, const char* pa, int32_t pp, const char* pu, const char* pw) {
    // The first calls fail as often as the counter says, and later ones go through to the real
    // function. The counter runs on below zero, which changes nothing.
    if (failures-- > 0) return -1;
    return real(w, u, l, p, ls, lp, lan, d, pa, pp, pu, pw);
  };
  fns.DestroyLibrary = reinterpret_cast<XmlExchangeFn_DestroyLibrary*>(::dlsym(lib, "DestroyLibrary"));
  fns.PostUzenet = reinterpret_cast<XmlExchangeFn_PostUzenet*>(::dlsym(lib, "PostUzenet"));
  fns.Regisztracio = reinterpret_cast<XmlExchangeFn_Regisztracio*>(::dlsym(lib, "Regisztracio"));
  fns.LastError = reinterpret_cast<XmlExchangeFn_XmlExchangeLastError*>(::dlsym(lib, "XmlExchangeLastError"));
  // With one failure InitExchange uses it up, and the reopening during the send succeeds. With two
  // the reopening fails as well, and the send reports that there is no connection.
  for (int failing : {1, 2}) {
    SCOPED_TRACE(failing);
    QelMuszMap2Xml sender(Services());
    std::string err, name;
    ASSERT_TRUE(sender.BindLibrary(&err));
    // Comes after the binding, so that these functions replace the ones it loaded.
    sender.SetFunctions(fns);
    failures = failing;
    EXPECT_FALSE(sender.InitExchange(service->Url().c_str(), nullptr, nullptr, false, nullptr, false, nullptr, nullptr,
                                     0, nullptr, nullptr, nullptr, &err));
    EXPECT_EQ(0, sender.Session());
    err.clear();
    const bool sent = sender.SendRecord(12, &name, &err, 1, 0);
    EXPECT_EQ("06111335_0000000012.xml", name) << "named before the session is looked at";
    if (failing == 1) {
      EXPECT_TRUE(sent) << err;
      EXPECT_NE(0, sender.Session());
    } else {
      EXPECT_FALSE(sent);
      EXPECT_EQ("A kapcsolat nincs inicializálva!", err);
    }
  }
  ::dlclose(lib);
}

TEST_F(SenderTest, TheHeaderIsLoggedBeforeTheFillAndAFailedFillPostsNothing) {
  StartService();
  Fields missing = Measurement();
  missing.erase("G_MEGJEGYZES_MUSZERES");
  Store(1, 1, missing, 0, 12, 0);
  Fields broken = Measurement();
  // Seven characters are too short for the day cut from position 8, so the fill throws and the
  // send turns that into its own error text.
  broken["DATUM"] = "2008.06";
  Store(2, 1, broken, 0, 13, 0);
  auto sender = Sender();
  std::string err, name;
  // A missing remarks field costs the message its remarks and a log line, but the send itself
  // succeeds.
  ASSERT_TRUE(sender->SendRecord(12, &name, &err, 1, 0)) << err;
  EXPECT_EQ(QelMuszMap2Xml::HeaderEntry("06111335_0000000012.xml") +
                QelMuszMap2Xml::MissingFieldEntry("G_MEGJEGYZES_MUSZERES"),
            Log());
  EXPECT_FALSE(sender->SendRecord(13, &name, &err, 1, 0));
  EXPECT_EQ("Az XML adatok nem másolhatóak át!", err);
  EXPECT_EQ(1u, Listed().size());
}

// --- registration ---

TEST_F(SenderTest, SendModeOneNeverRegisters) {
  StartService();
  Store(1, 1, Measurement(), 0, 12, 0);
  auto sender = Sender();
  // The fourth argument is the send mode: 1 posts without looking at registration, 2 registers the
  // instrument where needed.
  std::string err, name;
  ASSERT_TRUE(sender->SendRecord(12, &name, &err, 1, 0)) << err;
  EXPECT_TRUE(Listed(true).empty());
  EXPECT_EQ("", InstrumentRow("GA-1")["login"]);
}

TEST_F(SenderTest, RegistrationStoresTheCredentialsSealedAndReopensTheSession) {
  StartService();
  Store(1, 1, Measurement(), 0, 12, 0);
  Fields second = Measurement();
  second["TARN_NEV"] = "";
  Store(2, 1, second, 0, 13, 0);
  auto sender = Sender();
  std::string err, name;
  ASSERT_TRUE(sender->SendRecord(12, &name, &err, 2, 0)) << err;
  auto row = InstrumentRow("GA-1");
  const auto instruments = Listed(true);
  ASSERT_EQ(1u, instruments.size());
  EXPECT_NE(std::string::npos, instruments[0].find("Proba Allomas\t123\tGyor\tFo utca\t12\t")) << instruments[0];
  EXPECT_NE(std::string::npos, instruments[0].find(row["login"])) << "the login is stored as issued";
  // The stored password starts with a version mark and is sealed, whereas the login beside it is
  // kept as the service issued it.
  EXPECT_EQ(0u, row["password"].rfind("v1:", 0));
  std::string password;
  ASSERT_TRUE(xmlcredential::Open(row["password"], xmlcredential::InstallationKey(), &password));
  EXPECT_EQ(40u, password.size());
  EXPECT_EQ(std::string::npos, row["password"].find(password));
  // The answers do not stay in the record.
  for (size_t i = 124; i < QelMuszMap2Xml::kRegistrationSize; ++i) ASSERT_EQ(0, sender->Registration()[i]) << i;
  // A second message of the same instrument opens no session of its own.
  const int sessions = Requests("session");
  ASSERT_TRUE(sender->SendRecord(12, &name, &err, 2, 0)) << err;
  EXPECT_EQ(sessions, Requests("session"));
  EXPECT_EQ(2u, Listed().size());
}

TEST_F(SenderTest, TwoInstrumentsAlternatingReopenTheSessionAtEachChange) {
  StartService();
  Store(1, 1, Measurement("GA-1"), 0, 12, 0);
  Store(2, 1, Measurement("GA-2"), 0, 13, 0);
  std::string err, name;
  {
    auto sender = Sender();
    ASSERT_TRUE(sender->SendRecord(12, &name, &err, 2, 0)) << err;
    ASSERT_TRUE(sender->SendRecord(13, &name, &err, 2, 0)) << err;
  }
  // A later run finds both registered.
  auto sender = Sender();
  // Taken after Sender has opened its first session. That one belongs to neither instrument, so
  // even the first send below opens another, and four sends make four more.
  int sessions = Requests("session");
  for (long id : {12L, 13L, 12L, 13L}) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(sender->SendRecord(id, &name, &err, 2, 0)) << err;
    EXPECT_EQ(++sessions, Requests("session"));
  }
  EXPECT_EQ(2u, Listed(true).size());
  // Two messages from the first run and four from the loop.
  EXPECT_EQ(6u, Listed().size());
}

TEST_F(SenderTest, TheRegistrationRecordIsEmptiedBeforeEachRegistration) {
  StartService();
  Store(1, 1, Measurement("GA-1"), 0, 12, 0);
  Fields second = Measurement("GA-2");
  // Without the field nothing overwrites the name in the registration record, so a name left from
  // the first instrument would be registered for the second too.
  second.erase("TARN_NEV");
  Store(2, 1, second, 0, 13, 0);
  auto sender = Sender();
  std::string err, name;
  ASSERT_TRUE(sender->SendRecord(12, &name, &err, 2, 0)) << err;
  ASSERT_TRUE(sender->SendRecord(13, &name, &err, 2, 0)) << err;
  const auto instruments = Listed(true);
  ASSERT_EQ(2u, instruments.size());
  int withName = 0;
  // Counts the lines that begin with the station's name; of the two instruments only the first may
  // have it.
  for (const std::string& line : instruments) withName += line.rfind("Proba Allomas\t", 0) == 0 ? 1 : 0;
  EXPECT_EQ(1, withName) << instruments[0] << "\n" << instruments[1];
}

TEST_F(SenderTest, RegistrationFailures) {
  StartService({"--refuse", "registration=0x200001FA"});
  Store(1, 1, Measurement("GA-1"), 0, 12, 0);
  Store(2, 1, Measurement("DUP"), 0, 13, 0);
  Store(3, 1, Measurement("NINCS"), 0, 14, 0);
  auto sender = Sender();
  // Id 12 has one instrument row and is refused by the service, whose text follows with its
  // leading blank. Id 13 matches two rows and id 14 none, and both end locally as not found.
  const struct {
    long id;
    const char* text;
  } cases[] = {
      {12, "A műszer nem regisztrálható a távoli kiszolgálón!\n Sikertelen regisztráció"},
      {13, "A műszer nem regisztrálható a távoli kiszolgálón!\nA műszer adatai nem találhatóak!"},
      {14, "A műszer nem regisztrálható a távoli kiszolgálón!\nA műszer adatai nem találhatóak!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    std::string err, name;
    EXPECT_FALSE(sender->SendRecord(c.id, &name, &err, 2, 0));
    EXPECT_EQ(c.text, err);
  }
  // A refused registration must leave the row as it was, so that a later send tries again and does
  // not take it for registered.
  EXPECT_EQ("", InstrumentRow("GA-1")["login"]);
  EXPECT_EQ("", InstrumentRow("GA-1")["password"]);
  EXPECT_TRUE(Listed().empty());
}

TEST_F(SenderTest, APasswordThatCannotBeOpenedRegistersTheInstrumentAgain) {
  StartService();
  Store(1, 1, Measurement(), 0, 12, 0);
  std::string err, name;
  {
    auto sender = Sender();
    ASSERT_TRUE(sender->SendRecord(12, &name, &err, 2, 0)) << err;
  }
  const std::string first = InstrumentRow("GA-1")["login"];
  // The stored password was sealed under the first key. With this one it cannot be opened, which
  // the next send must treat like an instrument without credentials.
  env.Set(xmlcredential::kKeyVariable, kOtherKey);
  auto sender = Sender();
  ASSERT_TRUE(sender->SendRecord(12, &name, &err, 2, 0)) << err;
  const std::string second = InstrumentRow("GA-1")["login"];
  // A different login shows that the service registered the instrument anew; the password stored
  // with it opens under the new key.
  EXPECT_NE(first, second);
  std::string password;
  EXPECT_TRUE(xmlcredential::Open(InstrumentRow("GA-1")["password"], xmlcredential::InstallationKey(), &password));
}

}  // namespace xmlsender_test
