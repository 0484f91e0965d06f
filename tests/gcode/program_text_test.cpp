// The reader reads a program's lines from its text as they run and keeps
// none of them: it asks for them line by line, and goes back only to the
// O-word lines that loops and calls return to.
#include <algorithm>
#include <string>
#include <vector>

#include "gcode_test_support.h"

namespace {

// Remembers where each line asked for begins.
class TRecordingText final : public gcode::TProgramText {
 public:
  explicit TRecordingText(std::string_view text) : text_(text) {}
  bool LineAt(size_t offset, std::string_view& line, size_t& next) override {
    offsets.push_back(offset);
    return text_.LineAt(offset, line, next);
  }
  std::vector<size_t> offsets;

 private:
  gcode::TTextInMemory text_;
};

// Where each line of text begins (the first after its byte-order mark).
std::vector<size_t> LineStarts(const std::string& text, size_t mark) {
  std::vector<size_t> starts = {mark};
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == '\n') starts.push_back(i + 1);
  }
  return starts;
}

TEST(ProgramText, LinesAreReadOnFromTheTextAndOnlyOWordLinesAreReturnedTo) {
  const std::string text =
      "\xEF\xBB\xBF(T1 D=6)\n"
      "G0 X0 Y0 Z1\n"
      "#1 = 0\n"
      "o1 while [#1 LT 3]\n"
      "\n"
      "G1 X[#1 + 1] F100 ; a pass\n"
      "o2 call [#1]\n"
      "#1 = [#1 + 1]\n"
      "o1 endwhile\n"
      "M2\n"
      "o2 sub\n"
      "G1 Y#1\n"
      "o2 endsub\n";
  TRecordingText recorded(text);
  const gcode::TGcodeProgram program = gcode::ReadGcodeProgram(recorded);
  ASSERT_FALSE(program.Failed) << gcode_test::ErrorOf(program);
  // The same motions as the text read in one piece.
  const gcode::TGcodeProgram whole = gcode::ReadGcodeProgram(std::string_view(text));
  ASSERT_EQ(program.Motions.size(), whole.Motions.size());
  for (size_t i = 0; i < whole.Motions.size(); ++i)
    EXPECT_EQ(program.Motions[i].To, whole.Motions[i].To) << "motion " << i;
  std::vector<double> ys;
  for (const gcode::TMotion& motion : program.Motions) ys.push_back(motion.To.y);
  // The sub moves to Y of its argument, the pass before this one.
  EXPECT_EQ(ys, (std::vector<double>{0, 0, 0, 1, 1, 2}));

  // Every line asked for is a line of the text, and the scan asks for all.
  const std::vector<size_t> starts = LineStarts(text, 3);
  auto lineOf = [&](size_t offset) {
    return offset == 0 ? 0
                       : size_t(std::find(starts.begin(), starts.end(), offset) - starts.begin());
  };
  ASSERT_FALSE(recorded.offsets.empty());
  EXPECT_EQ(recorded.offsets.front(), 0u);
  EXPECT_NE(std::find(recorded.offsets.begin(), recorded.offsets.end(), starts.back()),
            recorded.offsets.end());
  // A step back lands on an O-word line or the line after one (a return),
  // or on the first line when a new pass over the program begins: never a
  // search from the top.
  const std::vector<size_t> oWordLines = {3, 6, 8, 10, 12};  // 0-based
  size_t backSteps = 0, passes = 0;
  for (size_t i = 0; i < recorded.offsets.size(); ++i) {
    const size_t line = lineOf(recorded.offsets[i]);
    ASSERT_LE(line, starts.size()) << "offset " << recorded.offsets[i] << " begins no line";
    if (i == 0 || recorded.offsets[i] > recorded.offsets[i - 1]) continue;
    ++backSteps;
    passes += line == 0;
    const bool toOWord = std::find_if(oWordLines.begin(), oWordLines.end(), [&](size_t o) {
                           return line == o || line == o + 1;
                         }) != oWordLines.end();
    EXPECT_TRUE(toOWord || line == 0) << "a step back to line " << line + 1;
  }
  EXPECT_LE(passes, 2u);
  EXPECT_GT(backSteps, 6u);  // each pass of the loop and each call went back
}

// A motion keeps only its end: it starts where the one before it ended.
TEST(MotionList, EachMotionStartsWhereTheOneBeforeItEnded) {
  const gcode::TGcodeProgram program = gcode::ReadGcodeProgram(
      "G0 X1 Y2 Z3\nT1 M6\nG1 X4 F100\nG2 X14 Y2 I5 J0\nG0 Z3\nT2 M6\nG1 Y9 Z-1\n");
  ASSERT_FALSE(program.Failed) << gcode_test::ErrorOf(program);
  ASSERT_EQ(program.Motions.size(), 4u);  // G0 Z3 moves nowhere
  EXPECT_EQ(program.Motions[0].From, program.Start);
  EXPECT_EQ(program.Motions.From(0), program.Start);
  for (size_t i = 1; i < program.Motions.size(); ++i) {
    EXPECT_EQ(program.Motions[i].From, program.Motions[i - 1].To) << "motion " << i;
    EXPECT_EQ(program.Motions.From(i), program.Motions.Record(i - 1).To) << "motion " << i;
  }
  // A line's box is that of its ends; an arc's holds its curve (a half
  // turn clockwise from X4 to X14 at Y2 reaches Y7).
  const gcode::TMotion last = program.Motions.back();
  EXPECT_EQ(last.BoxMin, (shared::TPoint3D{14, 2, -1}));
  EXPECT_EQ(last.BoxMax, (shared::TPoint3D{14, 9, 3}));
  EXPECT_EQ(last.Tool, 2);
  bool sawArc = false;
  for (const gcode::TMotion& motion : program.Motions) {
    if (motion.Kind != gcode::TMotion::TKind::Arc) continue;
    sawArc = true;
    EXPECT_EQ(motion.Tool, 1);
    EXPECT_NEAR(motion.BoxMax.y, 7, 1e-12);
    EXPECT_NEAR(motion.Bulge, -1, 1e-12);
  }
  EXPECT_TRUE(sawArc);
}

}  // namespace
