// The itemised day summary's page: the tool bar of its module's actions and the chosen day.
// Made hidden inside the main window.
#pragma once

#include "SummaryPageFrame.h"

namespace vcl {
class TDateTimePicker;
}

class TdmNapiPO;

class TfraNapiPO : public summaries::SummaryPageFrame {
  Q_OBJECT
public:
  TfraNapiPO(QWidget* owner, TdmNapiPO* module);
  ~TfraNapiPO() override;

  QLabel* Label1;
  vcl::TDateTimePicker* DateTimePicker1;
};

extern TfraNapiPO* fraNapiPO;
