// libxmlexchange.so loaded as the sender loads it, against xmlexchange-service started on a free
// loopback port: sessions, messages and their local copies, refusals before and after the
// network, threads cutting off a hung post, registration, the service's codes and the traffic log.
#include <arpa/inet.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Exchange.h"
#include "ExchangeService.h"
#include "QelTest.h"
#include "RunTool.h"
#include "Win/CodePage.h"
#include "XmlExchangeApi/XmlExchangeApi.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Lib {
  XmlExchangeFn_InitLibrary* init;
  XmlExchangeFn_DestroyLibrary* destroy;
  XmlExchangeFn_PostUzenet* post;
  XmlExchangeFn_Regisztracio* registration;
  XmlExchangeFn_XmlExchangeLastError* lastError;
};

const Lib& X() {
  static const Lib lib = [] {
    void* h = dlopen(XMLEXCHANGE_TEST_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (h == nullptr) throw std::runtime_error(dlerror());
    auto bind = [&](const char* name) {
      void* p = dlsym(h, name);
      if (p == nullptr) throw std::runtime_error(name);
      return p;
    };
    return Lib{reinterpret_cast<XmlExchangeFn_InitLibrary*>(bind("InitLibrary")),
               reinterpret_cast<XmlExchangeFn_DestroyLibrary*>(bind("DestroyLibrary")),
               reinterpret_cast<XmlExchangeFn_PostUzenet*>(bind("PostUzenet")),
               reinterpret_cast<XmlExchangeFn_Regisztracio*>(bind("Regisztracio")),
               reinterpret_cast<XmlExchangeFn_XmlExchangeLastError*>(bind("XmlExchangeLastError"))};
  }();
  return lib;
}

// The service as a child that dies with the test program.
class ServiceProcess : public qeltest::ExchangeService {
public:
  explicit ServiceProcess(const std::string& data, std::vector<std::string> extra = {})
      : ExchangeService(XMLEXCHANGE_TEST_SERVICE, data, std::move(extra)) {}
};

// A loopback port that refuses connections while this lives: bound, never listening.
class ClosedPort {
public:
  ClosedPort() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &size);
    port_ = ntohs(a.sin_port);
  }
  ~ClosedPort() { ::close(fd_); }
  int Port() const { return port_; }

private:
  int fd_ = -1;
  int port_ = 0;
};

// A proxy that keeps what reaches it: every connection's bytes up to the end of its head, each
// answered 403 and closed.
class FakeProxy {
public:
  FakeProxy() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 8);
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &size);
    port_ = ntohs(a.sin_port);
    server_ = std::thread([this] { Serve(); });
  }
  ~FakeProxy() {
    stop_ = true;
    server_.join();
    ::close(fd_);
  }
  int Port() const { return port_; }
  std::string Received() {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
  }
  int Connections() {
    std::lock_guard<std::mutex> lock(mutex_);
    return connections_;
  }

private:
  void Serve() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (c < 0) continue;
      std::string head;
      char buffer[4096];
      for (;;) {
        pollfd q{c, POLLIN, 0};
        if (::poll(&q, 1, 2000) <= 0) break;
        const ssize_t n = ::read(c, buffer, sizeof buffer);
        if (n <= 0) break;
        head.append(buffer, static_cast<size_t>(n));
        if (head.find("\r\n\r\n") != std::string::npos) break;
      }
      {
        // Noted before the answer: the client's call may return, and the test read this, as soon
        // as the answer arrives.
        std::lock_guard<std::mutex> lock(mutex_);
        received_ += head;
        ++connections_;
      }
      const char reply[] = "HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
      if (::write(c, reply, sizeof reply - 1) < 0) {
        // The client went away already.
      }
      ::close(c);
    }
  }
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::string received_;
  int connections_ = 0;
  std::thread server_;
};

struct Slots {
  std::vector<std::string> text = std::vector<std::string>(XMLEXCHANGE_SLOT_COUNT);
  std::vector<const char*> table;
  const char* const* Table() {
    table.clear();
    for (const std::string& t : text) table.push_back(t.c_str());
    return table.data();
  }
};

struct Registration {
  std::vector<std::string> fields;
  char login[261] = {};
  char password[261] = {};
  XmlExchangeRegistration block{};
  explicit Registration(const std::string& serial)
      : fields{"Próba Állomás", "1234", "Győr", "Fő utca", "12", "Mérőgép Kft.", "2.1", serial} {
    block = {fields[0].c_str(), fields[1].c_str(), fields[2].c_str(),
             fields[3].c_str(), fields[4].c_str(), fields[5].c_str(),
             fields[6].c_str(), fields[7].c_str(), login,
             sizeof login,      password,          sizeof password};
  }
};

int32_t Init(const std::string& url, const char* login = nullptr, const char* password = nullptr, uint8_t logSwitch = 0,
             const char* logPath = nullptr, const char* proxy = nullptr, int32_t proxyPort = 0,
             const char* proxyUser = nullptr, const char* proxyPassword = nullptr) {
  return X().init(0, url.c_str(), login, password, logSwitch, logPath, 1, nullptr, proxy, proxyPort, proxyUser,
                  proxyPassword);
}

std::string LocalName(const std::string& folder, unsigned long long id) {
  char name[32];
  std::snprintf(name, sizeof name, "/06111335_%010llu.xml", id);
  return folder + name;
}

std::vector<std::string> Received(const std::string& data) {
  std::vector<std::string> files;
  if (fs::exists(data + "/messages"))
    for (const auto& e : fs::directory_iterator(data + "/messages")) files.push_back(e.path().string());
  return files;
}

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// "show"'s escapes undone, and its UTF-8 back to the system's bytes.
std::string Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 == s.size()) {
      out.push_back(s[i]);
      continue;
    }
    const char c = s[++i];
    out.push_back(c == 'r' ? '\r' : c == 'n' ? '\n' : c == 't' ? '\t' : c);
  }
  return win1250::FromUtf8(out);
}

class XmlExchangeTest : public ::testing::Test {
protected:
  void SetUp() override { env_.Set("XMLEXCHANGE_TIMEOUT_MS", "10000"); }
  qeltest::TempDir dir_{"xmlexchange"};
  std::string data_ = dir_.Path("service");
  std::string copies_ = dir_.Path("copies");
  qeltest::EnvGuard env_;
  void MakeCopies() { fs::create_directories(copies_); }
};

TEST_F(XmlExchangeTest, InitLibraryChecksItsSettingsWithoutNetworkWork) {
  const std::string logs = dir_.Path("logs");
  fs::create_directories(logs);
  struct Row {
    const char* name;
    const char* url;
    uint8_t logSwitch;
    const char* logPath;
    uint32_t code;  // 0: a session
  } rows[] = {
      {"https to any host", "https://meres.example.invalid/fogado", 0, nullptr, 0},
      {"http to 127.0.0.1", "http://127.0.0.1:1/", 0, nullptr, 0},
      {"http to localhost", "http://localhost/x/", 0, nullptr, 0},
      {"http to ::1", "http://[::1]:8080/", 0, nullptr, 0},
      {"http to another host", "http://meres.example.invalid/", 0, nullptr, XMLEXCHANGE_INVALID_URL},
      {"http to another address", "http://10.0.0.1/", 0, nullptr, XMLEXCHANGE_INVALID_URL},
      {"ftp", "ftp://127.0.0.1/", 0, nullptr, XMLEXCHANGE_INVALID_URL},
      {"ftp: alone", "ftp:", 0, nullptr, XMLEXCHANGE_INVALID_URL},
      {"empty URL", "", 0, nullptr, XMLEXCHANGE_INVALID_URL},
      {"null URL", nullptr, 0, nullptr, XMLEXCHANGE_INVALID_URL},
      {"log in an existing absolute folder", "http://127.0.0.1/", 1, logs.c_str(), 0},
      {"log folder missing", "http://127.0.0.1/", 1, "/nonexistent/xmlexchange", XMLEXCHANGE_INVALID_LOG_FILE},
      {"log folder relative", "http://127.0.0.1/", 1, "logs", XMLEXCHANGE_INVALID_LOG_FILE},
      {"log folder null", "http://127.0.0.1/", 1, nullptr, XMLEXCHANGE_INVALID_LOG_FILE},
      {"log folder ignored without the switch", "http://127.0.0.1/", 0, "relative", 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const int32_t session =
        X().init(0, r.url, nullptr, nullptr, r.logSwitch, r.logPath, 0, nullptr, nullptr, 0, nullptr, nullptr);
    if (r.code == 0) {
      EXPECT_GT(session, 0);
    } else {
      EXPECT_EQ(-1, session);
      EXPECT_EQ(r.code, X().lastError());
    }
  }
}

TEST_F(XmlExchangeTest, SessionsAreIndependentAndASuccessKeepsTheLastError) {
  ServiceProcess service(data_);
  MakeCopies();
  const int32_t a = Init(service.Url());
  const int32_t b = Init(service.Url());
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  EXPECT_NE(a, b);
  EXPECT_EQ(-1, Init("gopher://x/"));
  X().destroy(a);
  Slots slots;
  slots.text[0] = "ABC-123";
  EXPECT_TRUE(X().post(b, slots.Table(), 1, LocalName(copies_, 1).c_str()));
  EXPECT_EQ(XMLEXCHANGE_INVALID_URL, X().lastError());
  EXPECT_FALSE(X().post(a, slots.Table(), 1, LocalName(copies_, 2).c_str()));
  EXPECT_EQ(XMLEXCHANGE_INVALID_SESSION, X().lastError());
}

TEST_F(XmlExchangeTest, EverySlotArrivesAndTheLocalCopyIsWhatTheServiceKept) {
  ServiceProcess service(data_);
  MakeCopies();
  Slots slots;
  for (int i = 0; i < XMLEXCHANGE_SLOT_COUNT; ++i) slots.text[i] = "mező " + std::to_string(i);
  slots.text[0] = "ÁRVÍZTŰRŐ-TÜKÖRFÚRÓGÉP";
  slots.text[7] = "árvíztűrő tükörfúrógép őŐűŰ";
  slots.text[101] = std::string(1000, 'x');
  slots.text[153] = "első sor\r\nmásodik sor\r\n\tbeljebb \\ < & > \" '";
  slots.text[204] = "  szóközök  ";
  const int32_t session = Init(service.Url());
  const std::string local = LocalName(copies_, 4711);
  ASSERT_TRUE(X().post(session, slots.Table(), 1, local.c_str())) << std::hex << X().lastError();
  const std::vector<std::string> received = Received(data_);
  ASSERT_EQ(1u, received.size());
  EXPECT_EQ(Read(received[0]), Read(local));
  EXPECT_TRUE(qeltest::IsPrivateFile(local));
  EXPECT_TRUE(qeltest::IsPrivateFile(received[0]));
  std::string out;
  ASSERT_EQ(0, qeltest::RunCapturing(XMLEXCHANGE_TEST_SERVICE, {"show", local}, out)) << out;
  std::istringstream lines(out);
  std::string line;
  int n = 0;
  while (std::getline(lines, line)) {
    const size_t tab = line.find('\t');
    ASSERT_NE(std::string::npos, tab) << line;
    const int slot = std::stoi(line.substr(0, tab));
    EXPECT_EQ(slots.text[slot], Unescape(line.substr(tab + 1))) << "slot " << slot;
    ++n;
  }
  EXPECT_EQ(XMLEXCHANGE_SLOT_COUNT, n);
  ASSERT_EQ(0, qeltest::RunCapturing(XMLEXCHANGE_TEST_SERVICE, {"list", data_}, out)) << out;
  EXPECT_NE(std::string::npos, out.find(win1250::ToUtf8("\t1\t4711\tmező 45\t" + slots.text[0] + "\tmező 33"))) << out;
}

TEST_F(XmlExchangeTest, ARepeatedMessageIsKeptTwiceAndItsCopyReplacedByRename) {
  ServiceProcess service(data_);
  MakeCopies();
  Slots slots;
  slots.text[0] = "AAA-111";
  const int32_t session = Init(service.Url());
  const std::string local = LocalName(copies_, 5);
  ASSERT_TRUE(X().post(session, slots.Table(), 1, local.c_str()));
  const std::string elsewhere = dir_.Make("elsewhere", "keep");
  fs::remove(local);
  fs::create_symlink(elsewhere, local);
  ASSERT_TRUE(X().post(session, slots.Table(), 1, local.c_str()));
  EXPECT_EQ(2u, Received(data_).size());
  EXPECT_EQ("keep", Read(elsewhere));
  EXPECT_TRUE(qeltest::IsPrivateFile(local));
}

TEST_F(XmlExchangeTest, RefusedMessagesLeaveNothingBehind) {
  ServiceProcess service(data_);
  MakeCopies();
  const int32_t session = Init(service.Url());
  Slots good;
  good.text[0] = "ABC-123";
  struct Row {
    const char* name;
    int32_t session;
    std::string path;
    int badSlot;
    std::string badText;
    uint32_t code;
  } rows[] = {
      {"relative path", session, "copies/06111335_0000000001.xml", -1, "", XMLEXCHANGE_INVALID_LOCAL_FILE},
      {"path with ..", session, copies_ + "/../copies/06111335_0000000001.xml", -1, "", XMLEXCHANGE_INVALID_LOCAL_FILE},
      {"missing folder", session, copies_ + "/2008/06111335_0000000001.xml", -1, "", XMLEXCHANGE_INVALID_LOCAL_FILE},
      {"short name", session, copies_ + "/0611133_0000000001.xml", -1, "", XMLEXCHANGE_INVALID_LOCAL_FILE},
      {"other suffix", session, copies_ + "/06111335_0000000001.txt", -1, "", XMLEXCHANGE_INVALID_LOCAL_FILE},
      {"identifier 0", session, LocalName(copies_, 0), -1, "", XMLEXCHANGE_INVALID_MEASUREMENT_ID},
      {"unknown session", session + 1000, LocalName(copies_, 1), -1, "", XMLEXCHANGE_INVALID_SESSION},
      {"control byte", session, LocalName(copies_, 1), 12,
       "a\x01"
       "b",
       XMLEXCHANGE_SCHEMA_ERROR},
      {"escape byte", session, LocalName(copies_, 1), 351, "\x1b", XMLEXCHANGE_SCHEMA_ERROR},
      {"byte without a character", session, LocalName(copies_, 1), 3, "\x98", XMLEXCHANGE_SCHEMA_ERROR},
      {"1001 characters", session, LocalName(copies_, 1), 101, std::string(1001, 'y'), XMLEXCHANGE_SCHEMA_ERROR},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Slots slots = good;
    if (r.badSlot >= 0) slots.text[r.badSlot] = r.badText;
    EXPECT_FALSE(X().post(r.session, slots.Table(), 1, r.path.c_str()));
    EXPECT_EQ(r.code, X().lastError());
    EXPECT_TRUE(Received(data_).empty());
    EXPECT_TRUE(fs::is_empty(copies_));
  }
}

TEST_F(XmlExchangeTest, PostBeforeAnyInitLibraryIsRefused) {
  // A copy of its own, in a new link-map namespace: no earlier test of this process initialised it.
  void* h = dlmopen(LM_ID_NEWLM, XMLEXCHANGE_TEST_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(nullptr, h) << dlerror();
  auto post = reinterpret_cast<XmlExchangeFn_PostUzenet*>(dlsym(h, "PostUzenet"));
  auto registration = reinterpret_cast<XmlExchangeFn_Regisztracio*>(dlsym(h, "Regisztracio"));
  auto destroy = reinterpret_cast<XmlExchangeFn_DestroyLibrary*>(dlsym(h, "DestroyLibrary"));
  auto lastError = reinterpret_cast<XmlExchangeFn_XmlExchangeLastError*>(dlsym(h, "XmlExchangeLastError"));
  Slots slots;
  MakeCopies();
  EXPECT_FALSE(post(1, slots.Table(), 1, LocalName(copies_, 1).c_str()));
  EXPECT_EQ(XMLEXCHANGE_NOT_INITIALISED, lastError());
  Registration r("123");
  EXPECT_FALSE(registration(1, &r.block));
  EXPECT_EQ(XMLEXCHANGE_NOT_INITIALISED, lastError());
  destroy(1);
  EXPECT_EQ(XMLEXCHANGE_NOT_INITIALISED, lastError());
  // Unloaded with the test: at the process's exit the copy's libraries would read an environment
  // that later tests have grown (and so moved) since.
  EXPECT_EQ(0, dlclose(h)) << dlerror();
}

TEST_F(XmlExchangeTest, AServiceThatCannotBeReachedAnswersConnectFailure) {
  ServiceProcess service(data_);
  MakeCopies();
  ClosedPort closed;
  Slots slots;
  slots.text[0] = "ABC-123";
  struct Row {
    const char* name;
    int32_t session;
  } rows[] = {
      {"service down", Init("http://127.0.0.1:" + std::to_string(closed.Port()) + "/")},
      {"TLS to a plain service", Init("https://127.0.0.1:" + std::to_string(service.Port()) + "/")},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const auto start = Clock::now();
    EXPECT_FALSE(X().post(r.session, slots.Table(), 1, LocalName(copies_, 1).c_str()));
    EXPECT_EQ(XMLEXCHANGE_CONNECT_FAILED, X().lastError());
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
    EXPECT_TRUE(Received(data_).empty());
    EXPECT_TRUE(fs::is_empty(copies_));
  }
}

// Only https leaves the machine, so only an https service elsewhere goes through the proxy, as
// a tunnel: the proxy reads its CONNECT line with its own credentials and never the web login,
// the password or the message. A service on this machine is reached directly whatever is set.
TEST_F(XmlExchangeTest, TheProxyCarriesOnlyATunnelToAnHttpsServiceElsewhere) {
  ServiceProcess service(data_);
  MakeCopies();
  FakeProxy proxy;
  Registration r("GY-78");
  const int32_t anonymous = Init(service.Url(), nullptr, nullptr, 0, nullptr, "127.0.0.1", proxy.Port());
  ASSERT_TRUE(X().registration(anonymous, &r.block));
  Slots slots;
  slots.text[0] = "ABC-124";
  const std::string localhost = "http://localhost:" + std::to_string(service.Port()) + "/";
  for (const std::string& url : {service.Url(), localhost}) {
    SCOPED_TRACE(url);
    const int32_t own =
        Init(url, r.login, r.password, 0, nullptr, "127.0.0.1", proxy.Port(), "proxyfelhasznalo", "proxyjelszo-789");
    EXPECT_TRUE(X().post(own, slots.Table(), 1, LocalName(copies_, 1).c_str())) << X().lastError();
  }
  EXPECT_EQ(2u, Received(data_).size());
  EXPECT_EQ(0, proxy.Connections()) << proxy.Received();

  const int32_t elsewhere = Init("https://szolgaltatas.example/", r.login, r.password, 0, nullptr, "127.0.0.1",
                                 proxy.Port(), "proxyfelhasznalo", "proxyjelszo-789");
  EXPECT_FALSE(X().post(elsewhere, slots.Table(), 2, LocalName(copies_, 2).c_str()));
  const std::string seen = proxy.Received();
  EXPECT_EQ(0u, seen.rfind("CONNECT szolgaltatas.example:443 ", 0)) << seen;
  EXPECT_NE(std::string::npos, seen.find("Proxy-Authorization: Basic")) << seen;
  for (const std::string& secret : {std::string(r.login), std::string(r.password), std::string("ABC-124")})
    EXPECT_EQ(std::string::npos, seen.find(secret)) << secret << "\n" << seen;
}

// This machine is decided on the address a spelling stands for: every spelling of a loopback
// address, the names below "localhost" and the names the hosts file gives loopback addresses only
// are never proxied, and plain http may reach them. A name the hosts file does not hold, or gives
// another address as well, goes through the proxy like any other host.
TEST_F(XmlExchangeTest, EverySpellingOfThisMachineIsReachedDirectlyAndNoOtherIs) {
  const std::string hosts = dir_.Path("hosts");
  std::ofstream(hosts) << "# a station's own names\n127.0.0.1\tlocalhost\n127.0.0.1 allomas-gep Allomas.Helyi\n"
                          "::1 ip6-gep\n127.0.0.1 vegyes\n10.20.30.40 vegyes\n10.20.30.41 masik-gep\n";
  env_.Set("XMLEXCHANGE_HOSTS_FILE", hosts.c_str());
  env_.Set("XMLEXCHANGE_CONNECT_TIMEOUT_MS", "2000");
  ServiceProcess service(data_);
  MakeCopies();
  FakeProxy proxy;
  const std::string port = std::to_string(service.Port());
  // `reaches`: plain http gets to the service, which listens on 127.0.0.1 only.
  const struct {
    const char* host;
    bool local, reaches;
  } rows[] = {
      {"127.0.0.1", true, true},
      {"localhost.", true, true},
      {"LocalHost", true, true},
      {"127.0.0.1.", true, true},
      {"127.1", true, true},
      {"2130706433", true, true},
      {"0x7f000001", true, true},
      {"127.255.3.9", true, false},
      {"[::1]", true, false},
      {"[0:0:0:0:0:0:0:1]", true, false},
      {"[::ffff:127.0.0.1]", true, false},
      {"[::ffff:7f00:2]", true, false},
      {"sub.localhost", true, true},
      {"allomas-gep", true, true},
      {"allomas.helyi.", true, true},
      {"ip6-gep", true, false},
      {"vegyes", false, false},
      {"masik-gep", false, false},
      {"127.example", false, false},
      {"localhost.example", false, false},
      {"[::ffff:10.0.0.1]", false, false},
      {"[::2]", false, false},
      {"128.0.0.1", false, false},
      {"szolgaltatas.example", false, false},
  };
  Slots slots;
  slots.text[0] = "ABC-125";
  int id = 0;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.host);
    const std::string at = std::string(r.host) + ":" + port + "/";
    // Plain http: only to this machine, and there straight to the service where it listens.
    const int32_t plain = Init("http://" + at);
    EXPECT_EQ(r.local, plain > 0) << std::hex << X().lastError();
    if (plain > 0 && r.reaches) {
      EXPECT_TRUE(X().post(plain, slots.Table(), 1, LocalName(copies_, ++id).c_str())) << std::hex << X().lastError();
    }
    // https with a proxy set: the proxy sees a tunnel only to a host elsewhere.
    const int before = proxy.Connections();
    const int32_t secure = Init("https://" + at, nullptr, nullptr, 0, nullptr, "127.0.0.1", proxy.Port());
    ASSERT_GT(secure, 0);
    EXPECT_FALSE(X().post(secure, slots.Table(), 1, LocalName(copies_, ++id).c_str()));
    EXPECT_EQ(r.local ? 0 : 1, proxy.Connections() - before) << proxy.Received();
  }
}

TEST_F(XmlExchangeTest, DestroyLibraryFromAnotherThreadCutsOffAHungPost) {
  ServiceProcess service(data_, {"--hang", "message:1"});
  MakeCopies();
  const int32_t session = Init(service.Url());
  Slots slots;
  slots.text[0] = "ABC-123";
  uint8_t result = 1;
  uint32_t code = 0;
  Clock::time_point returned;
  std::thread poster([&] {
    result = X().post(session, slots.Table(), 1, LocalName(copies_, 1).c_str());
    code = X().lastError();
    returned = Clock::now();
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const auto cut = Clock::now();
  X().destroy(session);
  poster.join();
  EXPECT_EQ(0, result);
  EXPECT_EQ(XMLEXCHANGE_SEND_ERROR, code);
  EXPECT_LT(returned - cut, std::chrono::seconds(1));
  EXPECT_TRUE(fs::is_empty(copies_));
  EXPECT_FALSE(X().post(session, slots.Table(), 1, LocalName(copies_, 1).c_str()));
  EXPECT_EQ(XMLEXCHANGE_INVALID_SESSION, X().lastError());
}

TEST_F(XmlExchangeTest, ThreadsPostOnTwoSessionsAtOnceAndKeepTheirOwnLastError) {
  ServiceProcess service(data_);
  MakeCopies();
  const int32_t a = Init(service.Url());
  const int32_t b = Init(service.Url());
  std::vector<std::thread> threads;
  const uint32_t before = X().lastError();
  bool ok[2] = {false, false};
  uint32_t codes[2] = {0, 0};
  for (int t = 0; t < 2; ++t)
    threads.emplace_back([&, t] {
      Slots slots;
      slots.text[0] = "SZÁL-" + std::to_string(t);
      ok[t] = true;
      for (int i = 1; i <= 5; ++i)
        ok[t] = ok[t] && X().post(t == 0 ? a : b, slots.Table(), 1, LocalName(copies_, t * 100 + i).c_str());
      // Each thread's own refusal.
      X().post(t == 0 ? a : b, slots.Table(), 1, t == 0 ? "relative.xml" : LocalName(copies_, 0).c_str());
      codes[t] = X().lastError();
    });
  for (std::thread& t : threads) t.join();
  EXPECT_TRUE(ok[0]);
  EXPECT_TRUE(ok[1]);
  EXPECT_EQ(10u, Received(data_).size());
  EXPECT_EQ(XMLEXCHANGE_INVALID_LOCAL_FILE, codes[0]);
  EXPECT_EQ(XMLEXCHANGE_INVALID_MEASUREMENT_ID, codes[1]);
  EXPECT_EQ(before, X().lastError());
}

TEST_F(XmlExchangeTest, RegistrationIssuesCredentialsThatOpenTheInstrumentsSession) {
  ServiceProcess service(data_);
  MakeCopies();
  const int32_t anonymous = Init(service.Url());
  Registration first("GY-1001");
  ASSERT_TRUE(X().registration(anonymous, &first.block)) << std::hex << X().lastError();
  const std::string login = first.login, password = first.password;
  EXPECT_FALSE(login.empty());
  EXPECT_FALSE(password.empty());
  EXPECT_LE(login.size(), 64u);
  EXPECT_LE(password.size(), 64u);
  Registration second("GY-2002");
  const int32_t other = Init(service.Url());
  ASSERT_TRUE(X().registration(other, &second.block));

  Slots slots;
  slots.text[0] = "ABC-123";
  slots.text[33] = "GY-1001";
  // The registering session sends as its instrument.
  EXPECT_TRUE(X().post(anonymous, slots.Table(), 2, LocalName(copies_, 1).c_str())) << std::hex << X().lastError();
  const int32_t own = Init(service.Url(), login.c_str(), password.c_str());
  EXPECT_TRUE(X().post(own, slots.Table(), 2, LocalName(copies_, 2).c_str())) << std::hex << X().lastError();
  EXPECT_FALSE(X().post(other, slots.Table(), 2, LocalName(copies_, 3).c_str()));
  EXPECT_EQ(XMLEXCHANGE_INVALID_USER, X().lastError());
  const int32_t fresh = Init(service.Url());
  EXPECT_FALSE(X().post(fresh, slots.Table(), 2, LocalName(copies_, 4).c_str()));
  EXPECT_EQ(XMLEXCHANGE_INVALID_USER, X().lastError());
  EXPECT_TRUE(X().post(fresh, slots.Table(), 1, LocalName(copies_, 5).c_str()));

  const int32_t wrong = Init(service.Url(), login.c_str(), "nem ez a jelszó");
  EXPECT_FALSE(X().post(wrong, slots.Table(), 1, LocalName(copies_, 6).c_str()));
  EXPECT_EQ(XMLEXCHANGE_LOGIN_REFUSED, X().lastError());

  // A new registration replaces the instrument's credentials.
  Registration again("GY-1001");
  ASSERT_TRUE(X().registration(fresh, &again.block));
  const int32_t stale = Init(service.Url(), login.c_str(), password.c_str());
  EXPECT_FALSE(X().post(stale, slots.Table(), 1, LocalName(copies_, 7).c_str()));
  EXPECT_EQ(XMLEXCHANGE_LOGIN_REFUSED, X().lastError());

  std::string out;
  ASSERT_EQ(0, qeltest::RunCapturing(XMLEXCHANGE_TEST_SERVICE, {"list", data_, "--instruments"}, out));
  EXPECT_NE(std::string::npos,
            out.find(win1250::ToUtf8("Próba Állomás\t1234\tGyőr\tFő utca\t12\tMérőgép Kft.\t2.1\tGY-1001\t")))
      << out;
  EXPECT_EQ(std::string::npos, out.find(password));
  EXPECT_EQ(std::string::npos, out.find(again.password));
}

TEST_F(XmlExchangeTest, RegistrationRefusesSmallBuffersBeforeAnyNetworkWork) {
  ServiceProcess service(data_);
  const int32_t session = Init(service.Url());
  Registration r("GY-1");
  r.block.loginCapacity = 64;
  EXPECT_FALSE(X().registration(session, &r.block));
  EXPECT_EQ(XMLEXCHANGE_REGISTRATION_BUFFER, X().lastError());
  Registration n("GY-1");
  n.block.password = nullptr;
  EXPECT_FALSE(X().registration(session, &n.block));
  EXPECT_EQ(XMLEXCHANGE_REGISTRATION_BUFFER, X().lastError());
  EXPECT_EQ("", Read(data_ + "/service.log"));
  EXPECT_EQ(0, r.login[0]);
}

TEST_F(XmlExchangeTest, EveryCodeTheServiceGivesReachesTheCaller) {
  MakeCopies();
  const uint32_t codes[] = {XMLEXCHANGE_LOGIN_REFUSED,       XMLEXCHANGE_SERVER_PROCESSING,
                            XMLEXCHANGE_INVALID_SESSION,     XMLEXCHANGE_INVALID_USER,
                            XMLEXCHANGE_INVALID_XML,         XMLEXCHANGE_INVALID_XML_FORMAT,
                            XMLEXCHANGE_REGISTRATION_FAILED, XMLEXCHANGE_BAD_VERSION};
  const char* kinds[] = {"session", "message", "registration"};
  int n = 0;
  for (uint32_t code : codes)
    for (const char* kind : kinds) {
      char rule[64];
      std::snprintf(rule, sizeof rule, "%s=0x%08X:1", kind, code);
      SCOPED_TRACE(rule);
      ServiceProcess service(data_ + std::to_string(n++), {"--refuse", rule});
      const int32_t session = Init(service.Url());
      Slots slots;
      slots.text[0] = "ABC-123";
      Registration r("GY-9");
      const bool registering = std::strcmp(kind, "registration") == 0;
      EXPECT_FALSE(registering ? X().registration(session, &r.block)
                               : X().post(session, slots.Table(), 1, LocalName(copies_, 1).c_str()));
      EXPECT_EQ(code, X().lastError());
      EXPECT_EQ(0, r.login[0]);
      EXPECT_TRUE(fs::is_empty(copies_));
      // The rule is spent; the success leaves the code as it was.
      EXPECT_TRUE(registering ? X().registration(session, &r.block)
                              : X().post(session, slots.Table(), 1, LocalName(copies_, 1).c_str()));
      EXPECT_EQ(code, X().lastError());
      fs::remove_all(copies_);
      fs::create_directories(copies_);
    }
}

// A service holding all the connections it may (one here, that sends nothing) answers another
// busy at once, which the caller gets as the exchange broken off; once it is free, the call
// goes through.
TEST_F(XmlExchangeTest, ABusyServiceIsAnExchangeBrokenOff) {
  MakeCopies();
  ServiceProcess service(data_, {"--connections", "1"});
  const int32_t session = Init(service.Url());
  Slots slots;
  slots.text[0] = "ABC-123";
  const int held = service.Connect();
  ASSERT_GE(held, 0);
  const auto asked = Clock::now();
  EXPECT_FALSE(X().post(session, slots.Table(), 1, LocalName(copies_, 1).c_str()));
  EXPECT_EQ(XMLEXCHANGE_SEND_ERROR, X().lastError());
  EXPECT_LT(Clock::now() - asked, std::chrono::seconds(5)) << "at once, not after a time-out";
  ::close(held);
  // The service frees the slot once its reader has seen the close, a moment after it: until then
  // it may still answer busy.
  bool sent = false;
  for (const auto freed = Clock::now(); !sent && Clock::now() - freed < std::chrono::seconds(10);) {
    sent = X().post(session, slots.Table(), 1, LocalName(copies_, 1).c_str());
    if (!sent) {
      ASSERT_EQ(XMLEXCHANGE_SEND_ERROR, X().lastError());
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  EXPECT_TRUE(sent) << std::hex << X().lastError();
}

TEST_F(XmlExchangeTest, ARuleCanStartAfterTheFirstRequestsOfItsKind) {
  MakeCopies();
  ServiceProcess service(data_, {"--refuse", "message=0x200001F9:1@2"});
  const int32_t session = Init(service.Url());
  Slots slots;
  slots.text[0] = "ABC-123";
  const bool expected[] = {true, true, false, true};
  for (int n = 0; n < 4; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(expected[n], X().post(session, slots.Table(), 1, LocalName(copies_, n + 1).c_str()));
  }
  EXPECT_EQ(XMLEXCHANGE_INVALID_XML_FORMAT, X().lastError()) << "a later success leaves the code";
}

TEST_F(XmlExchangeTest, TheTrafficLogHoldsNoCredentials) {
  ServiceProcess service(data_);
  MakeCopies();
  const std::string logs = dir_.Path("logs");
  fs::create_directories(logs);
  Slots slots;
  slots.text[0] = "ABC-123";
  slots.text[33] = "GY-77";
  const int32_t anonymous =
      Init(service.Url(), nullptr, nullptr, 1, logs.c_str(), "", 3128, "proxyfelhasznalo", "proxyjelszo-789");
  Registration r("GY-77");
  ASSERT_TRUE(X().registration(anonymous, &r.block));
  ASSERT_TRUE(X().post(anonymous, slots.Table(), 1, LocalName(copies_, 1).c_str()));
  const int32_t own =
      Init(service.Url(), r.login, r.password, 1, logs.c_str(), nullptr, 0, "proxyfelhasznalo", "proxyjelszo-789");
  ASSERT_TRUE(X().post(own, slots.Table(), 2, LocalName(copies_, 2).c_str()));
  const int32_t refused = Init("http://titok:urljelszo@127.0.0.1:" + std::to_string(service.Port()) + "/",
                               "idegen-belepes", "idegen-jelszo", 1, logs.c_str());
  EXPECT_FALSE(X().post(refused, slots.Table(), 1, LocalName(copies_, 3).c_str()));
  X().destroy(own);
  const std::string log = Read(logs + "/xmlexchange.log");
  EXPECT_TRUE(qeltest::IsPrivateFile(logs + "/xmlexchange.log"));
  for (const std::string& secret :
       {std::string(r.login), std::string(r.password), std::string("proxyfelhasznalo"), std::string("proxyjelszo-789"),
        std::string("idegen-belepes"), std::string("idegen-jelszo"), std::string("urljelszo"), std::string("titok")})
    EXPECT_EQ(std::string::npos, log.find(secret)) << secret << "\n" << log;
  EXPECT_NE(std::string::npos, log.find("Regisztracio session=" + std::to_string(anonymous)));
  EXPECT_NE(std::string::npos, log.find("PostUzenet session=" + std::to_string(refused)));
  EXPECT_NE(std::string::npos, log.find("code=0x20000003"));
  EXPECT_NE(std::string::npos, log.find("DestroyLibrary session=" + std::to_string(own)));
  const std::string serviceLog = Read(data_ + "/service.log");
  for (const std::string& secret : {std::string(r.login), std::string(r.password)})
    EXPECT_EQ(std::string::npos, serviceLog.find(secret));
}

// Requests that would cost the service more than their size: refused unread with "not XML"
// (one of 120 000 levels used to overflow its stack; a tree of 2 MiB of empty elements took some
// 60 times their size), and the service goes on serving.
TEST_F(XmlExchangeTest, AHostileRequestIsRefusedUnreadAndTheServiceGoesOnServing) {
  ServiceProcess service(data_);
  const std::string open = "<?xml version=\"1.0\"?><session xmlns=\"urn:stavelo:xmlexchange\" version=\"1\"";
  const auto nested = [&](size_t levels) {
    std::string t = open + ">";
    for (size_t i = 1; i < levels; ++i) t += "<a>";
    for (size_t i = 1; i < levels; ++i) t += "</a>";
    return t + "</session>";
  };
  const auto attributes = [&](const std::string& name, unsigned count) {
    std::string t = open;
    for (unsigned i = 0; i < count; ++i) t += " " + name + std::to_string(i) + "=\"urn:x\"";
    return t + "/>";
  };
  std::string names = open + ">";
  for (unsigned i = 0; i <= xmlexchange::kMaxNames; ++i) names += "<n" + std::to_string(i) + "/>";
  names += "</session>";
  std::string empties = open + ">";
  while (empties.size() + 20 < xmlexchange::kMaxDocumentBytes) empties += "<a/>";
  empties += "</session>";
  const struct {
    const char* name;
    std::string body;
    uint32_t code;
  } rows[] = {
      {"120 000 levels", nested(120000), XMLEXCHANGE_INVALID_XML},
      {"65 levels", nested(xmlexchange::kMaxDepth + 1), XMLEXCHANGE_INVALID_XML},
      {"64 levels: read, and refused by the schema", nested(xmlexchange::kMaxDepth), XMLEXCHANGE_INVALID_XML_FORMAT},
      {"129 attributes", attributes("a", xmlexchange::kMaxAttributes + 1 - 2), XMLEXCHANGE_INVALID_XML},
      {"129 namespace declarations", attributes("xmlns:p", xmlexchange::kMaxAttributes + 1 - 2),
       XMLEXCHANGE_INVALID_XML},
      {"1001 distinct names", names, XMLEXCHANGE_INVALID_XML},
      {"more nodes than its size allows", empties, XMLEXCHANGE_INVALID_XML},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    const std::string answer = service.Post("session", r.body);
    EXPECT_NE(std::string::npos, answer.find("code=\"" + xmlexchange::CodeText(r.code) + "\"")) << answer;
    ASSERT_TRUE(service.Running());
    const std::string fresh = service.Post("session", open + "/>");
    EXPECT_NE(std::string::npos, fresh.find("code=\"0x00000000\"")) << fresh;
  }
}

// A long request is read outside the service's lock: requests that come while it is read are
// answered (and logged, under the lock) before it.
TEST_F(XmlExchangeTest, TheServiceAnswersOthersWhileItReadsALongRequest) {
  ServiceProcess service(data_);
  const std::string open = "<?xml version=\"1.0\"?><session xmlns=\"urn:stavelo:xmlexchange\" version=\"1\"";
  // Within the bounds (as many nodes as they allow), and refused by the schema at every element:
  // the most a parse costs.
  std::string element = "<a";
  for (unsigned i = 0; i < xmlexchange::kMaxAttributes; ++i) element += " b" + std::to_string(i) + "=\"1234\"";
  element += "/>";
  std::string slow = open + ">";
  while (slow.size() + element.size() + 20 < xmlexchange::kMaxDocumentBytes) slow += element;
  slow += "</session>";
  const std::string quick = open + "/>";
  std::atomic<bool> reading{true};
  std::string slowAnswer;
  std::thread sender([&] {
    slowAnswer = service.Post("session", slow);
    reading = false;
  });
  // By now the long request is in and being read (that takes a good part of a second).
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  int sent = 0;
  while (reading) {
    const std::string answer = service.Post("session", quick);
    EXPECT_NE(std::string::npos, answer.find("code=\"0x00000000\"")) << answer;
    ++sent;
  }
  sender.join();
  EXPECT_NE(std::string::npos, slowAnswer.find("code=\"0x200001F9\"")) << slowAnswer;
  std::ifstream log(data_ + "/service.log");
  int before = 0;
  const std::string slowBytes = " bytes=" + std::to_string(slow.size()),
                    quickBytes = " bytes=" + std::to_string(quick.size());
  for (std::string line; std::getline(log, line) && line.find(slowBytes) == std::string::npos;)
    if (line.find(quickBytes) != std::string::npos) ++before;
  EXPECT_GE(before, 1) << sent << " sent while the long one was read";
}

TEST_F(XmlExchangeTest, ListAndShowNameADamagedFile) {
  fs::create_directories(data_ + "/messages");
  const std::string damaged = data_ + "/messages/20261218T004725Z_0000000001_0.xml";
  std::ofstream(damaged) << "<measurementMessage xmlns=\"urn:stavelo:xmlexchange\" version=\"1\"";
  const std::string foreign = dir_.Make("foreign.xml", "<?xml version=\"1.0\"?><a/>");
  struct Row {
    const char* name;
    std::vector<std::string> args;
  } rows[] = {
      {"list", {"list", data_}},
      {"show cut off", {"show", damaged}},
      {"show another document", {"show", foreign}},
      {"show missing", {"show", dir_.Path("none.xml")}},
      {"unknown command", {"rm", data_}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    std::string out;
    EXPECT_NE(0, qeltest::RunCapturing(XMLEXCHANGE_TEST_SERVICE, r.args, out));
    EXPECT_FALSE(out.empty());
  }
  std::string help;
  EXPECT_EQ(0, qeltest::RunCapturing(XMLEXCHANGE_TEST_SERVICE, {"--help"}, help));
  EXPECT_NE(std::string::npos, help.find("serve --data"));
}

}  // namespace
