#include "document/MapHistory.h"

#include "document/HistoryBudget.h"

c_MapHistory::c_MapHistory(std::shared_ptr<c_HistoryBudget> budget) : m_Budget(std::move(budget))
{
    m_Budget->Join(this);
}

c_MapHistory::~c_MapHistory()
{
    m_Budget->Leave(this);
}

c_PixelRect c_MapHistory::Undo(wxImage& image)
{
    if (!CanUndo())
        return {};
    c_Entry& entry = m_Steps[--m_Next];
    entry.step->Undo(image);
    const c_PixelRect changed = entry.step->Bounds();
    Recount(entry);
    return changed;
}

c_PixelRect c_MapHistory::Redo(wxImage& image)
{
    if (!CanRedo())
        return {};
    c_Entry& entry = m_Steps[m_Next++];
    entry.step->Redo(image);
    const c_PixelRect changed = entry.step->Bounds();
    Recount(entry);
    return changed;
}

// A step's memory can change as it swaps pixels with the map; the budget
// may then have to drop old steps, this map's included.
void c_MapHistory::Recount(c_Entry& entry)
{
    m_Bytes -= entry.bytes;
    entry.bytes = entry.step->Bytes();
    m_Bytes += entry.bytes;
    m_Budget->Trim();
}

bool c_MapHistory::Add(std::unique_ptr<c_UndoStep> step)
{
    DropRedoSteps();
    const std::size_t bytes = step->Bytes();
    if (bytes > m_Budget->Limit())
    {
        Forget();
        return false;
    }
    m_Steps.push_back({m_Budget->NextSerial(), std::move(step), bytes});
    m_Next = m_Steps.size();
    m_Bytes += bytes;
    m_Budget->Trim();
    return true;
}

void c_MapHistory::Forget()
{
    m_Steps.clear();
    m_Next = 0;
    m_Bytes = 0;
    m_BaseState = m_Budget->NextSerial();
}

void c_MapHistory::DropRedoSteps()
{
    while (m_Steps.size() > m_Next)
    {
        m_Bytes -= m_Steps.back().bytes;
        m_Steps.pop_back();
    }
}

// Without a step to undo, the oldest is one to redo, and the others can
// only be redone after it: all go.
void c_MapHistory::DropOldest()
{
    if (m_Steps.empty())
        return;
    if (m_Next == 0)
    {
        m_Steps.clear();
        m_Bytes = 0;
        return;
    }
    m_BaseState = m_Steps.front().serial;
    m_Bytes -= m_Steps.front().bytes;
    m_Steps.pop_front();
    --m_Next;
}
