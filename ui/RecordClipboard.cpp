/*
 * Moves record blocks to and from the system clipboard and translates between format names and
 * bits through one table. Each access opens the clipboard for its own duration only and reports
 * failure through its return value.
 */
#include "ui/RecordClipboard.h"

#include "model/ClipboardRecords.h"
#include "ui/CommandEnabling.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/log.h>

#include <cstring>
#include <string_view>

namespace {

struct FormatName {
    unsigned bit;
    const char* name;
};
constexpr FormatName kFormats[] = {
    {CLIP_DRIVER, kClipboardFormatDriver}, {CLIP_NETWORK, kClipboardFormatNetWork},
    {CLIP_SERIALPORT, kClipboardFormatSerialPort}, {CLIP_DEVICE, kClipboardFormatDevice},
    {CLIP_GROUP, kClipboardFormatGroup}, {CLIP_ITEM, kClipboardFormatItem},
};

} // namespace

unsigned ClipboardFormatBitOf(const std::string& format)
{
    // Compares the characters, case included, not the pointers.
    for (const auto& f : kFormats)
        if (format == f.name)
            return f.bit;
    return 0;
}

bool CWxRecordClipboard::Put(const std::string& format, std::span<const std::uint8_t> block)
{
    // Silences wxWidgets' own error messages. Declared before the locker, it covers both the
    // opening and the closing, as locals are destroyed in reverse order.
    wxLogNull quiet;
    wxClipboardLocker locker;
    if (!locker)
        return false;
    // On the heap because the clipboard takes it over; it must not be deleted here. SetData copies
    // the block, so the caller's span need not outlive the call.
    auto* data = new wxCustomDataObject(wxDataFormat(wxString::FromUTF8(format)));
    data->SetData(block.size(), block.data());
    // The clipboard owns the object from here, whether it takes it or not.
    return wxTheClipboard->SetData(data);
}

std::optional<std::vector<std::uint8_t>> CWxRecordClipboard::Get(const std::string& format)
{
    wxLogNull quiet;
    wxClipboardLocker locker;
    if (!locker)
        return std::nullopt;
    const wxDataFormat dataFormat(wxString::FromUTF8(format));
    if (!wxTheClipboard->IsSupported(dataFormat))
        return std::nullopt;
    wxCustomDataObject data(dataFormat);
    if (!wxTheClipboard->GetData(data))
        return std::nullopt;
    const auto* bytes = static_cast<const std::uint8_t*>(data.GetData());
    // The copy is needed because data dies with this call; an empty block gives an empty vector,
    // not nullopt.
    return std::vector<std::uint8_t>(bytes, bytes + data.GetSize());
}

unsigned CWxRecordClipboard::Formats()
{
    wxLogNull quiet;
    wxClipboardLocker locker;
    if (!locker)
        return 0;
    unsigned formats = 0;
    for (const auto& f : kFormats)
        if (wxTheClipboard->IsSupported(wxDataFormat(f.name)))
            formats |= f.bit;
    return formats;
}
