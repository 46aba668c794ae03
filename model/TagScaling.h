// The linear scaling between a tag's raw and engineering ranges.
#pragma once

struct TagScaling {
    double MinEngRange = 0;
    double MaxEngRange = 1000;
    double MinRawRange = 0;
    double MaxRawRange = 10;
};
