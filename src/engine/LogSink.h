#pragma once
// Where diagnostic log lines go besides the dump: a file in the data folder,
// and standard error when asked.
#include <string>

namespace hv::LogSink {
void open(const std::string& file, bool toStderr);
void close();
}  // namespace hv::LogSink
