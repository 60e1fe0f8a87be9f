#pragma once

#include "raster/ReferenceLayer.h"

#include <wx/confbase.h>

#include <optional>

// Each map file's reference picture as the settings keep it: the picture's
// file and how it shows.
struct c_RememberedReference
{
    wxString file;
    c_ReferencePlacement placement;
};

// The reference kept for a map file; nothing when none is, or what is kept
// makes no sense.
std::optional<c_RememberedReference> RememberedReference(wxConfigBase& config, const wxString& mapFile);
// Keeps (or, given nothing, forgets) the reference of a map file; the maps
// used last are kept, up to a limit.
void RememberReference(wxConfigBase& config, const wxString& mapFile,
                       const std::optional<c_RememberedReference>& reference);
