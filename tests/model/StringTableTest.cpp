#include "model/StringTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <string>

namespace {

// Every `IDS_NAME = number,` of the identifier header, read from the source tree: the enum
// itself cannot be listed from C++, and a name added without a text must fail here.
std::map<std::string, unsigned> NamedIdentifiers()
{
    const char* source = std::getenv("VELMORA_SOURCE_DIR");
    std::ifstream header(std::string(source ? source : ".") + "/model/StringIds.h");
    std::map<std::string, unsigned> named;
    const std::regex entry(R"(^\s*(IDS_\w+)\s*=\s*(\d+)\s*,)");
    std::smatch match;
    for (std::string line; std::getline(header, line);)
        if (std::regex_search(line, match, entry))
            named.emplace(match[1].str(), static_cast<unsigned>(std::stoul(match[2].str())));
    return named;
}

} // namespace

TEST(StringTable, EveryNamedIdentifierHasAnEnglishTextAndItsOwnNumber)
{
    const std::map<std::string, unsigned> named = NamedIdentifiers();
    ASSERT_GE(named.size(), 80u) << "model/StringIds.h not found or not read";
    std::map<unsigned, std::string> byNumber;
    for (const auto& [name, id] : named) {
        EXPECT_FALSE(LoadEnglishString(id).empty()) << name << " = " << id << " has no English text";
        const auto [it, fresh] = byNumber.emplace(id, name);
        EXPECT_TRUE(fresh) << name << " and " << it->second << " share " << id;
    }
    // The names in code are the header's: spot checks that the parse saw the right numbers.
    EXPECT_EQ(named.at("IDS_FAILED_TO_CALL_WEB_SERVICE"), static_cast<unsigned>(IDS_FAILED_TO_CALL_WEB_SERVICE));
    EXPECT_EQ(named.at("IDS_COM_ALREADY_OCCUPIED_BY"), static_cast<unsigned>(IDS_COM_ALREADY_OCCUPIED_BY));
}

TEST(StringTable, TheEnglishTableHoldsNoIdentifierTwice)
{
    std::vector<unsigned> ids = EnglishStringIds();
    ASSERT_FALSE(ids.empty());
    std::sort(ids.begin(), ids.end());
    const auto twice = std::adjacent_find(ids.begin(), ids.end());
    EXPECT_EQ(twice, ids.end()) << "identifier " << (twice == ids.end() ? 0u : *twice) << " appears twice";
}
