#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/wx.h>

#include <cstdlib>

namespace
{
class TestApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

// A failed expectation or library assertion must fail the test, never open
// a message box that waits for a click.
void RecordAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg)
{
    ADD_FAILURE_AT(file.utf8_str(), line) << "wx assertion in " << func << ": " << cond << " " << msg;
}
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // ctest lists the tests at build or test time, possibly without a
    // display: listing needs no windows.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    // Recovery journals and locks of this process only: no test ever finds
    // another's, nor the user's.
    const TempDir state;
    setenv("XDG_STATE_HOME", state.Path().c_str(), 1);
    // No settings kept: every frame starts as a first run does, and each
    // test frame gets a folder of its own (FrameTest).
    const TempDir config;
    setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
    wxApp::SetInstance(new TestApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
        return 1;
    wxSetAssertHandler(RecordAssert);
    // Tests write their fixture pictures before any frame exists.
    wxInitAllImageHandlers();
    // Library error messages go to the test output instead of message boxes.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    const int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
