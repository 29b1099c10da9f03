// The library's help hook on the kit's help system: while it lives, the library's help contexts
// open its help page, a page of the help folder beside the program. Removing the hook gives each
// context back the page it had before.
#pragma once

#include <cstdint>
#include <map>
#include <string>

class THookHelpSystem {
public:
  static constexpr const char* kDefaultHelpFile = "muszer.htm";

  explicit THookHelpSystem(const std::string& helpFile = kDefaultHelpFile);
  ~THookHelpSystem();
  THookHelpSystem(const THookHelpSystem&) = delete;
  THookHelpSystem& operator=(const THookHelpSystem&) = delete;

  // The page the library's contexts open: a page inside the help folder, or empty for none.
  // False, nothing changed, for a path outside the folder (absolute, "..").
  bool SetHelpFile(const std::string& page);
  const std::string& HelpFile() const { return helpFile_; }

  // The help contexts the library's frames name.
  static const int32_t kContexts[];

private:
  void Route();

  std::string helpFile_;
  // The page each context had before the hook (empty: none).
  std::map<int32_t, std::string> previous_;
};
