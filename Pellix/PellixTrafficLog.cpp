// The call log's row: counter, both blobs and the row in one transaction of their own, so a row
// is there whole or not at all.
#include "PellixTrafficLog.h"

PellixTrafficLog::~PellixTrafficLog() = default;

void PellixTrafficLog::Init(DbDescMap& databases) {
  logDb = *databases.GetDescriptor("expimp");
  traffic = RdmTable(logDb, "XMLTRAFFIC");
  requestBlob = RdmFileBlobFld(traffic, "XINTF_IN", "XTR_IN_ADDR", "XTR_IN_SIZE", true);
  answerBlob = RdmFileBlobFld(traffic, "XINTF_OUT", "XTR_OUT_ADDR", "XTR_OUT_SIZE", true);
  traffic.SetNextIdName("EXPIMP_XMLTRAFFIC");
}

void PellixTrafficLog::Log(const char* request, const char* answer) noexcept {
  bool own = false;
  try {
    own = logDb.TransactionBegin("xmltraffic", false);
    traffic.ClearRecBuffer();
    traffic["XTR_ID"] = static_cast<long>(traffic.GetNextId());
    if (request != nullptr) requestBlob.Write(std::string(request));
    if (answer != nullptr) answerBlob.Write(std::string(answer));
    traffic.Append();
    if (own) logDb.TransactionEnd(true);
  } catch (...) {
    if (own) {
      try {
        logDb.TransactionEnd(false);
      } catch (...) {
        // Nothing of the row stays either way.
      }
    }
  }
}
