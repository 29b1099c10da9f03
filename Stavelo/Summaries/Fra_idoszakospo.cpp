// The period summary page's controls, handed to its module.
#include "Fra_idoszakospo.h"

#include "Dm_idoszakospo.h"

TfraIdoszakosPO* fraIdoszakosPO = nullptr;

TfraIdoszakosPO::TfraIdoszakosPO(QWidget* owner, TdmIdoszakosPO* module)
    : PeriodPageFrame(owner, "fraIdoszakosPO", 3000, module) {
  if (fraIdoszakosPO == nullptr) fraIdoszakosPO = this;
}

TfraIdoszakosPO::~TfraIdoszakosPO() {
  if (fraIdoszakosPO == this) fraIdoszakosPO = nullptr;
}
