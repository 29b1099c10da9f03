// Look-ups on laid-out pages, for callers and tests that read the page model.
#include "Report/PageModel.h"

#include <algorithm>

namespace report {

// Read-only look-ups over a page's items, by element name, by exact text or as one joined string.
// The pointers handed out lead into the page's own vector, so they hold only until that vector
// changes.
std::vector<const Item*> Page::ItemsOf(const std::string& element) const {
  std::vector<const Item*> out;
  for (const Item& item : items) {
    if (item.element == element) out.push_back(&item);
  }
  return out;
}

const Item* Page::FindText(const std::string& text) const {
  for (const Item& item : items) {
    if (item.kind == ItemKind::Text && item.text == text) return &item;
  }
  return nullptr;
}

std::string Page::AllText() const {
  std::vector<const Item*> texts;
  for (const Item& item : items) {
    if (item.kind == ItemKind::Text) texts.push_back(&item);
  }
  // Items are stored in printing order, so reading order needs a sort on a list of pointers. Being
  // stable, it keeps printing order for texts at the same point.
  std::stable_sort(texts.begin(), texts.end(),
                   [](const Item* a, const Item* b) { return a->y != b->y ? a->y < b->y : a->x < b->x; });
  std::string all;
  for (const Item* t : texts) {
    if (!all.empty()) all += '\n';
    all += t->text;
  }
  return all;
}

}  // namespace report
