// The bundled sample project opened in a document of its own, with the program directory that
// holds its protocol templates; and an observer that records the document's hints.
#pragma once

#include "model/Doc.h"
#include "model/DocObserver.h"
#include "model/ProgramDirectory.h"
#include "model/TagItem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

struct CRecordedHint {
    int hint;
    CTreeNode* node;
    std::vector<CTagItem*> tags;
};

class CHintRecorder : public IDocObserver {
public:
    void OnUpdate(IDocObserver*, DocHint hint, const CDocUpdate& record) override
    {
        hints.push_back({hint, record.node, std::vector<CTagItem*>(record.tags.begin(), record.tags.end())});
    }
    std::vector<int> Numbers() const
    {
        std::vector<int> numbers;
        for (const auto& h : hints)
            numbers.push_back(h.hint);
        return numbers;
    }
    std::vector<CRecordedHint> hints;
};

class SampleProjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetProgramDirectory(VELMORA_BIN_DIR);
        m_doc.reset();  // a test may set up again: the old document goes first (g_pDoc)
        m_doc = std::make_unique<CDoc>();
        ASSERT_TRUE(m_doc->OnOpenDocument(std::string(VELMORA_BIN_DIR) + "/Sample.vmp"));
        m_doc->Subscribe(&m_hints);
    }
    void TearDown() override
    {
        if (m_doc)
            m_doc->Unsubscribe(&m_hints);
        m_doc.reset();
        SetProgramDirectory({});
    }
    CTreeNode* Node(const std::string& tagId) const { return m_doc->FindItem(tagId)->GetParent(); }

    std::unique_ptr<CDoc> m_doc;
    CHintRecorder m_hints;
};
