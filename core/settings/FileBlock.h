#pragma once

#include <cstdint>

namespace padmill {

// The bytes of a mega block of a 1024-byte KByte, the largest block a generator writes.
inline constexpr uint32_t kBufferSize = 1048576;

// One block of a file as a generator makes it: a mega block (kiloSize * kiloSize bytes), a kilo
// block (kiloSize bytes) or the rest of the file (restBytes).
struct FileBlock {
    enum class Kind { kMega, kKilo, kRest };
    Kind kind;
    uint32_t restBytes;

    static constexpr FileBlock Mega() { return {Kind::kMega, 0}; }
    static constexpr FileBlock Kilo() { return {Kind::kKilo, 0}; }
    static constexpr FileBlock Rest(uint32_t bytes) { return {Kind::kRest, bytes}; }

    // The bytes of the block where a kilo block is kiloBytes.
    constexpr uint32_t Bytes(uint32_t kiloBytes) const {
        if (kind == Kind::kRest) {
            return restBytes;
        }
        return kind == Kind::kMega ? kiloBytes * kiloBytes : kiloBytes;
    }
};

}  // namespace padmill
