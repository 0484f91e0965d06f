#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/buffered_reader.h"
#include "platform/core/buffered_writer.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::vector<unsigned char> Pattern(size_t size) {
  std::vector<unsigned char> bytes(size);
  for (size_t i = 0; i < size; ++i)
    bytes[i] = static_cast<unsigned char>((i * 131 + i / 256) & 0xFF);
  return bytes;
}

class BufferedStreamTest : public ::testing::Test {
 protected:
  std::string WriteFile(const std::vector<unsigned char>& bytes) {
    const std::string path = (dir_ / "data.bin").string();
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  TempDir temp_;
  fs::path dir_{temp_.Path()};
};

struct ChunkCase {
  size_t fileSize;
  std::vector<size_t> chunks;  // repeated until the file is consumed
};

TEST_F(BufferedStreamTest, HandsOutExactlyTheRequestedBytesAcrossBlocks) {
  const ChunkCase cases[] = {
      {10000, {1}},   {10000, {4095, 2, 4096}},   {10000, {4097}},
      {8192, {4096}}, {12289, {3, 8, 24, 2, 41}}, {5000, {5000}},
  };
  for (const ChunkCase& c : cases) {
    const std::vector<unsigned char> expected = Pattern(c.fileSize);
    platform::BufferedReader reader(WriteFile(expected));
    std::vector<unsigned char> got;
    size_t k = 0;
    while (got.size() < c.fileSize) {
      const size_t take = std::min(c.chunks[k++ % c.chunks.size()], c.fileSize - got.size());
      std::vector<unsigned char> part(take);
      reader.Read(part.data(), take);
      got.insert(got.end(), part.begin(), part.end());
      EXPECT_EQ(reader.Position(), got.size());
      EXPECT_EQ(reader.RemainingHint(), c.fileSize - got.size());
    }
    EXPECT_EQ(got, expected) << "file size " << c.fileSize;
  }
}

TEST_F(BufferedStreamTest, ShortReadRaisesTheStreamReadError) {
  struct Case {
    size_t fileSize;
    size_t before;  // bytes read successfully first
    size_t ask;     // then this read runs past the end
  };
  const Case cases[] = {{0, 0, 1},       {10, 0, 11},      {10, 10, 1},
                        {4096, 4096, 1}, {4097, 4000, 98}, {9000, 1, 9000}};
  for (const Case& c : cases) {
    platform::BufferedReader reader(WriteFile(Pattern(c.fileSize)));
    std::vector<unsigned char> part(std::max(c.before, c.ask));
    if (c.before > 0) reader.Read(part.data(), c.before);
    try {
      reader.Read(part.data(), c.ask);
      ADD_FAILURE() << "no error for size " << c.fileSize << " after " << c.before;
    } catch (const platform::EStreamError& e) {
      EXPECT_STREQ(e.what(), "Stream read error");
    }
  }
}

TEST_F(BufferedStreamTest, ZeroByteReadAtTheEndIsNoError) {
  platform::BufferedReader reader(WriteFile(Pattern(3)));
  unsigned char bytes[3];
  reader.Read(bytes, 3);
  EXPECT_NO_THROW(reader.Read(bytes, 0));
}

TEST_F(BufferedStreamTest, MissingFileRaisesAStreamErrorNamingIt) {
  const std::string path = (dir_ / "absent.bin").string();
  try {
    platform::BufferedReader reader(path);
    ADD_FAILURE() << "opened a missing file";
  } catch (const platform::EStreamError& e) {
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
  }
}

TEST_F(BufferedStreamTest, WriterStoresEveryByteThroughItsBuffer) {
  const size_t sizes[] = {0, 1, 4095, 4096, 4097, 10000};
  for (size_t size : sizes) {
    const std::vector<unsigned char> bytes = Pattern(size);
    const std::string path = (dir_ / "out.bin").string();
    platform::BufferedWriter writer(path);
    for (size_t at = 0; at < size; at += 7)
      writer.Write(bytes.data() + at, std::min<size_t>(7, size - at));
    ASSERT_TRUE(writer.Close()) << size;
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> back((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    EXPECT_EQ(back, bytes) << size;
  }
}

TEST_F(BufferedStreamTest, WriterReportsFailures) {
  platform::BufferedWriter noDirectory((dir_ / "missing" / "out.bin").string());
  noDirectory.Write("abc", 3);
  EXPECT_FALSE(noDirectory.Close());

  if (fs::exists("/dev/full")) {
    const std::vector<unsigned char> bytes = Pattern(5000);
    platform::BufferedWriter full("/dev/full");
    full.Write(bytes.data(), bytes.size());
    EXPECT_FALSE(full.Close());
  }
}

}  // namespace
