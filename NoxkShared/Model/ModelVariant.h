// The deliverable that hosts the certificate model. Each deliverable's initialisation sets it once;
// the behaviours that differ between deliverables read it (the hash marks of the data-source fields).
#pragma once

enum class ModelDeliverable {
  Station,            // the station program (the default)
  InstrumentLibrary,  // the instrument GUI library
  XmlLibrary,         // the XML interface library
};

void SetModelDeliverable(ModelDeliverable deliverable);
ModelDeliverable GetModelDeliverable();
