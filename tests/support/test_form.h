// A small form with one control of every kind that translations reach.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QWidget>
#include <string>

namespace test_support {

inline const std::string kFormsLanguageFile = std::string(TORVIX_FIXTURES) + "/language/forms.lan";
inline const std::string kTestFormKey = "TTestFormMultLang1";

struct TTestForm : QWidget {
  TTestForm() {
    setObjectName("TestForm");
    setWindowTitle("Test form");
    title = make<QLabel>("TitleLabel", this);
    title->setText("Title");
    ok = make<QPushButton>("OkButton", this);
    ok->setText("&OK");
    name = make<QLineEdit>("NameEdit", this);
    name->setText("name");
    name->setToolTip("The name");
    choices = make<QComboBox>("Choices", this);
    choices->addItems({"one", "two", "three"});
    choices->setCurrentIndex(1);
    options = make<QGroupBox>("Options", this);
    options->setTitle("Options");
    nested = make<QCheckBox>("NestedCheck", options);
    nested->setText("Nested");
    tabs = make<QTabWidget>("Tabs", this);
    pageOne = make<QWidget>("PageOne", nullptr);
    tabs->addTab(pageOne, "Page one");
    notes = make<QTextEdit>("Notes", pageOne);
    notes->setPlainText("Notes");
    notes->setCurrentFont(QFont("Courier New"));  // the format of the text typed next
  }

  template <typename T>
  static T* make(const char* objectName, QWidget* parent) {
    auto* widget = new T(parent);
    widget->setObjectName(objectName);
    return widget;
  }

  QLabel* title;
  QPushButton* ok;
  QLineEdit* name;
  QComboBox* choices;
  QGroupBox* options;
  QCheckBox* nested;
  QTabWidget* tabs;
  QWidget* pageOne;
  QTextEdit* notes;
};

}  // namespace test_support
