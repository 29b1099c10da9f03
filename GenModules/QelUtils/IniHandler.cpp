// Settings files. The whole file is read under a lock and must arrive whole; saving writes a new
// private temporary file of an unguessable name beside it, forces it to disk and renames it over
// the old one, so a crash leaves either the old or the new file.
#include "QelUtils/IniHandler.h"

#include <memory>
#include <system_error>

#include "QelUtils/Files.h"
#include "QelUtils/QelUtils.h"
#include "Win/CodePage.h"
#include "Win/Registry.h"

namespace {

constexpr const char* kIniHandlerUnit = "GenModules/QelUtils/IniHandler";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string TrimRight(std::string s) {
  while (!s.empty() && IsBlank(s.back())) s.pop_back();
  return s;
}

std::string TrimLeft(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && IsBlank(s[i])) ++i;
  return s.substr(i);
}

}  // namespace

QelIniExcept::QelIniExcept(int code, const StrVector& args) : QelExceptBaseArg(code, args) {}
QelIniExcept::~QelIniExcept() = default;

bool QelIniExcept::IsFatal() const {
  if (code_ >= 550 && code_ <= 552) return true;
  return QelExceptBaseArg::IsFatal();
}

const char* QelIniExcept::GetText() const {
  switch (code_) {
    case 550: return "A %1 állomány nem található!";
    case 551: return "A %1 szekció nem található!";
    case 552: return "A %1 kulcs nem található!";
    case 553:
      return "A beállítási fájlok kódkulcsa nincs megadva! (STAVELO_SETTINGS_KEY környezeti változó, "
             "vagy a %1 fájl [Installation] szekciójának SettingsKey értéke)";
    case 554: return "A beállítási fájlok kódkulcsa érvénytelen! (26 karakter: kisbetűk és szóközök)";
    default: return "Ismeretlen hiba!";
  }
}

IniHandler::~IniHandler() = default;

IniHandler* IniHandler::Create(const std::string& fileName, const IniOptions& options, BaseTextCoder* coder,
                               bool flag) {
  return new IniHandlerEx(fileName, options, coder, flag);
}

IniOptions& IniHandler::DefaultOptions(IniOptions& options) {
  options.clear();
  options << ihAutoSync << ihMustExist << ihUpperCase;
  return options;
}

IniOptions IniHandler::DefaultOptions() {
  IniOptions options;
  return DefaultOptions(options);
}

void IniHandler::Destroy(IniHandler* handler) { delete handler; }

IniHandlerEx::IniHandlerEx(const std::string& fileName, const IniOptions& options, BaseTextCoder* coder, bool flag)
    : options_(options), upperCase_(options.Has(ihUpperCase)), flag_(flag), fileName_(fileName) {
  // The handler's own coder needs the installation's key, which a plain file must not ask for:
  // it is made when the text first passes through it.
  if (coder == nullptr)
    ownCoderPending_ = true;
  else
    coder_ = coder;
  try {
    Load();
  } catch (...) {
    SetCoder(nullptr);
    throw;
  }
}

IniHandlerEx::~IniHandlerEx() { SetCoder(nullptr); }

std::string IniHandlerEx::InstallationKey() {
  std::optional<std::string> key;
  try {
    key = win::InstallationSetting("STAVELO_SETTINGS_KEY", "SettingsKey");
  } catch (const std::system_error& e) {
    throw QelExceptSys(e.code().value(), QelErrPos(kIniHandlerUnit, "IniHandlerEx::InstallationKey", __LINE__),
                       StrVector(win1250::FromUtf8(win::ClientConfigPath(), win1250::OnUnmapped::QuestionMark)));
  }
  if (!key)
    throw QelIniExcept(553, StrVector(win1250::FromUtf8(win::ClientConfigPath(), win1250::OnUnmapped::QuestionMark)));
  bool valid = key->size() == 26;
  for (char c : *key) valid = valid && ((c >= 'a' && c <= 'z') || c == ' ');
  if (!valid) throw QelIniExcept(554, StrVector());
  return *key;
}

std::string IniHandlerEx::TempName(const std::string& fileName) {
  const size_t dot = fileName.rfind('.');
  return (dot == std::string::npos ? fileName : fileName.substr(0, dot)) + ".tmp";
}

std::string IniHandlerEx::Name(const std::string& name) const { return upperCase_ ? qelutils::ToUpper(name) : name; }

void IniHandlerEx::ParseText(const std::string& text, bool upperCase, IniSections& sections) {
  sections.clear();
  std::string current;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    const size_t cr = line.find('\r');
    if (cr != std::string::npos) line.resize(cr);
    line = TrimRight(TrimLeft(line));
    if (line.empty() || line[0] == ';') continue;
    // Only a line that starts with "[" names a section, so a value may hold brackets.
    if (line[0] == '[') {
      const size_t close = line.find(']', 1);
      if (close != std::string::npos) {
        current = line.substr(1, close - 1);
        if (upperCase) current = qelutils::ToUpper(current);
        continue;
      }
    }
    const size_t eq = line.find('=');
    if (eq == std::string::npos || eq == 0) continue;
    std::string key = TrimRight(line.substr(0, eq));
    if (upperCase) key = qelutils::ToUpper(key);
    sections[current][key] = TrimLeft(line.substr(eq + 1));
  }
}

std::string IniHandlerEx::ReadFile() {
  Files file;
  if (!file.Open(fileName_.c_str(), "rs", false, false)) {
    // Only a file that is not there may count as empty; one that exists but cannot be opened
    // must never load as empty and be overwritten by the next save.
    if (options_.Has(ihAllowMissingFile) && !Files::Exists(fileName_, false) &&
        (options_.Has(ihCreateDirs) || Files::DirExists(Files::ExtractFilePath(fileName_, false, false), false)))
      return {};
    throw QelIniExcept(550, StrVector(fileName_));
  }
  const uint32_t length = file.GetLength(false);
  if (length == 0) throw QelIniExcept(2, StrVector());
  if (length == 0xFFFFFFFFu) throw QelFileExcept(701, StrVector(fileName_));
  std::string buffer(size_t(length) + 1, '\0');
  if (file.ReadLocked(buffer.data(), length, 0) != length) throw QelFileExcept(701, StrVector(fileName_));
  buffer.resize(buffer.find('\0'));
  return buffer;
}

BaseTextCoder* IniHandlerEx::ActiveCoder() {
  if (!flag_) return nullptr;
  if (coder_ == nullptr && ownCoderPending_) {
    coder_ = new xTextCoder(InstallationKey());
    ownsCoder_ = true;
    ownCoderPending_ = false;
  }
  return coder_;
}

void IniHandlerEx::Load() {
  std::string text = ReadFile();
  if (BaseTextCoder* coder = ActiveCoder()) text = coder->Decode(text);
  ParseText(text, upperCase_, sections_);
}

void IniHandlerEx::WriteFile(const std::string& text) {
  if (options_.Has(ihCreateDirs)) {
    const std::string dir = Files::ExtractFilePath(fileName_, false, false);
    if (!dir.empty() && !Files::DirExists(dir, false)) Files::CreateDirs(dir, false);
  }
  // A temporary file of our own under a name nobody can guess, never one found in the folder.
  std::string bytes = text;
  bytes.push_back('\0');
  if (Files::WriteReplacing(fileName_, TempName(fileName_), bytes.data(), bytes.size()) != 0)
    throw QelFileExcept(702, StrVector(fileName_));
}

void IniHandlerEx::Save() {
  std::string text;
  ToText(text);
  if (BaseTextCoder* coder = ActiveCoder()) text = coder->Encode(text);
  WriteFile(text);
}

void IniHandlerEx::ToText(std::string& text) const {
  text.clear();
  bool first = true;
  for (const auto& [name, keys] : sections_) {
    if (!first) text += "\r\n";
    first = false;
    if (!name.empty()) text += "[" + name + "]\r\n";
    for (const auto& [key, value] : keys) text += key + "=" + value + "\r\n";
  }
}

std::string IniHandlerEx::GetValue(const std::string& section, const std::string& key, const std::string& def) {
  if (options_.Has(ihAutoSync)) Load();
  const bool mustExist = def.empty() && options_.Has(ihMustExist);
  const auto s = sections_.find(Name(section));
  if (s == sections_.end()) {
    if (mustExist) throw QelIniExcept(551, StrVector(section));
    return def;
  }
  const auto k = s->second.find(Name(key));
  if (k == s->second.end()) {
    if (mustExist) throw QelIniExcept(552, StrVector(key));
    return def;
  }
  return k->second;
}

void IniHandlerEx::SetValue(const std::string& section, const std::string& key, const std::string& value) {
  if (value.find_first_of("\r\n") != std::string::npos)
    throw QelExceptBaseArg(12, QelErrPos(kIniHandlerUnit, "IniHandlerEx::SetValue", __LINE__),
                           StrVector() << section << key);
  sections_[Name(section)][Name(key)] = value;
  if (options_.Has(ihAutoSync)) Save();
}

bool IniHandlerEx::GetKeys(const std::string& section, const std::string& pattern, IniKeyValues& pairs) {
  pairs.clear();
  if (options_.Has(ihAutoSync)) Load();
  const auto s = sections_.find(Name(section));
  if (s == sections_.end()) {
    if (options_.Has(ihMustExist)) throw QelIniExcept(551, StrVector(section));
    return false;
  }
  const std::string p = Name(pattern);
  for (const auto& [key, value] : s->second)
    if (qelutils::MatchWildcard(p.c_str(), key.c_str())) pairs.emplace_back(key, value);
  return !pairs.empty();
}

void IniHandlerEx::DeleteSection(const std::string& section) {
  sections_.erase(Name(section));
  if (options_.Has(ihAutoSync)) Save();
}

void IniHandlerEx::DeleteKey(const std::string& section, const std::string& key) {
  const auto s = sections_.find(Name(section));
  if (s == sections_.end()) return;
  if (s->second.erase(Name(key)) == 0) return;
  if (options_.Has(ihAutoSync)) Save();
}

bool IniHandlerEx::HasSection(const std::string& section) const { return sections_.count(Name(section)) > 0; }

bool IniHandlerEx::HasKey(const std::string& section, const std::string& key) const {
  const auto s = sections_.find(Name(section));
  return s != sections_.end() && s->second.count(Name(key)) > 0;
}

void IniHandlerEx::Clear() { sections_.clear(); }

void IniHandlerEx::SetCoder(BaseTextCoder* coder) {
  ownCoderPending_ = false;
  if (coder == coder_) return;
  if (ownsCoder_) delete coder_;
  coder_ = coder;
  ownsCoder_ = false;
}
