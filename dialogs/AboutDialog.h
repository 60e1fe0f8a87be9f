/*
 * A read-only text box whose text is fixed at build time.
 */
#pragma once

#include "dialogs/ReadOnlyTextDialog.h"

class AboutDialog : public c_ReadOnlyTextDialog
{
public:
    AboutDialog(wxWindow* parent, const wxString& title, const wxSize& size);
};

extern const char* const kAboutText;
