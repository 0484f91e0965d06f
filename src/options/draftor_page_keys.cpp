// Keys of the Draftor page: section "Draftor".
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "options/components/calc_edit.h"
#include "options/components/font_list_box.h"
#include "options/key_rules.h"
#include "options/number_text.h"
#include "options/sys_dlg.h"
#include "shared/settings.h"

namespace options {

namespace {

constexpr char kDraftor[] = "Draftor";

// The edit is held as a pointer to member, so the constant table serves any dialog instance;
// this->* picks the edit of the one being loaded or saved.
struct TTextNumber {
  components::TCalcEdit* TSysDlg::*edit;
  const char* key;
  const char* defaultText;
  double defaultValue;
};

// In the order of the file.
constexpr TTextNumber kTextNumbers[] = {
    {&TSysDlg::CEHeight, "Height", "25.0", 25},
    {&TSysDlg::CEAspect, "Aspect", "1.0", 1},
    {&TSysDlg::CECharSpacing, "CharSpacing", "25.0", 25},
    {&TSysDlg::CESlant, "Slant", "0.0", 0},
    {&TSysDlg::CERotation, "Rotation", "0.0", 0},
    {&TSysDlg::CEWordSpacing, "WordSpacing", "25.0", 25},
    {&TSysDlg::CELineSpacing, "LineSpacing", "30.0", 30},
    {&TSysDlg::CELineDirection, "LineDirection", "0.0", 0},
};

// A missing key reads as "N", which leaves the box clear.
void loadFlag(const char* key, QCheckBox* box) {
  box->setChecked(StartsWithCapitalY(shared::ReadStringSetting(kDraftor, key, "N")));
}

}  // namespace

void TSysDlg::LoadDraftorPage() {
  loadFlag("ShowArrows", cadShowArrows);
  loadFlag("ShowMarkDimensions", cadShowMarkDimensions);
  for (const TTextNumber& number : kTextNumbers)
    (this->*number.edit)->SetValue(
        shared::ReadFloatSetting(kDraftor, number.key, number.defaultText, number.defaultValue));
  // KerningIndex gives the list position, so the items of CBKern have to stand in the order it
  // assumes; KerningText makes the way back on saving.
  CBKern->setCurrentIndex(KerningIndex(shared::ReadStringSetting(kDraftor, "Kerning", "Kern")));
  // FontPath has to be filled already, so the directory keys must be loaded before this page.
  FontListBox1->SetFontDirectory(FontPath->text());
  FontListBox1->SetUserFont(QString::fromStdString(shared::ReadStringSetting(kDraftor, "Font", "Arial")));
}

void TSysDlg::SaveDraftorPage() {
  shared::WriteStringSetting(kDraftor, "ShowArrows", YN(cadShowArrows->isChecked()));
  shared::WriteStringSetting(kDraftor, "ShowMarkDimensions", YN(cadShowMarkDimensions->isChecked()));
  // The same table as on loading, so a number added to it is both read and written; a new flag or
  // text key needs a line in both methods.
  for (const TTextNumber& number : kTextNumbers)
    shared::WriteStringSetting(kDraftor, number.key, FormatGeneral((this->*number.edit)->Value()));
  shared::WriteStringSetting(kDraftor, "Kerning", KerningText(CBKern->currentIndex()));
  shared::WriteStringSetting(kDraftor, "Font", FontListBox1->UserFont().toStdString());
}

}  // namespace options
