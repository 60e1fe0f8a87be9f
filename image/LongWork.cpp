#include "image/LongWork.h"

#include <algorithm>

namespace
{
const long kSmallestMapWithProgress = 8192;
// Each update lets the toolkit redraw, which takes milliseconds, so the
// dialog is moved at most this often; the eye sees no difference.
constexpr std::chrono::milliseconds kUpdateInterval(50);
}

c_LongWork::c_LongWork(wxWindow* parent, const wxString& operation, long mapSide)
{
    if (mapSide >= kSmallestMapWithProgress)
        m_Dialog = std::make_unique<wxProgressDialog>(operation, operation, 100, parent,
                                                      wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_ELAPSED_TIME);
}

ProgressCallback c_LongWork::Progress()
{
    if (!m_Dialog)
        return {};
    return [this](int percent) { Show(percent); };
}

void c_LongWork::Show(int percent)
{
    const auto now = std::chrono::steady_clock::now();
    if (m_Updated && now - m_LastUpdate < kUpdateInterval)
        return;
    m_Updated = true;
    m_LastUpdate = now;
    // The dialog hides itself at its maximum, before the work is done.
    m_Dialog->Update(std::clamp(percent, 0, 99));
}
