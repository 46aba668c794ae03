// The base of the project tree records: driver, channel, device and group.
// The members are defined in TreeNode.cpp, the project-file records in RecordXml.cpp and the
// clipboard records in ClipboardRecords.cpp.
#pragma once

#include "model/NodeList.h"

#include <string>

class CByteReader;
class CByteWriter;
class CDriver;
class CModbusSlaveTable;
class CXmlDoc;
class CXmlWriter;
class CXmlIdCounter;

enum TreeNodeType : int { NODE_DRIVER = 0, NODE_CHANNEL = 1, NODE_DEVICE = 2, NODE_GROUP = 3 };

class CTreeNode {
public:
    CTreeNode(const CTreeNode&) = delete;
    CTreeNode& operator=(const CTreeNode&) = delete;
    // Deletes the children from the head.
    virtual ~CTreeNode() = default;

    // 0 driver, 1 channel, 2 device, 3 group.
    virtual int GetType() const = 0;
    // The driver the record belongs to; null for a root other than a driver and for a record
    // without a parent.
    virtual CDriver* GetDriver() const;
    // The dotted prefix of the record's full name: a root's (or parentless record's) name and
    // ".", else the parent's path, the name and ".".
    virtual std::string GetPath() const;

    // Project file: reads the record (and its subtree) from the current element, placing tags
    // in the table; the base reads Name. Missing attributes read as empty or 0.
    virtual void LoadXml(CXmlDoc& xml, CModbusSlaveTable& table);
    // Project file: writes the record's attributes and children into the element the writer
    // opened last (the caller opens and closes it); the base writes ID (the next of the
    // counter) and Name.
    virtual void SaveXml(CXmlWriter& out, CXmlIdCounter& ids) const;

    // The PluginType of the record's driver; 0 without a driver.
    int GetPluginType() const;

    CTreeNode* GetParent() const { return m_pParent; }
    void SetParent(CTreeNode* parent) { m_pParent = parent; }
    bool IsRoot() const { return m_pParent == this; }

    const std::string& GetName() const { return m_strName; }
    void SetName(std::string name) { m_strName = std::move(name); }

    const CNodeList& GetChildren() const { return m_children; }

    // Clipboard form (ClipboardRecords.cpp): the record with its whole subtree; the base writes
    // the name. LoadBinary reads the fields and the subtree as they stand (names, addresses and
    // ports are settled afterwards by the Read...Block functions); false when the bytes end early
    // or a count is inconsistent.
    virtual void SaveBinary(CByteWriter& out) const;
    virtual bool LoadBinary(CByteReader& in);

    // The id of the record's item in the project tree view; null until the view inserts it.
    void* m_pTreeItem = nullptr;

protected:
    CTreeNode() = default;
    CNodeList m_children;

private:
    CTreeNode* m_pParent = nullptr;
    std::string m_strName;
};
