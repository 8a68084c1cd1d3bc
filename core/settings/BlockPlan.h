#pragma once

#include <cstdint>
#include <optional>

#include "settings/Choices.h"

namespace padmill {

struct BlockPlan {
    uint32_t megaBlockCount;
    uint32_t kiloBlockCount;
    uint32_t restByteCount;

    bool operator==(const BlockPlan&) const = default;
};

// The plan of one file of size in unit: mega blocks of kiloSize * kiloSize bytes, kilo blocks of
// kiloSize bytes and rest bytes. nullopt for a value outside the four units (only a cast makes one)
// and for more mega blocks than a count holds.
std::optional<BlockPlan> PlanBlocks(uint32_t size, SizeUnit unit, KiloSize kiloSize);

// Every byte one file of the plan holds.
uint64_t FileByteCount(const BlockPlan& plan, KiloSize kiloSize);

}  // namespace padmill
