// Regional date and time forms fixed by a test, and a scope that installs them with a time zone.
#pragma once

#include "model/TimeStamp.h"
#include "platform/RegionalFormats.h"

#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

class FixedFormats : public IRegionalFormats {
public:
    explicit FixedFormats(CRegionalFormats formats) : m_formats(std::move(formats)) {}
    CRegionalFormats Read() const override { return m_formats; }

private:
    CRegionalFormats m_formats;
};

// Day, month and four-digit year with "." between, and a 24-hour clock with leading zeros.
inline CRegionalFormats DayMonthYearFormats()
{
    CRegionalFormats f;
    f.nDateOrder = 1;
    f.b24Hour = true;
    f.bHourLeadingZero = true;
    f.strDateSeparator = ".";
    f.strShortDate = "dd.MM.yyyy";
    return f;
}

// Installs the forms and the time zone for its lifetime; restores the environment's afterwards.
class ScopedRegionalFormats {
public:
    ScopedRegionalFormats(const CRegionalFormats& formats, const char* timeZone)
    {
        if (const char* tz = std::getenv("TZ"))
            m_oldTz = tz;
        setenv("TZ", timeZone, 1);
        tzset();
        SetRegionalFormatSource(std::make_shared<FixedFormats>(formats));
    }
    ~ScopedRegionalFormats()
    {
        if (m_oldTz)
            setenv("TZ", m_oldTz->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        SetRegionalFormatSource(nullptr);
    }
    ScopedRegionalFormats(const ScopedRegionalFormats&) = delete;
    ScopedRegionalFormats& operator=(const ScopedRegionalFormats&) = delete;

private:
    std::optional<std::string> m_oldTz;
};
