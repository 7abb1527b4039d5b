#pragma once
// An advisory lock (flock) on a lock file, made if missing, held until the object goes or the
// process ends. Another holder, in this process or another, cannot take it meanwhile; a program
// that does not ask is not stopped. The holder's process id is written into the file, so that
// the one refused can say who has it.
#include <filesystem>
#include <string>

namespace Duskreach::Engine {

class FileLock {
public:
    enum class Result {
        Locked,        // this object holds the lock now
        HeldElsewhere, // another holder has it
        Failed,        // the lock file cannot be made or locked (a read-only folder, say)
    };

    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // The reason, when not Locked; for HeldElsewhere it names the holder's process when known.
    Result TryLock(const std::filesystem::path& file, std::string* error = nullptr);
    void Unlock();
    bool locked() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace Duskreach::Engine
