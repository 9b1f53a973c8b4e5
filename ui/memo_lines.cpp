/*
 * Moves the memo's own cursor to the end after appending, since ensureCursorVisible scrolls to
 * that cursor.
 */
#include "ui/memo_lines.h"

#include "ui/core_text.h"

#include <QPlainTextEdit>
#include <QTextCursor>

namespace dosivane {

void AppendMemoLine(QPlainTextEdit& memo, const std::string& line)
{
    memo.appendPlainText(ToQString(line));
    memo.moveCursor(QTextCursor::End);
    memo.ensureCursorVisible();
}

} // namespace dosivane
