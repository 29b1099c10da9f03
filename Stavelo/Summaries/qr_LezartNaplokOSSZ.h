// The closed-logs summary's printout: the period summary's section form with a third layout, the
// list of the logs settled in the period, first; then the consumed items with their total line
// and the faulty stock. A section text none of the three prints as the log list.
#pragma once

#include <vector>

#include "SummaryPrintout.h"
#include "qr_IdoszakosPO.h"

class TqrLezartNaplokOSSZ : public TqrIdoszakosPO {
  Q_OBJECT
public:
  static constexpr const char* kSettledLogs = "Az időszak alatt elszámolt naplók";
  static constexpr const char* kUsedItems = "Felhasznált tételek a naplón";
  static constexpr const char* kFaultyStock = "Hibás készlet a naplón";

  // Consumed items (`GCS1`/`DCS1`), faulty stock (`GCS2`/`DCS2`), log list (`GCS4`/`DCS3`).
  static std::vector<summaries::SectionLayout> Layouts();

  explicit TqrLezartNaplokOSSZ(QObject* owner = nullptr);

  report::Band* GCS4 = nullptr;
  report::Band* DCS3 = nullptr;
};
