#include "Velloxinfo.h"

namespace padmill {

// Every test is "at most": a size that exactly fills a block of the next larger kind is not
// written as that block (Byte 1024 is 1024 rest bytes, not one kilo block). The byte total is the
// same; the block structure decides the progress steps and where text content ends.
void VelloxCommonInfo::PlanSize(uint32_t size, int32_t unit) {
    const uint32_t k = KiloBytes();
    switch (unit) {
        case 0: {
            const uint32_t q = size / k;
            megaBlockCount = size <= k || q <= k ? 0 : q / k;
            kiloBlockCount = size <= k ? 0 : q <= k ? q : q % k;
            restByteCount = size <= k ? size : size % k;
            return;
        }
        case 1:
            megaBlockCount = size <= k ? 0 : size / k;
            kiloBlockCount = size <= k ? size : size % k;
            restByteCount = 0;
            return;
        case 2:
            megaBlockCount = size;
            kiloBlockCount = 0;
            restByteCount = 0;
            return;
        case 3:
            megaBlockCount = size * k;
            kiloBlockCount = 0;
            restByteCount = 0;
            return;
        default:
            return;
    }
}

}  // namespace padmill
