// The station's pages found through the module table and the bar's buttons, and the instrument
// library's frames in the instrument page's panel.
#include "StationPages.h"

#include <algorithm>

#include <QApplication>
#include <QFrame>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "ModuleTable.h"
#include "OrmidexApi/OrmidexApi.h"
#include "OrmidexBinding/OrmidexBinding.h"
#include "TdmShared.h"
#include "TfrmStaveloM.h"
#include "Vcl/Application.h"
#include "Vcl/HandleTable.h"
#include "Vcl/MessageBox.h"
#include "Vcl/OutlookBar.h"
#include "fra_ETanKiad.h"

namespace walk {

namespace {

// The button of the instrument page, whose action runs the library's host and switches no frame itself.
constexpr const char* kInstrumentAction = "aETan";

// The constructor fills pages_ in this order, so a page's number in OpenPage and ClosePage depends
// on it.
std::vector<vcl::TmxOutlookHeader*> Headers(TfrmStaveloM* main) {
  return {main->hdKiadas, main->hdTorzsadat, main->hdNaplokezeles, main->hdStatisztika};
}

// Null when the table has no such row, when the row holds no instance, or when its instance is not
// a widget.
QWidget* FrameOfRow(const std::string& row) {
  ModuleRow* r = ModuleTable::Instance().Find(row);
  return r != nullptr ? qobject_cast<QWidget*>(r->instance.data()) : nullptr;
}

// The events, then the idle update of the actions, as the event loop runs them between clicks.
void Settled() {
  QApplication::processEvents();
  vcl::Application::Instance().Idle();
}

// The library's frame shown in the panel: its child that is not hidden.
QWidget* ShownIn(QWidget* panel) {
  // Only direct children count, so a control inside a frame is never taken for the frame.
  // isHidden() looks at the child's own state, where isVisible() would also fail whenever a parent
  // is not shown.
  for (QWidget* child : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!child->isHidden()) return child;
  return nullptr;
}

// The clerk who closes means it: a question on the way (the unsaved data, the frame's input) is
// answered yes while the close runs.
class AnswerYes {
public:
  AnswerYes() {
    vcl::MessageBoxService::Instance().SetAnswerer([](const vcl::MessageBoxRecord& box) {
      // The type bits are masked out first, so icon or default-button flags do not disturb the
      // comparison.
      const uint32_t buttons = box.flags & vcl::MB_TYPEMASK;
      return buttons == vcl::MB_YESNO || buttons == vcl::MB_YESNOCANCEL
                 ? vcl::IDYES
                 : vcl::MessageBoxService::DefaultAnswer(box.flags);
    });
  }
  // An answerer set before this object is not put back; a caller that needs its own sets it again
  // after the close.
  ~AnswerYes() { vcl::MessageBoxService::Instance().SetAnswerer(nullptr); }
};

}  // namespace

// The bar and the table are read once, here, so the frames must already have their instances and
// the user's rights must be applied. The pages keep plain pointers to headers and buttons and are
// valid only as long as the main window's bar.
StationPages::StationPages(TfrmStaveloM* main) : main_(main) {
  std::vector<std::string> frames;
  ModuleTable& table = ModuleTable::Instance();
  for (ModuleRow* row : table.Rows(ModuleTable::Walk::TaskFrames)) frames.push_back(row->name);
  for (ModuleRow* row : table.Rows(ModuleTable::Walk::StartServices))
    if (row->kind == ModuleKind::Frame) frames.push_back(row->name);
  for (vcl::TmxOutlookHeader* header : Headers(main))
    for (QToolButton* button : header->Buttons()) {
      const std::string action = button->objectName().toStdString();
      const std::string frame = dmShared->ActionFrame(action);
      const bool opened = std::any_of(pages_.begin(), pages_.end(), [&](const TablePage& p) { return p.row == frame; });
      // The first button that leads to a frame makes its page; a second one to the same row is
      // passed over. The header's visibility is asked, not the button's, because buttons under a
      // header that is not active may be hidden until OpenPage clicks it.
      if (frame.empty() || opened || FrameOfRow(frame) == nullptr || !button->isEnabled() || !header->Visible())
        continue;
      pages_.push_back(TablePage{frame, action, header, button});
    }
  for (const std::string& frame : frames) {
    const bool reached = std::any_of(pages_.begin(), pages_.end(), [&](const TablePage& p) { return p.row == frame; });
    // A row without a live frame lands in neither list.
    if (!reached && FrameOfRow(frame) != nullptr) unreached_.push_back(frame);
  }
}

void StationPages::ShowHeader(vcl::TmxOutlookHeader* header) {
  // ClosePage leaves a page by this same click, so a header that is already active is not clicked
  // again.
  if (main_->mxOutlookBar->ActiveHeader() == header) return;
  QTest::mouseClick(header->HeaderButton(), Qt::LeftButton);
  Settled();
}

QWidget* StationPages::OpenPage(size_t n) {
  if (n >= pages_.size()) return nullptr;
  const TablePage& page = pages_[n];
  ShowHeader(page.header);
  if (!page.button->isVisible() || !page.button->isEnabled()) return nullptr;
  QTest::mouseClick(page.button, Qt::LeftButton);
  Settled();
  QWidget* frame = FrameOfRow(page.row);
  // The click alone proves nothing: the frame counts as opened only if it is now the current one.
  return frame != nullptr && dmShared->CurrentFrame() == frame ? frame : nullptr;
}

bool StationPages::ClosePage(size_t n) {
  if (n >= pages_.size()) return false;
  QWidget* frame = FrameOfRow(pages_[n].row);
  // Lives until the return, so questions raised during Settled() are answered too.
  const AnswerYes yes;
  QTest::mouseClick(pages_[n].header->HeaderButton(), Qt::LeftButton);
  Settled();
  // A row that had no frame before the click counts as closed.
  return frame == nullptr || dmShared->CurrentFrame() != frame;
}

std::vector<std::string> StationPages::Unreached() const { return unreached_; }

int StationPages::FrameCount() { return KVQ_FRAME_COUNT; }

QWidget* StationPages::OpenFrame(int type) {
  if (fraETanKiad == nullptr) return nullptr;
  if (dmShared->CurrentFrame() != fraETanKiad) {
    for (vcl::TmxOutlookHeader* header : Headers(main_))
      for (QToolButton* button : header->Buttons())
        if (button->objectName() == kInstrumentAction) {
          ShowHeader(header);
          QTest::mouseClick(button, Qt::LeftButton);
          Settled();
        }
    if (dmShared->CurrentFrame() != fraETanKiad) return nullptr;
  }
  const OrmidexFunctions& fn = ormidex::Functions();
  vcl::HandleTable& handles = vcl::HandleTable::Instance();
  const auto kind = static_cast<KvqFrameType>(type);
  // KVQ_ShowFrame runs only after KVQ_Init has returned KVQ_OK. The library gets the main window
  // and the panel as 32-bit handles from the handle table, not as widget pointers.
  if (fn.KVQ_Init(static_cast<int32_t>(handles.HandleOf(main_)),
                  static_cast<int32_t>(handles.HandleOf(fraETanKiad->Panel1)), kind) != KVQ_OK ||
      fn.KVQ_ShowFrame(kind) != KVQ_OK)
    return nullptr;
  fraETanKiad->Panel1Resize();
  Settled();
  return ShownIn(fraETanKiad->Panel1);
}

bool StationPages::CloseFrame(int type) {
  const AnswerYes yes;
  // The library's return code decides the result; the panel itself is not looked at.
  const bool closed = ormidex::Functions().KVQ_HideFrame(static_cast<KvqFrameType>(type)) == KVQ_OK;
  Settled();
  return closed;
}

}  // namespace walk
