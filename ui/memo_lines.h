// Appending to the windows' memos, line by line.
#pragma once

#include <string>

class QPlainTextEdit;

namespace dosivane {

// Adds `line` (UTF-8) as the new last line of `memo` and scrolls it into
// view, so that the pupil sees each result as it comes.
void AppendMemoLine(QPlainTextEdit& memo, const std::string& line);

} // namespace dosivane
