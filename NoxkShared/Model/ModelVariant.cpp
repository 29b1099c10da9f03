// The hosting deliverable of the certificate model, one value per process, set by the
// deliverable's initialisation and read wherever the deliverables differ.
#include "ModelVariant.h"

#include <atomic>

namespace {
std::atomic<ModelDeliverable> g_deliverable{ModelDeliverable::Station};
}

void SetModelDeliverable(ModelDeliverable deliverable) { g_deliverable = deliverable; }
ModelDeliverable GetModelDeliverable() { return g_deliverable; }
