// What OK writes, and the message that tells the host's windows.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <functional>

#include "dialog_fixture.h"
#include "options/components/calc_edit.h"
#include "options/components/color_combo.h"
#include "options/lower_case_edit.h"
#include "options/run_setup.h"
#include "platform/core/windows_dir.h"
#include "platform/qt/multi_lang.h"
#include "platform/qt/window_messages.h"

namespace options {
namespace {

// The one key new to the file, IMC/TolByUnits, is appended at the end of
// its section.
TEST_F(DialogTest, OkAfterAnEmptyFileWritesEveryPageInItsForms) {
  ShowAndPressOk();
  EXPECT_EQ(SettingsLines(), FixtureSettingsLines("settings_after_ok.ini"));
}

TEST_F(DialogTest, OkWritesWhatTheControlsHold) {
  {
    const auto dialog = ShownDialog();
    Find<TLowerCaseEdit>(*dialog, "SystPath")->setText("C:\\MyDir\\SYS");
    Find<components::TCalcEdit>(*dialog, "ChainTolEdit")->SetValue(1e-7);
    Find<QComboBox>(*dialog, "UnitsComboBox")->setCurrentIndex(-1);
    Find<components::TColorCombo>(*dialog, "ScreenColorCombo")->SetColorIdx(-1);
    Find<QCheckBox>(*dialog, "RightScaleCB")->setChecked(true);
    Find<QCheckBox>(*dialog, "cadShowMarkDimensions")->setChecked(true);
    Find<components::TCalcEdit>(*dialog, "CESlant")->SetValue(-12.5);
    Find<QComboBox>(*dialog, "CBKern")->setCurrentIndex(2);
    Find<QCheckBox>(*dialog, "CBDirect")->setChecked(true);
    Find<QCheckBox>(*dialog, "SlotCutModeCB")->setChecked(true);
    Find<components::TCalcEdit>(*dialog, "XCornerCalc")->SetValue(12.345);
    Find<components::TCalcEdit>(*dialog, "UndoCalc")->SetValue(7);
    Find<QCheckBox>(*dialog, "DisplayListCB")->setChecked(false);
    Find<QRadioButton>(*dialog, "TolByPercent")->setChecked(true);
    Find<components::TCalcEdit>(*dialog, "TolValue")->SetValue(12.5);
    Find<QCheckBox>(*dialog, "IMCScriptManual")->setChecked(true);
    Find<components::TCalcEdit>(*dialog, "DPIEdit")->SetValue(1200);
    Find<components::TColorCombo>(*dialog, "VectorColorCombo")->SetColorIdx(5);
    dialog->OKBitBtn->click();
  }
  const KeyCase cases[] = {
      {"Directories", "System", "c:\\mydir\\sys"},
      {"System", "Chain_Tol", "1E-7"},
      {"System", "Units", "INCH"},
      {"System", "ScreenColorIndex", "-1"},
      {"System", "Right_Scale", "1"},
      {"Draftor", "ShowMarkDimensions", "Y"},
      {"Draftor", "Slant", "-12.5"},
      {"Draftor", "Kerning", "Constant"},
      {"Mill", "Send", "DIRECT"},
      {"Mill", "SlotSubMode", "1"},
      {"Mill", "XCorner_Angle", "12.35"},
      {"Mill", "UndoLevels", "7"},
      {"Mill", "FastDisplay", "NO"},
      {"IMC", "TolByUnits", "N"},
      {"IMC", "TolValue", "12.5"},
      {"IMC", "Script_Manual", "Y"},
      {"Trace", "DPI", "1200"},
      {"Trace", "VectorColorIndex", "5"},
  };
  for (const KeyCase& c : cases)
    EXPECT_EQ(Key(c.section, c.key), c.value) << c.section << "/" << c.key;
}

struct RewriteCase {
  const char* section;
  const char* key;
  const char* stored;
  const char* written;
};

// A text the user or a host left in the file comes back from OK in the
// dialog's own form of what the control shows.
TEST_F(DialogTest, OkWritesWhatWasReadInItsOwnForm) {
  const RewriteCase cases[] = {
      // Refused by the edit's limits: the edit keeps its initial value.
      {"Trace", "DPI", "50", "300"},
      {"Trace", "DPI", "600.5", "600"},
      {"Trace", "VectorColorIndex", "2.5", "2"},
      // Unreadable: the fallback value.
      {"Mill", "UndoLevels", "abc", "4"},
      {"Mill", "XCorner_Angle", "45.5", "45.50"},
      {"Mill", "FastDisplay", "yes", "YES"},
      {"Mill", "Send", "direct", "DIRECT"},
      {"Mill", "SlotSubMode", "2", "1"},
      {"Draftor", "Kerning", "th", "Width"},
      {"Draftor", "ShowArrows", "Yes", "Y"},
      {"Draftor", "Height", "12.50", "12.5"},
      {"IMC", "Script_Manual", "y", "Y"},
      {"System", "Units", "inches", "INCH"},
      {"System", "Top_Scale", "1.4", "1"},
  };
  for (const RewriteCase& c : cases) {
    WriteKey(c.section, c.key, c.stored);
    ShowAndPressOk();
    EXPECT_EQ(Key(c.section, c.key), c.written) << c.section << "/" << c.key << "=" << c.stored;
  }
}

TEST_F(DialogTest, WithoutASelectedLanguageTheLanguageReadIsKept) {
  WriteKey("System", "Language", "Klingon");
  {
    const auto dialog = ShownDialog();
    Find<platform::TMultLang>(*dialog, "MultLang1")->setCurrentIndex(-1);
    dialog->OKBitBtn->click();
  }
  EXPECT_EQ(Key("System", "Language"), "Klingon");
}

TEST_F(DialogTest, TheSelectedLanguageIsWritten) {
  {
    const auto dialog = ShownDialog();
    const int italian = Find<platform::TMultLang>(*dialog, "MultLang1")->FindLanguage("Italian");
    ASSERT_GE(italian, 0);
    Find<platform::TMultLang>(*dialog, "MultLang1")->setCurrentIndex(italian);
    dialog->OKBitBtn->click();
  }
  EXPECT_EQ(Key("System", "Language"), "Italian");
}

TEST_F(DialogTest, CancelWritesNothingBeyondTheLoad) {
  {
    const auto dialog = ShownDialog();
    Find<components::TCalcEdit>(*dialog, "DPIEdit")->SetValue(1200);
    Find<QComboBox>(*dialog, "UnitsComboBox")->setCurrentIndex(1);
    dialog->close();
    EXPECT_EQ(dialog->result(), kModalCancel);
  }
  EXPECT_EQ(Key("Trace", "DPI"), "300");
  EXPECT_EQ(Key("System", "Units"), "MM");
  EXPECT_EQ(Key("IMC", "TolByUnits"), kMissing);
}

struct UnwritableCase {
  const char* name;
  // Makes the settings file unwritable; returns the name OK must report.
  std::function<std::string(const std::string& windowsDir)> spoil;
  const char* reason;
};

// OK on a settings file that cannot be written: one message through the
// replaceable handler names the file and the reason, and the dialog still
// ends with OK (the user's values stay what the dialog showed).
TEST_F(DialogTest, OkOnAnUnwritableSettingsFileSaysSoOnceAndStillEndsWithOk) {
  const UnwritableCase cases[] = {
      {"folder in place of the file",
       [](const std::string& windowsDir) {
         const std::string file = windowsDir + "/torvix5.ini";
         std::filesystem::remove(file);
         std::filesystem::create_directory(file);
         return file;
       },
       "not an ordinary file within the size and line limits of a settings file"},
      // Root may write anywhere, but not below a plain file.
      {"Windows directory that is a file",
       [](const std::string& windowsDir) {
         const std::string plain = windowsDir + "/plain";
         std::ofstream(plain) << "no folder";
         setenv("WINDIR", plain.c_str(), 1);
         return plain + "/torvix5.ini";
       },
       "Not a directory"},
  };
  for (const UnwritableCase& c : cases) {
    messages.clear();
    const std::string file = c.spoil(platform::WindowsDirectory());
    QTimer::singleShot(0, [] {
      Find<components::TCalcEdit>(*SysDlg(), "DPIEdit")->SetValue(1200);
      SysDlg()->OKBitBtn->click();
    });
    EXPECT_EQ(RunSetupDialog(), kModalOk) << c.name;
    EXPECT_EQ(messages, std::vector<std::string>{"The settings could not be saved to " + file +
                                                 ": " + c.reason + "."})
        << c.name;
  }
}

TEST_F(DialogTest, OkOnAWritableFileSaysNothing) {
  ShowAndPressOk();
  EXPECT_TRUE(messages.empty());
}

// A top-level window of the host: on the settings-changed message it reads
// what the file holds at that moment.
class HostWindow : public QWidget {
 public:
  int received = 0;
  std::string systemDirAtMessage;
  std::string dpiAtMessage;

 protected:
  bool event(QEvent* e) override {
    if (e->type() == static_cast<QEvent::Type>(platform::kSettingsChangedMessage)) {
      ++received;
      systemDirAtMessage = Key("Directories", "System");
      dpiAtMessage = Key("Trace", "DPI");
      return true;
    }
    return QWidget::event(e);
  }
};

TEST_F(DialogTest, OkPostsTheSettingsChangedMessageToEveryTopLevelWindow) {
  HostWindow first;
  HostWindow second;
  second.show();
  {
    const auto dialog = ShownDialog();
    Find<TLowerCaseEdit>(*dialog, "SystPath")->setText("sys");
    Find<components::TCalcEdit>(*dialog, "DPIEdit")->SetValue(1200);
    dialog->OKBitBtn->click();
    // Posted, not sent: nobody has seen it while the pages were written.
    EXPECT_EQ(first.received + second.received, 0);
  }
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(first.received, 1);
  EXPECT_EQ(second.received, 1);
  EXPECT_EQ(first.systemDirAtMessage, "sys");
  EXPECT_EQ(first.dpiAtMessage, "1200");
}

TEST_F(DialogTest, TheMessageFollowsTheGeneralKeys) {
  HostWindow host;
  const auto dialog = ShownDialog();
  Find<TLowerCaseEdit>(*dialog, "SystPath")->setText("sys");
  Find<components::TCalcEdit>(*dialog, "DPIEdit")->SetValue(1200);
  dialog->SaveGeneralPage();
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(host.received, 1);
  EXPECT_EQ(host.systemDirAtMessage, "sys");
  EXPECT_EQ(host.dpiAtMessage, "300");
  dialog->SaveTracePage();
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(host.received, 1);
}

}  // namespace
}  // namespace options
