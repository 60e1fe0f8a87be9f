#pragma once

#include "common/SafeFileWriter.h"
#include "png/PngChunks.h"

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

// Writes an 8-bit greyscale (or RGB, when asked) PNG one row at a time through a safe file
// writer, deflating as it goes, so that no image is ever held whole. Masks
// are long runs of 0 and 255: run-length deflate at level 1 packs them
// nearly as small as level 9 in a fraction of the time. The zlib stream's
// header and sum are written here around a raw deflate.
class c_GreyPngWriter
{
public:
    c_GreyPngWriter(const std::string& path, std::uint32_t width, std::uint32_t height,
                    unsigned char colourType = kPngColourTypeGrey);
    ~c_GreyPngWriter();
    c_GreyPngWriter(const c_GreyPngWriter&) = delete;
    c_GreyPngWriter& operator=(const c_GreyPngWriter&) = delete;

    // The next row, width bytes (three a pixel for RGB).
    bool WriteRow(const unsigned char* row);
    // After the last row: ends the file and makes it complete on disk,
    // beside its target.
    bool Finish();
    // After Finish: puts it in place.
    bool Commit();
    // Why the last step failed.
    std::string Error() const;

private:
    bool Deflate(int flush);
    bool WriteChunk(const char* type, const unsigned char* data, std::size_t size);

    c_SafeFileWriter m_Writer;
    std::size_t m_RowBytes;
    z_stream m_Zlib{};
    bool m_ZlibReady = false;
    bool m_Failed = false;
    bool m_Finished = false;
    std::string m_Error;
    std::vector<unsigned char> m_Output;
    // The zlib stream's sum, worked out by libdeflate: zlib's own costs
    // more than deflating the masks does.
    std::uint32_t m_Adler = 1;
};
