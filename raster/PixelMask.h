#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// One bit per pixel of an image, pixel i being bit i % 16 of word i / 16,
// kept by pages of 2^20 pixels. A page whose bits are all clear or all set
// takes no memory, so the mask of a fill of a biome map, whose black parts
// are large regions, stays small.
class c_PixelMask
{
public:
    static constexpr std::size_t kPagePixels = std::size_t(1) << 20;
    static constexpr std::size_t kWordPixels = 16;
    static constexpr std::size_t kPageWords = kPagePixels / kWordPixels;

    enum class c_PageState : unsigned char
    {
        Clear,
        Full,
        Mixed
    };

    c_PixelMask() = default;
    explicit c_PixelMask(std::size_t pixels);

    std::size_t Pixels() const { return m_Pixels; }
    std::size_t PageCount() const { return m_States.size(); }
    std::size_t PagePixels(std::size_t page) const;
    c_PageState PageState(std::size_t page) const { return m_States[page]; }
    // The words of a mixed page.
    const std::uint16_t* PageWords(std::size_t page) const { return m_Words[page].get(); }

    bool IsClear() const;
    bool Test(std::size_t pixel) const;
    std::size_t Bytes() const;

    // Writes one page's words in order. Different pages may be written
    // from different threads at once.
    class c_PageWriter
    {
    public:
        c_PageWriter(c_PixelMask& mask, std::size_t page);
        ~c_PageWriter();
        c_PageWriter(const c_PageWriter&) = delete;
        c_PageWriter& operator=(const c_PageWriter&) = delete;

        // The bits of the next 16 pixels (fewer at the image's end).
        void Put(std::uint16_t word);

    private:
        void StartWords();

        c_PixelMask& m_Mask;
        std::size_t m_Page;
        std::size_t m_Count = 0;
        std::size_t m_WordCount;
        bool m_Started = false;
        c_PageState m_State = c_PageState::Clear;
    };

private:
    // The word of a full page at index; the last word of the image has only
    // its pixels' bits.
    std::uint16_t FullWord(std::size_t page, std::size_t index) const;

    std::size_t m_Pixels = 0;
    std::vector<c_PageState> m_States;
    std::vector<std::unique_ptr<std::uint16_t[]>> m_Words;
};
