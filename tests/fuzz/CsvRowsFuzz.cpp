// CSV rows: a tag list file imported into a group.
#include "FuzzTree.h"

#include "model/TagRows.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CFuzzTree tree;
    (void)tree.group->ImportCsv(std::string_view(reinterpret_cast<const char*>(data), size), tree.table);
    return 0;
}
