#include "dialog_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QMessageBox>
#include <QPixmap>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>
#include <iostream>

namespace prefhost {

namespace {

// File names of the page pictures, in page order.
const char* const kPageFileNames[] = {"trace", "draftor", "imc", "mill", "general"};

}  // namespace

DialogDriver::DialogDriver(QString button, QString screenshotDir)
    : button_(std::move(button)), screenshotDir_(std::move(screenshotDir)) {
  qApp->installEventFilter(this);
}

bool DialogDriver::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show && qobject_cast<QMessageBox*>(watched) != nullptr) {
    // Dismissed once its own event loop runs, which the show precedes.
    const QPointer<QWidget> message(static_cast<QWidget*>(watched));
    QTimer::singleShot(0, this, [this, message] {
      if (message) Dismiss(message);
    });
    return QObject::eventFilter(watched, event);
  }
  if (!acted_ && event->type() == QEvent::Show && watched->isWidgetType() &&
      watched->objectName() == QLatin1String("SysDlg")) {
    auto* dialog = static_cast<QWidget*>(watched);
    if (dialog->isWindow()) {
      acted_ = true;
      // After the show has finished, which loads the pages.
      const QPointer<QWidget> shown(dialog);
      QTimer::singleShot(0, this, [this, shown] {
        if (shown) Act(shown);
      });
    }
  }
  return QObject::eventFilter(watched, event);
}

void DialogDriver::Act(QWidget* dialog) {
  if (!screenshotDir_.isEmpty()) SavePages(dialog);
  if (auto* button = dialog->findChild<QAbstractButton*>(button_)) button->click();
}

void DialogDriver::Dismiss(QWidget* message) {
  auto* box = static_cast<QMessageBox*>(message);
  std::cerr << "prefhost: " << box->text().toStdString() << "\n";
  succeeded_ = false;
  box->done(QMessageBox::Ok);
}

void DialogDriver::SavePages(QWidget* dialog) {
  auto* pages = dialog->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
  if (pages == nullptr || !QDir().mkpath(screenshotDir_)) {
    succeeded_ = false;
    return;
  }
  for (int i = 0; i < pages->count(); ++i) {
    pages->setCurrentIndex(i);
    const QString name = i < static_cast<int>(std::size(kPageFileNames))
                             ? QString::fromLatin1(kPageFileNames[i])
                             : pages->widget(i)->objectName();
    const QString file = QDir(screenshotDir_).filePath(name + QStringLiteral(".png"));
    if (!dialog->grab().save(file, "PNG")) {
      std::cerr << "prefhost: cannot write " << file.toStdString() << "\n";
      succeeded_ = false;
    }
  }
}

}  // namespace prefhost
