/*
 * Builds the frame's toolbar, one run of palette colours and one of paint brushes, and turns
 * presses on its buttons into the active map's paint colour or brush. RecreateToolBar replaces the
 * whole bar and has the two builders fill the new one. A button's ID is its bar's base ID plus its
 * index in the palette or brush list, and the handlers subtract the base again to find the entry.
 * Presses are bound on the frame, as one ID range for each bar, and not on the buttons, so
 * destroying a bar leaves its bindings in place.
 */
#include "app/ZonePainterFrame.h"

#include "common/LogText.h"

#include "image/BiomeImageFrame.h"
#include "image/Canvas.h"

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/dcmemory.h>

namespace
{
const wxSize kButtonSize(64, 64);
const wxSize kSwatchSize(40, 40);
// Palette bar IDs must stay below the paint bar's first ID, so only this
// many palette entries get a button.
constexpr std::uint32_t kMaxPaletteButtons = 100;

// Many GTK themes ignore a button's background colour, so the colour is also
// drawn as the button's picture.
wxBitmap MakeSwatch(const wxColour& colour)
{
    wxBitmap swatch(kSwatchSize);
    wxMemoryDC dc(swatch);
    dc.SetBackground(wxBrush(colour));
    dc.Clear();
    dc.SetPen(*wxGREY_PEN);
    // With a transparent brush the rectangle adds only its grey edge and leaves the colour inside
    // it.
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(wxPoint(0, 0), kSwatchSize);
    // A bitmap must not be used elsewhere while a DC holds it, so it is taken out before it is
    // returned.
    dc.SelectObject(wxNullBitmap);
    return swatch;
}
}

// Unbinding a single ID with wxID_ANY as last ID removes a range binding
// that starts there, whatever its end, so the first call drops the previous
// build's binding and the rest find nothing left.
void cZonePainterFrame::UnbindButtons(ButtonHandler handler, std::int32_t baseId, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const int id = baseId + static_cast<int>(i);
        Unbind(wxEVT_BUTTON, handler, this, id, wxID_ANY);
        Log("Unbound event for button ID : " + Decimal(static_cast<unsigned>(id)) + "\n");
    }
}

void cZonePainterFrame::BuildPaletteBar(wxToolBar* toolBar, std::int32_t baseId)
{
    if (m_PaletteBarCount != 0)
    {
        Log("PaletteBar Already Exists and the button count is : " + Decimal(m_PaletteBarCount) + "\n");
        UnbindButtons(&cZonePainterFrame::OnPaletteButton, baseId, m_PaletteBarCount);
    }
    // A palette of 130 colours gets 100 buttons, with the IDs baseId to baseId + 99; the log line
    // below then tells how many colours there are.
    const std::uint32_t buttonCount = std::min(m_Palette.Count(), kMaxPaletteButtons);
    for (std::uint32_t i = 0; i < buttonCount; ++i)
    {
        c_PaletteEntry entry;
        m_Palette.GetEntry(i, entry);
        const int id = baseId + static_cast<int>(i);
        m_PaletteButton = new wxButton(toolBar, id, wxEmptyString, wxDefaultPosition, kButtonSize, 0);
        m_PaletteButton->SetBackgroundColour(entry.colour);
        m_PaletteButton->SetBitmap(MakeSwatch(entry.colour));
        m_PaletteButton->SetToolTip(entry.name);
        toolBar->AddControl(m_PaletteButton, wxEmptyString);
        Log("PaletteBar Button ADDED ID : " + Decimal(static_cast<unsigned>(id)) + "\n");
    }
    if (m_Palette.Count() > kMaxPaletteButtons)
        Log("The palette has " + Decimal(m_Palette.Count()) + " colours; only the first "
            + Decimal(kMaxPaletteButtons) + " have a button\n");
    // The range includes its last ID, hence the - 1. With no buttons it would end before it
    // starts, so nothing is bound.
    if (buttonCount > 0)
        Bind(wxEVT_BUTTON, &cZonePainterFrame::OnPaletteButton, this, baseId,
             baseId + static_cast<int>(buttonCount) - 1);
}

void cZonePainterFrame::BuildPaintBar(wxToolBar* toolBar, std::int32_t baseId)
{
    // The binding of an earlier build is still on the frame and has to go before the same range is
    // bound again below.
    if (m_PaintBarCount != 0)
    {
        Log("PaintBar Already Exists and the button count is : " + Decimal(m_PaintBarCount) + "\n");
        UnbindButtons(&cZonePainterFrame::OnPaintButton, baseId, m_PaintBarCount);
    }
    const auto brushCount = static_cast<std::uint32_t>(m_PaintBrushList.Count());
    for (std::uint32_t i = 0; i < brushCount; ++i)
    {
        const c_PaintBrush brush = m_PaintBrushList.GetBrush(i);
        const int id = baseId + static_cast<int>(i);
        m_PaintButton = new wxButton(toolBar, id, wxEmptyString, wxDefaultPosition, kButtonSize, 0);
        m_PaintButton->SetToolTip(brush.description);
        // A brush of another type, or one whose image is not valid, still gets its button and ID,
        // with only the tooltip to tell it by; skipping it would shift the IDs of the brushes
        // after it.
        if (brush.type == BRUSH_TYPE_IMAGE && brush.image.IsOk())
        {
            const wxImage icon = brush.image.Scale(kButtonSize.x, kButtonSize.y, wxIMAGE_QUALITY_NORMAL);
            m_PaintButton->SetBitmap(wxBitmap(icon), wxLEFT);
        }
        toolBar->AddControl(m_PaintButton, wxEmptyString);
        Log("PaintBar Button ADDED ID : " + Decimal(static_cast<unsigned>(id)) + "\n");
    }
    if (brushCount > 0)
        Bind(wxEVT_BUTTON, &cZonePainterFrame::OnPaintButton, this, baseId,
             baseId + static_cast<int>(brushCount) - 1);
    // Kept for the next build, which takes from it whether there is a binding to remove and how
    // many IDs to go through.
    m_PaintBarCount = brushCount;
}

void cZonePainterFrame::RecreateToolBar()
{
    Log("Recreating the toolbar \n");
    if (m_ToolBar != nullptr)
        m_ToolBar->DeletePendingEvents();
    if (wxToolBar* old = GetToolBar())
    {
        // The frame must let go of the old bar first: CreateToolBar refuses to make a second one
        // while the frame still has a toolbar.
        SetToolBar(nullptr);
        old->Destroy();
    }
    m_ToolBar = CreateToolBar(wxTB_HORIZONTAL, wxID_ANY, "toolbar");
    Log("Adding Palette Buttons\n");
    BuildPaletteBar(m_ToolBar, m_PaletteBarBaseID);
    Log("Adding Paint Buttons \n");
    m_ToolBar->AddSeparator();
    BuildPaintBar(m_ToolBar, m_PaintBarBaseID);
    // Realize lays out the tools added so far, so it comes after both builders.
    m_ToolBar->Realize();
    m_ToolBar->Show(true);
    Layout();
    // A button of the old bar may have had the keyboard.
    CallAfter(&cZonePainterFrame::KeepKeyboard);
}

void cZonePainterFrame::OnPaletteButton(wxCommandEvent& event)
{
    SelectPaletteEntry(static_cast<std::uint32_t>(event.GetId() - m_PaletteBarBaseID));
}

// Takes an index into the palette, not a button ID, so that PickColour can use it as well as the
// buttons. The paint colour belongs to a map's canvas: without an active map the choice is only
// logged, and an index the palette does not know changes nothing.
void cZonePainterFrame::SelectPaletteEntry(std::uint32_t index)
{
    c_PaletteEntry entry;
    const bool found = m_Palette.GetEntry(index, entry);
    Log("Selected Event ID : " + Decimal(index) + "\n");
    cBiomeImageFrame* imageFrame = GetActiveImageFrame();
    if (imageFrame == nullptr)
    {
        Log("Error Setting the Paint Colour because Biome_ImageFrame = nullptr!!!\n");
        return;
    }
    if (found)
        imageFrame->GetCanvas()->SetPaintColour(entry.colour);
}

void cZonePainterFrame::OnPaintButton(wxCommandEvent& event)
{
    // The index is remembered even when no map is active; the brush itself goes only to the active
    // map's canvas.
    m_PaintBrushIndex = event.GetId() - m_PaintBarBaseID;
    const c_PaintBrush brush = m_PaintBrushList.GetBrush(static_cast<std::uint32_t>(m_PaintBrushIndex));
    if (cBiomeImageFrame* imageFrame = GetActiveImageFrame())
        imageFrame->GetCanvas()->SetPaintBrush(brush);
}
