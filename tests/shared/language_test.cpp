#include "shared/qt/language.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QTextDocument>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/exe_path.h"
#include "platform/qt/multi_lang.h"
#include "platform/qt/show_message.h"
#include "shared/settings.h"
#include "support/temp_dir.h"
#include "support/test_form.h"

namespace shared {
namespace {

using platform::TMultLang;
using test_support::kFormsLanguageFile;
using test_support::kTestFormKey;
using test_support::TTestForm;

// Every test gets its own Windows directory, so its own settings file, and
// records the messages instead of showing them.
class LanguageTest : public ::testing::Test {
 protected:
  LanguageTest() {
    ::setenv("WINDIR", dir_.c_str(), 1);
    LocateSettingsFile();
    previousHandler_ =
        platform::SetMessageHandler([this](const std::string& text) { messages.push_back(text); });
  }
  ~LanguageTest() override { platform::SetMessageHandler(previousHandler_); }
  void SetLanguage(const std::string& language) {
    std::ofstream(dir_ / "torvix5.ini") << "[System]\nLanguage=" << language << "\n";
    LocateSettingsFile();
  }
  std::string SettingsText() const {
    std::ifstream in(dir_ / "torvix5.ini");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name) << text;
    return (dir_ / name).string();
  }

  TempDir temp_;
  std::filesystem::path dir_{temp_.Path()};
  std::vector<std::string> messages;
  platform::TMessageHandler previousHandler_;
};

std::vector<QWidget*> ControlsOf(TTestForm& form) {
  return {form.title,  form.ok,   form.name,    form.choices, form.options,
          form.nested, form.tabs, form.pageOne, form.notes};
}

bool HasJapaneseFont(const QFont& font) {
  return font.family() == kJapaneseFontName && font.pointSize() == kJapaneseFontSize;
}

TEST_F(LanguageTest, AMissingLanguageKeyIsWrittenAsEnglish) {
  struct Case {
    const char* what;
    bool withComponent;
  } cases[] = {{"with a selector", true}, {"without a selector", false}};
  for (const auto& c : cases) {
    std::filesystem::remove(dir_ / "torvix5.ini");
    LocateSettingsFile();
    TTestForm form;
    TMultLang* lang = c.withComponent ? new TMultLang(&form) : nullptr;
    ApplyLanguage(kFormsLanguageFile, kTestFormKey, &form, lang);
    EXPECT_EQ(SettingsText(), "[System]\nLanguage=English\n") << c.what;
    EXPECT_EQ(form.font().family(), kWesternFontName) << c.what;
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(LanguageTest, JapaneseGivesEveryControlTheJapaneseFont) {
  SetLanguage("Japanese");
  TTestForm form;
  TMultLang* lang = nullptr;
  AttachLanguage(kFormsLanguageFile, kTestFormKey, &form, lang);
  ASSERT_NE(lang, nullptr);
  EXPECT_EQ(lang->parentWidget(), &form);
  EXPECT_FALSE(lang->Visible());
  EXPECT_EQ(lang->CurrentLanguage(), "Japanese");
  EXPECT_EQ(form.windowTitle(), QString::fromUtf8("テストフォーム"));
  for (QWidget* control : ControlsOf(form)) {
    EXPECT_TRUE(control->testAttribute(Qt::WA_SetFont)) << control->objectName().toStdString();
    EXPECT_TRUE(HasJapaneseFont(control->font())) << control->objectName().toStdString();
  }
  // The rich-text edit also for the text it holds and the text typed next.
  EXPECT_TRUE(HasJapaneseFont(form.notes->document()->defaultFont()));
  EXPECT_TRUE(HasJapaneseFont(form.notes->currentFont()));
  EXPECT_TRUE(HasJapaneseFont(form.font()));
}

// The fonts follow the language the selector switched to: a Japanese
// setting that the language file does not offer leaves the form in English.
TEST_F(LanguageTest, OtherLanguagesKeepTheControlsFonts) {
  const std::string withoutJapanese = platform::ExePath() + "Common.lan";
  struct Case {
    const char* language;
    const std::string& file;
  } cases[] = {{"japanese", kFormsLanguageFile}, {"JAPANESE", kFormsLanguageFile},
               {"Italian", kFormsLanguageFile},  {"English", kFormsLanguageFile},
               {"Klingon", kFormsLanguageFile},  {"Japanese", withoutJapanese}};
  for (const auto& [language, file] : cases) {
    SetLanguage(language);
    TTestForm form;
    TMultLang* lang = nullptr;
    AttachLanguage(file, kTestFormKey, &form, lang);
    EXPECT_NE(lang->CurrentLanguage(), "Japanese") << language;
    for (QWidget* control : ControlsOf(form))
      EXPECT_FALSE(control->testAttribute(Qt::WA_SetFont))
          << language << " " << control->objectName().toStdString();
    EXPECT_EQ(form.font().family(), kWesternFontName) << language;
    EXPECT_EQ(form.font().pixelSize(), 11) << language;
    EXPECT_FALSE(HasJapaneseFont(form.notes->document()->defaultFont())) << language;
  }
}

TEST_F(LanguageTest, AFormWithTheJapaneseFontKeepsItsFonts) {
  SetLanguage("Japanese");
  TTestForm form;
  auto* lang = new TMultLang(&form);
  ApplyLanguage(kFormsLanguageFile, kTestFormKey, &form, lang);
  ASSERT_TRUE(HasJapaneseFont(form.font()));

  // A second application finds the Japanese form font and skips the font
  // step: a font set since then stays.
  QFont marked("Marked Face");
  form.title->setFont(marked);
  ApplyLanguage(kFormsLanguageFile, kTestFormKey, &form, lang);
  EXPECT_EQ(form.title->font().family(), "Marked Face");

  // Another language translates the form but leaves the Japanese fonts.
  SetLanguage("Italian");
  ApplyLanguage(kFormsLanguageFile, kTestFormKey, &form, lang);
  EXPECT_EQ(lang->CurrentLanguage(), "Italian");
  EXPECT_EQ(form.windowTitle(), "Modulo di prova");
  EXPECT_TRUE(HasJapaneseFont(form.font()));
  EXPECT_TRUE(HasJapaneseFont(form.nested->font()));
  EXPECT_TRUE(HasJapaneseFont(form.notes->document()->defaultFont()));
}

TEST_F(LanguageTest, AdaptControlFontComparesTheLanguageExactly) {
  struct Case {
    const char* language;
    bool japanese;
  } cases[] = {{"Japanese", true}, {"japanese", false}, {"Japanese ", false}, {"", false}};
  for (const auto& c : cases) {
    TTestForm form;
    AdaptControlFont(form.options, c.language);
    EXPECT_EQ(HasJapaneseFont(form.options->font()), c.japanese) << c.language;
    EXPECT_EQ(HasJapaneseFont(form.nested->font()), c.japanese) << c.language;
    EXPECT_FALSE(form.title->testAttribute(Qt::WA_SetFont)) << c.language;  // outside the control
  }
  AdaptControlFont(nullptr, "Japanese");
}

TEST_F(LanguageTest, ApplyLanguageSettingSwitchesEverySelector) {
  SetLanguage("Italian");
  TTestForm first, second;
  auto* firstLang = new TMultLang(&first);
  auto* secondLang = new TMultLang(&second);
  for (TMultLang* lang : {firstLang, secondLang}) {
    lang->SetLanguageFile(kFormsLanguageFile);
    lang->LoadComponent(kTestFormKey);
  }
  ApplyLanguageSetting(firstLang);
  EXPECT_FALSE(firstLang->Visible());
  EXPECT_EQ(first.windowTitle(), "Modulo di prova");
  EXPECT_EQ(second.windowTitle(), "Modulo di prova");
  ApplyLanguageSetting(nullptr);
  EXPECT_TRUE(messages.empty());
}

TEST_F(LanguageTest, DetachLanguageBringsEverySelectorBackToEnglish) {
  SetLanguage("Italian");
  TTestForm form, other;
  auto* otherLang = new TMultLang(&other);
  otherLang->SetLanguageFile(kFormsLanguageFile);
  otherLang->LoadComponent(kTestFormKey);
  TMultLang* lang = nullptr;
  AttachLanguage(kFormsLanguageFile, kTestFormKey, &form, lang);
  ASSERT_EQ(other.windowTitle(), "Modulo di prova");
  const QPointer<TMultLang> watched = lang;

  DetachLanguage(lang);
  EXPECT_EQ(lang, nullptr);
  EXPECT_TRUE(watched.isNull());
  EXPECT_EQ(otherLang->CurrentLanguage(), "English");
  EXPECT_EQ(other.windowTitle(), "Test form");
  EXPECT_EQ(form.windowTitle(), "Test form");
  DetachLanguage(lang);  // nothing left to release
}

TEST_F(LanguageTest, LoadLanguageFileReportsItsThreeProblems) {
  const std::string notLanguage =
      std::string(TORVIX_FIXTURES) + "/language/not_a_language_file.lan";
  const std::string common = platform::ExePath() + "Common.lan";
  struct Case {
    const char* what;
    std::string file;
    const char* language;
    const char* startIn;  // language the selector is in before
    std::vector<std::string> messages;
    const char* currentAfter;
  } cases[] = {
      {"no such file", (dir_ / "absent.lan").string(), "Italian", "English", {}, "English"},
      {"wildcard name", (dir_ / "*.lan").string(), "Italian", "English", {}, "English"},
      {"not a language file",
       notLanguage,
       "Italian",
       "English",
       {kLanguageFileMissingMessage},
       "English"},
      {"another language", kFormsLanguageFile, "Italian", "English", {}, "Italian"},
      {"the selected language", kFormsLanguageFile, "English", "English", {}, "English"},
      {"unknown language",
       kFormsLanguageFile,
       "Klingon",
       "English",
       {kLanguageNotFoundMessage},
       "English"},
      {"case differs",
       kFormsLanguageFile,
       "italian",
       "English",
       {kLanguageNotFoundMessage},
       "English"},
      // German is not in this file, so nothing is selected: no message.
      {"unknown and none selected", common, "Klingon", "German", {}, "German"},
      {"system-style name",
       dir_.string() + "\\..\\" + dir_.filename().string() + "\\COPY.LAN",
       "Italian",
       "English",
       {},
       "Italian"},
  };
  Write("copy.lan", [] {
    std::ifstream in(kFormsLanguageFile);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }());
  for (const auto& c : cases) {
    messages.clear();
    TTestForm form;
    auto* lang = new TMultLang(&form);
    lang->SetLanguageFile(kFormsLanguageFile);
    ASSERT_TRUE(lang->SwitchLanguage(c.startIn, false)) << c.what;
    LoadLanguageFile(lang, c.file, c.language);
    EXPECT_EQ(messages, c.messages) << c.what;
    EXPECT_EQ(lang->CurrentLanguage(), c.currentAfter) << c.what;
  }
}

TEST_F(LanguageTest, LoadLanguageFileSelectsTheLanguageInTheNewFile) {
  TTestForm form;
  auto* lang = new TMultLang(&form);
  LoadLanguageFile(lang, kFormsLanguageFile, "Japanese");
  EXPECT_EQ(lang->LanguageFile(), kFormsLanguageFile);
  EXPECT_EQ(lang->SelectedIndex(), 2);
  EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace shared
