#include "settings/Velloxinfo.h"

namespace padmill {

// Every test is "at most": a size that exactly fills a block of the next larger kind is not
// written as that block (Byte 1024 is 1024 rest bytes, not one kilo block). The byte total is the
// same; the block structure decides the progress steps and where text content ends.
std::optional<BlockPlan> PlanBlocks(uint32_t size, SizeUnit unit, KiloSize kiloSize) {
    const uint32_t k = BytesIn(kiloSize);
    switch (unit) {
        case SizeUnit::kByte: {
            const uint32_t q = size / k;
            return BlockPlan{size <= k || q <= k ? 0 : q / k,
                             size <= k ? 0
                             : q <= k  ? q
                                       : q % k,
                             size <= k ? size : size % k};
        }
        case SizeUnit::kKByte:
            return BlockPlan{size <= k ? 0 : size / k, size <= k ? size : size % k, 0};
        case SizeUnit::kMByte:
            return BlockPlan{size, 0, 0};
        case SizeUnit::kGByte:
            if (size > UINT32_MAX / k) {
                return std::nullopt;
            }
            return BlockPlan{size * k, 0, 0};
    }
    return std::nullopt;
}

uint64_t FileByteCount(const BlockPlan& plan, KiloSize kiloSize) {
    const uint64_t k = BytesIn(kiloSize);
    return plan.megaBlockCount * k * k + plan.kiloBlockCount * k + plan.restByteCount;
}

void VelloxCommonInfo::PlanSize(uint32_t size, SizeUnit unit) {
    if (const std::optional<BlockPlan> plan = PlanBlocks(size, unit, kiloSize)) {
        megaBlockCount = plan->megaBlockCount;
        kiloBlockCount = plan->kiloBlockCount;
        restByteCount = plan->restByteCount;
    }
}

}  // namespace padmill
