// Tools > Smooth Borders...: a mode filter over the active map, as one step.
#include "app/ZonePainterFrame.h"

#include "common/LogText.h"
#include "dialogs/SmoothBordersDialog.h"
#include "image/BiomeImageFrame.h"
#include "image/Canvas.h"
#include "image/LongWork.h"

#include <wx/wupdlock.h>

namespace
{
wxString Passes(int passes)
{
    return Decimal(passes) + (passes == 1 ? " pass" : " passes");
}
}

void cZonePainterFrame::OnSmoothBorders(wxCommandEvent&)
{
    cBiomeImageFrame* imageFrame = GetActiveImageFrame();
    if (imageFrame == nullptr || !imageFrame->GetCanvas()->GetImage().IsOk())
        return;
    c_SmoothBordersDialog dialog(this, m_SmoothingOptions);
    if (dialog.ShowModal() != wxID_OK)
        return;
    m_SmoothingOptions = dialog.GetOptions();
    const c_SmoothingOptions options = m_SmoothingOptions;
    c_Canvas* canvas = imageFrame->GetCanvas();
    // The map window's Paint Only On choice protects the other colours.
    const c_PaintableColours paintable = canvas->GetDocument().PaintableColours();
    std::uint64_t changed = 0;
    {
        c_LongWork work(this, "Smooth Borders", canvas->GetImage().GetWidth());
        const ProgressCallback progress = work.Progress();
        // The progress dialog lets the toolkit run while a helper thread
        // writes the map: the map's window is drawn only once it is done.
        const wxWindowUpdateLocker noDrawing(imageFrame);
        changed = canvas->Recolour([&](wxImage& image, const RecordAllowance& allowance) {
            return SmoothBorders(image, options, paintable, allowance, progress);
        });
    }
    Log("Smooth Borders : radius " + Decimal(options.radius) + ", " + Passes(options.passes) + ", "
        + Decimal(changed) + " pixels changed\n");
}
