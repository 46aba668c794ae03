// The codes of a tag's data type, Modbus area and quality, with their texts and sizes.
#pragma once

#include <string>
#include <string_view>

enum TagDataType : int {
    DATATYPE_NONE = 0,
    DATATYPE_BOOLEAN = 1,
    DATATYPE_WORD = 2,
    DATATYPE_SHORT = 3,
    DATATYPE_DWORD = 4,
    DATATYPE_LONG = 5,
    DATATYPE_FLOAT = 6,
    DATATYPE_DOUBLE = 7,
    DATATYPE_STRING = 8,
    DATATYPE_TIME = 9,
};

// The text of a data type code ("None" .. "Time"); empty text for any other code.
std::string DataTypeText(int dataType);

// The data type code whose text equals the given one without regard to case ("Boolean" 1 to
// "Time" 9); every other text, "None" included, gives 0.
int ParseDataTypeName(std::string_view text);

// Modbus registers that a tag of the data type takes: DWord, Long, Float 2; Double 4;
// String 128; every other code 1.
int DataTypeRegisterCount(int dataType);

// The text of a Modbus area code ("0X(Coil Status)" .. "4X(Holding Register)"); empty text for
// any other code.
std::string ModbusAreaText(int area);

// The text of a quality: 0 "Bad", 14 "Good", every other value "Uncerntain".
std::string QualityText(unsigned quality);

// The quality of a tag that has no live value.
inline constexpr unsigned kQualityOffline = 9;
