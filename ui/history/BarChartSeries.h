// The series of the bar chart dialog: the values shown, in order, and those scrolled out at the
// left (a stack), with the chart's title.
#pragma once

#include <deque>
#include <string>
#include <vector>

struct CChartValue {
    std::string value, timestamp;
};

class CBarChartSeries {
public:
    void Add(CChartValue value) { m_shown.push_back(std::move(value)); }
    // Previous: the first shown value is scrolled out; false when none is shown.
    bool ScrollOut();
    // Next: the last value scrolled out comes back to the front; false when none is out.
    bool ScrollIn();
    const std::deque<CChartValue>& Shown() const { return m_shown; }
    const std::vector<CChartValue>& ScrolledOut() const { return m_out; }
    // "单位：<unit>", followed by " 时段：<first>-<last>" when there are values.
    std::string Title(const std::string& unit) const;

private:
    std::deque<CChartValue> m_shown;
    std::vector<CChartValue> m_out;
};
