// Every load and save writes the file the user chose, its log and, for a
// brush, its data file: nothing else, and no temporary file is left behind.
#include "FolderSnapshot.h"
#include "brushes/PaintBrushList.h"
#include "png/PngCodec.h"
#include "palette/Palette.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace
{
// A folder tree of its own for each operation: work/ is the working folder,
// in/ holds what is read, out/ and data/ take what is written, and tmp/ is
// the temporary folder of the process meanwhile.
class c_Sandbox
{
public:
    // The folders come first because WriteInputs puts files into them. TMPDIR already points at
    // tmp/ when the inputs are written, so the setup runs under the same setting as the operation.
    c_Sandbox()
    {
        for (const char* folder : {"work", "in", "out", "data", "tmp"})
            std::filesystem::create_directory(m_Root.File(folder));
        // The pointer from getenv may stop being valid once setenv changes the variable, so its
        // text is copied into m_PreviousTmp before the switch.
        const char* tmp = std::getenv("TMPDIR");
        m_HadTmp = tmp != nullptr;
        m_PreviousTmp = m_HadTmp ? tmp : "";
        setenv("TMPDIR", m_Root.File("tmp").c_str(), 1);
        WriteInputs();
    }
    // Runs before m_Root is destroyed, so TMPDIR no longer names a folder of this tree by the time
    // the tree's owner goes.
    ~c_Sandbox()
    {
        if (m_HadTmp)
            setenv("TMPDIR", m_PreviousTmp.c_str(), 1);
        else
            unsetenv("TMPDIR");
    }

    std::string Path(const std::string& name) const { return m_Root.File(name); }
    const std::string& Root() const { return m_Root.Path(); }

private:
    // These files exist before the test takes its first snapshot, so they count as changed only if
    // an operation alters them. The picture in in/ has to be written before its copy in data/ is
    // made from it.
    void WriteInputs() const
    {
        wxImage picture(4, 2, true);
        picture.SetRGB(wxRect(1, 0, 2, 2), 255, 255, 255);
        picture.SaveFile(Path("in/pic.png"), wxBITMAP_TYPE_PNG);
        // The two files in data/ differ on purpose from what BrushesFor holds: a 4 by 2 picture
        // against an 8 by 8 one, and the point 5,5 against 1,1. Saving over them therefore alters
        // their contents.
        WriteWholeFile(Path("data/pic.png"), ReadWholeFile(Path("in/pic.png")));
        WriteWholeFile(Path("data/pts.txt"), "5,5\n");
        WriteWholeFile(Path("in/pts.txt"), "1,2\n3,4\n");
        WriteWholeFile(Path("in/zone.pal"), "Forest\n0\n64\n0\n");
        WriteWholeFile(Path("in/image.tbr"), "[TYPE] 1\n[DATA_FILENAME] " + Path("in/pic.png") + "\n");
        WriteWholeFile(Path("in/points.tbr"), "[TYPE] 2\n[DATA_FILENAME] " + Path("in/pts.txt")
                                                  + "\n[IMAGESIZE_X] 9\n[IMAGESIZE_Y] 9\n");
        // One brush path to a line, so loading the bar meets both an image brush and a point
        // brush.
        WriteWholeFile(Path("in/bar.toolbar"), Path("in/image.tbr") + "\n" + Path("in/points.tbr") + "\n");
        wxImage map(64, 64, true);
        std::string error;
        EncodePng(map, Path("in/map.png"), error);
    }

    TempDir m_Root;
    // Tells the destructor whether to put the old value back or to remove the variable.
    bool m_HadTmp = false;
    std::string m_PreviousTmp;
};

// Made by hand rather than loaded, since a load writes the brush log.
c_PaintBrushList BrushesFor(const c_Sandbox& box)
{
    c_PaintBrush image;
    image.type = BRUSH_TYPE_IMAGE;
    image.image = wxImage(8, 8, true);
    image.dataFileName = box.Path("data/pic.png");
    c_PaintBrush points;
    points.type = BRUSH_TYPE_POINTS;
    points.points = {{1, 1}};
    points.pointCount = 1;
    points.dataFileName = box.Path("data/pts.txt");
    points.brushFileName = box.Path("in/points.tbr");
    // With no data file name, a save has to choose one itself. Saving this brush as out/new.tbr is
    // expected to produce out/new.PNG beside it.
    c_PaintBrush unnamed = image;
    unnamed.dataFileName.clear();
    c_PaintBrushList list;
    // The order fixes the indices the save cases pass to SaveTextBrush: 0 for image, 1 for points,
    // 2 for unnamed.
    for (const c_PaintBrush& brush : {image, points, unnamed})
        list.Add(brush);
    return list;
}
}

TEST(WritesOnlyWhereTold, EachLoadAndSaveChangesOnlyItsFilesAndLog)
{
    using c_Operation = std::function<bool(const c_Sandbox&)>;
    const struct
    {
        const char* what;
        // Must return true on success. The palette cases negate their call because Load and Save
        // there convert to false when they succeed.
        c_Operation operation;
        // Paths relative to the sandbox root, separated by spaces and in alphabetical order, to be
        // matched as one string with the result of ChangedFiles.
        std::string changed;
    } cases[] = {
        {"palette load", [](const c_Sandbox& box) { return !c_Palette().Load(box.Path("in/zone.pal")); },
         "work/palette.log"},
        {"palette save", [](const c_Sandbox& box) { return !c_Palette().Save(box.Path("out/zone.pal")); },
         "out/zone.pal"},
        {"image brush load",
         [](const c_Sandbox& box) { return c_PaintBrushList().LoadTextBrush(box.Path("in/image.tbr")); },
         "work/paintbrush.log"},
        {"point brush load",
         [](const c_Sandbox& box) { return c_PaintBrushList().LoadTextBrush(box.Path("in/points.tbr")); },
         "work/paintbrush.log"},
        {"paint bar load",
         [](const c_Sandbox& box) { return c_PaintBrushList().LoadPaintBar(box.Path("in/bar.toolbar")); },
         "work/paintbrush.log"},
        {"image brush save",
         [](const c_Sandbox& box) { return BrushesFor(box).SaveTextBrush(box.Path("out/image.tbr"), 0); },
         "data/pic.png out/image.tbr work/paintbrush.log"},
        {"point brush save",
         [](const c_Sandbox& box) { return BrushesFor(box).SaveTextBrush(box.Path("out/points.tbr"), 1); },
         "data/pts.txt out/points.tbr work/paintbrush.log"},
        {"brush save naming its own image",
         [](const c_Sandbox& box) { return BrushesFor(box).SaveTextBrush(box.Path("out/new.tbr"), 2); },
         "out/new.PNG out/new.tbr work/paintbrush.log"},
        {"paint bar save",
         [](const c_Sandbox& box) {
             std::string error;
             return BrushesFor(box).SavePaintBar(box.Path("out/bar.toolbar"), error);
         },
         "out/bar.toolbar"},
        {"map save",
         [](const c_Sandbox& box) {
             std::string error;
             return EncodePng(wxImage(300, 200, true), box.Path("out/map.png"), error);
         },
         "out/map.png"},
        {"map open",
         [](const c_Sandbox& box) {
             std::uint32_t width = 0;
             std::uint32_t height = 0;
             wxImage map;
             std::string error;
             // The size has to be read first, since decoding takes it as an argument; if that
             // fails, the decoder is not called with zeros.
             return ReadPngSize(box.Path("in/map.png"), width, height)
                 && DecodePngOfSize(box.Path("in/map.png"), width, height, map, error);
         },
         ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new tree for each case keeps one operation's files out of the next comparison. Being
        // declared before workingDir, it is also destroyed after it.
        const c_Sandbox box;
        const ScopedWorkingDir workingDir(box.Path("work"));
        // Taken over the whole root, tmp/ included, so a temporary file left there shows up as a
        // change too.
        const c_FolderSnapshot before = SnapshotFolder(box.Root());
        EXPECT_TRUE(c.operation(box));
        EXPECT_EQ(ChangedFiles(before, SnapshotFolder(box.Root())), c.changed);
    }
}
