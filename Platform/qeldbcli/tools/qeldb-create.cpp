// qeldb-create: makes a new station database file from the schema compiled out of db/: every own
// database with its dictionary and tables, the rows of the seed files, and the first user.
// Refuses to touch an existing file.
//   qeldb-create [--admin NAME] FILE
// The first user's password comes from $STAVELO_ADMIN_PASSWORD, else from a prompt when the
// input is a terminal, else it is made up and printed once. Arguments, environment and terminal
// are UTF-8; the station keeps Windows-1250.
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "DbSchema/Databases.h"
#include "Passwords.h"
#include "Win/CodePage.h"
#include "StationFile.h"
#include "SystemSeeds.h"
#include "Users.h"

namespace {

constexpr size_t kMadeUpLength = 12;

int Usage() {
  std::fprintf(stderr, "usage: qeldb-create [--admin NAME] FILE\n");
  return 2;
}

// One line from the terminal without echo.
bool AskHidden(const char* prompt, std::string& out) {
  std::fputs(prompt, stderr);
  std::fflush(stderr);
  termios old {};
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

// The first user's password, or an empty text when none could be had.
std::string Password(const std::string& admin, bool* madeUp) {
  *madeUp = false;
  std::string typed;
  if (const char* env = std::getenv("STAVELO_ADMIN_PASSWORD"); env != nullptr && *env != 0) {
    typed = env;
  } else if (isatty(STDIN_FILENO)) {
    std::string second;
    const std::string prompt = "Password of " + admin + ": ";
    if (!AskHidden(prompt.c_str(), typed) || !AskHidden("Again: ", second)) return {};
    if (typed != second) {
      std::fprintf(stderr, "qeldb-create: the two passwords differ\n");
      return {};
    }
  }
  if (!typed.empty()) return System(typed).value_or("");
  *madeUp = true;
  return qeldb::RandomPassword(kMadeUpLength);
}

}  // namespace

int main(int argc, char** argv) {
  std::string admin = "ADMIN";
  std::string file;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--admin" && i + 1 < argc) admin = argv[++i];
    else if (!arg.empty() && arg[0] != '-' && file.empty()) file = arg;
    else return Usage();
  }
  if (file.empty()) return Usage();
  const std::string adminUtf8 = admin;
  admin = System(admin).value_or("");
  if (admin.empty() || admin.size() > qeldb::kMaxSecretLength) {
    std::fprintf(stderr, "qeldb-create: the user name must have 1 to %zu characters, all of Windows-1250\n",
                 qeldb::kMaxSecretLength);
    return 2;
  }

  std::vector<qeldb::DatabaseSource> sources;
  for (size_t i = 0; i < dbs::kDatabaseCount; ++i) {
    const dbs::DatabaseInfo& info = dbs::kDatabases[i];
    qeldb::DatabaseSource src;
    src.name = info.name;
    src.number = info.number;
    for (int k = 0; k < 4; ++k) src.version[k] = info.version[k];
    // A database listed as own whose DDL is not written yet is left out until it is.
    src.external = info.external;
    if (!info.external && info.dictionary == nullptr) continue;
    if (info.dictionary) src.dictionary.assign(info.dictionary, info.dictionary + info.dictionarySize);
    src.seed = qeldbtool::SeedOf(src.name);
    sources.push_back(std::move(src));
  }

  bool madeUp = false;
  const std::string password = Password(adminUtf8, &madeUp);
  if (password.empty() || password.size() > qeldb::kMaxSecretLength) {
    std::fprintf(stderr, "qeldb-create: the password must have 1 to %zu characters, all of Windows-1250\n",
                 qeldb::kMaxSecretLength);
    return 2;
  }
  qeldb::FirstUser first;
  first.name = admin;
  first.passwordHash = qeldb::HashPassword(password);
  first.securityKey = qeldb::SecurityKey();
  const std::string failure = qeldb::CreateStationFile(file, sources, &first);
  if (!failure.empty()) {
    std::fprintf(stderr, "qeldb-create: %s\n", failure.c_str());
    return 1;
  }
  if (madeUp) std::printf("The password of %s: %s\n", adminUtf8.c_str(), password.c_str());
  return 0;
}
