/*
 * Loads and saves the paint bar as a list of text brush paths, one to a line. Loading appends to
 * the brushes already held, so a caller wanting a fresh bar clears the list first.
 */
#include "brushes/PaintBrushList.h"

#include "common/RegularFile.h"
#include "common/NarrowText.h"
#include "common/SafeFileWriter.h"
#include "common/TextLines.h"

#include <fstream>
#include <iostream>

bool c_PaintBrushList::LoadPaintBar(const std::string& path)
{
    std::ifstream in;
    if (!OpenRegularFile(path, in))
        return false;
    std::string line;
    while (ReadTextLine(in, line))
    {
        if (line.empty())
            continue;
        // One broken brush must not cost the user the rest of the bar.
        if (!LoadTextBrush(line))
            std::cerr << "Error loading a brush : " << line << '\n';
    }
    // Brushes that failed to load do not affect the result; it is false when reading stopped
    // before the end, though earlier brushes stay added.
    return in.eof() && !in.bad();
}

bool c_PaintBrushList::SavePaintBar(const std::string& path, std::string& error) const
{
    c_SafeFileWriter file(path);
    if (!file.IsOpen())
    {
        error = file.Error();
        return false;
    }
    for (const c_PaintBrush& brush : brushes)
        file.Write(EncodeFileName(brush.brushFileName) + "\n");
    file.Write("\n");
    if (!file.Commit())
    {
        error = file.Error();
        return false;
    }
    error.clear();
    return true;
}
