// One page of the instrument certificate of a measurement map: the page's texts and print
// tables gathered into a fresh record, then handed to the report runner, which lays the page
// out and previews it. The map is only read.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "TanPrintData.h"

class QelMuszMap;

class RdmTanPreview {
public:
  // Lays out and previews one gathered page; returns when the preview is closed.
  using Runner = std::function<void(const TanMainDataType&)>;

  explicit RdmTanPreview(Runner runner = {}) : runner_(std::move(runner)) {}
  void SetLogLevel(int level) { LogLevel = level; }
  int GetLogLevel() const { return LogLevel; }

  static CaptionValue GetFieldPair(QelMuszMap* map, const std::string& fieldName);
  static bool GetTableCell(QelMuszMap* map, const std::string& table, const std::string& group, int column, int row,
                           bool flag, std::string& text);
  // One row per row of print table 7 or 8, none left out; cells read without marks.
  static void GatherMerDatas(QelMuszMap* map, int table, std::vector<MerDataType>& target, const std::string& first,
                             const std::string& second);
  // Page kind 4 is the gas page, any other value the normal page.
  static TanMainDataType Gather(QelMuszMap* map, const int& pageKind);
  // Gathers the page and runs the report on it; exceptions pass to the caller.
  void Execute(QelMuszMap* map, const int& pageKind);

private:
  int LogLevel = 0;
  Runner runner_;
};
