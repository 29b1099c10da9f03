// The receipt summary page's actions and log search. The typed number reaches the database only
// as the value of the number key; the search runs inside the message loop's guard, so a failing
// read is reported there and never unwinds through the timer.
#include "dm_BizOssz.h"

#include <memory>

#include <QTimer>

#include "PlainText.h"
#include "QelUtils/QelDateTime.h"
#include "QelUtils/QelExcept.h"
#include "SummaryFrame.h"
#include "SummaryKit.h"
#include "TdmShared.h"
#include "Vcl/Actions.h"
#include "Vcl/ComboBox.h"
#include "Vcl/DateEdit.h"
#include "Vcl/ListView.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "Vcl/TQelActionList.h"
#include "fra_BizOssz.h"
#include "rdm_BizOssz.h"

// Connects the receipt summary page's controls to two print actions and a delayed log search.
// Typing restarts a timer, whose tick refills the log list from the table that start-up bound; the
// picked item then leads back through its stored cursor position to the log to print. The period
// print takes its days and log state from the page's controls instead. Init must run with true
// before the first search, and handlers that read the page return early while no frame is set.
TdmBizOssz* dmBizOssz = nullptr;

namespace {

constexpr int kPrintImage = 10;

qelDate::QelDate DayOf(const vcl::TDateTimePicker* picker) {
  const QDate day = summaries::PickerDay(picker);
  return qelDate::QelDate(static_cast<short>(day.year()), static_cast<short>(day.month()),
                          static_cast<short>(day.day()));
}

DbDescMap& SharedMap() {
  // Printing and start-up binding can't go on without the shared module, so its absence throws
  // here, while the constructor and ShowError tolerate it.
  if (dmShared == nullptr) throw QelExceptBase(10038);
  return dmShared->GetDbDescMap();
}

}  // namespace

TdmBizOssz::TdmBizOssz(QObject* owner) : QObject(owner) {
  setObjectName("dmBizOssz");
  // The first instance made takes the global pointer; a later one leaves it alone, and the
  // destructor clears it only for its holder.
  if (dmBizOssz == nullptr) dmBizOssz = this;
  alActions = new TQelActionList("alActions", this);
  if (dmShared != nullptr) alActions->SetImages(dmShared->ilSharedToolbar);
  alActions->ExceptTitleType = etActionCategory;
  aStartType = new vcl::TAction(alActions, "aStartType");
  aStartNap = new vcl::TAction(alActions, "aStartNap");
  for (vcl::TAction* action : {aStartType, aStartNap}) {
    action->SetCaption("Nyomtatás");
    action->SetImageIndex(kPrintImage);
  }
  aStartType->OnExecute = [this](vcl::TAction*) { aStartTypeExecute(); };
  aStartType->OnUpdate = [this](vcl::TAction*) { aStartTypeUpdate(); };
  aStartNap->OnExecute = [this](vcl::TAction*) { aStartNapExecute(); };
  aStartNap->OnUpdate = [this](vcl::TAction*) { aStartNapUpdate(); };

  tmrEdit = new QTimer(this);
  tmrEdit->setObjectName("tmrEdit");
  // The timer repeats, so tmrEditTimer has to stop it itself to get one search per pause in
  // typing.
  tmrEdit->setSingleShot(false);
  tmrEdit->setInterval(kTypingDelayMs);
  connect(tmrEdit, &QTimer::timeout, this, [this] { vcl::GuardedRun([this] { tmrEditTimer(); }); });
}

TdmBizOssz::~TdmBizOssz() {
  if (dmBizOssz == this) dmBizOssz = nullptr;
}

void TdmBizOssz::SetFrame(TfraBizOssz* frame) { frame_ = frame; }

void TdmBizOssz::Init(bool atStartUp) {
  if (atStartUp) {
    // The descriptor is copied into the member first, because the table on the next line is built
    // on that member.
    m_Desc = *SharedMap().GetDescriptor("NOXKNAPLO");
    m_Naplo = RdmTable(m_Desc, "NAPLO");
    return;
  }
  if (!frame_) return;
  // The server's month, as local calendar days.
  const qelDate::QelDateTime now = summaries::ServerNow();
  const QDate day(now.GetYear(true), now.GetMonth(true), 1);
  frame_->dtpFrom->setDate(day);
  // Day one plus the month's length less one gives its last day: for a 30-day month, 1 + 29 = 30.
  frame_->dtpTo->setDate(day.addDays(day.daysInMonth() - 1));
  frame_->cbNaplo->SetItemIndex(0);
}

void TdmBizOssz::RestartSearchDelay() {
  tmrEdit->stop();
  tmrEdit->start();
}

void TdmBizOssz::tmrEditTimer() {
  // Stopped before any reading, so a search that throws isn't repeated at the next interval.
  tmrEdit->stop();
  if (!frame_) return;
  vcl::TListView* list = frame_->lvNaplok;
  list->ClearItems();
  m_Naplo["NAP_SZAM"] = plaintext::TrimBlanks(frame_->meNaploszam->Text());
  if (!m_Naplo.SelectGe("NAP_SZAM")) return;
  while (m_Naplo.Fetch()) {
    const int index = list->AddItem(static_cast<std::string>(m_Naplo["NAP_SZAM"]));
    // Each item keeps its row's position among the rows the search fetched.
    list->SetItemData(index, m_Naplo.GetCursorPos());
  }
}

unsigned char TdmBizOssz::ChosenLogState() const {
  switch (frame_ ? frame_->cbNaplo->ItemIndex() : 0) {
    case 1: return 0;   // open
    case 2: return 2;   // every state
    default: return 1;  // closed
  }
}

void TdmBizOssz::aStartTypeExecute() {
  // Drops a search still waiting for its delay, so it won't refill the list once the print is
  // under way.
  tmrEdit->stop();
  if (!frame_) return;
  auto engine = std::make_unique<RdmBizOssz>(&SharedMap());
  if (!engine->StartType(DayOf(frame_->dtpFrom), DayOf(frame_->dtpTo), ChosenLogState()))
    ShowError(summaries::kNoDataText);
}

void TdmBizOssz::aStartTypeUpdate() {
  // Equal days pass, so a period of a single day can be printed.
  aStartType->SetEnabled(frame_ && summaries::PickerDay(frame_->dtpFrom) <= summaries::PickerDay(frame_->dtpTo));
}

void TdmBizOssz::aStartNapExecute() {
  if (!frame_) return;
  const int selected = frame_->lvNaplok->ItemIndex();
  if (selected < 0) return;
  auto engine = std::make_unique<RdmBizOssz>(&SharedMap());
  // The stored position is valid only for the rows of the latest search, which is why the search
  // clears the list before it selects anew. The cursor must be moved before NAP_ID is read, or the
  // key would come from another row.
  m_Naplo.SetCursorPos(frame_->lvNaplok->ItemData(selected));
  if (!engine->StartNap(static_cast<std::string>(m_Naplo["NAP_ID"]))) ShowError(summaries::kNoDataText);
}

void TdmBizOssz::aStartNapUpdate() { aStartNap->SetEnabled(frame_ && frame_->lvNaplok->ItemIndex() >= 0); }

void TdmBizOssz::ShowError(const std::string& text) {
  if (dmShared != nullptr) dmShared->ShowInfo(kInfoCaption, summaries::kNoDataHeading, text);
}
