// The closed-logs summary page's controls, handed to its module.
#include "fra_LezartNaplokOSSZ.h"

#include "dm_LezartNaplokOSSZ.h"

// PeriodPageFrame builds the controls; this class only keeps the global pointer, set by an
// instance that finds it null and cleared by that same instance.
TfraLezartNaplokOSSZ* fraLezartNaplokOSSZ = nullptr;

TfraLezartNaplokOSSZ::TfraLezartNaplokOSSZ(QWidget* owner, TdmLezartNaplokOSSZ* module)
    : PeriodPageFrame(owner, "fraLezartNaplokOSSZ", 3300, module) {
  if (fraLezartNaplokOSSZ == nullptr) fraLezartNaplokOSSZ = this;
}

TfraLezartNaplokOSSZ::~TfraLezartNaplokOSSZ() {
  if (fraLezartNaplokOSSZ == this) fraLezartNaplokOSSZ = nullptr;
}
