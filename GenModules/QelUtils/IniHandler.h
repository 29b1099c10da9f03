// Settings files: sections of key=value lines held in memory as sorted maps, loaded and saved
// whole, the file text passed through a text coder. IniHandler is the interface, IniHandlerEx
// the implementation.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "QelUtils/QelExcept.h"
#include "QelUtils/TextCoder.h"
#include "QelUtils/plvString.h"

enum _ihOption {
  ihAllowMissingFile = 0,  // a file that cannot be found loads as empty when its directory exists
  ihCreateDirs = 1,        // ... even when the directory is missing; saving creates directories
  ihAutoSync = 2,          // reads load the file again, changes save it at once
  ihMustExist = 3,         // a missing section or key raises 551 or 552
  ihUpperCase = 4,         // section and key names are upper-cased (a-z only)
};

using IniOptions = PlvSet<_ihOption>;
using IniKeys = PlvMap<std::string, std::string>;
using IniSections = PlvMap<std::string, IniKeys>;
using IniKeyValues = std::vector<std::pair<std::string, std::string>>;

// 550-552 and 2; 553 and 554 refuse a settings coder key that is missing or malformed.
class QelIniExcept : public QelExceptBaseArg {
public:
  QelIniExcept(int code, const StrVector& args);
  ~QelIniExcept() override;
  bool IsFatal() const override;
  const char* GetText() const override;
};

class IniHandler {
public:
  // Without a coder of its own the handler codes with the installation's key (see
  // IniHandlerEx::InstallationKey). Loads the file at once.
  static IniHandler* Create(const std::string& fileName, const IniOptions& options, BaseTextCoder* coder, bool flag);
  static IniOptions& DefaultOptions(IniOptions& options);
  static IniOptions DefaultOptions();
  static void Destroy(IniHandler* handler);

  virtual ~IniHandler();
  virtual std::string GetValue(const std::string& section, const std::string& key, const std::string& def) = 0;
  virtual void SetValue(const std::string& section, const std::string& key, const std::string& value) = 0;
  virtual bool GetKeys(const std::string& section, const std::string& pattern, IniKeyValues& pairs) = 0;
  virtual void ToText(std::string& text) const = 0;
  virtual void DeleteSection(const std::string& section) = 0;
  virtual void DeleteKey(const std::string& section, const std::string& key) = 0;
  virtual bool HasSection(const std::string& section) const = 0;
  virtual bool HasKey(const std::string& section, const std::string& key) const = 0;
  virtual void Load() = 0;
  virtual void Save() = 0;
  virtual void Clear() = 0;
  virtual std::string GetFileName() const = 0;
  virtual IniSections& GetSections() = 0;
  virtual IniOptions GetOptions() const = 0;
  virtual BaseTextCoder* GetCoder() const = 0;
  virtual void SetCoder(BaseTextCoder* coder) = 0;
  virtual bool GetFlag() const = 0;
  virtual void SetFlag(bool flag) = 0;
};

class IniHandlerEx : public IniHandler {
public:
  IniHandlerEx(const std::string& fileName, const IniOptions& options, BaseTextCoder* coder, bool flag);
  ~IniHandlerEx() override;

  std::string GetValue(const std::string& section, const std::string& key, const std::string& def) override;
  // A value holding CR or LF is refused (code 12): it would not read back.
  void SetValue(const std::string& section, const std::string& key, const std::string& value) override;
  bool GetKeys(const std::string& section, const std::string& pattern, IniKeyValues& pairs) override;
  void ToText(std::string& text) const override;
  void DeleteSection(const std::string& section) override;
  void DeleteKey(const std::string& section, const std::string& key) override;
  bool HasSection(const std::string& section) const override;
  bool HasKey(const std::string& section, const std::string& key) const override;
  // A file that cannot be read whole raises (701) and leaves the content as it was.
  void Load() override;
  // Writes a new private file "<name up to its last '.'>.tmp" and six random characters, forces
  // it to disk and renames it over the file.
  void Save() override;
  void Clear() override;
  std::string GetFileName() const override { return fileName_; }
  IniSections& GetSections() override { return sections_; }
  IniOptions GetOptions() const override { return options_; }
  BaseTextCoder* GetCoder() const override { return coder_; }
  void SetCoder(BaseTextCoder* coder) override;
  bool GetFlag() const override { return flag_; }
  void SetFlag(bool flag) override { flag_ = flag; }

  // The settings coder key of the installation: $STAVELO_SETTINGS_KEY, else value "SettingsKey"
  // of section [Installation] of the client configuration file; 26 characters a-z or blank.
  // Missing: QelIniExcept 553; malformed: 554.
  static std::string InstallationKey();
  // "<name up to its last '.'>.tmp": the start of a save's temporary name, six random characters follow.
  static std::string TempName(const std::string& fileName);
  // Parses a settings text into the sections map (which it replaces).
  static void ParseText(const std::string& text, bool upperCase, IniSections& sections);

private:
  std::string ReadFile();
  void WriteFile(const std::string& text);
  std::string Name(const std::string& name) const;
  // The coder the text passes through now: none without the coding flag; the handler's own coder
  // is made here on first use.
  BaseTextCoder* ActiveCoder();

  BaseTextCoder* coder_ = nullptr;
  IniOptions options_;
  bool ownsCoder_ = false;
  bool ownCoderPending_ = false;  // no coder was given and none was made yet
  bool upperCase_ = false;
  bool flag_ = false;
  std::string fileName_;
  IniSections sections_;
};
