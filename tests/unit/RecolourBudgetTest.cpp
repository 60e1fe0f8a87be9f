#include "document/HistoryBudget.h"
#include "brushes/PaintBrushList.h"
#include "document/MapDocument.h"
#include "raster/PackedColour.h"
#include "raster/RgbPixel.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <atomic>
#include <cstring>

namespace
{
constexpr std::uint32_t kRed = 0xC80000;
constexpr std::uint32_t kBlue = 0x0000C8;
constexpr std::uint32_t kSnapped = 0x00C800;
// Seen once, at the map's last pixel: its mapping is asked when nearly the
// whole record has been made.
constexpr std::uint32_t kLast = 0x646464;

// Columns of two colours by turns, so that each pixel is a run of its own
// and the record takes 16 bytes a pixel.
wxImage StripedMap(int side)
{
    wxImage map(side, side, false);
    unsigned char* pixel = map.GetData();
    for (int i = 0; i < side * side; ++i, pixel += kRgbChannels)
    {
        const std::uint32_t colour = i == side * side - 1 ? kLast : i % 2 == 0 ? kRed : kBlue;
        pixel[0] = RedOf(colour);
        pixel[1] = GreenOf(colour);
        pixel[2] = BlueOf(colour);
    }
    return map;
}

// Bytes in use, large blocks (mapped on their own) included.
std::size_t AllocatedBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}
}

// The record of a recolouring takes its memory from the history budget as
// it grows. When the budget cannot give it, the record goes, the map's
// history is cleared, and every pixel is recoloured all the same. A map of
// 2048 a side is worked on two threads at once.
TEST(MapDocument, ARecolouringRecordsWithinTheHistoryBudget)
{
    constexpr std::size_t kMiB = std::size_t(1) << 20;
    struct c_Case
    {
        int side;
        std::size_t limit;
        c_ChangeOutcome outcome;
    } const cases[] = {
        {1024, 4 * kMiB, c_ChangeOutcome::HistoryCleared},
        {1024, 64 * kMiB, c_ChangeOutcome::Recorded},
        {2048, 16 * kMiB, c_ChangeOutcome::HistoryCleared},
        {2048, 128 * kMiB, c_ChangeOutcome::Recorded},
    };
    for (const c_Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.side << " a side, limit " << c.limit);
        auto budget = std::make_shared<c_HistoryBudget>(c.limit);
        const wxImage original = StripedMap(c.side);
        c_MapDocument document(original.Copy(), budget);
        c_BrushTip tip;
        tip.SetColour(*wxWHITE);
        tip.SetBrush(MakeBuiltInBrush());
        document.StartStroke(tip, {5, 5});
        ASSERT_EQ(document.EndStroke(), c_ChangeOutcome::Recorded);
        const wxImage stroked = document.Image().Copy();

        // Only the calling thread's allocations show here; the smaller map
        // is worked on it alone.
        const std::size_t before = AllocatedBytes();
        std::atomic<std::size_t> heldAtTheEnd{0};
        const c_RecolourResult result = document.Recolour([&](std::uint32_t colour) {
            if (colour == kLast && c.side == 1024)
                heldAtTheEnd = AllocatedBytes() - std::min(before, AllocatedBytes());
            return colour == 0xFFFFFF ? colour : kSnapped;
        });

        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_LE(heldAtTheEnd.load(), c.limit + kMiB);
        EXPECT_EQ(result.bounds, (c_PixelRect{0, 0, c.side, c.side}));
        const unsigned char* pixel = document.Image().GetData();
        std::uint64_t changed = 0;
        for (std::size_t i = 0; i < std::size_t(c.side) * c.side; ++i, pixel += kRgbChannels)
        {
            const std::uint32_t was = PackedColour(stroked.GetData() + i * kRgbChannels);
            ASSERT_EQ(PackedColour(pixel), was == 0xFFFFFF ? was : kSnapped) << i;
            changed += was != 0xFFFFFF;
        }
        EXPECT_EQ(result.pixels, changed);
        if (c.outcome == c_ChangeOutcome::HistoryCleared)
        {
            EXPECT_FALSE(document.CanUndo());
            EXPECT_EQ(budget->Used(), 0u);
            continue;
        }
        EXPECT_EQ(budget->Used(), document.History().Bytes());
        document.Undo();
        EXPECT_EQ(std::memcmp(document.Image().GetData(), stroked.GetData(), std::size_t(c.side) * c.side * 3), 0);
        document.Undo();
        EXPECT_EQ(std::memcmp(document.Image().GetData(), original.GetData(), std::size_t(c.side) * c.side * 3), 0);
    }
}
