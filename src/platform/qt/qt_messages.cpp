#include "platform/qt/qt_messages.h"

#include <QString>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

// The handler that was installed before the outermost scope, to which
// messages are passed on. Only touched on the thread that runs the calls.
QtMessageHandler gPassOnTo = nullptr;
int gScopeDepth = 0;

void PassOn(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (gPassOnTo != nullptr) {
    gPassOnTo(type, context, message);
    return;
  }
  // Qt's default output: the formatted message on standard error.
  std::fprintf(stderr, "%s\n", qFormatLogMessage(type, context, message).toLocal8Bit().constData());
}

void AppendToFile(const char* fileName, const QString& message) {
  std::FILE* file = std::fopen(fileName, "a");
  if (file == nullptr) return;
  std::fprintf(file, "%s\n", message.toLocal8Bit().constData());
  std::fclose(file);
}

void Route(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (IsNoiseMessage(message)) return;
  const char* setting = std::getenv(kQtMessagesVariable);
  switch (RouteOf(setting)) {
    case QtMessageRoute::kPassOn:
      PassOn(type, context, message);
      return;
    case QtMessageRoute::kDrop:
      if (type == QtFatalMsg) PassOn(type, context, message);
      return;
    case QtMessageRoute::kAppendToFile:
      AppendToFile(setting, qFormatLogMessage(type, context, message));
      if (type == QtFatalMsg) PassOn(type, context, message);
      return;
  }
}

}  // namespace

QtMessageRoute RouteOf(const char* setting) {
  if (setting == nullptr || *setting == '\0') return QtMessageRoute::kPassOn;
  if (std::strcmp(setting, "off") == 0) return QtMessageRoute::kDrop;
  return QtMessageRoute::kAppendToFile;
}

bool IsNoiseMessage(const QString& message) {
  return message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"));
}

TQtMessageScope::TQtMessageScope() : previous_(qInstallMessageHandler(Route)) {
  if (gScopeDepth++ == 0) gPassOnTo = previous_;
}

TQtMessageScope::~TQtMessageScope() {
  qInstallMessageHandler(previous_);
  if (--gScopeDepth == 0) gPassOnTo = nullptr;
}

}  // namespace platform
