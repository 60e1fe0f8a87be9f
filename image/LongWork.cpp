#include "image/LongWork.h"

#include <algorithm>

namespace
{
constexpr long kSmallestMapWithProgress = 8192;
// Quick work shows no dialog flashing by.
constexpr std::chrono::milliseconds kShowAfter(300);
// Each update lets the toolkit redraw, which takes milliseconds, so the
// dialog is moved at most this often; the eye sees no difference.
constexpr std::chrono::milliseconds kUpdateInterval(50);
}

c_LongWork::c_LongWork(wxWindow* parent, const wxString& operation, long mapSide)
    : m_Parent(parent), m_Operation(operation), m_MayShowProgress(mapSide >= kSmallestMapWithProgress),
      m_Pacing(kShowAfter, kUpdateInterval)
{
}

ProgressCallback c_LongWork::Progress()
{
    if (!m_MayShowProgress)
        return {};
    return [this](int percent) { Show(percent); };
}

void c_LongWork::Show(int percent)
{
    if (!m_Pacing.IsDue())
        return;
    if (!m_Dialog)
        m_Dialog = std::make_unique<wxProgressDialog>(m_Operation, m_Operation, 100, m_Parent,
                                                      wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_ELAPSED_TIME);
    // The dialog hides itself at its maximum, before the work is done.
    m_Dialog->Update(std::clamp(percent, 0, 99));
}
