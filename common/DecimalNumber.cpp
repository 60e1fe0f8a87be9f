/*
 * Converts text through the wider strtoll, so that the range can be checked before the value is
 * narrowed to 32 bits.
 */
#include "common/DecimalNumber.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

std::optional<std::int32_t> ParseDecimalInt32(const std::string& text)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(begin, &end, 10);
    // strtoll leaves end at the start when it finds no number, as in "abc" or a lone "-".
    if (end == begin)
        return std::nullopt;
    if (errno == ERANGE || value < std::numeric_limits<std::int32_t>::min()
        || value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}
