#pragma once

#include <string>
#include <vector>

// $XDG_STATE_HOME/zone-painter/recovery, or ~/.local/state/... when unset.
std::string DefaultRecoveryFolder();

// Journals whose program is gone, held so that no other program starting
// now takes them too; the hold ends with the object, and what is left of
// the gone programs' locks goes with it.
class c_LeftJournals
{
public:
    c_LeftJournals() = default;
    c_LeftJournals(c_LeftJournals&& other) noexcept;
    c_LeftJournals& operator=(c_LeftJournals&&) = delete;
    ~c_LeftJournals();

    const std::vector<std::string>& Paths() const { return m_Journals; }
    // Deletes one journal, or every one.
    void Remove(const std::string& journal);
    void RemoveAll();
    // Renames a journal that cannot be recovered out of the way, keeping
    // it for whoever wants to look; returns its new path.
    std::string KeepAside(const std::string& journal);

private:
    friend class c_RecoveryFolder;

    struct c_Lock
    {
        std::string path;
        int file = -1;
    };

    std::vector<std::string> m_Journals;
    std::vector<c_Lock> m_Locks;
};

// The recovery folder as one running program sees it: it holds a lock for
// as long as the program runs, and names its journals after it, so that a
// journal nobody holds was left by a program that is gone.
class c_RecoveryFolder
{
public:
    // Creates the folder when needed; IsOk is false when it cannot.
    explicit c_RecoveryFolder(std::string folder);
    ~c_RecoveryFolder();
    c_RecoveryFolder(const c_RecoveryFolder&) = delete;
    c_RecoveryFolder& operator=(const c_RecoveryFolder&) = delete;

    bool IsOk() const { return m_LockFile >= 0; }
    const std::string& Folder() const { return m_Folder; }
    // A path for a new journal of this program.
    std::string NewJournalPath();
    c_LeftJournals FindLeftJournals() const;

private:
    bool HoldIfGone(const std::string& owner, c_LeftJournals& left) const;

    std::string m_Folder;
    std::string m_Owner;
    std::string m_LockPath;
    int m_LockFile = -1;
    unsigned m_Journals = 0;
};
