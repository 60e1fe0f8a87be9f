// The paint bar the program starts with: the one kept in its paint bar
// file when that can be read, or else the built-in brush alone.
#include "app/ZonePainterFrame.h"

namespace
{
constexpr const char* kDefaultPaintBarFile = "zone_painter.paintbrushes";
}

void cZonePainterFrame::InitPaintBrushes()
{
    if (m_PaintBrushList.LoadPaintBar(kDefaultPaintBarFile))
        return;
    m_PaintBrushList.Add(MakeBuiltInBrush());
    m_PaintBarCount = static_cast<std::uint32_t>(m_PaintBrushList.Count());
}
