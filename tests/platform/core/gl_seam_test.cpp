#include "platform/core/gl_seam.h"

#include <gtest/gtest.h>

namespace platform::gl {
namespace {

TEST(GlSeam, RecorderCapturesCallsInOrderAndRestoresThePreviousOne) {
  GlRecorder outer;
  Begin(GL_QUADS);
  {
    GlRecorder inner;
    Vertex3f(0.1f, 2, 3);
    ASSERT_EQ(inner.Calls().size(), 1u);
    EXPECT_EQ(inner.Calls()[0], (GlCall{GlCallKind::Vertex3f, {double(0.1f), 2, 3}}));
  }
  LineStipple(1, 0xF0F0);
  End();
  ASSERT_EQ(outer.Calls().size(), 3u);
  EXPECT_EQ(outer.Calls()[0], (GlCall{GlCallKind::Begin, {double(GL_QUADS), 0, 0}}));
  EXPECT_EQ(outer.Calls()[1], (GlCall{GlCallKind::LineStipple, {1, double(0xF0F0), 0}}));
  EXPECT_EQ(outer.Calls()[2].kind, GlCallKind::End);
  EXPECT_EQ(Describe(outer.Calls()[2]), "End(0, 0, 0)");
}

TEST(GlSeam, ARecorderInsideADiscarderStillRecords) {
  GlDiscarder discard;
  GlRecorder recorder;
  Enable(GL_LIGHTING);
  ASSERT_EQ(recorder.Calls().size(), 1u);
  EXPECT_EQ(recorder.Calls()[0], (GlCall{GlCallKind::Enable, {double(GL_LIGHTING), 0, 0}}));
}

// A backend that counts the calls reaching it, by kind.
struct CountingBackend {
  static inline int begins = 0;
  static inline int vertices = 0;
  static void Reset() { begins = vertices = 0; }
  static constexpr GlBackend kTable{
      [](GLenum) { ++begins; },
      [] {},
      [](double, double, double) {},
      [](float, float, float) { ++vertices; },
      [](double, double, double) {},
      [](float, float, float) {},
      [](GLint, GLushort) {},
      [](GLenum) {},
      [](GLenum) {},
      [](GLenum, GLenum) {},
  };
};

TEST(GlSeam, CallsReachTheInstalledBackendUnlessRecordedOrDiscarded) {
  CountingBackend::Reset();
  InstallBackend(&CountingBackend::kTable);
  Begin(GL_QUADS);
  Vertex3f(1, 2, 3);
  {
    GlRecorder recorder;
    Vertex3f(4, 5, 6);
  }
  {
    GlDiscarder discard;
    Vertex3f(7, 8, 9);
  }
  InstallBackend(nullptr);
  Begin(GL_QUADS);  // no backend: dropped
  EXPECT_EQ(CountingBackend::begins, 1);
  EXPECT_EQ(CountingBackend::vertices, 1);
}

}  // namespace
}  // namespace platform::gl
