// Layout of the Draftor page: drafting flags and the text defaults.
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>

#include "options/components/calc_edit.h"
#include "options/components/font_list_box.h"
#include "options/control_layout.h"
#include "options/sys_dlg.h"

namespace options {

namespace {

constexpr int kEditLeft = 124;
constexpr int kEditWidth = 80;
// The rows stand 20 pixels apart; edits one pixel lower than that keep a
// gap between neighbours.
constexpr int kEditHeight = 19;
constexpr int kLabelLeft = 8;
constexpr double kTextLimitMin = 0.000001;
constexpr double kTextLimitMax = 10000.0;

QLabel* newHeading(QFrame* panel, const char* name, const QString& caption) {
  auto* heading = new QLabel(caption, panel);
  heading->setObjectName(QString::fromLatin1(name));
  QFont font = heading->font();
  font.setPixelSize(12);
  font.setUnderline(true);
  heading->setFont(font);
  QPalette palette = heading->palette();
  palette.setColor(QPalette::WindowText, Qt::blue);
  heading->setPalette(palette);
  heading->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  heading->setGeometry(2, 2, panel->width() - 4, heading->sizeHint().height());
  return heading;
}

components::TCalcEdit* newTextEdit(QWidget* panel, const char* name, int y, bool limited) {
  auto* edit = new components::TCalcEdit(panel);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setGeometry(kEditLeft, y, kEditWidth, kEditHeight);
  edit->SetDecimals(5);
  if (limited) {
    edit->SetMinValue(kTextLimitMin);
    edit->SetMaxValue(kTextLimitMax);
  }
  edit->setText(QStringLiteral("0"));
  return edit;
}

}  // namespace

void TSysDlg::createDraftorPage() {
  QWidget* page = TabSheet3;

  Panel2 = NewPanel(page, "Panel2", 8, 0, 357, 65);
  DraftingHeading = newHeading(Panel2, "DraftingHeading", QStringLiteral("Drafting Parameters"));
  cadShowArrows = NewCheckBox(Panel2, "cadShowArrows", QStringLiteral("Show Vector Arrows"), 8, 20);
  cadShowMarkDimensions = NewCheckBox(Panel2, "cadShowMarkDimensions",
                                      QStringLiteral("Show MarkBox Dimensions"), 8, 44);

  Panel3 = NewPanel(page, "Panel3", 8, 68, 357, 189);
  TextHeading = newHeading(Panel3, "TextHeading", QStringLiteral("Text Parameters"));
  // The first row is raised by four pixels so that it does not run into the
  // second one.
  CEHeight = newTextEdit(Panel3, "CEHeight", 20, true);
  HeightLabel = NewRowLabel(Panel3, "HeightLabel", QStringLiteral("&Height :"), kLabelLeft, CEHeight);
  CEAspect = newTextEdit(Panel3, "CEAspect", 40, true);
  AspectLabel =
      NewRowLabel(Panel3, "AspectLabel", QStringLiteral("Text &Aspect :"), kLabelLeft, CEAspect);
  CECharSpacing = newTextEdit(Panel3, "CECharSpacing", 60, true);
  CharSpacingLabel = NewRowLabel(Panel3, "CharSpacingLabel",
                                 QStringLiteral("&Character Spacing (%) :"), kLabelLeft, CECharSpacing);
  CESlant = newTextEdit(Panel3, "CESlant", 80, false);
  SlantLabel = NewRowLabel(Panel3, "SlantLabel", QStringLiteral("&Slant :"), kLabelLeft, CESlant);
  CERotation = newTextEdit(Panel3, "CERotation", 100, false);
  RotationLabel =
      NewRowLabel(Panel3, "RotationLabel", QStringLiteral("&Rotation :"), kLabelLeft, CERotation);
  CEWordSpacing = newTextEdit(Panel3, "CEWordSpacing", 120, true);
  WordSpacingLabel = NewRowLabel(Panel3, "WordSpacingLabel", QStringLiteral("&Word Spacing(%) :"),
                                 kLabelLeft, CEWordSpacing);
  CELineSpacing = newTextEdit(Panel3, "CELineSpacing", 140, true);
  LineSpacingLabel = NewRowLabel(Panel3, "LineSpacingLabel", QStringLiteral("&Line Spacing :"),
                                 kLabelLeft, CELineSpacing);
  CELineDirection = newTextEdit(Panel3, "CELineDirection", 160, false);
  LineDirectionLabel = NewRowLabel(Panel3, "LineDirectionLabel", QStringLiteral("Line &Direction :"),
                                   kLabelLeft, CELineDirection);

  FontListBox1 = new components::TFontListBox(Panel3);
  FontListBox1->setObjectName(QStringLiteral("FontListBox1"));
  FontListBox1->setGeometry(212, 40, 121, 77);
  FontListBox1->SetUserFont(QStringLiteral("Marlett"));
  FontListLabel = NewLabel(Panel3, "FontListLabel", QStringLiteral("&Font :"), 212, 24, FontListBox1);

  CBKern = new QComboBox(Panel3);
  CBKern->setObjectName(QStringLiteral("CBKern"));
  CBKern->addItems({QStringLiteral("Kern"), QStringLiteral("Width"), QStringLiteral("Constant")});
  CBKern->setCurrentIndex(-1);
  CBKern->setGeometry(212, 144, 121, 21);
  CBKern->setToolTip(QStringLiteral("Text Kerning Values"));
  KerningLabel = NewLabel(Panel3, "KerningLabel", QStringLiteral("&Kerning mode :"), 212, 128, CBKern);
}

}  // namespace options
