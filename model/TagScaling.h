// The linear scaling between a tag's raw and engineering ranges.
// The project-file records are defined in RecordXml.cpp, the clipboard records in
// ClipboardRecords.cpp.
#pragma once

class CByteReader;
class CByteWriter;
class CXmlDoc;
class CXmlWriter;

struct CTagScaling {
    double MinEngRange = 0;
    double MaxEngRange = 1000;
    double MinRawRange = 0;
    double MaxRawRange = 10;

    // Clipboard form: MinRawRange, MaxRawRange, MinEngRange, MaxEngRange. Read is false, with
    // nothing changed, when fewer than 32 bytes remain.
    void Write(CByteWriter& out) const;
    bool Read(CByteReader& in);

    // The four ranges of the current Conversion element; a missing or malformed one reads 0.
    void LoadXml(const CXmlDoc& xml);
    // Writes the four ranges as attributes of the element just opened, each in the "%g" form.
    void SaveXml(CXmlWriter& out) const;
};
