// pellix-call: a caller of libpellix.so for the command line. It binds the library beside itself,
// initialises it once, writes (or reads with) each file as a document and prints the codes, the
// error texts and the result or answer documents. Exit 0 when every call and item gave 0, 1 otherwise, 2 for usage,
// binding or initialisation.
#include <fcntl.h>
#include <iconv.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "PellixBinding/PellixBinding.h"
#include "QelUtils/Files.h"

namespace {

constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

const char* const kUsage =
    "usage: pellix-call [--client NAME] [--user NAME] [--schema-prefix T] [--out DIR] write|read FILE...\n"
    "\n"
    "Loads libpellix.so from this program's folder, initialises it once, writes each FILE as an XML\n"
    "document (read: sends each FILE as a query) with its name as the document name, and terminates.\n"
    "For each file it prints the result code, the library's error text when the code is not 0, and\n"
    "the result or answer document.\n"
    "\n"
    "  --client NAME         client section of the client configuration file (default STAVELO)\n"
    "  --user NAME           database user (default ADMIN)\n"
    "  --schema-prefix T     put in front of the schema names of the answers (default empty)\n"
    "  --out DIR             also write each result document into DIR/<file name>.eredmeny.xml,\n"
    "                        as the library returned it (ISO 8859-2)\n"
    "\n"
    "The password comes from PELLIX_PASSWORD, else it is asked for without echo.\n"
    "Exit status: 0 every call and item gave 0; 1 a call or item failed; 2 usage, loading or\n"
    "initialisation failed.\n";

// Texts of the library (Windows-1250) and result documents (ISO 8859-2) for the terminal.
std::string ToUtf8(const std::string& text, const char* from) {
  // An encoding iconv does not know leaves the text unconverted, so a message is still printed.
  iconv_t cd = iconv_open("UTF-8", from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return text;
  // Four bytes is the longest UTF-8 form of a character, so single-byte input always fits. The
  // extra 16 keep the buffer from being empty for empty text.
  std::string out(text.size() * 4 + 16, '\0');
  char* in = const_cast<char*>(text.data());
  size_t inLeft = text.size();
  char* to = out.data();
  size_t outLeft = out.size();
  // On an error iconv leaves the pointers and counts at the offending byte, so after the repair
  // below the loop goes on from there without converting anything twice.
  while (inLeft > 0 && iconv(cd, &in, &inLeft, &to, &outLeft) == static_cast<size_t>(-1)) {
    if (errno != EILSEQ && errno != EINVAL) break;
    // A byte the code page leaves undefined.
    *to++ = '?';
    --outLeft;
    ++in;
    --inLeft;
  }
  iconv_close(cd);
  // What remains in outLeft was never written. A one-byte "ő" gets a buffer of 20 bytes, uses 2,
  // and the string is cut to 20 - 18 = 2.
  out.resize(out.size() - outLeft);
  return out;
}

// Finds the program through /proc, so the library is located whatever the working directory is. If
// the link cannot be read, the current folder serves instead.
std::string OwnFolder() {
  char path[4096];
  // readlink does not terminate the path with a zero, so the string is built from the returned
  // length.
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  std::string self(path, static_cast<size_t>(n));
  return self.substr(0, self.rfind('/'));
}

// Talks to the controlling terminal first, so the question still works when standard input is
// redirected. Without one it reads standard input and prompts on standard error, which keeps the
// prompt out of the printed results.
std::string AskPassword() {
  const int tty = open("/dev/tty", O_RDWR | O_CLOEXEC);
  const int fd = tty >= 0 ? tty : STDIN_FILENO;
  const char prompt[] = "Jelszó: ";
  const std::string shown = ToUtf8(prompt, "CP1250");
  if (write(tty >= 0 ? tty : STDERR_FILENO, shown.data(), shown.size()) < 0) {
    // No terminal to ask on; an empty password follows.
  }
  termios saved{};
  // Fails when the input is a pipe or a file; the echo is then neither switched off nor restored,
  // and the password is simply read up to the newline or the end of input.
  const bool terminal = tcgetattr(fd, &saved) == 0;
  if (terminal) {
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    // TCSAFLUSH also discards anything typed before the echo went off.
    tcsetattr(fd, TCSAFLUSH, &quiet);
  }
  std::string password;
  char c = 0;
  while (read(fd, &c, 1) == 1 && c != '\n') password += c;
  if (terminal) tcsetattr(fd, TCSAFLUSH, &saved);
  // With echo off the user's Enter does not move the cursor, so the line is ended here.
  if (write(tty >= 0 ? tty : STDERR_FILENO, "\n", 1) < 0) {
  }
  if (tty >= 0) close(tty);
  return password;
}

// Every result_code of the result document is 0.
bool ItemsPassed(const std::string& document) {
  // The opening quote is part of the key and the closing one is part of the comparison, so only an
  // exact "0" passes: "05" or "15" fails. A document without any result_code passes.
  const std::string key = "result_code=\"";
  for (size_t at = document.find(key); at != std::string::npos; at = document.find(key, at + 1)) {
    const size_t value = at + key.size();
    if (document.compare(value, 2, "0\"") != 0) return false;
  }
  return true;
}

std::string BaseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The folder may be shared: the result goes in whole through a new private file of ours, and
// whatever another account (or a link) left under the name is refused, never written into.
bool WriteOut(const std::string& folder, const std::string& file, const std::string& document) {
  // Only the base name is used, so "in/a.xml" with folder "out" becomes "out/a.xml.eredmeny.xml"
  // and no subfolder is needed.
  const std::string path = folder + "/" + BaseName(file) + ".eredmeny.xml";
  return Files::WriteReplacing(path, path, document.data(), document.size(), true) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string client = "STAVELO", user = "ADMIN", prefix, out;
  std::vector<std::string> files;
  int i = 1;
  for (; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    }
    const bool valued = arg == "--client" || arg == "--user" || arg == "--schema-prefix" || arg == "--out";
    // The first argument that is not a known option ends the options and is taken as the mode. A
    // mistyped option therefore ends in the usage text below.
    if (!valued) break;
    if (i + 1 >= argc) {
      std::cerr << "pellix-call: " << arg << " needs a value\n" << kUsage;
      // Every early return up to a successful initialisation gives 2, so a caller can tell that no
      // document was sent.
      return kExitUsage;
    }
    const std::string value = argv[++i];
    if (arg == "--client")
      client = value;
    else if (arg == "--user")
      user = value;
    else if (arg == "--schema-prefix")
      prefix = value;
    else
      out = value;
  }
  const std::string mode = i < argc ? argv[i] : "";
  // At least one file must follow the mode.
  if ((mode != "write" && mode != "read") || i + 1 >= argc) {
    std::cerr << kUsage;
    return kExitUsage;
  }
  files.assign(argv + i + 1, argv + argc);

  std::unique_ptr<PellixBinding> pellix;
  try {
    // The constructor reports a failed binding by throwing; catching it here turns that into exit
    // status 2 instead of an abort.
    pellix = std::make_unique<PellixBinding>(OwnFolder() + "/libpellix.so");
  } catch (const std::exception& e) {
    std::cerr << "pellix-call: " << e.what() << "\n";
    return kExitUsage;
  }

  std::string password;
  // A variable that is set but empty counts as given, so nothing is asked for and the empty
  // password is tried.
  if (const char* given = std::getenv("PELLIX_PASSWORD"); given != nullptr)
    password = given;
  else
    password = AskPassword();
  const int init = pellix->Initialize(user.c_str(), password.c_str(), client.c_str(), 0, prefix.c_str());
  std::fill(password.begin(), password.end(), '\0');
  if (init != 0) {
    std::cerr << "Pellix_Initialize: " << init << "\n" << ToUtf8(pellix->GetErrorText(), "CP1250") << "\n";
    return kExitUsage;
  }

  bool allPassed = true;
  for (const std::string& file : files) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      std::cout << file << ": cannot be read\n";
      // A file that cannot be read spoils the exit status but does not stop the files after it.
      allPassed = false;
      continue;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The document is passed as a C string, which ends at its first zero byte; the library would
    // see only the part before it.
    if (text.find('\0') != std::string::npos) {
      std::cout << file << ": holds a zero byte; not sent\n";
      allPassed = false;
      continue;
    }
    char* result = nullptr;
    const int code = mode == "read" ? pellix->ReadXmlStream(file.c_str(), text.c_str(), &result)
                                    : pellix->WriteXmlStream(file.c_str(), text.c_str(), &result);
    std::cout << file << ": " << code << "\n";
    if (code != 0) std::cout << ToUtf8(pellix->GetErrorText(), "CP1250") << "\n";
    // Looked at whatever the code was, because a call with a nonzero code can still return a
    // document that explains it.
    if (result != nullptr) {
      // Copied before the next call into the library, so printing, checking and saving all work on
      // the same bytes. The saved file gets them unconverted; only the terminal gets UTF-8.
      const std::string document(result);
      std::cout << ToUtf8(document, "ISO-8859-2");
      if (!document.empty() && document.back() != '\n') std::cout << "\n";
      // Needed beside the test of the code, since a call can answer 0 while one of its items
      // failed.
      if (!ItemsPassed(document)) allPassed = false;
      if (!out.empty() && !WriteOut(out, file, document)) {
        std::cout << file << ": the result document cannot be written into " << out << "\n";
        allPassed = false;
      }
    }
    if (code != 0) allPassed = false;
  }
  // Reached however the single files fared, so the one initialisation is always matched once the
  // loop is done.
  pellix->Terminate();
  return allPassed ? 0 : kExitFailed;
}
