#pragma once

#include "palette/Palette.h"

#include <wx/colour.h>
#include <wx/string.h>

#include <functional>
#include <memory>

class c_HistoryBudget;
class cBiomeImageFrame;

// What a map window needs from the program around it, handed in when it is
// made rather than fetched from the main frame.
struct c_MapWindowLinks
{
    // The memory all maps' undo histories share.
    std::shared_ptr<c_HistoryBudget> historyBudget;
    // The program's palette, which names the biome under the pointer; it
    // outlives every map window.
    const c_Palette* palette = nullptr;
    // Appends a line to the log window.
    std::function<void(const wxString&)> log;
    // Asks whether a map with changes may close (saved or discarded).
    std::function<bool(cBiomeImageFrame*)> mayClose;
    // Takes the colour of a map pixel as the paint colour, as a palette
    // bar button would.
    std::function<void(const wxColour&)> pickColour;
};
