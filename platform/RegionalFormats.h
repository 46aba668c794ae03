// The user's regional date and time forms, from a replaceable source.
#pragma once

#include <memory>
#include <string>

// The raw regional settings, with the values that hold when the source knows nothing better.
struct CRegionalFormats {
    int nDateOrder = 0;               // 0 month-day-year, 1 day-month-year, 2 year-month-day
    bool b24Hour = false;             // false: twelve-hour clock
    bool bHourLeadingZero = false;    // false: a one-digit hour is padded with a space
    std::string strDateSeparator = "-";
    std::string strTimeSeparator = ":";
    std::string strShortDate = "M/d/yy"; // letters d, M and y give the field widths
    std::string strMorning = "am";
    std::string strAfternoon = "pm";
};

// A source of regional settings; tests implement it with fixed values.
class IRegionalFormats {
public:
    virtual ~IRegionalFormats() = default;
    // The current settings; a source that cannot read them returns the defaults.
    virtual CRegionalFormats Read() const = 0;
};

// Reads the settings from the C library's locale data (LC_TIME) of the named locale; an empty
// name takes the locale of the environment (LC_ALL, LC_TIME, LANG). A locale that cannot be
// loaded gives the "C" locale's forms.
class CLocaleRegionalFormats : public IRegionalFormats {
public:
    explicit CLocaleRegionalFormats(std::string localeName = {}) : m_strLocaleName(std::move(localeName)) {}
    CRegionalFormats Read() const override;

private:
    std::string m_strLocaleName;
};

// Derives the settings from strftime-style date and time formats and the AM/PM texts (the
// forms a locale gives as D_FMT, T_FMT, T_FMT_AMPM, AM_STR, PM_STR).
CRegionalFormats RegionalFormatsFromPatterns(const std::string& dateFormat, const std::string& timeFormat,
                                            const std::string& timeFormat12, const std::string& am,
                                            const std::string& pm);
