#pragma once
// Where diagnostic log lines go besides the dump: a file (rotated at 1 MiB,
// two old files kept), and standard error when asked.
#include <string>

namespace hv::LogSink {
void open(const std::string& file, bool toStderr);
void close();
}  // namespace hv::LogSink
