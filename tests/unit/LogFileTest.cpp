#include "common/LogFile.h"
#include "support/TempDir.h"

#include "FifoWithoutWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

// Each line must be in the file the moment it is written, and only the
// latest operation's lines may be there.
TEST(LogFile, OpeningEmptiesItAndEveryLineIsThereAtOnce)
{
    TempDir dir;
    const std::string path = dir.File("operation.log");
    WriteWholeFile(path, "lines of an earlier operation\n");
    c_LogFile log(path.c_str());
    EXPECT_EQ(ReadWholeFile(path), "");
    log.Line("first");
    EXPECT_EQ(ReadWholeFile(path), "first\n");
    log.Line("second");
    EXPECT_EQ(ReadWholeFile(path), "first\nsecond\n");
    log.Close();
    log.Line("after closing");
    EXPECT_EQ(ReadWholeFile(path), "first\nsecond\n");
}

// A log that is a FIFO nobody reads would hold the operation up for ever;
// one that is a folder cannot be written. Either way the lines are dropped.
TEST(LogFile, NoRegularFileMeansNoLogAndNoWait)
{
    TempDir dir;
    const std::string fifoPath = dir.File("fifo.log");
    const c_FifoWithoutWriter fifo(fifoPath);
    ASSERT_TRUE(fifo.Made());
    const std::string folderPath = dir.File("folder.log");
    std::filesystem::create_directory(folderPath);
    for (const std::string& path : {fifoPath, folderPath})
    {
        SCOPED_TRACE(path);
        EXPECT_TRUE(fifo.FinishesWithoutWaiting([&] {
            c_LogFile log(path.c_str());
            log.Line("dropped");
        }));
    }
    struct stat info;
    ASSERT_EQ(stat(fifoPath.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}
