#pragma once

#include "document/UndoStep.h"

#include <cstdint>
#include <deque>
#include <memory>

class c_HistoryBudget;

// The undo history of one map: the steps that can be undone, then those
// that can be redone, and which state of the pixels was last saved.
// Each state is named by a serial, so undoing back to the saved state reads
// as unmodified again.
class c_MapHistory
{
public:
    explicit c_MapHistory(std::shared_ptr<c_HistoryBudget> budget);
    ~c_MapHistory();
    c_MapHistory(const c_MapHistory&) = delete;
    c_MapHistory& operator=(const c_MapHistory&) = delete;

    c_HistoryBudget& Budget() const { return *m_Budget; }

    bool CanUndo() const { return m_Next > 0; }
    bool CanRedo() const { return m_Next < m_Steps.size(); }
    // The steps Undo and Redo would take; null when there is none.
    const c_UndoStep* StepToUndo() const { return CanUndo() ? m_Steps[m_Next - 1].step.get() : nullptr; }
    const c_UndoStep* StepToRedo() const { return CanRedo() ? m_Steps[m_Next].step.get() : nullptr; }
    // Each returns where the pixels changed; nothing when there is nothing
    // to undo or redo.
    c_PixelRect Undo(wxImage& image);
    c_PixelRect Redo(wxImage& image);

    // A change just made to the map: it drops the steps that could have
    // been redone and becomes the step to undo. False when it is too large
    // for the budget: then the whole history is forgotten instead.
    bool Add(std::unique_ptr<c_UndoStep> step);
    // A change was made that cannot be undone: the history is forgotten.
    void Forget();

    bool IsModified() const { return CurrentState() != m_SavedState; }
    void MarkSaved() { m_SavedState = CurrentState(); }
    // The pixels' state now, and marking one named so as saved: a file
    // written in the background holds the state of when it began.
    std::uint64_t State() const { return CurrentState(); }
    void MarkSaved(std::uint64_t state) { m_SavedState = state; }
    // The pixels are in no state that was ever saved (a recovered map).
    void MarkUnsaved() { m_SavedState = kNeverSaved; }

    std::size_t Bytes() const { return m_Bytes; }
    // For the budget: the serial of the oldest step (0 when none), and
    // dropping it.
    std::uint64_t OldestSerial() const { return m_Steps.empty() ? 0 : m_Steps.front().serial; }
    void DropOldest();

private:
    static constexpr std::uint64_t kNeverSaved = ~std::uint64_t(0);

    struct c_Entry
    {
        std::uint64_t serial = 0;
        std::unique_ptr<c_UndoStep> step;
        std::size_t bytes = 0;
    };

    std::uint64_t CurrentState() const { return m_Next > 0 ? m_Steps[m_Next - 1].serial : m_BaseState; }
    void DropRedoSteps();
    void Recount(c_Entry& entry);

    std::shared_ptr<c_HistoryBudget> m_Budget;
    std::deque<c_Entry> m_Steps;
    std::size_t m_Next = 0;
    std::size_t m_Bytes = 0;
    // The state before the first kept step, and the state last saved.
    std::uint64_t m_BaseState = 0;
    std::uint64_t m_SavedState = 0;
};
