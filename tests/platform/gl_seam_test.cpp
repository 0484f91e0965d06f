#include "platform/gl_seam.h"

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

}  // namespace
}  // namespace platform::gl
