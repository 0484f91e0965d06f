#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <string>
#include <vector>

#include "geometry/objects/byte_stream.h"
#include "geometry/objects/chain.h"
#include "geometry/objects/line.h"
#include "geometry/objects/objects_state.h"
#include "geometry/objects/stream_loader.h"
#include "geometry/objects/stream_writer.h"
#include "geometry/objects/toolpath_builder.h"
#include "shared/geometry_defaults.h"
#include "stream_test_support.h"
#include "support/temp_dir.h"

namespace {

using objects::TCommonGalaxy;

class StreamWriteTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { shared::InitGeometryDefaults(); }

  std::unique_ptr<TCommonGalaxy> RoundTrip(const TCommonGalaxy& galaxy) {
    const std::string path = (dir_ / "round.sim");
    EXPECT_TRUE(objects::WriteToolpath(path, galaxy));
    std::unique_ptr<TCommonGalaxy> loaded;
    EXPECT_EQ(objects::LoadToolpath(path, loaded, true), objects::kLoadSucceeded);
    return loaded;
  }

  TempDir dir_;
};

TEST_F(StreamWriteTest, WideRoundTripReproducesEveryField) {
  const std::unique_ptr<TCommonGalaxy> sample = stream_test::SampleToolpath();
  const std::unique_ptr<TCommonGalaxy> loaded = RoundTrip(*sample);
  ASSERT_NE(loaded, nullptr);
  stream_test::ExpectSameGalaxy(*sample, *loaded);
  EXPECT_EQ(loaded->CountEntities(), sample->CountEntities());
}

TEST_F(StreamWriteTest, NarrowRoundTripKeepsWhatVersion4Holds) {
  std::unique_ptr<TCommonGalaxy> sample = stream_test::SampleToolpath();
  sample->Header->Version = 4.0;
  const std::unique_ptr<TCommonGalaxy> loaded = RoundTrip(*sample);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(objects::FileVersion, 4.0);
  stream_test::NarrowToVersion4(*sample);
  stream_test::ExpectSameGalaxy(*sample, *loaded);
}

TEST_F(StreamWriteTest, NarrowLayoutKeepsTheLow16BitsOfWords) {
  objects::TToolpathBuilder b(4.0f);
  b.BeginChain().Line({0, 0, 0}, {1, 0, 0});
  std::unique_ptr<TCommonGalaxy> galaxy = b.Build();
  objects::TCommonChain& chain = *galaxy->Group(0)->RootChain->SubChain(0);
  chain.Id = 0x12345;
  chain.Level = -70000;
  const std::unique_ptr<TCommonGalaxy> loaded = RoundTrip(*galaxy);
  ASSERT_NE(loaded, nullptr);
  const objects::TCommonChain& back = *loaded->Group(0)->RootChain->SubChain(0);
  EXPECT_EQ(back.Id, 0x2345);
  EXPECT_EQ(back.Level, static_cast<int16_t>(-70000));
}

TEST_F(StreamWriteTest, ListsBeyondTheNarrowCountAreReportedAsNotWritten) {
  const struct {
    float version;
    int32_t lines;
    bool written;
  } cases[] = {{4.0f, 32767, true}, {4.0f, 32768, false}, {5.0f, 32768, true}};
  for (const auto& c : cases) {
    objects::TToolpathBuilder b(c.version);
    b.BeginChain();
    for (int32_t i = 0; i < c.lines; ++i) b.Line({0, 0, 0}, {1, 0, 0});
    const std::unique_ptr<TCommonGalaxy> galaxy = b.Build();
    const std::string path = (dir_ / "many.sim");
    EXPECT_EQ(objects::WriteToolpath(path, *galaxy), c.written) << c.version << " " << c.lines;
    if (!c.written) continue;
    std::unique_ptr<TCommonGalaxy> loaded;
    ASSERT_EQ(objects::LoadToolpath(path, loaded, true), objects::kLoadSucceeded);
    EXPECT_EQ(loaded->CountEntities(), c.lines);
  }
}

TEST_F(StreamWriteTest, NestingBeyondWhatTheReaderTakesIsReportedAsNotWritten) {
  const struct {
    int32_t depth;
    bool written;
  } cases[] = {{objects::kMaxChainNesting, true}, {objects::kMaxChainNesting + 1, false}};
  for (const auto& c : cases) {
    objects::TToolpathBuilder b;
    for (int32_t level = 0; level < c.depth; ++level) b.BeginChain();
    b.Line({0, 0, 0}, {1, 0, 0});
    const std::unique_ptr<TCommonGalaxy> galaxy = b.Build();
    const std::string path = (dir_ / "deep.sim");
    EXPECT_EQ(objects::WriteToolpath(path, *galaxy), c.written) << c.depth;
    if (!c.written) continue;
    std::unique_ptr<TCommonGalaxy> loaded;
    ASSERT_EQ(objects::LoadToolpath(path, loaded, true), objects::kLoadSucceeded);
    EXPECT_EQ(loaded->CountEntities(), 1);
  }
}

TEST_F(StreamWriteTest, RewritingALoadedFileGivesItsBytesBack) {
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"every record", stream_test::EveryRecordFile()},
      {"two groups", stream_test::TwoGroupsWithEntities()},
      {"narrow", stream_test::OneGroupFile(false, 3)},
      {"wide", stream_test::OneGroupFile(true, 3)},
  };
  for (const auto& c : cases) {
    std::unique_ptr<TCommonGalaxy> loaded;
    ASSERT_EQ(objects::LoadToolpath(dir_.Write("in.sim", c.bytes), loaded, true),
              objects::kLoadSucceeded)
        << c.what;
    objects::TMemoryByteWriter out;
    objects::WriteGalaxyStream(out, *loaded);
    EXPECT_EQ(out.Bytes, c.bytes) << c.what;
  }
}

TEST_F(StreamWriteTest, EmptySlotsAndForeignObjectsAreLeftOut) {
  objects::TToolpathBuilder b;
  b.BeginChain().Line({0, 0, 0}, {1, 0, 0});
  std::unique_ptr<TCommonGalaxy> galaxy = b.Build();
  objects::TCommonChain& chain = *galaxy->Group(0)->RootChain->SubChain(0);
  chain.Entities.Add(nullptr);
  chain.Entities.Add(new objects::TCommonChain(0, 0, 0, 9));  // a chain has no entity record
  galaxy->Groups.Add(nullptr);
  const std::unique_ptr<TCommonGalaxy> loaded = RoundTrip(*galaxy);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->Groups.Count(), 1);
  EXPECT_EQ(loaded->Group(0)->RootChain->SubChain(0)->Entities.Count(), 1);
  galaxy->Groups.Delete(1);
}

TEST_F(StreamWriteTest, WriteReportsAFileThatCannotBeWritten) {
  const std::unique_ptr<TCommonGalaxy> sample = stream_test::SampleToolpath();
  EXPECT_FALSE(objects::WriteToolpath((dir_ / "missing/dir/out.sim"), *sample));
  EXPECT_TRUE(objects::WriteToolpath((dir_ / "out.sim"), *sample));
}

}  // namespace
