// xmlexchange-service: the receiving service's double, on this machine only (127.0.0.1). It keeps
// sessions, checks instruments' logins against keyed hashes, validates and keeps messages, issues
// credentials at registration; "list" and "show" read what it kept (FORMAT.md).
#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sodium.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Exchange.h"
#include "Win/CodePage.h"
#include "XmlExchangeApi/XmlExchangeApi.h"

namespace {

using xmlexchange::Document;
using xmlexchange::Element;

// The defaults named in this text (port 18470, 4 requests, 32 connections) are typed in by hand,
// so they have to follow kDefaultPort, kDefaultRequests and kDefaultConnections when those change.
const char* const kHelp =
    "Használat:\n"
    "  xmlexchange-service serve --data KÖNYVTÁR [--port N] [--requests N] [--connections N]\n"
    "                            [--refuse FAJTA=KÓD[:DARAB][@KIHAGY]]... [--hang FAJTA[:DARAB][@KIHAGY]]...\n"
    "      A mérési üzenetek fogadó szolgáltatása a 127.0.0.1 címen (alapértelmezett port 18470; a 0\n"
    "      szabad portot választ és kiírja). Az elfogadott üzenetek a KÖNYVTÁR/messages, a műszerek a\n"
    "      KÖNYVTÁR/instruments mappába kerülnek; minden kérés egy sor a szabványos kimeneten és a\n"
    "      KÖNYVTÁR/service.log fájlban. Egyszerre legfeljebb --requests (4) kérést olvas, és legfeljebb\n"
    "      --connections (32) kapcsolatot tart (a többi vár); ezen túl minden kapcsolatra azonnal\n"
    "      \"foglalt\" (503) a válasz. Tesztekhez: --refuse a FAJTA (session, message,\n"
    "      registration) következő kéréseire a KÓD-dal (pl. 0x200001F7) válaszol, --hang elfogadja\n"
    "      őket és nem válaszol; DARAB nélkül minden ilyen kérésre, KIHAGY-gyal az első KIHAGY\n"
    "      ilyen kérést még rendben kiszolgálja.\n"
    "  xmlexchange-service list KÖNYVTÁR [--instruments]\n"
    "      Üzenetenként egy sor: idő, küldési mód, mérésazonosító, 45. mező, rendszám, gyári szám;\n"
    "      --instruments: műszerenként egy sor a nyolc adatával és a belépési nevével.\n"
    "  xmlexchange-service show FÁJL\n"
    "      Egy üzenet vagy helyi másolat nem üres mezői: sorszám, tabulátor, szöveg (\\r, \\n, \\t, \\\\).\n"
    "  xmlexchange-service --help\n"
    "Kilépési kód: 0 siker, 1 hibás fájl vagy hiba, 2 hibás parancssor.\n"
    "A protokollt a Platform/XmlExchange/FORMAT.md írja le.\n";

constexpr uint16_t kDefaultPort = 18470;
// Bounds a head whose closing blank line has not come yet; once this much has arrived without it,
// Arrived gives the connection up.
constexpr size_t kMaxHeaderBytes = 16 * 1024;
// Used twice: as the time a connection has to deliver its head, and as the longest wait for the
// next piece of a body. The second restarts with each piece, so a slow but steady body may take
// longer in all.
constexpr int kReadTimeoutSeconds = 60;
// Requests read at once and connections held, by default: each request read costs its body
// and a tree of some 25 times it at most (4 x 52 MB), a connection held a descriptor and its head.
constexpr long kDefaultRequests = 4, kDefaultConnections = 32, kMostConnections = 1000;

// Texts of the system are Windows-1250; the terminal gets UTF-8.
std::string Out(const char* cp1250) { return win1250::ToUtf8(cp1250); }

// `what` is the tool's own text, `detail` the user's argument as given.
int Usage(const char* what, const std::string& detail = "") {
  std::cerr << "xmlexchange-service: " << Out(what) << detail << "\n" << Out(kHelp);
  return 2;
}

// One line per text: the control characters a slot may carry written as escapes.
std::string Escape(const std::string& text) {
  // The backslash is doubled as well, so a text that really holds a backslash and an n stays
  // distinct from an escaped line feed. "list" separates its columns by tabs and its rows by line
  // feeds, so a raw one inside a slot would shift or split the row.
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

// The defaults describe a hang that applies to every request from the first on; ParseRule
// overwrites only the parts the argument names.
struct Rule {
  uint32_t code = 0;    // 0: hang
  long remaining = -1;  // -1: every request
  long skip = 0;        // requests of the kind let through before the rule starts
};

struct Instrument {
  std::string serial, login, hash;
  std::map<std::string, std::string> fields;
};

// These names serve as the child elements read at registration, the keys in an instrument's file
// and the column order of "list --instruments". Renaming one makes existing files read back as
// empty in that column, and "serial" is also looked up by name in ReadInstrument and Handle.
const char* const kFieldNames[] = {"stationName", "postalCode", "settlement",        "street",
                                   "houseNumber", "maker",      "instrumentVersion", "serial"};

// Open and Refuse run before any reading thread exists; after that Handle is the one entry, called
// from several threads at once. It holds lock_ while it uses the sessions, the rules and the
// files. The private methods take no lock themselves: the mutex is not recursive, so locking again
// inside them would deadlock.
class Service {
public:
  explicit Service(std::string data) : data_(std::move(data)) {}

  bool Open(std::string& why);
  // One rule per kind: a later --refuse or --hang for the same kind replaces the earlier one. It
  // takes no lock, so it has to be called before the service starts to answer.
  void Refuse(const std::string& kind, Rule rule) { rules_[kind] = rule; }
  std::string Handle(const std::string& kind, const std::string& token, const std::string& body, bool& hang);

private:
  std::optional<Rule> TakeRule(const std::string& kind);
  std::string Hash(const std::string& password) const;
  std::string InstrumentPath(const std::string& serial) const;
  bool SaveInstrument(const Instrument& in);
  std::optional<Instrument> FindByLogin(const std::string& login) const;
  void LogLine(const std::string& kind, uint32_t code, const std::string& token, size_t bytes,
               const std::string& extra);
  Document Answer(uint32_t code) const;

  std::string data_;
  // Filled by Open; Hash must not be used before that, since hashes made with another key do not
  // match the stored ones.
  unsigned char key_[crypto_generichash_KEYBYTES] = {};
  std::mutex lock_;
  std::map<std::string, Rule> rules_;
  // Kept in memory only, so a restart ends all sessions, while instruments and messages stay on
  // disk.
  std::map<std::string, std::string> sessions_;  // token -> serial of its instrument ("" anonymous)
};

bool Service::Open(std::string& why) {
  // libsodium has to be initialised before its random and hashing functions are used, hence first.
  // A repeated call returns 1, not a negative number, so only a real failure ends here.
  if (sodium_init() < 0) {
    why = "libsodium nem indul";
    return false;
  }
  if (!xmlexchange::MakePrivateFolder(data_) || !xmlexchange::MakePrivateFolder(data_ + "/messages") ||
      !xmlexchange::MakePrivateFolder(data_ + "/instruments")) {
    why = "az adatkönyvtár nem hozható létre: " + data_;
    return false;
  }
  // The key of the login hashes: made once, kept beside the data.
  const std::string keyPath = data_ + "/service.key";
  std::string key;
  if (!xmlexchange::ReadPrivateFile(keyPath, key, sizeof key_)) {
    key.assign(sizeof key_, '\0');
    randombytes_buf(key.data(), key.size());
    // A new key is written only where nothing exists at the path. If a file is there but could not
    // be read, replacing it would make all stored login hashes useless, so starting fails instead.
    // lstat also counts a dangling symbolic link as existing.
    struct stat st {};
    if (::lstat(keyPath.c_str(), &st) == 0 || !xmlexchange::WritePrivateReplacing(keyPath, key)) {
      why = "a kulcsfájl nem olvasható: " + keyPath;
      return false;
    }
  }
  // A key of another length is refused rather than cut or padded: memcpy below reads exactly
  // sizeof key_ bytes from it.
  if (key.size() != sizeof key_) {
    why = "hibás kulcsfájl: " + keyPath;
    return false;
  }
  std::memcpy(key_, key.data(), sizeof key_);
  return true;
}

std::optional<Rule> Service::TakeRule(const std::string& kind) {
  auto it = rules_.find(kind);
  // The order of the tests gives the skip its meaning. With "message:2@1" the first message only
  // lowers skip from 1 to 0 and passes, the second and third take remaining from 2 to 1 to 0 and
  // are caught, and the fourth finds 0 and passes. A remaining of -1 is never lowered, so such a
  // rule does not run out.
  if (it == rules_.end() || it->second.remaining == 0) return std::nullopt;
  if (it->second.skip > 0) {
    --it->second.skip;
    return std::nullopt;
  }
  if (it->second.remaining > 0) --it->second.remaining;
  return it->second;
}

// A keyed BLAKE2b hash written as hex text. The same password gives the same text under the same
// key, which is what lets Handle compare a login with the line kept in the instrument's file.
std::string Service::Hash(const std::string& password) const {
  unsigned char out[crypto_generichash_BYTES];
  crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char*>(password.data()), password.size(), key_,
                     sizeof key_);
  char hex[sizeof out * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, out, sizeof out);
  return hex;
}

// The serial's bytes in hex: no outside text ever becomes a path.
std::string Service::InstrumentPath(const std::string& serial) const {
  // sodium_bin2hex also writes a terminating zero, so the string gets one byte more than the
  // digits and drops it afterwards. The serial "A1" becomes "4131.txt". Equal serials give the
  // same path, so each serial has one file.
  std::string hex(serial.size() * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), reinterpret_cast<const unsigned char*>(serial.data()), serial.size());
  hex.pop_back();
  return data_ + "/instruments/" + hex + ".txt";
}

bool Service::SaveInstrument(const Instrument& in) {
  std::string text = "login=" + in.login + "\nhash=" + in.hash + "\n";
  // at() throws if a name is absent, so the caller has to fill all of kFieldNames first, with
  // empty text where there is no value, as the registration branch of Handle does.
  for (const char* name : kFieldNames) text += std::string(name) + "=" + in.fields.at(name) + "\n";
  return xmlexchange::WritePrivateReplacing(InstrumentPath(in.serial), text);
}

std::optional<Instrument> ReadInstrument(const std::string& path) {
  std::string text;
  if (!xmlexchange::ReadPrivateFile(path, text, 64 * 1024)) return std::nullopt;
  Instrument in;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // A last line without a line feed still counts; start then moves past the end of the text and
    // the loop stops.
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    const size_t eq = line.find('=');
    if (eq != std::string::npos) {
      // The split is at the first "=", so a value may contain more of them: "street=A=B" gives the
      // key "street" and the value "A=B". Lines without "=" are passed over.
      const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
      if (key == "login")
        in.login = value;
      else if (key == "hash")
        in.hash = value;
      else
        in.fields[key] = value;
    }
    start = end + 1;
  }
  in.serial = in.fields["serial"];
  // Without a login, a hash or a serial the file cannot serve a login, so it is treated like an
  // unreadable one: FindByLogin skips it and "list" reports it.
  if (in.login.empty() || in.hash.empty() || in.serial.empty()) return std::nullopt;
  return in;
}

// A folder that cannot be opened gives the same empty result as an empty one; a caller that must
// tell them apart has to check first, as ListCommand does for messages. Names starting with a dot
// are left out.
std::vector<std::string> FilesOf(const std::string& folder, const char* suffix) {
  std::vector<std::string> names;
  if (DIR* d = ::opendir(folder.c_str())) {
    while (dirent* e = ::readdir(d)) {
      const std::string name = e->d_name;
      if (name.size() > std::strlen(suffix) && name[0] != '.' && name.ends_with(suffix)) names.push_back(name);
    }
    ::closedir(d);
  }
  // readdir promises no order. Sorted, the message names come in order of time, because each
  // begins with its UTC stamp.
  std::sort(names.begin(), names.end());
  return names;
}

// Files are named by serial, not by login, so this reads them one after another until one matches.
// Handle calls it under the lock, so other requests wait for the length of the search.
std::optional<Instrument> Service::FindByLogin(const std::string& login) const {
  for (const std::string& name : FilesOf(data_ + "/instruments", ".txt")) {
    std::optional<Instrument> in = ReadInstrument(data_ + "/instruments/" + name);
    if (in && in->login == login) return in;
  }
  return std::nullopt;
}

// Called from Handle with the lock held, so lines of different threads do not mix. It shows at
// most the first eight characters of a session. Connections turned away before Handle, for a
// refused head or for being one too many, leave no line here.
void Service::LogLine(const std::string& kind, uint32_t code, const std::string& token, size_t bytes,
                      const std::string& extra) {
  const std::string line = xmlexchange::UtcTime() + " " + kind + " code=" + xmlexchange::CodeText(code) +
                           " session=" + (token.empty() ? "-" : token.substr(0, 8)) +
                           " bytes=" + std::to_string(bytes) + (extra.empty() ? "" : " " + extra);
  std::cout << line << std::endl;
  xmlexchange::AppendPrivateLine(data_ + "/service.log", line);
}

// The answer without its extras; Handle adds "session", or "login" and "password", to it where a
// request earns them. Code 0 means success.
Document Service::Answer(uint32_t code) const {
  Document d;
  d.root = "answer";
  d.attributes["version"] = xmlexchange::kProtocolVersion;
  d.attributes["code"] = xmlexchange::CodeText(code);
  return d;
}

std::string Service::Handle(const std::string& kind, const std::string& token, const std::string& body, bool& hang) {
  // Read before the lock: a long request keeps no other one waiting. What the rules and the
  // session say is decided under the lock first, as if it had not been read yet.
  Document doc;
  const uint32_t read = xmlexchange::Parse(body, doc);
  std::lock_guard<std::mutex> lock(lock_);
  hang = false;
  Document answer;
  std::string extra;
  uint32_t code = 0;
  // count() is used because sessions_[token] would insert an unknown token and so make it a known
  // session.
  auto known = [&] { return sessions_.count(token) != 0; };
  // Logout is exempt from the rules, and ParseRule accepts none for it. For the other kinds a
  // matching rule is used up here even when the session is unknown or the body does not parse.
  if (std::optional<Rule> rule = kind == "logout" ? std::nullopt : TakeRule(kind)) {
    if (rule->code == 0) {
      hang = true;
      LogLine(kind, 0, token, body.size(), "hang");
      return {};
    }
    code = rule->code;
    extra = "refused";
  } else if (kind != "session" && !known()) {
    // Decided before the parse result is looked at: a broken body under an unknown session gets
    // the session code, not an XML one. A body that failed to parse takes its own code in the next
    // test, so the branches below work on a parsed document.
    code = XMLEXCHANGE_INVALID_SESSION;
  } else if ((code = read) != 0) {
  } else if (kind == "session") {
    if (doc.root != "session") {
      code = XMLEXCHANGE_INVALID_XML_FORMAT;
    } else {
      std::string serial;
      // An empty login asks for an anonymous session: no password is checked, and the serial stays
      // empty.
      const std::string login = doc.Child("login");
      if (!login.empty()) {
        std::optional<Instrument> in = FindByLogin(login);
        const std::string hash = Hash(doc.Child("password"));
        // sodium_memcmp reads hash.size() bytes from both sides and takes the same time wherever
        // they differ, so the lengths are compared first; a stored hash cut short would otherwise
        // be read past its end. An unknown login and a wrong password give the same code.
        if (!in || in->hash.size() != hash.size() || sodium_memcmp(in->hash.data(), hash.data(), hash.size()) != 0)
          code = XMLEXCHANGE_LOGIN_REFUSED;
        else
          serial = in->serial;
      }
      if (code == 0) {
        const std::string fresh = xmlexchange::RandomHex(16);
        sessions_[fresh] = serial;
        answer = Answer(0);
        answer.attributes["session"] = fresh;
        extra = login.empty() ? "anonymous" : "instrument";
        // Success returns from here because its answer carries the new session. The log line uses
        // the fresh token for the same reason: the token that came with the request does not name
        // this session.
        LogLine(kind, 0, fresh, body.size(), extra);
        return xmlexchange::Render(answer);
      }
    }
  } else if (kind == "message") {
    const std::string mode = doc.Attribute("sendMode"), id = doc.Attribute("measurementId");
    extra = "mode=" + mode + " id=" + id;
    std::string serial;
    // Slot 33 is compared with the serial bound to the session, which is how a message is tied to
    // the instrument that logged in or registered.
    for (const Element& e : doc.children)
      if (e.number == "33") serial = e.text;
    if (doc.root != "measurementMessage") {
      // Mode "1" is accepted from any known session, anonymous ones included. Other modes need a
      // session bound to an instrument whose serial equals slot 33; the test for an empty serial
      // keeps an anonymous session from matching a message with an empty slot 33.
      code = XMLEXCHANGE_INVALID_XML_FORMAT;
    } else if (mode != "1" && (sessions_[token].empty() || sessions_[token] != serial)) {
      code = XMLEXCHANGE_INVALID_USER;
    } else {
      char name[64];
      const unsigned long long number = std::stoull(id);
      std::string path;
      // The counter separates messages with the same number kept within one second:
      // "20261218T004725Z_0000000042_0.xml", then "..._1.xml". The lock is held from the lstat to
      // the write, so no other request can take the free name in between. The longest name, with a
      // 20-digit number, still fits the 64 bytes.
      for (int n = 0;; ++n) {
        std::snprintf(name, sizeof name, "%s_%010llu_%d.xml", xmlexchange::UtcStamp().c_str(), number, n);
        path = data_ + "/messages/" + name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) break;
      }
      // What is kept is the body as received, not a rendering of the parsed document; ReadMessage
      // parses it again for "list" and "show".
      if (!xmlexchange::WritePrivateReplacing(path, body)) code = XMLEXCHANGE_SERVER_PROCESSING;
    }
  } else if (kind == "registration") {
    if (doc.root != "registration" || doc.Child("serial").empty()) {
      code = XMLEXCHANGE_REGISTRATION_FAILED;
    } else {
      Instrument in;
      for (const char* name : kFieldNames) in.fields[name] = doc.Child(name);
      in.serial = in.fields["serial"];
      in.login = "m" + xmlexchange::RandomHex(8);
      const std::string password = xmlexchange::RandomHex(20);
      in.hash = Hash(password);
      // The file is written before the session changes, so a failed write leaves the session as it
      // was. Only the hash goes into the file: the password itself appears in the answer below and
      // cannot be read back later.
      if (!SaveInstrument(in)) {
        code = XMLEXCHANGE_SERVER_PROCESSING;
      } else {
        // The session that registered an instrument sends as that instrument from now on.
        sessions_[token] = in.serial;
        answer = Answer(0);
        answer.attributes["login"] = in.login;
        answer.attributes["password"] = password;
        LogLine(kind, 0, token, body.size(), "instrument");
        return xmlexchange::Render(answer);
      }
    }
  } else if (kind == "logout") {
    sessions_.erase(token);
  }
  // Reached by refusals, kept messages and logouts; a hang, a new session and a successful
  // registration have logged and returned above.
  LogLine(kind, code, token, body.size(), extra);
  return xmlexchange::Render(Answer(code));
}

// send may take only part of the bytes, so the rest is offered again from `done`. On a
// non-blocking socket a full buffer counts as failure, which Arrived accepts for its short
// refusals. An empty text sends nothing and succeeds.
bool SendAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// The length is that of the body in bytes, and "Connection: close" tells the client that each
// connection carries one request.
std::string Reply(int status, const char* reason, const std::string& body) {
  return "HTTP/1.1 " + std::to_string(status) + " " + reason +
         "\r\nContent-Type: application/xml; charset=UTF-8\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n\r\n" + body;
}

// Header names are compared without regard to case. The cast to unsigned char is needed because
// tolower is undefined for negative values, which a plain char can hold for bytes above 127.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A connection beyond what the service holds, or a request it could not take in (its memory ran
// out): answered "busy" and closed, never read.
void Busy(int fd) {
  // A literal: this needs no memory.
  static const char busy[] = "HTTP/1.1 503 Busy\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
  ::send(fd, busy, sizeof busy - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
  ::shutdown(fd, SHUT_WR);
  ::close(fd);
}

// One request per connection: "POST <base>/<kind>" with a Content-Length body; its head as it
// arrived, and the body's bytes that came with it.
struct Request {
  int fd = -1;
  std::string kind, token, body;
  size_t length = 0;
};

// What a whole head says: false, with the answer to give (empty: none, only closed), for a head
// the service refuses; a body beyond the document bound is refused unread.
bool ReadHead(const std::string& in, size_t headerEnd, Request& r, std::string& refusal) {
  const std::string head = in.substr(0, headerEnd);
  const std::string requestLine = head.substr(0, head.find("\r\n"));
  // Stays -1 when the header is absent or not a plain number, which the final check refuses
  // together with lengths that are negative or too large.
  long long length = -1;
  size_t pos = head.find("\r\n");
  while (pos != std::string::npos && pos < head.size()) {
    // `pos` stands on the line break before the header, so the first pass skips the request line.
    // The last header has no break after it and runs to the end of the head.
    const size_t next = head.find("\r\n", pos + 2);
    const std::string line = head.substr(pos + 2, (next == std::string::npos ? head.size() : next) - pos - 2);
    const size_t colon = line.find(':');
    if (colon != std::string::npos) {
      const std::string name = Lower(line.substr(0, colon));
      std::string value = line.substr(colon + 1);
      value.erase(0, value.find_first_not_of(' '));
      if (name == "content-length") {
        // The whole value has to be digits: "12" is taken, while "12 " or "12x" stops from_chars
        // before the end and is set back to -1.
        auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), length);
        if (ec != std::errc() || p != value.data() + value.size()) length = -1;
      } else if (name == "x-exchange-session") {
        r.token = value;
      }
    }
    pos = next;
  }
  // For "POST /x/message HTTP/1.1" the spaces are at 4 and 15, so the target is the ten characters
  // "/x/message" and the kind "message". A line with one space or none gives an empty target,
  // hence an unknown kind.
  const size_t sp1 = requestLine.find(' '), sp2 = requestLine.rfind(' ');
  const std::string method = requestLine.substr(0, sp1);
  const std::string target = sp1 == sp2 ? "" : requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
  r.kind = target.substr(target.find_last_of('/') + 1);
  const bool knownKind = r.kind == "session" || r.kind == "message" || r.kind == "registration" || r.kind == "logout";
  if (method != "POST" || !knownKind || length < 0 || static_cast<size_t>(length) > xmlexchange::kMaxDocumentBytes) {
    // A wrong method or kind is answered 404; otherwise the length was at fault and the answer is
    // 413.
    refusal = Reply(method != "POST" || !knownKind ? 404 : 413, "Refused", "");
    return false;
  }
  r.length = static_cast<size_t>(length);
  // The client may have sent the start of the body with the head. That part is kept here, cut at
  // the announced length, and Connections::Answer reads the rest.
  r.body = in.substr(headerEnd + 4, r.length);
  return true;
}

// The connections the service holds, at most `connections`: those whose head is arriving, all
// watched by the listening thread, and those waiting for one of the `requests` reading threads
// or being read and answered by one. A connection beyond them is answered busy at once; an
// idle one is closed after the read time-out. So the service's threads and memory are fixed:
// a request costs its body and a tree of a fixed multiple of it.
class Connections {
public:
  Connections(Service& service, long requests, long connections)
      : service_(service), requests_(requests), connections_(connections) {}

  // Listens on `listener` and serves; never returns.
  [[noreturn]] void Run(int listener) {
    // The threads are detached and use this object and the service it refers to, both of which
    // must therefore live as long as Run loops.
    for (long i = 0; i < requests_; ++i) std::thread([this] { ReadRequests(); }).detach();
    std::vector<Arriving> arriving;
    std::vector<pollfd> watched;
    // Room for every connection held, so that watching them needs no memory a request may have
    // taken meanwhile; a head that finds none is closed.
    arriving.reserve(static_cast<size_t>(connections_));
    watched.reserve(static_cast<size_t>(connections_) + 1);
    for (;;) {
      // Entry 0 is the listener and entry i + 1 belongs to arriving[i]; the list is rebuilt in
      // each round because connections come and go. The one-second limit of the poll lets expired
      // deadlines be noticed even when nothing arrives.
      watched.assign(1, pollfd{listener, POLLIN, 0});
      for (const Arriving& a : arriving) watched.push_back(pollfd{a.fd, POLLIN, 0});
      ::poll(watched.data(), watched.size(), 1000);
      const auto now = std::chrono::steady_clock::now();
      // Those that stay are moved to the front. kept never exceeds i, so a swap touches only
      // entries already dealt with, and the pairing with watched[i + 1] holds for the rest.
      size_t kept = 0;
      for (size_t i = 0; i < arriving.size(); ++i) {
        Arriving& a = arriving[i];
        bool stays = false;
        try {
          stays = (watched[i + 1].revents & (POLLIN | POLLHUP | POLLERR)) != 0 ? Arrived(a) : a.deadline > now;
        } catch (...) {
        }
        // A connection handed to the reading threads has the descriptor -1 here: it leaves the
        // list but is neither closed nor taken off held_, because the thread that got it does
        // both.
        if (stays)
          std::swap(arriving[kept++], a);
        else if (a.fd >= 0)
          Close(a.fd);
      }
      arriving.resize(kept);
      if ((watched[0].revents & POLLIN) == 0) continue;
      // Takes all waiting connections until accept4 fails, which relies on the listener being
      // non-blocking; otherwise the loop would stall here and the arriving heads would go
      // unwatched.
      for (int fd; (fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0;) {
        // Only this thread raises held_ and the others only lower it, so the limit cannot be
        // passed between this test and the increment. A connection answered busy was never
        // counted, so Busy does not lower the count.
        if (held_ >= connections_) {
          Busy(fd);
          continue;
        }
        ++held_;
        // The deadline is fixed here; bytes that arrive later do not move it.
        arriving.push_back(Arriving{fd, {}, now + std::chrono::seconds(kReadTimeoutSeconds)});
      }
    }
  }

private:
  struct Arriving {
    int fd;
    std::string in;
    std::chrono::steady_clock::time_point deadline;
  };

  // Reads what came of a head; false once the connection is done with here: handed on to the
  // reading threads (its descriptor then -1 here), or to be closed (refused, gone, not HTTP).
  bool Arrived(Arriving& a) {
    char chunk[4096];
    const ssize_t n = ::recv(a.fd, chunk, sizeof chunk, 0);
    // Nothing to read after all, or an interrupted call: the connection stays for the next round.
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return true;
    if (n > 0) a.in.append(chunk, static_cast<size_t>(n));
    const size_t headerEnd = a.in.find("\r\n\r\n");
    // Not HTTP at all (a TLS greeting, say), gone, or a head past its bound: closed at once.
    if (n <= 0 || a.in[0] < 'A' || a.in[0] > 'Z' || (headerEnd == std::string::npos && a.in.size() >= kMaxHeaderBytes))
      return false;
    if (headerEnd == std::string::npos) return true;
    Request r;
    r.fd = a.fd;
    std::string refusal;
    if (!ReadHead(a.in, headerEnd, r, refusal)) {
      SendAll(a.fd, refusal);
      return false;
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // The push comes before the descriptor is cleared: if it throws for lack of memory, `a`
      // still owns the descriptor and Run closes it.
      waiting_.push_back(std::move(r));
      a.fd = -1;  // the reading threads' now
    }
    ready_.notify_one();
    return false;
  }

  // A reading thread: one request after another, each read whole, answered and closed. Whatever
  // one request throws (its memory running out, say) ends that request only: it is answered busy.
  void ReadRequests() {
    for (;;) {
      Request r;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        // The condition is tested under the mutex, so a request queued before this thread began to
        // wait is not missed, and a spurious wake-up goes back to waiting.
        ready_.wait(lock, [this] { return !waiting_.empty(); });
        r = std::move(waiting_.front());
        waiting_.pop_front();
      }
      try {
        Answer(r);
        Close(r.fd);
      } catch (...) {
        // Busy closes the descriptor itself, so only the count is left to lower; calling Close
        // here as well would close the number a second time, when it may already belong to a new
        // connection.
        Busy(r.fd);
        --held_;
      }
    }
  }

  // Runs on a reading thread. The socket was non-blocking while its head was watched; here it is
  // made blocking with a time-out, so the thread can simply wait for the body. Whichever way it
  // returns, ReadRequests closes the connection.
  void Answer(Request& r) {
    ::fcntl(r.fd, F_SETFL, ::fcntl(r.fd, F_GETFL) & ~O_NONBLOCK);
    timeval tv{kReadTimeoutSeconds, 0};
    ::setsockopt(r.fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    // Takes the memory in one piece before reading on. If there is not enough, the exception ends
    // in ReadRequests and the client is told "busy".
    r.body.reserve(r.length);
    char chunk[65536];
    while (r.body.size() < r.length) {
      // Asks for no more than is still missing, so the body never grows past the announced length.
      const ssize_t n = ::recv(r.fd, chunk, std::min(sizeof chunk, r.length - r.body.size()), 0);
      // The client left, failed or stayed silent for the time-out: the half-read request is
      // dropped without an answer and without reaching Handle.
      if (n <= 0) return;
      r.body.append(chunk, static_cast<size_t>(n));
    }
    bool hang = false;
    const std::string answer = service_.Handle(r.kind, r.token, r.body, hang);
    if (hang) {
      // Accepted and never answered: wait until the other side gives up.
      pollfd p{r.fd, POLLIN, 0};
      // What the client still sends is read and thrown away until it closes. Until then the
      // reading thread and the connection's place stay taken, so with the default of 4, four hung
      // requests leave no thread for others.
      while (::poll(&p, 1, -1) >= 0 && !(p.revents & (POLLHUP | POLLERR)) && ::recv(r.fd, chunk, sizeof chunk, 0) > 0) {
      }
    } else {
      // Refusals by the service also travel with status 200; their code is in the answer's "code"
      // attribute.
      SendAll(r.fd, Reply(200, "OK", answer));
    }
  }

  // Pairs with the increment in Run: each accepted and counted connection must come through here,
  // or through the handler in ReadRequests, exactly once, or the limit drifts.
  void Close(int fd) {
    ::close(fd);
    --held_;
  }

  Service& service_;
  const long requests_, connections_;
  std::atomic<long> held_{0};
  // Guards waiting_ alone. It is not held while a request is read or handled, so the listening
  // thread can go on queueing.
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Request> waiting_;
};

// Takes the text apart from its end: "message:2@1" for a hang gives skip 1, then remaining 2, then
// the kind "message". On failure `rule` may be half filled, and the caller drops it.
bool ParseRule(const std::string& text, bool hang, std::string& kind, Rule& rule) {
  std::string rest = text;
  const size_t at = rest.find('@');
  if (at != std::string::npos) {
    const std::string skip = rest.substr(at + 1);
    auto [p, ec] = std::from_chars(skip.data(), skip.data() + skip.size(), rule.skip);
    if (ec != std::errc() || p != skip.data() + skip.size() || rule.skip < 0) return false;
    rest = rest.substr(0, at);
  }
  const size_t colon = rest.find(':');
  if (colon != std::string::npos) {
    const std::string count = rest.substr(colon + 1);
    auto [p, ec] = std::from_chars(count.data(), count.data() + count.size(), rule.remaining);
    // Zero would be a rule already spent and -1 is the mark for "every request", so neither may
    // come from the argument; leaving the count out is the way to get -1.
    if (ec != std::errc() || p != count.data() + count.size() || rule.remaining <= 0) return false;
    rest = rest.substr(0, colon);
  }
  if (hang) {
    kind = rest;
  } else {
    const size_t eq = rest.find('=');
    if (eq == std::string::npos || !xmlexchange::ParseCode(rest.substr(eq + 1), rule.code)) return false;
    kind = rest.substr(0, eq);
    // Besides the range, only the login refusal is allowed. This also keeps 0 out, which in a Rule
    // would mean a hang instead of a refusal.
    if (rule.code != XMLEXCHANGE_LOGIN_REFUSED &&
        (rule.code < XMLEXCHANGE_SERVER_PROCESSING || rule.code > XMLEXCHANGE_BAD_VERSION))
      return false;
  }
  return kind == "session" || kind == "message" || kind == "registration";
}

int ServeCommand(const std::vector<std::string>& args) {
  std::string data;
  long port = kDefaultPort;
  long requests = kDefaultRequests, connections = kDefaultConnections;
  std::vector<std::pair<std::string, Rule>> rules;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Every option of "serve" takes a value, so a name at the very end is an error whichever
    // option it is. Where an option is repeated the last value holds, except that the rules are
    // collected.
    if (i + 1 >= args.size()) return Usage("hiányzó érték: ", a);
    const std::string& v = args[++i];
    if (a == "--data") {
      data = v;
    } else if (a == "--port") {
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), port);
      if (ec != std::errc() || p != v.data() + v.size() || port < 0 || port > 65535) return Usage("hibás port: ", v);
    } else if (a == "--requests" || a == "--connections") {
      long& value = a == "--requests" ? requests : connections;
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
      if (ec != std::errc() || p != v.data() + v.size() || value < 1 || value > kMostConnections)
        return Usage("hibás szám: ", v);
    } else if (a == "--refuse" || a == "--hang") {
      std::string kind;
      Rule rule;
      if (!ParseRule(v, a == "--hang", kind, rule)) return Usage("hibás szabály: ", v);
      rules.emplace_back(kind, rule);
    } else {
      return Usage("ismeretlen kapcsoló: ", a);
    }
  }
  if (data.empty()) return Usage("hiányzik a --data");
  Service service(data);
  std::string why;
  if (!service.Open(why)) {
    std::cerr << "xmlexchange-service: " << Out(why.c_str()) << "\n";
    return 1;
  }
  for (const auto& [kind, rule] : rules) service.Refuse(kind, rule);
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int yes = 1;
  ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  socklen_t size = sizeof address;
  // getsockname writes the port actually bound back into `address`; with --port 0 that is the one
  // the system chose, and the line printed below shows it.
  if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener, 64) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    std::cerr << "xmlexchange-service: " << std::strerror(errno) << "\n";
    return 1;
  }
  // Printed only once the socket listens, and flushed by endl, so a program that waits for this
  // line can connect as soon as it reads it.
  std::cout << "xmlexchange-service: 127.0.0.1:" << ntohs(address.sin_port) << std::endl;
  ::fcntl(listener, F_SETFL, ::fcntl(listener, F_GETFL) | O_NONBLOCK);
  Connections(service, requests, connections).Run(listener);
}

// The time of a kept message from its name: "20261218T004725Z_..." -> "2026-12-18 00:47:25".
std::string TimeOfName(const std::string& name) {
  // The stamp is 16 characters long; a shorter name, such as that of a file put there by hand, is
  // shown as it is instead of making substr throw.
  if (name.size() < 16) return name;
  return name.substr(0, 4) + "-" + name.substr(4, 2) + "-" + name.substr(6, 2) + " " + name.substr(9, 2) + ":" +
         name.substr(11, 2) + ":" + name.substr(13, 2);
}

// Gives the first element with the number; a slot that is absent reads as empty, so "list" keeps
// its columns.
std::string SlotText(const Document& doc, const char* number) {
  for (const Element& e : doc.children)
    if (e.number == number) return e.text;
  return {};
}

bool ReadMessage(const std::string& path, Document& doc, std::string& why) {
  std::string bytes;
  if (!xmlexchange::ReadPrivateFile(path, bytes, xmlexchange::kMaxDocumentBytes)) {
    why = "a fájl nem olvasható (vagy túl nagy)";
    return false;
  }
  const uint32_t code = xmlexchange::Parse(bytes, doc);
  // A document can parse without being a message, a registration for instance. Its parse code is
  // then 0, so the XML format code is shown in its place.
  if (code != 0 || doc.root != "measurementMessage") {
    why = "nem mérési üzenet (" + xmlexchange::CodeText(code == 0 ? XMLEXCHANGE_INVALID_XML_FORMAT : code) + ")";
    return false;
  }
  return true;
}

int ListCommand(const std::vector<std::string>& args) {
  if (args.empty() || args.size() > 2 || (args.size() == 2 && args[1] != "--instruments"))
    return Usage("list KÖNYVTÁR [--instruments]");
  const std::string data = args[0];
  int status = 0;
  if (args.size() == 2) {
    for (const std::string& name : FilesOf(data + "/instruments", ".txt")) {
      std::optional<Instrument> in = ReadInstrument(data + "/instruments/" + name);
      if (!in) {
        std::cerr << name << ": " << Out("hibás műszerfájl") << "\n";
        status = 1;
        continue;
      }
      std::string line;
      // A field missing from the file becomes an empty entry here, so each row has its eight
      // columns before the login.
      for (const char* field : kFieldNames) line += Escape(in->fields[field]) + "\t";
      std::cout << line << in->login << "\n";
    }
    return status;
  }
  struct stat st {};
  // Without this check a mistyped folder would look like one that holds no messages.
  if (::stat((data + "/messages").c_str(), &st) != 0) {
    std::cerr << "xmlexchange-service: " << Out("nincs üzenetkönyvtár: ") << data << "/messages\n";
    return 1;
  }
  for (const std::string& name : FilesOf(data + "/messages", ".xml")) {
    Document doc;
    std::string why;
    if (!ReadMessage(data + "/messages/" + name, doc, why)) {
      std::cerr << name << ": " << Out(why.c_str()) << "\n";
      // One bad file is reported and passed over; the rest are still listed, and the exit code
      // tells that something was wrong.
      status = 1;
      continue;
    }
    std::cout << TimeOfName(name) << "\t" << doc.Attribute("sendMode") << "\t" << doc.Attribute("measurementId") << "\t"
              << Escape(SlotText(doc, "45")) << "\t" << Escape(SlotText(doc, "0")) << "\t"
              << Escape(SlotText(doc, "33")) << "\n";
  }
  return status;
}

int ShowCommand(const std::vector<std::string>& args) {
  if (args.size() != 1) return Usage("show FÁJL");
  Document doc;
  std::string why;
  if (!ReadMessage(args[0], doc, why)) {
    std::cerr << args[0] << ": " << Out(why.c_str()) << "\n";
    return 1;
  }
  for (const Element& e : doc.children) std::cout << e.number << "\t" << Escape(e.text) << "\n";
  return 0;
}

}  // namespace

// Ignoring SIGPIPE turns a write to a closed pipe into an error instead of ending the process.
// Exceptions from a command are reported and give exit code 1, while Usage gives 2.
int main(int argc, char** argv) {
  ::signal(SIGPIPE, SIG_IGN);
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage("hiányzó parancs");
  const std::string command = args[0];
  args.erase(args.begin());
  try {
    if (command == "--help" || command == "-h") {
      std::cout << Out(kHelp);
      return 0;
    }
    if (command == "serve") return ServeCommand(args);
    if (command == "list") return ListCommand(args);
    if (command == "show") return ShowCommand(args);
  } catch (const std::exception& e) {
    std::cerr << "xmlexchange-service: " << e.what() << "\n";
    return 1;
  }
  return Usage("ismeretlen parancs: ", command);
}
