/*
 * Looks up the facts row of a content mode and converts radio item indexes to typed choices and
 * back. An index out of range becomes one fixed choice, so no conversion can fail. ItemOf casts
 * the value straight to its index, except for KiloSize, whose values are byte counts.
 */
#include "settings/Choices.h"

namespace padmill {

// FactsOf and ContentModeOfItem find mode i in row i.
static_assert([] {
    for (size_t i = 0; i < kContentModes.size(); ++i) {
        if (static_cast<size_t>(kContentModes[i].mode) != i) {
            return false;
        }
    }
    return true;
}());

const ContentModeFacts& FactsOf(ContentMode mode) {
    const auto row = static_cast<size_t>(mode);
    // A negative mode turns into a huge unsigned row, so this one comparison guards both ends of
    // the table.
    return kContentModes[row < kContentModes.size() ? row : 0];
}

bool DrawsAtRandom(ContentMode mode, bool randomWrite) {
    const RandomDraw draw = FactsOf(mode).draw;
    return draw == RandomDraw::kAlways || (draw == RandomDraw::kWithRandomWrite && randomWrite);
}

ContentMode ContentModeOfItem(int32_t item) {
    // Item 3 gives kText, although kNoise is 3: no item selects noise.
    return item >= 0 && item < kWindowModeCount ? static_cast<ContentMode>(item) : ContentMode::kText;
}

SizeUnit SizeUnitOfItem(int32_t item) {
    return item >= 0 && item <= 2 ? static_cast<SizeUnit>(item) : SizeUnit::kGByte;
}

NewlineStyle NewlineStyleOfItem(int32_t item) {
    return item == 0 ? NewlineStyle::kLf : item == 1 ? NewlineStyle::kCr : NewlineStyle::kCrLf;
}

KiloSize KiloSizeOfItem(int32_t item) {
    return item == 0 ? KiloSize::kBytes1024 : KiloSize::kBytes1000;
}

int32_t ItemOf(ContentMode mode) {
    return static_cast<int32_t>(mode);
}

int32_t ItemOf(SizeUnit unit) {
    return static_cast<int32_t>(unit);
}

int32_t ItemOf(NewlineStyle style) {
    return static_cast<int32_t>(style);
}

int32_t ItemOf(KiloSize kiloSize) {
    return kiloSize == KiloSize::kBytes1024 ? 0 : 1;
}

}  // namespace padmill
