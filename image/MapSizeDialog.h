/*
 * Declares a dialog that keeps one number, the chosen size, which the radio handlers set through
 * Select and the two buttons hand back as the modal result; the ids at the end tie the controls to
 * the event table.
 */
#pragma once

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>

#include <cstdint>

// Asks for the side of a new map. ShowModal returns it in units of 1024
// pixels (4 to 16), or 0 when the user gives up.
class c_MapSizeDialog : public wxDialog
{
public:
    c_MapSizeDialog(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                    const wxSize& size, long style);

    std::int32_t GetSelectedSize() const { return m_SelectedSize; }

private:
    void OnRadio4K(wxCommandEvent& event);
    void OnRadio6K(wxCommandEvent& event);
    void OnRadio8K(wxCommandEvent& event);
    void OnRadio10K(wxCommandEvent& event);
    void OnRadio12K(wxCommandEvent& event);
    void OnRadio14K(wxCommandEvent& event);
    void OnRadio16K(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);
    void Select(std::int32_t size, wxCommandEvent& event);

    // Starts at 4 to match the radio button the constructor checks, so OK without a click returns
    // 4; CANCEL sets it to 0.
    std::int32_t m_SelectedSize = 4;
    wxRadioButton* m_Radio4K = nullptr;
    wxRadioButton* m_Radio6K = nullptr;
    wxRadioButton* m_Radio8K = nullptr;
    wxRadioButton* m_Radio10K = nullptr;
    wxRadioButton* m_Radio12K = nullptr;
    wxRadioButton* m_Radio14K = nullptr;
    wxRadioButton* m_Radio16K = nullptr;
    wxButton* m_ButtonCancel = nullptr;
    wxButton* m_ButtonOK = nullptr;

    wxDECLARE_EVENT_TABLE();
};

// Numbered on from 10301, so OK is 10309; an id put in between shifts those after it.
enum : int
{
    ID_MAP_SIZE_4K = 10301,
    ID_MAP_SIZE_6K,
    ID_MAP_SIZE_8K,
    ID_MAP_SIZE_10K,
    ID_MAP_SIZE_12K,
    ID_MAP_SIZE_14K,
    ID_MAP_SIZE_16K,
    ID_MAP_SIZE_CANCEL,
    ID_MAP_SIZE_OK
};
