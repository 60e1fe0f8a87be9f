#pragma once

#include "raster/PixelMask.h"
#include "raster/PixelRect.h"

#include <wx/event.h>

#include <memory>

// Sent by a canvas whenever its map's pixels or history changed (a stroke,
// undo, redo, a fill, a save). It goes up to the map window and from there
// to the main frame, so whatever shows the map can follow it.
class c_MapEditedEvent : public wxCommandEvent
{
public:
    c_MapEditedEvent(wxEventType type, int id, const c_PixelRect& changed, bool historyCleared)
        : wxCommandEvent(type, id), m_Changed(changed), m_HistoryCleared(historyCleared)
    {
    }

    // The map pixels that changed; empty when only the history did.
    const c_PixelRect& Changed() const { return m_Changed; }
    // A change was too large to undo and the map's history was cleared.
    bool HistoryCleared() const { return m_HistoryCleared; }
    // After a fill, the pixels it filled, all of them within Changed();
    // null after any other change.
    const std::shared_ptr<const c_PixelMask>& Filled() const { return m_Filled; }
    void SetFilled(std::shared_ptr<const c_PixelMask> filled) { m_Filled = std::move(filled); }

    wxEvent* Clone() const override { return new c_MapEditedEvent(*this); }

private:
    c_PixelRect m_Changed;
    bool m_HistoryCleared;
    std::shared_ptr<const c_PixelMask> m_Filled;
};

wxDECLARE_EVENT(EVT_MAP_EDITED, c_MapEditedEvent);
