#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/init.h>

// wxImage and wxString need the library initialised, but no display.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    wxInitializer initializer;
    if (!initializer.IsOk())
        return 1;
    wxInitAllImageHandlers();
    return RUN_ALL_TESTS();
}
