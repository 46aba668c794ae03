/*
 * Finds a node's driver and dotted path by recursing through parent links until a node has no
 * parent or is its own parent.
 */
#include "model/TreeNode.h"

#include "model/Driver.h"

CDriver* CTreeNode::GetDriver() const
{
    if (!m_pParent || m_pParent == this)
        return nullptr;
    return m_pParent->GetDriver();
}

std::string CTreeNode::GetPath() const
{
    if (!m_pParent || m_pParent == this)
        return m_strName + ".";
    return m_pParent->GetPath() + m_strName + ".";
}

int CTreeNode::GetPluginType() const
{
    const CDriver* driver = GetDriver();
    return driver ? driver->PluginType : 0;
}
