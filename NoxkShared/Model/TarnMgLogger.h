// The certificate model's parameter log: lines about field reads and writes appended to
// "Ormidex.log" of the run's data folder, selected by a level bit mask (0, the default, is off).
#pragma once

#include <cstdint>
#include <string>

class TarnMgLogger {
public:
  static constexpr const char* kFileName = "Ormidex.log";

  TarnMgLogger() = default;
  virtual ~TarnMgLogger() = default;

  void SetLevel(int32_t level) { level_ = level; }
  int32_t GetLevel() const { return level_; }

  // Written when the level shares a bit with `kind` and one with `cls`.
  void LogParam(int32_t kind, const char* name, const char* value, int32_t cls, int32_t number, const char* text);
  // Written when the level is 2 or more.
  void LogText(const char* text);

  // The lines as they are written (exposed for tests of the exact bytes).
  static std::string ParamLine(int32_t kind, const char* name, const char* value, int32_t number, const char* text);
  static std::string TextLine(const char* text);

private:
  static void WriteLine(const std::string& line);

  int32_t level_ = 0;
};
