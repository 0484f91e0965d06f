#include "toolpath_exercise.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <streambuf>
#include <vector>

#include "geometry/objects/byte_stream.h"
#include "geometry/objects/objects_state.h"
#include "geometry/objects/stream_loader.h"
#include "geometry/objects/stream_writer.h"
#include "platform/core/stream_error.h"

namespace fuzz {

namespace {

bool WriteFile(const std::string& path, const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
  return std::fclose(file) == 0 && written;
}

// Swallows what the descriptions write.
class NullBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

void DescribeQuietly(objects::TCommonGalaxy& galaxy) {
  NullBuffer sink;
  std::streambuf* previous = std::cout.rdbuf(&sink);
  galaxy.PrintDescription();
  std::cout.rdbuf(previous);
}

std::vector<uint8_t> Rewrite(const objects::TCommonGalaxy& galaxy) {
  objects::TMemoryByteWriter out;
  objects::WriteGalaxyStream(out, galaxy);
  return out.Bytes;
}

enum class Outcome { Loaded, Failed, ReadError };

Outcome Load(const std::string& path, bool keep, std::unique_ptr<objects::TCommonGalaxy>& galaxy) {
  try {
    const int32_t result = objects::LoadToolpath(path, galaxy, keep);
    return result == objects::kLoadSucceeded ? Outcome::Loaded : Outcome::Failed;
  } catch (const platform::EStreamError&) {
    return Outcome::ReadError;
  }
}

std::string ExerciseGalaxy(objects::TCommonGalaxy& galaxy, const std::string& scratch) {
  int64_t walked = 0;
  objects::WalkEntities(galaxy,
                        [&walked](objects::TCommonGroup&, objects::TCommonGraphObj&) { ++walked; });
  if (walked > galaxy.CountEntities())
    return "the walk visits more entities than the galaxy counts";
  DescribeQuietly(galaxy);

  // The first rewrite settles what the stream cannot hold exactly (doubles
  // rounded to singles, ignored tags); from then on rewriting is exact.
  const std::vector<uint8_t> first = Rewrite(galaxy);
  if (!WriteFile(scratch, first.data(), first.size())) return "cannot write the scratch file";
  std::unique_ptr<objects::TCommonGalaxy> again;
  if (Load(scratch, true, again) == Outcome::ReadError || !again)
    return "the rewritten stream does not load";
  if (Rewrite(*again) != first) return "the rewritten stream does not rewrite to the same bytes";
  return {};
}

}  // namespace

std::string ExerciseToolpathBytes(const uint8_t* data, size_t size, const std::string& path) {
  if (!WriteFile(path, data, size)) return "cannot write the input file";
  for (bool keep : {true, false}) {
    std::unique_ptr<objects::TCommonGalaxy> galaxy;
    const Outcome outcome = Load(path, keep, galaxy);
    if (!objects::KeepEntities) return "KeepEntities stays false after a load";
    if (!galaxy) return "an existing file gave no galaxy";
    if (!keep && galaxy->CountEntities() != 0) return "entities kept although Keep is false";
    if (outcome == Outcome::ReadError) continue;  // the partly read galaxy is freed here
    if (std::string problem = ExerciseGalaxy(*galaxy, path + ".rewritten"); !problem.empty())
      return problem;
  }
  return {};
}

}  // namespace fuzz
