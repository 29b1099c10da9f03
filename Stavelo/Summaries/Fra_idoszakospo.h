// The consolidated period summary's page: the tool bar of its module's actions and the first
// and last day of the period. Made hidden inside the main window.
#pragma once

#include "SummaryPageFrame.h"

class TdmIdoszakosPO;

class TfraIdoszakosPO : public summaries::PeriodPageFrame {
  Q_OBJECT
public:
  TfraIdoszakosPO(QWidget* owner, TdmIdoszakosPO* module);
  ~TfraIdoszakosPO() override;
};

extern TfraIdoszakosPO* fraIdoszakosPO;
