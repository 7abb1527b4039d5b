/*
 * Checks the file helpers on a real temporary folder: atomic writes with an optional backup,
 * moving, copying, replacing and deleting, and folders. Beyond the returned result, the tests read
 * the files back, because a refused or failed operation must leave the existing content as it was.
 * Failures come back as false or an empty optional, with a text that names the file where one is
 * asked for.
 */
#include "engine/save/files.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace Duskreach::Engine {
namespace {

class FilesTest : public ::testing::Test {
protected:
    Testing::TempFolder folder;
};

TEST_F(FilesTest, AtomicWritesReplaceWholeFilesAndKeepABackupWhenAsked) {
    // Neither a nor b exists yet; the write has to make them.
    auto file = folder / "a/b/record.json";
    std::string error;
    ASSERT_TRUE(Files::WriteAtomically(file, "one", {}, &error)) << error;
    EXPECT_EQ(*Files::ReadAllText(file), "one");
    ASSERT_TRUE(Files::WriteAtomically(file, "two", folder / "a/b/record.json.bak"));
    EXPECT_EQ(*Files::ReadAllText(file), "two");
    // The backup holds the content from before the write, not the new one.
    EXPECT_EQ(*Files::ReadAllText(folder / "a/b/record.json.bak"), "one");
    EXPECT_FALSE(Files::Exists(Files::TemporaryFile(file)));
}

// The names of a write are spelled into kept buffers: one write must not leave its folder or
// temporary to the next.
TEST_F(FilesTest, WritesInTurnToFilesOfOtherFoldersEachLandWhole) {
    // The paths go from long to short and back, and the first file comes again at the end, so
    // anything left in a buffer would send a write to the wrong place.
    const std::filesystem::path files[] = {folder / "deep/er/folder/one.json", folder / "two.json", folder / "x/three.json",
                                           folder / "deep/er/folder/one.json"};
    int n = 0;
    for (const auto& file : files) {
        const std::string text = "text " + std::to_string(n++);
        ASSERT_TRUE(Files::WriteAtomically(file, text)) << file;
        EXPECT_EQ(*Files::ReadAllText(file), text);
        EXPECT_FALSE(Files::Present(Files::TemporaryFile(file)));
    }
    // Read again after the last write, to see that no later write landed in an earlier file.
    EXPECT_EQ(*Files::ReadAllText(folder / "two.json"), "text 1");
    EXPECT_EQ(*Files::ReadAllText(folder / "x/three.json"), "text 2");
    // The process id in the name keeps two processes from writing to the same temporary file.
    EXPECT_EQ(Files::TemporaryFile("/a/b.json").string(), "/a/b.json.tmp." + std::to_string(::getpid()));
}

TEST_F(FilesTest, AFailedWriteLeavesTheOldFileAsItWas) {
    auto file = folder / "record.json";
    ASSERT_TRUE(Files::WriteAtomically(file, "old"));
    std::filesystem::create_directory(Files::TemporaryFile(file));  // blocks the temporary file
    std::string error;
    EXPECT_FALSE(Files::WriteAtomically(file, "new", {}, &error));
    // The message names the temporary file, since that is the one that could not be written.
    EXPECT_NE(error.find("record.json.tmp"), std::string::npos) << error;
    EXPECT_EQ(*Files::ReadAllText(file), "old");
}

TEST_F(FilesTest, MoveCopyReplaceAndDelete) {
    auto a = folder / "a.txt", b = folder / "b.txt", c = folder / "c.txt";
    ASSERT_TRUE(Files::WriteAtomically(a, "A"));
    ASSERT_TRUE(Files::WriteAtomically(b, "B"));
    std::string error;
    EXPECT_FALSE(Files::Move(a, b, &error));  // never over an existing file
    EXPECT_EQ(*Files::ReadAllText(b), "B");
    EXPECT_TRUE(Files::Move(a, c));
    EXPECT_FALSE(Files::Exists(a));
    EXPECT_EQ(*Files::ReadAllText(c), "A");

    // The last argument allows overwriting; without it an existing target makes the copy fail.
    EXPECT_FALSE(Files::Copy(c, b, false));
    EXPECT_EQ(*Files::ReadAllText(b), "B");
    EXPECT_TRUE(Files::Copy(c, b, true));
    EXPECT_EQ(*Files::ReadAllText(b), "A");

    ASSERT_TRUE(Files::WriteAtomically(a, "newer"));
    // The source takes the target's place and the target's old content goes to the third path: b
    // had "A", which ends up in b.old.
    EXPECT_TRUE(Files::Replace(a, b, folder / "b.old"));
    EXPECT_EQ(*Files::ReadAllText(b), "newer");
    EXPECT_EQ(*Files::ReadAllText(folder / "b.old"), "A");
    EXPECT_FALSE(Files::Exists(a));
    // a was used up by the replace above.
    EXPECT_FALSE(Files::Replace(a, b));  // no source: nothing changes
    EXPECT_EQ(*Files::ReadAllText(b), "newer");

    EXPECT_TRUE(Files::Delete(b));
    // Deleting what is not there counts as success, since the wanted state is reached.
    EXPECT_TRUE(Files::Delete(b));  // already gone
    EXPECT_FALSE(Files::Exists(b));
    EXPECT_FALSE(Files::ReadAllText(b, &error));
    EXPECT_NE(error.find("b.txt"), std::string::npos);
}

TEST_F(FilesTest, FoldersAreCreatedWithParentsAndDeletedOnlyWhenEmpty) {
    auto deep = folder / "x/y/z";
    EXPECT_TRUE(Files::CreateFolder(deep));
    EXPECT_TRUE(Files::FolderExists(deep));
    ASSERT_TRUE(Files::WriteAtomically(deep / "f", "1"));
    EXPECT_FALSE(Files::DeleteEmptyFolder(deep));
    EXPECT_TRUE(Files::Exists(deep / "f"));
    // The file has to go first, because the folder is removed only when it is empty.
    ASSERT_TRUE(Files::Delete(deep / "f"));
    EXPECT_TRUE(Files::DeleteEmptyFolder(deep));
    EXPECT_FALSE(Files::FolderExists(deep));
    EXPECT_TRUE(Files::DeleteEmptyFolder(deep));  // already gone
}

}  // namespace
}  // namespace Duskreach::Engine
