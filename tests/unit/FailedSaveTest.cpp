// Saving to a disk that fills up, or to a folder the user may not write to:
// the map, the palette, a brush with its data file and the paint bar each
// report the failure and leave every previous file as it was.
#include "FolderSnapshot.h"
#include "SaveFailureConditions.h"
#include "brushes/PaintBrushList.h"
#include "png/PngCodec.h"
#include "palette/Palette.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/mstream.h>

#include <filesystem>
#include <functional>
#include <random>
#include <sys/stat.h>

namespace
{
// Noise does not compress, so each saved file is far larger than a page.
wxImage MakeNoise(int side, bool blackAndWhite)
{
    wxImage image(side, side, false);
    std::mt19937 random(7);
    unsigned char* data = image.GetData();
    for (int i = 0; i < side * side; ++i, data += 3)
    {
        const unsigned char value = blackAndWhite ? ((random() & 1) ? 255 : 0) : 0;
        for (int c = 0; c < 3; ++c)
            data[c] = blackAndWhite ? value : static_cast<unsigned char>(random());
    }
    return image;
}

std::string SmallPng()
{
    wxImage picture(2, 2, true);
    wxMemoryOutputStream stream;
    picture.SaveFile(stream, wxBITMAP_TYPE_PNG);
    std::string bytes(static_cast<std::size_t>(stream.GetLength()), '\0');
    stream.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

class FailedSave : public ::testing::Test
{
protected:
    FailedSave()
    {
        // The logs are written to the working folder, also while the test
        // acts as another user.
        chmod(m_Dir.Path().c_str(), 0777);
        mkdir(m_Target.c_str(), 0755);
    }

    std::string Target(const std::string& name) const { return m_Target + "/" + name; }

    void WritePreviousFiles() const
    {
        WriteWholeFile(Target("map.png"), "the previous map");
        WriteWholeFile(Target("zone.pal"), "Forest\n0\n64\n0\n");
        WriteWholeFile(Target("brush.tbr"), "the previous image brush\n");
        WriteWholeFile(Target("brush.png"), SmallPng());
        WriteWholeFile(Target("points.tbr"), "the previous point brush\n");
        WriteWholeFile(Target("points.txt"), "1,1\n");
        WriteWholeFile(Target("bar.toolbar"), "brush.tbr\n");
    }

    // Each save returns what it reports of a failure, or "saved".
    std::string SaveMap() const
    {
        std::string error;
        return EncodePng(MakeNoise(256, false), Target("map.png"), error) ? "saved" : error;
    }

    std::string SavePalette() const
    {
        c_Palette palette;
        for (int i = 0; i < 2000; ++i)
            palette.AddEntry("A rather long colour name " + std::to_string(i), 1, 2, 3);
        return palette.Save(Target("zone.pal")) ? palette.SaveError() : "saved";
    }

    std::string SaveBrush(std::uint32_t index, const std::string& file) const
    {
        c_PaintBrushList list = Brushes();
        testing::internal::CaptureStderr();
        const bool saved = list.SaveTextBrush(Target(file), index);
        testing::internal::GetCapturedStderr();
        return saved ? "saved" : ReadWholeFile("paintbrush.log");
    }

    std::string SavePaintBar() const
    {
        c_PaintBrushList list;
        for (int i = 0; i < 300; ++i)
        {
            c_PaintBrush brush;
            brush.brushFileName = "brushes/a brush with a rather long file name " + std::to_string(i) + ".tbr";
            list.Add(brush);
        }
        std::string error;
        return list.SavePaintBar(Target("bar.toolbar"), error) ? "saved" : error;
    }

    // An image brush and a point brush whose data files are both far larger
    // than their text brush files.
    c_PaintBrushList Brushes() const
    {
        c_PaintBrush image;
        image.description = "noise";
        image.type = BRUSH_TYPE_IMAGE;
        image.dataFileName = Target("brush.png");
        image.imageSizeX = image.imageSizeY = 512;
        image.image = MakeNoise(512, true);
        c_PaintBrush points;
        points.description = "points";
        points.type = BRUSH_TYPE_POINTS;
        points.dataFileName = Target("points.txt");
        points.imageSizeX = points.imageSizeY = 5000;
        for (std::int32_t i = 0; i < 5000; ++i)
            points.points.push_back({i, 5000 - i});
        points.pointCount = 5000;
        c_PaintBrushList list;
        list.Add(image);
        list.Add(points);
        return list;
    }

    // Runs every save and checks it failed, said so with the given reason
    // (the brushes in their log), and changed nothing in the target folder.
    void ExpectEverySaveToFail(const std::string& reason, const std::string& brushReason)
    {
        const struct
        {
            const char* what;
            std::function<std::string()> save;
            std::string reason;
        } saves[] = {
            {"map", [this] { return SaveMap(); }, reason},
            {"palette", [this] { return SavePalette(); }, reason},
            {"image brush", [this] { return SaveBrush(0, "brush.tbr"); }, brushReason},
            {"point brush", [this] { return SaveBrush(1, "points.tbr"); }, brushReason},
            {"paint bar", [this] { return SavePaintBar(); }, reason},
        };
        for (const auto& save : saves)
        {
            SCOPED_TRACE(save.what);
            const c_FolderSnapshot before = SnapshotFolder(m_Target);
            const std::string report = save.save();
            EXPECT_NE(report, "saved");
            EXPECT_NE(report.find(save.reason), std::string::npos) << report;
            EXPECT_EQ(ChangedFiles(before, SnapshotFolder(m_Target)), "");
        }
    }

    TempDir m_Dir;
    ScopedWorkingDir m_WorkingDir{m_Dir.Path()};
    std::string m_Target = m_Dir.File("target");
};
}

TEST_F(FailedSave, FullDiskKeepsThePreviousFiles)
{
    const c_SmallTmpfs disk(m_Target);
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Why() << "; the file size limit test covers a write that fails";
    WritePreviousFiles();
    // Room for a text brush file, but not for its data file.
    ASSERT_TRUE(disk.FillLeavingOnePage());
    ExpectEverySaveToFail(std::strerror(ENOSPC), std::strerror(ENOSPC));
}

TEST_F(FailedSave, WritesPastTheFileSizeLimitKeepThePreviousFiles)
{
    WritePreviousFiles();
    // Large enough for every text brush file and log, too small for the rest.
    const c_FileSizeLimit limit(1024);
    ExpectEverySaveToFail(std::strerror(EFBIG), std::strerror(EFBIG));
}

TEST_F(FailedSave, FolderWithoutWritePermissionKeepsThePreviousFiles)
{
    WritePreviousFiles();
    const c_NoWritePermission denied(m_Target);
    if (!denied.Denied())
        GTEST_SKIP() << denied.Why();
    ExpectEverySaveToFail(std::strerror(EACCES), "An error occurred opening the text based brush file : ");
}

TEST_F(FailedSave, SavesSucceedOnceThereIsRoom)
{
    // The same saves on a writable disk, so that the failures above come
    // from the disk and not from the saves themselves.
    WritePreviousFiles();
    EXPECT_EQ(SaveMap(), "saved");
    EXPECT_EQ(SavePalette(), "saved");
    EXPECT_EQ(SaveBrush(0, "brush.tbr"), "saved");
    EXPECT_EQ(SaveBrush(1, "points.tbr"), "saved");
    EXPECT_EQ(SavePaintBar(), "saved");
}

TEST_F(FailedSave, PipeWhereTheFileShouldBeIsNotReplaced)
{
    // A named pipe stands for any special file: as root, a save to /dev/null
    // must not leave a plain file in its place.
    for (const char* name : {"map.png", "zone.pal", "brush.tbr", "bar.toolbar"})
        ASSERT_EQ(mkfifo(Target(name).c_str(), 0644), 0) << name;
    EXPECT_NE(SaveMap().find("not a regular file"), std::string::npos);
    EXPECT_NE(SavePalette().find("not a regular file"), std::string::npos);
    EXPECT_NE(SaveBrush(0, "brush.tbr").find("An error occurred opening the text based brush file : "), std::string::npos);
    EXPECT_NE(SavePaintBar().find("not a regular file"), std::string::npos);
    for (const char* name : {"map.png", "zone.pal", "brush.tbr", "bar.toolbar"})
    {
        struct stat info;
        ASSERT_EQ(stat(Target(name).c_str(), &info), 0) << name;
        EXPECT_TRUE(S_ISFIFO(info.st_mode)) << name;
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_Target), {}), 4) << "no temporary file left";
}
