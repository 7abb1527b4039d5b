/*
 * Checks that a FileLock has one holder at a time, between two objects in one process as well as
 * between processes, and that a path which cannot be locked at all is told apart from one held
 * elsewhere.
 */
#include "engine/save/file_lock.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace Duskreach::Engine {
namespace {

TEST(FileLockTest, OneHolderAtATimeAndTheRefusedOneIsToldWho) {
    Testing::TempFolder folder;
    const auto file = folder / "saves/save.json.lock";  // the folder is made
    FileLock first, second;
    ASSERT_EQ(first.TryLock(file), FileLock::Result::Locked);
    std::string error;
    EXPECT_EQ(second.TryLock(file, &error), FileLock::Result::HeldElsewhere);
    EXPECT_FALSE(second.locked());
    // The holder is this very process, so the message has to carry its own id.
    EXPECT_NE(error.find("process " + std::to_string(getpid())), std::string::npos) << error;
    first.Unlock();
    EXPECT_EQ(second.TryLock(file), FileLock::Result::Locked);
}

// The lock goes with its process, however that ends: a game that crashed blocks nobody.
TEST(FileLockTest, AnotherProcessHoldsItUntilItEnds) {
    Testing::TempFolder folder;
    const auto file = folder / "save.json.lock";
    // The child reports through the pipe once it has tried the lock; the read below waits for
    // that, so no sleep is needed.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FileLock lock;
        char c = lock.TryLock(file) == FileLock::Result::Locked ? 'y' : 'n';
        if (write(ready[1], &c, 1) != 1) _exit(5);
        pause();  // until killed
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    EXPECT_EQ(c, 'y');
    FileLock mine;
    EXPECT_EQ(mine.TryLock(file), FileLock::Result::HeldElsewhere);
    kill(child, SIGKILL);
    // kill only sends the signal. Waiting for the child makes sure it has ended before the lock is
    // tried again.
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    EXPECT_EQ(mine.TryLock(file), FileLock::Result::Locked);
    close(ready[0]);
    close(ready[1]);
}

TEST(FileLockTest, ALockFileThatCannotBeMadeFails) {
    Testing::TempFolder folder;
    // A folder stands where the lock file should go.
    std::filesystem::create_directory(folder / "taken");
    FileLock lock;
    std::string error;
    EXPECT_EQ(lock.TryLock(folder / "taken", &error), FileLock::Result::Failed);
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace Duskreach::Engine
