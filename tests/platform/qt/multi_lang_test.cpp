#include "platform/qt/multi_lang.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/exe_path.h"
#include "support/temp_dir.h"
#include "support/test_form.h"

namespace platform {
namespace {

using test_support::kFormsLanguageFile;
using test_support::kTestFormKey;
using test_support::TTestForm;

std::vector<std::string> ListedLanguages(const TMultLang& lang) {
  std::vector<std::string> names;
  for (int i = 0; i < lang.count(); ++i) names.push_back(lang.itemText(i).toStdString());
  return names;
}

struct Shown {
  const char* what;
  std::function<QString(TTestForm&)> read;
  const char* english;  // the form as designed
  const char* italian;
};

const Shown kShown[] = {
    {"form caption", [](TTestForm& f) { return f.windowTitle(); }, "Test form", "Modulo di prova"},
    {"label", [](TTestForm& f) { return f.title->text(); }, "Title", "Titolo"},
    {"button", [](TTestForm& f) { return f.ok->text(); }, "&OK", "&Conferma"},
    {"edit text", [](TTestForm& f) { return f.name->text(); }, "name", "nome"},
    {"hint", [](TTestForm& f) { return f.name->toolTip(); }, "The name", "Il nome"},
    {"items", [](TTestForm& f) { return f.choices->itemText(0) + "," + f.choices->itemText(2); },
     "one,three", "uno,tre"},
    {"group box", [](TTestForm& f) { return f.options->title(); }, "Options", "Opzioni"},
    {"nested", [](TTestForm& f) { return f.nested->text(); }, "Nested", "Annidato"},
    {"tab", [](TTestForm& f) { return f.tabs->tabText(0); }, "Page one", "Pagina uno"},
    {"rich text", [](TTestForm& f) { return f.notes->toPlainText(); }, "Notes", "Note"},
};

class MultLangTest : public ::testing::Test {
 protected:
  MultLangTest() : lang(new TMultLang(&form)) {
    lang->SetLanguageFile(kFormsLanguageFile);
    EXPECT_TRUE(lang->LoadComponent(kTestFormKey));
  }
  void ExpectShown(bool italian) {
    for (const auto& s : kShown)
      EXPECT_EQ(s.read(form).toStdString(), italian ? s.italian : s.english) << s.what;
  }
  TTestForm form;
  TMultLang* lang;
};

TEST_F(MultLangTest, ListsTheLanguagesOfTheFile) {
  EXPECT_EQ(ListedLanguages(*lang),
            (std::vector<std::string>{"English", "Italian", "Japanese", "German"}));
  EXPECT_EQ(lang->CurrentLanguage(), "English");
  EXPECT_EQ(lang->SelectedIndex(), 0);
  struct Case {
    const char* name;
    int index;
  } cases[] = {{"English", 0},  {"Italian", 1}, {"German", 3},
               {"italian", -1}, {"", -1},       {"Klingon", -1}};
  for (const auto& c : cases) EXPECT_EQ(lang->FindLanguage(c.name), c.index) << c.name;
}

TEST_F(MultLangTest, TranslatesEveryKindOfControlByName) {
  EXPECT_TRUE(lang->SwitchLanguage("Italian", false));
  EXPECT_EQ(lang->CurrentLanguage(), "Italian");
  EXPECT_EQ(lang->SelectedIndex(), 1);
  ExpectShown(true);
  // The selector's own list stays the list of languages.
  EXPECT_EQ(lang->itemText(1), "Italian");
}

TEST_F(MultLangTest, ALanguageWithoutEntriesShowsTheFormsOwnTexts) {
  ASSERT_TRUE(lang->SwitchLanguage("Italian", false));
  // German has no section for this key, English has two entries only.
  for (const char* language : {"German", "English"}) {
    EXPECT_TRUE(lang->SwitchLanguage(language, false)) << language;
    ExpectShown(false);
  }
}

TEST_F(MultLangTest, ReplacedItemsLoseTheSelection) {
  ASSERT_EQ(form.choices->currentIndex(), 1);
  ASSERT_TRUE(lang->SwitchLanguage("Italian", false));
  EXPECT_EQ(form.choices->count(), 3);
  EXPECT_EQ(form.choices->currentIndex(), -1);
}

TEST_F(MultLangTest, AnUnknownLanguageChangesNothing) {
  int notifications = 0;
  QObject::connect(lang, &TMultLang::Translate, [&] { ++notifications; });
  QObject::connect(lang, &TMultLang::Translated, [&] { ++notifications; });
  for (const char* language : {"italian", "Klingon", ""}) {
    EXPECT_FALSE(lang->SwitchLanguage(language, true)) << language;
    EXPECT_EQ(lang->CurrentLanguage(), "English");
    ExpectShown(false);
  }
  EXPECT_EQ(notifications, 0);
}

TEST_F(MultLangTest, NotifiesBeforeAndAfterTranslating) {
  std::vector<std::string> seen;
  QObject::connect(lang, &TMultLang::Translate,
                   [&] { seen.push_back("before " + form.windowTitle().toStdString()); });
  QObject::connect(lang, &TMultLang::Translated,
                   [&] { seen.push_back("after " + form.windowTitle().toStdString()); });
  ASSERT_TRUE(lang->SwitchLanguage("Italian", false));
  EXPECT_EQ(seen, (std::vector<std::string>{"before Test form", "after Modulo di prova"}));
}

TEST_F(MultLangTest, APickInTheListTranslatesTheForm) {
  lang->setCurrentIndex(1);
  emit lang->activated(1);
  EXPECT_EQ(lang->CurrentLanguage(), "Italian");
  ExpectShown(true);
}

TEST_F(MultLangTest, FollowAllSwitchesTheOtherSelectorsToo) {
  TTestForm other;
  auto* otherLang = new TMultLang(&other);
  otherLang->SetLanguageFile(kFormsLanguageFile);
  ASSERT_TRUE(otherLang->LoadComponent(kTestFormKey));

  ASSERT_TRUE(lang->SwitchLanguage("Italian", false));
  EXPECT_EQ(otherLang->CurrentLanguage(), "English");
  EXPECT_EQ(other.windowTitle(), "Test form");

  ASSERT_TRUE(lang->SwitchLanguage("Japanese", true));
  EXPECT_EQ(otherLang->CurrentLanguage(), "Japanese");
  EXPECT_EQ(other.windowTitle(), QString::fromUtf8("テストフォーム"));
}

TEST_F(MultLangTest, ANewFileSelectsTheCurrentLanguageWhenItHasIt) {
  ASSERT_TRUE(lang->SwitchLanguage("Japanese", false));
  lang->SetLanguageFile(ExePath() + "Common.lan");
  EXPECT_EQ(ListedLanguages(*lang), (std::vector<std::string>{"English", "Italian"}));
  EXPECT_EQ(lang->SelectedIndex(), -1);
  lang->SetLanguageFile(kFormsLanguageFile);
  EXPECT_EQ(lang->SelectedIndex(), 2);
}

TEST_F(MultLangTest, ExpandsTheProgramDirectory) {
  lang->SetLanguageFile("%EXEPath%Common.lan");
  EXPECT_EQ(lang->LanguageFile(), ExePath() + "Common.lan");
  EXPECT_EQ(lang->FindLanguage("Italian"), 1);
}

TEST_F(MultLangTest, KeepsItsVisibleFlagAcrossAParentChange) {
  TTestForm other;
  for (bool visible : {false, true}) {
    lang->SetVisible(visible);
    lang->SetParent(&other);
    EXPECT_EQ(lang->Visible(), visible);
    EXPECT_EQ(lang->parentWidget(), &other);
    lang->SetParent(&form);
  }
  EXPECT_EQ(lang->Owner(), &form);
}

TEST_F(MultLangTest, ForgetsDestroyedControls) {
  ASSERT_TRUE(lang->SwitchLanguage("Italian", false));
  delete form.title;
  form.title = nullptr;
  EXPECT_TRUE(lang->SwitchLanguage("English", false));
  EXPECT_EQ(form.windowTitle(), "Test form");
}

class LanguageFileDiskTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return (dir_ / name).string();
  }
  TempDir temp_;
  std::filesystem::path dir_{temp_.Path()};
};

TEST_F(LanguageFileDiskTest, TellsLanguageFilesFromOtherFiles) {
  const std::string head = std::string(kLanguageFileSignature) + "\n";
  struct Case {
    std::string file;
    bool expected;
  } cases[] = {
      {kFormsLanguageFile, true},
      {std::string(TORVIX_FIXTURES) + "/language/not_a_language_file.lan", false},
      {Write("empty.lan", ""), false},
      {Write("minimal.lan", head), true},
      {Write("huge.lan", head + std::string(kMaxLanguageFileBytes, ';')), false},
      {(dir_ / "absent.lan").string(), false},
      {dir_.string(), false},
      {"%EXEPath%Prefdlg.lan", true},
      {"%EXEPath%PREFDLG.LAN", true},
  };
  for (const auto& c : cases) EXPECT_EQ(TMultLang::IsLanguageFile(c.file), c.expected) << c.file;
}

TEST_F(LanguageFileDiskTest, ADamagedFileNeverBreaksTheSelector) {
  const std::string head = std::string(kLanguageFileSignature) + "\n";
  std::mt19937 random(7);
  std::string noise(64 * 1024, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  const std::string manySections = [&] {
    std::string text = head;
    for (int i = 0; i < 5000; ++i)
      text += "[" + kTestFormKey + ":L" + std::to_string(i) + "]\nX.Caption=y\n";
    return text;
  }();
  struct Case {
    const char* what;
    std::string text;
    bool loads;
  } cases[] = {
      {"noise after the signature", head + noise, true},
      {"an overlong line", head + std::string(kMaxLanguageLineBytes + 1, 'x') + "\n", false},
      {"unterminated header", head + "[" + kTestFormKey + ":Italian\nTestForm.Caption=x\n", true},
      {"only separators", head + "=\n.\n[\n]\n:\n|\n", true},
      {"invalid UTF-8", head + "[" + kTestFormKey + ":Italian]\nTestForm.Caption=\xFF\xFE\xC3\n",
       true},
      {"many languages", manySections, true},
  };
  for (const auto& c : cases) {
    TTestForm form;
    auto* lang = new TMultLang(&form);
    lang->SetLanguageFile(Write("damaged.lan", c.text));
    EXPECT_EQ(lang->LoadComponent(kTestFormKey), c.loads) << c.what;
    for (int i = 0; i < std::min(lang->count(), 5); ++i)
      lang->SwitchLanguage(lang->itemText(i).toStdString(), false);
    EXPECT_FALSE(lang->SwitchLanguage("NoSuchLanguage", false)) << c.what;
  }
}

}  // namespace
}  // namespace platform
