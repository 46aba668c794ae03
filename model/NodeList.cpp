#include "model/NodeList.h"

#include "model/TreeNode.h"
#include "model/UniqueName.h"
#include "platform/TextUtil.h"

#include <algorithm>

CNodeList::~CNodeList()
{
    DeleteAll();
}

bool CNodeList::AddChild(std::unique_ptr<CTreeNode> node)
{
    if (!node)
        return false;
    m_nodes.push_back(std::move(node));
    return true;
}

CTreeNode* CNodeList::FindByName(std::string_view name) const
{
    for (const auto& node : m_nodes)
        if (EqualsNoCase(node->GetName(), name))
            return node.get();
    return nullptr;
}

bool CNodeList::MakeUniqueName(std::string& name) const
{
    return MakeUniqueText(name, [this](std::string_view candidate) { return FindByName(candidate) != nullptr; });
}

std::unique_ptr<CTreeNode> CNodeList::Take(const CTreeNode* node)
{
    auto it = std::find_if(m_nodes.begin(), m_nodes.end(), [node](const auto& p) { return p.get() == node; });
    if (it == m_nodes.end())
        return nullptr;
    std::unique_ptr<CTreeNode> taken = std::move(*it);
    m_nodes.erase(it);
    return taken;
}

bool CNodeList::Delete(const CTreeNode* node)
{
    return Take(node) != nullptr;
}

void CNodeList::DeleteAll()
{
    // Taken out first (a record being destroyed is no longer listed), then deleted from the head.
    Storage doomed = std::move(m_nodes);
    m_nodes.clear();
    for (auto& node : doomed)
        node.reset();
}

bool CNodeList::Contains(const CTreeNode* node) const
{
    return std::any_of(m_nodes.begin(), m_nodes.end(), [node](const auto& p) { return p.get() == node; });
}
