/*
 * Turns strftime-style patterns into the date order, separators, hour form and AM/PM texts of a
 * regional settings record. Reading a locale loads its LC_TIME data and passes the pattern strings
 * to the pattern function, which starts from a record of defaults and lets two scanners overwrite
 * what they recognise. A scanner that finds nothing usable leaves the record as it was, so those
 * defaults stay.
 */
#include "platform/RegionalFormats.h"

#include <langinfo.h>
#include <locale.h>

#include <string_view>

namespace {

// The fields of a date pattern in their order, with the first separator found between them.
void ScanDateFormat(std::string_view format, CRegionalFormats& out)
{
    std::string order;     // 'd', 'm', 'y' as they appear
    std::string pattern;   // the short date pattern in d/M/y letters
    std::string separator;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%' || i + 1 >= format.size()) {
            // Literal text counts only between the first and the third field: "%d.%m.%Y" gives the
            // order "dmy", the pattern "dd.MM.yyyy" and the separator ".", while text before the
            // first or after the third field is dropped.
            if (!order.empty() && order.size() < 3) {
                if (separator.empty())
                    separator = std::string(1, format[i]);
                pattern += format[i];
            }
            continue;
        }
        char c = format[++i];
        // Flags and the E and O modifiers are skipped, so "%Ey" is read as "%y".
        while ((c == 'E' || c == 'O' || c == '-' || c == '_' || c == '0' || c == '^' || c == '#') && i + 1 < format.size())
            c = format[++i];
        switch (c) {
        // A composite form stands for a whole date, so its expansion is scanned afresh and the
        // fields gathered so far are dropped.
        case 'D': ScanDateFormat("%m/%d/%y", out); return;
        case 'F': ScanDateFormat("%Y-%m-%d", out); return;
        case 'd': order += 'd'; pattern += "dd"; break;
        case 'e': order += 'd'; pattern += "d"; break;
        case 'm': order += 'm'; pattern += "MM"; break;
        case 'y': order += 'y'; pattern += "yy"; break;
        case 'Y': order += 'y'; pattern += "yyyy"; break;
        default: break;
        }
    }
    if (order == "mdy")
        out.nDateOrder = 0;
    else if (order == "dmy")
        out.nDateOrder = 1;
    else if (order == "ymd")
        out.nDateOrder = 2;
    else
        return;
    out.strShortDate = pattern;
    if (!separator.empty())
        out.strDateSeparator = separator;
}

// Hour kind and time separator of a time pattern; false when it names no hour.
bool ScanTimeFormat(std::string_view format, CRegionalFormats& out)
{
    for (std::size_t i = 0; i + 1 < format.size(); ++i) {
        if (format[i] != '%')
            continue;
        // Stepping past the character after '%' keeps "%%H" from being taken for an hour.
        const char c = format[++i];
        if (c == 'T' || c == 'R')
            return ScanTimeFormat("%H:%M:%S", out);
        if (c == 'r')
            return ScanTimeFormat("%I:%M:%S %p", out);
        if (c == 'H' || c == 'k' || c == 'I' || c == 'l') {
            // "%H.%M.%S" gives a 24-hour clock, a leading zero and the separator "."; when another
            // field follows the hour directly, the separator stays as it was.
            out.b24Hour = c == 'H' || c == 'k';
            out.bHourLeadingZero = c == 'H' || c == 'I';
            if (i + 1 < format.size() && format[i + 1] != '%')
                out.strTimeSeparator = std::string(1, format[i + 1]);
            return true;
        }
    }
    return false;
}

} // namespace

CRegionalFormats RegionalFormatsFromPatterns(const std::string& dateFormat, const std::string& timeFormat,
                                            const std::string& timeFormat12, const std::string& am,
                                            const std::string& pm)
{
    CRegionalFormats out;
    ScanDateFormat(dateFormat, out);
    // The twelve-hour pattern is only a fallback for a main pattern that names no hour.
    if (!ScanTimeFormat(timeFormat, out))
        ScanTimeFormat(timeFormat12, out);
    if (!am.empty())
        out.strMorning = am;
    if (!pm.empty())
        out.strAfternoon = pm;
    return out;
}

CRegionalFormats CLocaleRegionalFormats::Read() const
{
    locale_t locale = newlocale(LC_TIME_MASK, m_strLocaleName.c_str(), static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr))
        locale = newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr))
        return CRegionalFormats();
    // nl_langinfo_l returns pointers into the locale's data, so the texts must be copied into the
    // result before freelocale.
    CRegionalFormats out = RegionalFormatsFromPatterns(nl_langinfo_l(D_FMT, locale), nl_langinfo_l(T_FMT, locale),
                                                      nl_langinfo_l(T_FMT_AMPM, locale),
                                                      nl_langinfo_l(AM_STR, locale), nl_langinfo_l(PM_STR, locale));
    freelocale(locale);
    return out;
}
