// The map document's saving in the background, and the notices of writes
// that let a save keep the pixels it still needs.

#include "document/MapDocument.h"

bool c_MapDocument::StartSave(const std::string& path, MapEncoder encoder)
{
    if (m_Save)
        return false;
    EndStroke();
    m_Save = std::make_unique<c_MapSave>(m_Image, path, m_History.State(), std::move(encoder));
    return true;
}

std::unique_ptr<c_MapSave> c_MapDocument::FinishSave()
{
    if (!m_Save)
        return nullptr;
    m_Save->Wait();
    std::unique_ptr<c_MapSave> save = std::move(m_Save);
    if (save->Succeeded())
        MarkSavedBy(*save);
    return save;
}

// The journal starts again from the file, with what changed since the save
// began as its first step: the pixels of every tile written into since.
// A stroke still being drawn stays open.
void c_MapDocument::MarkSavedBy(const c_MapSave& save)
{
    m_History.MarkSaved(save.State());
    if (m_Journal)
    {
        const auto side = static_cast<std::uint32_t>(m_Image.GetWidth());
        c_MapSource source{save.Path(), 0, 0, side};
        c_MapSource::OfFile(save.Path(), side, source);
        m_Journal->Saved(source);
        if (IsModified())
            m_Journal->RecordStep(m_Image, save.Snapshot().TouchedArea());
    }
    Announce({});
}

void c_MapDocument::BeforeWriting(const c_PixelRect& area)
{
    if (m_Save)
        m_Save->Snapshot().BeforeWriting(area);
}

void c_MapDocument::BeforeWriting(const c_RowSpans& spans)
{
    if (m_Save)
        m_Save->Snapshot().BeforeWriting(spans);
}

void c_MapDocument::BeforeWritingStep(const c_UndoStep* step)
{
    if (!m_Save || step == nullptr)
        return;
    c_PixelArea area;
    step->AddArea(area, m_Image.GetWidth(), m_Image.GetHeight());
    m_Save->Snapshot().BeforeWriting(area);
}

void c_MapDocument::BeforeRecolouring(const unsigned char* rgb)
{
    if (m_Save)
        m_Save->Snapshot().BeforeRecolouring(rgb);
}
