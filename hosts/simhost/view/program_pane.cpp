#include "program_pane.h"

#include <QFontDatabase>
#include <QMouseEvent>
#include <QTextBlock>

namespace simhost {

ProgramPane::ProgramPane(QWidget* parent) : QPlainTextEdit(parent) {
  setObjectName(QStringLiteral("ProgramText"));
  setReadOnly(true);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  setToolTip(QStringLiteral("Click a line to see the stock as it stands when that line is done"));
}

void ProgramPane::ShowLine(int32_t line) {
  shownLine_ = line;
  QList<QTextEdit::ExtraSelection> marks;
  const QTextBlock block = document()->findBlockByNumber(line - 1);
  if (line > 0 && block.isValid()) {
    QTextEdit::ExtraSelection mark;
    mark.format.setBackground(QColor(255, 226, 140));
    mark.format.setProperty(QTextFormat::FullWidthSelection, true);
    mark.cursor = QTextCursor(block);
    marks << mark;
    QTextCursor cursor(block);
    setTextCursor(cursor);
    ensureCursorVisible();
  }
  setExtraSelections(marks);
}

void ProgramPane::mouseReleaseEvent(QMouseEvent* event) {
  QPlainTextEdit::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton || !lineClicked) return;
  const int32_t line = cursorForPosition(event->position().toPoint()).blockNumber() + 1;
  lineClicked(line);
}

}  // namespace simhost
