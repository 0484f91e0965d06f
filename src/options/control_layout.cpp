#include "options/control_layout.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QRadioButton>
#include <algorithm>

namespace options {

namespace {

// Space kept free between a control and the right edge of its parent, and
// between a label and the control it names.
constexpr int kRightMargin = 4;
constexpr int kBuddyGap = 3;
// Narrowest squeeze of a caption, in percent of the face's width.
constexpr int kMinimumStretch = 75;

// Width a control may take: up to its parent's right edge and, for a label,
// up to the control it names when that stands to its right on its row.
int AvailableWidth(const QWidget* control) {
  const QWidget* parent = control->parentWidget();
  int available =
      parent != nullptr ? parent->width() - control->x() - kRightMargin : control->width();
  const auto* label = qobject_cast<const QLabel*>(control);
  const QWidget* buddy = label != nullptr ? label->buddy() : nullptr;
  if (buddy != nullptr && buddy->parentWidget() == parent && buddy->x() > control->x() &&
      buddy->y() < control->y() + control->height() && control->y() < buddy->y() + buddy->height())
    available = std::min(available, buddy->x() - control->x() - kBuddyGap);
  return available;
}

template <typename Button>
Button* NewButton(QWidget* parent, const char* name, const QString& caption, int x, int y) {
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

QFrame* NewPanel(QWidget* parent, const char* name, int x, int y, int width, int height) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(QString::fromLatin1(name));
  // A styled frame: the style's own outline stays visible on a light page.
  panel->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
  panel->setGeometry(x, y, width, height);
  return panel;
}

QCheckBox* NewCheckBox(QWidget* parent, const char* name, const QString& caption, int x, int y) {
  return NewButton<QCheckBox>(parent, name, caption, x, y);
}

QRadioButton* NewRadioButton(QWidget* parent, const char* name, const QString& caption, int x,
                             int y) {
  return NewButton<QRadioButton>(parent, name, caption, x, y);
}

void FitToText(QWidget* control) {
  const int available = AvailableWidth(control);
  // Start from the face's own width, then squeeze it when the caption would
  // run into its neighbour: the given geometry stays, and nothing is cut.
  QFont font = control->testAttribute(Qt::WA_SetFont) ? control->font() : QFont();
  font.setStretch(QFont::Unstretched);
  control->setFont(font);
  const int natural = control->sizeHint().width();
  if (natural > available) {
    // Glyph widths round to whole pixels, so the first estimate may fall
    // just short; narrow on one percent at a time from there.
    int stretch = std::max(kMinimumStretch, QFont::Unstretched * available / natural);
    font.setStretch(stretch);
    control->setFont(font);
    while (control->sizeHint().width() > available && stretch > kMinimumStretch) {
      font.setStretch(--stretch);
      control->setFont(font);
    }
  }
  control->resize(std::max(std::min(control->sizeHint().width(), available), 1), control->height());
}

}  // namespace options
