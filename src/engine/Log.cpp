/*
 * Sends each log line, with secrets blanked out, to the game's recorder and to an spdlog logger.
 * LogSink::open builds that logger from a file, standard error or both, and close drops it. Info,
 * warn and error share write(), which redacts once and feeds both places; debug lines go to the
 * logger alone. The logger is a file-wide pointer that may be null, so logging before open or
 * after close still reaches the recorder of a running game.
 */
#include "platform/Log.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <iostream>
#include <regex>

#include "engine/FileKind.h"
#include "engine/Game.h"
#include "engine/LogSink.h"
#include "platform/Settings.h"

namespace hv {

namespace {
std::shared_ptr<spdlog::logger> gLogger;
}

// Problems with the file are reported on std::cerr because the logger does not exist yet. With no
// file and toStderr false the logger has no sinks and drops its lines.
void LogSink::open(const std::string& file, bool toStderr) {
    std::vector<spdlog::sink_ptr> sinks;
    // A pipe there would block the start for good: only a file is opened.
    // When the file cannot be had, the log goes to standard error.
    if (std::string what = file.empty() ? "" : notAFile(file); !what.empty()) {
        std::cerr << "hollyvane: the log " << file << " is " << what << ", not a file; the log goes to standard error instead\n";
        toStderr = true;
    } else if (!file.empty()) {
        try {
            // A few files of bounded size: hollyvane.log, then .1.log and .2.log.
            sinks.push_back(std::make_shared<spdlog::sinks::rotating_file_sink_mt>(file, 1 << 20, 2));
        } catch (const spdlog::spdlog_ex& e) {
            std::cerr << "hollyvane: the log " << file << " cannot be written (" << e.what()
                      << "); the log goes to standard error instead\n";
            toStderr = true;
        }
    }
    if (toStderr) sinks.push_back(std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    gLogger = std::make_shared<spdlog::logger>("hollyvane", sinks.begin(), sinks.end());
    gLogger->set_pattern("%Y-%m-%d %H:%M:%S.%e %l %v");
    // Lines of info and above are flushed as they are written, so they are on file even if the
    // program dies right after.
    gLogger->flush_on(spdlog::level::info);
}

void LogSink::close() { gLogger.reset(); }

namespace Log {

std::string redact(const std::string& text) {
    std::string out = text;
    if (auto* g = Game::currentOrNull()) {
        for (auto& e : Settings::all()) {
            if (!e.secret) continue;
            std::string v = g->setting(e.key);
            // A value of one or two characters would match all over ordinary text and make the log
            // unreadable.
            if (v.size() < 3) continue;
            for (size_t p; (p = out.find(v)) != std::string::npos;) out.replace(p, v.size(), "[redacted]");
        }
    }
    // Catches keys in URLs whether or not they are settings: "?key=abc&x=1" becomes
    // "?key=[redacted]&x=1". The value ends at an ampersand, white space or a quote; $1 puts back
    // the separator and the name.
    static const std::regex query("([?&](key|pushtoken)=)[^&\\s\"]+");
    return std::regex_replace(out, query, "$1[redacted]");
}

namespace {
void write(spdlog::level::level_enum lvl, const std::string& line) {
    std::string safe = redact(line);
    if (auto* g = Game::currentOrNull()) g->recorder().logLine(safe);
    if (gLogger) gLogger->log(lvl, safe);
}
}  // namespace

// The level is tested first, so a debug line that would be dropped does not pay for redaction.
void debug(const std::string& line) {
    if (gLogger && gLogger->should_log(spdlog::level::debug)) gLogger->debug(redact(line));
}
void info(const std::string& line) { write(spdlog::level::info, line); }
void warn(const std::string& line) { write(spdlog::level::warn, line); }
void error(const std::string& line) { write(spdlog::level::err, line); }

}  // namespace Log
}  // namespace hv
