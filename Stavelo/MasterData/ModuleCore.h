// What every master-data page's data module does alike: it reaches the databases through the
// station's shared module and refuses, with a log line naming itself, whatever it is asked before
// the login gave that module a database handler.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

class DbHandler;
class QObject;
class TdmShared;

namespace vcl {
class TImageList;
}  // namespace vcl

namespace masterdata {

class ModuleDb {
protected:
  // `module` is the class name the log lines carry.
  ModuleDb(TdmShared* shared, const char* module) : shared_(shared), module_(module) {}

  DbHandler& Db() const;
  bool Ready(const char* where) const;

  TdmShared* shared_;

private:
  const char* module_;
};

// The rights lists' pictures ("imlJogok" of `owner`): none, granted or set (green), not granted or
// clear (red), as 16-pixel squares. Icons need the GUI; without it the indices alone are kept.
vcl::TImageList* NewRightImages(QObject* owner);

// One line of a rights list: the category's name and its picture among NewRightImages.
struct RightItem {
  std::string caption;
  int image = 0;
};
// The lines of a rights list, one per category in the order read. `flag` answers whether the
// holder has a row for the category and, where it has, sets whether its flag is set (picture 1)
// or clear (picture 2); a category without a row shows no picture.
template <class Category, class Caption, class Flag>
std::vector<RightItem> RightLines(const std::vector<Category>& categories, Caption caption, Flag flag) {
  std::vector<RightItem> items;
  for (const Category& category : categories) {
    RightItem item;
    item.caption = caption(category);
    bool set = false;
    if (flag(category, set)) item.image = set ? 1 : 2;
    items.push_back(std::move(item));
  }
  return items;
}

// The browse-and-edit state of the client and vehicle pages' modules and the rules both give
// their actions: the four moves, new and search while browsing, edit on a record that was read,
// cancel while changing, each under the user's right. Without a right check every right is refused.
class RegistryModule : public ModuleDb {
public:
  enum Mode { mdNone = 0, mdBrowse = 1, mdEdit = 2, mdNew = 3 };
  using RightCheck = std::function<bool(long right)>;
  // The page's right numbers of its moves and edit actions.
  struct Rights {
    long first, prior, next, last, insert, edit, cancel, find;
  };

  // The user's rights; without a check every right is refused.
  void SetRightCheck(RightCheck check) { rights_ = std::move(check); }

  // The enabling rules; the actions' update handlers and the handlers themselves ask them.
  bool CanFirst() const { return mode_ <= mdBrowse && Has(r_.first); }
  bool CanPrior() const { return mode_ <= mdBrowse && Has(r_.prior); }
  bool CanNext() const { return mode_ <= mdBrowse && Has(r_.next); }
  bool CanLast() const { return mode_ <= mdBrowse && Has(r_.last); }
  bool CanInsert() const { return mode_ <= mdBrowse && Has(r_.insert); }
  bool CanEdit() const { return mode_ <= mdBrowse && lastResult_ == 0 && Has(r_.edit); }
  bool CanCancel() const { return mode_ >= mdEdit && Has(r_.cancel); }
  bool CanFind() const { return mode_ <= mdBrowse && Has(r_.find); }

  int GetMode() const { return mode_; }
  int LastResult() const { return lastResult_; }
  bool Editable() const { return editable_; }

protected:
  RegistryModule(TdmShared* shared, const char* module, const Rights& rights) : ModuleDb(shared, module), r_(rights) {}

  bool Has(long right) const { return rights_ && rights_(right); }
  // A failed write's box: the database's text of `code` followed by what was being written.
  void ReportWrite(int code, const char* suffix);

  RightCheck rights_;
  int mode_ = mdNone;
  int lastResult_ = 0;
  bool editable_ = false;

private:
  Rights r_;
};

}  // namespace masterdata
