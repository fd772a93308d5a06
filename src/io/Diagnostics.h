// Problems with outside data (a damaged archive, a dropped record, a missing picture) said on
// standard error, each once, so that damage is never silent and never floods the terminal:
// every source (an archive's file name, or a path) gets at most kLinesPerSource lines, then one
// line saying that further ones are not shown.
#pragma once

#include <functional>
#include <string>

namespace IO::Diagnostics {

constexpr int kLinesPerSource = 8;

// Says "HLC: <source>: <message>" unless that line was said before or the source has used up
// its lines. Both are CP932; the line goes out as UTF-8. Safe from any thread.
void Report(const std::string& source, const std::string& message);

// Lines go to sink (UTF-8, without the line feed) instead of standard error while it is set;
// setting or clearing it forgets what was said. For tests.
void SetSink(std::function<void(const std::string&)> sink);

}  // namespace IO::Diagnostics
