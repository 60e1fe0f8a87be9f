/*
 * Checks that a file is replaced as a whole or not at all: what is written stays apart from the
 * target until Commit, and a writer that goes away without it changes nothing. The tests also
 * cover permissions, symbolic links and folders in which no file can be created.
 */
#include "common/SafeFileWriter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

TEST(SafeFileWriter, ReplacesTargetOnlyOnCommit)
{
    TempDir dir;
    const auto target = dir.File("map.txt");
    WriteWholeFile(target, "old");
    {
        c_SafeFileWriter writer(target);
        ASSERT_TRUE(writer.IsOpen());
        ASSERT_TRUE(writer.Write("new contents"));
        // Reads the target between Write and Commit, when the new text must not show yet.
        EXPECT_EQ(ReadWholeFile(target), "old");
        ASSERT_TRUE(writer.Commit());
    }
    EXPECT_EQ(ReadWholeFile(target), "new contents");
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(SafeFileWriter, AbandonedWriteLeavesOldFileAndNoLitter)
{
    TempDir dir;
    const auto target = dir.File("map.txt");
    WriteWholeFile(target, "old");
    {
        c_SafeFileWriter writer(target);
        // The block ends without a Commit, so the writer's destructor has to clear up what was
        // written.
        writer.Write("half");
    }
    EXPECT_EQ(ReadWholeFile(target), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(SafeFileWriter, KeepsPermissionsOfReplacedFile)
{
    TempDir dir;
    const auto target = dir.File("p.pal");
    WriteWholeFile(target, "x");
    chmod(target.c_str(), 0640);
    c_SafeFileWriter writer(target);
    writer.Write("y");
    ASSERT_TRUE(writer.Commit());
    struct stat info;
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    // The mask leaves out the file type bits, which st_mode holds as well.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST(SafeFileWriter, ReportsFolderWithoutWritePermission)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root may write anywhere, so permissions cannot make a save fail";
    TempDir dir;
    const auto target = dir.File("p.pal");
    WriteWholeFile(target, "old");
    // The folder can be read and entered, but no file can be created in it. The target itself
    // stays writable, so the failure comes from the folder alone.
    chmod(dir.Path().c_str(), 0500);
    c_SafeFileWriter writer(target);
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_FALSE(writer.Commit());
    EXPECT_FALSE(writer.Error().empty());
    // Write permission is given back so that the folder's contents can be deleted again.
    chmod(dir.Path().c_str(), 0700);
    EXPECT_EQ(ReadWholeFile(target), "old");
}

TEST(SafeFileWriter, MissingFolderFails)
{
    c_SafeFileWriter writer("/nonexistent-folder-zp/x.png");
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_FALSE(writer.Error().empty());
}

TEST(SafeFileWriter, SavesThroughSymlinkToTheLinkedFile)
{
    TempDir dir;
    const auto real = dir.File("real.pal");
    const auto link = dir.File("link.pal");
    WriteWholeFile(real, "old");
    std::filesystem::create_symlink(real, link);
    c_SafeFileWriter writer(link);
    writer.Write("new");
    ASSERT_TRUE(writer.Commit());
    // Renaming a new file onto the link's own path would turn the link into a plain file and leave
    // the real one old; both are checked.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadWholeFile(real), "new");
}
