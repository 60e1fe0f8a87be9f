#include "raster/PixelMask.h"

#include <algorithm>

c_PixelMask::c_PixelMask(std::size_t pixels)
    : m_Pixels(pixels), m_States((pixels + kPagePixels - 1) / kPagePixels, c_PageState::Clear),
      m_Words(m_States.size())
{
}

std::size_t c_PixelMask::PagePixels(std::size_t page) const
{
    return std::min(kPagePixels, m_Pixels - page * kPagePixels);
}

bool c_PixelMask::IsClear() const
{
    return std::all_of(m_States.begin(), m_States.end(), [](c_PageState s) { return s == c_PageState::Clear; });
}

bool c_PixelMask::Test(std::size_t pixel) const
{
    if (pixel >= m_Pixels)
        return false;
    const std::size_t page = pixel / kPagePixels;
    switch (m_States[page])
    {
    case c_PageState::Clear:
        return false;
    case c_PageState::Full:
        return true;
    case c_PageState::Mixed:
        break;
    }
    const std::size_t inPage = pixel % kPagePixels;
    return (m_Words[page][inPage / kWordPixels] >> (inPage % kWordPixels)) & 1u;
}

std::size_t c_PixelMask::Bytes() const
{
    std::size_t bytes = sizeof(*this) + m_States.size() * (sizeof(c_PageState) + sizeof(m_Words[0]));
    for (std::size_t page = 0; page < m_Words.size(); ++page)
        if (m_Words[page])
            bytes += kPageWords * sizeof(std::uint16_t);
    return bytes;
}

std::uint16_t c_PixelMask::FullWord(std::size_t page, std::size_t index) const
{
    const std::size_t left = PagePixels(page) - index * kWordPixels;
    return left >= kWordPixels ? 0xFFFF : static_cast<std::uint16_t>((1u << left) - 1);
}

c_PixelMask::c_PageWriter::c_PageWriter(c_PixelMask& mask, std::size_t page)
    : m_Mask(mask), m_Page(page), m_WordCount((mask.PagePixels(page) + kWordPixels - 1) / kWordPixels)
{
}

// A page stays without words while every word so far is clear, or every
// word so far is full; the first word that breaks that gives it its words.
void c_PixelMask::c_PageWriter::Put(std::uint16_t word)
{
    if (m_Count >= m_WordCount)
        return;
    if (m_State != c_PageState::Mixed)
    {
        const bool clear = word == 0;
        const bool full = word == m_Mask.FullWord(m_Page, m_Count);
        if (!m_Started && (clear || full))
        {
            m_Started = true;
            m_State = clear ? c_PageState::Clear : c_PageState::Full;
            ++m_Count;
            return;
        }
        if ((m_State == c_PageState::Clear && clear) || (m_State == c_PageState::Full && full))
        {
            ++m_Count;
            return;
        }
        StartWords();
    }
    m_Mask.m_Words[m_Page][m_Count++] = word;
}

void c_PixelMask::c_PageWriter::StartWords()
{
    auto words = std::make_unique<std::uint16_t[]>(kPageWords);
    std::fill(words.get(), words.get() + m_Count, m_State == c_PageState::Full ? 0xFFFF : 0);
    m_Mask.m_Words[m_Page] = std::move(words);
    m_State = c_PageState::Mixed;
    m_Started = true;
}

// Words never put are clear.
c_PixelMask::c_PageWriter::~c_PageWriter()
{
    if (m_State == c_PageState::Full && m_Count < m_WordCount)
        StartWords();
    m_Mask.m_States[m_Page] = m_State;
}
