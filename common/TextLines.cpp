/*
 * Takes lines apart so that text ended by CR LF or LF alone gives the same strings.
 */
#include "common/TextLines.h"

bool ReadTextLine(std::istream& in, std::string& line)
{
    if (!std::getline(in, line))
        return false;
    StripCarriageReturn(line);
    return true;
}

void StripCarriageReturn(std::string& text)
{
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
}
