#include "model/NodeList.h"

#include "model/TreeNode.h"

const std::string& TreeNodeName(const CTreeNode& node)
{
    return node.GetName();
}

// Here, where a record is a complete type.
CNodeList::~CNodeList() = default;
