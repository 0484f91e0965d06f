// The dialog's reactions: browse buttons, tool library, language, hide.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include "dialog_fixture.h"
#include "options/components/browse_folder.h"
#include "options/components/calc_edit.h"
#include "options/components/font_list_box.h"
#include "options/components/post_combo_box.h"
#include "options/lower_case_edit.h"
#include "platform/core/file_system.h"
#include "platform/qt/multi_lang.h"
#include "shared/settings.h"

namespace options {
namespace {

// Answers the folder browser as soon as it is shown.
void AnswerBrowser(TSysDlg& dialog, bool choose) {
  QObject::connect(dialog.BrowseFolder1, &components::TBrowseFolder::OnInitialized, &dialog,
                   [choose](QFileDialog* browser) {
                     if (choose)
                       static_cast<QDialog*>(browser)->accept();
                     else
                       browser->reject();
                   });
}

std::string Canonical(const QString& path) { return QDir(path).canonicalPath().toStdString(); }

TEST_F(DialogTest, ChosenFontFolderRebuildsTheFontListAtOnce) {
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(WorkDirectory() + "/newfonts")));
  const auto dialog = ShownDialog();
  const QString chosen = QString::fromStdString(WorkDirectory() + "/newfonts");
  Find<QLineEdit>(*dialog, "FontPath")->setText(chosen);
  AnswerBrowser(*dialog, true);
  Find<QToolButton>(*dialog, "FontChangeBtn")->click();
  EXPECT_EQ(Canonical(Find<QLineEdit>(*dialog, "FontPath")->text()), Canonical(chosen));
  EXPECT_EQ(shared::FontsDir, Find<QLineEdit>(*dialog, "FontPath")->text().toStdString());
  EXPECT_EQ(Find<components::TFontListBox>(*dialog, "FontListBox1")->FontDirectory(),
            Find<QLineEdit>(*dialog, "FontPath")->text());
}

TEST_F(DialogTest, CancelledFontFolderStillRereadsTheFontsOfTheEdit) {
  const auto dialog = ShownDialog();
  ASSERT_EQ(Find<components::TFontListBox>(*dialog, "FontListBox1")->FontDirectory(), "fonts");
  Find<QLineEdit>(*dialog, "FontPath")->setText("typed-fonts");
  AnswerBrowser(*dialog, false);
  Find<QToolButton>(*dialog, "FontChangeBtn")->click();
  EXPECT_EQ(Find<QLineEdit>(*dialog, "FontPath")->text(), "typed-fonts");
  EXPECT_EQ(shared::FontsDir, "typed-fonts");
  EXPECT_EQ(Find<components::TFontListBox>(*dialog, "FontListBox1")->FontDirectory(),
            "typed-fonts");
}

TEST_F(DialogTest, ChosenPostFolderChangesOnlyTheEdit) {
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(WorkDirectory() + "/newposts")));
  const auto dialog = ShownDialog();
  const QString chosen = QString::fromStdString(WorkDirectory() + "/newposts");
  Find<QLineEdit>(*dialog, "PostPath")->setText(chosen);
  AnswerBrowser(*dialog, true);
  Find<QToolButton>(*dialog, "PostChangeBtn")->click();
  EXPECT_EQ(Canonical(Find<QLineEdit>(*dialog, "PostPath")->text()), Canonical(chosen));
  EXPECT_EQ(Find<components::TPostComboBox>(*dialog, "MachineCombo")->PostDirectory(), "posts");
}

TEST_F(DialogTest, CancelledBrowserLeavesTheEdit) {
  const auto dialog = ShownDialog();
  AnswerBrowser(*dialog, false);
  Find<QToolButton>(*dialog, "MailChangeBtn")->click();
  EXPECT_EQ(Find<QLineEdit>(*dialog, "MailPath")->text(), "mail-box");
}

TEST_F(DialogTest, ChosenSystemFolderIsShownInLowerCase) {
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(WorkDirectory() + "/UPPER")));
  const auto dialog = ShownDialog();
  Find<TLowerCaseEdit>(*dialog, "SystPath")
      ->setText(QString::fromStdString(WorkDirectory() + "/UPPER"));
  AnswerBrowser(*dialog, true);
  Find<QToolButton>(*dialog, "SystChangeBtn")->click();
  EXPECT_TRUE(Find<TLowerCaseEdit>(*dialog, "SystPath")->text().endsWith("/upper"))
      << Find<TLowerCaseEdit>(*dialog, "SystPath")->text().toStdString();
}

TEST_F(DialogTest, TypedSystemDirectoryIsLowerCased) {
  const auto dialog = ShownDialog();
  Find<TLowerCaseEdit>(*dialog, "SystPath")->setFocus();
  Find<TLowerCaseEdit>(*dialog, "SystPath")->clear();
  Find<TLowerCaseEdit>(*dialog, "SystPath")->insert("D:\\CAD\\System");
  EXPECT_EQ(Find<TLowerCaseEdit>(*dialog, "SystPath")->text(), "d:\\cad\\system");
}

TEST_F(DialogTest, EnteringTheSystemDirectoryByTabKeepsTheCaret) {
  const auto dialog = ShownDialog();
  Find<TLowerCaseEdit>(*dialog, "SystPath")->setText("some/dir");
  Find<TLowerCaseEdit>(*dialog, "SystPath")->setCursorPosition(4);
  QFocusEvent entered(QEvent::FocusIn, Qt::TabFocusReason);
  QApplication::sendEvent(Find<TLowerCaseEdit>(*dialog, "SystPath"), &entered);
  EXPECT_FALSE(Find<TLowerCaseEdit>(*dialog, "SystPath")->hasSelectedText());
  EXPECT_EQ(Find<TLowerCaseEdit>(*dialog, "SystPath")->cursorPosition(), 4);
  // An ordinary edit selects its text on such an entry.
  QApplication::sendEvent(Find<QLineEdit>(*dialog, "MailPath"), &entered);
  EXPECT_TRUE(Find<QLineEdit>(*dialog, "MailPath")->hasSelectedText());
}

TEST_F(DialogTest, ToolLibraryIsChosenOutsideStayOnTop) {
  const std::string library = WorkDirectory() + "/mill.ctr";
  {
    std::FILE* file = std::fopen(library.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
  }
  const auto dialog = ShownDialog();
  ASSERT_TRUE(dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  bool onTopWhileChoosing = true;
  QTimer::singleShot(0, dialog.get(), [&] {
    onTopWhileChoosing = dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    dialog->OpenToolLibDialog->selectFile(QString::fromStdString(library));
    static_cast<QDialog*>(dialog->OpenToolLibDialog)->accept();
  });
  Find<QToolButton>(*dialog, "LoadToolFileSB")->click();
  EXPECT_FALSE(onTopWhileChoosing);
  EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_EQ(Canonical(QFileInfo(Find<QLabel>(*dialog, "ToolDefName")->text()).absolutePath()),
            Canonical(QString::fromStdString(WorkDirectory())));
  EXPECT_TRUE(Find<QLabel>(*dialog, "ToolDefName")->text().endsWith("mill.ctr"));
}

TEST_F(DialogTest, CancelledToolLibraryLeavesTheCaption) {
  WriteKey("Mill", "Tools", "old.ctr");
  const auto dialog = ShownDialog();
  QTimer::singleShot(0, dialog.get(), [&] { dialog->OpenToolLibDialog->reject(); });
  Find<QToolButton>(*dialog, "LoadToolFileSB")->click();
  EXPECT_EQ(Find<QLabel>(*dialog, "ToolDefName")->text(), "old.ctr");
  EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(DialogTest, ChangingTheLanguageKeepsUnitsAndKerning) {
  WriteKey("System", "Units", "INCH");
  WriteKey("Draftor", "Kerning", "Width");
  const auto dialog = ShownDialog();
  ASSERT_TRUE(Find<platform::TMultLang>(*dialog, "MultLang1")->SwitchLanguage("Italian", false));
  EXPECT_EQ(Find<QComboBox>(*dialog, "UnitsComboBox")->currentIndex(), 1);
  EXPECT_EQ(Find<QComboBox>(*dialog, "UnitsComboBox")->currentText(), "POLLICI");
  EXPECT_EQ(Find<QComboBox>(*dialog, "CBKern")->currentIndex(), 1);
  EXPECT_EQ(dialog->CancelBitBtn->text(), "Annulla");
  ASSERT_TRUE(Find<platform::TMultLang>(*dialog, "MultLang1")->SwitchLanguage("English", false));
  EXPECT_EQ(Find<QComboBox>(*dialog, "UnitsComboBox")->currentText(), "INCH");
  EXPECT_EQ(Find<QComboBox>(*dialog, "CBKern")->currentText(), "Width");
}

TEST_F(DialogTest, ItalianFromTheSettingsTranslatesAtTheFirstShow) {
  WriteKey("System", "Language", "Italian");
  WriteKey("System", "Units", "inch");
  const auto dialog = ShownDialog();
  EXPECT_EQ(dialog->windowTitle(), "Opzioni di sistema");
  EXPECT_EQ(dialog->PageControl1->tabText(dialog->PageControl1->indexOf(dialog->MillTabSheet)),
            "Fresatura");
  EXPECT_EQ(Find<QCheckBox>(*dialog, "DisplayListCB")->toolTip(),
            "Ottimizza la visualizzazione usando la memoria");
  EXPECT_EQ(Find<QComboBox>(*dialog, "UnitsComboBox")->currentIndex(), 1);
  EXPECT_TRUE(Find<platform::TMultLang>(*dialog, "MultLang1")->Visible());
  EXPECT_TRUE(messages.empty());
}

TEST_F(DialogTest, HidingRestoresTheDirectoryOfTheFirstShow) {
  QTemporaryDir atShow;
  QTemporaryDir elsewhere;
  TSysDlg dialog;
  ASSERT_TRUE(platform::SetCurrentDirectory(atShow.path().toStdString()));
  dialog.show();
  ASSERT_TRUE(platform::SetCurrentDirectory(elsewhere.path().toStdString()));
  dialog.CancelBitBtn->click();
  EXPECT_EQ(Canonical(QString::fromStdString(platform::GetCurrentDirectory())),
            Canonical(atShow.path()));
}

TEST_F(DialogTest, LabelsGiveTheFocusToTheirControls) {
  const auto dialog = ShownDialog();
  EXPECT_EQ(Find<QLabel>(*dialog, "SystLabel")->buddy(), Find<TLowerCaseEdit>(*dialog, "SystPath"));
  EXPECT_EQ(Find<QLabel>(*dialog, "Language")->buddy(),
            Find<platform::TMultLang>(*dialog, "MultLang1"));
  EXPECT_EQ(Find<QLabel>(*dialog, "ChainTolLabel")->buddy(),
            Find<components::TCalcEdit>(*dialog, "ChainTolEdit"));
  EXPECT_EQ(Find<QLabel>(*dialog, "FontListLabel")->buddy(),
            Find<components::TFontListBox>(*dialog, "FontListBox1"));
  EXPECT_EQ(Find<QLabel>(*dialog, "KerningLabel")->buddy(), Find<QComboBox>(*dialog, "CBKern"));
}

// Every caption fits its control, and no label runs under the control it
// names, in every language of the dialog's file.
TEST_F(DialogTest, CaptionsFitBesideTheirControls) {
  for (const char* language : {"English", "Italian"}) {
    WriteKey("System", "Language", language);
    const auto dialog = ShownDialog();
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
      if (label->text().isEmpty()) continue;
      EXPECT_LE(label->sizeHint().width(), label->width())
          << language << " " << label->objectName().toStdString();
      const QWidget* buddy = label->buddy();
      if (buddy != nullptr && buddy->parentWidget() == label->parentWidget() &&
          buddy->x() > label->x() && buddy->geometry().top() <= label->geometry().bottom() &&
          label->geometry().top() <= buddy->geometry().bottom()) {
        EXPECT_LT(label->geometry().right(), buddy->x())
            << language << " " << label->objectName().toStdString();
      }
    }
    for (QAbstractButton* box : dialog->findChildren<QAbstractButton*>()) {
      const bool captioned = (qobject_cast<QCheckBox*>(box) != nullptr ||
                              qobject_cast<QRadioButton*>(box) != nullptr) &&
                             !box->text().isEmpty();
      if (!captioned) continue;
      EXPECT_LE(box->sizeHint().width(), box->width())
          << language << " " << box->objectName().toStdString();
      EXPECT_LE(box->geometry().right(), box->parentWidget()->width())
          << box->objectName().toStdString();
    }
  }
}

// No control covers a neighbour on its page, panel or group, in either
// language. The scale boxes stand on the rim of their picture by design.
TEST_F(DialogTest, ControlsDoNotOverlap) {
  for (const char* language : {"English", "Italian"}) {
    WriteKey("System", "Language", language);
    const auto dialog = ShownDialog();
    const QWidget* containers[] = {dialog.get(),
                                   dialog->TraceTabSheet,
                                   dialog->TabSheet3,
                                   dialog->IMCTabSheet,
                                   dialog->MillTabSheet,
                                   dialog->GenralTabSheet,
                                   Find<QFrame>(*dialog, "Panel1"),
                                   Find<QFrame>(*dialog, "Panel2"),
                                   Find<QFrame>(*dialog, "Panel3"),
                                   Find<QFrame>(*dialog, "Panel4"),
                                   Find<QGroupBox>(*dialog, "gTolBy"),
                                   Find<QGroupBox>(*dialog, "GroupBox1"),
                                   Find<QGroupBox>(*dialog, "ShowScales")};
    for (const QWidget* container : containers) {
      std::vector<QWidget*> controls;
      for (QObject* child : container->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget != nullptr && !widget->isWindow() && widget->objectName() != "ScalesImage")
          controls.push_back(widget);
      }
      for (std::size_t i = 0; i < controls.size(); ++i)
        for (std::size_t j = i + 1; j < controls.size(); ++j)
          EXPECT_FALSE(controls[i]->geometry().intersects(controls[j]->geometry()))
              << language << " " << controls[i]->objectName().toStdString() << " and "
              << controls[j]->objectName().toStdString();
    }
  }
}

}  // namespace
}  // namespace options
