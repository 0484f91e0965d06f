// Binding the windows of the libraries to the interface language.
//
// The language comes from the settings (System/Language); the translations
// from the language file of each window, through its TMultLang. When the
// language is "Japanese" the window's fonts are switched to a Japanese face.
#pragma once

#include <string>

class QWidget;

namespace platform {
class TMultLang;
}

namespace shared {

inline constexpr char kJapaneseLanguage[] = "Japanese";
inline constexpr char kEnglishLanguage[] = "English";
inline constexpr char kJapaneseFontName[] = "MS PGothic";
inline constexpr int kJapaneseFontSize = 9;  // points
inline constexpr char kWesternFontName[] = "MS Sans Serif";

// The three messages of LoadLanguageFile.
inline constexpr char kLanguageFileMissingMessage[] = "Language file missing";
inline constexpr char kTranslationErrorMessage[] = "Error while translating";
inline constexpr char kLanguageNotFoundMessage[] = "Language not found in file";

// Reads System/Language (default "English", written back) and, when there is
// a component, switches it and every other language selector to it.
void ApplyLanguageSetting(platform::TMultLang* component);

// With the language exactly "Japanese": gives the control and every control
// inside it "MS PGothic" at 9 points (rich-text edits also for the text they
// hold and the text typed into them). Any other language changes nothing.
void AdaptControlFont(QWidget* control, const std::string& language);

// Loads the component's translations for componentKey from fileName, applies
// the language of the settings and, unless the form already has the Japanese
// font, adapts the fonts of the form and its controls.
void ApplyLanguage(const std::string& fileName, const std::string& componentKey, QWidget* form,
                   platform::TMultLang* component);

// Creates a language selector owned by and placed on the form, stores it in
// component, then ApplyLanguage.
void AttachLanguage(const std::string& fileName, const std::string& componentKey, QWidget* form,
                    platform::TMultLang*& component);

// Switches every language selector back to "English", destroys component and
// clears the reference. Does nothing when component is null.
void DetachLanguage(platform::TMultLang*& component);

// Loads fileName into the component and selects languageName in it, showing
// "Language file missing", "Error while translating" or "Language not found
// in file" in a modal message box. A file name that does not exist is silent.
void LoadLanguageFile(platform::TMultLang* component, const std::string& fileName,
                      const std::string& languageName);

}  // namespace shared
