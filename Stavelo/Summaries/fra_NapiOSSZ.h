// The log summary's page: the tool bar of its module's actions, the log number to search by and
// the list of the logs whose number begins with it. Made hidden inside the main window.
#pragma once

#include "SummaryPageFrame.h"

class QLabel;
class QelCustomMaskEdit;
class TdmNapiOSSZ;

namespace vcl {
class TListView;
}

class TfraNapiOSSZ : public summaries::SummaryPageFrame {
  Q_OBJECT
public:
  TfraNapiOSSZ(QWidget* owner, TdmNapiOSSZ* module);
  ~TfraNapiOSSZ() override;

  QLabel* Label1;
  QelCustomMaskEdit* meNaploszam;
  vcl::TListView* lvNaplok;
};

extern TfraNapiOSSZ* fraNapiOSSZ;
