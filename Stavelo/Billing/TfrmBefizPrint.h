// The payer-type breakdown's report: the station's header, the period, and one line per payer
// type with its count, over an in-memory table that the breakdown's module fills.
#pragma once

#include <memory>
#include <string>

#include <QObject>

#include "Report/RecordTable.h"
#include "Report/Report.h"

namespace report {
class Label;
}

class TfrmBefizPrint : public QObject {
  Q_OBJECT
public:
  explicit TfrmBefizPrint(QObject* owner = nullptr);
  ~TfrmBefizPrint() override;

  report::RecordTable cds{"cds"};
  report::Report* QuickRep1;
  report::Label* qrlName;
  report::Label* qrlTARNazonosito;
  report::Label* qrlCim;
  report::Label* qrlBegin;
  report::Label* qrlEnd;

private:
  std::unique_ptr<report::Report> report_;
};

// The program-wide instance made at start-up; every print makes a form of its own.
extern TfrmBefizPrint* frmBefizPrint;
