// The program text beside the view: read only, the current line
// highlighted and kept in sight; a click on a line asks to seek there.
#pragma once

#include <QPlainTextEdit>
#include <functional>

namespace simhost {

class ProgramPane : public QPlainTextEdit {
 public:
  explicit ProgramPane(QWidget* parent = nullptr);

  // Called with the program line (from 1) that was clicked.
  std::function<void(int32_t)> lineClicked;

  // Highlights line (from 1) and scrolls it into view; 0 highlights none.
  void ShowLine(int32_t line);
  int32_t ShownLine() const { return shownLine_; }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  int32_t shownLine_ = 0;
};

}  // namespace simhost
