#pragma once
// Tells a second copy of the game that it shares its progress store with a
// running one. Nothing is refused: both copies play, and each store write is
// its own transaction, so progress is shared key by key.
#include <optional>
#include <string>

namespace hv {

class CopyLock {
public:
    // Takes dir/hollyvane.lock for as long as this object lives.
    explicit CopyLock(const std::string& dir);
    ~CopyLock();
    CopyLock(const CopyLock&) = delete;
    CopyLock& operator=(const CopyLock&) = delete;

    bool first() const { return first_; }
    // The running copy's process id as it wrote it, when this is not the first.
    std::optional<long> otherPid() const { return otherPid_; }
    // Empty when the lock could be asked; else why it could not.
    const std::string& error() const { return error_; }

private:
    int fd_ = -1;
    bool first_ = false;
    std::optional<long> otherPid_;
    std::string error_;
};

}  // namespace hv
