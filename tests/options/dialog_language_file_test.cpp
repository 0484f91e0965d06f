// The dialog's language file shipped beside the programs: every caption,
// hint and fixed item list of the dialog has an entry in every language of
// the file, every entry names a control of the dialog, the English entries
// are the dialog's own texts, and no translation makes two controls of a
// page share an Alt letter where the English design does not.
#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QStackedWidget>
#include <QTabWidget>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "dialog_fixture.h"
#include "platform/core/exe_path.h"
#include "platform/qt/language_file.h"
#include "platform/qt/multi_lang.h"

namespace options {
namespace {

using platform::TTranslatedProperty;
using TEntryKey = std::pair<std::string, TTranslatedProperty>;

// The combo boxes whose items are fixed texts of the form; the other lists
// show data (colours, posts, materials, fonts, languages).
const char* const kFixedItemLists[] = {"UnitsComboBox", "CBKern"};

platform::TLanguageFileContents DialogLanguageFile() {
  std::string text;
  platform::TLanguageFileContents contents;
  EXPECT_TRUE(platform::ReadLanguageFileText(platform::ExePath() + "Prefdlg.lan", text));
  EXPECT_TRUE(platform::ParseLanguageText(text, kDialogLanguageKey, contents));
  return contents;
}

// The controls of the dialog's own window (not those of the dialogs it owns,
// nor Qt's internal parts), the dialog first.
std::vector<QWidget*> ControlsOf(QWidget& root) {
  std::vector<QWidget*> controls{&root};
  for (QWidget* control : root.findChildren<QWidget*>()) {
    const QString name = control->objectName();
    if (control->window() == root.window() && !name.isEmpty() && !name.startsWith("qt_"))
      controls.push_back(control);
  }
  return controls;
}

QString CaptionOf(QWidget* control) {
  if (control->isWindow()) return control->windowTitle();
  if (auto* label = qobject_cast<QLabel*>(control)) return label->text();
  if (auto* button = qobject_cast<QAbstractButton*>(control)) return button->text();
  if (auto* group = qobject_cast<QGroupBox*>(control)) return group->title();
  if (auto* stack = qobject_cast<QStackedWidget*>(control->parentWidget()))
    if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
      return tabs->tabText(tabs->indexOf(control));
  return {};
}

std::string ItemsOf(QWidget* control) {
  std::string items;
  auto* combo = qobject_cast<QComboBox*>(control);
  for (int i = 0; combo != nullptr && i < combo->count(); ++i) {
    if (i > 0) items += '|';
    items += combo->itemText(i).toStdString();
  }
  return items;
}

// Every property of the dialog that a language file translates, with the
// value the dialog shows.
std::map<TEntryKey, std::string> TranslatableTexts(TSysDlg& dialog) {
  std::map<TEntryKey, std::string> texts;
  for (QWidget* control : ControlsOf(dialog)) {
    const std::string name = control->objectName().toStdString();
    if (!CaptionOf(control).isEmpty())
      texts[{name, TTranslatedProperty::Caption}] = CaptionOf(control).toStdString();
    if (!control->toolTip().isEmpty())
      texts[{name, TTranslatedProperty::Hint}] = control->toolTip().toStdString();
  }
  for (const char* name : kFixedItemLists)
    texts[{name, TTranslatedProperty::Items}] = ItemsOf(dialog.findChild<QWidget*>(name));
  return texts;
}

std::string EntryText(const platform::TTranslation& entry) {
  if (entry.property != TTranslatedProperty::Items) return entry.text;
  std::string items;
  for (std::size_t i = 0; i < entry.items.size(); ++i)
    items += (i == 0 ? "" : "|") + entry.items[i];
  return items;
}

// The letter after a single "&", in lower case.
std::optional<QChar> AltLetter(const QString& caption) {
  for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] != '&') return caption[i + 1].toLower();
    ++i;
  }
  return std::nullopt;
}

// How many captions of the page repeat an Alt letter already taken on it.
int RepeatedAltLetters(QWidget* page) {
  std::multiset<QChar> letters;
  for (QWidget* control : ControlsOf(*page)) {
    if (control == page) continue;  // the tab's letter belongs to the tab bar
    if (const auto letter = AltLetter(CaptionOf(control))) letters.insert(*letter);
  }
  return static_cast<int>(letters.size() - std::set<QChar>(letters.begin(), letters.end()).size());
}

TEST_F(DialogTest, EveryLanguageTranslatesEveryTextOfTheDialog) {
  const auto contents = DialogLanguageFile();
  EXPECT_EQ(contents.languages, (std::vector<std::string>{"English", "Italian"}));
  const auto dialog = ShownDialog();
  const auto designed = TranslatableTexts(*dialog);
  ASSERT_EQ(contents.translations.size(), contents.languages.size());
  for (const auto& translation : contents.translations) {
    std::set<TEntryKey> entries;
    for (const auto& entry : translation.entries) {
      EXPECT_TRUE(entries.insert({entry.objectName, entry.property}).second)
          << translation.language << " names twice " << entry.objectName;
      const auto found = designed.find({entry.objectName, entry.property});
      if (found == designed.end()) {
        ADD_FAILURE() << translation.language
                      << " translates what the dialog does not show: " << entry.objectName;
      } else if (translation.language == "English") {
        EXPECT_EQ(EntryText(entry), found->second) << entry.objectName;
      }
    }
    for (const auto& [key, text] : designed)
      EXPECT_EQ(entries.count(key), 1u)
          << translation.language << " leaves out " << key.first << " \"" << text << "\"";
  }
}

TEST_F(DialogTest, TranslationsKeepTheAltLettersOfAPageDistinct) {
  const auto dialog = ShownDialog();
  QWidget* const pages[] = {dialog->TraceTabSheet, dialog->TabSheet3, dialog->IMCTabSheet,
                            dialog->MillTabSheet, dialog->GenralTabSheet};
  std::map<QWidget*, int> designed;
  for (QWidget* page : pages) designed[page] = RepeatedAltLetters(page);
  for (const auto& language : DialogLanguageFile().languages) {
    ASSERT_TRUE(Find<platform::TMultLang>(*dialog, "MultLang1")->SwitchLanguage(language, false))
        << language;
    for (QWidget* page : pages)
      EXPECT_LE(RepeatedAltLetters(page), designed[page])
          << language << " " << page->objectName().toStdString();
  }
}

}  // namespace
}  // namespace options
