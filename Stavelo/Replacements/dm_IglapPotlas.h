// The proof-sheet replacement page's data module: the shared replacement module with the proof-sheet profile.
#pragma once

#include "ReplacementPage.h"

class TdmIglapPotlas : public TdmPotlasBase {
  Q_OBJECT
public:
  TdmIglapPotlas(TdmShared* shared, QObject* owner);
  ~TdmIglapPotlas() override;
};

// The one module of the process.
extern TdmIglapPotlas* dmIglapPotlas;
