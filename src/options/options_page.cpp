#include "options/options_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>
#include <string>
#include <vector>

#include "options/components/calc_edit.h"
#include "options/components/color_combo.h"
#include "options/components/font_list_box.h"
#include "options/components/post_combo_box.h"
#include "options/control_layout.h"
#include "options/keys/key_rules.h"
#include "options/lower_case_edit.h"
#include "options/pictures.h"
#include "options/sys_dlg.h"
#include "platform/qt/multi_lang.h"
#include "shared/number_text.h"
#include "shared/numerics.h"
#include "shared/settings.h"

namespace options {

namespace {

// The page's size inside the page control, so that controls placed on it
// can be fitted at once.
constexpr int kPageWidthInset = 8;
constexpr int kPageHeightInset = 28;
// The dialog's colour lists show every colour when dropped, in rows of this
// height.
constexpr int kColorListShown = 20;
constexpr int kColorItemHeight = 14;
// A font list starts on a symbol face until the settings name the font.
constexpr char kInitialListFont[] = "Marlett";
constexpr int kHeadingPixelSize = 12;
constexpr int kHeadingInset = 2;

QString Text(const char* text) { return text != nullptr ? QString::fromLatin1(text) : QString(); }

QStringList Items(const char* items) {
  return items != nullptr ? Text(items).split(QLatin1Char('|')) : QStringList();
}

QLabel* NewHeading(QWidget* panel, const TControlRow& row) {
  auto* heading = new QLabel(Text(row.caption), panel);
  QFont font = heading->font();
  font.setPixelSize(kHeadingPixelSize);
  font.setUnderline(true);
  heading->setFont(font);
  QPalette palette = heading->palette();
  palette.setColor(QPalette::WindowText, Qt::blue);
  heading->setPalette(palette);
  heading->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  heading->setGeometry(kHeadingInset, kHeadingInset, panel->width() - 2 * kHeadingInset,
                       heading->sizeHint().height());
  return heading;
}

components::TCalcEdit* NewCalcEdit(QWidget* parent, const TEditLimits& limits) {
  auto* edit = new components::TCalcEdit(parent);
  edit->SetDecimals(limits.decimals);
  edit->SetMinValue(limits.minValue);
  edit->SetMaxValue(limits.maxValue);
  if (limits.maxLength > 0) edit->setMaxLength(limits.maxLength);
  if (limits.initialText != nullptr)
    edit->setText(Text(limits.initialText));
  else
    edit->SetValue(limits.initialValue);
  return edit;
}

QComboBox* NewComboBox(QWidget* parent, const TControlRow& row, bool editable) {
  auto* combo = new QComboBox(parent);
  if (editable) {
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
  }
  combo->addItems(Items(row.items));
  combo->setCurrentIndex(-1);
  return combo;
}

components::TColorCombo* NewColorCombo(QWidget* parent) {
  auto* combo = new components::TColorCombo(parent);
  combo->setMaxVisibleItems(kColorListShown);
  combo->SetItemHeight(kColorItemHeight);
  combo->SetColorIdx(-1);
  return combo;
}

QToolButton* NewToolButton(QWidget* parent, const QIcon& icon) {
  auto* button = new QToolButton(parent);
  button->setIcon(icon);
  return button;
}

// Gives a control a font of its own pixel size and refits what follows its
// text: a label's height, a caption's width.
void SetPixelFont(QWidget* control, int pixels) {
  QFont font = control->font();
  font.setPixelSize(pixels);
  control->setFont(font);
  if (qobject_cast<QLabel*>(control) != nullptr)
    control->resize(control->width(), control->sizeHint().height());
  if (control->property(kFitToTextProperty).toBool()) FitToText(control);
}

void SetText(QWidget* control, const std::string& text) {
  if (auto* label = qobject_cast<QLabel*>(control))
    label->setText(QString::fromStdString(text));
  else if (auto* edit = qobject_cast<QLineEdit*>(control))
    edit->setText(QString::fromStdString(text));
}

std::string TextOf(const QWidget* control) {
  if (const auto* label = qobject_cast<const QLabel*>(control)) return label->text().toStdString();
  if (const auto* edit = qobject_cast<const QLineEdit*>(control)) return edit->text().toStdString();
  return {};
}

std::string NumberText(double value, TNumberForm form) {
  switch (form) {
    case TNumberForm::kFixed0:
      return shared::FormatFixed(value, 0);
    case TNumberForm::kFixed2:
      return shared::FormatFixed(value, 2);
    case TNumberForm::kWhole:
      return std::to_string(shared::RoundToInt32(value));
    case TNumberForm::kGeneral:
      break;
  }
  return shared::FormatGeneral(value);
}

const char* OneOrZero(bool on) { return on ? "1" : "0"; }

}  // namespace

TOptionsPage::TOptionsPage(QTabWidget* pages, const TPageTable& table, QWidget* form)
    : table_(table) {
  setObjectName(QString::fromLatin1(table.name));
  pages->addTab(this, Text(table.caption));
  resize(pages->width() - kPageWidthInset, pages->height() - kPageHeightInset);
  for (const TControlRow& row : table.controls) CreateControl(row, form);
}

void TOptionsPage::CreateControl(const TControlRow& row, QWidget* form) {
  QWidget* parent = row.parent != nullptr ? Find<QWidget>(row.parent) : this;
  QWidget* buddy = row.buddy != nullptr ? Find<QWidget>(row.buddy) : nullptr;
  const QRect geometry(row.x, row.y, row.width, row.height);
  QWidget* control = nullptr;
  switch (row.kind) {
    case TControlKind::kPanel:
      control = NewPanel(parent, row.name, row.x, row.y, row.width, row.height);
      break;
    case TControlKind::kGroupBox:
      control = new QGroupBox(Text(row.caption), parent);
      control->setGeometry(geometry);
      break;
    case TControlKind::kHeading:
      control = NewHeading(parent, row);
      break;
    case TControlKind::kLabel:
      control = NewLabel(parent, row.name, Text(row.caption), row.x, row.y, buddy);
      break;
    case TControlKind::kRowLabel:
      control = NewRowLabel(parent, row.name, Text(row.caption), row.x, buddy);
      break;
    case TControlKind::kCentredText: {
      auto* label = new QLabel(parent);
      label->setAlignment(Qt::AlignCenter);
      control = label;
      control->setGeometry(geometry);
      break;
    }
    case TControlKind::kImage:
      control = new QLabel(parent);
      control->setGeometry(geometry);
      break;
    case TControlKind::kCheckBox:
      control = NewCheckBox(parent, row.name, Text(row.caption), row.x, row.y);
      break;
    case TControlKind::kRadioButton:
      control = NewRadioButton(parent, row.name, Text(row.caption), row.x, row.y);
      break;
    case TControlKind::kScaleBox:
      control = new QCheckBox(parent);
      control->setGeometry(row.x, row.y, kScaleBoxSize, kScaleBoxSize);
      break;
    case TControlKind::kLineEdit:
      control = new QLineEdit(parent);
      control->setGeometry(geometry);
      break;
    case TControlKind::kLowerCaseEdit:
      control = new TLowerCaseEdit(parent);
      control->setGeometry(geometry);
      break;
    case TControlKind::kCalcEdit:
      control = NewCalcEdit(parent, row.limits);
      control->setGeometry(geometry);
      break;
    case TControlKind::kComboBox:
    case TControlKind::kEditableComboBox:
      control = NewComboBox(parent, row, row.kind == TControlKind::kEditableComboBox);
      control->setGeometry(geometry);
      break;
    case TControlKind::kColorCombo:
      control = NewColorCombo(parent);
      control->setGeometry(geometry);
      break;
    case TControlKind::kPostCombo: {
      auto* combo = new components::TPostComboBox(parent);
      combo->SetSorted(true);
      control = combo;
      control->setGeometry(geometry);
      break;
    }
    case TControlKind::kFontList: {
      auto* list = new components::TFontListBox(parent);
      list->setGeometry(geometry);
      list->SetUserFont(QString::fromLatin1(kInitialListFont));
      control = list;
      break;
    }
    case TControlKind::kLanguageList: {
      // Owned by the form, whose controls it translates; shown on the page.
      auto* languages = new platform::TMultLang(form);
      languages->SetParent(parent);
      languages->setGeometry(geometry);
      languages->SetLanguageFile(kDialogLanguageFile);
      control = languages;
      break;
    }
    case TControlKind::kBrowseButton:
      control = NewToolButton(parent, FolderPicture());
      control->setGeometry(geometry);
      break;
    case TControlKind::kToolLibraryButton:
      control = NewToolButton(parent, ToolLibraryPicture());
      control->setGeometry(geometry);
      break;
  }
  control->setObjectName(QString::fromLatin1(row.name));
  if (row.hint != nullptr) control->setToolTip(Text(row.hint));
  if (row.checked) static_cast<QAbstractButton*>(control)->setChecked(true);
  if (row.pixelSize != 0) SetPixelFont(control, row.pixelSize);
}

void TOptionsPage::Load() {
  for (const TKeyRow& row : table_.keys) LoadKey(row);
}

void TOptionsPage::Save() {
  std::vector<const TKeyRow*> saved;
  for (const TKeyRow& row : table_.keys)
    if (row.saveRank > 0) saved.push_back(&row);
  std::stable_sort(saved.begin(), saved.end(),
                   [](const TKeyRow* a, const TKeyRow* b) { return a->saveRank < b->saveRank; });
  for (const TKeyRow* row : saved) SaveKey(*row);
  Saved();
}

void TOptionsPage::LoadOwnKey(const TKeyRow&) {}

void TOptionsPage::SaveOwnKey(const TKeyRow&) {}

void TOptionsPage::LoadKey(const TKeyRow& row) {
  const auto readText = [&row] {
    return shared::ReadStringSetting(row.section, row.key, row.defaultText);
  };
  const auto readNumber = [&row] {
    return shared::ReadFloatSetting(row.section, row.key, row.defaultText, row.defaultValue);
  };
  const auto check = [this, &row](bool on) { Find<QAbstractButton>(row.control)->setChecked(on); };
  switch (row.rule) {
    case TKeyRule::kText:
      SetText(Find<QWidget>(row.control), readText());
      break;
    case TKeyRule::kYesFlag:
      check(YesTest(readText()));
      break;
    case TKeyRule::kYFlag:
      check(YTest(readText()));
      break;
    case TKeyRule::kCapitalYFlag:
      check(StartsWithCapitalY(readText()));
      break;
    case TKeyRule::kOneFlag:
      check(shared::RoundToInt32(readNumber()) == 1);
      break;
    case TKeyRule::kNonZeroFlag:
      check(shared::RoundToInt16(readNumber()) != 0);
      break;
    case TKeyRule::kNumber: {
      const double value = readNumber();
      Find<components::TCalcEdit>(row.control)
          ->SetValue(row.roundedOnLoad ? shared::RoundToInt32(value) : value);
      break;
    }
    case TKeyRule::kColorIndex:
      Find<components::TColorCombo>(row.control)->SetColorIdx(shared::RoundToInt32(readNumber()));
      break;
    case TKeyRule::kKerning:
      Find<QComboBox>(row.control)->setCurrentIndex(KerningIndex(readText()));
      break;
    case TKeyRule::kKept:
      readText();
      break;
    case TKeyRule::kPageOwn:
      LoadOwnKey(row);
      break;
  }
}

void TOptionsPage::SaveKey(const TKeyRow& row) {
  const auto write = [&row](const std::string& text) {
    shared::WriteStringSetting(row.section, row.key, text);
  };
  const auto checked = [this, &row] { return Find<QAbstractButton>(row.control)->isChecked(); };
  switch (row.rule) {
    case TKeyRule::kText:
      write(TextOf(Find<QWidget>(row.control)));
      break;
    case TKeyRule::kYesFlag:
      write(YesNo(checked()));
      break;
    case TKeyRule::kYFlag:
    case TKeyRule::kCapitalYFlag:
      write(YN(checked()));
      break;
    case TKeyRule::kOneFlag:
    case TKeyRule::kNonZeroFlag:
      write(OneOrZero(checked()));
      break;
    case TKeyRule::kNumber:
      write(NumberText(Find<components::TCalcEdit>(row.control)->Value(), row.form));
      break;
    case TKeyRule::kColorIndex:
      write(std::to_string(Find<components::TColorCombo>(row.control)->ColorIdx()));
      break;
    case TKeyRule::kKerning:
      write(KerningText(Find<QComboBox>(row.control)->currentIndex()));
      break;
    case TKeyRule::kKept:
      break;
    case TKeyRule::kPageOwn:
      SaveOwnKey(row);
      break;
  }
}

}  // namespace options
