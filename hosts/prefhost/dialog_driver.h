// Drives the options dialog without a person: as soon as it has been shown,
// saves a picture of every page and/or presses one of its buttons.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace prefhost {

class DialogDriver : public QObject {
  Q_OBJECT

 public:
  // button: the object name of the button to press ("OKBitBtn",
  // "CancelBitBtn"). screenshotDir: where the page pictures go, or empty.
  DialogDriver(QString button, QString screenshotDir);

  // False when a picture could not be written.
  bool Succeeded() const { return succeeded_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Act(QWidget* dialog);
  void SavePages(QWidget* dialog);

  QString button_;
  QString screenshotDir_;
  bool acted_ = false;
  bool succeeded_ = true;
};

}  // namespace prefhost
