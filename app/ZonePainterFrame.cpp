/*
 * Sets up the main window and routes its commands. The constructor builds the menus, tool bar and
 * log window in an order that later steps depend on, then loads the settings; from then on the
 * event table sends menu commands to their handlers. GetActiveImageFrame tells which map is
 * active, and OnUpdateMapCommand greys map commands while there is none. Map windows call back
 * into the frame through what MapWindowLinks hands them, so the destructor destroys them while the
 * frame's members still exist.
 */
#include "app/ZonePainterFrame.h"

#include "app/Settings.h"

#include "document/HistoryBudget.h"
#include "document/RecoveryFolder.h"
#include "image/BiomeImageFrame.h"
#include "image/Canvas.h"
#include "image/MapEditedEvent.h"
#include "image/CompareWindow.h"
#include "palette/StartupPalette.h"

#include <wx/accel.h>
#include <wx/filehistory.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/sysopt.h>

// The ranges go by the numbers of the IDs in the header, not by menu order, so a new ID numbered
// inside a range joins its handler. ID_ROUND_BRUSH to ID_PAINT_ONLY_ON covers 12500 to 12504 and
// stops short of 12505, ID_PAINT_ONLY_ON_UNPAINTED, which has an update handler of its own.
wxBEGIN_EVENT_TABLE(cZonePainterFrame, wxMDIParentFrame)
    EVT_MENU(ID_NEW_BIOME, cZonePainterFrame::OnNewBiome)
    EVT_MENU(ID_LOAD_PNG, cZonePainterFrame::OnLoadPNG)
    EVT_MENU(ID_SAVE_PNG, cZonePainterFrame::OnSavePNG)
    EVT_MENU(ID_SAVE, cZonePainterFrame::OnSave)
    EVT_MENU_RANGE(ID_TOOL_PAINT_BRUSH, ID_TOOL_LASSO, cZonePainterFrame::OnChooseTool)
    EVT_UPDATE_UI_RANGE(ID_TOOL_PAINT_BRUSH, ID_TOOL_LASSO, cZonePainterFrame::OnUpdateTool)
    EVT_MENU_RANGE(ID_ROUND_BRUSH, ID_SQUARE_BRUSH, cZonePainterFrame::OnMakeBrush)
    EVT_MENU_RANGE(ID_LARGER_BRUSH, ID_SMALLER_BRUSH, cZonePainterFrame::OnSizeBrush)
    EVT_UPDATE_UI_RANGE(ID_ROUND_BRUSH, ID_PAINT_ONLY_ON, cZonePainterFrame::OnUpdateMapCommand)
    EVT_MENU(ID_PAINT_ONLY_ON, cZonePainterFrame::OnPaintOnlyOn)
    EVT_MENU(ID_PAINT_ONLY_ON_UNPAINTED, cZonePainterFrame::OnPaintOnlyOnUnpainted)
    EVT_UPDATE_UI(ID_PAINT_ONLY_ON_UNPAINTED, cZonePainterFrame::OnUpdatePaintOnlyOnUnpainted)
    EVT_MENU(ID_CLOSE_EDITOR, cZonePainterFrame::OnCloseEditor)
    EVT_MENU(ID_SHOW_LOG, cZonePainterFrame::OnShowLog)
    EVT_MENU(ID_HIDE_LOG, cZonePainterFrame::OnHideLog)
    EVT_MENU(ID_CLOSE_MAP, cZonePainterFrame::OnCloseMap)
    EVT_CLOSE(cZonePainterFrame::OnClose)
    EVT_MENU_OPEN(cZonePainterFrame::OnMenuOpen)
    EVT_MENU_CLOSE(cZonePainterFrame::OnMenuClose)
    EVT_MENU_RANGE(ID_UNDO, ID_REDO, cZonePainterFrame::OnUndoRedo)
    EVT_UPDATE_UI_RANGE(ID_UNDO, ID_REDO, cZonePainterFrame::OnUpdateUndoRedo)
    EVT_MENU_RANGE(ID_ZOOM_IN, ID_WHOLE_MAP, cZonePainterFrame::OnZoomCommand)
    EVT_UPDATE_UI_RANGE(ID_ZOOM_IN, ID_WHOLE_MAP, cZonePainterFrame::OnUpdateMapCommand)
    EVT_MENU(ID_FLOOD_FILL, cZonePainterFrame::OnFloodFill)
    EVT_MENU(ID_BIOME_COVERAGE, cZonePainterFrame::OnBiomeCoverage)
    EVT_MENU(ID_FIND_OFF_PALETTE, cZonePainterFrame::OnFindOffPalette)
    EVT_MENU(ID_SNAP_OFF_PALETTE, cZonePainterFrame::OnSnapOffPalette)
    EVT_UPDATE_UI_RANGE(ID_BIOME_COVERAGE, ID_SNAP_OFF_PALETTE, cZonePainterFrame::OnUpdateMapCommand)
    EVT_MENU(ID_CHECK_MAP, cZonePainterFrame::OnCheckMap)
    EVT_MENU(ID_CLEAN_UP_SPECKS, cZonePainterFrame::OnCleanUpSpecks)
    EVT_MENU(ID_EXPORT_BIOME_MASKS, cZonePainterFrame::OnExportBiomeMasks)
    EVT_UPDATE_UI_RANGE(ID_CHECK_MAP, ID_EXPORT_BIOME_MASKS, cZonePainterFrame::OnUpdateMapCommand)
    EVT_MENU(ID_SMOOTH_BORDERS, cZonePainterFrame::OnSmoothBorders)
    EVT_UPDATE_UI(ID_SMOOTH_BORDERS, cZonePainterFrame::OnUpdateMapCommand)
    EVT_MENU(ID_COMPARE_WITH, cZonePainterFrame::OnCompareWith)
    EVT_UPDATE_UI(ID_COMPARE_WITH, cZonePainterFrame::OnUpdateMapCommand)
    EVT_MENU_RANGE(ID_NEXT_CHANGE, ID_PREVIOUS_CHANGE, cZonePainterFrame::OnStepThroughChanges)
    EVT_UPDATE_UI_RANGE(ID_NEXT_CHANGE, ID_PREVIOUS_CHANGE, cZonePainterFrame::OnUpdateStepThroughChanges)
    EVT_MENU(ID_LOAD_PALETTE, cZonePainterFrame::OnLoadPalette)
    EVT_MENU(ID_SAVE_PALETTE, cZonePainterFrame::OnSavePalette)
    EVT_MENU(ID_LOAD_PAINT_BRUSH, cZonePainterFrame::OnLoadPaintBrush)
    EVT_MENU(ID_SAVE_PAINT_BRUSH, cZonePainterFrame::OnSavePaintBrush)
    EVT_MENU(ID_LOAD_PAINT_BAR, cZonePainterFrame::OnLoadPaintBar)
    EVT_MENU(ID_SAVE_PAINT_BAR, cZonePainterFrame::OnSavePaintBar)
    EVT_MENU(ID_HELP, cZonePainterFrame::OnHelp)
    EVT_MENU(ID_ABOUT, cZonePainterFrame::OnAbout)
wxEND_EVENT_TABLE()

namespace
{
// Text after a tab in the label is the item's shortcut, which the toolkit both shows and obeys.
struct MenuItemSpec
{
    int id;
    const char* label;
};

// The list only refers to its items and does not own them. That works for kMenus because the
// arrays behind it live as long as the constant itself; a MenuSpec copied from a temporary would
// be left pointing at nothing.
struct MenuSpec
{
    const char* title;
    std::initializer_list<MenuItemSpec> items;
};

// AddNewMenuItems finds the Biome, View, Tools and Paint Tools menus by these titles, and
// BuildMenus finds Redo, Zoom In and Zoom Out by ID. Neither checks the result, so a title changed
// here must be changed there too.
const MenuSpec kMenus[] = {
    {"Biome",
     {{ID_NEW_BIOME, "New Biome"},
      {ID_LOAD_PNG, "Load Existing PNG File"},
      {ID_SAVE_PNG, "Save PNG File"},
      {ID_CLOSE_EDITOR, "Close the editor"},
      {ID_SHOW_LOG, "Show Log Window"},
      {ID_HIDE_LOG, "Hide Log Window"},
      {ID_CLOSE_MAP, "Close Map\tCtrl+W"},
      {ID_EXPORT_BIOME_MASKS, "Export Biome Masks"}}},
    {"Edit", {{ID_UNDO, "Undo\tCtrl+Z"}, {ID_REDO, "Redo\tCtrl+Y"}}},
    {"View", {{ID_ZOOM_IN, "Zoom In\tCtrl++"}, {ID_ZOOM_OUT, "Zoom Out\tCtrl+-"}, {ID_WHOLE_MAP, "Whole Map\tCtrl+0"}}},
    {"Tools",
     {{ID_FLOOD_FILL, "Flood Fill"},
      {ID_BIOME_COVERAGE, "Biome Coverage"},
      {ID_FIND_OFF_PALETTE, "Find Off-Palette Pixels"},
      {ID_SNAP_OFF_PALETTE, "Snap Off-Palette Pixels"},
      {ID_CHECK_MAP, "Check Map"},
      {ID_CLEAN_UP_SPECKS, "Clean Up Specks"}}},
    {"Palette", {{ID_LOAD_PALETTE, "Load Palette"}, {ID_SAVE_PALETTE, "Save Palette"}}},
    {"Paint Tools",
     {{ID_LOAD_PAINT_BRUSH, "Load Paint Brush"},
      {ID_SAVE_PAINT_BRUSH, "Save Paint Brush"},
      {ID_LOAD_PAINT_BAR, "Load Paint Bar"},
      {ID_SAVE_PAINT_BAR, "Save Paint Bar"}}},
    {"Help & About", {{ID_HELP, "Help"}, {ID_ABOUT, "About"}}},
};
}

// The order matters. The menus must exist before items are added to them, the palette and brushes
// must be loaded before the bars that show them are built, and the log window must exist before
// anything is logged, since Log drops earlier text.
cZonePainterFrame::cZonePainterFrame()
    : wxMDIParentFrame(nullptr, wxID_ANY, "Zone Painter", wxPoint(0, 0), wxSize(1920, 1080),
                       wxDEFAULT_FRAME_STYLE | wxFULL_REPAINT_ON_RESIZE, "frame"),
      m_HistoryBudget(std::make_shared<c_HistoryBudget>()),
      m_Recovery(std::make_unique<c_RecoveryFolder>(DefaultRecoveryFolder()))
{
    // Registers the handlers only when PNG has none yet, so that they are not added twice.
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxInitAllImageHandlers();
    // On Windows this keeps the tool bar from remapping bitmap colours to the system's, which
    // would falsify colour buttons. It has to be set before the tool bar is created.
    wxSystemOptions::SetOption("msw.remap", 0);
    BuildMenus();
    AddNewMenuItems();
    AddDisplayMenuItems();
    SetUpKeys();
    m_ToolBar = CreateToolBar(wxTB_HORIZONTAL, wxID_ANY, "toolbar");
    LoadStartupPalette(m_Palette);
    InitPaintBrushes();
    BuildPaletteBar(m_ToolBar, m_PaletteBarBaseID);
    m_ToolBar->AddSeparator();
    BuildPaintBar(m_ToolBar, m_PaintBarBaseID);
    // Lays out the tools added so far, so it follows both bars.
    m_ToolBar->Realize();
    CreateLogWindow();
    Bind(EVT_MAP_EDITED, &cZonePainterFrame::OnMapEdited, this);
    // Bound on the timer itself, which is its own event handler unless given another owner; the
    // frame would not receive these events.
    m_SaveTimer.Bind(wxEVT_TIMER, &cZonePainterFrame::OnSaveTimer, this);
    // Under a window manager the frame may first become active with no
    // window of it holding the keyboard.
    Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
        // KeepKeyboard is put off until this event has been handled, so that it sees where the
        // focus ended up. Skip lets the toolkit do its own work on activation.
        if (event.GetActive())
            CallAfter(&cZonePainterFrame::KeepKeyboard);
        event.Skip();
    });
    LoadSettings();
    // The folder was opened in the initialiser list, but a failure can be told only now that there
    // is a log window.
    if (!m_Recovery->IsOk())
        Log("Cannot use the recovery folder " + wxString(m_Recovery->Folder()) + " : unsaved maps cannot be recovered\n");
    // The first palette entry and the first brush start out selected. m_PaintBrush is an object of
    // its own beside the list, so the index and the brush have to be set together.
    m_PaintBrushIndex = 0;
    m_PaintColour = m_Palette.GetColour(0);
    m_PaintBrush = m_PaintBrushList.GetBrush(static_cast<std::uint32_t>(m_PaintBrushIndex));
}

cZonePainterFrame::~cZonePainterFrame()
{
    // Has to come first: it keeps the window's place and the log window's state, and the log
    // window is among the children destroyed next.
    SaveSession();
    // The windows' own handlers (a closing comparison, a hidden reference)
    // reach this frame's members: they go while those still exist, not in
    // the base class's destructor.
    DestroyChildren();
}

// The frame owns the menu bar and the bar owns its menus, so nothing made here is deleted by hand.
void cZonePainterFrame::BuildMenus()
{
    m_MenuBar = new wxMenuBar();
    SetMenuBar(m_MenuBar);
    for (const auto& menuSpec : kMenus)
    {
        auto* menu = new wxMenu();
        for (const auto& item : menuSpec.items)
            menu->Append(item.id, item.label);
        m_MenuBar->Append(menu, menuSpec.title);
    }
    // Redo answers Ctrl+Shift+Z too, as in most paint programs.
    m_MenuBar->FindItem(ID_REDO)->AddExtraAccel(wxAcceleratorEntry(wxACCEL_CTRL | wxACCEL_SHIFT, 'Z'));
    // Ctrl+= is Ctrl++ without Shift on most keyboards; the keypad's keys too.
    m_MenuBar->FindItem(ID_ZOOM_IN)->AddExtraAccel(wxAcceleratorEntry(wxACCEL_CTRL, '='));
    m_MenuBar->FindItem(ID_ZOOM_IN)->AddExtraAccel(wxAcceleratorEntry(wxACCEL_CTRL, WXK_NUMPAD_ADD));
    m_MenuBar->FindItem(ID_ZOOM_OUT)->AddExtraAccel(wxAcceleratorEntry(wxACCEL_CTRL, WXK_NUMPAD_SUBTRACT));
}

// Items of the program's own, after each menu's items; the tool items show
// their keys.
void cZonePainterFrame::AddNewMenuItems()
{
    // FindMenu compares titles without their mnemonics and gives an index for GetMenu.
    m_MenuBar->GetMenu(m_MenuBar->FindMenu("Biome"))->Append(ID_SAVE, "Save\tCtrl+S");
    m_MenuBar->GetMenu(m_MenuBar->FindMenu("Biome"))->Append(ID_COMPARE_WITH, "Compare With...");
    wxMenu* view = m_MenuBar->GetMenu(m_MenuBar->FindMenu("View"));
    view->AppendSeparator();
    view->Append(ID_NEXT_CHANGE, "Next Change\tF8");
    view->Append(ID_PREVIOUS_CHANGE, "Previous Change\tShift+F8");
    wxMenu* tools = m_MenuBar->GetMenu(m_MenuBar->FindMenu("Tools"));
    tools->AppendSeparator();
    const struct
    {
        c_ToolKind kind;
        const char* key;
    } choices[] = {{c_ToolKind::PaintBrush, "B"},
                   {c_ToolKind::BucketFill, "G"},
                   {c_ToolKind::ReplaceColour, "Shift+R"},
                   {c_ToolKind::PickColour, "I"},
                   {c_ToolKind::Eraser, "E"},
                   {c_ToolKind::Rectangle, "U"},
                   {c_ToolKind::Ellipse, "Shift+U"},
                   {c_ToolKind::Polygon, "P"},
                   {c_ToolKind::Lasso, "L"}};
    // Neighbouring radio items form one group, in which one item is checked at a time, so nothing
    // else may be appended between them. Each ID is 12211 plus the tool's number in c_ToolKind:
    // the eraser's 12215 stands for number 4. OnChooseTool's range in the event table relies on
    // these IDs being consecutive.
    for (const auto& choice : choices)
        tools->AppendRadioItem(ID_TOOL_PAINT_BRUSH + static_cast<int>(choice.kind),
                               wxString(ToolName(choice.kind)) + "\t" + choice.key);
    // Also ends the radio group.
    tools->AppendSeparator();
    tools->Append(ID_PAINT_ONLY_ON, "Paint Only On...");
    tools->AppendCheckItem(ID_PAINT_ONLY_ON_UNPAINTED, "Paint Only On Unpainted\tShift+O");
    tools->Append(ID_SMOOTH_BORDERS, "Smooth Borders...");
    wxMenu* paintTools = m_MenuBar->GetMenu(m_MenuBar->FindMenu("Paint Tools"));
    paintTools->AppendSeparator();
    paintTools->Append(ID_ROUND_BRUSH, "Round Brush");
    paintTools->Append(ID_SQUARE_BRUSH, "Square Brush");
    paintTools->Append(ID_LARGER_BRUSH, "Larger Brush\t]");
    paintTools->Append(ID_SMALLER_BRUSH, "Smaller Brush\t[");
}

// The menus' own items keep their labels: their keys go through the
// accelerator table. The tool keys are plain letters, which an accelerator
// would take from a text field too: they are looked at before any window
// has the key, and left to a text field that has the focus.
void cZonePainterFrame::SetUpKeys()
{
    // Ctrl+Shift+S goes to Save PNG File; plain Ctrl+S belongs to Save, whose label carries it.
    wxAcceleratorEntry keys[] = {{wxACCEL_CTRL, 'N', ID_NEW_BIOME},
                                 {wxACCEL_CTRL, 'O', ID_LOAD_PNG},
                                 {wxACCEL_CTRL | wxACCEL_SHIFT, 'S', ID_SAVE_PNG}};
    SetAcceleratorTable(wxAcceleratorTable(WXSIZEOF(keys), keys));
    Bind(wxEVT_CHAR_HOOK, &cZonePainterFrame::OnToolKey, this);
}

// The GTK MDI client area is a notebook that takes only MDI child frames, so
// the log sits beside it, docked at the right of the frame, and the client
// area gives up the room while it is shown.
void cZonePainterFrame::CreateLogWindow()
{
    m_Log = new wxTextCtrl(this, wxID_ANY, "Logging Data\n", wxDefaultPosition, wxSize(400, 900),
                           wxTE_MULTILINE | wxTE_READONLY, wxDefaultValidator, "Log");
    auto* layout = new wxBoxSizer(wxHORIZONTAL);
    // The client area has proportion 1 and takes the width the log leaves: with 1920 pixels inside
    // the frame and the log shown at 400, the maps get 1520.
    layout->Add(GetClientWindow(), 1, wxEXPAND);
    layout->Add(m_Log, 0, wxEXPAND);
    SetSizer(layout);
    // A sizer gives a hidden window no room, but only at its next layout. Each Show of the log is
    // therefore followed by Layout.
    m_Log->Show(false);
    Layout();
}

// Adds no line end: callers put it in the text. Before CreateLogWindow has run the text is
// dropped.
void cZonePainterFrame::Log(const wxString& text)
{
    if (m_Log != nullptr)
        m_Log->AppendText(text);
}

// The line comes without a line end, which only the log needs. The message box is modal, so this
// returns once the user has dismissed it.
void cZonePainterFrame::ReportFailedSave(const wxString& line)
{
    Log(line + "\n");
    wxMessageBox(line, "ERROR MESSAGE", wxOK | wxICON_ERROR, this);
}

// The cast gives null both when no child is active and when the active child is not a map window,
// so callers need just one test.
cBiomeImageFrame* cZonePainterFrame::GetActiveImageFrame() const
{
    return dynamic_cast<cBiomeImageFrame*>(GetActiveChild());
}

// An open menu holds the pointer: the canvas hears nothing of it leaving
// meanwhile, so its brush outline would stay behind after the menu closed.
void cZonePainterFrame::OnMenuClose(wxMenuEvent& event)
{
    m_MenuOpen = false;
    event.Skip();
}

// The flag is set even when no map is active. Skip passes the event on, here and in OnMenuClose,
// so that other handlers still see the menu open and close.
void cZonePainterFrame::OnMenuOpen(wxMenuEvent& event)
{
    m_MenuOpen = true;
    if (cBiomeImageFrame* imageFrame = GetActiveImageFrame())
        imageFrame->GetCanvas()->PointerGone();
    event.Skip();
}

void cZonePainterFrame::OnCloseEditor(wxCommandEvent&)
{
    // Without force the close can be vetoed, so OnClose may still keep the window open.
    Close(false);
}

void cZonePainterFrame::OnShowLog(wxCommandEvent&)
{
    ShowLogWindow();
}

void cZonePainterFrame::ShowLogWindow()
{
    m_Log->Show(true);
    Layout();
}

void cZonePainterFrame::OnHideLog(wxCommandEvent&)
{
    m_Log->Show(false);
    Layout();
    // The hidden log may have held the focus. The check waits until the hiding has been dealt
    // with.
    CallAfter(&cZonePainterFrame::KeepKeyboard);
}

// Cancelling logs nothing. An empty path is logged, as the bare prefix, before it is turned into
// nothing, so a caller that gets a value has a path to work with.
std::optional<wxString> cZonePainterFrame::AskForPath(wxWindow* parent, const c_FileQuestion& question,
                                                      const wxString& logPrefix)
{
    std::optional<wxString> chosen = AskForFileInItsFolder(parent, question);
    if (!chosen)
        return std::nullopt;
    Log(logPrefix + *chosen + "\n");
    if (chosen->empty())
        return std::nullopt;
    return chosen;
}

// The values follow the order of the fields in c_MapWindowLinks. The palette pointer and the three
// functions refer to this frame, so a map window must not outlive it; the history budget is shared
// and may.
c_MapWindowLinks cZonePainterFrame::MapWindowLinks()
{
    return {m_HistoryBudget, &m_Palette, [this](const wxString& line) { Log(line); },
            [this](cBiomeImageFrame* imageFrame) { return MayCloseMap(imageFrame); },
            [this](const wxColour& colour) { PickColour(colour); }};
}

// Serves every map command whose state depends on nothing but an active map; the toolkit asks
// again whenever it updates the interface, so no handler has to refresh the menus.
void cZonePainterFrame::OnUpdateMapCommand(wxUpdateUIEvent& event)
{
    event.Enable(GetActiveImageFrame() != nullptr);
}
