#pragma once

#include "app/FileQuestion.h"
#include "brushes/PaintBrushList.h"
#include "check/CheckRules.h"
#include "image/MapWindowLinks.h"
#include "image/ToolKind.h"
#include "palette/Palette.h"
#include "raster/SmoothBorders.h"
#include "raster/DisplayOptions.h"

#include <wx/mdi.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/toolbar.h>
#include <wx/weakref.h>

#include <cstdint>
#include <memory>
#include <optional>

class AboutDialog;
class c_HistoryBudget;
class c_PaintableColours;
class c_LeftJournals;
class c_RecoveryFolder;
struct c_MapSource;
class HelpDialog;
class c_MapSizeDialog;
class c_CheckMapWindow;
class c_MapEditedEvent;
class c_CompareWindow;
class cBiomeImageFrame;
class wxButton;
class wxFileHistory;
class c_Settings;

// The main window: menus, the palette and paint bars, the log window, and
// every command of the program. Each open map is an MDI child of it.
class cZonePainterFrame : public wxMDIParentFrame
{
public:
    cZonePainterFrame();
    ~cZonePainterFrame() override;

    // Read-only views for whoever needs to look at the frame's state.
    const c_Palette& GetPalette() const { return m_Palette; }
    const c_PaintBrushList& GetPaintBrushList() const { return m_PaintBrushList; }
    const wxColour& GetPaintColour() const { return m_PaintColour; }
    const c_PaintBrush& GetPaintBrush() const { return m_PaintBrush; }
    std::int32_t GetPaintBrushIndex() const { return m_PaintBrushIndex; }
    std::uint32_t GetPaletteBarCount() const { return m_PaletteBarCount; }
    std::uint32_t GetPaintBarCount() const { return m_PaintBarCount; }
    std::uint32_t GetMapSize() const { return m_MapSize; }
    wxTextCtrl* GetLogWindow() const { return m_Log; }
    wxToolBar* GetPaintToolBar() const { return m_ToolBar; }

    // The memory all maps' undo histories share.
    const std::shared_ptr<c_HistoryBudget>& GetHistoryBudget() const { return m_HistoryBudget; }

    // The active MDI child when it is a map window, otherwise null.
    cBiomeImageFrame* GetActiveImageFrame() const;

    // Appends to the log window once it exists.
    void Log(const wxString& text);
    // A save that failed: its line goes to the log window and, since that
    // is usually hidden, into a message box as well.
    void ReportFailedSave(const wxString& line);

    // Opens each PNG file as Load Existing PNG File opens the file the user
    // chose (the paths given at start-up); relative paths are taken from
    // the working folder.
    void OpenMapFiles(const wxArrayString& paths);

    // At start-up: offers to recover the maps that programs now gone left
    // unsaved.
    void OfferRecovery();

    // Save PNG File for this map; false when cancelled or failed.
    bool SaveMap(cBiomeImageFrame* imageFrame);
    // Save: the map to the file it came from or was last saved to, without
    // asking; through Save PNG File when it has none. False when cancelled
    // or failed.
    bool SaveMapToItsFile(cBiomeImageFrame* imageFrame);
    // The tool a click on any map works with.
    c_ToolKind GetTool() const { return m_Tool; }
    // Asks whether to save a map's changes before it closes; true when it
    // may close (saved, discarded or unchanged).
    bool MayCloseMap(cBiomeImageFrame* imageFrame);
    // Waits for the map's save in progress, if any, showing its progress,
    // and finishes it as its end is met otherwise; false when it failed.
    bool WaitForSave(cBiomeImageFrame* imageFrame);

private:
    // Tool bar (palette bar and paint bar).
    void BuildPaletteBar(wxToolBar* toolBar, std::int32_t baseId);
    void BuildPaintBar(wxToolBar* toolBar, std::int32_t baseId);
    void RecreateToolBar();
    using ButtonHandler = void (cZonePainterFrame::*)(wxCommandEvent&);
    void UnbindButtons(ButtonHandler handler, std::int32_t baseId, std::uint32_t count);
    void OnPaletteButton(wxCommandEvent& event);
    void OnPaintButton(wxCommandEvent& event);
    // What a click on palette bar button index does, whether or not the
    // entry has a button.
    void SelectPaletteEntry(std::uint32_t index);

    // Start-up.
    void BuildMenus();
    void AddNewMenuItems();
    void SetUpKeys();
    void SetUpPalette();
    void InitPaintBrushes();
    void CreateLogWindow();

    // Biome menu.
    void OnNewBiome(wxCommandEvent& event);
    void OnLoadPNG(wxCommandEvent& event);
    void OnSavePNG(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    bool WriteMap(cBiomeImageFrame* imageFrame, const wxString& path);
    // Saves run beside the painting: each map's row shows how far its save
    // has come, and a save that has ended is finished (the title, or the
    // failure reported) at the next tick.
    void WatchSaves();
    void OnSaveTimer(wxTimerEvent& event);
    bool FinishSave(cBiomeImageFrame* imageFrame);
    void OnCloseEditor(wxCommandEvent& event);
    void OnShowLog(wxCommandEvent& event);
    void OnHideLog(wxCommandEvent& event);
    void ShowLogWindow();
    // Edit menu.
    void OnUndoRedo(wxCommandEvent& event);
    void OnUpdateUndoRedo(wxUpdateUIEvent& event);
    // View menu.
    void OnZoomCommand(wxCommandEvent& event);
    // Tools menu.
    void OnFloodFill(wxCommandEvent& event);
    void OnBiomeCoverage(wxCommandEvent& event);
    void OnFindOffPalette(wxCommandEvent& event);
    void OnSnapOffPalette(wxCommandEvent& event);
    // Checks for game pipelines (Tools and Biome menus).
    void OnCheckMap(wxCommandEvent& event);
    void OnCleanUpSpecks(wxCommandEvent& event);
    void OnExportBiomeMasks(wxCommandEvent& event);
    // Smooth Borders: asks for the options, then smooths the active map.
    void OnSmoothBorders(wxCommandEvent& event);
    void LoadCheckRules();
    // Checks the map and shows the report in the Check Map window.
    void ShowMapCheck(cBiomeImageFrame* imageFrame);
    // A change of the map the Check Map window reports on makes the report
    // stale.
    void OnMapEdited(c_MapEditedEvent& event);
    void CentreActiveMapOn(const wxPoint& pixel);
    // Biome > Compare With... and View > Next Change, Previous Change.
    void OnCompareWith(wxCommandEvent& event);
    void OnStepThroughChanges(wxCommandEvent& event);
    void OnUpdateStepThroughChanges(wxUpdateUIEvent& event);
    void OnChooseTool(wxCommandEvent& event);
    void OnToolKey(wxKeyEvent& event);
    // Keys that move the active map's view or go to its tool; true when
    // one was taken.
    bool MapKey(const wxKeyEvent& event);
    void OnPaintOnlyOn(wxCommandEvent& event);
    void OnPaintOnlyOnUnpainted(wxCommandEvent& event);
    void OnUpdatePaintOnlyOnUnpainted(wxUpdateUIEvent& event);
    // The names of the colours for the row ("Unpainted, Forest").
    wxString ColourNames(const c_PaintableColours& colours) const;
    void OnUpdateTool(wxUpdateUIEvent& event);
    // Pick Colour: the first palette entry of the colour becomes the paint
    // colour.
    void PickColour(const wxColour& colour);
    // Greys a command that needs a map while none is active.
    void OnUpdateMapCommand(wxUpdateUIEvent& event);
    // Palette menu.
    void OnLoadPalette(wxCommandEvent& event);
    void OnSavePalette(wxCommandEvent& event);
    // Paint Tools menu.
    void OnLoadPaintBrush(wxCommandEvent& event);
    void OnSavePaintBrush(wxCommandEvent& event);
    void OnLoadPaintBar(wxCommandEvent& event);
    void OnSavePaintBar(wxCommandEvent& event);
    void OnMakeBrush(wxCommandEvent& event);
    void OnSizeBrush(wxCommandEvent& event);
    // Help & About menu.
    void OnHelp(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);

    // Asks for a file and logs the chosen path after the prefix; nothing
    // when cancelled or no path was given.
    std::optional<wxString> AskForPath(wxWindow* parent, const c_FileQuestion& question,
                                       const wxString& logPrefix = wxEmptyString);
    // What a new map window is handed.
    c_MapWindowLinks MapWindowLinks();
    void OpenImageFrame(cBiomeImageFrame* frame);
    void OpenMapFile(const wxString& path);
    // Keeps a recovery journal of the map's unsaved changes.
    void AttachJournal(cBiomeImageFrame* frame, const c_MapSource& source);
    void RecoverMap(const std::string& journal, c_LeftJournals& left);
    void OnCloseMap(wxCommandEvent& event);
    // Gives the keyboard to the frame when no window of it has it (a closed
    // map, a rebuilt tool bar or the hidden log took it along).
    void KeepKeyboard();
    void OnClose(wxCloseEvent& event);
    void OnMenuOpen(wxMenuEvent& event);
    void OnMenuClose(wxMenuEvent& event);

    // What the program keeps between runs (SettingsCommands.cpp).
    void LoadSettings();
    // Writes the settings now; a failure is logged.
    void SaveSettings();
    // At the end: the window's place and the log window's state.
    void SaveSession();
    void RestoreWindowState();
    // Asks in the folder last used for the question's kind of file, and
    // keeps the folder of the file chosen.
    std::optional<wxString> AskForFileInItsFolder(wxWindow* parent, const c_FileQuestion& question);
    // The folder last used for a kind of file, while it exists; else empty.
    wxString LastFolder(const char* kind) const;
    void RememberFolder(const char* kind, const wxString& folder);
    // Biome > Open Recent (RecentCommands.cpp): the maps last opened or saved.
    void AddRecentMaps();
    void OnOpenRecent(wxCommandEvent& event);
    void RememberRecentMap(const wxString& path);
    // A map file was opened into, or saved from, a map window.
    void MapFileOpened(cBiomeImageFrame* imageFrame, const wxString& path);
    void MapFileSaved(cBiomeImageFrame* imageFrame, const wxString& path);

    // The View menu's display items (DisplayCommands.cpp), never a change
    // of a map.
    void AddDisplayMenuItems();
    void ShowDisplayOptions(cBiomeImageFrame* imageFrame, const c_DisplayOptions& options);
    // A reference picture with a map (ReferenceCommands.cpp).
    void OnReferenceImage(wxCommandEvent& event);
    void OnShowReference(wxCommandEvent& event);
    void OnUpdateShowReference(wxUpdateUIEvent& event);
    // False, with a line in the log window, when the file cannot be shown.
    bool ShowReferenceFile(cBiomeImageFrame* imageFrame, const wxString& file, const c_ReferencePlacement& placement);
    void ShowReferenceWindow(cBiomeImageFrame* imageFrame);
    void RemoveReference(cBiomeImageFrame* imageFrame);
    // Keeps the map's reference in the settings, with the map's file.
    void RememberReference(cBiomeImageFrame* imageFrame);
    void RestoreReference(cBiomeImageFrame* imageFrame);
    // Highlight Biome, Show Borders and Colour-Blind-Safe Colours
    // (DisplayCommands.cpp): the last two for every map.
    void OnHighlightBiome(wxCommandEvent& event);
    void OnShowBorders(wxCommandEvent& event);
    void OnColourBlindSafe(wxCommandEvent& event);
    void OnUpdateBiomeDisplay(wxUpdateUIEvent& event);
    void OnDisplayKey(wxKeyEvent& event);
    // What every map shows as the View menu sets it.
    void ShowBiomeDisplay(cBiomeImageFrame* imageFrame);
    void ShowBiomeDisplayEverywhere();

    c_Palette m_Palette;
    c_PaintBrushList m_PaintBrushList;
    wxColour m_PaintColour = *wxBLACK;
    std::uint32_t m_MapSize = 0;
    wxToolBar* m_ToolBar = nullptr;
    wxMenuBar* m_MenuBar = nullptr;
    c_MapSizeDialog* m_MapSizeDialog = nullptr;
    wxButton* m_PaletteButton = nullptr;
    wxButton* m_PaintButton = nullptr;
    wxTextCtrl* m_Log = nullptr;
    AboutDialog* m_AboutDialog = nullptr;
    HelpDialog* m_HelpDialog = nullptr;
    std::int32_t m_PaletteBarBaseID = 10300;
    std::int32_t m_PaintBarBaseID = 10400;
    std::uint32_t m_PaletteBarCount = 0;
    std::uint32_t m_PaintBarCount = 0;
    std::int32_t m_PaintBrushIndex = 0;
    c_PaintBrush m_PaintBrush;
    std::shared_ptr<c_HistoryBudget> m_HistoryBudget;
    // The Check Map window while it is open, the map its report is on, and
    // the rules its "Load Rules" button loaded, kept until the program ends.
    c_CheckMapWindow* m_CheckMapWindow = nullptr;
    wxWeakRef<cBiomeImageFrame> m_CheckedMap;
    c_CheckRules m_CheckRules;
    wxString m_CheckRulesPath;
    c_ToolKind m_Tool = c_ToolKind::PaintBrush;
    // A menu has the keyboard: the arrows are its own.
    bool m_MenuOpen = false;
    // What Smooth Borders was last asked for, offered again next time.
    c_SmoothingOptions m_SmoothingOptions;
    std::unique_ptr<c_RecoveryFolder> m_Recovery;
    std::unique_ptr<c_Settings> m_Settings;
    std::unique_ptr<wxFileHistory> m_RecentMaps;
    bool m_ShowBorders = false;
    bool m_SafeColours = false;
    // The comparison's window while a comparison is open.
    c_CompareWindow* m_CompareWindow = nullptr;
    wxTimer m_SaveTimer;

    wxDECLARE_EVENT_TABLE();
};

// Menu command IDs.
enum : int
{
    ID_NEW_BIOME = 10201,
    ID_LOAD_PNG = 10202,
    ID_SAVE_PNG = 10203,
    ID_CLOSE_EDITOR = 10205,
    ID_SHOW_LOG = 10206,
    ID_HIDE_LOG = 10207,
    ID_FLOOD_FILL = 10213,
    ID_LOAD_PALETTE = 10221,
    ID_SAVE_PALETTE = 10222,
    ID_LOAD_PAINT_BRUSH = 10241,
    ID_SAVE_PAINT_BRUSH = 10242,
    ID_LOAD_PAINT_BAR = 10243,
    ID_SAVE_PAINT_BAR = 10244,
    ID_HELP = 10251,
    ID_ABOUT = 10252,
    ID_UNDO = 12000,
    ID_REDO = 12001,
    ID_CLOSE_MAP = 12002,
    ID_BIOME_COVERAGE = 12100,
    ID_FIND_OFF_PALETTE = 12101,
    ID_SNAP_OFF_PALETTE = 12102,
    ID_CHECK_MAP = 12300,
    ID_CLEAN_UP_SPECKS = 12301,
    ID_EXPORT_BIOME_MASKS = 12302,
    ID_SAVE = 12210,
    // One per tool, in the order of c_ToolKind.
    ID_TOOL_PAINT_BRUSH = 12211,
    ID_TOOL_BUCKET_FILL = 12212,
    ID_TOOL_REPLACE_COLOUR = 12213,
    ID_TOOL_PICK_COLOUR = 12214,
    ID_TOOL_ERASER = 12215,
    ID_TOOL_RECTANGLE = 12216,
    ID_TOOL_ELLIPSE = 12217,
    ID_TOOL_POLYGON = 12218,
    ID_TOOL_LASSO = 12219,
    ID_ROUND_BRUSH = 12500,
    ID_SQUARE_BRUSH = 12501,
    ID_LARGER_BRUSH = 12502,
    ID_SMALLER_BRUSH = 12503,
    ID_PAINT_ONLY_ON = 12504,
    ID_PAINT_ONLY_ON_UNPAINTED = 12505,
    ID_ZOOM_IN = 12200,
    ID_ZOOM_OUT = 12201,
    ID_WHOLE_MAP = 12202,
    ID_SMOOTH_BORDERS = 12510,
    // Biome > Open Recent and the maps it lists, most recent first.
    ID_OPEN_RECENT = 12600,
    ID_RECENT_MAP_FIRST = 12601,
    ID_RECENT_MAP_LAST = 12609,
    // The View menu's display items.
    ID_REFERENCE_IMAGE = 12610,
    ID_SHOW_REFERENCE = 12611,
    ID_HIGHLIGHT_BIOME = 12612,
    ID_SHOW_BORDERS = 12613,
    ID_COLOUR_BLIND_SAFE = 12614
};
