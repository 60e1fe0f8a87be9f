/*
 * Fills a connected region of one colour in an image, and turns painted runs into a paged mask.
 * FillRegion reads the seed's colour and starts c_RegionFiller, which keeps a stack of row spans
 * still to be searched; a run found in a span is painted and pushes spans for the rows beside it.
 * Painted pixels no longer match the target, which keeps them from being filled again. MaskOfRuns
 * works apart from the fill, on the runs it is given.
 */
#include "raster/RegionFill.h"

#include "raster/PixelMatcher.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace
{
constexpr int kBlock = c_PixelMatcher::kBlockPixels;

// Candidates lo to hi of row y, below (dy 1) or above (dy -1) a painted run.
struct c_Span
{
    int lo;
    int hi;
    int y;
    int dy;
};

// A scanline fill: each run is found by scanning its row sixteen pixels at
// a time, painted whole, and the rows beside it are searched only where
// they touch it.
class c_RegionFiller
{
public:
    c_RegionFiller(wxImage& image, const unsigned char* target, const unsigned char* rgb,
                   const std::function<void(const c_RowRun&)>& painted)
        : m_Width(image.GetWidth()), m_Height(image.GetHeight()), m_Data(image.GetData()), m_Target(target),
          m_Paint(rgb), m_Painted(painted)
    {
    }

    c_PixelRect Fill(c_PixelPoint seed)
    {
        // The seed's row is searched as if entered from above, so its run sends back to that row
        // only the pixels beside the seed; the second span covers the one straight over it. A run
        // of 5 to 30 round seed 10 sends 5 to 9 and 11 to 30, leaving 10.
        Push(seed.x, seed.x, seed.y, 1);
        Push(seed.x, seed.x, seed.y - 1, -1);
        while (!m_Spans.empty())
        {
            const c_Span span = m_Spans.back();
            m_Spans.pop_back();
            FillSpan(span);
        }
        if (m_Right < m_Left)
            return {};
        return {m_Left, m_Top, m_Right - m_Left + 1, m_Bottom - m_Top + 1};
    }

private:
    const unsigned char* Row(int y) const { return m_Data + std::size_t(y) * m_Width * kRgbChannels; }

    void Push(int lo, int hi, int y, int dy)
    {
        if (y >= 0 && y < m_Height)
            m_Spans.push_back({lo, hi, y, dy});
    }

    void FillSpan(const c_Span& span)
    {
        const unsigned char* row = Row(span.y);
        int x = span.lo;
        while (x <= span.hi)
        {
            x = NextMatch(row, x, span.hi + 1);
            if (x > span.hi)
                return;
            // Only a match at the span's first pixel can reach further left; a later one follows a
            // pixel that did not match.
            const int first = x == span.lo ? MatchBegin(row, x) : x;
            const int end = MatchEnd(row, x);
            Paint(span.y, first, end);
            Push(first, end - 1, span.y + span.dy, span.dy);
            // The row the span came from is accounted for only over the span itself, so the parts
            // of the run that stick out are searched back there. Span 10 to 20 with run 5 to 30
            // sends back 5 to 9 and 21 to 30.
            if (first < span.lo)
                Push(first, span.lo - 1, span.y - span.dy, -span.dy);
            if (end - 1 > span.hi)
                Push(span.hi + 1, end - 1, span.y - span.dy, -span.dy);
            x = end + 1;
        }
    }

    // The first matching pixel from x on, or end.
    int NextMatch(const unsigned char* row, int x, int end) const
    {
        for (; end - x >= kBlock; x += kBlock)
            if (const std::uint64_t bits = m_Target.MatchBlock(row + x * kRgbChannels); bits != 0)
                return x + c_PixelMatcher::FirstOf(bits);
        while (x < end && !m_Target.Matches(row + x * kRgbChannels))
            ++x;
        return x;
    }

    // The first pixel after x that does not match, or the row's end.
    int MatchEnd(const unsigned char* row, int x) const
    {
        // Inverting the bits also sets those outside kAll, which must be masked off before FirstOf
        // looks for the first pixel that fails.
        for (; m_Width - x >= kBlock; x += kBlock)
            if (const std::uint64_t bits = m_Target.MatchBlock(row + x * kRgbChannels); bits != c_PixelMatcher::kAll)
                return x + c_PixelMatcher::FirstOf(~bits & c_PixelMatcher::kAll);
        while (x < m_Width && m_Target.Matches(row + x * kRgbChannels))
            ++x;
        return x;
    }

    // The first of the matching pixels that end at x.
    int MatchBegin(const unsigned char* row, int x) const
    {
        while (x >= kBlock && m_Target.MatchBlock(row + (x - kBlock) * kRgbChannels) == c_PixelMatcher::kAll)
            x -= kBlock;
        while (x > 0 && m_Target.Matches(row + (x - 1) * kRgbChannels))
            --x;
        return x;
    }

    void Paint(int y, int first, int end)
    {
        m_Painted({std::uint32_t(y), std::uint32_t(first), std::uint32_t(end - first)});
        m_Paint.PaintRun(m_Data + (std::size_t(y) * m_Width + first) * kRgbChannels, std::size_t(end - first));
        m_Left = std::min(m_Left, first);
        m_Right = std::max(m_Right, end - 1);
        m_Top = std::min(m_Top, y);
        m_Bottom = std::max(m_Bottom, y);
    }

    int m_Width;
    int m_Height;
    unsigned char* m_Data;
    c_PixelMatcher m_Target;
    c_ColourPattern m_Paint;
    const std::function<void(const c_RowRun&)>& m_Painted;
    std::vector<c_Span> m_Spans;
    // Start values that the first painted run replaces; m_Right below m_Left tells Fill that
    // nothing was painted.
    int m_Left = INT32_MAX;
    int m_Right = -1;
    int m_Top = INT32_MAX;
    int m_Bottom = -1;
};
}

c_PixelRect FillRegion(wxImage& image, c_PixelPoint seed, const unsigned char* rgb,
                       const std::function<void(const c_RowRun&)>& painted)
{
    if (!image.IsOk() || seed.x < 0 || seed.y < 0 || seed.x >= image.GetWidth() || seed.y >= image.GetHeight())
        return {};
    unsigned char target[kRgbChannels];
    // A copy, so that the target stays the same when the seed pixel is painted.
    std::memcpy(target, image.GetData() + (std::size_t(seed.y) * image.GetWidth() + seed.x) * kRgbChannels,
                kRgbChannels);
    // Painted pixels would go on matching, and the fill could push the same spans without end.
    if (std::memcmp(target, rgb, kRgbChannels) == 0)
        return {};
    return c_RegionFiller(image, target, rgb, painted).Fill(seed);
}

// Runs in image order: those that meet across a row's end are joined, and
// each is cut where a page ends, so a region of whole rows takes whole
// pages.
c_PixelMask MaskOfRuns(std::vector<c_RowRun>& runs, int width, int height)
{
    c_PixelMask mask(std::size_t(width) * std::size_t(height));
    // The lambda add needs rising positions: it compares only with the last run and never returns
    // to a page.
    std::sort(runs.begin(), runs.end(),
              [](const c_RowRun& a, const c_RowRun& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    constexpr std::size_t kPage = c_PixelMask::kPagePixels;
    std::vector<c_PixelMask::c_Run> pageRuns;
    std::size_t page = 0;
    const auto add = [&](std::size_t first, std::size_t end) {
        for (; first < end; first = std::min(end, (first / kPage + 1) * kPage))
        {
            // The finished page is handed over before the next begins. If the first run lies past
            // page 0, page 0 gets an empty list.
            if (first / kPage != page)
            {
                mask.SetPageRuns(page, pageRuns);
                pageRuns.clear();
                page = first / kPage;
            }
            const auto inPage = std::uint32_t(first % kPage);
            const auto length = std::uint32_t(std::min(end, (page + 1) * kPage) - first);
            if (!pageRuns.empty() && pageRuns.back().first + pageRuns.back().length == inPage)
                pageRuns.back().length += length;
            else
                pageRuns.push_back({inPage, length});
        }
    };
    // At width 100, a run at row 2, x 90, length 10 covers positions 290 to 299 and one at row 3,
    // x 0 starts at 300, so they become one unless a page ends between them.
    for (const c_RowRun& run : runs)
    {
        const std::size_t first = std::size_t(run.y) * std::size_t(width) + run.x;
        add(first, first + run.length);
    }
    if (!pageRuns.empty())
        mask.SetPageRuns(page, pageRuns);
    return mask;
}
