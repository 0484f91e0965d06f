/*
 * Checks how the material library is read from the system directory and how a material is selected
 * by name. The library is reached through one global accessor and refilled by LoadMaterialLibrary,
 * which takes its input from the globals shared::SystemDir and BilletMaterialName; a test sets
 * them before the load and clears what it has set afterwards. Whole files are covered by fixture
 * folders, single records by streams in memory.
 */
#include "options/components/material_library.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <vector>

#include "shared/settings.h"

namespace components {
namespace {

const std::string kMaterials = TORVIX_FIXTURES "/components/materials/";

std::vector<std::string> Names() {
  std::vector<std::string> names;
  for (int i = 0; i < MaterialLibrary().Materials.Count(); ++i)
    names.push_back(MaterialLibrary().Material(i)->Name);
  return names;
}

struct LoadCase {
  const char* folder;
  const char* billet;
  std::vector<std::string> names;
  int16_t selected;
};

const std::vector<std::string> kThree = {"Aluminium", "High Speed Steel", "Brass"};

// Selected is 0 for a match on the first entry and for no match at all, as "Copper" shows. Files
// that cannot be used leave an empty list, even after an earlier case has filled it.
const LoadCase kLoads[] = {
    {"v5", "high speed steel", kThree, 1},
    {"v5", "BRASS", kThree, 2},
    {"v5", "Copper", kThree, 0},
    {"v5", "", kThree, 0},
    {"v4", "Brass", {}, 0},
    {"missing", "Brass", {}, 0},
    {"negative", "Brass", {}, 0},
    // A file that ends inside the third record keeps the first two.
    {"cut", "High Speed Steel", {"Aluminium", "High Speed Steel"}, 1},
    {"hints", "Aluminium", {"Aluminium"}, 0},
    {"negative_hint", "high speed steel", {"Aluminium", "High Speed Steel"}, 1},
};

class MaterialLoad : public ::testing::TestWithParam<LoadCase> {
 protected:
  void TearDown() override {
    shared::SystemDir.clear();
    BilletMaterialName.clear();
  }
};

TEST_P(MaterialLoad, ReadsTheRecordsAndSelectsTheBilletMaterial) {
  const LoadCase& c = GetParam();
  shared::SystemDir = kMaterials + c.folder;
  BilletMaterialName = c.billet;
  LoadMaterialLibrary();
  EXPECT_EQ(Names(), c.names);
  EXPECT_EQ(MaterialLibrary().Selected, c.selected);
}

INSTANTIATE_TEST_SUITE_P(Files, MaterialLoad, ::testing::ValuesIn(kLoads));

TEST(MaterialRecord, CarriesItsPropertiesAsRead) {
  shared::SystemDir = kMaterials + "v5";
  LoadMaterialLibrary();
  ASSERT_EQ(MaterialLibrary().Materials.Count(), 3);
  const TMaterial* brass = MaterialLibrary().Material(2);
  // The seven values of the third record count up from 21, so a shifted or swapped property would
  // show at once.
  for (uint32_t i = 0; i < 7; ++i) EXPECT_EQ(brass->Properties[i], 21 + i);
  // A huge capacity hint reserves no more than the announced records.
  shared::SystemDir = kMaterials + "hints";
  LoadMaterialLibrary();
  EXPECT_LE(MaterialLibrary().Materials.Capacity(), 1);
  shared::SystemDir.clear();
}

TEST(MaterialLoadPath, LongSystemDirectoryStillFindsItsFile) {
  // Beyond 80 characters the file name is held whole.
  const std::filesystem::path dir =
      std::filesystem::path(::testing::TempDir()) / std::string(90, 'm');
  // The last directory name alone has 90 characters, so the full file name passes 80 wherever the
  // temporary directory lies.
  std::filesystem::create_directories(dir);
  // An interrupted earlier run may have left the file behind; without overwrite_existing the copy
  // would then throw.
  std::filesystem::copy_file(kMaterials + "v5/MATERIAL.LIB", dir / "MATERIAL.LIB",
                             std::filesystem::copy_options::overwrite_existing);
  shared::SystemDir = dir.string();
  LoadMaterialLibrary();
  EXPECT_EQ(MaterialLibrary().Materials.Count(), 3);
  shared::SystemDir.clear();
  std::filesystem::remove_all(dir);
}

TEST(MaterialRecord, BuiltWithoutAFileIsSteel) {
  const TMaterial steel;
  EXPECT_STREQ(steel.Name, "Steel");
  const float expected[6] = {0.5f, 0.5f, 0.5f, 1.0f, 1.0f, 1.0f};
  // Properties are kept as 32-bit words. bit_cast reads the same bits as a float, so the word
  // 0x3F000000 compares equal to 0.5f.
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(std::bit_cast<float>(steel.Properties[i]), expected[i]);
  EXPECT_EQ(steel.Properties[6], 0u);
}

TEST(MaterialRecord, NameStopsAtItsZeroByteOrAfter40Characters) {
  struct RecordCase {
    std::string nameBytes;  // the 41 bytes of the name field
    const char* name;
  };
  // The second name needs its explicit length of 5, since a plain literal would end at the inner
  // zero byte. The third fills all 41 bytes without a terminator, and 40 characters of it are
  // kept.
  const RecordCase cases[] = {
      {std::string("Brass") + std::string(36, '\0'), "Brass"},
      {std::string("Cu\0Zn", 5) + std::string(36, '\0'), "Cu"},
      {std::string(41, 'W'), "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"},
  };
  for (const RecordCase& c : cases) {
    // A record is 2 + 41 + 28 = 71 bytes, the last 28 being seven properties of 4 bytes. Equal
    // bytes give 0x01010101 in either byte order.
    std::string record = std::string(2, '\0') + c.nameBytes + std::string(28, '\x01');
    ASSERT_EQ(record.size(), 71u);
    std::istringstream in(record);
    const std::unique_ptr<TMaterial> material = ReadMaterial(in);
    ASSERT_NE(material, nullptr);
    EXPECT_STREQ(material->Name, c.name);
    EXPECT_EQ(material->Properties[6], 0x01010101u);
    // One byte short is no record.
    std::istringstream cut(record.substr(0, 70));
    EXPECT_EQ(ReadMaterial(cut), nullptr);
  }
}

TEST(MaterialFind, ComparesLettersWithoutCaseAndNamesAsStored) {
  shared::SystemDir = kMaterials + "v5";
  LoadMaterialLibrary();
  TMaterialLibrary& library = MaterialLibrary();
  ASSERT_NE(library.FindMaterial("aLuMiNiUm"), nullptr);
  EXPECT_STREQ(library.FindMaterial("brass")->Name, "Brass");
  // FindMaterial also moves Selected: a match sets it to its index, a miss puts it back to 0. The
  // trailing blank in "Brass " is compared as part of the name and makes the search fail.
  EXPECT_EQ(library.Selected, 2);
  EXPECT_EQ(library.FindMaterial("Brass "), nullptr);
  EXPECT_EQ(library.Selected, 0);
  shared::SystemDir.clear();
}

}  // namespace
}  // namespace components
