#include "options/components/browse_folder.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>

#include "options/components/shorten_path.h"
#include "platform/core/file_names.h"
#include "platform/core/file_system.h"

namespace components {
namespace {

constexpr int kDefaultButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr size_t kStatusPathLimit = 35;

QString Place(QStandardPaths::StandardLocation location) {
  return QStandardPaths::writableLocation(location);
}

QAbstractButton* AcceptButton(QFileDialog& browser) {
  auto* box = browser.findChild<QDialogButtonBox*>();
  if (box == nullptr) return nullptr;
  for (QAbstractButton* button : box->buttons()) {
    if (box->buttonRole(button) == QDialogButtonBox::AcceptRole) return button;
  }
  return nullptr;
}

}  // namespace

QString RootFolderPath(TSHFolders folder) {
  switch (folder) {
    case foDesktop:
    case foDesktopDirectory:
      return Place(QStandardPaths::DesktopLocation);
    case foPersonal:
      return Place(QStandardPaths::DocumentsLocation);
    case foPrograms:
    case foStartMenu:
      return Place(QStandardPaths::ApplicationsLocation);
    case foStartup:
      return QDir(Place(QStandardPaths::ConfigLocation)).filePath(QStringLiteral("autostart"));
    case foFonts:
      return Place(QStandardPaths::FontsLocation);
    case foTemplates:
      return QDir(QDir::homePath()).filePath(QStringLiteral("Templates"));
    case foMyComputer:
      return QDir::rootPath();
    case foDesktopExpanded:
    case foControlPanel:
    case foPrinters:
    case foFavorites:
    case foRecent:
    case foSendto:
    case foRecycleBin:
    case foNetwork:
    case foNetworkNeighborhood:
      break;
  }
  return QString();
}

TBrowseFolder::TBrowseFolder(QObject* parent) : QObject(parent) {}

void TBrowseFolder::SetCustomButtonEnabled(bool on) {
  customButtonEnabled_ = on;
  if (customButton_ != nullptr) customButton_->setEnabled(on);
}

void TBrowseFolder::SetCustomButtonCaption(const QString& caption) {
  customButtonCaption_ = caption;
  if (customButton_ != nullptr) customButton_->setText(caption);
}

void TBrowseFolder::SetCustomButtonWidth(int32_t width) {
  customButtonWidth_ = width > 0 ? width : kDefaultButtonWidth;
}

QWidget* TBrowseFolder::OwnerWidget() const {
  if (ownerWindow_ != nullptr) return ownerWindow_;
  if (auto* widget = qobject_cast<QWidget*>(parent())) return widget->window();
  return QApplication::activeWindow();
}

bool TBrowseFolder::Execute() {
  QWidget* owner = OwnerWidget();
  // The window in front when the browser is asked for; it is placed over it.
  QWidget* foreground =
      QApplication::activeWindow() != nullptr ? QApplication::activeWindow() : owner;
  QFileDialog browser(owner, title_);
  browser.setObjectName(QStringLiteral("BrowseFolderDialog"));
  browser.setOption(QFileDialog::DontUseNativeDialog, true);
  browser.setFileMode(QFileDialog::Directory);
  browser.setOption(QFileDialog::ShowDirsOnly, true);
  const QString root = RootFolderPath(rootFolder_);
  if (!root.isEmpty() && QFileInfo(root).isDir()) browser.setDirectory(root);

  auto* grid = qobject_cast<QGridLayout*>(browser.layout());
  statusLabel_ = new QLabel(&browser);
  statusLabel_->setObjectName(QStringLiteral("StatusLabel"));
  statusLabel_->setVisible(flags_.testFlag(bfStatusText));
  if (grid != nullptr) grid->addWidget(statusLabel_, grid->rowCount(), 0, 1, grid->columnCount());
  if (customButtonVisible_) {
    if (customButtonType_ == btCheckBox) {
      auto* check = new QCheckBox(customButtonCaption_, &browser);
      check->setChecked(customButtonChecked_);
      customButton_ = check;
    } else {
      customButton_ = new QPushButton(customButtonCaption_, &browser);
    }
    customButton_->setObjectName(QStringLiteral("CustomButton"));
    customButton_->setFixedSize(customButtonWidth_, kButtonHeight);
    customButton_->setEnabled(customButtonEnabled_);
    if (grid != nullptr) grid->addWidget(customButton_, grid->rowCount(), 0, 1, 1, Qt::AlignLeft);
    connect(customButton_, &QAbstractButton::clicked, this,
            [this, &browser] { emit OnCustomButtonClick(&browser); });
  }

  // Pre-select the starting directory when it exists.
  QString start;
  if (!directory_.isEmpty() && platform::DirectoryExists(directory_.toStdString())) {
    const QFileInfo info(QString::fromStdString(platform::NativePath(directory_.toStdString())));
    start = info.absoluteFilePath();
    browser.setDirectory(info.absolutePath());
    browser.selectFile(start);
  }

  connect(&browser, &QFileDialog::currentChanged, this,
          [this, &browser](const QString& path) { SelectionChanged(browser, path); });
  connect(&browser, &QDialog::accepted, this, [this] {
    if (auto* check = qobject_cast<QCheckBox*>(customButton_))
      customButtonChecked_ = check->isChecked();
  });
  // Runs once the browser is shown.
  QMetaObject::invokeMethod(
      &browser, [this, &browser, foreground, start] { Initialize(browser, foreground, start); },
      Qt::QueuedConnection);

  const bool chosen = browser.exec() == QDialog::Accepted && !browser.selectedFiles().isEmpty();
  if (chosen) {
    directory_ = browser.selectedFiles().first();
    selectionPath_ = directory_;
  }
  statusLabel_ = nullptr;
  customButton_ = nullptr;
  return chosen;
}

void TBrowseFolder::Initialize(QFileDialog& browser, QWidget* foreground, const QString& start) {
  // Centred over the foreground window, its top a quarter of that window's
  // height below the window's top.
  if (foreground != nullptr) {
    const QRect over = foreground->frameGeometry();
    browser.move(over.left() + (over.width() - browser.frameGeometry().width()) / 2,
                 over.top() + over.height() / 4);
  }
  // The pre-selected start is the first selection: its path goes to the
  // status line and decides the OK button.
  if (!start.isEmpty()) SelectionChanged(browser, start);
  emit OnInitialized(&browser);
}

void TBrowseFolder::SelectionChanged(QFileDialog& browser, const QString& path) {
  const bool hasPath = !path.isEmpty() && QFileInfo(path).isDir();
  selectionPath_ = hasPath ? path : QString();
  if (showPathInStatusArea_ && statusLabel_ != nullptr) {
    statusLabel_->setText(QString::fromStdString(
        ShortenPath(selectionPath_.toStdString(), QDir::separator().toLatin1(), kStatusPathLimit)));
  }
  if (QAbstractButton* ok = AcceptButton(browser)) ok->setEnabled(hasPath);
  if (syncCustomButton_) SetCustomButtonEnabled(hasPath);
  emit OnSelectionChanged(&browser, selectionPath_);
}

}  // namespace components
