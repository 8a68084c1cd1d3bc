#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The choices a run is made of, as typed values. A front end turns the item index of a radio group
// (or an option's word) into one of these once, with the ItemOf functions below; core never sees
// the index.
namespace padmill {

// What fills the files of a run.
enum class ContentMode : int32_t { kText = 0, kBinary = 1, kByteFormat = 2, kNoise = 3 };

// When a content mode is drawn at random.
enum class RandomDraw : uint8_t { kNever, kWithRandomWrite, kAlways };

// What the front ends know of a content mode: the word padmill-cli takes for it, what its --help
// says of it after the word, and when its content is drawn at random.
struct ContentModeFacts {
    ContentMode mode;
    std::string_view word;
    std::string_view note;  // empty: --help gives the word alone
    RandomDraw draw;
};

// Every content mode, row i for mode i. The window's mode group shows the first kWindowModeCount;
// the others are padmill-cli's alone.
inline constexpr std::array kContentModes{
    ContentModeFacts{ContentMode::kText, "text", "", RandomDraw::kWithRandomWrite},
    ContentModeFacts{ContentMode::kBinary, "binary", "bytes counting 0 to 255", RandomDraw::kWithRandomWrite},
    ContentModeFacts{ContentMode::kByteFormat, "byte", "one byte repeated", RandomDraw::kNever},
    ContentModeFacts{ContentMode::kNoise, "noise", "random bytes that never repeat, for storage tests",
                     RandomDraw::kAlways},
};
inline constexpr int32_t kWindowModeCount = 3;

// The row of mode; a value past the last mode (only a cast makes one) gets text's, as it writes text.
const ContentModeFacts& FactsOf(ContentMode mode);

// Whether mode's content is drawn at random (and so needs its seed to be made again) under the random
// write setting randomWrite.
bool DrawsAtRandom(ContentMode mode, bool randomWrite);

// The unit of the size typed in the main window.
enum class SizeUnit : int32_t { kByte = 0, kKByte = 1, kMByte = 2, kGByte = 3 };

// How text writes the newline character (code 10) of the pool; the values are those stored.
enum class NewlineStyle : uint8_t { kLf = 0, kCr = 1, kCrLf = 2 };

// Bytes in one KByte; the values are the byte counts.
enum class KiloSize : int16_t { kBytes1024 = 1024, kBytes1000 = 1000 };

inline uint32_t BytesIn(KiloSize kiloSize) {
    return static_cast<uint32_t>(kiloSize);
}

// Item i of the mode group is mode i; an item past the group's last mode writes text.
ContentMode ContentModeOfItem(int32_t item);
// Item i of the unit group is unit i; an item outside the group counts as GByte.
SizeUnit SizeUnitOfItem(int32_t item);
// Item 0 is LF, 1 CR; any other item is CR+LF.
NewlineStyle NewlineStyleOfItem(int32_t item);
// Item 0 is 1024 bytes; any other item is 1000.
KiloSize KiloSizeOfItem(int32_t item);

// The item a radio group shows for a value.
int32_t ItemOf(ContentMode mode);
int32_t ItemOf(SizeUnit unit);
int32_t ItemOf(NewlineStyle style);
int32_t ItemOf(KiloSize kiloSize);

}  // namespace padmill
