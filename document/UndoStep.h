#pragma once

#include "document/PixelArea.h"
#include "raster/PixelRect.h"

#include <wx/image.h>

#include <cstddef>
#include <functional>

// One change of a map's pixels that can be taken back and made again. Undo
// is only called on the map as the change left it, Redo on the map as it
// was before.
class c_UndoStep
{
public:
    virtual ~c_UndoStep() = default;

    virtual void Undo(wxImage& image) = 0;
    virtual void Redo(wxImage& image) = 0;
    // Memory the step holds; it may change with each Undo and Redo.
    virtual std::size_t Bytes() const = 0;
    // Where the step changes pixels.
    virtual c_PixelRect Bounds() const = 0;
    // Adds the pixels the step can change, in either direction.
    virtual void AddArea(c_PixelArea& area, int imageWidth, int imageHeight) const = 0;
    // The colours an image without alpha holds over the area once the step
    // is done (or undone), where the step knows them without reading the
    // image: worked out when called, on any thread, from what the step
    // shares. Empty where the image must be read.
    using ColoursLeft = std::function<c_ColourRuns()>;
    virtual ColoursLeft ColoursLeftBy(bool /*undone*/) const { return {}; }
};
