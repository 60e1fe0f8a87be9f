/*
 * Supplies the text and the size of the text area; the base class builds the whole box.
 */
#include "dialogs/AboutDialog.h"

const char* const kAboutText =
    "This program was written using the wxWidgets framework for cross platform GUI development."
    "\n\n"
    "Given freely to the community";

AboutDialog::AboutDialog(wxWindow* parent, const wxString& title, const wxSize& size)
    : c_ReadOnlyTextDialog(parent, title, size, wxSize(780, 400), kAboutText)
{
}
