/*
 * Moves values between a shown queue and a scrolled-out stack, so that scrolling in undoes the
 * latest scrolling out and the order is kept.
 */
#include "ui/history/BarChartSeries.h"

bool CBarChartSeries::ScrollOut()
{
    if (m_shown.empty())
        return false;
    m_out.push_back(std::move(m_shown.front()));
    m_shown.pop_front();
    return true;
}

bool CBarChartSeries::ScrollIn()
{
    if (m_out.empty())
        return false;
    // With A out and B, C shown, this restores A, B, C.
    m_shown.push_front(std::move(m_out.back()));
    m_out.pop_back();
    return true;
}

std::string CBarChartSeries::Title(const std::string& unit) const
{
    std::string title = "单位：" + unit;
    if (!m_shown.empty())
        title += " 时段：" + m_shown.front().timestamp + "-" + m_shown.back().timestamp;
    return title;
}
