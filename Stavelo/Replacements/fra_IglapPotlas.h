// The proof-sheet replacement page's frame: the shared replacement frame with the proof-sheet profile.
#pragma once

#include "ReplacementPage.h"

class TdmIglapPotlas;

class TfraIglapPotlas : public TfraPotlasBase {
  Q_OBJECT
public:
  TfraIglapPotlas(QWidget* owner, TdmIglapPotlas* module);
  ~TfraIglapPotlas() override;
};

// The one frame of the process.
extern TfraIglapPotlas* fraIglapPotlas;
