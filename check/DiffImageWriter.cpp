/*
 * Turns the new map's rows and their changed spans into the rows of a picture, either pixel for
 * pixel or reduced by a scale. Rows must be added from top to bottom, since m_Row alone tells
 * where a row belongs. At full size each row is written at once; when reduced, rows are tallied
 * per block until a band is complete, and the band becomes one picture row. Commit ends the work
 * once all rows are in.
 */
#include "check/DiffImageWriter.h"

#include "raster/PackedColour.h"

#include <algorithm>

namespace
{
// Rounds up, so a partly filled block at the edge still gets a pixel: 10 map pixels at scale 4
// give 13 / 4 = 3 blocks.
std::uint32_t BlocksOf(std::uint32_t side, std::uint32_t scale)
{
    return (side + scale - 1) / scale;
}

void PutPixel(unsigned char* out, std::uint32_t colour, bool changed)
{
    out[0] = changed ? RedOf(colour) : DimmedChannel(RedOf(colour));
    out[1] = changed ? GreenOf(colour) : DimmedChannel(GreenOf(colour));
    out[2] = changed ? BlueOf(colour) : DimmedChannel(BlueOf(colour));
}
}

c_DiffImageWriter::c_DiffImageWriter(const std::string& path, std::uint32_t width, std::uint32_t height,
                                     std::uint32_t scale)
    : m_Width(width), m_Height(height), m_Scale(scale),
      m_Writer(path, BlocksOf(width, scale), BlocksOf(height, scale), kPngColourTypeRgb),
      m_Out(std::size_t(BlocksOf(width, scale)) * 3)
{
    if (scale > 1)
    {
        m_AllColours.resize(BlocksOf(width, scale));
        m_ChangedColours.resize(BlocksOf(width, scale));
    }
}

bool c_DiffImageWriter::WriteFullRow(const std::vector<std::uint32_t>& newRow, const std::vector<c_ChangeSpan>& spans)
{
    unsigned char* out = m_Out.data();
    auto span = spans.begin();
    for (std::uint32_t x = 0; x < m_Width; ++x, out += 3)
    {
        // Spans run from left to right and exclude their end, so one pass over them serves the
        // whole row.
        while (span != spans.end() && span->end <= x)
            ++span;
        PutPixel(out, newRow[x], span != spans.end() && span->start <= x);
    }
    return m_Writer.WriteRow(m_Out.data());
}

// Runs of one colour are counted at once, cut at the blocks' edges, in
// row order, so that a tie goes to the colour met first.
void c_DiffImageWriter::TallyRow(const std::vector<std::uint32_t>& newRow, const std::vector<c_ChangeSpan>& spans)
{
    const std::uint64_t rowStart = std::uint64_t(m_Row) * m_Width;
    const auto tally = [&](std::vector<c_ColourTally>& tallies, std::uint32_t start, std::uint32_t end) {
        for (std::uint32_t x = start; x < end;)
        {
            // The end of the block x is in, or of the span if that is nearer: at scale 4, x = 5
            // gives 8.
            const std::uint32_t blockEnd = std::min(end, (x / m_Scale + 1) * m_Scale);
            std::uint32_t runEnd = x + 1;
            while (runEnd < blockEnd && newRow[runEnd] == newRow[x])
                ++runEnd;
            tallies[x / m_Scale].Add(newRow[x], runEnd - x, rowStart + x);
            x = runEnd;
        }
    };
    tally(m_AllColours, 0, m_Width);
    for (const c_ChangeSpan& span : spans)
        tally(m_ChangedColours, span.start, span.end);
}

bool c_DiffImageWriter::WriteBlockRow()
{
    for (std::size_t block = 0; block < m_AllColours.size(); ++block)
    {
        // A single changed pixel is enough to make the whole block count as changed, whatever the
        // other colours weigh.
        const bool changed = !m_ChangedColours[block].Counts().empty();
        const std::uint32_t colour = (changed ? m_ChangedColours[block] : m_AllColours[block]).MostCommon();
        PutPixel(&m_Out[block * 3], colour, changed);
        // Both tallies start empty for the next band; leftovers would mark its blocks as changed.
        m_AllColours[block].Clear();
        m_ChangedColours[block].Clear();
    }
    return m_Writer.WriteRow(m_Out.data());
}

bool c_DiffImageWriter::AddRow(const std::vector<std::uint32_t>& newRow, const std::vector<c_ChangeSpan>& spans)
{
    if (m_Scale == 1)
    {
        ++m_Row;
        return WriteFullRow(newRow, spans);
    }
    TallyRow(newRow, spans);
    ++m_Row;
    // The last band may be short: 10 rows at scale 4 are written after rows 4, 8 and 10.
    if (m_Row % m_Scale == 0 || m_Row == m_Height)
        return WriteBlockRow();
    return true;
}

bool c_DiffImageWriter::Commit()
{
    return m_Writer.Finish() && m_Writer.Commit();
}
