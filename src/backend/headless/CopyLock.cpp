/*
 * Takes a non-blocking flock on one file to learn whether another copy holds it, and passes the
 * holder's process id through that file's text. The descriptor stays open for the object's life,
 * because closing it gives up the lock.
 */
#include "backend/headless/CopyLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace hv {

CopyLock::CopyLock(const std::string& dir) {
    std::string file = dir + "/hollyvane.lock";
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        error_ = "cannot open " + file + ": " + std::strerror(errno);
        return;
    }
    // flock belongs to the open file: a copy that dies, even by kill -9,
    // lets go of it.
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        first_ = true;
        std::string pid = std::to_string(::getpid()) + "\n";
        // Emptied first, so that a shorter id leaves no digits of a longer one behind it.
        if (::ftruncate(fd_, 0) != 0 || ::pwrite(fd_, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size()))
            error_ = "cannot write " + file + ": " + std::strerror(errno);
        return;
    }
    // EWOULDBLOCK means another copy holds the lock; any other errno means the question could not
    // be answered.
    if (errno != EWOULDBLOCK) {
        error_ = "cannot lock " + file + ": " + std::strerror(errno);
        return;
    }
    char buf[32] = {};
    ssize_t n = ::pread(fd_, buf, sizeof buf - 1, 0);
    if (n > 0) {
        char* end = nullptr;
        long pid = std::strtol(buf, &end, 10);
        if (end != buf && pid > 0) otherPid_ = pid;
    }
}

CopyLock::~CopyLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace hv
