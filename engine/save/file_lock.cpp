/*
 * Takes an exclusive flock without waiting and leaves the holder's process id in the lock file,
 * where a refused caller reads it for its message. The open descriptor stands for the lock: fd_ is
 * set once flock has succeeded, and Unlock closes it and puts back -1. Unlock leaves the lock file
 * itself on disk.
 */
#include "engine/save/file_lock.h"

#include "engine/save/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Duskreach::Engine {

FileLock::~FileLock() { Unlock(); }

FileLock::Result FileLock::TryLock(const std::filesystem::path& file, std::string* error) {
    Unlock();
    auto fail = [&](Result result, std::string message) {
        if (error) *error = std::move(message);
        return result;
    };
    if (file.has_parent_path() && !Files::CreateFolder(file.parent_path(), error)) return Result::Failed;
    // Opened without O_TRUNC, because the file may hold another holder's process id, which is read
    // below. O_CLOEXEC keeps a program started by exec from inheriting the descriptor and with it
    // the lock.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return fail(Result::Failed, "cannot open the lock file " + file.string() + ": " + std::strerror(errno));
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const int err = errno;
        if (err != EWOULDBLOCK) {
            ::close(fd);
            return fail(Result::Failed, "cannot lock " + file.string() + ": " + std::strerror(err));
        }
        char holder[32] = {};
        const ssize_t n = ::pread(fd, holder, sizeof holder - 1, 0);
        ::close(fd);
        std::string who = n > 0 ? std::string(holder, static_cast<std::size_t>(n)) : std::string();
        while (!who.empty() && (who.back() == '\n' || who.back() == ' ')) who.pop_back();
        return fail(Result::HeldElsewhere,
                    file.string() + " is locked by " + (who.empty() ? std::string("another process") : "process " + who));
    }
    fd_ = fd;
    const std::string pid = std::to_string(::getpid()) + "\n";
    // The old text goes first: "99" written over "12345" would otherwise leave "45" on a second
    // line.
    if (::ftruncate(fd_, 0) != 0 || ::pwrite(fd_, pid.data(), pid.size(), 0) < 0) {
        // Only a note for whoever is refused: the lock holds without it.
    }
    return Result::Locked;
}

void FileLock::Unlock() {
    if (fd_ < 0) return;
    ::close(fd_);  // closing the only descriptor releases the lock
    fd_ = -1;
}

}  // namespace Duskreach::Engine
