#include "ui/memo_lines.h"

#include <QPlainTextEdit>
#include <QTextCursor>

namespace dosivane {

void AppendMemoLine(QPlainTextEdit& memo, const std::string& line)
{
    memo.appendPlainText(QString::fromStdString(line));
    memo.moveCursor(QTextCursor::End);
    memo.ensureCursorVisible();
}

} // namespace dosivane
