// The first-registration certificate of a loaded measurement map: its texts, captioned values and
// the rows of print table "2" gathered into a fresh record, then handed to the report runner,
// which lays the page out and previews it. The map is only read.
#pragma once

#include <functional>
#include <string>

#include "EForgPrintData.h"

class QelMuszMap;

class RdmEForgPreview {
public:
  // Lays out and previews the gathered certificate; returns when the preview is closed.
  using Runner = std::function<void(const EForgMainDataType&)>;

  explicit RdmEForgPreview(Runner runner = {}) : runner_(std::move(runner)) {}

  static CaptionValue GetCaptionValue(QelMuszMap& map, const std::string& field);
  static bool GetPrintTableValue(QelMuszMap& map, const std::string& table, const std::string& group, int column,
                                 int row, bool option, std::string& value);
  static EForgMainDataType Gather(QelMuszMap& map);
  // Gathers the certificate and runs the report on it; exceptions pass to the caller.
  void Execute(QelMuszMap& map);

private:
  Runner runner_;
};
