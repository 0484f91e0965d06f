#include "shared/ex_list.h"

#include <algorithm>
#include <utility>

namespace shared {

int TExList::Add(TListItem* item) {
  items_.push_back(item);
  return Count() - 1;
}

void TExList::Delete(int index) { items_.erase(items_.begin() + index); }

int TExList::IndexOf(TListItem* item) const {
  const auto it = std::find(items_.begin(), items_.end(), item);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

int TExList::Remove(TListItem* item) {
  const int index = IndexOf(item);
  if (index >= 0) Delete(index);
  return index;
}

void TExList::Exchange(int a, int b) {
  std::swap(items_[static_cast<size_t>(a)], items_[static_cast<size_t>(b)]);
}

void TExList::SetCapacity(int capacity) {
  if (capacity > Count()) items_.reserve(static_cast<size_t>(capacity));
}

void TExList::Clear() {
  items_.clear();
  items_.shrink_to_fit();
}

void TExList::FreeAll() {
  for (TListItem* item : items_) delete item;
  Clear();
}

void TExList::RemoveAndFree(TListItem* item) {
  if (Remove(item) >= 0) delete item;
}

void TExList::DeleteAndFree(int index) {
  delete items_[static_cast<size_t>(index)];
  Delete(index);
}

TFillPoints& FillPoints() {
  static TFillPoints list;
  return list;
}

void ReleaseFillPoints() { FillPoints().FreeAll(); }

}  // namespace shared
