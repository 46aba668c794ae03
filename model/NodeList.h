// The child records of a tree record, in insertion order; the list owns them.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/UniqueName.h"

class CTreeNode;

class CNodeList {
public:
    using Storage = std::vector<std::unique_ptr<CTreeNode>>;

    CNodeList() = default;
    CNodeList(const CNodeList&) = delete;
    CNodeList& operator=(const CNodeList&) = delete;
    // Deletes the records from the head.
    ~CNodeList();

    // Appends the record at the tail; false (nothing appended) for a null record.
    bool AddChild(std::unique_ptr<CTreeNode> node);
    // The first record whose name equals the text without regard to case; null when none.
    CTreeNode* FindByName(std::string_view name) const;
    // Makes the name unique among the records (MakeUniqueText with FindByName); false, with the
    // name unchanged, when no name of at most 32 units can be made.
    bool MakeUniqueName(std::string& name) const;
    // The records' names, for making many names unique among them.
    CUniqueNames TakenNames() const;
    // Takes the record out of the list and hands it over; null when it is not in the list.
    std::unique_ptr<CTreeNode> Take(const CTreeNode* node);
    // Deletes the record and removes its entry; false when it is not in the list.
    bool Delete(const CTreeNode* node);
    // Deletes every record, from the head.
    void DeleteAll();
    bool Contains(const CTreeNode* node) const;

    std::size_t GetCount() const { return m_nodes.size(); }
    bool IsEmpty() const { return m_nodes.empty(); }
    CTreeNode* GetAt(std::size_t index) const { return index < m_nodes.size() ? m_nodes[index].get() : nullptr; }
    Storage::const_iterator begin() const { return m_nodes.begin(); }
    Storage::const_iterator end() const { return m_nodes.end(); }

private:
    Storage m_nodes;
};
