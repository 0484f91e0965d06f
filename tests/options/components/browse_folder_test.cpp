#include "options/components/browse_folder.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "options/components/shorten_path.h"

namespace components {
namespace {

struct ShortenCase {
  const char* path;
  char separator;
  const char* shown;
};

const ShortenCase kShortenings[] = {
    {"C:\\Program Files\\Common Files\\System\\Data", '\\', "C:\\...\\Common Files\\System\\Data"},
    {"C:\\Program Files\\Common Files\\Shared Components\\Data\\Fonts", '\\',
     "C:\\...\\Shared Components\\Data\\Fonts"},
    {"C:\\Folder with a very long name of more than thirty-five characters", '\\',
     "C:\\Folder with a very long name of more than thirty-five characters"},
    {"C:\\short\\path", '\\', "C:\\short\\path"},
    // Three parts stay three even when still too long.
    {"C:\\A folder name that is long enough\\and another long one", '\\',
     "C:\\...\\and another long one"},
    {"C:\\one\\two\\three\\four\\five\\six\\seven\\eight\\", '\\',
     "C:\\...\\four\\five\\six\\seven\\eight\\"},
    // The platform's own separator.
    {"/home/user/projects/milling/posts/routers/five-axis", '/', "/.../posts/routers/five-axis"},
    {"/usr/share/fonts/truetype/dejavu", '/', "/usr/share/fonts/truetype/dejavu"},
    // Characters count, not bytes: 35 characters in 40 bytes stay whole.
    {"/home/Jos\xC3\xA9/\xC3\xA9t\xC3\xA9/fr\xC3\xA4sen/\xC3\xB6l/abcdefghij", '/',
     "/home/Jos\xC3\xA9/\xC3\xA9t\xC3\xA9/fr\xC3\xA4sen/\xC3\xB6l/abcdefghij"},
};

TEST(ShortenPath, KeepsAtMost35CharactersWherePartsAllow) {
  for (const ShortenCase& c : kShortenings) {
    EXPECT_EQ(ShortenPath(c.path, c.separator), c.shown) << c.path;
  }
  EXPECT_EQ(std::string("C:\\...\\Shared Components\\Data\\Fonts").size(), 35u);
}

TEST(BrowseFolderProperties, DefaultsAndButtonWidth) {
  TBrowseFolder browse;
  EXPECT_EQ(browse.Flags(), TBrowseInfoFlagSet(bfFileSysDirsOnly) | bfStatusText);
  EXPECT_EQ(browse.RootFolder(), foDesktopExpanded);
  EXPECT_EQ(browse.CustomButtonWidth(), 75);
  EXPECT_TRUE(browse.CustomButtonEnabled());
  browse.SetCustomButtonWidth(-5);
  EXPECT_EQ(browse.CustomButtonWidth(), 75);
  browse.SetCustomButtonWidth(0);
  EXPECT_EQ(browse.CustomButtonWidth(), 75);
  browse.SetCustomButtonWidth(120);
  EXPECT_EQ(browse.CustomButtonWidth(), 120);
}

TEST(BrowseFolderRoots, MapOntoLinuxPlacesWhereTheyHaveOne) {
  EXPECT_EQ(RootFolderPath(foDesktopExpanded), "");
  EXPECT_EQ(RootFolderPath(foPrinters), "");
  EXPECT_EQ(RootFolderPath(foRecycleBin), "");
  EXPECT_EQ(RootFolderPath(foMyComputer), QDir::rootPath());
  EXPECT_EQ(RootFolderPath(foPersonal),
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

QAbstractButton* OkButton(QFileDialog* browser) {
  auto* box = browser->findChild<QDialogButtonBox*>();
  for (QAbstractButton* b : box->buttons()) {
    if (box->buttonRole(b) == QDialogButtonBox::AcceptRole) return b;
  }
  return nullptr;
}

class BrowseFolderRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.isValid());
    ASSERT_TRUE(QDir(temp_.path()).mkpath("Start/Inner"));
    browse_.SetTitle("Path Setup");
    browse_.SetShowPathInStatusArea(true);
  }
  QString Start() const { return temp_.path() + "/Start"; }

  QTemporaryDir temp_;
  TBrowseFolder browse_;
};

TEST_F(BrowseFolderRun, ExistingStartIsPreselectedAndChosenWithOk) {
  browse_.SetDirectory(Start());
  QString shownTitle, status, selection;
  QObject::connect(&browse_, &TBrowseFolder::OnInitialized, &browse_, [&](QFileDialog* browser) {
    shownTitle = browser->windowTitle();
    status = browser->findChild<QLabel*>("StatusLabel")->text();
    selection = browse_.SelectionPath();
    static_cast<QDialog*>(browser)->accept();
  });
  EXPECT_TRUE(browse_.Execute());
  EXPECT_EQ(shownTitle, "Path Setup");
  // The pre-selected start is the current selection, shown in the status line.
  EXPECT_EQ(QDir(selection).canonicalPath(), QDir(Start()).canonicalPath());
  EXPECT_EQ(status.toStdString(), ShortenPath(selection.toStdString(), '/'));
  EXPECT_EQ(QDir(browse_.Directory()).canonicalPath(), QDir(Start()).canonicalPath());
  EXPECT_EQ(browse_.SelectionPath(), browse_.Directory());
}

TEST_F(BrowseFolderRun, StartGivenInSystemSpellingIsFound) {
  // Backslashes and another case, as a settings file may hold the name.
  browse_.SetDirectory(temp_.path() + "\\START\\");
  QObject::connect(&browse_, &TBrowseFolder::OnInitialized, &browse_,
                   [](QFileDialog* browser) { static_cast<QDialog*>(browser)->accept(); });
  EXPECT_TRUE(browse_.Execute());
  EXPECT_EQ(QDir(browse_.Directory()).canonicalPath(), QDir(Start()).canonicalPath());
}

TEST_F(BrowseFolderRun, BrowserIsPlacedOverTheForegroundWindow) {
  QWidget form;
  form.setGeometry(100, 80, 800, 600);
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  QPoint placed;
  int width = 0;
  QObject::connect(&browse_, &TBrowseFolder::OnInitialized, &browse_, [&](QFileDialog* browser) {
    placed = browser->frameGeometry().topLeft();
    width = browser->frameGeometry().width();
    browser->reject();
  });
  browse_.Execute();
  const QRect over = form.frameGeometry();
  EXPECT_EQ(placed,
            QPoint(over.left() + (over.width() - width) / 2, over.top() + over.height() / 4));
}

TEST_F(BrowseFolderRun, CancelledBrowserLeavesTheDirectory) {
  const QString missing = temp_.path() + "/does/not/exist";
  browse_.SetDirectory(missing);
  QStringList preselected;
  QObject::connect(&browse_, &TBrowseFolder::OnInitialized, &browse_, [&](QFileDialog* browser) {
    preselected = browser->selectedFiles();
    browser->reject();
  });
  EXPECT_FALSE(browse_.Execute());
  EXPECT_EQ(browse_.Directory(), missing);
  for (const QString& file : preselected)
    EXPECT_FALSE(file.startsWith(temp_.path())) << file.toStdString();
}

TEST_F(BrowseFolderRun, SelectionWithoutPathDisablesOkAndShowsTheShortenedPath) {
  const QString deep = temp_.path() + "/Start/Inner";
  bool okWithPath = false, okWithoutPath = true, syncedButton = true;
  QString status, reported = "unset";
  browse_.SetCustomButtonVisible(true);
  browse_.SetSyncCustomButton(true);
  QObject::connect(&browse_, &TBrowseFolder::OnSelectionChanged, &browse_,
                   [&](QFileDialog*, const QString& directory) { reported = directory; });
  QObject::connect(&browse_, &TBrowseFolder::OnInitialized, &browse_, [&](QFileDialog* browser) {
    emit browser->currentChanged(deep);
    okWithPath = OkButton(browser)->isEnabled();
    status = browser->findChild<QLabel*>("StatusLabel")->text();
    emit browser->currentChanged(QString());
    okWithoutPath = OkButton(browser)->isEnabled();
    syncedButton = browser->findChild<QAbstractButton*>("CustomButton")->isEnabled();
    browser->reject();
  });
  EXPECT_FALSE(browse_.Execute());
  EXPECT_TRUE(okWithPath);
  EXPECT_EQ(status.toStdString(), ShortenPath(deep.toStdString(), '/'));
  EXPECT_FALSE(okWithoutPath);
  EXPECT_FALSE(syncedButton);
  EXPECT_FALSE(browse_.CustomButtonEnabled());
  EXPECT_EQ(reported, "");
}

TEST_F(BrowseFolderRun, CheckBoxButtonKeepsItsStateOnOkAndReportsClicks) {
  browse_.SetDirectory(Start());
  browse_.SetCustomButtonVisible(true);
  browse_.SetCustomButtonType(btCheckBox);
  browse_.SetCustomButtonCaption("Recurse");
  browse_.SetCustomButtonWidth(90);
  int clicks = 0;
  QSize size;
  QString caption;
  QObject::connect(&browse_, &TBrowseFolder::OnCustomButtonClick, &browse_,
                   [&](QFileDialog*) { ++clicks; });
  QObject::connect(&browse_, &TBrowseFolder::OnInitialized, &browse_, [&](QFileDialog* browser) {
    auto* check = browser->findChild<QCheckBox*>("CustomButton");
    size = check->size();
    browse_.SetCustomButtonCaption("Deep");
    caption = check->text();
    check->click();
    static_cast<QDialog*>(browser)->accept();
  });
  EXPECT_TRUE(browse_.Execute());
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(size, QSize(90, 23));
  EXPECT_EQ(caption, "Deep");
  EXPECT_TRUE(browse_.CustomButtonChecked());
}

}  // namespace
}  // namespace components
