// The toolpath drawn as lines from buffers on the GPU: feeds in their
// tool's colour, rapids dashed in grey (dashes cut once, along the
// rapid, rather than stippled on screen, which Mesa's software renderer
// does line piece by line piece every frame), the motions done dimmed, and
// what the stock hides of the motions to come fainter still, so that the
// path tints the stock rather than covering it. The lines are uploaded once; a new moment only moves
// the boundary between the dimmed lines and the rest (the lines lie in
// motion order), so that a long program plays without its path being sent
// again every frame.
#pragma once

#include <cstdint>
#include <vector>

namespace simhost {

// A stretch of the toolpath; a segment belongs to a motion.
struct PathSegment {
  float from[3];
  float to[3];
  int64_t motion;
  int32_t tool;
  bool rapid;
  int32_t operation = 0;  // program_operations.h
};

class PathDrawing {
 public:
  PathDrawing() = default;
  ~PathDrawing();
  PathDrawing(const PathDrawing&) = delete;
  PathDrawing& operator=(const PathDrawing&) = delete;

  // Uploads the segments of that tool and operation (-1: of every one) in
  // the current context, in place of the last ones.
  void Load(const std::vector<PathSegment>& path, int32_t tool, int32_t operation);
  // Draws them over what the depth buffer holds: motions up to done dimmed.
  void Draw(int64_t done) const;

 private:
  struct Lines {
    unsigned buffer = 0;
    std::vector<int64_t> motions;  // of each segment, rising
  };
  void Release();
  static void Upload(Lines& lines, const std::vector<const PathSegment*>& segments);
  // The lines at that opacity, those of motions up to done dimmed (or
  // left out without doneToo).
  static void DrawLines(const Lines& lines, int64_t done, float opacity, bool doneToo);

  Lines feeds_, rapids_;
};

}  // namespace simhost
