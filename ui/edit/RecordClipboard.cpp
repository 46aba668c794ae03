/*
 * Implements the record clipboard on wxTheClipboard. Has, Read and Write each open it through a
 * local locker, which closes it again on every return path.
 */
#include "ui/edit/RecordClipboard.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

namespace {

class CWxRecordClipboard : public IRecordClipboard {
public:
    bool Has(const char* format) const override
    {
        wxClipboardLocker lock;
        return !!lock && wxTheClipboard->IsSupported(wxDataFormat(format));
    }

    std::optional<std::vector<std::uint8_t>> Read(const char* format) const override
    {
        wxClipboardLocker lock;
        if (!lock || !wxTheClipboard->IsSupported(wxDataFormat(format)))
            return std::nullopt;
        wxCustomDataObject data{wxDataFormat(format)};
        if (!wxTheClipboard->GetData(data))
            return std::nullopt;
        // The bytes belong to the local data object, so they are copied into the vector before it
        // goes away.
        const auto* bytes = static_cast<const std::uint8_t*>(data.GetData());
        return std::vector<std::uint8_t>(bytes, bytes + data.GetSize());
    }

    bool Write(const char* format, const std::vector<std::uint8_t>& block) override
    {
        wxClipboardLocker lock;
        if (!lock)
            return false;
        // Allocated only once the clipboard is open, so the early return above has nothing to
        // free.
        auto* data = new wxCustomDataObject(wxDataFormat(format));
        data->SetData(block.size(), block.data());
        return wxTheClipboard->SetData(data);  // the clipboard owns the object from here
    }
};

} // namespace

IRecordClipboard& SystemRecordClipboard()
{
    // Created on the first call and kept until the program ends, so callers may hold the
    // reference.
    static CWxRecordClipboard clipboard;
    return clipboard;
}
