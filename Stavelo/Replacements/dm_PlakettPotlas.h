// The plaque replacement page's data module: the shared replacement module with the plaque profile.
#pragma once

#include "ReplacementPage.h"

class TdmPlakettPotlas : public TdmPotlasBase {
  Q_OBJECT
public:
  TdmPlakettPotlas(TdmShared* shared, QObject* owner);
  ~TdmPlakettPotlas() override;
};

// The one module of the process.
extern TdmPlakettPotlas* dmPlakettPotlas;
