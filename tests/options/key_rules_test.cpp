#include "options/keys/key_rules.h"

#include <gtest/gtest.h>

namespace options {
namespace {

struct TestCase {
  const char* value;
  bool expected;
};

TEST(KeyRules, YesTestFindsYesAnywhereInAnyCase) {
  const TestCase cases[] = {{"YES", true}, {"yes", true}, {"Yes", true}, {"not yes", true},
                            {"NO", false}, {"Y", false},  {"", false},   {"YE S", false}};
  for (const TestCase& c : cases) EXPECT_EQ(YesTest(c.value), c.expected) << c.value;
}

TEST(KeyRules, YTestLooksAtTheFirstCharacterInAnyCase) {
  const TestCase cases[] = {{"Y", true},  {"y", true}, {"yes", true},
                            {"N", false}, {"", false}, {" Y", false}};
  for (const TestCase& c : cases) EXPECT_EQ(YTest(c.value), c.expected) << c.value;
}

TEST(KeyRules, DraftorFlagsNeedACapitalY) {
  const TestCase cases[] = {{"Y", true}, {"Yes", true}, {"y", false}, {"N", false}, {"", false}};
  for (const TestCase& c : cases) EXPECT_EQ(StartsWithCapitalY(c.value), c.expected) << c.value;
}

TEST(KeyRules, FileSendAndInchUnitsSearchTheUpperCasedValue) {
  EXPECT_TRUE(IsFileSend("file"));
  EXPECT_TRUE(IsFileSend("TO FILE"));
  EXPECT_FALSE(IsFileSend("DIRECT"));
  EXPECT_TRUE(IsInchUnits("inch"));
  EXPECT_TRUE(IsInchUnits("min"));
  EXPECT_FALSE(IsInchUnits("Millimetre"));
  EXPECT_FALSE(IsInchUnits(""));
}

struct KerningCase {
  const char* value;
  int index;
};

TEST(KeyRules, KerningTriesThePartsOfConstantFirst) {
  const KerningCase cases[] = {{"Constant", 2}, {"CONST", 2}, {"ant", 2},      {"t", 2},
                               {"Width", 1},    {"th", 1},    {"W", 1},        {"Kern", 0},
                               {"kerning", 0},  {"", 0},      {"constants", 0}};
  for (const KerningCase& c : cases) EXPECT_EQ(KerningIndex(c.value), c.index) << c.value;
  EXPECT_STREQ(KerningText(0), "Kern");
  EXPECT_STREQ(KerningText(1), "Width");
  EXPECT_STREQ(KerningText(2), "Constant");
  EXPECT_STREQ(KerningText(-1), "Kern");
  EXPECT_STREQ(KerningText(3), "Kern");
}

TEST(KeyRules, HoldToNeverCutsACharacterInTwo) {
  EXPECT_EQ(HoldTo("abcdef", 4), "abcd");
  EXPECT_EQ(HoldTo("abc", 4), "abc");
  // "\xC3\xA9" is one character of two bytes.
  EXPECT_EQ(HoldTo("abc\xC3\xA9", 4), "abc");
  EXPECT_EQ(HoldTo("ab\xC3\xA9z", 4), "ab\xC3\xA9");
}

}  // namespace
}  // namespace options
