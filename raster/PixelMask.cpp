#include "raster/PixelMask.h"

#include <algorithm>
#include <cstring>

namespace
{
// The runs of set bits of a page's words, appended to runs; stops (and says
// false) once there are more than limit. Stretches of whole words all clear
// or all set, nearly all of a biome map, are skipped word by word.
bool CollectRuns(const std::uint16_t* words, std::size_t count, std::size_t limit,
                 std::vector<c_PixelMask::c_Run>& runs)
{
    constexpr std::uint32_t kWordPixels = c_PixelMask::kWordPixels;
    std::uint32_t start = 0;
    bool open = false;
    const auto change = [&](std::uint32_t pixel) {
        if (open)
            runs.push_back({start, pixel - start});
        else
            start = pixel;
        open = !open;
    };
    std::size_t w = 0;
    while (w < count)
    {
        const std::uint16_t word = words[w];
        const std::uint32_t first = static_cast<std::uint32_t>(w * kWordPixels);
        if (word == 0 || word == 0xFFFF)
        {
            if (open != (word != 0))
                change(first);
            while (++w < count && words[w] == word)
            {
            }
        }
        else
        {
            for (std::uint32_t i = 0; i < kWordPixels; ++i)
                if (open != (((word >> i) & 1u) != 0))
                    change(first + i);
            ++w;
        }
        if (runs.size() > limit)
            return false;
    }
    if (open)
        runs.push_back({start, static_cast<std::uint32_t>(count * kWordPixels) - start});
    return runs.size() <= limit;
}
}

c_PixelMask::c_PixelMask(std::size_t pixels) : m_Pixels(pixels), m_Pages(WorkPageCount(pixels))
{
}

std::size_t c_PixelMask::PagePixels(std::size_t page) const
{
    return std::min(kPagePixels, m_Pixels - page * kPagePixels);
}

std::size_t c_PixelMask::PageWords(std::size_t page) const
{
    return (PagePixels(page) + kWordPixels - 1) / kWordPixels;
}

void c_PixelMask::SetPage(std::size_t page, const std::uint16_t* words)
{
    c_Page& stored = m_Pages[page];
    const std::size_t count = PageWords(page);
    // Runs are kept when they take less room than the bits.
    const std::size_t runLimit = count * sizeof(std::uint16_t) / sizeof(c_Run);
    thread_local std::vector<c_Run> runs;
    runs.clear();
    stored = c_Page();
    if (!CollectRuns(words, count, runLimit, runs))
    {
        stored.state = c_PageState::Bits;
        stored.bits = std::make_unique<std::uint16_t[]>(count);
        std::memcpy(stored.bits.get(), words, count * sizeof(std::uint16_t));
        return;
    }
    StoreRuns(page, runs);
}

// A page of no run stays clear; one run over the whole page is kept as full.
void c_PixelMask::StoreRuns(std::size_t page, const std::vector<c_Run>& runs)
{
    c_Page& stored = m_Pages[page];
    stored = c_Page();
    if (runs.empty())
        return;
    // The last word may run past the image; its extra bits are clear.
    if (runs.size() == 1 && runs[0].first == 0 && runs[0].length >= PagePixels(page))
    {
        stored.state = c_PageState::Full;
        return;
    }
    stored.state = c_PageState::Runs;
    stored.runs.assign(runs.begin(), runs.end());
}

// Runs that would take more room than the bits go in as bits.
void c_PixelMask::SetPageRuns(std::size_t page, const std::vector<c_Run>& runs)
{
    const std::size_t count = PageWords(page);
    if (runs.size() > count * sizeof(std::uint16_t) / sizeof(c_Run))
    {
        thread_local std::vector<std::uint16_t> words;
        words.assign(count, 0);
        for (const c_Run& run : runs)
            for (std::uint32_t pixel = run.first; pixel < run.first + run.length; ++pixel)
                words[pixel / kWordPixels] = static_cast<std::uint16_t>(words[pixel / kWordPixels] | (1u << (pixel % kWordPixels)));
        SetPage(page, words.data());
        return;
    }
    StoreRuns(page, runs);
}

bool c_PixelMask::IsClear() const
{
    return std::all_of(m_Pages.begin(), m_Pages.end(), [](const c_Page& p) { return p.state == c_PageState::Clear; });
}

bool c_PixelMask::Test(std::size_t pixel) const
{
    if (pixel >= m_Pixels)
        return false;
    const c_Page& page = m_Pages[pixel / kPagePixels];
    const std::uint32_t inPage = static_cast<std::uint32_t>(pixel % kPagePixels);
    switch (page.state)
    {
    case c_PageState::Clear:
        return false;
    case c_PageState::Full:
        return true;
    case c_PageState::Runs:
    {
        const auto after = std::upper_bound(page.runs.begin(), page.runs.end(), inPage,
                                            [](std::uint32_t p, const c_Run& run) { return p < run.first; });
        return after != page.runs.begin() && inPage - std::prev(after)->first < std::prev(after)->length;
    }
    case c_PageState::Bits:
        break;
    }
    return (page.bits[inPage / kWordPixels] >> (inPage % kWordPixels)) & 1u;
}

std::size_t c_PixelMask::Bytes() const
{
    std::size_t bytes = sizeof(*this) + m_Pages.capacity() * sizeof(c_Page);
    for (std::size_t page = 0; page < m_Pages.size(); ++page)
    {
        bytes += m_Pages[page].runs.capacity() * sizeof(c_Run);
        if (m_Pages[page].bits)
            bytes += PageWords(page) * sizeof(std::uint16_t);
    }
    return bytes;
}
