#include "app/App.h"

#include "app/ZonePainterFrame.h"

bool cApp::OnInit()
{
    m_Frame = new cZonePainterFrame();
    m_Frame->Show(true);
    return true;
}
