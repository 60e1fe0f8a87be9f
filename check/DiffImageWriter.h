#pragma once

#include "check/ChangedAreaTracker.h"
#include "png/GreyPngWriter.h"
#include "raster/ChangeShading.h"
#include "raster/ColourTally.h"

#include <cstdint>
#include <string>
#include <vector>

// Writes the picture of a comparison as an RGB PNG, fed the new map's rows
// with their changed spans: unchanged pixels dimmed, changed ones in their
// new colour. Reduced scale times, each picture pixel stands for a block
// of scale x scale map pixels (smaller at the right and bottom edges): a
// block with a changed pixel shows the most common new colour of its
// changed pixels, any other the most common colour of its pixels, dimmed
// (on a tie, the colour met first in row order). The file is written
// beside its target and put in place by Commit.
class c_DiffImageWriter
{
public:
    static constexpr std::uint32_t kLargestScale = 64;

    c_DiffImageWriter(const std::string& path, std::uint32_t width, std::uint32_t height, std::uint32_t scale);

    bool AddRow(const std::vector<std::uint32_t>& newRow, const std::vector<c_ChangeSpan>& spans);
    bool Commit();
    std::string Error() const { return m_Writer.Error(); }

private:
    bool WriteFullRow(const std::vector<std::uint32_t>& newRow, const std::vector<c_ChangeSpan>& spans);
    void TallyRow(const std::vector<std::uint32_t>& newRow, const std::vector<c_ChangeSpan>& spans);
    bool WriteBlockRow();

    std::uint32_t m_Width;
    std::uint32_t m_Height;
    std::uint32_t m_Scale;
    std::uint32_t m_Row = 0;
    c_GreyPngWriter m_Writer;
    std::vector<unsigned char> m_Out;
    // Per block of the band of rows being read: all its colours, and the
    // new colours of its changed pixels.
    std::vector<c_ColourTally> m_AllColours;
    std::vector<c_ColourTally> m_ChangedColours;
};
