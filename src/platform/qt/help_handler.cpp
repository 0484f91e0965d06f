#include "platform/qt/help_handler.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QString>
#include <QUrl>
#include <utility>

#include "platform/core/file_names.h"
#include "platform/core/file_system.h"

namespace platform {

namespace {

std::string& HelpFileSetting() {
  static std::string name;
  return name;
}

THelpHandler& InstalledHandler() {
  static THelpHandler handler;
  return handler;
}

}  // namespace

void SetApplicationHelpFile(const std::string& fileName) { HelpFileSetting() = fileName; }

THelpHandler SetHelpHandler(THelpHandler handler) {
  return std::exchange(InstalledHandler(), std::move(handler));
}

bool OpenHelpFileWithDesktop(const std::string& helpFile, const std::string& /*topic*/) {
  if (helpFile.empty() || !FileExists(helpFile)) return false;
  // A local file URL: the name is never interpreted as a command or a scheme.
  const QString path = QFileInfo(QString::fromStdString(NativePath(helpFile))).absoluteFilePath();
  const QUrl url = QUrl::fromLocalFile(path);
  return QDesktopServices::openUrl(url);
}

bool ShowHelpTopic(const std::string& topic) {
  const THelpHandler& handler = InstalledHandler();
  if (handler) return handler(HelpFileSetting(), topic);
  return OpenHelpFileWithDesktop(HelpFileSetting(), topic);
}

}  // namespace platform
