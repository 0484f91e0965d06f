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
    title = Make<QLabel>("TitleLabel", this);
    title->setText("Title");
    ok = Make<QPushButton>("OkButton", this);
    ok->setText("&OK");
    name = Make<QLineEdit>("NameEdit", this);
    name->setText("name");
    name->setToolTip("The name");
    choices = Make<QComboBox>("Choices", this);
    choices->addItems({"one", "two", "three"});
    choices->setCurrentIndex(1);
    options = Make<QGroupBox>("Options", this);
    options->setTitle("Options");
    nested = Make<QCheckBox>("NestedCheck", options);
    nested->setText("Nested");
    tabs = Make<QTabWidget>("Tabs", this);
    pageOne = Make<QWidget>("PageOne", nullptr);
    tabs->addTab(pageOne, "Page one");
    notes = Make<QTextEdit>("Notes", pageOne);
    notes->setPlainText("Notes");
    notes->setCurrentFont(QFont("Courier New"));  // the format of the text typed next
  }

  template <typename T>
  static T* Make(const char* objectName, QWidget* parent) {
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
