// Every page a clerk opens from the station's navigation bar (each frame of the module table that
// a button of the bar switches to) and every frame of the instrument library, shown in the
// instrument page's panel the way a host shows them: each opened as the clerk opens it, its root
// widget handed back, and closed again. Nothing here knows a page by name, so a page or frame
// added to the tables is reached with no line changed.
#pragma once

#include <string>
#include <vector>

class QToolButton;
class QWidget;
class TfrmStaveloM;
namespace vcl {
class TmxOutlookHeader;
}

namespace walk {

struct TablePage {
  std::string row;     // the module table's row of the page's frame
  std::string action;  // the action of the button that opens it
  vcl::TmxOutlookHeader* header = nullptr;
  QToolButton* button = nullptr;
};

class StationPages {
public:
  // The pages of the main window's bar, in the bar's order; the logged-in user's rights decide
  // which buttons it shows.
  explicit StationPages(TfrmStaveloM* main);

  const std::vector<TablePage>& Pages() const { return pages_; }
  // Shows the page's header (a click on it) and clicks its button; the page's frame, null when
  // another frame stands after the click.
  QWidget* OpenPage(size_t n);
  // Leaves the page as the clerk does, by a click on its header; false when the page stays.
  bool ClosePage(size_t n);
  // The frame rows of the module table that no shown button switches to (the instrument page,
  // whose content the library's frames are).
  std::vector<std::string> Unreached() const;

  // The instrument library's frame types, 0 to FrameCount() - 1.
  static int FrameCount();
  // Opens the instrument page and has the library make (KVQ_Init) and show the frame in its
  // panel; the frame, null when none shows (frame 0 on a station whose measurements an external
  // program takes: the library hands the vehicle over instead).
  QWidget* OpenFrame(int type);
  // Asks the library to close the frame; false when it stays open.
  bool CloseFrame(int type);

private:
  void ShowHeader(vcl::TmxOutlookHeader* header);

  TfrmStaveloM* main_;
  std::vector<TablePage> pages_;
  std::vector<std::string> unreached_;
};

}  // namespace walk
