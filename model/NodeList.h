// The child records of a tree record, in insertion order; the list owns them.
#pragma once

#include "model/OwningList.h"

#include "model/UniqueName.h"

class CTreeNode;

// The record's name, as the child lists compare it.
const std::string& TreeNodeName(const CTreeNode& node);

class CNodeList : public COwningList<CTreeNode, &TreeNodeName> {
public:
    CNodeList() = default;
    // Deletes the records from the head.
    ~CNodeList();

    // Appends the record at the tail; false (nothing appended) for a null record.
    bool AddChild(std::unique_ptr<CTreeNode> node) { return Add(std::move(node)); }
    // Deletes the record and removes its entry; false when it is not in the list.
    bool Delete(const CTreeNode* node) { return Remove(node); }
};
