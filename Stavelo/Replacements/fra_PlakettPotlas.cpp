// The plaque replacement frame: the shared replacement frame under the plaque profile, and the
// program's one instance of it.
#include "fra_PlakettPotlas.h"

#include "dm_PlakettPotlas.h"

TfraPlakettPotlas* fraPlakettPotlas = nullptr;

TfraPlakettPotlas::TfraPlakettPotlas(QWidget* owner, TdmPlakettPotlas* module)
    : TfraPotlasBase(PotlasProfile::Plaque(), owner, module) {
  if (fraPlakettPotlas == nullptr) fraPlakettPotlas = this;
}

TfraPlakettPotlas::~TfraPlakettPotlas() {
  if (fraPlakettPotlas == this) fraPlakettPotlas = nullptr;
}
