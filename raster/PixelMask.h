#pragma once

#include "base/PageWork.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// One bit per pixel of an image, kept by pages of 2^20 pixels, each page as
// whatever is smallest: nothing when its bits are all clear or all set, the
// runs of set bits, or the bits themselves. The black parts of a biome map
// are large regions, so the mask of a fill takes a few runs per row.
class c_PixelMask
{
public:
    // Work pages, so that the thread filling a page is its only writer.
    static constexpr std::size_t kPagePixels = kWorkPagePixels;
    static constexpr std::size_t kWordPixels = 16;
    static constexpr std::size_t kPageWords = kPagePixels / kWordPixels;

    enum class c_PageState : unsigned char
    {
        Clear,
        Full,
        Runs,
        Bits
    };

    // Set bits first to first + length - 1 of a page.
    struct c_Run
    {
        std::uint32_t first;
        std::uint32_t length;
    };

    c_PixelMask() = default;
    explicit c_PixelMask(std::size_t pixels);

    std::size_t Pixels() const { return m_Pixels; }
    std::size_t PageCount() const { return m_Pages.size(); }
    std::size_t PagePixels(std::size_t page) const;
    std::size_t PageWords(std::size_t page) const;
    c_PageState PageState(std::size_t page) const { return m_Pages[page].state; }
    const std::vector<c_Run>& PageRuns(std::size_t page) const { return m_Pages[page].runs; }
    // Pixel i of the page is bit i % 16 of word i / 16.
    const std::uint16_t* PageBits(std::size_t page) const { return m_Pages[page].bits.get(); }

    // Stores a page given as its words (bits beyond the image clear). Pages
    // may be stored from different threads at once.
    void SetPage(std::size_t page, const std::uint16_t* words);
    // Stores a page given as its runs of set bits, ascending and apart.
    void SetPageRuns(std::size_t page, const std::vector<c_Run>& runs);

    // Calls add(first, length) for each run of set pixels in order, first
    // counted over the whole image.
    template <typename AddRun>
    void ForEachRun(AddRun&& add) const;

    bool IsClear() const;
    bool Test(std::size_t pixel) const;
    std::size_t Bytes() const;

private:
    struct c_Page
    {
        c_PageState state = c_PageState::Clear;
        std::vector<c_Run> runs;
        std::unique_ptr<std::uint16_t[]> bits;
    };

    void StoreRuns(std::size_t page, const std::vector<c_Run>& runs);

    std::size_t m_Pixels = 0;
    std::vector<c_Page> m_Pages;
};

template <typename AddRun>
void c_PixelMask::ForEachRun(AddRun&& add) const
{
    for (std::size_t page = 0; page < m_Pages.size(); ++page)
    {
        const std::size_t start = page * kPagePixels;
        const c_Page& stored = m_Pages[page];
        switch (stored.state)
        {
        case c_PageState::Clear:
            break;
        case c_PageState::Full:
            add(start, PagePixels(page));
            break;
        case c_PageState::Runs:
            for (const c_Run& run : stored.runs)
                add(start + run.first, std::size_t(run.length));
            break;
        case c_PageState::Bits:
        {
            const std::uint16_t* words = stored.bits.get();
            const auto isSet = [words](std::size_t i) { return (words[i / kWordPixels] >> (i % kWordPixels)) & 1u; };
            const std::size_t pixels = PagePixels(page);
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
                add(start + i, end - i);
                i = end;
            }
            break;
        }
        }
    }
}
