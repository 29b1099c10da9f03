// halcor-peer: the authority's side of the EDI exchange, over the library's own format code and
// files only. "show" prints what message files hold; "reply" answers an installation request
// from a plain-text station card.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "InstallReply.h"
#include "MessageFile.h"
#include "Win/CodePage.h"

namespace {

// Reads message files with the same parser as the library and either prints them or answers an
// installation request. For an answer, the request is parsed first, then the card is turned into
// reply lines, and the finished message is checked, built and moved into place under its final
// name. Each step reports a failure as a text, and an empty text lets the next step run. Message
// texts are held in Windows-1250 and converted only when printed. The exit code is 0 for success,
// 1 for a failed file or step and 2 for wrong usage.
const char* const kHelp =
    "Használat:\n"
    "  halcor-peer show FÁJL...\n"
    "      Kiírja az EDI üzenetfájlok kódját, számát, idejét, telepítési kódját, állomását és\n"
    "      adatsorait. Kilépési kód: 0, ha minden fájl ép; 1, ha valamelyik hibás.\n"
    "  halcor-peer reply KÉRELEM --card KARTON --out KÖNYVTÁR\n"
    "      Egy \"VORDAT\" telepítési kérelemre megírja a hatóság \"TELVAL\" válaszát a KÖNYVTÁR-ba\n"
    "      (a kérelem számával, telepítési kódjával). A KARTON UTF-8 szövegfájl \"KULCS=ÉRTÉK\"\n"
    "      sorokkal (# után megjegyzés): ALLOMAS_NEV, ALLOMAS_AZON, ALLOMAS_IRSZAM,\n"
    "      ALLOMAS_TELEPULES, ALLOMAS_KOZTER, ALLOMAS_HAZSZAM, ALLOMAS_ADOSZAM, ugyanezek\n"
    "      TELEPHELY_ előtaggal, és MEGYEKOD (a megye kétjegyű kódja).\n"
    "  halcor-peer --help\n"
    "A fájlok formátumát a Platform/Halcor/FORMAT.md írja le.\n";

// Texts of the files are Windows-1250; the terminal gets UTF-8.
std::string Out(const std::string& cp1250) { return win1250::ToUtf8(cp1250); }

bool ReadFile(const std::string& path, std::string& bytes) {
  // O_NOFOLLOW refuses a link as the last part of the path. O_NONBLOCK keeps the open from waiting
  // on a named pipe without a writer; the regular-file check below then turns such a pipe away.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  // The size is checked before any byte is read, so an oversized file costs no memory.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<size_t>(st.st_size) > halcor::kMaxFileBytes) {
    ::close(fd);
    return false;
  }
  bytes.clear();
  char chunk[65536];
  ssize_t n = 0;
  while ((n = ::read(fd, chunk, sizeof chunk)) > 0) bytes.append(chunk, static_cast<size_t>(n));
  ::close(fd);
  // read ends with 0 at the end of the file and -1 on an error, so a partly read file is not taken
  // for a whole one.
  return n == 0;
}

int Show(const std::vector<std::string>& files) {
  int status = 0;
  for (const std::string& file : files) {
    std::string bytes;
    halcor::Message m;
    std::string why = ReadFile(file, bytes) ? halcor::ParseFile(bytes, m) : "A fájl nem olvasható (vagy túl nagy)!";
    if (!why.empty()) {
      std::cout << file << ": " << Out("HIBÁS: ") << Out(why) << "\n";
      // One bad file sets the exit code, but the files after it are still shown.
      status = 1;
      continue;
    }
    std::cout << file << "\n";
    std::cout << "  KOD " << Out(m.code) << "\n  SZAM " << m.number << "\n  IDO " << m.time << "\n  TELEPITO "
              << Out(m.installation) << "\n  ALLOMAS " << Out(m.station) << "\n  SOROK " << m.lines.size() << "\n";
    for (const std::string& line : m.lines) std::cout << "  " << Out(line) << "\n";
  }
  return status;
}

bool ReadCard(const std::string& path, std::vector<std::string>& lines, std::string& why) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = "A karton nem olvasható: " + path;
    return false;
  }
  std::string line;
  while (std::getline(in, line)) {
    // getline removes only the line feed, so a card with Windows line endings would keep its
    // carriage return.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t first = line.find_first_not_of(" \t");
    // Blank lines and lines whose first visible character is # are skipped; other lines are kept
    // whole.
    if (first == std::string::npos || line[first] == '#') continue;
    std::string text;
    try {
      // Throws when a character has no place in Windows-1250; the line is then named in the error.
      text = win1250::FromUtf8(line);
    } catch (const std::exception&) {
      why = "A karton sora nem írható Windows-1250 kódolással: " + line;
      return false;
    }
    lines.push_back(text);
  }
  return true;
}

std::string UtcNow() {
  const time_t t = std::time(nullptr);
  struct tm parts {};
  gmtime_r(&t, &parts);
  // Fourteen digits and the zero fit: 5 March 2024, 08:05:07 gives "20240305080507".
  char text[16];
  std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &parts);
  return text;
}

int Reply(const std::string& request, const std::string& card, const std::string& outDir) {
  std::string bytes;
  halcor::Message req;
  std::string why = ReadFile(request, bytes) ? halcor::ParseFile(bytes, req) : "A kérelem nem olvasható!";
  if (why.empty() && req.code != halcor::kInstallRequestCode) why = "A kérelem nem telepítési kérelem (VORDAT)!";
  std::vector<std::string> lines;
  // The bool result is not needed, because ReadCard fills why whenever it fails.
  if (why.empty()) ReadCard(card, lines, why);
  halcor::InstallReply reply;
  if (why.empty()) why = halcor::FromLines(lines, reply);
  halcor::Message answer;
  if (why.empty()) {
    answer.code = halcor::kInstallReplyCode;
    // Number and installation code are echoed from the request, which ties the answer to it.
    answer.number = req.number;
    answer.time = UtcNow();
    answer.installation = req.installation;
    answer.station = reply.station.id;
    answer.lines = halcor::ToLines(reply);
    // BuildFile accepts only values that pass this check, so it has to come first.
    why = halcor::CheckMessage(answer);
  }
  if (!why.empty()) {
    std::cerr << "halcor-peer: " << Out(why) << "\n";
    return 1;
  }
  const std::string target = outDir + "/" + halcor::FileName(answer);
  // Written beside the target and renamed when complete, so a half-written file never bears the
  // final name. The .tmp ending also fails IsMessageFileName.
  const std::string temp = target + ".tmp";
  const std::string file = halcor::BuildFile(answer);
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  // A short write counts as a failure; it is not continued.
  bool ok = fd >= 0 && ::write(fd, file.data(), file.size()) == static_cast<ssize_t>(file.size());
  // close stands on the left so that it runs even after a failed write, and its own error counts
  // too.
  if (fd >= 0) ok = (::close(fd) == 0) && ok;
  ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    std::cerr << "halcor-peer: " << Out("A válasz nem írható: ") << target << "\n";
    return 1;
  }
  std::cout << target << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
      std::cout << Out(kHelp);
      // Help that was asked for is a success; a call without arguments is a usage error.
      return args.empty() ? 2 : 0;
    }
    if (args[0] == "show" && args.size() >= 2) return Show({args.begin() + 1, args.end()});
    if (args[0] == "reply" && args.size() == 6) {
      std::string card, out;
      // Six arguments are the command, the request and two option pairs, which may come in either
      // order. If one option is given twice, the other stays empty and the usage text follows.
      for (size_t i = 2; i + 1 < args.size(); i += 2) {
        if (args[i] == "--card")
          card = args[i + 1];
        else if (args[i] == "--out")
          out = args[i + 1];
      }
      if (!card.empty() && !out.empty()) return Reply(args[1], card, out);
    }
    std::cerr << Out(kHelp);
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "halcor-peer: " << e.what() << "\n";
    return 1;
  }
}
