// The limit-check report over the shared information window.
#include "LimitCheckReport.h"

#include <cstdio>

#include "FieldText.h"
#include "TfrmInfoWin.h"
#include "Utanusitvanybase.h"

// Shows modal messages through the shared information window and turns a limit-check code into a
// pass or a refusal.
int ShowInfoMessage(const std::string& caption, const std::string& title, const std::string& text, bool showOk,
                    bool showYes, bool showCancel, int width, int height) {
  return TfrmInfoWin::ShowModal(caption, title, text, showOk, showYes, showCancel, width, height);
}

bool ReportLimitCheck(const dbs::noxknaplo::MERES_TIPUS& measurementType, int code, int width, int height) {
  if (code == 0) return true;
  char text[512];
  // The message itself is the format string and receives the type's name as its argument; anything
  // beyond 511 bytes is cut off.
  std::snprintf(text, sizeof text, DataCheck::Message(code), fieldtext::Text(measurementType.MTIP_NEV).c_str());
  ShowInfoMessage("Tanúsítvány kiadás", "Hiba", text, true, false, false, width, height);
  return false;
}
