// What the first show reads, shows and leaves in the settings file.
#include <sys/inotify.h>
#include <unistd.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "dialog_fixture.h"
#include "options/components/calc_edit.h"
#include "options/components/color_combo.h"
#include "options/components/material_library.h"
#include "options/components/post_combo_box.h"
#include "options/lower_case_edit.h"
#include "platform/core/file_names.h"
#include "platform/core/file_system.h"
#include "platform/core/windows_dir.h"
#include "shared/settings.h"

namespace options {
namespace {

// Every key read as a number or a string is written back as it is read, so
// the file lists the keys in the order the pages load them: the file that OK
// leaves, but for the Mill numbers in their read form and TolByUnits, which
// is read without write-back.
TEST_F(DialogTest, ShowAndCancelOnAnEmptyFileLeavesEveryKeyWithItsDefault) {
  {
    const auto dialog = ShownDialog();
    dialog->CancelBitBtn->click();
    EXPECT_EQ(dialog->result(), kModalCancel);
  }
  std::vector<std::string> expected;
  for (const std::string& line : FixtureSettingsLines("settings_after_ok.ini")) {
    if (line == "XCorner_Angle=50.00")
      expected.push_back("XCorner_Angle=50");
    else if (line == "Overlap-%=60.00")
      expected.push_back("Overlap-%=60");
    else if (line != "TolByUnits=Y")
      expected.push_back(line);
  }
  EXPECT_EQ(SettingsLines(), expected);
}

// The pages' write-backs on a file that lacks every key of theirs go to the
// file as one replacement, as the start-up's do, not one per key: on a large
// file each replacement costs a parse, a write and an fsync of all of it.
TEST_F(DialogTest, TheFirstShowReplacesTheFileOnceForAllItsWriteBacks) {
  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  // Both halves of each rename, so that the kernel cannot merge the events of
  // two renames into one.
  ASSERT_GE(
      ::inotify_add_watch(watch, platform::WindowsDirectory().c_str(), IN_MOVED_FROM | IN_MOVED_TO),
      0);
  const auto dialog = ShownDialog();
  int replacements = 0;
  alignas(inotify_event) char events[64 * 1024];
  for (ssize_t n; (n = ::read(watch, events, sizeof events)) > 0;) {
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(events + at);
      if ((event->mask & IN_MOVED_TO) != 0 && event->len > 0 &&
          std::string(event->name) == "torvix5.ini")
        ++replacements;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  ::close(watch);
  EXPECT_EQ(replacements, 1);
  dialog->CancelBitBtn->click();
}

TEST_F(DialogTest, FirstShowFillsTheControlsAndCreatesTheDirectories) {
  const auto dialog = ShownDialog();
  EXPECT_EQ(Find<QLineEdit>(*dialog, "MailPath")->text(), "mail-box");
  EXPECT_EQ(Find<components::TCalcEdit>(*dialog, "ChainTolEdit")->Value(), 0.001);
  EXPECT_EQ(Find<components::TCalcEdit>(*dialog, "CEHeight")->Value(), 25.0);
  EXPECT_EQ(Find<components::TCalcEdit>(*dialog, "XCornerCalc")->Value(), 50.0);
  EXPECT_EQ(Find<components::TCalcEdit>(*dialog, "DPIEdit")->Value(), 300.0);
  EXPECT_EQ(Find<components::TColorCombo>(*dialog, "VectorColorCombo")->ColorIdx(), 1);
  EXPECT_EQ(Find<components::TColorCombo>(*dialog, "ScreenColorCombo")->ColorIdx(), 0);
  EXPECT_TRUE(Find<QRadioButton>(*dialog, "TolByUnits")->isChecked());
  EXPECT_FALSE(Find<QRadioButton>(*dialog, "TolByPercent")->isChecked());
  EXPECT_FALSE(Find<QCheckBox>(*dialog, "IMCScriptManual")->isChecked());
  EXPECT_TRUE(Find<QCheckBox>(*dialog, "IMCScriptEmboss")->isChecked());
  EXPECT_EQ(dialog->PageControl1->currentWidget(), dialog->GenralTabSheet);
  EXPECT_FALSE(dialog->FirstShowPending());
  for (const char* name : {"mail-box", "posts", "fonts"})
    EXPECT_TRUE(platform::DirectoryExists(WorkDirectory() + "/" + name)) << name;
}

TEST_F(DialogTest, ADirectoryThatCannotBeCreatedKeepsItsName) {
  WriteKey("Directories", "Mail", "no-parent/mail");
  const auto dialog = ShownDialog();
  EXPECT_EQ(Find<QLineEdit>(*dialog, "MailPath")->text(), "no-parent/mail");
  EXPECT_FALSE(platform::DirectoryExists(WorkDirectory() + "/no-parent"));
  EXPECT_EQ(shared::MailDir, "no-parent/mail");
}

struct UnitsCase {
  const char* value;
  int item;
  double factor;
};

TEST_F(DialogTest, UnitsContainingInSelectInch) {
  const UnitsCase cases[] = {{"inch", 1, 25.4},      {"Inches", 1, 25.4}, {"min", 1, 25.4},
                             {"Millimetre", 0, 1.0}, {"MM", 0, 1.0},      {"", 0, 1.0}};
  for (const UnitsCase& c : cases) {
    WriteKey("System", "Units", c.value);
    const auto dialog = ShownDialog();
    EXPECT_EQ(Find<QComboBox>(*dialog, "UnitsComboBox")->currentIndex(), c.item) << c.value;
    EXPECT_EQ(shared::UnitFactor, c.factor) << c.value;
    // The text as read stays in the file until OK.
    EXPECT_EQ(Key("System", "Units"), c.value);
  }
}

struct KerningCase {
  const char* value;
  int item;
};

TEST_F(DialogTest, KerningValueSelectsItsItem) {
  const KerningCase cases[] = {{"Constant", 2}, {"CONST", 2}, {"t", 2},
                               {"th", 1},       {"Kern", 0},  {"", 0}};
  for (const KerningCase& c : cases) {
    WriteKey("Draftor", "Kerning", c.value);
    const auto dialog = ShownDialog();
    EXPECT_EQ(Find<QComboBox>(*dialog, "CBKern")->currentIndex(), c.item) << c.value;
  }
}

struct FlagCase {
  const char* section;
  const char* key;
  const char* value;
  const char* box;
  bool checked;
};

// Each kind of flag key reads its text by a rule of its own.
TEST_F(DialogTest, EachFlagKeyChecksItsBoxByItsOwnRule) {
  const FlagCase cases[] = {
      // "YES" anywhere, in any case.
      {"Mill", "FastDisplay", "yes", "DisplayListCB", true},
      {"Mill", "FastDisplay", "Yes", "DisplayListCB", true},
      {"Mill", "FastDisplay", "NO", "DisplayListCB", false},
      {"Mill", "FastDisplay", "Y", "DisplayListCB", false},
      // Anything but "FILE" sends directly.
      {"Mill", "Send", "file", "CBDirect", false},
      {"Mill", "Send", "FILE", "CBDirect", false},
      {"Mill", "Send", "DIRECT", "CBDirect", true},
      {"Mill", "Send", "", "CBDirect", true},
      // A capital "Y" first.
      {"Draftor", "ShowArrows", "Y", "cadShowArrows", true},
      {"Draftor", "ShowArrows", "Yes", "cadShowArrows", true},
      {"Draftor", "ShowArrows", "y", "cadShowArrows", false},
      {"Draftor", "ShowArrows", "N", "cadShowArrows", false},
      // "Y" first, in any case.
      {"IMC", "Script_Manual", "y", "IMCScriptManual", true},
      {"IMC", "Script_Emboss", "no", "IMCScriptEmboss", false},
      {"IMC", "DynamicDraw", "yes", "cbDynamicDraw", true},
      {"IMC", "TolByUnits", "n", "TolByUnits", false},
      {"IMC", "TolByUnits", "yes", "TolByUnits", true},
      // A number that rounds to exactly 1.
      {"System", "Left_Scale", "2", "LeftScaleCB", false},
      {"System", "Top_Scale", "1.4", "TopScaleCB", true},
      {"System", "Right_Scale", "0.5", "RightScaleCB", false},
      {"System", "Bottom_Scale", "1", "BottomScaleCB", true},
      // A number that rounds to anything but 0.
      {"Mill", "SlotSubMode", "0.4", "SlotCutModeCB", false},
      {"Mill", "SlotSubMode", "2", "SlotCutModeCB", true},
      {"Mill", "SlotSubMode", "-1", "SlotCutModeCB", true},
  };
  for (const FlagCase& c : cases) {
    WriteKey(c.section, c.key, c.value);
    const auto dialog = ShownDialog();
    EXPECT_EQ(Find<QAbstractButton>(*dialog, c.box)->isChecked(), c.checked)
        << c.key << "=" << c.value;
  }
}

TEST_F(DialogTest, ValuesOutsideTheLimitsKeepTheInitialValue) {
  WriteKey("Trace", "DPI", "50");
  WriteKey("Mill", "XCorner_Angle", "90");
  WriteKey("System", "Chain_Tol", "2");
  const auto dialog = ShownDialog();
  EXPECT_EQ(Find<components::TCalcEdit>(*dialog, "DPIEdit")->Value(), 300.0);
  EXPECT_EQ(Find<components::TCalcEdit>(*dialog, "DPIEdit")->text(), "300");
  EXPECT_EQ(Find<components::TCalcEdit>(*dialog, "XCornerCalc")->Value(), 50.0);
  EXPECT_EQ(Find<components::TCalcEdit>(*dialog, "ChainTolEdit")->Value(), 0.001);
  // The global takes the value as read.
  EXPECT_EQ(shared::ChainTol, 2.0);
  EXPECT_EQ(Key("Trace", "DPI"), "50");
}

TEST_F(DialogTest, MissingRightScaleIsOffInTheDialogButOnAtLibraryStart) {
  const auto dialog = ShownDialog();
  EXPECT_FALSE(Find<QCheckBox>(*dialog, "RightScaleCB")->isChecked());
  EXPECT_FALSE(Find<QCheckBox>(*dialog, "BottomScaleCB")->isChecked());
  EXPECT_TRUE(Find<QCheckBox>(*dialog, "LeftScaleCB")->isChecked());
  EXPECT_TRUE(Find<QCheckBox>(*dialog, "TopScaleCB")->isChecked());
  EXPECT_TRUE(shared::ScaleFlags.Right);
}

TEST_F(DialogTest, UnreadableUndoLevelsReadAsFour) {
  WriteKey("Mill", "UndoLevels", "abc");
  const auto dialog = ShownDialog();
  EXPECT_EQ(Find<components::TCalcEdit>(*dialog, "UndoCalc")->Value(), 4.0);
  EXPECT_EQ(Key("Mill", "UndoLevels"), "4");
}

TEST_F(DialogTest, ScreenColorIndexIsRoundedHalvesToEven) {
  WriteKey("System", "ScreenColorIndex", "2.5");
  const auto dialog = ShownDialog();
  EXPECT_EQ(Find<components::TColorCombo>(*dialog, "ScreenColorCombo")->ColorIdx(), 2);
  EXPECT_EQ(shared::ScreenColorIndexValue, 2);
  EXPECT_EQ(Key("System", "ScreenColorIndex"), "2.5");
}

TEST_F(DialogTest, ToleranceThatIsNoNumberKeepsTheEditAndTheOtherPagesLoad) {
  WriteKey("IMC", "TolValue", "abc");
  WriteKey("Trace", "DPI", "600");
  const auto dialog = ShownDialog();
  EXPECT_EQ(Find<components::TCalcEdit>(*dialog, "TolValue")->Value(), 0.1);
  EXPECT_EQ(Find<components::TCalcEdit>(*dialog, "TolValue")->text(), "0.1");
  EXPECT_EQ(Key("IMC", "TolValue"), "0.1");
  EXPECT_EQ(Find<components::TCalcEdit>(*dialog, "DPIEdit")->Value(), 600.0);
}

TEST_F(DialogTest, ToleranceIsReadPlainAndWrittenBackInTheNumberForm) {
  WriteKey("IMC", "TolValue", "0.123456");
  WriteKey("IMC", "TolByUnits", "n");
  const auto dialog = ShownDialog();
  EXPECT_EQ(Find<components::TCalcEdit>(*dialog, "TolValue")->Value(), 0.123456);
  EXPECT_EQ(Key("IMC", "TolValue"), "0.1235");
  EXPECT_FALSE(Find<QRadioButton>(*dialog, "TolByUnits")->isChecked());
  EXPECT_TRUE(Find<QRadioButton>(*dialog, "TolByPercent")->isChecked());
}

TEST_F(DialogTest, LongToolLibraryAndMaterialNamesAreKeptWhole) {
  const std::string tools =
      "/home/someone/a/rather/deep/folder/of/machining/projects/and/libraries/" +
      std::string(40, 't') + ".ctr";
  const std::string material(50, 'm');
  WriteKey("Mill", "Tools", tools);
  WriteKey("Mill", "BilletMaterial", material);
  {
    const auto dialog = ShownDialog();
    EXPECT_EQ(Find<QLabel>(*dialog, "ToolDefName")->text().toStdString(), tools);
    EXPECT_EQ(components::BilletMaterialName, material);
    dialog->OKBitBtn->click();
  }
  EXPECT_EQ(Key("Mill", "Tools"), tools);
}

TEST_F(DialogTest, MaterialListSelectsTheBilletMaterialOfTheLibrary) {
  WriteKey("Directories", "System", TORVIX_FIXTURES "/components/materials/v5");
  WriteKey("Mill", "BilletMaterial", "BRASS");
  {
    const auto dialog = ShownDialog();
    ASSERT_EQ(Find<QComboBox>(*dialog, "MaterialCombo")->count(), 3);
    EXPECT_EQ(Find<QComboBox>(*dialog, "MaterialCombo")->itemText(0), "Aluminium");
    EXPECT_EQ(Find<QComboBox>(*dialog, "MaterialCombo")->currentIndex(), 2);
    EXPECT_EQ(Find<QComboBox>(*dialog, "MaterialCombo")->currentText(), "Brass");
    dialog->OKBitBtn->click();
  }
  // The name as the library spells it.
  EXPECT_EQ(Key("Mill", "BilletMaterial"), "Brass");
}

TEST_F(DialogTest, MachineListReadsThePostDirectoryOfTheSettings) {
  WriteKey("Directories", "Posts", TORVIX_FIXTURES "/components/posts");
  WriteKey("Mill", "Machine", "TWIN");
  {
    const auto dialog = ShownDialog();
    EXPECT_GT(Find<components::TPostComboBox>(*dialog, "MachineCombo")->count(), 0);
    EXPECT_EQ(Find<components::TPostComboBox>(*dialog, "MachineCombo")->PostDirectory(),
              TORVIX_FIXTURES "/components/posts");
    EXPECT_EQ(Find<components::TPostComboBox>(*dialog, "MachineCombo")->Post(), "TWIN");
    dialog->OKBitBtn->click();
  }
  EXPECT_EQ(Key("Mill", "Machine"), "TWIN");
}

TEST_F(DialogTest, WithoutAMaterialLibraryTheMaterialListIsEmpty) {
  WriteKey("Mill", "BilletMaterial", "Brass");
  const auto dialog = ShownDialog();
  EXPECT_EQ(Find<QComboBox>(*dialog, "MaterialCombo")->count(), 0);
  EXPECT_EQ(Find<QComboBox>(*dialog, "MaterialCombo")->currentText(), "");
}

TEST_F(DialogTest, SystemDirectoryIsShownInLowerCase) {
  WriteKey("Directories", "System", "SysDir");
  const auto dialog = ShownDialog();
  EXPECT_EQ(Find<TLowerCaseEdit>(*dialog, "SystPath")->text(), "sysdir");
  // The directory itself is used as stored.
  EXPECT_EQ(shared::SystemDir, "SysDir");
  EXPECT_EQ(dialog->LanguageFileName(), platform::JoinFileName("SysDir", "Prefdlg.lan"));
}

TEST_F(DialogTest, EmptySystemDirectoryStandsForTheCurrentOne) {
  WriteKey("Directories", "System", "");
  const auto dialog = ShownDialog();
  EXPECT_EQ(shared::SystemDir, ".");
  EXPECT_EQ(Find<TLowerCaseEdit>(*dialog, "SystPath")->text(), ".");
  EXPECT_EQ(Key("Directories", "System"), "");
}

TEST_F(DialogTest, ASecondShowLoadsNothing) {
  const auto dialog = ShownDialog();
  dialog->hide();
  WriteKey("Trace", "DPI", "600");
  WriteKey("Draftor", "Height", "7");
  dialog->show();
  EXPECT_EQ(Find<components::TCalcEdit>(*dialog, "DPIEdit")->Value(), 300.0);
  EXPECT_EQ(Find<components::TCalcEdit>(*dialog, "CEHeight")->Value(), 25.0);
}

struct EditCase {
  const char* name;
  int decimals;
  double minValue;
  double maxValue;
  const char* text;
  double value;
};

// Before any load: the limits a read value must meet, and what the edit
// keeps when it is refused. Equal limits accept any value.
TEST_F(DialogTest, NumericEditsStartWithTheirLimitsAndInitialValues) {
  const TSysDlg dialog;
  const EditCase cases[] = {
      {"ChainTolEdit", 7, 1e-7, 1, "0.001", 0.001},
      {"CEHeight", 5, 0.000001, 10000, "0", 0},
      {"CEAspect", 5, 0.000001, 10000, "0", 0},
      {"CECharSpacing", 5, 0.000001, 10000, "0", 0},
      {"CESlant", 5, 0, 0, "0", 0},
      {"CERotation", 5, 0, 0, "0", 0},
      {"CEWordSpacing", 5, 0.000001, 10000, "0", 0},
      {"CELineSpacing", 5, 0.000001, 10000, "0", 0},
      {"CELineDirection", 5, 0, 0, "0", 0},
      // The value follows the text shown, so that OK writes what is seen.
      {"TolValue", 6, 0, 99, "0.1", 0.1},
      {"XCornerCalc", 0, 10, 85, "50", 50},
      {"UndoCalc", 0, 0, 10, "0", 0},
      {"OverlapCalc", 0, 1, 99, "60", 60},
      {"DPIEdit", 0, 75, 2400, "300", 300},
  };
  for (const EditCase& c : cases) {
    const auto* edit = dialog.findChild<components::TCalcEdit*>(c.name);
    ASSERT_NE(edit, nullptr) << c.name;
    EXPECT_EQ(edit->Decimals(), c.decimals) << c.name;
    EXPECT_EQ(edit->MinValue(), c.minValue) << c.name;
    EXPECT_EQ(edit->MaxValue(), c.maxValue) << c.name;
    EXPECT_EQ(edit->text(), c.text) << c.name;
    EXPECT_EQ(edit->Value(), c.value) << c.name;
  }
  EXPECT_EQ(Find<components::TCalcEdit>(dialog, "TolValue")->maxLength(), 20);
}

struct CheckCase {
  const char* name;
  const char* caption;
  const char* hint;
  bool checked;
};

TEST_F(DialogTest, CheckBoxesStartWithTheirCaptionsHintsAndStates) {
  const TSysDlg dialog;
  const CheckCase cases[] = {
      {"cadShowArrows", "Show Vector Arrows", "", false},
      {"cadShowMarkDimensions", "Show MarkBox Dimensions", "", false},
      {"TolByUnits", "Units (Inch/mm)", "", true},
      {"TolByPercent", "Percents (%)", "", false},
      {"cbDynamicDraw", "Dynamic Fractal drawing", "", false},
      {"IMCScriptEmboss", "Emboss Geometries", "", false},
      {"IMCScriptOffset", "Offset", "", false},
      {"SlotCutModeCB", "&Slot in Bi-directional mode", "Cut back and forth", false},
      {"GougeCheckCB", "&Gouge Check On", "Use Tool length for surface gouge checking", true},
      {"ApproxTPCurveCB", "&Curve based Toolpath", "Calculate surface milling with smooth curves",
       true},
      {"BlendCornersCB", "&Blend Toolpath Corners", "Force blended motions instead of corners",
       false},
      {"DirectTPToMachineCB", "&Post Toolpath Directly",
       "No toolpath is created, The toolpath is sent directly to the machine", false},
      {"OutputTPOnlyCB", "&Output Toolpath only", "Enable output of toolpaths only", true},
      {"DisplayListCB", "&Fast Draw", "Optimize dispaly by using memory", true},
      {"CBDirect", "&Direct to machine", "Send file directly to print spooler", false},
      {"CBShowChainStart", "S&how chain starts", "Send file directly to print spooler", false},
  };
  for (const CheckCase& c : cases) {
    const auto* box = dialog.findChild<QAbstractButton*>(c.name);
    ASSERT_NE(box, nullptr) << c.name;
    EXPECT_EQ(box->text(), c.caption) << c.name;
    EXPECT_EQ(box->toolTip(), c.hint) << c.name;
    EXPECT_EQ(box->isChecked(), c.checked) << c.name;
  }
}

TEST_F(DialogTest, PagesStandInTheirOrderUnderTheFormCaption) {
  const TSysDlg dialog;
  EXPECT_EQ(dialog.windowTitle(), "System Options");
  EXPECT_EQ(dialog.size(), QSize(386, 325));
  EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  const QWidget* pages[] = {dialog.TraceTabSheet, dialog.TabSheet3, dialog.IMCTabSheet,
                            dialog.MillTabSheet, dialog.GenralTabSheet};
  const char* captions[] = {"Trace", "Draftor", "IMC", "Mill", "General"};
  ASSERT_EQ(dialog.PageControl1->count(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(dialog.PageControl1->widget(i), pages[i]) << captions[i];
    EXPECT_EQ(dialog.PageControl1->tabText(i), captions[i]);
  }
  const char* buttons[] = {"OKBitBtn", "CancelBitBtn", "HelpBitBtn"};
  const int lefts[] = {75, 159, 243};
  for (int i = 0; i < 3; ++i) {
    const auto* button = dialog.findChild<QPushButton*>(buttons[i]);
    ASSERT_NE(button, nullptr) << buttons[i];
    EXPECT_EQ(button->geometry(), QRect(lefts[i], 296, 75, 25)) << buttons[i];
  }
  EXPECT_EQ(dialog.HelpBitBtn->text(), "Help");
}

}  // namespace
}  // namespace options
