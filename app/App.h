#pragma once

#include <wx/app.h>

class cZonePainterFrame;

class cApp : public wxApp
{
public:
    cApp();
    // Every command-line argument names a PNG file to open, as a desktop's
    // "Open with" passes them; there are no options to parse.
    bool OnInit() override;

private:
    cZonePainterFrame* m_Frame = nullptr;
};
