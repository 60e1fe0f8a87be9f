#pragma once

#include <wx/app.h>

class cZonePainterFrame;

class cApp : public wxApp
{
public:
    cApp();
    // Command-line arguments are deliberately not parsed: the program takes none.
    bool OnInit() override;

private:
    cZonePainterFrame* m_Frame = nullptr;
};
