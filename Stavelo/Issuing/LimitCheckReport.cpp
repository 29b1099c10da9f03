// The limit-check report over the shared information window.
#include "LimitCheckReport.h"

#include <cstdio>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "FieldText.h"
#include "TfrmInfoWin.h"
#include "Utanusitvanybase.h"
#include "Vcl/Text.h"

// Fills one shared modal window for any message and reports a failed limit check through it; exec
// blocks until the window closes, and its result goes back to the caller.
int ShowInfoMessage(const std::string& caption, const std::string& title, const std::string& text, bool showOk,
                    bool showYes, bool showCancel, int width, int height) {
  // The pointer is not assigned here, so the constructor has to register the window itself.
  if (frmInfoWin == nullptr) new TfrmInfoWin();
  frmInfoWin->setWindowTitle(vcl::ToQt(caption));
  frmInfoWin->InfoCaption->setText(vcl::ToQt(title));
  frmInfoWin->Text->setPlainText(vcl::ToQt(text));
  frmInfoWin->bbOk->setVisible(showOk);
  frmInfoWin->bbYes->setVisible(showYes);
  frmInfoWin->bbCancel->setVisible(showCancel);
  frmInfoWin->resize(width, height);
  return frmInfoWin->exec();
}

// Code 0 passes silently. Other codes return false, whichever way the window closes.
bool ReportLimitCheck(const dbs::noxknaplo::MERES_TIPUS& measurementType, int code, int width, int height) {
  if (code == 0) return true;
  char text[512];
  std::snprintf(text, sizeof text, DataCheck::Message(code), fieldtext::Text(measurementType.MTIP_NEV).c_str());
  ShowInfoMessage("Tanúsítvány kiadás", "Hiba", text, true, false, false, width, height);
  return false;
}
