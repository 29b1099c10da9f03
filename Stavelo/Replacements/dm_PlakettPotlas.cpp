// The plaque replacement module: the shared replacement module under the plaque profile, and the
// program's one instance of it.
#include "dm_PlakettPotlas.h"

TdmPlakettPotlas* dmPlakettPotlas = nullptr;

TdmPlakettPotlas::TdmPlakettPotlas(TdmShared* shared, QObject* owner)
    : TdmPotlasBase(PotlasProfile::Plaque(), shared, owner) {
  if (dmPlakettPotlas == nullptr) dmPlakettPotlas = this;
}

TdmPlakettPotlas::~TdmPlakettPotlas() {
  if (dmPlakettPotlas == this) dmPlakettPotlas = nullptr;
}
