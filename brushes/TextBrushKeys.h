#pragma once

#include "brushes/PaintBrush.h"

#include <string>

enum class c_KeyResult
{
    Applied,
    UnknownKey,
    BadNumber
};

// Stores one "[KEY] value" entry of a text brush file into brush. Nothing
// changes unless the result is Applied.
c_KeyResult ApplyTextBrushKey(c_PaintBrush& brush, const std::string& key, const std::string& value);
