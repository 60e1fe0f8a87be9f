#pragma once

#include "raster/PixelMask.h"
#include "raster/PixelRect.h"

#include <functional>
#include <memory>

// What a document announces after each change of its pixels, its history
// or its saved state, so that whatever shows or follows the map (views,
// the overview, the title) hears of every change from one place.
struct c_DocumentChange
{
    c_DocumentChange() = default;
    c_DocumentChange(const c_PixelRect& changedPixels, std::shared_ptr<const c_PixelMask> filledPixels = nullptr)
        : changed(changedPixels), filled(std::move(filledPixels))
    {
    }

    // The map pixels that changed; empty when only the history or the
    // saved state did.
    c_PixelRect changed;
    // A change was too large to undo and the map's history was cleared.
    bool historyCleared = false;
    // After a fill, the pixels it filled, all of them within changed; null
    // after any other change.
    std::shared_ptr<const c_PixelMask> filled;
};

using DocumentListener = std::function<void(const c_DocumentChange& change)>;
