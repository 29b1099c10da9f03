// libxmlexchange.so: the measurement exchange library. Sessions are local until a call needs the
// service; messages and registrations go out as documents of our schema over HTTP(S) POSTs
// (FORMAT.md). Calls on one session are serialised; ending a session cuts off its transfer.
#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <type_traits>
#include <vector>

#include "Exchange.h"
#include "XmlExchangeApi/XmlExchangeApi.h"

#define XMLEXCHANGE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using xmlexchange::Document;
using xmlexchange::Element;

constexpr long kConnectTimeoutMs = 5000;
constexpr long kCallTimeoutMs = 30000;
// Ending a session at the service must not hold the caller long when the service hangs.
constexpr long kLogoutTimeoutMs = 2000;
constexpr size_t kMaxAnswerBytes = 64 * 1024;
constexpr size_t kMaxFieldBytes = 255;

thread_local uint32_t lastError = 0;
std::atomic<bool> initialised{false};

struct Settings {
  std::string url;     // the service's base, ending with "/"
  std::string logUrl;  // the same without any user part, for the traffic log
  bool anonymous = true;
  std::string login, password;  // UTF-8
  bool logSwitch = false;
  std::string logPath;
  std::string proxyAddress, proxyUser, proxyPassword;
  int32_t proxyPort = 0;
  bool secure = false;  // https
  bool local = false;   // the service's host is this machine: never through the proxy
  std::string pin;      // "host:port:addresses" the transfer is held to, for a local name
};

struct Session {
  int32_t id = 0;
  Settings settings;
  std::mutex call;                 // one call at a time on a session
  std::atomic<bool> ended{false};  // DestroyLibrary ran: waiting calls give up
  std::atomic<bool> cut{false};    // the running transfer is to stop now
  std::mutex socketLock;
  int socket = -1;    // the running transfer's socket, shut down to cut it off
  std::string token;  // the service's session, once opened
};

std::mutex registryLock;
std::map<int32_t, std::shared_ptr<Session>> registry;
int32_t lastId = 0;

uint8_t Fail(uint32_t code) {
  lastError = code;
  return 0;
}

std::string Text(const char* s) { return s == nullptr ? std::string() : std::string(s); }

std::shared_ptr<Session> Find(int32_t id) {
  std::lock_guard<std::mutex> lock(registryLock);
  auto it = registry.find(id);
  return it == registry.end() ? nullptr : it->second;
}

void Log(const Settings& s, const char* call, int32_t session, const std::string& endpoint, uint32_t code, size_t sent,
         size_t received) {
  if (!s.logSwitch) return;
  const std::string line = xmlexchange::UtcTime() + " " + call + " session=" + std::to_string(session) +
                           " endpoint=" + (endpoint.empty() ? "-" : endpoint) + " code=" + xmlexchange::CodeText(code) +
                           " sent=" + std::to_string(sent) + " received=" + std::to_string(received);
  xmlexchange::AppendPrivateLine(s.logPath + "/xmlexchange.log", line);
}

long TimeoutMs(const char* variable, long standard) {
#ifdef XMLEXCHANGE_TEST_TIMEOUTS
  // Test builds only: a shorter time-out keeps the tests of a silent service short.
  if (const char* v = std::getenv(variable)) {
    const long ms = std::atol(v);
    if (ms > 0 && ms < standard) return ms;
  }
#else
  (void)variable;
#endif
  return standard;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// An address of this machine: 127.0.0.0/8 or ::1, an IPv4 one also written IPv4-mapped, in any
// spelling the resolver reads as a number. `canonical` gets it as a transfer can be held to it.
bool LoopbackAddress(std::string text, std::string* canonical = nullptr) {
  if (text.size() > 2 && text.front() == '[' && text.back() == ']') text = text.substr(1, text.size() - 2);
  char shown[INET6_ADDRSTRLEN] = {};
  in6_addr v6{};
  in_addr v4{};
  bool local = false;
  if (::inet_pton(AF_INET6, text.c_str(), &v6) == 1) {
    local = IN6_IS_ADDR_LOOPBACK(&v6) || (IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127);
    if (local && canonical != nullptr && ::inet_ntop(AF_INET6, &v6, shown, sizeof shown) != nullptr)
      *canonical = std::string("[") + shown + "]";
  } else if (::inet_aton(text.c_str(), &v4) != 0) {
    local = (ntohl(v4.s_addr) >> 24) == 127;
    if (local && canonical != nullptr && ::inet_ntop(AF_INET, &v4, shown, sizeof shown) != nullptr) *canonical = shown;
  }
  return local;
}

// The hosts file (test builds may name another in XMLEXCHANGE_HOSTS_FILE).
std::string HostsFile() {
#ifdef XMLEXCHANGE_TEST_HOSTS
  if (const char* v = std::getenv("XMLEXCHANGE_HOSTS_FILE"); v != nullptr && *v != '\0') return v;
#endif
  return "/etc/hosts";
}

// The addresses the hosts file gives a name (lower case, no trailing dot), from every line that
// names it; empty when none does. A file, never the network: the lookup cannot keep a post waiting.
std::vector<std::string> HostsFileAddresses(const std::string& name) {
  constexpr std::streamsize kMaxHostsBytes = 1 << 20;
  std::ifstream in(HostsFile());
  std::vector<std::string> addresses;
  std::string line;
  std::streamsize read = 0;
  while (read < kMaxHostsBytes && std::getline(in, line)) {
    read += static_cast<std::streamsize>(line.size()) + 1;
    line = line.substr(0, line.find('#'));
    std::vector<std::string> words;
    size_t at = 0;
    while ((at = line.find_first_not_of(" \t\r", at)) != std::string::npos) {
      const size_t end = line.find_first_of(" \t\r", at);
      words.push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
      at = end;
    }
    for (size_t i = 1; i < words.size(); ++i) {
      std::string alias = Lower(words[i]);
      if (!alias.empty() && alias.back() == '.') alias.pop_back();
      if (alias == name) {
        addresses.push_back(words[0]);
        break;
      }
    }
  }
  return addresses;
}

// Whether a URL's host is this machine, decided on the address it stands for: a loopback address
// in any spelling (a trailing dot too), a name "localhost" or below it, or a name the hosts file
// gives loopback addresses only. A name stands for what the resolver would answer; only the hosts
// file is asked, so a name it does not hold counts as elsewhere. A local name's transfer is held
// to the addresses decided on (`pin`), so that no resolver can send it anywhere else.
bool LocalHost(const std::string& host, long port, std::string& pin) {
  pin.clear();
  std::string name = Lower(host);
  const bool dotted = !name.empty() && name.back() == '.';
  if (dotted) name.pop_back();
  std::string address;
  if (LoopbackAddress(name, &address)) {
    // A literal address is used as written; one written with a dot is resolved as a name.
    if (dotted) pin = host + ":" + std::to_string(port) + ":" + address;
    return true;
  }
  std::vector<std::string> addresses;
  if (name == "localhost" || name.ends_with(".localhost")) {
    addresses = {"127.0.0.1", "[::1]"};
  } else if (name.empty() || name.front() == '[') {
    return false;
  } else {
    for (const std::string& given : HostsFileAddresses(name)) {
      if (!LoopbackAddress(given, &address)) return false;
      addresses.push_back(address);
    }
    if (addresses.empty()) return false;
  }
  pin = host + ":" + std::to_string(port) + ":";
  for (size_t i = 0; i < addresses.size(); ++i) pin += (i ? "," : "") + addresses[i];
  return true;
}

// The URL's scheme and host decide: https to any host, plain http to this machine only. The
// same decision keeps this machine's service off the proxy.
bool CheckUrl(Settings& cfg) {
  CURLU* h = curl_url();
  if (h == nullptr) return false;
  std::unique_ptr<CURLU, void (*)(CURLU*)> guard(h, curl_url_cleanup);
  if (curl_url_set(h, CURLUPART_URL, cfg.url.c_str(), 0) != CURLUE_OK) return false;
  char* scheme = nullptr;
  char* host = nullptr;
  char* port = nullptr;
  if (curl_url_get(h, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK) return false;
  const std::string s = scheme;
  curl_free(scheme);
  if (curl_url_get(h, CURLUPART_HOST, &host, 0) != CURLUE_OK) return false;
  const std::string hostName = host;
  curl_free(host);
  if (curl_url_get(h, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) != CURLUE_OK) return false;
  const long portNumber = std::atol(port);
  curl_free(port);
  char* query = nullptr;
  if (curl_url_get(h, CURLUPART_QUERY, &query, 0) == CURLUE_OK) {
    curl_free(query);
    return false;
  }
  cfg.secure = s == "https";
  cfg.local = LocalHost(hostName, portNumber, cfg.pin);
  if (!(cfg.secure || (s == "http" && cfg.local))) return false;
  curl_url_set(h, CURLUPART_USER, nullptr, 0);
  curl_url_set(h, CURLUPART_PASSWORD, nullptr, 0);
  curl_url_set(h, CURLUPART_FRAGMENT, nullptr, 0);
  char* clean = nullptr;
  if (curl_url_get(h, CURLUPART_URL, &clean, 0) != CURLUE_OK) return false;
  cfg.logUrl = clean;
  curl_free(clean);
  return true;
}

// Only an https service elsewhere is reached through the proxy: the proxy then sees no more than
// the tunnel's end and its own credentials. A service on this machine is never proxied.
bool ThroughProxy(const Settings& cfg) { return !cfg.proxyAddress.empty() && cfg.secure && !cfg.local; }

size_t Collect(char* data, size_t size, size_t count, void* user) {
  auto* answer = static_cast<std::string*>(user);
  if (answer->size() + size * count > kMaxAnswerBytes) return 0;
  answer->append(data, size * count);
  return size * count;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Session*>(user)->cut.load() ? 1 : 0;
}

curl_socket_t OpenSocket(void* user, curlsocktype, struct curl_sockaddr* address) {
  auto* s = static_cast<Session*>(user);
  std::lock_guard<std::mutex> lock(s->socketLock);
  if (s->cut.load()) return CURL_SOCKET_BAD;
  const int fd = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
  s->socket = fd;
  return fd;
}

int CloseSocket(void* user, curl_socket_t fd) {
  auto* s = static_cast<Session*>(user);
  std::lock_guard<std::mutex> lock(s->socketLock);
  if (s->socket == fd) s->socket = -1;
  return ::close(fd);
}

bool Known(uint32_t code) {
  return code == XMLEXCHANGE_LOGIN_REFUSED ||
         (code >= XMLEXCHANGE_SERVER_PROCESSING && code <= XMLEXCHANGE_BAD_VERSION);
}

struct Outcome {
  uint32_t code = 0;
  Document answer;
  size_t received = 0;
};

// One POST of a document to an endpoint of the service, and its answer's code.
Outcome Exchange(Session& s, const std::string& endpoint, const std::string& body, long totalMs) {
  Outcome out;
  const Settings& cfg = s.settings;
  CURL* curl = curl_easy_init();
  if (curl == nullptr) {
    out.code = XMLEXCHANGE_GENERAL_ERROR;
    return out;
  }
  std::unique_ptr<CURL, void (*)(CURL*)> guard(curl, curl_easy_cleanup);
  curl_slist* headers = nullptr;
  headers = curl_slist_append(headers, "Content-Type: application/xml; charset=UTF-8");
  headers = curl_slist_append(headers, "Expect:");
  if (!s.token.empty()) headers = curl_slist_append(headers, ("X-Exchange-Session: " + s.token).c_str());
  std::unique_ptr<curl_slist, void (*)(curl_slist*)> headerGuard(headers, curl_slist_free_all);
  std::string answer;
  const std::string url = cfg.url + endpoint;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_POST, 1L);
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &s);
  curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, OpenSocket);
  curl_easy_setopt(curl, CURLOPT_OPENSOCKETDATA, &s);
  curl_easy_setopt(curl, CURLOPT_CLOSESOCKETFUNCTION, CloseSocket);
  curl_easy_setopt(curl, CURLOPT_CLOSESOCKETDATA, &s);
  const long connectMs = TimeoutMs("XMLEXCHANGE_CONNECT_TIMEOUT_MS", kConnectTimeoutMs);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, std::min(connectMs, totalMs));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, totalMs);
  curl_slist* pinned = cfg.pin.empty() ? nullptr : curl_slist_append(nullptr, cfg.pin.c_str());
  std::unique_ptr<curl_slist, void (*)(curl_slist*)> pinGuard(pinned, curl_slist_free_all);
  if (pinned != nullptr) curl_easy_setopt(curl, CURLOPT_RESOLVE, pinned);
  if (!ThroughProxy(cfg)) {
    curl_easy_setopt(curl, CURLOPT_PROXY, "");  // and the environment's proxy variables unread
  } else {
    curl_easy_setopt(curl, CURLOPT_PROXY, cfg.proxyAddress.c_str());
    // A tunnel to the service: what the proxy reads is the CONNECT line and its own credentials.
    curl_easy_setopt(curl, CURLOPT_HTTPPROXYTUNNEL, 1L);
    if (cfg.proxyPort > 0) curl_easy_setopt(curl, CURLOPT_PROXYPORT, static_cast<long>(cfg.proxyPort));
    if (!cfg.proxyUser.empty()) curl_easy_setopt(curl, CURLOPT_PROXYUSERNAME, cfg.proxyUser.c_str());
    if (!cfg.proxyPassword.empty()) curl_easy_setopt(curl, CURLOPT_PROXYPASSWORD, cfg.proxyPassword.c_str());
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "");
  }
  const CURLcode rc = curl_easy_perform(curl);
  out.received = answer.size();
  if (s.cut.load()) {
    out.code = XMLEXCHANGE_SEND_ERROR;
    return out;
  }
  switch (rc) {
    case CURLE_OK: break;
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_PROXY:
    case CURLE_UNSUPPORTED_PROTOCOL: out.code = XMLEXCHANGE_CONNECT_FAILED; return out;
    case CURLE_OPERATION_TIMEDOUT: {
      curl_off_t connected = 0;
      curl_easy_getinfo(curl, CURLINFO_CONNECT_TIME_T, &connected);
      out.code = connected == 0 ? XMLEXCHANGE_CONNECT_FAILED : XMLEXCHANGE_SEND_ERROR;
      return out;
    }
    default: out.code = XMLEXCHANGE_SEND_ERROR; return out;
  }
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  uint32_t code = 0;
  if (status != 200 || xmlexchange::Parse(answer, out.answer) != 0 || out.answer.root != "answer" ||
      !xmlexchange::ParseCode(out.answer.Attribute("code"), code)) {
    out.code = XMLEXCHANGE_SEND_ERROR;
    return out;
  }
  out.code = code == 0 || Known(code) ? code : XMLEXCHANGE_SERVER_PROCESSING;
  return out;
}

Document NewDocument(const char* root) {
  Document d;
  d.root = root;
  d.attributes["version"] = xmlexchange::kProtocolVersion;
  return d;
}

// The service's session, opened with the session's login at the first call that needs it.
uint32_t EnsureServiceSession(Session& s, size_t& sent, size_t& received) {
  if (!s.token.empty()) return 0;
  Document d = NewDocument("session");
  if (!s.settings.anonymous) {
    d.children.push_back(Element{"login", "", s.settings.login});
    d.children.push_back(Element{"password", "", s.settings.password});
  }
  const std::string body = xmlexchange::Render(d);
  // Credentials the schema refuses can never have been issued: refused here as the service would.
  Document check;
  if (xmlexchange::Parse(body, check) != 0) return XMLEXCHANGE_LOGIN_REFUSED;
  Outcome o = Exchange(s, "session", body, TimeoutMs("XMLEXCHANGE_TIMEOUT_MS", kCallTimeoutMs));
  sent += body.size();
  received += o.received;
  if (o.code != 0) return o.code;
  s.token = o.answer.Attribute("session");
  return s.token.empty() ? XMLEXCHANGE_SEND_ERROR : 0;
}

// A call on the service under the session's token; a token the service no longer knows is dropped,
// so the next call logs in afresh.
Outcome Call(Session& s, const char* endpoint, const std::string& body, size_t& sent) {
  Outcome o;
  size_t received = 0;
  o.code = EnsureServiceSession(s, sent, received);
  if (o.code == 0) {
    o = Exchange(s, endpoint, body, TimeoutMs("XMLEXCHANGE_TIMEOUT_MS", kCallTimeoutMs));
    sent += body.size();
    if (o.code == XMLEXCHANGE_INVALID_SESSION) s.token.clear();
  }
  o.received += received;
  return o;
}

// Renders a document, holds it to the schema before anything is sent, and posts it.
uint32_t SendDocument(Session& s, const char* endpoint, const Document& d, std::string& body, Outcome& o, size_t& sent,
                      size_t& received) {
  body = xmlexchange::Render(d);
  Document check;
  if (xmlexchange::Parse(body, check) != 0) return XMLEXCHANGE_SCHEMA_ERROR;
  o = Call(s, endpoint, body, sent);
  received = o.received;
  return o.code;
}

// "/abs/folder/MMDDHHMM_IIIIIIIIII.xml" ("\" counts as "/"): the identifier, or 0 with the code.
uint32_t CheckLocalPath(const char* given, std::string& path, unsigned long long& id) {
  if (given == nullptr) return XMLEXCHANGE_INVALID_LOCAL_FILE;
  path = given;
  for (char& c : path)
    if (c == '\\') c = '/';
  if (path.empty() || path[0] != '/' || path.size() >= 4096) return XMLEXCHANGE_INVALID_LOCAL_FILE;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (path.compare(start, end - start, "..") == 0) return XMLEXCHANGE_INVALID_LOCAL_FILE;
    start = end + 1;
  }
  const size_t slash = path.find_last_of('/');
  const std::string name = path.substr(slash + 1);
  static const std::regex pattern("[0-9]{8}_([0-9]{10})\\.xml");
  std::smatch m;
  if (!std::regex_match(name, m, pattern)) return XMLEXCHANGE_INVALID_LOCAL_FILE;
  struct stat st {};
  const std::string folder = slash == 0 ? "/" : path.substr(0, slash);
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return XMLEXCHANGE_INVALID_LOCAL_FILE;
  id = std::stoull(m[1].str());
  return id == 0 ? XMLEXCHANGE_INVALID_MEASUREMENT_ID : 0;
}

bool ReadField(const char* p, size_t limit, std::string& utf8) {
  utf8.clear();
  if (p == nullptr) return true;
  const size_t n = strnlen(p, limit + 1);
  if (n > limit) return false;
  return xmlexchange::SystemToUtf8(std::string_view(p, n), utf8);
}

// The frame of a call on a session: the process and session checks, one call at a time on the
// session, the traffic log line, and a failure's code as the thread's last error.
template <typename Body>
uint8_t OnSession(int32_t id, const char* call, const char* endpoint, Body body) {
  try {
    if (!initialised) return Fail(XMLEXCHANGE_NOT_INITIALISED);
    std::shared_ptr<Session> s = Find(id);
    if (s == nullptr) return Fail(XMLEXCHANGE_INVALID_SESSION);
    std::lock_guard<std::mutex> lock(s->call);
    if (s->ended) return Fail(XMLEXCHANGE_INVALID_SESSION);
    size_t sent = 0, received = 0;
    const uint32_t code = body(*s, sent, received);
    Log(s->settings, call, id, s->settings.logUrl + endpoint, code, sent, received);
    return code == 0 ? 1 : Fail(code);
  } catch (...) {
    return Fail(XMLEXCHANGE_GENERAL_ERROR);
  }
}

void StartCurl() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

XMLEXCHANGE_EXPORT int32_t InitLibrary(uint32_t window, const char* url, const char* login, const char* password,
                                       uint8_t logSwitch, const char* logPath, uint8_t lanSwitch,
                                       const char* dialUpName, const char* proxyAddress, int32_t proxyPort,
                                       const char* proxyUser, const char* proxyPassword) {
  (void)window;
  (void)lanSwitch;
  (void)dialUpName;
  try {
    StartCurl();
    xmlexchange::StartXerces();
    initialised = true;
    auto s = std::make_shared<Session>();
    Settings& cfg = s->settings;
    cfg.url = Text(url);
    if (cfg.url.empty() || !CheckUrl(cfg)) {
      Fail(XMLEXCHANGE_INVALID_URL);
      return -1;
    }
    if (cfg.url.back() != '/') cfg.url.push_back('/');
    if (!cfg.logUrl.empty() && cfg.logUrl.back() != '/') cfg.logUrl.push_back('/');
    cfg.logSwitch = logSwitch != 0;
    if (cfg.logSwitch) {
      cfg.logPath = Text(logPath);
      struct stat st {};
      if (cfg.logPath.empty() || cfg.logPath[0] != '/' || ::stat(cfg.logPath.c_str(), &st) != 0 ||
          !S_ISDIR(st.st_mode)) {
        Fail(XMLEXCHANGE_INVALID_LOG_FILE);
        return -1;
      }
    }
    cfg.anonymous = Text(login).empty() && Text(password).empty();
    if (!cfg.anonymous && (!ReadField(login, XMLEXCHANGE_CREDENTIAL_BYTES, cfg.login) ||
                           !ReadField(password, XMLEXCHANGE_CREDENTIAL_BYTES, cfg.password))) {
      // Credentials the service can never have issued: an empty login the schema refuses, so the
      // first call that needs the service answers as a refused login.
      cfg.login.clear();
      cfg.password.clear();
    }
    cfg.proxyAddress = Text(proxyAddress);
    cfg.proxyPort = proxyPort;
    cfg.proxyUser = Text(proxyUser);
    cfg.proxyPassword = Text(proxyPassword);
    {
      std::lock_guard<std::mutex> lock(registryLock);
      do {
        lastId = lastId >= 0x7FFFFFFF ? 1 : lastId + 1;
      } while (registry.count(lastId) != 0);
      s->id = lastId;
      registry[s->id] = s;
    }
    Log(cfg, "InitLibrary", s->id, cfg.logUrl, 0, 0, 0);
    return s->id;
  } catch (...) {
    Fail(XMLEXCHANGE_GENERAL_ERROR);
    return -1;
  }
}

XMLEXCHANGE_EXPORT void DestroyLibrary(int32_t session) {
  try {
    if (!initialised) {
      Fail(XMLEXCHANGE_NOT_INITIALISED);
      return;
    }
    std::shared_ptr<Session> s;
    {
      std::lock_guard<std::mutex> lock(registryLock);
      auto it = registry.find(session);
      if (it == registry.end()) {
        Fail(XMLEXCHANGE_INVALID_SESSION);
        return;
      }
      s = it->second;
      registry.erase(it);
    }
    s->ended = true;
    s->cut = true;
    {
      std::lock_guard<std::mutex> lock(s->socketLock);
      if (s->socket >= 0) ::shutdown(s->socket, SHUT_RDWR);
    }
    std::lock_guard<std::mutex> call(s->call);
    s->cut = false;
    uint32_t code = 0;
    size_t sent = 0, received = 0;
    if (!s->token.empty()) {
      const std::string body = xmlexchange::Render(NewDocument("logout"));
      Outcome o = Exchange(*s, "logout", body, kLogoutTimeoutMs);
      code = o.code;
      sent = body.size();
      received = o.received;
      s->token.clear();
    }
    Log(s->settings, "DestroyLibrary", session, s->settings.logUrl + "logout", code, sent, received);
  } catch (...) {
    Fail(XMLEXCHANGE_GENERAL_ERROR);
  }
}

XMLEXCHANGE_EXPORT uint8_t PostUzenet(int32_t session, const char* const* slots, int32_t sendMode,
                                      const char* localPath) {
  return OnSession(session, "PostUzenet", "message", [&](Session& s, size_t& sent, size_t& received) -> uint32_t {
    std::string path;
    unsigned long long id = 0;
    if (const uint32_t code = CheckLocalPath(localPath, path, id)) return code;
    if (slots == nullptr) return XMLEXCHANGE_GENERAL_ERROR;
    Document d = NewDocument("measurementMessage");
    d.attributes["sendMode"] = std::to_string(sendMode);
    d.attributes["measurementId"] = std::to_string(id);
    for (int i = 0; i < XMLEXCHANGE_SLOT_COUNT; ++i) {
      std::string text;
      if (!ReadField(slots[i], XMLEXCHANGE_SLOT_CHARS, text)) return XMLEXCHANGE_SCHEMA_ERROR;
      if (!text.empty()) d.children.push_back(Element{"slot", std::to_string(i), std::move(text)});
    }
    std::string body;
    Outcome o;
    if (const uint32_t code = SendDocument(s, "message", d, body, o, sent, received)) return code;
    return xmlexchange::WritePrivateReplacing(path, body) ? 0 : XMLEXCHANGE_GENERAL_ERROR;
  });
}

XMLEXCHANGE_EXPORT uint8_t Regisztracio(int32_t session, XmlExchangeRegistration* block) {
  return OnSession(
      session, "Regisztracio", "registration", [&](Session& s, size_t& sent, size_t& received) -> uint32_t {
        if (block == nullptr) return XMLEXCHANGE_GENERAL_ERROR;
        if (block->login == nullptr || block->password == nullptr ||
            block->loginCapacity < XMLEXCHANGE_CREDENTIAL_CAPACITY ||
            block->passwordCapacity < XMLEXCHANGE_CREDENTIAL_CAPACITY)
          return XMLEXCHANGE_REGISTRATION_BUFFER;
        const std::pair<const char*, const char*> fields[] = {{"stationName", block->stationName},
                                                              {"postalCode", block->postalCode},
                                                              {"settlement", block->settlement},
                                                              {"street", block->street},
                                                              {"houseNumber", block->houseNumber},
                                                              {"maker", block->maker},
                                                              {"instrumentVersion", block->instrumentVersion},
                                                              {"serial", block->serial}};
        Document d = NewDocument("registration");
        for (const auto& [name, value] : fields) {
          std::string text;
          if (!ReadField(value, kMaxFieldBytes, text)) return XMLEXCHANGE_SCHEMA_ERROR;
          d.children.push_back(Element{name, "", std::move(text)});
        }
        std::string body;
        Outcome o;
        if (const uint32_t code = SendDocument(s, "registration", d, body, o, sent, received)) return code;
        // The schema holds each to 1..64 printable bytes; anything else is refused, never cut.
        const std::string login = o.answer.Attribute("login"), password = o.answer.Attribute("password");
        if (login.empty() || password.empty() || login.size() > XMLEXCHANGE_CREDENTIAL_BYTES ||
            password.size() > XMLEXCHANGE_CREDENTIAL_BYTES)
          return XMLEXCHANGE_REGISTRATION_FAILED;
        std::memset(block->login, 0, XMLEXCHANGE_CREDENTIAL_CAPACITY);
        std::memcpy(block->login, login.data(), login.size());
        std::memset(block->password, 0, XMLEXCHANGE_CREDENTIAL_CAPACITY);
        std::memcpy(block->password, password.data(), password.size());
        return 0;
      });
}

XMLEXCHANGE_EXPORT uint32_t XmlExchangeLastError(void) { return lastError; }

// The exports have exactly the types the binder uses.
static_assert(std::is_same_v<decltype(&InitLibrary), XmlExchangeFn_InitLibrary*>);
static_assert(std::is_same_v<decltype(&DestroyLibrary), XmlExchangeFn_DestroyLibrary*>);
static_assert(std::is_same_v<decltype(&PostUzenet), XmlExchangeFn_PostUzenet*>);
static_assert(std::is_same_v<decltype(&Regisztracio), XmlExchangeFn_Regisztracio*>);
static_assert(std::is_same_v<decltype(&XmlExchangeLastError), XmlExchangeFn_XmlExchangeLastError*>);
