#pragma once
// What stands at a path the game means to open as a plain file. Opening a
// named pipe blocks until someone writes to it, and a folder or a link that
// loops makes the libraries fail with messages that blame the disk: such a
// path is refused before anything opens it.
#include <string>

namespace hv {

// Empty when nothing is there or it is a regular file (links followed);
// otherwise what is there: "a folder", "a symbolic link that loops",
// "a named pipe (FIFO)", "a socket", "a character device", "a block device".
std::string notAFile(const std::string& path);

}  // namespace hv
