// Tools > Biome Coverage, Find Off-Palette Pixels and Snap Off-Palette
// Pixels: the map's colours measured against the palette.
#include "app/ZonePainterFrame.h"

#include "common/LogText.h"
#include "image/BiomeCoverageDialog.h"
#include "image/BiomeImageFrame.h"
#include "image/Canvas.h"
#include "palette/BiomeCoverage.h"
#include "palette/NeighbourSnap.h"
#include "palette/OffPalettePixels.h"
#include "raster/MapColours.h"

#include <wx/utils.h>

void cZonePainterFrame::OnBiomeCoverage(wxCommandEvent&)
{
    cBiomeImageFrame* imageFrame = GetActiveImageFrame();
    if (imageFrame == nullptr)
        return;
    c_BiomeCoverage coverage;
    {
        // The busy cursor lasts for this block only, and is gone before the modal dialog opens.
        wxBusyCursor busy;
        coverage = MeasureBiomeCoverage(TallyMapColours(imageFrame->GetCanvas()->GetImage()), m_Palette);
    }
    const wxString title = imageFrame->GetDocumentTitle();
    Log(CoverageHeadingLine(title));
    for (const c_CoverageRow& row : coverage.rows)
        Log(CoverageRowLine(coverage, row));
    c_BiomeCoverageDialog dialog(this, title, coverage);
    dialog.ShowModal();
}

// Logs the count even when it is zero, so the user gets an answer either way, and moves the view
// only when there is a pixel to show.
void cZonePainterFrame::OnFindOffPalette(wxCommandEvent&)
{
    cBiomeImageFrame* imageFrame = GetActiveImageFrame();
    if (imageFrame == nullptr)
        return;
    c_Canvas* canvas = imageFrame->GetCanvas();
    const wxImage& image = canvas->GetImage();
    c_OffPaletteCount found;
    {
        wxBusyCursor busy;
        found = CountOffPalettePixels(TallyMapColours(image), c_PaletteMatch(m_Palette));
    }
    ShowLogWindow();
    Log(OffPaletteCountLine(found.pixels));
    if (found.pixels == 0)
        return;
    // firstPixel counts along the rows from the top left: on a map 512 wide, pixel 1030 is x =
    // 1030 % 512 = 6, y = 1030 / 512 = 2. The return above keeps a map without a found pixel away
    // from this division.
    const int x = static_cast<int>(found.firstPixel % image.GetWidth());
    const int y = static_cast<int>(found.firstPixel / image.GetWidth());
    Log(FirstOffPalettePixelLine(x, y));
    // Showing the log narrows the map window once the toolkit has laid the
    // windows out again.
    canvas->CentreOnAfterLayout(wxPoint(x, y));
}

void cZonePainterFrame::OnSnapOffPalette(wxCommandEvent&)
{
    cBiomeImageFrame* imageFrame = GetActiveImageFrame();
    if (imageFrame == nullptr)
        return;
    const c_PaletteMatch match(m_Palette);
    // Asking for the entry nearest to any one colour tells whether there is an entry to snap to.
    // Without this check such a palette could be reported as a map with nothing to snap.
    if (match.NearestEntry(0) == c_PaletteMatch::kNoEntry)
    {
        Log("Snap Off-Palette Pixels : the palette has no colour to snap to\n");
        return;
    }
    std::uint64_t snapped = 0;
    {
        wxBusyCursor busy;
        // The canvas lends its image and the allowance to the callback, and the number of pixels
        // snapped comes back through Recolour to choose the log line.
        snapped = imageFrame->GetCanvas()->Recolour(
            [this](wxImage& image, const RecordAllowance& allowance) {
                return SnapOffPalettePixels(image, m_Palette, allowance);
            });
    }
    if (snapped == 0)
        Log("Snap Off-Palette Pixels : no off-palette pixels to snap\n");
    else
        Log("Snapped " + Decimal(snapped) + " off-palette pixels to the palette\n");
}
