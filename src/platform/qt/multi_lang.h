// TMultLang: the language selector of a form.
//
// A combo box listing the languages of its language file. It loads the
// translations stored in that file for one component key and applies them to
// its owner form: captions, texts, hints and item lists of the form and of
// the controls inside it, found by object name. The first time a property is
// translated its original value is kept, so a language without an entry for
// it (or switching back) shows the form's own text again.
#pragma once

#include <QComboBox>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <map>
#include <string>
#include <utility>

#include "platform/qt/language_file.h"

namespace platform {

class TMultLang : public QComboBox {
  Q_OBJECT

 public:
  // The language the forms are designed in; CurrentLanguage until a switch.
  static constexpr char kDefaultLanguage[] = "English";

  // Created with an owner form, which destroys it and whose controls it
  // translates. The owner is also its first parent.
  explicit TMultLang(QWidget* owner);
  ~TMultLang() override;

  QWidget* Owner() const { return owner_; }
  void SetParent(QWidget* parent);

  // The control's own Visible flag (not whether its window is shown).
  bool Visible() const { return !isHidden(); }
  void SetVisible(bool visible) { setVisible(visible); }

  // Sets the language file; "%EXEPath%" at its start is replaced by the
  // directory of the running program. Reads the file's languages into the
  // list (an unreadable file gives an empty list) and, when a component key
  // was loaded, that key's translations from the new file. The language shown
  // as selected is CurrentLanguage when the new file has it, else none.
  void SetLanguageFile(const std::string& fileName);
  const std::string& LanguageFile() const { return languageFile_; }

  // Loads the translations of componentKey from LanguageFile(). False when
  // the file cannot be read as a language file (the old ones are then kept).
  bool LoadComponent(const std::string& componentKey);
  const std::string& ComponentKey() const { return componentKey_; }

  // Switches to the named language (exact spelling) and translates the owner
  // form. With followAll every other language selector of the application
  // switches too. False when the language is not in the file.
  bool SwitchLanguage(const std::string& language, bool followAll);

  const std::string& CurrentLanguage() const { return currentLanguage_; }

  // Index of the language in the list of the file, or -1.
  int FindLanguage(const std::string& language) const;

  // Index of the language shown as selected, or -1.
  int SelectedIndex() const { return currentIndex(); }

  // True when the file exists and is a language file this component reads.
  static bool IsLanguageFile(const std::string& fileName);

  // Called on another selector of the application that should follow a
  // switch; found by name, so it also reaches selectors compiled into
  // another library of the same process.
  Q_INVOKABLE bool FollowLanguage(const QString& language);

 signals:
  void Translate();   // before the owner form is translated
  void Translated();  // after it was translated

 private:
  struct TOriginal {
    QPointer<QObject> object;  // null once the object is destroyed
    QString text;
    QStringList items;
  };
  using TPropertyKey = std::pair<QObject*, TTranslatedProperty>;

  void Reload();
  void ShowLanguages();
  void TranslateOwner(const TLanguageTranslations* translations);
  QObject* FindTarget(const std::string& objectName) const;

  QPointer<QWidget> owner_;
  std::string languageFile_;
  std::string componentKey_;
  std::string currentLanguage_ = kDefaultLanguage;
  TLanguageFileContents contents_;
  std::map<TPropertyKey, TOriginal> originals_;
};

}  // namespace platform
