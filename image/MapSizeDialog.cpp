/*
 * Builds a modal dialog of seven radio buttons and two push buttons and turns the choice into a
 * modal result. The event table routes each radio button's id to a handler that stores its size
 * through Select; OK then ends the dialog with the stored number and CANCEL with 0. The
 * constructor must leave the checked button and the stored size in agreement, since OK reads only
 * the stored size.
 */
#include "image/MapSizeDialog.h"

#include <wx/sizer.h>

wxBEGIN_EVENT_TABLE(c_MapSizeDialog, wxDialog)
    EVT_RADIOBUTTON(ID_MAP_SIZE_4K, c_MapSizeDialog::OnRadio4K)
    EVT_RADIOBUTTON(ID_MAP_SIZE_6K, c_MapSizeDialog::OnRadio6K)
    EVT_RADIOBUTTON(ID_MAP_SIZE_8K, c_MapSizeDialog::OnRadio8K)
    EVT_RADIOBUTTON(ID_MAP_SIZE_10K, c_MapSizeDialog::OnRadio10K)
    EVT_RADIOBUTTON(ID_MAP_SIZE_12K, c_MapSizeDialog::OnRadio12K)
    EVT_RADIOBUTTON(ID_MAP_SIZE_14K, c_MapSizeDialog::OnRadio14K)
    EVT_RADIOBUTTON(ID_MAP_SIZE_16K, c_MapSizeDialog::OnRadio16K)
    EVT_BUTTON(ID_MAP_SIZE_CANCEL, c_MapSizeDialog::OnCancel)
    EVT_BUTTON(ID_MAP_SIZE_OK, c_MapSizeDialog::OnOK)
wxEND_EVENT_TABLE()

c_MapSizeDialog::c_MapSizeDialog(wxWindow* parent, wxWindowID, const wxString& title,
                                 const wxPoint& position, const wxSize& size, long)
    : wxDialog(parent, wxID_ANY, title, position, size, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, "dialog")
{
    SetSizeHints(wxDefaultSize, wxDefaultSize);
    // Three columns and as many rows as needed: the nine controls fill 4K 6K 8K, then 10K 12K 14K,
    // then 16K CANCEL OK, in the order they are added below.
    auto* grid = new wxGridSizer(0, 3, 0, 0);
    auto addRadio = [&](int id, const char* label, long style) {
        auto* radio = new wxRadioButton(this, id, label, wxDefaultPosition, wxDefaultSize, style,
                                        wxDefaultValidator, "radioButton");
        grid->Add(radio, 0, wxALL, 5);
        return radio;
    };
    auto addButton = [&](int id, const char* label) {
        auto* button = new wxButton(this, id, label, wxDefaultPosition, wxDefaultSize, 0,
                                    wxDefaultValidator, "button");
        grid->Add(button, 0, wxALL, 5);
        return button;
    };
    // wxRB_GROUP starts the group and the radio buttons made after it join it, so 4K has to be
    // created first for the seven to exclude one another.
    m_Radio4K = addRadio(ID_MAP_SIZE_4K, "4K", wxRB_GROUP);
    m_Radio6K = addRadio(ID_MAP_SIZE_6K, "6K", 0);
    m_Radio8K = addRadio(ID_MAP_SIZE_8K, "8K", 0);
    m_Radio10K = addRadio(ID_MAP_SIZE_10K, "10K", 0);
    m_Radio12K = addRadio(ID_MAP_SIZE_12K, "12K", 0);
    m_Radio14K = addRadio(ID_MAP_SIZE_14K, "14K", 0);
    m_Radio16K = addRadio(ID_MAP_SIZE_16K, "16K", 0);
    m_ButtonCancel = addButton(ID_MAP_SIZE_CANCEL, "CANCEL");
    m_ButtonOK = addButton(ID_MAP_SIZE_OK, "OK");
    // SetValue sends no event, so Select does not run here; 4K matches the 4 that m_SelectedSize
    // starts with.
    m_Radio4K->SetValue(true);
    m_ButtonOK->SetDefault();
    SetSizer(grid);
    Layout();
    Centre(wxBOTH);
    // Escape and the close box act as CANCEL.
    SetEscapeId(ID_MAP_SIZE_CANCEL);
}

void c_MapSizeDialog::Select(std::int32_t size, wxCommandEvent& event)
{
    m_SelectedSize = size;
    event.Skip();
}

void c_MapSizeDialog::OnRadio4K(wxCommandEvent& event) { Select(4, event); }
void c_MapSizeDialog::OnRadio6K(wxCommandEvent& event) { Select(6, event); }
void c_MapSizeDialog::OnRadio8K(wxCommandEvent& event) { Select(8, event); }
void c_MapSizeDialog::OnRadio10K(wxCommandEvent& event) { Select(10, event); }
void c_MapSizeDialog::OnRadio12K(wxCommandEvent& event) { Select(12, event); }
void c_MapSizeDialog::OnRadio14K(wxCommandEvent& event) { Select(14, event); }
void c_MapSizeDialog::OnRadio16K(wxCommandEvent& event) { Select(16, event); }

void c_MapSizeDialog::OnCancel(wxCommandEvent&)
{
    // Cleared so that GetSelectedSize agrees with the 0 that ShowModal returns.
    m_SelectedSize = 0;
    EndModal(0);
}

void c_MapSizeDialog::OnOK(wxCommandEvent&)
{
    EndModal(m_SelectedSize);
}
