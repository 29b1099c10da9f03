// A walk's station: the first start on a data folder of the test's own, with what the build puts
// beside the program (its creation tool, the demo seed files, the settings templates and the
// attachments), exactly as `make run` makes it.
#pragma once

#include <string>
#include <vector>

#include "DemoFolder.h"

namespace walks {

class WalkStation : public demotest::DemoFolder {
public:
  WalkStation();
  bool Made() const { return outcome_ == FirstStart::Outcome::Created; }
  // A file beside the station program.
  static std::string App(const std::string& name) { return std::string(WALK_APP_DIR) + "/" + name; }
  // A file of the source tree, as the README names it.
  static std::string Source(const std::string& path) { return std::string(WALK_SOURCE_DIR) + "/" + path; }
  // One statement on the station file, as the README's `sqlite3` line runs it.
  bool Sql(const std::string& statement) const;
  // The rows of a query on the station file, each its columns joined by '|'.
  std::vector<std::string> Rows(const std::string& query) const;

private:
  FirstStart::Outcome outcome_ = FirstStart::Outcome::Failed;
};

// `text` as an SQL string literal, its quotes doubled: a drawn id's time characters may hold one.
std::string SqlText(const std::string& text);
// The same on any station file; `changed`, where given, gets the rows the statement changed.
bool StationSql(const std::string& file, const std::string& statement, int* changed = nullptr);
std::vector<std::string> StationRows(const std::string& file, const std::string& query);

// The exit status of a tool beside the program, its output in `out`.
int RunApp(const std::string& tool, const std::vector<std::string>& args, std::string& out);

}  // namespace walks
