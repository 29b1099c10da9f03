// The plaque replacement page's frame: the shared replacement frame with the plaque profile.
#pragma once

#include "ReplacementPage.h"

class TdmPlakettPotlas;

class TfraPlakettPotlas : public TfraPotlasBase {
  Q_OBJECT
public:
  TfraPlakettPotlas(QWidget* owner, TdmPlakettPotlas* module);
  ~TfraPlakettPotlas() override;
};

// The one frame of the process.
extern TfraPlakettPotlas* fraPlakettPotlas;
