// The owning list of object references that every container builds on. The
// list frees its items only through its owning operations; destroying the
// list itself frees nothing, so an owner calls FreeAll first.
#pragma once

#include <cstddef>
#include <vector>

namespace shared {

// Base of everything a TExList holds: freeing an item runs its destructor.
class TListItem {
 public:
  virtual ~TListItem() = default;
};

class TExList {
 public:
  TExList() = default;
  TExList(const TExList&) = delete;
  TExList& operator=(const TExList&) = delete;
  virtual ~TExList() = default;

  // Plain pointer-list operations.
  int Add(TListItem* item);
  TListItem* Items(int index) const { return items_[static_cast<size_t>(index)]; }
  void Delete(int index);
  // Removes the first occurrence of item; its former index, or -1.
  int Remove(TListItem* item);
  int IndexOf(TListItem* item) const;
  void Exchange(int a, int b);
  int Count() const { return static_cast<int>(items_.size()); }
  int Capacity() const { return static_cast<int>(items_.capacity()); }
  void SetCapacity(int capacity);
  void Clear();

  // Frees every item in index order, then clears the list.
  void FreeAll();
  // Removes the first occurrence of item and frees it when it was listed.
  void RemoveAndFree(TListItem* item);
  // Frees the item at index when it is not null, then deletes the position.
  void DeleteAndFree(int index);

 private:
  std::vector<TListItem*> items_;
};

// Process-wide scratch list of points; one per library.
class TFillPoints : public TExList {};

TFillPoints& FillPoints();
// Empties the process-wide list; run when a library unloads.
void ReleaseFillPoints();

}  // namespace shared
