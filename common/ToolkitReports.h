#pragma once

#include <wx/debug.h>
#include <wx/log.h>

// wxWidgets reports what it cannot read (an image, a configuration file)
// through its log, which a program with windows shows in a message box,
// and some damage through an assertion, which shows one too. While one of
// these lives, both are kept here instead, for the caller to word for the
// user. One at a time, on the thread of the windows.
class c_ToolkitReports : public wxLog
{
public:
    c_ToolkitReports() : m_PreviousLog(wxLog::SetActiveTarget(this)), m_PreviousAssert(wxSetAssertHandler(OnAssert))
    {
        s_Current = this;
    }
    ~c_ToolkitReports() override
    {
        s_Current = nullptr;
        wxSetAssertHandler(m_PreviousAssert);
        wxLog::SetActiveTarget(m_PreviousLog);
    }
    c_ToolkitReports(const c_ToolkitReports&) = delete;
    c_ToolkitReports& operator=(const c_ToolkitReports&) = delete;

    // The reports, joined by "; "; empty when there were none.
    const wxString& Text() const { return m_Text; }

protected:
    void DoLogTextAtLevel(wxLogLevel level, const wxString& message) override
    {
        if (level <= wxLOG_Warning)
            Add(message);
    }

private:
    static void OnAssert(const wxString&, int, const wxString&, const wxString& condition, const wxString& message)
    {
        if (s_Current != nullptr)
            s_Current->Add(message.empty() ? condition : message);
    }

    void Add(const wxString& message)
    {
        if (!m_Text.empty())
            m_Text += "; ";
        m_Text += message;
    }

    static inline c_ToolkitReports* s_Current = nullptr;
    wxLog* m_PreviousLog;
    wxAssertHandler_t m_PreviousAssert;
    wxString m_Text;
};
