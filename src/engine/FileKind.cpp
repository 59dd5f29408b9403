/*
 * Names what a path leads to from a single stat call, which does not open it and so cannot block
 * on a pipe.
 */
#include "engine/FileKind.h"

#include <sys/stat.h>

#include <cerrno>

namespace hv {

std::string notAFile(const std::string& path) {
    struct stat st {};
    // Other failures, such as a missing file, leave the error to whoever opens the path.
    if (::stat(path.c_str(), &st) != 0) return errno == ELOOP ? "a symbolic link that loops" : "";
    if (S_ISREG(st.st_mode)) return "";
    if (S_ISDIR(st.st_mode)) return "a folder";
    if (S_ISFIFO(st.st_mode)) return "a named pipe (FIFO)";
    if (S_ISSOCK(st.st_mode)) return "a socket";
    if (S_ISCHR(st.st_mode)) return "a character device";
    if (S_ISBLK(st.st_mode)) return "a block device";
    return "a special file";
}

}  // namespace hv
