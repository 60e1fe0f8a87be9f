/*
 * A read-only text box like the About one, with its own text.
 */
#pragma once

#include "dialogs/ReadOnlyTextDialog.h"

class HelpDialog : public c_ReadOnlyTextDialog
{
public:
    HelpDialog(wxWindow* parent, const wxString& title, const wxSize& size);
};

extern const char* const kHelpText;
