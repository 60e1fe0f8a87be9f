/*
 * Shows the coverage rows in a report list and builds the clipboard text in the same pass.
 * FillTable runs once, from the constructor, turning each row into cells that go both into the
 * list and into m_TableText, so the two cannot differ. OnCopy later hands out that stored text, so
 * the coverage passed in is not needed once the constructor has returned.
 */
#include "image/BiomeCoverageDialog.h"

#include "common/LogText.h"

#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/imaglist.h>
#include <wx/sizer.h>

namespace
{
constexpr const char* kColumns[] = {"Biome", "Red", "Green", "Blue", "Pixels", "Share (%)"};
constexpr int kSwatchSide = 16;

// A grey frame, so that a swatch of the list's own colour (snow on white)
// still shows.
wxBitmap Swatch(const c_CoverageRow& row)
{
    // Left uncleared, as the grey fill sets each pixel; the colour then covers the inner 14 x 14
    // of the 16 x 16, leaving a frame one pixel wide.
    wxImage swatch(kSwatchSide, kSwatchSide, false);
    swatch.SetRGB(wxRect(swatch.GetSize()), 128, 128, 128);
    swatch.SetRGB(wxRect(swatch.GetSize()).Deflate(1), row.red, row.green, row.blue);
    return wxBitmap(swatch);
}

// The cells after the name; the off-palette row stands for many colours
// and has none of its own.
std::vector<wxString> Cells(const c_BiomeCoverage& coverage, const c_CoverageRow& row)
{
    // Gives empty text for a row without a colour, so the row still has six cells and its count
    // and share stay under their headings.
    const auto channel = [&](std::uint8_t value) { return row.hasColour ? Decimal(value) : wxString(); };
    return {row.name, channel(row.red), channel(row.green), channel(row.blue), Decimal(row.pixels),
            coverage.ShareText(row)};
}

// One line of tab-separated text; a tab in a name would start a new cell.
wxString TabSeparated(const std::vector<wxString>& cells)
{
    wxString line;
    for (std::size_t i = 0; i < cells.size(); ++i)
    {
        wxString text = cells[i];
        text.Replace("\t", " ");
        line << (i == 0 ? "" : "\t") << text;
    }
    return line + "\n";
}
}

c_BiomeCoverageDialog::c_BiomeCoverageDialog(wxWindow* parent, const wxString& mapTitle,
                                             const c_BiomeCoverage& coverage)
    : wxDialog(parent, wxID_ANY, "Biome Coverage of " + mapTitle, wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, "dialog")
{
    m_Table = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxSize(560, 320), wxLC_REPORT | wxLC_SINGLE_SEL);
    FillTable(coverage);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_COPY, "Copy"), 0, wxRIGHT, 8);
    buttons->Add(new wxButton(this, wxID_CLOSE, "Close"));
    auto* layout = new wxBoxSizer(wxVERTICAL);
    layout->Add(m_Table, 1, wxEXPAND | wxALL, 8);
    layout->Add(buttons, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    SetSizerAndFit(layout);

    Bind(wxEVT_BUTTON, &c_BiomeCoverageDialog::OnCopy, this, wxID_COPY);
    // EndModal needs the dialog to have been opened with ShowModal.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_CLOSE); }, wxID_CLOSE);
    // The close box and Escape act as the Close button.
    SetEscapeId(wxID_CLOSE);
}

void c_BiomeCoverageDialog::FillTable(const c_BiomeCoverage& coverage)
{
    auto* swatches = new wxImageList(kSwatchSide, kSwatchSide, false);
    for (std::size_t c = 0; c < std::size(kColumns); ++c)
        m_Table->AppendColumn(kColumns[c], c == 0 ? wxLIST_FORMAT_LEFT : wxLIST_FORMAT_RIGHT);
    m_TableText = TabSeparated(std::vector<wxString>(std::begin(kColumns), std::end(kColumns)));
    for (const c_CoverageRow& row : coverage.rows)
    {
        const std::vector<wxString> cells = Cells(coverage, row);
        // Index -1 means no picture, so the off-palette row gets no swatch.
        const int swatch = row.hasColour ? swatches->Add(Swatch(row)) : -1;
        // Inserting at the current item count appends, which keeps the order of coverage.rows. The
        // name goes in with the item; the loop below starts at 1 for the other cells.
        const long item = m_Table->InsertItem(m_Table->GetItemCount(), cells[0], swatch);
        for (std::size_t c = 1; c < cells.size(); ++c)
            m_Table->SetItem(item, static_cast<int>(c), cells[c]);
        m_TableText += TabSeparated(cells);
    }
    // Assign, unlike SetImageList, gives the list to the control, which deletes it; it must not be
    // deleted here.
    m_Table->AssignImageList(swatches, wxIMAGE_LIST_SMALL);
    for (std::size_t c = 0; c < std::size(kColumns); ++c)
        m_Table->SetColumnWidth(static_cast<int>(c), c == 0 ? 200 : wxLIST_AUTOSIZE_USEHEADER);
}

void c_BiomeCoverageDialog::OnCopy(wxCommandEvent&)
{
    if (!wxTheClipboard->Open())
        return;
    // The clipboard takes ownership of the data object. When it cannot be opened, the return above
    // leaves its contents as they were.
    wxTheClipboard->SetData(new wxTextDataObject(m_TableText));
    wxTheClipboard->Close();
}
