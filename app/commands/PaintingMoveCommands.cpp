/*
 * Changes the brush and the set of colours that may be painted over, both for the active map;
 * without one the commands do nothing. The brush handlers read the size of the canvas's present
 * brush and put a new brush in its place. The Paint Only On handlers compare or list the
 * document's paintable colours, then hand a new set to the map window along with its names from
 * ColourNames. Packed black stands for an unpainted pixel.
 */
#include "app/ZonePainterFrame.h"

#include "brushes/BrushSizing.h"
#include "image/BiomeImageFrame.h"
#include "image/Canvas.h"
#include "palette/BiomeName.h"
#include "raster/PackedColour.h"

#include <wx/choicdlg.h>

// Made for the active map only, as a picked brush is; the paint bar keeps
// its brushes.
void cZonePainterFrame::OnMakeBrush(wxCommandEvent& event)
{
    cBiomeImageFrame* imageFrame = GetActiveImageFrame();
    if (imageFrame == nullptr)
        return;
    c_Canvas* canvas = imageFrame->GetCanvas();
    // The new shape takes over the size of the brush in use, so switching shape does not reset it.
    const int size = BrushSizeOf(canvas->GetPaintBrush());
    canvas->SetPaintBrush(event.GetId() == ID_ROUND_BRUSH ? MakeRoundBrush(size) : MakeSquareBrush(size));
}

void cZonePainterFrame::OnSizeBrush(wxCommandEvent& event)
{
    cBiomeImageFrame* imageFrame = GetActiveImageFrame();
    if (imageFrame == nullptr)
        return;
    c_Canvas* canvas = imageFrame->GetCanvas();
    const c_PaintBrush& brush = canvas->GetPaintBrush();
    const int size = BrushSizeOf(brush);
    const int wanted = event.GetId() == ID_LARGER_BRUSH ? LargerBrushSize(size) : SmallerBrushSize(size);
    // When the next size equals the present one there is nothing to change, and the brush stays as
    // it is.
    if (wanted != size)
        canvas->SetPaintBrush(ResizedBrush(brush, wanted));
}

// Unpainted first, then the palette's entries, as the coverage lists them.
void cZonePainterFrame::OnPaintOnlyOn(wxCommandEvent&)
{
    cBiomeImageFrame* imageFrame = GetActiveImageFrame();
    if (imageFrame == nullptr)
        return;
    // colours and names run in step, row for row: with three palette entries there are four rows,
    // and row 2 is entry 1. The dialog answers with row numbers, so an addition to one list needs
    // its match in the other.
    std::vector<std::uint32_t> colours{kPackedBlack};
    wxArrayString names;
    names.Add("Unpainted");
    for (std::uint32_t index = 0; index < m_Palette.Count(); ++index)
    {
        colours.push_back(PackedColourOf(m_Palette.GetColour(index)));
        names.Add(m_Palette.entries[index].name);
    }
    const c_PaintableColours& current = imageFrame->GetCanvas()->GetDocument().PaintableColours();
    wxArrayInt chosen;
    // When every colour is allowed no row is ticked, as the prompt's "none chosen" means the same.
    for (std::size_t i = 0; i < colours.size() && !current.AllowsAll(); ++i)
        if (current.Allows(colours[i]))
            chosen.Add(static_cast<int>(i));
    wxMultiChoiceDialog dialog(this, "Paint only on pixels of these colours (none chosen: paint on any)",
                               "Paint Only On", names);
    dialog.SetSelections(chosen);
    if (dialog.ShowModal() != wxID_OK)
        return;
    std::vector<std::uint32_t> allowed;
    for (int index : dialog.GetSelections())
        allowed.push_back(colours[static_cast<std::size_t>(index)]);
    const c_PaintableColours paintable(std::move(allowed));
    imageFrame->SetPaintableColours(paintable, ColourNames(paintable));
}

void cZonePainterFrame::OnPaintOnlyOnUnpainted(wxCommandEvent&)
{
    cBiomeImageFrame* imageFrame = GetActiveImageFrame();
    if (imageFrame == nullptr)
        return;
    const c_PaintableColours unpainted({kPackedBlack});
    const bool isUnpainted = imageFrame->GetCanvas()->GetDocument().PaintableColours() == unpainted;
    // A second call lifts the limit altogether; a choice made earlier in the dialog is replaced,
    // not brought back.
    const c_PaintableColours paintable = isUnpainted ? c_PaintableColours() : unpainted;
    imageFrame->SetPaintableColours(paintable, ColourNames(paintable));
}

void cZonePainterFrame::OnUpdatePaintOnlyOnUnpainted(wxUpdateUIEvent& event)
{
    cBiomeImageFrame* imageFrame = GetActiveImageFrame();
    event.Enable(imageFrame != nullptr);
    // The same comparison as the toggle's, so the tick shows only for exactly this one colour.
    event.Check(imageFrame != nullptr
                && imageFrame->GetCanvas()->GetDocument().PaintableColours() == c_PaintableColours({kPackedBlack}));
}

wxString cZonePainterFrame::ColourNames(const c_PaintableColours& colours) const
{
    wxString names;
    for (std::uint32_t colour : colours.Colours())
    {
        if (!names.empty())
            names += ", ";
        names += BiomeNameOf(m_Palette, RedOf(colour), GreenOf(colour), BlueOf(colour));
    }
    return names;
}
