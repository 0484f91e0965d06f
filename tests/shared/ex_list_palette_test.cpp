#include "shared/ex_list.h"
#include "shared/palette.h"

#include <gtest/gtest.h>

#include <vector>

namespace shared {
namespace {

// Counts how many of its instances were freed.
struct Tracked : TListItem {
  explicit Tracked(int* freed) : freed_(freed) {}
  ~Tracked() override { ++*freed_; }
  int* freed_;
};

TEST(ExList, FreeAllFreesEveryItemAndEmptiesTheList) {
  int freed = 0;
  TExList list;
  list.FreeAll();
  EXPECT_EQ(list.Count(), 0);
  list.Add(new Tracked(&freed));
  list.Add(nullptr);
  list.Add(new Tracked(&freed));
  list.FreeAll();
  EXPECT_EQ(freed, 2);
  EXPECT_EQ(list.Count(), 0);
}

// Records its number when it is freed.
struct Numbered : TListItem {
  Numbered(int number, std::vector<int>* freed) : number_(number), freed_(freed) {}
  ~Numbered() override { freed_->push_back(number_); }
  int number_;
  std::vector<int>* freed_;
};

TEST(ExList, FreeAllFreesInIndexOrder) {
  std::vector<int> freed;
  TExList list;
  for (int number : {3, 1, 2}) list.Add(new Numbered(number, &freed));
  list.Exchange(0, 2);
  list.FreeAll();
  EXPECT_EQ(freed, (std::vector<int>{2, 1, 3}));
}

TEST(ExList, RemoveAndFreeOfAForeignItemChangesNothing) {
  int freed = 0;
  TExList list;
  Tracked* listed = new Tracked(&freed);
  Tracked foreign(&freed);
  list.Add(listed);
  list.RemoveAndFree(&foreign);
  EXPECT_EQ(freed, 0);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Items(0), listed);
  list.RemoveAndFree(listed);
  EXPECT_EQ(freed, 1);
  EXPECT_EQ(list.Count(), 0);
}

TEST(ExList, DeleteAndFreeOfANullPositionOnlyDeletesIt) {
  int freed = 0;
  TExList list;
  list.Add(nullptr);
  list.Add(new Tracked(&freed));
  list.DeleteAndFree(0);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(freed, 0);
  list.DeleteAndFree(0);
  EXPECT_EQ(freed, 1);
  EXPECT_EQ(list.Count(), 0);
}

TEST(ExList, RemoveGivesTheFormerIndex) {
  int freed = 0;
  TExList list;
  Tracked a(&freed), b(&freed);
  list.Add(&a);
  list.Add(&b);
  list.Add(&a);
  EXPECT_EQ(list.Remove(&a), 0);
  EXPECT_EQ(list.Items(1), &a);
  EXPECT_EQ(list.Remove(nullptr), -1);
  list.Exchange(0, 1);
  EXPECT_EQ(list.Items(0), &a);
  list.Clear();
}

TEST(Palette, StandardTwentyEntries) {
  InitPalette();
  EXPECT_EQ(PaletteCount, 20);
  EXPECT_EQ(Palette[5], MakeRgb(128, 0, 128));
  EXPECT_EQ(Palette[19], MakeRgb(255, 255, 255));
  EXPECT_EQ(Palette[20], 0u);
  EXPECT_EQ(Palette[255], 0u);
  EXPECT_EQ(RedOf(Palette[9]), 166);
  EXPECT_EQ(GreenOf(Palette[9]), 202);
  EXPECT_EQ(BlueOf(Palette[9]), 240);
}

}  // namespace
}  // namespace shared
