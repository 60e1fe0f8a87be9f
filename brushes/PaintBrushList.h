#pragma once

#include "brushes/PaintBrush.h"

#include <cstdint>
#include <string>
#include <vector>

// The brushes of the paint bar, in button order, with the text brush file and
// paint bar file operations.
class c_PaintBrushList
{
public:
    std::size_t Count() const { return brushes.size(); }
    c_PaintBrush GetBrush(std::uint32_t index) const;
    void Add(const c_PaintBrush& brush) { brushes.push_back(brush); }
    void Clear() { brushes.clear(); }

    bool LoadTextBrush(const std::string& path);
    bool ParseKey(const std::string& key, const std::string& value);
    bool SaveTextBrush(const std::string& path, std::uint32_t index);
    bool LoadPaintBar(const std::string& path);
    // Writes each brush's brushFileName as a line, then one empty line.
    // On failure the previous file is left as it was and error says why.
    bool SavePaintBar(const std::string& path, std::string& error) const;

    std::vector<c_PaintBrush> brushes;
    // Filled key by key while a text brush file is parsed; keeps its values
    // from one parse to the next.
    c_PaintBrush scratchBrush;
};

// The brush the program starts with when there is no default paint bar.
c_PaintBrush MakeBuiltInBrush();
