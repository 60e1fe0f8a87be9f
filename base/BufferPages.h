#pragma once

#include <cstddef>

// Hands the whole pages between begin and end back to the system, whose
// contents are no longer needed; the bytes around them stay as they are.
void GiveBackPages(unsigned char* begin, unsigned char* end);
