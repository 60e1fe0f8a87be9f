#pragma once

#include "common/LogFile.h"

// "paintbrush.log" in the working directory: the lines of the latest brush
// load or save.
class c_BrushLog : public c_LogFile
{
public:
    c_BrushLog() : c_LogFile("paintbrush.log") {}
};
