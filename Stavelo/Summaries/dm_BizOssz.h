// The receipt summary page's data module: the two print actions (a period of logs in one state,
// or one log picked from the searchable list), the typing delay before the log search, and the
// table of logs that search reads. Each print runs one receipt summary engine; nothing is written.
#pragma once

#include <string>

#include <QObject>
#include <QPointer>

#include "QelCliStl/DbDesc.h"
#include "QelCliStl/RdmTable.h"

class QTimer;
class TQelActionList;
class TfraBizOssz;

namespace vcl {
class TAction;
}  // namespace vcl

class TdmBizOssz : public QObject {
  Q_OBJECT
public:
  // The information window's caption; the page's title differs, the caption is the summary's own.
  static constexpr const char* kInfoCaption = "Napló összesítő";
  static constexpr int kTypingDelayMs = 1000;

  explicit TdmBizOssz(QObject* owner = nullptr);
  ~TdmBizOssz() override;

  // The frame whose controls the actions read; the frame hands itself over when it is made.
  void SetFrame(TfraBizOssz* frame);
  // true once at start-up: the log table bound (the log database must be open in the shared
  // map); false when the page opens: the period set to the server's month, "Lezárt naplók" again.
  void Init(bool atStartUp);

  // Restarts the typing delay; the search runs when it ends.
  void RestartSearchDelay();
  void tmrEditTimer();
  void aStartTypeExecute();
  void aStartTypeUpdate();
  void aStartNapExecute();
  void aStartNapUpdate();
  void ShowError(const std::string& text);

  TQelActionList* alActions;
  vcl::TAction* aStartType;
  vcl::TAction* aStartNap;
  QTimer* tmrEdit;
  DbDescription m_Desc;
  RdmTable m_Naplo;

private:
  // The log state handed to the engine for the entry chosen in the state list.
  unsigned char ChosenLogState() const;

  QPointer<TfraBizOssz> frame_;
};

extern TdmBizOssz* dmBizOssz;
