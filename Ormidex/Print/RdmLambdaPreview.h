// One page of the lambda-calculation check of a map of the lambda kind: its texts and the print
// tables "15" and "16" gathered into a fresh record, then handed to the report runner.
#pragma once

#include <functional>
#include <string>

#include "LambdaPrintData.h"

class QelMuszMap;

class RdmLambdaPreview {
public:
  using Runner = std::function<void(const LambdaMainDataType&)>;

  explicit RdmLambdaPreview(Runner runner = {}) : runner_(std::move(runner)) {}

  static CaptionValue GetFieldPair(QelMuszMap* map, const std::string& fieldName);
  static bool GetTableCell(QelMuszMap* map, const std::string& table, const std::string& group, int column, int row,
                           bool flag, std::string& text);
  static LambdaMainDataType Gather(QelMuszMap* map, const int& pageKind);
  void Execute(QelMuszMap* map, const int& pageKind);

private:
  Runner runner_;
};
