#include "dm_IglapPotlas.h"

TdmIglapPotlas* dmIglapPotlas = nullptr;

TdmIglapPotlas::TdmIglapPotlas(TdmShared* shared, QObject* owner) : TdmPotlasBase(PotlasProfile::ProofSheet(), shared, owner) {
  if (dmIglapPotlas == nullptr) dmIglapPotlas = this;
}

TdmIglapPotlas::~TdmIglapPotlas() {
  if (dmIglapPotlas == this) dmIglapPotlas = nullptr;
}
