// The closed-logs summary's page: the tool bar of its module's actions and the first and last
// day of the period. Made hidden inside the main window.
#pragma once

#include "SummaryPageFrame.h"

class TdmLezartNaplokOSSZ;

class TfraLezartNaplokOSSZ : public summaries::PeriodPageFrame {
  Q_OBJECT
public:
  TfraLezartNaplokOSSZ(QWidget* owner, TdmLezartNaplokOSSZ* module);
  ~TfraLezartNaplokOSSZ() override;
};

extern TfraLezartNaplokOSSZ* fraLezartNaplokOSSZ;
