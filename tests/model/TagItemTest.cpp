/*
 * Checks a tag's texts, register counts and live value, and the helpers that turn text into type
 * codes and numbers. Most tests run a table of inputs and expected results. Two use threads: one
 * writes a tag's value while another reads it, and one has several threads parse numbers at once.
 * The locale test changes a setting of the whole process and restores it before it goes on.
 */
#include "model/DataTypes.h"
#include "model/NumberText.h"
#include "model/TagItem.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <thread>
#include <vector>

TEST(TagItem, NewTagReadsAsDefaults)
{
    CTagItem tag;
    EXPECT_EQ(tag.GetDataTypeText(), "Boolean");
    EXPECT_EQ(tag.GetModbusTypeText(), "0X(Coil Status)");
    EXPECT_EQ(tag.GetModbusAddrText(), "0");
    EXPECT_EQ(tag.GetQualityText(), "Uncerntain");
    EXPECT_EQ(tag.GetQuality(), 9);
    EXPECT_EQ(tag.GetValue(), "");
    EXPECT_EQ(tag.GetTimestamp(), "");
    EXPECT_EQ(tag.Scaling.MinRawRange, 0);
    EXPECT_EQ(tag.Scaling.MaxRawRange, 10);
    EXPECT_EQ(tag.Scaling.MinEngRange, 0);
    EXPECT_EQ(tag.Scaling.MaxEngRange, 1000);
    EXPECT_FALSE(tag.IsRegistered());
    EXPECT_FALSE(tag.IsCounted());
}

TEST(TagItem, CodesOutsideTheTablesGiveNoText)
{
    CTagItem tag;
    // One past the last known code in both cases: data types run from 0 to 9 and areas from 0 to
    // 3. The texts become empty, while the register count falls back to 1.
    tag.DataType = 10;
    tag.ModbusType = 4;
    EXPECT_EQ(tag.GetDataTypeText(), "");
    EXPECT_EQ(tag.GetModbusTypeText(), "");
    EXPECT_EQ(tag.GetRegisterCount(), 1);
}

TEST(TagItem, RegisterCountsAndTextsByDataType)
{
    struct Case { int type; const char* text; int registers; };
    // None and Boolean still take a whole register. Four registers for a Double means that one
    // placed at address 5 reaches to 8.
    const Case cases[] = {{0, "None", 1},   {1, "Boolean", 1}, {2, "Word", 1},   {3, "Short", 1},
                          {4, "DWord", 2},  {5, "Long", 2},    {6, "Float", 2},  {7, "Double", 4},
                          {8, "String", 128}, {9, "Time", 1}};
    for (const Case& c : cases) {
        CTagItem tag;
        tag.DataType = c.type;
        EXPECT_EQ(tag.GetDataTypeText(), c.text);
        EXPECT_EQ(tag.GetRegisterCount(), c.registers) << c.text;
    }
}

TEST(TagItem, QualityTexts)
{
    EXPECT_EQ(QualityText(0), "Bad");
    EXPECT_EQ(QualityText(14), "Good");
    // 9 is the quality of a new tag. It and 1 give the same text, as neither is the code for bad
    // or good.
    EXPECT_EQ(QualityText(9), "Uncerntain");
    EXPECT_EQ(QualityText(1), "Uncerntain");
}

TEST(TagItem, ValueUpdatesCountAndGoingOfflineKeepsTheValue)
{
    CTagItem tag;
    tag.SetValue("12", 14, "26-01-02 03:04:05");
    tag.SetValue("13", 14, "26-01-02 03:04:06");
    EXPECT_EQ(tag.GetUpdateCount(), 2);
    EXPECT_EQ(tag.GetQualityText(), "Good");
    // Going online changes nothing by itself; the quality stays as the last SetValue left it.
    tag.SetOnline(true);
    EXPECT_EQ(tag.GetQuality(), 14);
    // Going offline puts the quality back to that of a new tag and clears the timestamp. The last
    // value stays readable and the update count does not move.
    tag.SetOnline(false);
    EXPECT_EQ(tag.GetValue(), "13");
    EXPECT_EQ(tag.GetQuality(), 9);
    EXPECT_EQ(tag.GetTimestamp(), "");
    EXPECT_EQ(tag.GetUpdateCount(), 2);
}

TEST(TagItem, LiveValueIsWrittenAndReadFromTwoThreads)
{
    CTagItem tag;
    std::thread writer([&tag] {
        for (int i = 0; i < 2000; ++i)
            tag.SetValue(std::to_string(i), 14, "t");
    });
    for (int i = 0; i < 2000; ++i) {
        // The reader may come before the first write and see an empty text. Any later value is a
        // whole number's text, so it must begin with a digit.
        const std::string v = tag.GetValue();
        EXPECT_TRUE(v.empty() || std::isdigit(static_cast<unsigned char>(v[0])));
    }
    writer.join();
    // Exact only after the join: 2000 calls counted, and the last one wrote 1999.
    EXPECT_EQ(tag.GetUpdateCount(), 2000);
    EXPECT_EQ(tag.GetValue(), "1999");
}

TEST(DataTypes, ParseDataTypeName)
{
    // An unknown name and an empty one give 0, the same code as "None", so the result alone does
    // not tell them apart.
    const std::pair<const char*, int> cases[] = {{"dword", 4}, {"Boolean", 1}, {"TIME", 9}, {"string", 8},
                                                 {"None", 0},  {"Integer", 0}, {"", 0}};
    for (auto [text, code] : cases)
        EXPECT_EQ(ParseDataTypeName(text), code) << text;
}

TEST(NumberText, WideToDoubleReadsLikeAtofInTheCLocale)
{
    // Reading stops at the first character that does not fit: "1e" has no exponent digits and
    // gives 1, "12,5" gives 12. Text without a number at the start gives 0, and so does a value
    // too small for a double.
    const std::pair<const char*, double> cases[] = {
        {"1.5e3x", 1500}, {"abc", 0},    {"", 0},      {"  -2.25", -2.25}, {"+7", 7},
        {".5", 0.5},      {"3.", 3},     {"1e", 1},    {"--1", 0},         {"\t\n42 rest", 42},
        {"1e-999", 0},    {"12,5", 12},
    };
    for (auto [text, value] : cases)
        EXPECT_DOUBLE_EQ(WideToDouble(text), value) << text;
    EXPECT_TRUE(std::isinf(WideToDouble("1e999")));
    EXPECT_LT(WideToDouble("-1e999"), 0);
}

TEST(NumberText, WideToDoubleIgnoresTheLocaleAndTheTailBeyond255Units)
{
    // A locale with a decimal comma must not change the reading (when the system has one).
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // A copy, because the setlocale calls below may overwrite the text that the pointer refers to.
    const std::string saved = previous ? previous : "C";
    // The second locale is tried only when the first is not installed; with neither, the check is
    // skipped.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "fr_FR.UTF-8")) {
        EXPECT_DOUBLE_EQ(WideToDouble("2.5"), 2.5);
    }
    std::setlocale(LC_NUMERIC, saved.c_str());

    // The 9 is character 256 and must be dropped; if it were read, the result would be about ten
    // times larger. 255 ones are near 1.1e254, still finite, so two infinities cannot make this
    // pass.
    const std::string digits = std::string(255, '1') + "9";
    EXPECT_DOUBLE_EQ(WideToDouble(digits), WideToDouble(std::string(255, '1')));
}

TEST(NumberText, IsDigitString)
{
    // The empty text counts as digits because it holds no other character. A sign, a blank or a
    // dot is enough to fail.
    const std::pair<const char*, bool> cases[] = {{"", true}, {"0123456789", true}, {"12a", false},
                                                  {"-1", false}, {" 1", false}, {"1.0", false}};
    for (auto [text, expected] : cases)
        EXPECT_EQ(IsDigitString(text), expected) << text;
}

TEST(NumberText, WideToDoubleIsSafeOnManyThreads)
{
    std::vector<std::thread> threads;
    std::vector<int> wrong(4, 0);
    // The loop variable is captured by value, since it changes while the threads run. Thread 3
    // reads "3.25e1" and expects 32.5, which a double holds exactly, so a plain comparison is
    // enough.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t, &wrong] {
            const std::string text = std::to_string(t) + ".25e1";
            for (int i = 0; i < 5000; ++i)
                if (WideToDouble(text) != t * 10 + 2.5)
                    ++wrong[static_cast<std::size_t>(t)];
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(wrong, std::vector<int>(4, 0));
}
