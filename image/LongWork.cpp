#include "image/LongWork.h"

namespace
{
const long kSmallestMapWithProgress = 8192;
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
    wxProgressDialog* dialog = m_Dialog.get();
    return [dialog](int percent) { dialog->Update(std::min(std::max(percent, 0), 99)); };
}
