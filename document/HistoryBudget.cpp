/*
 * Holds the joined histories and the reserved bytes under one limit by dropping steps in order of
 * serial. Use is summed afresh on each call, so a history must leave before it is destroyed: the
 * list holds plain pointers.
 */
#include "document/HistoryBudget.h"

#include "document/MapHistory.h"

#include <algorithm>

std::size_t c_HistoryBudget::Used() const
{
    std::size_t used = m_Reserved;
    for (const c_MapHistory* history : m_Histories)
        used += history->Bytes();
    return used;
}

void c_HistoryBudget::SetLimit(std::size_t limit)
{
    m_Limit = limit;
    Trim();
}

bool c_HistoryBudget::Reserve(std::size_t bytes)
{
    // Refused before the loop, which would otherwise throw away steps in vain.
    if (bytes > m_Limit)
        return false;
    while (Used() + bytes > m_Limit)
        if (!DropOldestStep())
            return false;
    m_Reserved += bytes;
    return true;
}

void c_HistoryBudget::Release(std::size_t bytes)
{
    // Giving back more than is reserved stops at zero instead of wrapping round.
    m_Reserved -= std::min(bytes, m_Reserved);
}

void c_HistoryBudget::Trim()
{
    while (Used() > m_Limit && DropOldestStep())
    {
    }
}

void c_HistoryBudget::Join(c_MapHistory* history)
{
    m_Histories.push_back(history);
}

void c_HistoryBudget::Leave(c_MapHistory* history)
{
    m_Histories.erase(std::remove(m_Histories.begin(), m_Histories.end(), history), m_Histories.end());
}

bool c_HistoryBudget::DropOldestStep()
{
    c_MapHistory* oldest = nullptr;
    // Serials start at 1, so 0 marks a history with no step to drop.
    for (c_MapHistory* history : m_Histories)
        if (history->OldestSerial() != 0 && (oldest == nullptr || history->OldestSerial() < oldest->OldestSerial()))
            oldest = history;
    if (oldest == nullptr)
        return false;
    oldest->DropOldest();
    return true;
}
