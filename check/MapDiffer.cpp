/*
 * Compares rows of two maps and sums up the changes by the palette entries their colours belong
 * to. AddRows finds a row's changed spans, adds them to the counts per pair and passes them to the
 * area tracker, which gives finished areas to KeepIfLarge. Finish closes the open areas, sorts the
 * lists and moves the report out, so it is called once, at the end.
 */
#include "check/MapDiffer.h"

#include "palette/BiomeName.h"
#include "raster/PackedColour.h"

#include <algorithm>
#include <cstring>

std::vector<wxString> DiffBiomeNames(const c_Palette& palette)
{
    std::vector<wxString> names;
    for (const c_PaletteEntry& entry : palette.entries)
        names.push_back(entry.name);
    // The order must match m_Unpainted and m_OffPalette: with 5 entries, these names have the
    // indexes 5 and 6.
    names.push_back(kUnpaintedName);
    names.push_back(kOffPaletteName);
    return names;
}

bool ListedBefore(const c_ChangedArea& a, const c_ChangedArea& b)
{
    // Two areas share no pixel, so firstPixel settles every tie and the order is the same on each
    // run.
    return a.pixels != b.pixels ? a.pixels > b.pixels : a.firstPixel < b.firstPixel;
}

c_MapDiffer::c_MapDiffer(std::uint32_t width, std::uint32_t height, const c_Palette& palette)
    : m_Unpainted(static_cast<BiomeIndex>(palette.entries.size())), m_OffPalette(m_Unpainted + 1),
      m_Areas(width, [this](const c_ChangedArea& area) { KeepIfLarge(area); })
{
    m_Diff.width = width;
    m_Diff.height = height;
    m_Diff.biomeNames = DiffBiomeNames(palette);
    // Black is Unpainted whatever the palette holds; a colour of several
    // entries is the first of them.
    for (std::size_t i = palette.entries.size(); i-- > 0;)
        m_EntryOfColour[PackedColourOf(palette.entries[i].colour)] = static_cast<BiomeIndex>(i);
    // Set after the entries, to replace a black one.
    m_EntryOfColour[kPackedBlack] = m_Unpainted;
    // The default lookup would answer colour 0 with biome 0 without asking the map.
    m_LastOld = m_LastNew = {kPackedBlack, m_Unpainted};
}

BiomeIndex c_MapDiffer::BiomeOf(std::uint32_t colour, c_LastLookup& last) const
{
    if (colour != last.colour)
    {
        const auto found = m_EntryOfColour.find(colour);
        last = {colour, found == m_EntryOfColour.end() ? m_OffPalette : found->second};
    }
    return last.biome;
}

// Each span is a stretch of changed pixels with one pair. Maps are runs of
// one colour: a pair is looked up once per run of equal pixel pairs.
void c_MapDiffer::FindSpans(const std::vector<std::uint32_t>& oldRow, const std::vector<std::uint32_t>& newRow)
{
    // Colours are compared, not biomes: a pixel going from one off-palette colour to another is a
    // change whose from and to are equal.
    m_Spans.clear();
    const std::uint32_t width = m_Diff.width;
    const std::uint32_t* before = oldRow.data();
    const std::uint32_t* after = newRow.data();
    for (std::uint32_t x = 0; x < width;)
    {
        while (x < width && before[x] == after[x])
            ++x;
        if (x == width)
            break;
        const std::uint32_t oldColour = before[x];
        const std::uint32_t newColour = after[x];
        std::uint32_t end = x + 1;
        while (end < width && before[end] == oldColour && after[end] == newColour)
            ++end;
        const c_BiomePair pair{BiomeOf(oldColour, m_LastOld), BiomeOf(newColour, m_LastNew)};
        // Neighbouring runs of different colours can have the same pair, such as several
        // off-palette colours, and become one span. Unchanged pixels between them keep the spans
        // apart.
        if (!m_Spans.empty() && m_Spans.back().end == x && m_Spans.back().pair.Key() == pair.Key())
            m_Spans.back().end = end;
        else
            m_Spans.push_back({x, end, pair});
        x = end;
    }
}

const std::vector<c_ChangeSpan>& c_MapDiffer::AddRows(const std::vector<std::uint32_t>& oldRow,
                                                      const std::vector<std::uint32_t>& newRow)
{
    // Most rows of two versions of a map are the same.
    if (std::memcmp(oldRow.data(), newRow.data(), m_Diff.width * sizeof(std::uint32_t)) == 0)
        m_Spans.clear();
    else
        FindSpans(oldRow, newRow);
    for (const c_ChangeSpan& span : m_Spans)
    {
        m_PairPixels[span.pair.Key()] += span.end - span.start;
        m_Diff.changedPixels += span.end - span.start;
    }
    // An unchanged row is passed on too, as an empty list.
    m_Areas.AddRow(m_Spans);
    return m_Spans;
}

// Only the listed areas are kept, as a heap whose top is the one to go
// first.
void c_MapDiffer::KeepIfLarge(const c_ChangedArea& area)
{
    // Counted before the choice below, as SmallerAreas subtracts the kept areas from this total.
    ++m_Diff.areaCount;
    std::vector<c_ChangedArea>& kept = m_Diff.largestAreas;
    if (kept.size() == c_MapDiff::kAreasListed && !ListedBefore(area, kept.front()))
        return;
    kept.push_back(area);
    std::push_heap(kept.begin(), kept.end(), ListedBefore);
    if (kept.size() > c_MapDiff::kAreasListed)
    {
        // With ListedBefore as the order, the top is the area listed last. If the least of 20 kept
        // areas has 5 pixels, one of 8 goes in as the 21st and the 5 goes out.
        std::pop_heap(kept.begin(), kept.end(), ListedBefore);
        kept.pop_back();
    }
}

c_MapDiff c_MapDiffer::Finish()
{
    // Must come before the sort: it can still call KeepIfLarge, which needs the list to be a heap.
    m_Areas.Finish();
    std::sort(m_Diff.largestAreas.begin(), m_Diff.largestAreas.end(), ListedBefore);
    for (const auto& [key, pixels] : m_PairPixels)
        m_Diff.changes.push_back({c_BiomePair::OfKey(key), pixels});
    // The map has no set order, so equal counts are settled by key. From is in its high half: 2 ->
    // 5 comes before 3 -> 0.
    std::sort(m_Diff.changes.begin(), m_Diff.changes.end(), [](const c_BiomeChange& a, const c_BiomeChange& b) {
        return a.pixels != b.pixels ? a.pixels > b.pixels : a.pair.Key() < b.pair.Key();
    });
    return std::move(m_Diff);
}
