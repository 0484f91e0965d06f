#include "shared/geometry_defaults.h"

#include <gtest/gtest.h>

#include <cstring>

#include "shared/ex_list.h"
#include "shared/library_startup.h"
#include "shared/palette.h"
#include "shared/settings.h"
#include "support/temp_dir.h"

namespace shared {
namespace {

template <typename T>
T At(const TGroupParameters& p, std::size_t offset) {
  T value;
  std::memcpy(&value, p.data() + offset, sizeof value);
  return value;
}

TEST(GeometryDefaultsTest, BoxesAndPoints) {
  InitGeometryDefaults();
  EXPECT_EQ(EmptyBoxMin, (TPoint3F{1e30f, 1e30f, 1e30f}));
  EXPECT_EQ(EmptyBoxMax, (TPoint3F{-1e30f, -1e30f, -1e30f}));
  EXPECT_EQ(OriginPoint, (TPoint3F{0, 0, 0}));
  EXPECT_EQ(FarPoint, (TPoint3D{1e30, 1e30, 1e30}));
}

TEST(GeometryDefaultsTest, GroupParametersByteByByte) {
  InitGeometryDefaults();
  const TGroupParameters& p = DefaultGroupParameters;
  const struct {
    std::size_t offset;
    double value;
  } doubles[] = {
      {12, 100.0},
      {20, 50.0},
      {28, 0.1},
      {36, 20000.0},
      {60, 2.0},
      {76, 1.0},
      {108, 2.0943951023931953},
      {116, 0.1},
      {132, 10.0},
      {156, 0.1},
  };
  const struct {
    std::size_t offset;
    int16_t value;
  } shorts[] = {{148, 1}, {150, 2}};
  const struct {
    std::size_t offset;
    uint8_t value;
  } bytes[] = {{1, 1}, {154, 1}, {232, 1}, {233, 1}};

  // Build the expected record from the listed values; everything else is zero.
  TGroupParameters expected{};
  for (const auto& d : doubles) std::memcpy(expected.data() + d.offset, &d.value, 8);
  for (const auto& s : shorts) std::memcpy(expected.data() + s.offset, &s.value, 2);
  for (const auto& b : bytes) expected[b.offset] = b.value;
  EXPECT_EQ(p, expected);
  EXPECT_EQ(At<double>(p, 108), 2.0943951023931953);
  // Little-endian: the low byte of the 16-bit 2 comes first.
  EXPECT_EQ(p[150], 2);
  EXPECT_EQ(p[151], 0);
}

TEST(GeometryDefaultsTest, GroupToolByteByByte) {
  InitGeometryDefaults();
  uint8_t raw[104];
  std::memcpy(raw, &DefaultGroupTool, sizeof raw);
  uint8_t expected[104] = {};
  const int16_t toolType = 1, flutes = 1;
  const float h = 2.0f, d = 1.0f;
  std::memcpy(expected + 0, &toolType, 2);
  std::memcpy(expected + 4, &h, 4);
  std::memcpy(expected + 16, &d, 4);
  std::memcpy(expected + 20, &flutes, 2);
  std::memcpy(expected + 22, "Def", 3);
  EXPECT_EQ(std::memcmp(raw, expected, sizeof raw), 0);
}

struct Counted : TListItem {
  explicit Counted(int* frees) : frees_(frees) {}
  ~Counted() override { ++*frees_; }
  int* frees_;
};

TEST(LibraryStartupTest, StopEmptiesTheFillPointsAndStartFillsThePalette) {
  int frees = 0;
  FillPoints().Add(new Counted(&frees));
  FillPoints().Add(new Counted(&frees));
  StopLibrary();
  EXPECT_EQ(frees, 2);
  EXPECT_EQ(FillPoints().Count(), 0);
  TempDir windows;
  ::setenv("WINDIR", windows.Path().c_str(), 1);
  Palette.fill(0);
  StartLibrary();
  ::unsetenv("WINDIR");
  EXPECT_EQ(PaletteCount, 20);
  EXPECT_NE(Palette[19], 0u);
  EXPECT_EQ(DefaultGroupTool.ToolType, 1);
  EXPECT_TRUE(std::filesystem::exists(windows / "torvix5.ini"));

  // Later start-ups of the same load leave the settings alone, and stopping
  // writes nothing.
  windows.Write("torvix5.ini", "[System]\nChain_Tol=0.5\n");
  StartLibrary();
  EXPECT_EQ(ChainTol, 0.001);
  StopLibrary();
  EXPECT_EQ(windows.Read("torvix5.ini"), "[System]\nChain_Tol=0.5\n");
}

}  // namespace
}  // namespace shared
