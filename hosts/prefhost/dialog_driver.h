// Drives the options dialog without a person: as soon as it has been shown,
// saves a picture of every page and/or presses one of its buttons. A message
// box that the library shows meanwhile (a save that failed) would wait for a
// person for ever: its text goes to standard error and it is dismissed.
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

  // False when a picture could not be written or a message was dismissed.
  bool Succeeded() const { return succeeded_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Act(QWidget* dialog);
  void SavePages(QWidget* dialog);
  void Dismiss(QWidget* message);

  QString button_;
  QString screenshotDir_;
  bool acted_ = false;
  bool succeeded_ = true;
};

}  // namespace prefhost
