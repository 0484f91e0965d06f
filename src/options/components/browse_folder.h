// Lets the user pick a directory in a folder browser: Qt's non-native
// directory dialog with a status line and an optional extra button.
#pragma once

#include <QFlags>
#include <QObject>
#include <QString>
#include <cstdint>

class QAbstractButton;
class QFileDialog;
class QLabel;
class QWidget;

namespace components {

enum TBrowseInfoFlags : uint32_t {
  bfFileSysDirsOnly = 0x0001,
  bfDontGoBelowDomain = 0x0002,
  bfStatusText = 0x0004,
  bfFileSysAncestors = 0x0008,
  bfBrowseForComputer = 0x1000,
  bfBrowseForPrinter = 0x2000,
};
Q_DECLARE_FLAGS(TBrowseInfoFlagSet, TBrowseInfoFlags)
Q_DECLARE_OPERATORS_FOR_FLAGS(TBrowseInfoFlagSet)

enum TSHFolders {
  foDesktop,
  foDesktopExpanded,
  foPrograms,
  foControlPanel,
  foPrinters,
  foPersonal,
  foFavorites,
  foStartup,
  foRecent,
  foSendto,
  foRecycleBin,
  foStartMenu,
  foDesktopDirectory,
  foMyComputer,
  foNetwork,
  foNetworkNeighborhood,
  foFonts,
  foTemplates,
};

enum TCustomButtonType { btPushButton, btCheckBox };

// The Linux place of a root folder; empty where it has no meaning here.
QString RootFolderPath(TSHFolders folder);

class TBrowseFolder : public QObject {
  Q_OBJECT

 public:
  explicit TBrowseFolder(QObject* parent = nullptr);

  QString Directory() const { return directory_; }
  void SetDirectory(const QString& d) { directory_ = d; }
  QString Title() const { return title_; }
  void SetTitle(const QString& t) { title_ = t; }
  TBrowseInfoFlagSet Flags() const { return flags_; }
  void SetFlags(TBrowseInfoFlagSet f) { flags_ = f; }
  bool ShowPathInStatusArea() const { return showPathInStatusArea_; }
  void SetShowPathInStatusArea(bool on) { showPathInStatusArea_ = on; }
  TSHFolders RootFolder() const { return rootFolder_; }
  void SetRootFolder(TSHFolders f) { rootFolder_ = f; }

  bool CustomButtonVisible() const { return customButtonVisible_; }
  void SetCustomButtonVisible(bool on) { customButtonVisible_ = on; }
  bool CustomButtonEnabled() const { return customButtonEnabled_; }
  void SetCustomButtonEnabled(bool on);
  QString CustomButtonCaption() const { return customButtonCaption_; }
  void SetCustomButtonCaption(const QString& caption);
  int32_t CustomButtonWidth() const { return customButtonWidth_; }
  // Values of 0 or less give the default of 75.
  void SetCustomButtonWidth(int32_t width);
  TCustomButtonType CustomButtonType() const { return customButtonType_; }
  void SetCustomButtonType(TCustomButtonType t) { customButtonType_ = t; }
  bool CustomButtonChecked() const { return customButtonChecked_; }
  void SetCustomButtonChecked(bool on) { customButtonChecked_ = on; }
  bool SyncCustomButton() const { return syncCustomButton_; }
  void SetSyncCustomButton(bool on) { syncCustomButton_ = on; }

  // Window that the browser is placed over and owned by; when none is set,
  // the parent when it is a widget, else the active window.
  void SetOwnerWindow(QWidget* owner) { ownerWindow_ = owner; }

  // Runs the browser modally; true when a folder was chosen, which then is
  // the new Directory. A cancelled browser leaves Directory unchanged.
  bool Execute();

  // The path of the current selection while the browser runs, and after it.
  QString SelectionPath() const { return selectionPath_; }

 signals:
  // The browser is shown; its widgets are "StatusLabel", "CustomButton".
  void OnInitialized(QFileDialog* browser);
  void OnSelectionChanged(QFileDialog* browser, const QString& directory);
  void OnCustomButtonClick(QFileDialog* browser);

 private:
  // start: the pre-selected directory, empty when there is none.
  void Initialize(QFileDialog& browser, QWidget* foreground, const QString& start);
  void SelectionChanged(QFileDialog& browser, const QString& path);
  QWidget* OwnerWidget() const;

  QString directory_;
  QString title_;
  TBrowseInfoFlagSet flags_ = TBrowseInfoFlagSet(bfFileSysDirsOnly) | bfStatusText;
  bool showPathInStatusArea_ = false;
  TSHFolders rootFolder_ = foDesktopExpanded;
  bool customButtonVisible_ = false;
  bool customButtonEnabled_ = true;
  QString customButtonCaption_;
  int32_t customButtonWidth_ = 75;
  TCustomButtonType customButtonType_ = btPushButton;
  bool customButtonChecked_ = false;
  bool syncCustomButton_ = false;
  QWidget* ownerWindow_ = nullptr;
  QString selectionPath_;
  // Widgets of the running browser, null otherwise.
  QLabel* statusLabel_ = nullptr;
  QAbstractButton* customButton_ = nullptr;
};

}  // namespace components
