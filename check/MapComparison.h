#pragma once

#include "check/MapDiff.h"
#include "palette/Palette.h"
#include "raster/ChangeMask.h"

#include <wx/image.h>

#include <memory>
#include <string>

// A map compared with an older version of it, for the windows: the report
// and a bit per pixel telling which pixels changed. The older map is read
// from its file row by row, never held whole, and nothing is written.
class c_MapComparison
{
public:
    // Compares the file with the map's pixels as they are now. False with
    // the reason (naming the file) when it cannot be read or is of another
    // size; nothing is then known of the changes, and HasRun is false.
    bool Run(const std::string& olderPath, const wxImage& map, const c_Palette& palette, std::string& error);

    bool HasRun() const { return m_Changed != nullptr; }
    const c_MapDiff& Diff() const { return m_Diff; }
    // Shared with whatever shows it; changes in place as the map is edited.
    std::shared_ptr<const c_ChangeMask> Changed() const { return m_Changed; }

    // The map was edited since: its edited pixels (the rectangle, or the
    // filled ones within it) show as changed until the next Run.
    void MapEdited(const c_PixelRect& area, const c_PixelMask* filled);
    bool EditedSince() const { return m_EditedSince; }

private:
    void Forget();

    c_MapDiff m_Diff;
    std::shared_ptr<c_ChangeMask> m_Changed;
    bool m_EditedSince = false;
};
