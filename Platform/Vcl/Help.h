// Help as the frames ask for it: a control carries a help context number and a help keyword;
// F1 or an action opens the page they name. Keywords are page paths inside the help folder
// ("html\Dolgozok.htm"); context numbers are mapped to such paths by the program. Pages open from
// the Help folder beside the program in the default browser; in test mode they are recorded.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class QWidget;

namespace vcl {

void SetHelpContext(QWidget* widget, int32_t context);
int32_t HelpContext(const QWidget* widget);
void SetHelpKeyword(QWidget* widget, const std::string& keyword);
std::string HelpKeyword(const QWidget* widget);

struct HelpShown {
  int32_t context = 0;
  std::string keyword;
  std::string path;  // the page's file
};

class HelpSystem {
public:
  static HelpSystem& Instance();

  // Default: the folder "Help" beside the program.
  void SetHelpFolder(const std::string& folder) { folder_ = folder; }
  std::string HelpFolder() const;
  void MapContext(int32_t context, const std::string& page) { contexts_[context] = page; }
  void UnmapContext(int32_t context) { contexts_.erase(context); }
  // The page a context opens; empty when none is mapped.
  std::string ContextPage(int32_t context) const {
    const auto it = contexts_.find(context);
    return it == contexts_.end() ? std::string() : it->second;
  }

  // The page's file, or empty when the keyword does not name a page inside the help folder
  // (absolute paths and ".." are refused).
  std::string PagePath(const std::string& keyword) const;

  // False when nothing names a page.
  bool ShowKeyword(const std::string& keyword);
  bool ShowContext(int32_t context);
  // The widget's own keyword or context, else those of its nearest parent that has one.
  bool ShowHelpFor(const QWidget* widget);

  const std::vector<HelpShown>& Shown() const { return shown_; }
  void ClearShown() { shown_.clear(); }

private:
  HelpSystem() = default;
  bool Open(int32_t context, const std::string& keyword);

  std::string folder_;
  std::map<int32_t, std::string> contexts_;
  std::vector<HelpShown> shown_;
};

}  // namespace vcl
