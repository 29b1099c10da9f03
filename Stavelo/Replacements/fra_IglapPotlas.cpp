// The proof-sheet replacement frame: the shared replacement frame under the proof-sheet profile, and
// the program's one instance of it.
#include "fra_IglapPotlas.h"

#include "dm_IglapPotlas.h"

TfraIglapPotlas* fraIglapPotlas = nullptr;

TfraIglapPotlas::TfraIglapPotlas(QWidget* owner, TdmIglapPotlas* module)
    : TfraPotlasBase(PotlasProfile::ProofSheet(), owner, module) {
  if (fraIglapPotlas == nullptr) fraIglapPotlas = this;
}

TfraIglapPotlas::~TfraIglapPotlas() {
  if (fraIglapPotlas == this) fraIglapPotlas = nullptr;
}
