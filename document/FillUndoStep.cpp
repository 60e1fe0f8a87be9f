#include "document/FillUndoStep.h"

#include "raster/MaskedPaint.h"
#include "raster/PackedColour.h"

#include <cstring>

namespace
{
// Calls add(first, length) for each run of set bits of a page's words.
template <typename AddSegment>
void ForEachSetRun(const std::uint16_t* words, std::size_t pixels, std::uint32_t start, AddSegment& add)
{
    const auto isSet = [words](std::size_t i) { return (words[i / 16] >> (i % 16)) & 1u; };
    for (std::size_t i = 0; i < pixels;)
    {
        if (!isSet(i))
        {
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        while (end < pixels && isSet(end))
            ++end;
        add(start + std::uint32_t(i), std::uint32_t(end - i));
        i = end;
    }
}

// Calls add(first, length) for each run of the mask's set pixels, in order.
template <typename AddSegment>
void ForEachMaskRun(const c_PixelMask& mask, AddSegment&& add)
{
    for (std::size_t page = 0; page < mask.PageCount(); ++page)
    {
        const std::uint32_t start = std::uint32_t(page * c_PixelMask::kPagePixels);
        switch (mask.PageState(page))
        {
        case c_PixelMask::c_PageState::Clear:
            break;
        case c_PixelMask::c_PageState::Full:
            add(start, std::uint32_t(mask.PagePixels(page)));
            break;
        case c_PixelMask::c_PageState::Runs:
            for (const c_PixelMask::c_Run& run : mask.PageRuns(page))
                add(start + run.first, run.length);
            break;
        case c_PixelMask::c_PageState::Bits:
            ForEachSetRun(mask.PageBits(page), mask.PagePixels(page), start, add);
            break;
        }
    }
}
}

c_FillUndoStep::c_FillUndoStep(std::shared_ptr<const c_PixelMask> filled, const unsigned char* before,
                               const unsigned char* after, const c_PixelRect& bounds)
    : m_Filled(std::move(filled)), m_Bounds(bounds)
{
    std::memcpy(m_Before, before, sizeof m_Before);
    std::memcpy(m_After, after, sizeof m_After);
}

void c_FillUndoStep::Undo(wxImage& image)
{
    PaintMaskedPixels(image, *m_Filled, m_Before);
}

void c_FillUndoStep::Redo(wxImage& image)
{
    PaintMaskedPixels(image, *m_Filled, m_After);
}

void c_FillUndoStep::AddArea(c_PixelArea& area, int, int) const
{
    ForEachMaskRun(*m_Filled, [&area](std::uint32_t first, std::uint32_t length) { area.push_back({first, length}); });
}

c_UndoStep::ColoursLeft c_FillUndoStep::ColoursLeftBy(bool undone) const
{
    const std::uint32_t colour = PackedColour(undone ? m_Before : m_After) | (std::uint32_t(wxIMAGE_ALPHA_OPAQUE) << 24);
    return [filled = m_Filled, colour] {
        c_ColourRuns runs;
        ForEachMaskRun(*filled, [&](std::uint32_t first, std::uint32_t length) { runs.push_back({first, length, colour}); });
        return runs;
    };
}
