// Help contexts and keywords of controls, resolved to pages of the help folder.
#include "Vcl/Help.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>
#include <QVariant>
#include <QWidget>

#include "Vcl/Application.h"
#include "Vcl/Text.h"

namespace vcl {

namespace {
// Both values are kept as dynamic properties on the widget itself, so they go away with it and no
// separate table has to be cleaned up.
constexpr const char* kContextProperty = "vclHelpContext";
constexpr const char* kKeywordProperty = "vclHelpKeyword";
}  // namespace

void SetHelpContext(QWidget* widget, int32_t context) {
  if (widget) widget->setProperty(kContextProperty, context);
}

// A widget that was given no context has no such property, which reads as 0; ShowHelpFor therefore
// takes 0 as "none".
int32_t HelpContext(const QWidget* widget) { return widget ? widget->property(kContextProperty).toInt() : 0; }

void SetHelpKeyword(QWidget* widget, const std::string& keyword) {
  if (widget) widget->setProperty(kKeywordProperty, QByteArray(keyword.data(), static_cast<qsizetype>(keyword.size())));
}

std::string HelpKeyword(const QWidget* widget) {
  if (!widget) return {};
  const QByteArray bytes = widget->property(kKeywordProperty).toByteArray();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

HelpSystem& HelpSystem::Instance() {
  static HelpSystem help;
  return help;
}

std::string HelpSystem::HelpFolder() const {
  if (!folder_.empty()) return folder_;
  return FromQt(QCoreApplication::applicationDirPath()) + "/Help";
}

std::string HelpSystem::PagePath(const std::string& keyword) const {
  // Absolute paths and names with a colon, such as a drive letter, are refused here, before the
  // keyword is joined to the folder.
  if (keyword.empty() || keyword[0] == '\\' || keyword[0] == '/' || keyword.find(':') != std::string::npos) {
    return {};
  }
  std::string page = keyword;
  for (char& c : page) {
    if (c == '\\') c = '/';
  }
  // Every part of the path must be a plain name.
  size_t start = 0;
  // "html/Dolgozok.htm" (17 characters) is cut at 4 and at 17, then start is 18 and the loop ends.
  // The "<=" lets a trailing slash yield an empty last part, so "html/" is refused.
  while (start <= page.size()) {
    const size_t end = std::min(page.find('/', start), page.size());
    const std::string part = page.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return {};
    start = end + 1;
  }
  return HelpFolder() + "/" + page;
}

bool HelpSystem::ShowKeyword(const std::string& keyword) { return Open(0, keyword); }

bool HelpSystem::ShowContext(int32_t context) {
  const auto it = contexts_.find(context);
  if (it == contexts_.end()) return false;
  return Open(context, it->second);
}

bool HelpSystem::ShowHelpFor(const QWidget* widget) {
  // The first widget that has either value ends the walk. Its keyword wins over its context, and
  // an unmapped context gives false without asking the parents.
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    const std::string keyword = HelpKeyword(w);
    if (!keyword.empty()) return Open(HelpContext(w), keyword);
    const int32_t context = HelpContext(w);
    if (context != 0) return ShowContext(context);
  }
  return false;
}

bool HelpSystem::Open(int32_t context, const std::string& keyword) {
  const std::string path = PagePath(keyword);
  if (path.empty()) return false;
  // The path is checked first, so a refused keyword is not recorded in test mode either.
  if (Application::TestMode()) {
    shown_.push_back({context, keyword, path});
    return true;
  }
  return QDesktopServices::openUrl(QUrl::fromLocalFile(ToQt(path)));
}

}  // namespace vcl
