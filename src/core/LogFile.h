#pragma once
// Appending to the data log file: opened, written and closed within one call, so that no
// file stays open between the master timer's ticks.

#include <string>
#include <string_view>

namespace kestrum {

// Builds the text a log file starts with, without its last line end.
using LogHeadBuilder = std::string (*)();

// Appends the text and a CR LF to the file in one write, creating the file when missing.
// When the file is new or empty (moved away, removed or emptied by another program) and a
// head is given, the head and a CR LF come first in the same write, so that every file
// starts with it; the head is built only then. Only a regular file is written; anything
// else (a FIFO, a device) fails at once, without waiting on another process. All or
// nothing: on a failed write the file is cut back on the open descriptor to its size
// before (a file created here stays, empty) and the result is false.
bool AppendLogLine(const std::string& path, std::string_view text, LogHeadBuilder head = nullptr);

}  // namespace kestrum
