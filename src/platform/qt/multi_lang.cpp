#include "platform/qt/multi_lang.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <algorithm>
#include <set>
#include <utility>

#include "platform/core/exe_path.h"

namespace platform {

namespace {

// Found by class name so that selectors of another library's copy of this
// class are recognised too.
constexpr char kClassName[] = "platform::TMultLang";

QTabWidget* TabWidgetOfPage(QWidget* page) {
  auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget());
  return stack != nullptr ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
}

QString ReadText(QObject* object, TTranslatedProperty property) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (widget == nullptr) return {};
  if (property == TTranslatedProperty::Hint) return widget->toolTip();
  if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
  if (property == TTranslatedProperty::Caption) {
    if (auto* group = qobject_cast<QGroupBox*>(widget)) return group->title();
    if (auto* tabs = TabWidgetOfPage(widget)) return tabs->tabText(tabs->indexOf(widget));
    return widget->windowTitle();
  }
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit->text();
  if (auto* combo = qobject_cast<QComboBox*>(widget)) return combo->currentText();
  if (auto* rich = qobject_cast<QTextEdit*>(widget)) return rich->toPlainText();
  if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) return plain->toPlainText();
  return widget->windowTitle();
}

void WriteText(QObject* object, TTranslatedProperty property, const QString& text) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (widget == nullptr) return;
  if (property == TTranslatedProperty::Hint) return widget->setToolTip(text);
  if (auto* label = qobject_cast<QLabel*>(widget)) return label->setText(text);
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->setText(text);
  if (property == TTranslatedProperty::Caption) {
    if (auto* group = qobject_cast<QGroupBox*>(widget)) return group->setTitle(text);
    if (auto* tabs = TabWidgetOfPage(widget)) return tabs->setTabText(tabs->indexOf(widget), text);
    return widget->setWindowTitle(text);
  }
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit->setText(text);
  if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    if (combo->isEditable()) combo->setEditText(text);
    return;
  }
  if (auto* rich = qobject_cast<QTextEdit*>(widget)) return rich->setPlainText(text);
  if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) return plain->setPlainText(text);
  widget->setWindowTitle(text);
}

QStringList ReadItems(QObject* object) {
  QStringList items;
  if (auto* combo = qobject_cast<QComboBox*>(object)) {
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
  } else if (auto* list = qobject_cast<QListWidget*>(object)) {
    for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
  }
  return items;
}

// Replaces the items; like the platform's lists, the selection is lost.
void WriteItems(QObject* object, const QStringList& items) {
  if (auto* combo = qobject_cast<QComboBox*>(object)) {
    combo->clear();
    combo->addItems(items);
    combo->setCurrentIndex(-1);
  } else if (auto* list = qobject_cast<QListWidget*>(object)) {
    list->clear();
    list->addItems(items);
  }
}

QStringList ToQt(const std::vector<std::string>& items) {
  QStringList result;
  for (const auto& item : items) result << QString::fromStdString(item);
  return result;
}

}  // namespace

TMultLang::TMultLang(QWidget* owner) : QComboBox(owner), owner_(owner) {
  setObjectName(QStringLiteral("MultLang"));
  // A language the user picks in the list applies to this form.
  connect(this, &QComboBox::activated, this,
          [this](int index) { SwitchLanguage(itemText(index).toStdString(), false); });
}

TMultLang::~TMultLang() = default;

void TMultLang::SetParent(QWidget* parent) {
  const bool wasHidden = isHidden();
  setParent(parent);
  // Reparenting hides a widget; keep the Visible flag as it was.
  setVisible(!wasHidden);
}

void TMultLang::SetLanguageFile(const std::string& fileName) {
  languageFile_ = FindBesideProgramOrLibrary(fileName);
  Reload();
}

bool TMultLang::LoadComponent(const std::string& componentKey) {
  std::string text;
  TLanguageFileContents contents;
  if (!ReadLanguageFileText(languageFile_, text) ||
      !ParseLanguageText(text, componentKey, contents))
    return false;
  componentKey_ = componentKey;
  contents_ = std::move(contents);
  ShowLanguages();
  return true;
}

void TMultLang::Reload() {
  std::string text;
  TLanguageFileContents contents;
  if (ReadLanguageFileText(languageFile_, text)) ParseLanguageText(text, componentKey_, contents);
  contents_ = std::move(contents);
  ShowLanguages();
}

void TMultLang::ShowLanguages() {
  const QSignalBlocker blocker(this);
  clear();
  addItems(ToQt(contents_.languages));
  setCurrentIndex(FindLanguage(currentLanguage_));
}

int TMultLang::FindLanguage(const std::string& language) const {
  const auto& languages = contents_.languages;
  const auto found = std::find(languages.begin(), languages.end(), language);
  return found == languages.end() ? -1 : static_cast<int>(found - languages.begin());
}

bool TMultLang::IsLanguageFile(const std::string& fileName) {
  std::string text;
  return ReadLanguageFileText(FindBesideProgramOrLibrary(fileName), text) &&
         HasLanguageSignature(text);
}

bool TMultLang::SwitchLanguage(const std::string& language, bool followAll) {
  const int index = FindLanguage(language);
  const bool switched = index >= 0;
  if (switched) {
    const auto& translations = contents_.translations;
    const auto found =
        std::find_if(translations.begin(), translations.end(),
                     [&](const TLanguageTranslations& t) { return t.language == language; });
    emit Translate();
    TranslateOwner(found == translations.end() ? nullptr : &*found);
    currentLanguage_ = language;
    {
      const QSignalBlocker blocker(this);
      setCurrentIndex(index);
    }
    emit Translated();
  }
  if (followAll) {
    const QString name = QString::fromStdString(language);
    for (QWidget* widget : QApplication::allWidgets()) {
      if (widget != this && widget->inherits(kClassName))
        QMetaObject::invokeMethod(widget, "FollowLanguage", Qt::DirectConnection,
                                  Q_ARG(QString, name));
    }
  }
  return switched;
}

bool TMultLang::FollowLanguage(const QString& language) {
  return SwitchLanguage(language.toStdString(), false);
}

QObject* TMultLang::FindTarget(const std::string& objectName) const {
  if (owner_ == nullptr) return nullptr;
  const QString name = QString::fromStdString(objectName);
  if (owner_->objectName() == name) return owner_;
  QObject* target = owner_->findChild<QObject*>(name);
  // A selector's list holds the languages of its file, not translatable items.
  return (target != nullptr && target->inherits(kClassName)) ? nullptr : target;
}

void TMultLang::TranslateOwner(const TLanguageTranslations* translations) {
  // Resolve the targets first and keep the original value of every property
  // that is translated for the first time.
  std::vector<std::pair<QObject*, const TTranslation*>> targets;
  std::set<TPropertyKey> covered;
  if (translations != nullptr) {
    for (const auto& entry : translations->entries) {
      QObject* target = FindTarget(entry.objectName);
      if (target == nullptr) continue;
      const TPropertyKey key{target, entry.property};
      auto known = originals_.find(key);
      if (known != originals_.end() && known->second.object == nullptr) {
        originals_.erase(known);  // a destroyed object whose address was reused
        known = originals_.end();
      }
      if (known == originals_.end())
        originals_.emplace(key,
                           TOriginal{target, ReadText(target, entry.property), ReadItems(target)});
      covered.insert(key);
      targets.emplace_back(target, &entry);
    }
  }
  // Properties this language leaves out show the form's own values again.
  for (auto it = originals_.begin(); it != originals_.end();) {
    if (it->second.object == nullptr) {
      it = originals_.erase(it);
      continue;
    }
    if (covered.count(it->first) == 0) {
      if (it->first.second == TTranslatedProperty::Items)
        WriteItems(it->second.object, it->second.items);
      else
        WriteText(it->second.object, it->first.second, it->second.text);
    }
    ++it;
  }
  for (const auto& [target, entry] : targets) {
    if (entry->property == TTranslatedProperty::Items)
      WriteItems(target, ToQt(entry->items));
    else
      WriteText(target, entry->property, QString::fromStdString(entry->text));
  }
}

}  // namespace platform
