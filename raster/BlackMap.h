#pragma once

#include <wx/image.h>

// A new, all-black side x side map without alpha; an invalid image when
// there is not enough memory for it.
wxImage CreateBlackMap(int side);
