// The version reader: the fixed file information and the string table of every translation in
// the version record of a program or library, as the station shows them (its own "FileVersion"
// in the caption and the about box, and that of the outside EDI library).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

struct QelVersionNumber {
  uint16_t major = 0;
  uint16_t minor = 0;
  uint16_t release = 0;
  uint16_t build = 0;

  void Clear() { major = minor = release = build = 0; }
};

// Modules are named by any address inside them (see qelutils::GetModuleName); no module is the
// program's own file. Paths may be given as C strings too, hence the explicit null overloads.
class QelVersionControl final {
public:
  using StringTable = std::map<std::string, std::string>;

  QelVersionControl();
  QelVersionControl(std::nullptr_t);
  explicit QelVersionControl(const void* module);
  explicit QelVersionControl(const char* path);
  explicit QelVersionControl(const std::string& path);
  ~QelVersionControl();
  QelVersionControl(const QelVersionControl&) = delete;
  QelVersionControl& operator=(const QelVersionControl&) = delete;

  void Load(std::nullptr_t);
  void Load(const void* module);
  void Load(const char* path);
  // A bare file name that is not in the current folder is looked for beside the program and
  // along LD_LIBRARY_PATH, as a library would be.
  void Load(const std::string& path);
  // Everything but the file name and the system language.
  void Clear();

  // The value in the selected table; empty when no table is selected or the key is not in it.
  virtual std::string GetValue(const std::string& key) const;
  // The value in the table of the language; empty when there is no such table or key.
  virtual std::string GetValue(const std::string& key, uint32_t language) const;
  std::string GetFileVersion() const { return GetValue("FileVersion"); }

  const QelVersionNumber& GetProductVersionNumber() const { return productVersion_; }
  const QelVersionNumber& GetFileVersionNumber() const { return fileVersion_; }
  const std::string& GetFileName() const { return fileName_; }
  const std::map<uint32_t, StringTable>& GetTables() const { return tables_; }
  const std::map<uint32_t, std::string>& GetLanguageNames() const { return languageNames_; }
  uint32_t GetFileFlags() const { return fileFlags_; }
  uint32_t GetFileOS() const { return fileOS_; }
  uint32_t GetFileType() const { return fileType_; }
  uint32_t GetFileSubtype() const { return fileSubtype_; }
  uint32_t GetSelectedLanguage() const { return selectedLanguage_; }
  uint32_t GetSelectedCodePage() const { return selectedCodePage_; }
  uint16_t GetSystemLanguage() const { return systemLanguage_; }

private:
  std::map<uint32_t, StringTable> tables_;
  const StringTable* selected_ = nullptr;
  QelVersionNumber productVersion_;
  QelVersionNumber fileVersion_;
  std::string fileName_;
  std::map<uint32_t, std::string> languageNames_;
  uint32_t fileFlags_ = 0;
  uint32_t fileOS_ = 0;
  uint32_t fileType_ = 0;
  uint32_t fileSubtype_ = 0;
  uint32_t selectedLanguage_ = 0;
  uint32_t selectedCodePage_ = 0;
  uint16_t systemLanguage_ = 0;
};
