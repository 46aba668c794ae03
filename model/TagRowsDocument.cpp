// The tag imports as document commands: hint and modified mark.
#include "model/Doc.h"
#include "model/TagRows.h"

namespace {

CTagImportResult Adopt(CDoc& doc, CTagImportResult result)
{
    if (!result.m_read)
        return result;
    if (!result.m_added.empty())
        doc.UpdateAllViews(nullptr, HINT_TAGS_ADDED, DocUpdate{nullptr, result.m_added});
    doc.SetModified(true);
    return result;
}

} // namespace

CTagImportResult ImportTagsCsv(CDoc& doc, CGroup& group, const std::string& path)
{
    return Adopt(doc, ImportTagsCsv(group, path, doc.SlaveTable()));
}

CTagImportResult ImportTagsExcel(CDoc& doc, CGroup& group, const std::string& path)
{
    return Adopt(doc, ImportTagsExcel(group, path, doc.SlaveTable()));
}
