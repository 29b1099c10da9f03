// The navigation bar: headers stacked on top of each other, the active one open with its large
// buttons bound to actions. Changing the active header can be vetoed by the owner; a click on a
// header raises the header's own click event once the change is allowed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QWidget>

class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace vcl {

class TAction;
class TmxOutlookBar;

class TmxOutlookHeader : public QObject {
  Q_OBJECT
public:
  std::string Caption() const;
  void SetCaption(const std::string& caption);
  int Index() const;
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  void SetHelpContext(int32_t context);
  int32_t HelpContext() const;
  // A large button bound to the action (caption, image, enabled and visible follow it).
  QToolButton* AddButton(TAction* action);
  const std::vector<QToolButton*>& Buttons() const { return buttons_; }
  QPushButton* HeaderButton() const { return headerButton_; }
  QWidget* Page() const { return page_; }

  std::function<void(TmxOutlookHeader* sender)> OnClick;

private:
  friend class TmxOutlookBar;
  TmxOutlookHeader(TmxOutlookBar* bar, const std::string& name, const std::string& caption);

  TmxOutlookBar* bar_;
  QPushButton* headerButton_;
  QWidget* page_;
  QVBoxLayout* pageLayout_;
  std::vector<QToolButton*> buttons_;
  bool visible_ = true;
};

class TmxOutlookBar : public QWidget {
  Q_OBJECT
public:
  explicit TmxOutlookBar(QWidget* parent = nullptr, const std::string& name = {});

  TmxOutlookHeader* AddHeader(const std::string& name, const std::string& caption);
  int HeaderCount() const { return static_cast<int>(headers_.size()); }
  TmxOutlookHeader* Header(int index) const;
  TmxOutlookHeader* ActiveHeader() const { return active_; }
  // Asks OnCanChange when the header differs from the active one; false when it was refused.
  bool SetActiveHeader(TmxOutlookHeader* header);
  void SetHeaderHeight(int height);
  int HeaderHeight() const { return headerHeight_; }
  void SetButtonIconSize(int size) { iconSize_ = size; }

  // May clear canChange to keep the active header.
  std::function<void(TmxOutlookHeader* newHeader, bool& canChange)> OnCanChange;

private:
  friend class TmxOutlookHeader;
  void HeaderClicked(TmxOutlookHeader* header);
  void Relayout();

  std::vector<TmxOutlookHeader*> headers_;
  TmxOutlookHeader* active_ = nullptr;
  QVBoxLayout* layout_;
  int headerHeight_ = 22;
  int iconSize_ = 32;
};

}  // namespace vcl
