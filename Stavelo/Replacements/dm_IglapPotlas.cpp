// The proof-sheet replacement module: the shared replacement module under the proof-sheet profile, and
// the program's one instance of it.
#include "dm_IglapPotlas.h"

TdmIglapPotlas* dmIglapPotlas = nullptr;

TdmIglapPotlas::TdmIglapPotlas(TdmShared* shared, QObject* owner)
    : TdmPotlasBase(PotlasProfile::ProofSheet(), shared, owner) {
  if (dmIglapPotlas == nullptr) dmIglapPotlas = this;
}

TdmIglapPotlas::~TdmIglapPotlas() {
  if (dmIglapPotlas == this) dmIglapPotlas = nullptr;
}
