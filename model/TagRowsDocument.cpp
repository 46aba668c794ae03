// The tag imports as document commands: hint and modified mark.
#include "model/Doc.h"
#include "model/TagRows.h"

namespace {

// After a failed import no hint goes to the views and the modified mark stays as it was.
CTagImport Adopt(CDoc& doc, CTagImport result)
{
    if (!result.m_result)
        return result;
    // An import without added tags sends no hint but still sets the modified mark.
    if (!result.m_added.empty())
        doc.UpdateAllViews(nullptr, HINT_TAGS_ADDED, CDocUpdate{nullptr, result.m_added});
    doc.SetModified(true);
    return result;
}

} // namespace

CTagImport ImportTagsCsv(CDoc& doc, CGroup& group, const std::string& path)
{
    return Adopt(doc, ImportTagsCsv(group, path, doc.SlaveTable()));
}

CTagImport ImportTagsExcel(CDoc& doc, CGroup& group, const std::string& path)
{
    return Adopt(doc, ImportTagsExcel(group, path, doc.SlaveTable()));
}
