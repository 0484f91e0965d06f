#include "platform/core/ascii_case.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

// Only the 52 ASCII letters change; digits, punctuation, the letters beside
// the alphabet in the code table and UTF-8 bytes stay as they are.
TEST(AsciiCase, FoldsOnlyAsciiLetters) {
  struct Case {
    std::string text, lower, upper;
  } cases[] = {
      {"", "", ""},
      {"Mail.SIM", "mail.sim", "MAIL.SIM"},
      {"@[`{09", "@[`{09", "@[`{09"},
      {"Stra\xC3\x9F"
       "e \xC3\x84",
       "stra\xC3\x9F"
       "e \xC3\x84",
       "STRA\xC3\x9F"
       "E \xC3\x84"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AsciiLowerCase(c.text), c.lower) << c.text;
    EXPECT_EQ(AsciiUpperCase(c.text), c.upper) << c.text;
    EXPECT_TRUE(SameNameIgnoringCase(c.lower, c.upper)) << c.text;
  }
}

TEST(AsciiCase, SameNameIgnoringCaseComparesWholeNames) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"System", "SYSTEM", true}, {"System", "Systems", false},    {"", "", true},
      {"a", "", false},           {"\xC3\xA4", "\xC3\x84", false},  // not ASCII: as it is
      {"[", "{", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SameNameIgnoringCase(c.a, c.b), c.same) << c.a << " " << c.b;
}

}  // namespace
}  // namespace platform
