#include "shared/qt/language.h"

#include <QCoreApplication>
#include <QTextEdit>
#include <QWidget>

#include "platform/qt/form_font.h"
#include "platform/qt/multi_lang.h"
#include "platform/qt/show_message.h"
#include "shared/settings.h"

namespace shared {

namespace {

std::string ReadLanguageSetting() {
  return ReadStringSetting("System", "Language", kEnglishLanguage);
}

QFont JapaneseFont(QFont font) {
  font.setFamily(QString::fromLatin1(kJapaneseFontName));
  font.setPointSize(kJapaneseFontSize);
  return font;
}

}  // namespace

void ApplyLanguageSetting(platform::TMultLang* component) {
  const std::string language = ReadLanguageSetting();
  if (component == nullptr) return;
  component->SetVisible(true);
  component->SwitchLanguage(language, true);
  component->SetVisible(false);
}

void AdaptControlFont(QWidget* control, const std::string& language) {
  if (control == nullptr || language != kJapaneseLanguage) return;
  const QFont font = JapaneseFont(control->font());
  control->setFont(font);
  if (auto* rich = qobject_cast<QTextEdit*>(control)) {
    // The widget's font already is the document's default font (the text
    // without a format of its own); the text typed next takes the format at
    // the cursor, which may carry a font of its own.
    rich->setCurrentFont(font);
  }
  for (QObject* child : control->children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (widget != nullptr && !widget->isWindow()) AdaptControlFont(widget, language);
  }
}

void ApplyLanguage(const std::string& fileName, const std::string& componentKey, QWidget* form,
                   platform::TMultLang* component) {
  std::string language;
  if (component != nullptr) {
    component->SetVisible(false);
    component->SetLanguageFile(fileName);
    component->LoadComponent(componentKey);
    ApplyLanguageSetting(component);
    language = component->CurrentLanguage();
  } else {
    // Nothing to translate with; the fonts still follow the chosen language.
    language = ReadLanguageSetting();
  }
  // A form that already has the Japanese font keeps its fonts for good.
  if (form == nullptr || form->font().family() == QLatin1String(kJapaneseFontName)) return;
  QWidget* parent = form->parentWidget();
  form->setFont(parent != nullptr ? parent->font() : platform::DefaultFormFont());
  for (QObject* child : form->children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (widget != nullptr && !widget->isWindow()) AdaptControlFont(widget, language);
  }
  QFont font = form->font();
  if (language == kJapaneseLanguage) {
    font = JapaneseFont(font);
  } else {
    font.setFamily(QString::fromLatin1(kWesternFontName));
  }
  form->setFont(font);
}

void AttachLanguage(const std::string& fileName, const std::string& componentKey, QWidget* form,
                    platform::TMultLang*& component) {
  component = new platform::TMultLang(form);
  component->SetParent(form);
  ApplyLanguage(fileName, componentKey, form, component);
}

void DetachLanguage(platform::TMultLang*& component) {
  if (component == nullptr) return;
  const std::string language = component->CurrentLanguage();
  component->SetVisible(true);
  component->SwitchLanguage(kEnglishLanguage, true);
  delete component;
  component = nullptr;
  // Let the other windows that followed back to English show it.
  if (language != kEnglishLanguage)
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void LoadLanguageFile(platform::TMultLang* component, const std::string& fileName,
                      const std::string& languageName) {
  if (!FileExistsPlain(fileName)) return;
  if (!platform::TMultLang::IsLanguageFile(fileName)) {
    platform::ShowMessage(kLanguageFileMissingMessage);
    return;
  }
  if (component == nullptr) return;
  component->SetLanguageFile(fileName);
  const int index = component->FindLanguage(languageName);
  if (index >= 0) {
    if (index != component->SelectedIndex() && !component->SwitchLanguage(languageName, false))
      platform::ShowMessage(kTranslationErrorMessage);
    return;
  }
  if (component->SelectedIndex() >= 0) platform::ShowMessage(kLanguageNotFoundMessage);
}

}  // namespace shared
