#pragma once

#include <istream>
#include <string>

// Reads one line, treating a carriage return just before the line feed as part
// of the line end. Returns false when nothing could be read.
bool ReadTextLine(std::istream& in, std::string& line);

// Drops one trailing carriage return, for text read up to a line feed by
// other means.
void StripCarriageReturn(std::string& text);
