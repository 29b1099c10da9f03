// Fills the reader from the version record that the build put into a binary (Win/VersionResource).
// Every table holds the standard keys, empty unless the record gives them a value.
#include "QelUtils/Qelversionnumber.h"

#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "QelUtils/QelUtils.h"
#include "Win/VersionResource.h"

namespace {

const char* const kKeys[] = {"CompanyName",     "FileDescription",  "FileVersion", "InternalName",   "LegalCopyright",
                             "LegalTradeMarks", "OriginalFileName", "ProductName", "ProductVersion", "Comments"};
constexpr uint32_t kPrivateBuild = 8;
constexpr uint32_t kSpecialBuild = 32;

QelVersionNumber FromWords(uint32_t ms, uint32_t ls) {
  QelVersionNumber v;
  v.major = static_cast<uint16_t>(ms >> 16);
  v.minor = static_cast<uint16_t>(ms & 0xFFFF);
  v.release = static_cast<uint16_t>(ls >> 16);
  v.build = static_cast<uint16_t>(ls & 0xFFFF);
  return v;
}

bool IsFile(const std::string& path) { return ::access(path.c_str(), R_OK) == 0; }

std::string Locate(const std::string& path) {
  if (path.empty() || path.find('/') != std::string::npos || IsFile(path)) return path;
  const std::string program = qelutils::GetModuleName(nullptr);
  const size_t slash = program.rfind('/');
  if (slash != std::string::npos) {
    const std::string beside = program.substr(0, slash + 1) + path;
    if (IsFile(beside)) return beside;
  }
  const char* libraryPath = std::getenv("LD_LIBRARY_PATH");
  std::string_view dirs = libraryPath ? libraryPath : "";
  while (!dirs.empty()) {
    const size_t colon = dirs.find(':');
    const std::string_view dir = dirs.substr(0, colon);
    if (!dir.empty()) {
      const std::string candidate = std::string(dir) + "/" + path;
      if (IsFile(candidate)) return candidate;
    }
    if (colon == std::string_view::npos) break;
    dirs.remove_prefix(colon + 1);
  }
  return path;
}

}  // namespace

QelVersionControl::QelVersionControl() : QelVersionControl(static_cast<const void*>(nullptr)) {}

QelVersionControl::QelVersionControl(std::nullptr_t) : QelVersionControl(static_cast<const void*>(nullptr)) {}

QelVersionControl::QelVersionControl(const void* module) : systemLanguage_(win::GetSystemDefaultLangID()) {
  Load(module);
}

QelVersionControl::QelVersionControl(const char* path) : systemLanguage_(win::GetSystemDefaultLangID()) { Load(path); }

QelVersionControl::QelVersionControl(const std::string& path) : systemLanguage_(win::GetSystemDefaultLangID()) {
  Load(path);
}

QelVersionControl::~QelVersionControl() = default;

void QelVersionControl::Load(std::nullptr_t) { Load(static_cast<const void*>(nullptr)); }

void QelVersionControl::Load(const void* module) { Load(qelutils::GetModuleName(module)); }

void QelVersionControl::Load(const char* path) { Load(std::string(path ? path : "")); }

void QelVersionControl::Load(const std::string& path) {
  Clear();
  fileName_ = path;
  if (path.empty()) return;
  const auto record = win::ReadVersionRecord(Locate(path));
  if (!record) return;

  const win::VS_FIXEDFILEINFO& fixed = record->fixed;
  productVersion_ = FromWords(fixed.dwProductVersionMS, fixed.dwProductVersionLS);
  fileVersion_ = FromWords(fixed.dwFileVersionMS, fixed.dwFileVersionLS);
  fileFlags_ = fixed.dwFileFlags;
  fileOS_ = fixed.dwFileOS;
  fileType_ = fixed.dwFileType;
  fileSubtype_ = fixed.dwFileSubtype;

  for (const win::VersionTranslation& translation : record->translations) {
    StringTable& table = tables_[translation.language];
    table.clear();
    for (const char* key : kKeys) table[key];
    if (fileFlags_ & kPrivateBuild) table["PrivateBuild"];
    if (fileFlags_ & kSpecialBuild) table["SpecialBuild"];
    if (selected_ == nullptr || translation.language == systemLanguage_) {
      selectedLanguage_ = translation.language;
      selectedCodePage_ = translation.codePage;
      selected_ = &table;
    }
    languageNames_[translation.language] = win::VerLanguageName(translation.language);
    for (const auto& [key, value] : translation.strings) {
      const auto it = table.find(key);
      if (it != table.end()) it->second = value;
    }
  }
}

void QelVersionControl::Clear() {
  tables_.clear();
  languageNames_.clear();
  selected_ = nullptr;
  productVersion_.Clear();
  fileVersion_.Clear();
  fileFlags_ = fileOS_ = fileType_ = fileSubtype_ = 0;
  selectedLanguage_ = selectedCodePage_ = 0;
}

std::string QelVersionControl::GetValue(const std::string& key) const {
  if (selected_ == nullptr) return {};
  const auto it = selected_->find(key);
  return it == selected_->end() ? std::string() : it->second;
}

std::string QelVersionControl::GetValue(const std::string& key, uint32_t language) const {
  const auto table = tables_.find(language);
  if (table == tables_.end()) return {};
  const auto it = table->second.find(key);
  return it == table->second.end() ? std::string() : it->second;
}
