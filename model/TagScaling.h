// The linear scaling between a tag's raw and engineering ranges.
#pragma once

class CXmlDoc;

struct TagScaling {
    double MinEngRange = 0;
    double MaxEngRange = 1000;
    double MinRawRange = 0;
    double MaxRawRange = 10;

    // The four ranges of the current Conversion element; a missing or malformed one reads 0.
    void LoadXml(const CXmlDoc& xml);
    // Writes the four ranges to the current element, each in the shortest exact "%g" form.
    void SaveXml(CXmlDoc& xml) const;
};
