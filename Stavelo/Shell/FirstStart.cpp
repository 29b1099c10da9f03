// The first start: installation settings, the administrator's password, the station made by the
// creation tool from the demo seed and the settings templates, and the password shown once.
#include "FirstStart.h"

#include <sys/random.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include <QCoreApplication>

#include "QelCliStl/PlvConn.h"
#include "QelUtils/IniHandler.h"
#include "QelUtils/QelExcept.h"
#include "Vcl/MessageBox.h"
#include "Vcl/Text.h"
#include "Win/CodePage.h"
#include "Win/DataFolder.h"
#include "Win/Process.h"
#include "Win/Registry.h"

namespace {

// No look-alikes: 0 and O, 1 and I are left out, so a password read off the screen types right.
const char* const kPasswordDigits = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ.";
const char* const kSettingsTemplates[] = {"Stavelo.ini", "Edi.ini"};

// A uniform random number below `bound` from the system's generator.
unsigned Random(unsigned bound) {
  const unsigned limit = 0x10000u - 0x10000u % bound;
  for (;;) {
    uint16_t value = 0;
    if (::getrandom(&value, sizeof value, 0) != static_cast<ssize_t>(sizeof value)) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "getrandom");
    }
    if (value < limit) return value % bound;
  }
}

std::string RandomText(const std::string& digits, size_t length) {
  std::string text;
  for (size_t i = 0; i < length; ++i) text += digits[Random(static_cast<unsigned>(digits.size()))];
  return text;
}

// The token coder's digit set: the 36 digits and letters in a random order.
std::string RandomDigitSet() {
  std::string set = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (size_t i = set.size() - 1; i > 0; --i) std::swap(set[i], set[Random(static_cast<unsigned>(i + 1))]);
  return set;
}

// The installation keys that no setting gives yet, made up for this installation.
std::vector<std::pair<std::string, std::string>> MissingKeys() {
  std::vector<std::pair<std::string, std::string>> keys;
  const auto missing = [](const char* variable, const char* name) {
    return !win::InstallationSetting(variable, name).has_value();
  };
  if (missing("STAVELO_SECURITY_CODE", "SecurityCode")) keys.emplace_back("SecurityCode", RandomText("0123456789", 8));
  // Blanks only inside the key: the configuration file does not keep them at either end.
  if (missing("STAVELO_SETTINGS_KEY", "SettingsKey")) {
    const std::string letters = "abcdefghijklmnopqrstuvwxyz";
    keys.emplace_back("SettingsKey", RandomText(letters, 1) + RandomText(letters + " ", 24) + RandomText(letters, 1));
  }
  std::optional<std::string> digits = win::InstallationSetting("STAVELO_TOKEN_DIGITS", "TokenDigits");
  if (!digits) {
    digits = RandomDigitSet();
    keys.emplace_back("TokenDigits", *digits);
  }
  if (missing("STAVELO_TOKEN_KEY", "TokenKey") && digits->size() == 36)
    keys.emplace_back("TokenKey", RandomText(*digits, 10));
  if (missing("STAVELO_COMPANY_DATA_KEY", "CompanyDataKey"))
    keys.emplace_back("CompanyDataKey", RandomText("0123456789", 10));
  // The key that seals the web passwords of the instruments: 32 random bytes as hex digits.
  if (missing("STAVELO_XML_CREDENTIAL_KEY", "XmlCredentialKey"))
    keys.emplace_back("XmlCredentialKey", RandomText("0123456789abcdef", 64));
  return keys;
}

void Fail(const std::string& text) {
  vcl::MessageBox(nullptr, text, FirstStart::kCaption, vcl::MB_OK | vcl::MB_ICONERROR);
}

std::string Utf8(const std::string& text) { return win1250::ToUtf8(text); }

// A folder private to the user, also when it was there already.
void MakePrivateFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
    throw std::system_error(errno, std::generic_category(), path);
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) throw std::system_error(errno, std::generic_category(), path);
  if (!S_ISDIR(st.st_mode)) throw std::system_error(ENOTDIR, std::generic_category(), path);
  if ((st.st_mode & 07777) != 0700 && ::chmod(path.c_str(), 0700) != 0)
    throw std::system_error(errno, std::generic_category(), path);
}

// The [Edi] section of the new settings file and its folders under the data folder.
void WriteEdiSettings(const std::string& folder) {
  std::unique_ptr<IniHandler> ini(
      IniHandler::Create(folder + "/Stavelo.ini", IniHandler::DefaultOptions(), nullptr, true));
  for (const auto& [key, value] : FirstStart::kEdiSettings) ini->SetValue("Edi", key, value);
  ini->SetValue("MESSAGES", "EMail", FirstStart::kSenderAddress);
  ini->Save();
  const auto value = [](const char* key) {
    for (const auto& [k, v] : FirstStart::kEdiSettings)
      if (std::strcmp(k, key) == 0) return std::string(v);
    return std::string();
  };
  const std::string root = folder + "/" + value("EdiPath");
  MakePrivateFolder(root);
  for (const char* key : {"NoxIn", "NoxOut"}) MakePrivateFolder(root + "/" + value(key));
  for (const char* key : {"FloppyIn", "FloppyOut", "EMailIn", "EMailOut"}) MakePrivateFolder(folder + "/" + value(key));
}

}  // namespace

FirstStart::Sources FirstStart::ProgramSources() {
  const std::string folder = vcl::FromQt(QCoreApplication::applicationDirPath());
  return Sources{folder + "/qeldb-create", folder + "/demo"};
}

bool FirstStart::AcceptablePassword(const std::string& password) {
  if (password.empty() || password.size() > kPasswordLength) return false;
  return std::all_of(password.begin(), password.end(), [](char c) { return c > ' ' && c < 0x7F; });
}

std::string FirstStart::MakePassword() { return RandomText(kPasswordDigits, kPasswordLength); }

FirstStart::Outcome FirstStart::Run(const Sources& sources) {
  // A value of the client section that its field cannot hold would be dropped, and a workplace
  // without its server taken for a new one: the start stops before anything is made or changed.
  const std::string clients = win::ClientConfigPath();
  win::ClientConfig config;
  try {
    config = win::ClientConfig::Read(clients);
  } catch (const std::system_error& e) {
    Fail("A kliens beállításai nem olvashatók: " + win1250::FromUtf8(e.what(), win1250::OnUnmapped::QuestionMark));
    return Outcome::Failed;
  }
  if (const std::string overlong = TPlvLogin::OverlongSetting(config, kClientName, clients); !overlong.empty()) {
    std::fprintf(stderr, "%s\n", Utf8(overlong).c_str());
    vcl::MessageBox(nullptr, overlong, "Inicializációs hiba", vcl::MB_OK | vcl::MB_ICONERROR);
    return Outcome::Failed;
  }
  std::string folder;
  try {
    folder = win::DataFolder();
  } catch (const win::DataFolderRefused& e) {
    // Another account could have planted the folder or can change what the station keeps in it.
    const std::string text =
        "Az adatmappa nem használható: " + win1250::FromUtf8(e.Folder(), win1250::OnUnmapped::QuestionMark) + " – " +
        e.Reason();
    std::fprintf(stderr, "%s\n", Utf8(text).c_str());
    Fail(text);
    return Outcome::Failed;
  } catch (const std::system_error& e) {
    Fail("Az adatmappa nem hozható létre: " + win1250::FromUtf8(e.what(), win1250::OnUnmapped::QuestionMark));
    return Outcome::Failed;
  }
  // A workplace whose client section names its station, on a server or in a file other than the
  // first start's own: no station is ever made in its place, nor the section changed.
  if (const auto server = config.Value(kClientName, "server"); server && !server->empty() && *server != kStationFile)
    return Outcome::Found;
  // The client section names the station by its file name; the library finds it here.
  ::setenv("QELDB_SERVER_DIR", folder.c_str(), 1);
  const std::string station = folder + "/" + kStationFile;
  struct stat st {};
  if (::lstat(station.c_str(), &st) == 0) return Outcome::Found;
  // A settings file already there is kept as it is, its [Edi] section too.
  const bool newSettings = ::lstat((folder + "/Stavelo.ini").c_str(), &st) != 0;

  std::string admin, password;
  bool made = false;
  try {
    admin = win::InstallationSetting(kAdminNameVariable, kAdminNameSetting).value_or(kAdminNameDefault);
    const std::optional<std::string> given = win::InstallationSetting(kPasswordVariable, kPasswordSetting);
    if (given && !AcceptablePassword(*given)) {
      Fail(
          "A megadott adminisztrátori jelszó nem használható: 1-15 látható karakter (betű, szám, írásjel) "
          "lehet, szóköz és ékezetes betű nélkül.");
      return Outcome::Failed;
    }
    made = !given.has_value();
    password = made ? MakePassword() : *given;
    win::SetClientConfigValues(clients, "Installation", MissingKeys());
    win::SetClientConfigValues(clients, kClientName, {{"server", kStationFile}, {"timeout", "30"}});
  } catch (const std::system_error& e) {
    Fail("A kliens beállításai nem írhatók: " + win1250::FromUtf8(e.what(), win1250::OnUnmapped::QuestionMark));
    return Outcome::Failed;
  }

  std::vector<std::string> args{"--admin", Utf8(admin)};
  if (win::InstallationSetting(kWithoutPartnersVariable, kWithoutPartnersSetting).value_or("") == "1")
    args.push_back("--without-partners");
  std::vector<std::filesystem::path> seeds;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(sources.folder, ec))
    if (entry.path().extension() == ".seed") seeds.push_back(entry.path());
  std::sort(seeds.begin(), seeds.end());
  for (const auto& seed : seeds) args.insert(args.end(), {"--seed", seed.string()});
  for (const char* ini : kSettingsTemplates) args.insert(args.end(), {"--ini", sources.folder + "/" + ini});
  // The instrument database's attachments (preview templates, limit tables) carry blobs.
  if (std::error_code none; std::filesystem::is_directory(sources.folder + "/attachments", none))
    args.insert(args.end(), {"--attachments", sources.folder + "/attachments"});
  args.push_back(station);
  std::vector<std::pair<std::string, std::string>> env{{kPasswordVariable, password}};
  const int rc = ec || seeds.empty() ? -1 : win::RunAndWait(sources.tool, args, env);
  std::fill(env[0].second.begin(), env[0].second.end(), '\0');
  if (rc != 0) {
    Fail("Az állomás adatbázisa nem hozható létre (" + std::to_string(rc) + ").");
    return Outcome::Failed;
  }
  if (newSettings) {
    try {
      WriteEdiSettings(folder);
    } catch (const std::system_error& e) {
      Fail("Az EDI mappái nem hozhatók létre: " + win1250::FromUtf8(e.what(), win1250::OnUnmapped::QuestionMark));
      return Outcome::Failed;
    } catch (const QelExceptBase& e) {
      Fail(std::string("Az EDI beállításai nem írhatók: ") + e.what());
      return Outcome::Failed;
    }
  }
  if (made) {
    const std::string text =
        "A(z) " + admin + " felhasználó jelszava: " + password + "\nJegyezze fel: a program többé nem mutatja meg.";
    std::printf("%s\n", Utf8(text).c_str());
    std::fflush(stdout);
    vcl::MessageBox(nullptr, text, kCaption, vcl::MB_OK | vcl::MB_ICONINFORMATION);
  }
  std::fill(password.begin(), password.end(), '\0');
  return Outcome::Created;
}
