// The stored sample files pin the byte layout: they must load into the
// sample toolpath, and writing the sample must give their bytes back.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "geometry/objects/byte_stream.h"
#include "geometry/objects/objects_state.h"
#include "geometry/objects/stream_loader.h"
#include "geometry/objects/stream_writer.h"
#include "platform/core/stream_error.h"
#include "shared/geometry_defaults.h"
#include "stream_test_support.h"

namespace {

using objects::TCommonGalaxy;

std::string Fixture(const std::string& name) {
  return std::string(TORVIX_FIXTURES) + "/stream/" + name;
}

std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class StreamFixtureTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { shared::InitGeometryDefaults(); }
};

TEST_F(StreamFixtureTest, SampleFilesHoldTheSampleToolpath) {
  for (bool wide : {true, false}) {
    std::unique_ptr<TCommonGalaxy> sample = stream_test::SampleToolpath();
    if (!wide) sample->Header->Version = 4.0;
    const std::string path = Fixture(wide ? "sample_v5.sim" : "sample_v4.sim");

    objects::TMemoryByteWriter out;
    objects::WriteGalaxyStream(out, *sample);
    EXPECT_EQ(out.Bytes, ReadAll(path)) << path;

    std::unique_ptr<TCommonGalaxy> loaded;
    ASSERT_EQ(objects::LoadToolpath(path, loaded, true), objects::kLoadSucceeded) << path;
    if (!wide) stream_test::NarrowToVersion4(*sample);
    stream_test::ExpectSameGalaxy(*sample, *loaded);
  }
}

TEST_F(StreamFixtureTest, ResultsOfTheOtherFixtures) {
  const struct {
    const char* file;
    bool keep;
    int32_t result;
  } cases[] = {
      {"no_entities.sim", true, objects::kLoadFailed},
      {"no_entities.sim", false, objects::kLoadSucceeded},
      {"no_groups.sim", true, objects::kLoadFailed},
      {"no_groups.sim", false, objects::kLoadFailed},
  };
  for (const auto& c : cases) {
    std::unique_ptr<TCommonGalaxy> galaxy;
    EXPECT_EQ(objects::LoadToolpath(Fixture(c.file), galaxy, c.keep), c.result)
        << c.file << " " << c.keep;
    EXPECT_NE(galaxy, nullptr) << c.file;
  }
}

TEST_F(StreamFixtureTest, FileEndingInAChainRaisesTheReadErrorWithKeepEntitiesRestored) {
  for (bool keep : {true, false}) {
    std::unique_ptr<TCommonGalaxy> galaxy;
    try {
      objects::LoadToolpath(Fixture("truncated_in_chain.sim"), galaxy, keep);
      ADD_FAILURE() << "no read error";
    } catch (const platform::EStreamError& e) {
      EXPECT_STREQ(e.what(), "Stream read error");
    }
    EXPECT_TRUE(objects::KeepEntities);
    ASSERT_NE(galaxy, nullptr);
    EXPECT_EQ(galaxy->Groups.Count(), 1);
  }
}

}  // namespace
