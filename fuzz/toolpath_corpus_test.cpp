// Runs the loader over a corpus made from small valid files: every prefix of
// each, and many copies with bytes overwritten at random positions (fixed
// seeds, so every run checks the same inputs). Each input must load, fail or
// raise the stream error, and pass the checks of ExerciseToolpathBytes;
// under the sanitizer build it must also do so without a leak or an
// undefined operation.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "shared/geometry_defaults.h"
#include "stream_test_support.h"
#include "support/temp_dir.h"
#include "toolpath_exercise.h"

namespace {

std::vector<uint8_t> ReadFixture(const std::string& name) {
  std::ifstream in(std::string(TORVIX_FIXTURES) + "/stream/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Seed {
  const char* name;
  std::vector<uint8_t> bytes;
};

std::vector<Seed> Seeds() {
  return {
      {"sample_v5", ReadFixture("sample_v5.sim")},
      {"sample_v4", ReadFixture("sample_v4.sim")},
      {"every record", stream_test::EveryRecordFile()},
      {"two groups", stream_test::TwoGroupsWithEntities()},
  };
}

// Values that make counts, versions and tags extreme.
constexpr uint8_t kInteresting[] = {0x00, 0x01, 0x7F, 0x80, 0xFF, 0x0B, 0xBB, 0x0C, 0x40};

std::vector<uint8_t> Mutate(const std::vector<uint8_t>& bytes, std::mt19937& random) {
  std::vector<uint8_t> mutant = bytes;
  const int edits = 1 + static_cast<int>(random() % 8);
  for (int i = 0; i < edits; ++i) {
    const size_t at = random() % mutant.size();
    switch (random() % 3) {
      case 0:
        mutant[at] = static_cast<uint8_t>(random());
        break;
      case 1:
        mutant[at] = kInteresting[random() % sizeof kInteresting];
        break;
      default:  // a whole little-endian word set to all ones or all zeros
        for (size_t k = at; k < std::min(at + 4, mutant.size()); ++k)
          mutant[k] = (random() & 1) ? 0xFF : 0x00;
        break;
    }
  }
  if (random() % 4 == 0) mutant.resize(random() % mutant.size());
  return mutant;
}

class ToolpathCorpusTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { shared::InitGeometryDefaults(); }
  TempDir dir_;
};

TEST_F(ToolpathCorpusTest, EveryPrefixOfEachSeed) {
  const std::string path = (dir_ / "input.sim");
  for (const Seed& seed : Seeds()) {
    ASSERT_FALSE(seed.bytes.empty()) << seed.name;
    for (size_t size = 0; size <= seed.bytes.size(); ++size) {
      const std::string problem = fuzz::ExerciseToolpathBytes(seed.bytes.data(), size, path);
      ASSERT_EQ(problem, "") << seed.name << " cut to " << size << " bytes";
    }
  }
}

TEST_F(ToolpathCorpusTest, RandomOverwritesOfEachSeed) {
  const std::string path = (dir_ / "input.sim");
  uint32_t seedValue = 1;
  for (const Seed& seed : Seeds()) {
    std::mt19937 random(seedValue++);
    for (int run = 0; run < 1500; ++run) {
      const std::vector<uint8_t> mutant = Mutate(seed.bytes, random);
      const std::string problem = fuzz::ExerciseToolpathBytes(mutant.data(), mutant.size(), path);
      ASSERT_EQ(problem, "") << seed.name << " mutant " << run;
    }
  }
}

}  // namespace
