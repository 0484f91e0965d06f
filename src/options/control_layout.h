// Placing the dialog's controls at their given pixel positions.
#pragma once

#include <QString>

class QCheckBox;
class QFrame;
class QLabel;
class QRadioButton;
class QWidget;

namespace options {

// Height of check boxes and radio buttons.
inline constexpr int kCheckHeight = 17;

// A label at x,y with the height of its text; the "&" of its caption moves
// the focus to buddy.
QLabel* NewLabel(QWidget* parent, const char* name, const QString& caption, int x, int y,
                 QWidget* buddy);

// The same, vertically centred on the row of its buddy (whose geometry is set).
QLabel* NewRowLabel(QWidget* parent, const char* name, const QString& caption, int x,
                    QWidget* buddy);

// A raised panel at the given geometry.
QFrame* NewPanel(QWidget* parent, const char* name, int x, int y, int width, int height);

QCheckBox* NewCheckBox(QWidget* parent, const char* name, const QString& caption, int x, int y);
QRadioButton* NewRadioButton(QWidget* parent, const char* name, const QString& caption, int x,
                             int y);

// Marks the controls made here, whose width follows their caption.
inline constexpr char kFitToTextProperty[] = "fitToText";

// Gives a control the width of its text, held inside its parent.
void FitToText(QWidget* control);

}  // namespace options
