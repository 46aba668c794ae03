// One clipboard record kind (VELMORA_FUZZ_CLIPBOARD_KIND: 0 driver, 1 network channel, 2 serial
// channel, 3 device, 4 group, 5 tag list) read from a block and settled into a small project.
#include "FuzzTree.h"

#include "model/ClipboardRecords.h"

#include <cstdint>
#include <span>

#ifndef VELMORA_FUZZ_CLIPBOARD_KIND
#error "VELMORA_FUZZ_CLIPBOARD_KIND names the record kind"
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CFuzzTree tree;
    const CPasteContext context{tree.table, &tree.drivers, 2};
    const std::span<const std::uint8_t> block(data, size);
    switch (VELMORA_FUZZ_CLIPBOARD_KIND) {
    case 0:
        (void)ReadDriverBlock(block, context);
        break;
    case 1:
        (void)ReadChannelBlock(block, false, *tree.driver, context);
        break;
    case 2:
        (void)ReadChannelBlock(block, true, *tree.driver, context);
        break;
    case 3:
        (void)ReadDeviceBlock(block, *tree.channel, context);
        break;
    case 4:
        (void)ReadGroupBlock(block, *tree.device, context);
        break;
    default:
        (void)ReadTagsBlock(block, *tree.group, context);
        break;
    }
    return 0;
}
