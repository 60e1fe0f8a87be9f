#pragma once

#include "brushes/PaintBrush.h"

#include <string>

enum class e_KeyResult
{
    APPLIED,
    UNKNOWN_KEY,
    BAD_NUMBER
};

// Stores one "[KEY] value" entry of a text brush file into brush. Nothing
// changes unless the result is APPLIED.
e_KeyResult ApplyTextBrushKey(c_PaintBrush& brush, const std::string& key, const std::string& value);
