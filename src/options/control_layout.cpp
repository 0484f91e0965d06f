#include "options/control_layout.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <algorithm>

namespace options {

namespace {

// Space kept free between a control and the right edge of its parent.
constexpr int kRightMargin = 4;

template <typename Button>
Button* newButton(QWidget* parent, const char* name, const QString& caption, int x, int y) {
  auto* button = new Button(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->move(x, y);
  button->resize(button->width(), kCheckHeight);
  button->setProperty(kFitToTextProperty, true);
  FitToText(button);
  return button;
}

}  // namespace

QLabel* NewLabel(QWidget* parent, const char* name, const QString& caption, int x, int y,
                 QWidget* buddy) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setBuddy(buddy);
  label->move(x, y);
  label->resize(label->width(), label->sizeHint().height());
  label->setProperty(kFitToTextProperty, true);
  FitToText(label);
  return label;
}

QLabel* NewRowLabel(QWidget* parent, const char* name, const QString& caption, int x,
                    QWidget* buddy) {
  QLabel* label = NewLabel(parent, name, caption, x, buddy->y(), buddy);
  label->move(x, buddy->y() + (buddy->height() - label->height()) / 2);
  return label;
}

QCheckBox* NewCheckBox(QWidget* parent, const char* name, const QString& caption, int x, int y) {
  return newButton<QCheckBox>(parent, name, caption, x, y);
}

QRadioButton* NewRadioButton(QWidget* parent, const char* name, const QString& caption, int x,
                             int y) {
  return newButton<QRadioButton>(parent, name, caption, x, y);
}

void FitToText(QWidget* control) {
  int width = control->sizeHint().width();
  if (QWidget* parent = control->parentWidget())
    width = std::min(width, parent->width() - control->x() - kRightMargin);
  control->resize(std::max(width, 1), control->height());
}

}  // namespace options
