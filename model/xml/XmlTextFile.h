// The file layer of the XML document: reads a file of any usual encoding into the program's
// UTF-8 text and writes a text back in the encoding the file is to have, recording what it did
// as result entries. One object serves one read or one write.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

class CXmlTextFile {
public:
    // Mode bits; the byte-order-mark bits are the document's (XDF_UTF16LE, XDF_UTF8, XDF_UTF16BE).
    static constexpr int XTF_READ = 0x10;
    static constexpr int XTF_WRITE = 0x20;
    static constexpr int XTF_APPEND = 0x40;
    static constexpr int XTF_MODE_MASK = XTF_READ | XTF_WRITE | XTF_APPEND;

    CXmlTextFile() = default;
    CXmlTextFile(const CXmlTextFile&) = delete;
    CXmlTextFile& operator=(const CXmlTextFile&) = delete;
    ~CXmlTextFile() { Close(); }

    // Opens the file to read, write or append (one mode bit) with the byte-order-mark bits of
    // flags: reading takes the file's mark or encoding, writing writes the selected mark (appending
    // only into an empty file). False with "file_error" recorded when the file cannot be opened.
    bool Open(const std::string& path, int flags);
    // The rest of the file as UTF-8 text. False (text empty) on a read error or when the file's
    // encoding is known but unsupported ("unsupported_encoding").
    bool ReadText(std::string& text);
    // Writes the text in the file's encoding (mark, else the given byte encoding, else the declared
    // one, else UTF-8). False on a write error or an unsupported encoding; characters the encoding
    // cannot hold are written as its substitute and recorded as "conversion_loss".
    bool WriteText(std::string_view text, std::string_view encoding = {});
    // Closes the file; false with "file_error" when it cannot be closed. Keeps the mark bits.
    bool Close();

    int GetFlags() const { return m_nFlags; }
    const std::string& GetResult() const { return m_strResult; }
    // The file's encoding: "UTF-8", "UTF-16LE", "UTF-16BE", a declared name, or empty (local code page).
    const std::string& GetEncoding() const { return m_strEncoding; }

    // The same rules on bytes in memory. DecodeText: bytes of a whole file to text; flags come back
    // with the file's mark bit. EncodeText: text to the bytes of a whole file, mark included.
    // Both false (output empty) when the encoding is unsupported.
    static bool DecodeText(std::string_view bytes, std::string& text, int& flags, std::string& result);
    static bool EncodeText(std::string_view text, std::string& bytes, int flags, std::string& result,
                           std::string_view encoding = {});

    // The encoding a write uses: the mark's, else the one given, else the declared one, else "UTF-8".
    static std::string WriteEncoding(std::string_view text, int flags, std::string_view encoding = {});

private:
    static std::size_t DetectEncoding(std::string_view bytes, int& flags, std::string& encoding,
                                      std::string& result);
    static bool DecodeBody(std::string_view body, const std::string& encoding, std::string& text,
                           std::string& result);
    static bool EncodeBody(std::string_view text, int flags, std::string_view encoding, std::string& bytes,
                           std::string& result);
    void FileError(const char* what);

    std::FILE* m_pFile = nullptr;
    int m_nFlags = 0;
    std::string m_strPath;
    std::string m_strResult;
    std::string m_strEncoding;
    std::string m_strBytes; // what Open read, behind the mark
};
