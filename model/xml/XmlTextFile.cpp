/*
 * Reads and writes text files in many encodings, keeping the text in memory as UTF-8 and logging
 * its steps to a result text. For reading, Open takes in the whole file, strips the byte-order
 * mark and settles the encoding; ReadText then drops zero units and converts the rest. For
 * writing, Open puts out the mark and WriteText adds converted text after it. Open must come
 * first, and its mode decides which of the two calls is accepted. DecodeText and EncodeText do the
 * same work on bytes in memory, and the two CXmlDoc functions wrap open, transfer and close for a
 * whole file.
 */
#include "model/xml/XmlTextFile.h"

#include "model/xml/XmlDoc.h"
#include "model/xml/XmlEncodings.h"

#include <cerrno>
#include <system_error>

namespace {

std::string Count(std::size_t n)
{
    return std::to_string(n);
}

struct CMark {
    std::string_view bytes;
    const char* encoding;
    int flag;
};
// MarkOfFlags takes the first match, so when several mark bits are set UTF-8 wins over UTF-16LE,
// and that over UTF-16BE.
constexpr CMark kMarks[] = {
    {"\xEF\xBB\xBF", "UTF-8", XDF_UTF8},
    {"\xFF\xFE", "UTF-16LE", XDF_UTF16LE},
    {"\xFE\xFF", "UTF-16BE", XDF_UTF16BE},
};

const CMark* MarkOfFlags(int flags)
{
    for (const CMark& m : kMarks)
        if (flags & m.flag)
            return &m;
    return nullptr;
}

// Width of the code units of a Unicode encoding form; 1 for byte encodings.
std::size_t UnitSize(const std::string& converter)
{
    if (converter.starts_with("UTF-16"))
        return 2;
    if (converter.starts_with("UTF-32"))
        return 4;
    return 1;
}

} // namespace

// Finds the mark or the encoding of the bytes; returns the length of the mark.
std::size_t CXmlTextFile::DetectEncoding(std::string_view bytes, int& flags, std::string& encoding,
                                         std::string& result)
{
    // Mark bits passed in are dropped first, so that afterwards they tell only what these bytes
    // begin with.
    flags &= ~XDF_BOM_MASK;
    encoding.clear();
    for (const CMark& m : kMarks) {
        if (bytes.starts_with(m.bytes)) {
            flags |= m.flag;
            encoding = m.encoding;
            AppendXmlResult(result, "bom", {{"length", Count(m.bytes.size())}, {"encoding", encoding}});
            return m.bytes.size();
        }
    }
    // Without a mark, a first "<" in wider units shows UTF-16 or UTF-32 that a byte-wise
    // reading would garble.
    using namespace std::string_view_literals;
    // The four-byte pattern must come before the two-byte one: "<\0\0\0" also starts with "<\0"
    // and would pass for UTF-16LE. The sv suffix keeps the zeros, which would end a plain C
    // string.
    if (bytes.starts_with("<\0\0\0"sv))
        encoding = "UTF-32LE";
    else if (bytes.starts_with("\0\0\0<"sv))
        encoding = "UTF-32BE";
    else if (bytes.starts_with("<\0"sv))
        encoding = "UTF-16LE";
    else if (bytes.starts_with("\0<"sv))
        encoding = "UTF-16BE";
    else {
        encoding = CXmlDoc::FindDeclaredEncoding(bytes.substr(0, 1024));
        // A declaration readable byte by byte cannot be in UTF-16 or UTF-32: the name is wrong.
        if (UnitSize(XmlEncodingConverter(encoding)) != 1)
            encoding.clear();
        // Without a usable declaration, text starting with "<" is taken as UTF-8. Other text
        // leaves the encoding empty, and DecodeBody then decides by testing the bytes.
        if (encoding.empty() && bytes.starts_with("<"))
            encoding = "UTF-8";
    }
    return 0;
}

bool CXmlTextFile::DecodeBody(std::string_view body, const std::string& encoding, std::string& text,
                              std::string& result)
{
    text.clear();
    std::string name = encoding;
    int codePage = XmlEncodingToCodePage(name);
    std::string converter = XmlEncodingConverter(name);
    std::size_t unit = UnitSize(converter);
    std::string kept;
    if (unit == 1) {
        // Bytes 0 are dropped.
        kept.reserve(body.size());
        for (std::size_t from = 0; from < body.size();) {
            const std::size_t zero = body.find('\0', from);
            const std::size_t end = zero == std::string_view::npos ? body.size() : zero;
            kept.append(body.data() + from, end - from);
            from = end + 1;
        }
    } else {
        // Only whole units are copied below, so a partial unit at the end is reported here and
        // left out.
        if (body.size() % unit != 0)
            AppendXmlResult(result, "odd_length", {{"length", Count(body.size())}});
        kept.reserve(body.size());
        for (std::size_t i = 0; i + unit <= body.size(); i += unit) {
            std::string_view u = body.substr(i, unit);
            // A unit goes only when all its bytes are zero; in UTF-16LE "A" is 41 00, and dropping
            // single zero bytes would destroy it.
            if (u.find_first_not_of('\0') != std::string_view::npos)
                kept.append(u);
        }
    }
    // The partial unit is not counted as a removed zero. With 7 bytes in units of 2 and one zero
    // unit, kept holds 4 bytes, not 6, and (7 - 4) / 2 reports 1, the odd byte vanishing in the
    // division.
    if (kept.size() != body.size() - body.size() % unit)
        AppendXmlResult(result, "nulls_removed", {{"count", Count((body.size() - kept.size()) / unit)}});
    if (unit != 1) {
        if (converter.ends_with("BE"))
            AppendXmlResult(result, "endian_swap", {});
        AppendXmlResult(result, "read", {{"count", Count(kept.size() / unit)}});
    } else {
        // With no encoding known, the bytes are tested: valid UTF-8, which includes plain ASCII,
        // is read as such, and anything else keeps the converter of the local code page chosen
        // above.
        if (name.empty()) {
            const bool utf8 = XmlIsValidUtf8(kept);
            AppendXmlResult(result, "utf8_detection", {{"encoding", utf8 ? "UTF-8" : ""}});
            if (utf8) {
                name = "UTF-8";
                converter = "UTF-8";
                codePage = 65001;
            }
        }
        (void)codePage;
    }
    if (converter.empty()) {
        AppendXmlResult(result, "unsupported_encoding", {{"encoding", name}});
        return false;
    }
    std::size_t lost = 0;
    if (!XmlDecodeToUtf8(kept, converter, text, lost)) {
        AppendXmlResult(result, "unsupported_encoding", {{"encoding", name}});
        text.clear();
        return false;
    }
    AppendXmlResult(result, "converted_to", {{"encoding", "UTF-8"}, {"count", Count(text.size())}});
    if (lost != 0)
        AppendXmlResult(result, "conversion_loss", {{"encoding", name}, {"count", Count(lost)}});
    return true;
}

bool CXmlTextFile::DecodeText(std::string_view bytes, std::string& text, int& flags, std::string& result)
{
    std::string encoding;
    const std::size_t mark = DetectEncoding(bytes, flags, encoding, result);
    return DecodeBody(bytes.substr(mark), encoding, text, result);
}

std::string CXmlTextFile::WriteEncoding(std::string_view text, int flags, std::string_view encoding)
{
    std::string name;
    // The mark comes before the given and the declared encoding, because the bytes that follow a
    // mark must be in the encoding it announces.
    if (const CMark* m = MarkOfFlags(flags))
        name = m->encoding;
    else if (!encoding.empty())
        name = encoding;
    else
        name = CXmlDoc::FindDeclaredEncoding(text.substr(0, 1024));
    if (name.empty())
        name = "UTF-8";
    return name;
}

bool CXmlTextFile::EncodeBody(std::string_view text, int flags, std::string_view encoding, std::string& bytes,
                              std::string& result)
{
    // Returns before the encoding is looked up, so writing empty text succeeds even when its
    // encoding is unsupported.
    if (text.empty()) {
        AppendXmlResult(result, "write", {{"length", "0"}});
        return true;
    }
    const std::string name = WriteEncoding(text, flags, encoding);
    const std::string converter = XmlEncodingConverter(name);
    std::size_t lost = 0;
    // Output is appended to bytes, so the length reported at the end is only what this call added.
    const std::size_t before = bytes.size();
    if (converter == "UTF-8") {
        bytes.append(text); // the text is the file's content as it stands
    } else {
        std::string converted;
        if (converter.empty() || !XmlEncodeFromUtf8(text, converter, converted, lost)) {
            AppendXmlResult(result, "unsupported_encoding", {{"encoding", name}});
            return false;
        }
        bytes += converted;
        if (converter.starts_with("UTF-") && converter.ends_with("BE"))
            AppendXmlResult(result, "endian_swap", {});
    }
    AppendXmlResult(result, "converted_from", {{"encoding", "UTF-8"}, {"to", name}});
    if (lost != 0)
        AppendXmlResult(result, "conversion_loss", {{"encoding", name}, {"count", Count(lost)}});
    AppendXmlResult(result, "write", {{"length", Count(bytes.size() - before)}});
    return true;
}

bool CXmlTextFile::EncodeText(std::string_view text, std::string& bytes, int flags, std::string& result,
                              std::string_view encoding)
{
    bytes.clear();
    std::string body;
    // The body is encoded before the mark is added, so a refused encoding leaves bytes empty and
    // not with a lone mark.
    if (!EncodeBody(text, flags, encoding, body, result))
        return false;
    if (const CMark* m = MarkOfFlags(flags)) {
        bytes.reserve(m->bytes.size() + body.size());
        bytes += m->bytes;
        AppendXmlResult(result, "bom", {{"length", Count(m->bytes.size())}, {"encoding", m->encoding}});
    }
    bytes += body;
    return true;
}

void CXmlTextFile::FileError(const char* what)
{
    // Saved first, because building the message and the entry may itself change errno.
    const int err = errno;
    AppendXmlResult(m_strResult, "file_error",
                    {{"msg", std::error_code(err, std::generic_category()).message()},
                     {"operation", what}, {"path", m_strPath}});
}

bool CXmlTextFile::Open(const std::string& path, int flags)
{
    // Closes a file still open from before. This comes ahead of the new path, so that a failing
    // close is reported under the old one.
    Close();
    m_strPath = path;
    m_nFlags = flags;
    m_strBytes.clear();
    // When several mode bits are set, reading wins over appending and appending over writing.
    const char* mode = (flags & XTF_READ) ? "rb" : (flags & XTF_APPEND) ? "ab" : (flags & XTF_WRITE) ? "wb" : nullptr;
    if (!mode) {
        errno = EINVAL;
        FileError("open");
        return false;
    }
    m_pFile = std::fopen(path.c_str(), mode);
    if (!m_pFile) {
        FileError("open");
        return false;
    }
    if (flags & XTF_READ) {
        std::string all;
        char buffer[1 << 16];
        std::size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, m_pFile)) > 0)
            all.append(buffer, got);
        if (std::ferror(m_pFile)) {
            FileError("read");
            return false;
        }
        // Replaces the mark bits of m_nFlags with those of the file; ReadTextFile hands them back
        // to its caller. The stored bytes begin after the mark.
        const std::size_t mark = DetectEncoding(all, m_nFlags, m_strEncoding, m_strResult);
        m_strBytes = all.substr(mark);
        return true;
    }
    long length = 0;
    // Where an append stream stands before its first write depends on the system, so it is moved
    // to the end to learn the length. A file that already has content gets no second mark in its
    // middle; in write mode the length stays 0 and the mark is written.
    if (flags & XTF_APPEND) {
        std::fseek(m_pFile, 0, SEEK_END);
        length = std::ftell(m_pFile);
    }
    const CMark* m = MarkOfFlags(flags);
    m_strEncoding = m ? m->encoding : "";
    if (m && length == 0) {
        if (std::fwrite(m->bytes.data(), 1, m->bytes.size(), m_pFile) != m->bytes.size()) {
            FileError("write");
            return false;
        }
        AppendXmlResult(m_strResult, "bom", {{"length", Count(m->bytes.size())}, {"encoding", m->encoding}});
    }
    return true;
}

bool CXmlTextFile::ReadText(std::string& text)
{
    text.clear();
    // Also refuses after a failed open or a close. Setting errno gives the entry a fitting
    // message, since no system call has failed here.
    if (!m_pFile || !(m_nFlags & XTF_READ)) {
        errno = EBADF;
        FileError("read");
        return false;
    }
    const bool ok = DecodeBody(m_strBytes, m_strEncoding, text, m_strResult);
    // The bytes are freed after one use, so a second call finds an empty body.
    m_strBytes.clear();
    return ok;
}

bool CXmlTextFile::WriteText(std::string_view text, std::string_view encoding)
{
    if (!m_pFile || !(m_nFlags & (XTF_WRITE | XTF_APPEND))) {
        errno = EBADF;
        FileError("write");
        return false;
    }
    std::string bytes;
    if (!EncodeBody(text, m_nFlags, encoding, bytes, m_strResult))
        return false;
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), m_pFile) != bytes.size()) {
        FileError("write");
        return false;
    }
    return true;
}

bool CXmlTextFile::Close()
{
    bool ok = true;
    if (m_pFile) {
        // Buffered output may reach the disk only now, so a full disk can show up first in this
        // result. The stream is gone even when fclose fails, hence the pointer is cleared in both
        // cases.
        if (std::fclose(m_pFile) != 0) {
            FileError("close");
            ok = false;
        }
        m_pFile = nullptr;
    }
    // Without the mode bits ReadText and WriteText refuse to work, while the mark bits stay
    // readable through GetFlags.
    m_nFlags &= ~XTF_MODE_MASK;
    return ok;
}

bool CXmlDoc::ReadTextFile(const std::string& path, std::string& result, std::string& text, int& flags)
{
    text.clear();
    CXmlTextFile file;
    bool ok = file.Open(path, (flags & ~CXmlTextFile::XTF_MODE_MASK) | CXmlTextFile::XTF_READ) && file.ReadText(text);
    // Close stands on the left so that it runs even when reading failed; the result text is
    // fetched afterwards to include a close error.
    ok = file.Close() && ok;
    result += file.GetResult();
    if (!ok)
        text.clear();
    flags = (flags & ~XDF_BOM_MASK) | (file.GetFlags() & XDF_BOM_MASK);
    return ok;
}

bool CXmlDoc::WriteTextFile(const std::string& path, std::string_view text, std::string& result, int& flags,
                            std::string_view encoding)
{
    // An unsupported encoding is refused before the file is created.
    const std::string name = CXmlTextFile::WriteEncoding(text, flags, encoding);
    // Opening for writing empties an existing file at once, so a late refusal would cost its
    // content. Empty text is let through because EncodeBody converts nothing for it.
    if (!text.empty() && XmlEncodingConverter(name).empty()) {
        AppendXmlResult(result, "unsupported_encoding", {{"encoding", name}});
        return false;
    }
    CXmlTextFile file;
    bool ok = file.Open(path, (flags & XDF_BOM_MASK) | CXmlTextFile::XTF_WRITE) && file.WriteText(text, encoding);
    ok = file.Close() && ok;
    result += file.GetResult();
    return ok;
}
