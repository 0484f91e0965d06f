#include "platform/qt/language_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace platform {
namespace {

const std::string kHead = std::string(kLanguageFileSignature) + "\n";

TEST(LanguageFileSignature, RecognisesOnlyTheFirstLine) {
  struct Case {
    std::string text;
    bool expected;
  } cases[] = {
      {kHead, true},
      {std::string(kLanguageFileSignature), true},  // no line end at all
      {"\xEF\xBB\xBF" + kHead, true},               // byte-order mark
      {"  " + std::string(kLanguageFileSignature) + " \r\n[a:b]\n", true},
      {"", false},
      {"TorvixLanguageFile 2\n", false},
      {"; comment\n" + kHead, false},
      {"torvixlanguagefile 1\n", false},
  };
  for (const auto& c : cases) EXPECT_EQ(HasLanguageSignature(c.text), c.expected) << c.text;
}

TEST(LanguageFileParse, CollectsLanguagesInOrderOfFirstAppearance) {
  const std::string text = kHead +
                           "[Other:German]\n"
                           "[Key:English]\n"
                           "[Key:Italian]\n"
                           "[Other:English]\n"
                           "[broken header]\n"
                           "[Key:]\n";
  TLanguageFileContents contents;
  ASSERT_TRUE(ParseLanguageText(text, "", contents));
  EXPECT_EQ(contents.languages, (std::vector<std::string>{"German", "English", "Italian"}));
  EXPECT_TRUE(contents.translations.empty());
}

// A file of the largest size that names a new language in every line: each
// header is looked up once, so the whole file is read in one pass.
TEST(LanguageFileParse, ReadsAFileOfTheLargestSizeNamingALanguageInEveryLine) {
  std::string text = kHead;
  std::vector<std::string> expected;
  for (int i = 0;; ++i) {
    std::string language(1, 'L');
    language += std::to_string(i);
    const std::string header = "[Key:" + language + "]\n";
    if (text.size() + header.size() > kMaxLanguageFileBytes) break;
    text += header;
    expected.push_back(language);
  }
  text += "[Key:L0]\nForm.Caption = again\n";  // a repeated section adds to the first
  TLanguageFileContents contents;
  ASSERT_TRUE(ParseLanguageText(text, "Key", contents));
  EXPECT_EQ(contents.languages, expected);
  ASSERT_EQ(contents.translations.size(), expected.size());
  EXPECT_EQ(contents.translations.back().language, expected.back());
  ASSERT_EQ(contents.translations.front().entries.size(), 1u);
  EXPECT_EQ(contents.translations.front().entries[0].text, "again");
}

TEST(LanguageFileParse, ReadsTheEntriesOfTheRequestedKeyOnly) {
  const std::string text = kHead +
                           "Stray.Caption = before any section\n"
                           "[Key:Italian]\r\n"
                           "  Form.Caption  =  Calcolo in corso...  \r\n"
                           "; a comment\n"
                           "# another comment\n"
                           "Edit.TEXT = testo\n"
                           "Button.hint = suggerimento\n"
                           "Combo.Items = uno | due|tre \n"
                           "Empty.Items =\n"
                           "no equals sign\n"
                           "Bad Name.Caption = x\n"
                           "Form.Colour = red\n"
                           ".Caption = no object\n"
                           "[Other:Italian]\n"
                           "Form.Caption = altro\n"
                           "[Key:Italian]\n"
                           "Form.Caption = again\n";
  TLanguageFileContents contents;
  ASSERT_TRUE(ParseLanguageText(text, "Key", contents));
  ASSERT_EQ(contents.translations.size(), 1u);
  const auto& t = contents.translations[0];
  EXPECT_EQ(t.language, "Italian");
  struct Expected {
    std::string object;
    TTranslatedProperty property;
    std::string text;
    std::vector<std::string> items;
  } expected[] = {
      {"Form", TTranslatedProperty::Caption, "Calcolo in corso...", {}},
      {"Edit", TTranslatedProperty::Text, "testo", {}},
      {"Button", TTranslatedProperty::Hint, "suggerimento", {}},
      {"Combo", TTranslatedProperty::Items, "", {"uno", "due", "tre"}},
      {"Empty", TTranslatedProperty::Items, "", {}},
      {"Form", TTranslatedProperty::Caption, "again", {}},
  };
  ASSERT_EQ(t.entries.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(t.entries[i].objectName, expected[i].object) << i;
    EXPECT_EQ(t.entries[i].property, expected[i].property) << i;
    EXPECT_EQ(t.entries[i].text, expected[i].text) << i;
    EXPECT_EQ(t.entries[i].items, expected[i].items) << i;
  }
}

TEST(LanguageFileParse, ResolvesEscapes) {
  struct Case {
    std::string line;
    std::string text;
    std::vector<std::string> items;
  } cases[] = {
      {"A.Caption = one\\ntwo", "one\ntwo", {}},
      {"A.Caption = back\\\\slash", "back\\slash", {}},
      {"A.Caption = \\sblank\\s", " blank ", {}},
      {"A.Caption = tab\\there", "tab\there", {}},
      {"A.Caption = C:\\path", "C:\\path", {}},  // unknown escape kept
      {"A.Caption = ends\\", "ends\\", {}},
      {"A.Caption = a = b", "a = b", {}},
      {"A.Items = a\\|b | c", "", {"a|b", "c"}},
      {"A.Items = \\sx | y\\", "", {" x", "y\\"}},
      {"A.Items = | ", "", {"", ""}},
  };
  for (const auto& c : cases) {
    TLanguageFileContents contents;
    ASSERT_TRUE(ParseLanguageText(kHead + "[K:L]\n" + c.line + "\n", "K", contents));
    ASSERT_EQ(contents.translations.size(), 1u) << c.line;
    ASSERT_EQ(contents.translations[0].entries.size(), 1u) << c.line;
    EXPECT_EQ(contents.translations[0].entries[0].text, c.text) << c.line;
    EXPECT_EQ(contents.translations[0].entries[0].items, c.items) << c.line;
  }
}

TEST(LanguageFileParse, RefusesAMissingSignatureOrAnOverlongLine) {
  TLanguageFileContents contents;
  contents.languages = {"kept"};
  EXPECT_FALSE(ParseLanguageText("[K:L]\nA.Caption = x\n", "K", contents));
  const std::string longLine = "A.Caption = " + std::string(kMaxLanguageLineBytes, 'x');
  EXPECT_FALSE(ParseLanguageText(kHead + "[K:L]\n" + longLine + "\n", "K", contents));
  EXPECT_EQ(contents.languages, std::vector<std::string>{"kept"});  // untouched on failure
}

class LanguageFileReadTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, std::size_t size) {
    const auto path = dir_ / name;
    std::ofstream out(path, std::ios::binary);
    const std::string block(size, 'x');
    out << block;
    return path.string();
  }
  TempDir temp_;
  std::filesystem::path dir_{temp_.Path()};
};

TEST_F(LanguageFileReadTest, ReadsUpToTheLimitAndRefusesMore) {
  std::string text;
  EXPECT_TRUE(ReadLanguageFileText(Write("limit.lan", kMaxLanguageFileBytes), text));
  EXPECT_EQ(text.size(), kMaxLanguageFileBytes);
  EXPECT_FALSE(ReadLanguageFileText(Write("huge.lan", kMaxLanguageFileBytes + 1), text));
  EXPECT_FALSE(ReadLanguageFileText((dir_ / "absent.lan").string(), text));
  EXPECT_FALSE(ReadLanguageFileText(dir_.string(), text));  // a directory
}

TEST_F(LanguageFileReadTest, FindsTheFileWhateverTheCaseAndSeparators) {
  Write("Prefdlg.lan", 10);
  std::string text;
  EXPECT_TRUE(ReadLanguageFileText(dir_.string() + "\\PREFDLG.LAN", text));
  EXPECT_EQ(text, std::string(10, 'x'));
}

}  // namespace
}  // namespace platform
