/*
 * Turns data type, area and quality codes into texts or register counts by table lookup or switch,
 * with a fallback for unknown codes.
 */
#include "model/DataTypes.h"

#include "model/StringTable.h"
#include "platform/TextUtil.h"

#include <array>

namespace {

// The position is the code, so the order must follow TagDataType.
constexpr std::array<const char*, 10> kDataTypeNames = {
    "None", "Boolean", "Word", "Short", "DWord", "Long", "Float", "Double", "String", "Time"};

// Indexed by area code, not by the leading digit: area 2 is "3X", area 3 is "4X".
constexpr std::array<const char*, 4> kAreaNames = {
    "0X(Coil Status)", "1X(Input Status)", "3X(Input Register)", "4X(Holding Register)"};

} // namespace

std::string DataTypeText(int dataType)
{
    if (dataType < 0 || dataType >= static_cast<int>(kDataTypeNames.size()))
        return {};
    return kDataTypeNames[static_cast<std::size_t>(dataType)];
}

int ParseDataTypeName(std::string_view text)
{
    // Starts at 1 because "None" gets the same 0 as unknown text.
    for (std::size_t i = 1; i < kDataTypeNames.size(); ++i)
        if (EqualsNoCase(text, kDataTypeNames[i]))
            return static_cast<int>(i);
    return DATATYPE_NONE;
}

int DataTypeRegisterCount(int dataType)
{
    switch (dataType) {
    case DATATYPE_DWORD:
    case DATATYPE_LONG:
    case DATATYPE_FLOAT:
        return 2;
    case DATATYPE_DOUBLE:
        return 4;
    case DATATYPE_STRING:
        // 128 registers of 16 bits hold 256 bytes.
        return 128;
    default:
        return 1;
    }
}

std::string ModbusAreaText(int area)
{
    if (area < 0 || area >= static_cast<int>(kAreaNames.size()))
        return {};
    return kAreaNames[static_cast<std::size_t>(area)];
}

std::string QualityText(unsigned quality)
{
    if (quality == 0)
        return LoadResString(IDS_BAD);
    if (quality == 14)
        return LoadResString(IDS_GOOD);
    return LoadResString(IDS_UNCERNTAIN);
}
