// What OK writes, and the message that tells the host's windows.
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QCoreApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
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
#include "platform/qt/multi_lang.h"
#include "platform/qt/window_messages.h"
#include "platform/core/windows_dir.h"

namespace options {
namespace {

TEST_F(DialogTest, OkAfterAnEmptyFileWritesEveryPageInItsForms) {
  ShowAndPressOk();
  const std::vector<std::string> expected = {
      "[Directories]", "System=.", "Mail=mail-box", "Posts=posts", "Fonts=fonts",
      "[System]", "ScreenColorIndex=0", "Units=MM", "Chain_Tol=0.001", "Language=English",
      "Left_Scale=1", "Top_Scale=1", "Right_Scale=0", "Bottom_Scale=0",
      "[ExternalApp]", "ApplicationName=", "CaptionName=", "DataFile=External.Dat",
      "[Draftor]", "ShowArrows=N", "ShowMarkDimensions=N", "Height=25", "Aspect=1", "CharSpacing=25",
      "Slant=0", "Rotation=0", "WordSpacing=25", "LineSpacing=30", "LineDirection=0", "Kerning=Kern",
      "Font=Arial",
      "[Mill]", "Tools=", "Send=FILE", "Machine=", "XCorner_Angle=50.00", "Overlap-%=60.00",
      "BilletMaterial=", "UndoLevels=0", "FastDisplay=YES", "GougeCheck=YES", "ApproxTPCurve=YES",
      "BlendCorners=NO", "SlotSubMode=0", "DirectTPToMachine=NO", "OutputTPOnly=YES",
      "ShowChainStarts=YES",
      // The one key new to the file: appended at the end of its section.
      "[IMC]", "TolValue=0.2", "Script_Emboss=Y", "Script_Shades=Y", "Script_Ruled=Y", "Script_Texture=Y",
      "Script_Manual=N", "Script_Translate=Y", "Script_Rotate=Y", "Script_Scale=Y", "Script_Equalize=Y",
      "Script_Offset=Y", "DynamicDraw=Y", "TolByUnits=Y",
      "[Trace]", "DPI=300", "VectorColorIndex=1",
  };
  EXPECT_EQ(SettingsLines(), expected);
}

TEST_F(DialogTest, OkWritesWhatTheControlsHold) {
  {
    const auto dialog = ShownDialog();
    dialog->SystPath->setText("C:\\MyDir\\SYS");
    dialog->ChainTolEdit->SetValue(1e-7);
    dialog->UnitsComboBox->setCurrentIndex(-1);
    dialog->ScreenColorCombo->SetColorIdx(-1);
    dialog->RightScaleCB->setChecked(true);
    dialog->cadShowMarkDimensions->setChecked(true);
    dialog->CESlant->SetValue(-12.5);
    dialog->CBKern->setCurrentIndex(2);
    dialog->CBDirect->setChecked(true);
    dialog->SlotCutModeCB->setChecked(true);
    dialog->XCornerCalc->SetValue(12.345);
    dialog->UndoCalc->SetValue(7);
    dialog->DisplayListCB->setChecked(false);
    dialog->TolByPercent->setChecked(true);
    dialog->TolValue->SetValue(12.5);
    dialog->IMCScriptManual->setChecked(true);
    dialog->DPIEdit->SetValue(1200);
    dialog->VectorColorCombo->SetColorIdx(5);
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
  for (const KeyCase& c : cases) EXPECT_EQ(Key(c.section, c.key), c.value) << c.section << "/" << c.key;
}

TEST_F(DialogTest, RefusedDpiAndUnreadableUndoLevelsAreWrittenAsTheEditsHoldThem) {
  WriteKey("Trace", "DPI", "50");
  WriteKey("Mill", "UndoLevels", "abc");
  ShowAndPressOk();
  EXPECT_EQ(Key("Trace", "DPI"), "300");
  EXPECT_EQ(Key("Mill", "UndoLevels"), "4");
}

TEST_F(DialogTest, KerningReadIsWrittenInItsOwnSpelling) {
  WriteKey("Draftor", "Kerning", "th");
  ShowAndPressOk();
  EXPECT_EQ(Key("Draftor", "Kerning"), "Width");
}

TEST_F(DialogTest, InchUnitsAreWrittenAsInch) {
  WriteKey("System", "Units", "inches");
  ShowAndPressOk();
  EXPECT_EQ(Key("System", "Units"), "INCH");
}

TEST_F(DialogTest, WithoutASelectedLanguageTheLanguageReadIsKept) {
  WriteKey("System", "Language", "Klingon");
  {
    const auto dialog = ShownDialog();
    dialog->MultLang1->setCurrentIndex(-1);
    dialog->OKBitBtn->click();
  }
  EXPECT_EQ(Key("System", "Language"), "Klingon");
}

TEST_F(DialogTest, TheSelectedLanguageIsWritten) {
  {
    const auto dialog = ShownDialog();
    const int italian = dialog->MultLang1->FindLanguage("Italian");
    ASSERT_GE(italian, 0);
    dialog->MultLang1->setCurrentIndex(italian);
    dialog->OKBitBtn->click();
  }
  EXPECT_EQ(Key("System", "Language"), "Italian");
}

TEST_F(DialogTest, CancelWritesNothingBeyondTheLoad) {
  {
    const auto dialog = ShownDialog();
    dialog->DPIEdit->SetValue(1200);
    dialog->UnitsComboBox->setCurrentIndex(1);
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
      SysDlg()->DPIEdit->SetValue(1200);
      SysDlg()->OKBitBtn->click();
    });
    EXPECT_EQ(RunSetupDialog(), kModalOk) << c.name;
    EXPECT_EQ(messages, std::vector<std::string>{"The settings could not be saved to " + file + ": " + c.reason + "."})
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
    dialog->SystPath->setText("sys");
    dialog->DPIEdit->SetValue(1200);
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
  dialog->SystPath->setText("sys");
  dialog->DPIEdit->SetValue(1200);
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
