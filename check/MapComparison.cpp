/*
 * Compares an older map file with an image in memory and marks the changed pixels in a shared
 * mask. Run streams both through DiffMapRows, whose listener fills the mask row by row. The mask
 * exists only after a successful comparison: failures go through Forget, and MapEdited does
 * nothing without it.
 */
#include "check/MapComparison.h"

#include "check/ImageRows.h"
#include "check/MapDiffFiles.h"

bool c_MapComparison::Run(const std::string& olderPath, const wxImage& map, const c_Palette& palette,
                          std::string& error)
{
    const std::uint32_t width = static_cast<std::uint32_t>(map.GetWidth());
    const std::uint32_t height = static_cast<std::uint32_t>(map.GetHeight());
    m_EditedSince = false;
    // The mask of a comparison before is reused: two would take twice the
    // memory for a moment.
    if (m_Changed && (m_Changed->Width() != width || m_Changed->Height() != height))
        m_Changed.reset();
    // Cleared in place, so whoever shares the mask sees it emptied too.
    if (m_Changed)
        m_Changed->Clear();
    c_PngRowReader reader;
    MapRowSource olderRows;
    // olderRows writes its errors here and reads from reader, so both must live until DiffMapRows
    // returns.
    std::string readError;
    if (!OpenMapRows(olderPath, reader, olderRows, readError))
    {
        error = readError;
        Forget();
        return false;
    }
    if (reader.Width() != width || reader.Height() != height)
    {
        error = olderPath + ": " + DifferentSizesText(reader.Width(), reader.Height(), width, height);
        Forget();
        return false;
    }
    if (!m_Changed)
        m_Changed = std::make_shared<c_ChangeMask>(width, height);
    c_ChangeMask& changed = *m_Changed;
    const DiffRowListener mark = [&changed](std::uint32_t y, const std::vector<std::uint32_t>&,
                                            const std::vector<c_ChangeSpan>& spans) {
        for (const c_ChangeSpan& span : spans)
            changed.SetRun(y, span.start, span.end);
        return true;
    };
    std::string unread;
    if (!DiffMapRows(width, height, olderRows, ImageRows(map), palette, mark, m_Diff, unread))
    {
        // The file's own reason names the path and goes before the general one.
        error = readError.empty() ? unread : readError;
        Forget();
        return false;
    }
    return true;
}

void c_MapComparison::Forget()
{
    m_Changed.reset();
    m_Diff = c_MapDiff();
}

void c_MapComparison::MapEdited(const c_PixelRect& area, const c_PixelMask* filled)
{
    if (!m_Changed || area.IsEmpty())
        return;
    // Edited pixels are marked without comparing them again, and m_Diff keeps the counts of the
    // last Run.
    m_Changed->SetArea(area, filled);
    m_EditedSince = true;
}
