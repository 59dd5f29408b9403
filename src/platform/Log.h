#pragma once
// The diagnostic log: for developers only, never shown to the player. Secret
// settings are redacted from every line.
#include <string>

namespace hv::Log {
// Chatty per-frame lines: left out of the log file at its default level.
void debug(const std::string& line);
void info(const std::string& line);
void warn(const std::string& line);
void error(const std::string& line);
// Replaces secrets (the map-service key, key= query values) with "[redacted]".
std::string redact(const std::string& text);
}  // namespace hv::Log
