#include "settings/Choices.h"

namespace padmill {

ContentMode ContentModeOfItem(int32_t item) {
    return item >= 0 && item <= 2 ? static_cast<ContentMode>(item) : ContentMode::Text;
}

SizeUnit SizeUnitOfItem(int32_t item) {
    return item >= 0 && item <= 2 ? static_cast<SizeUnit>(item) : SizeUnit::GByte;
}

NewlineStyle NewlineStyleOfItem(int32_t item) {
    return item == 0 ? NewlineStyle::Lf : item == 1 ? NewlineStyle::Cr : NewlineStyle::CrLf;
}

KiloSize KiloSizeOfItem(int32_t item) {
    return item == 0 ? KiloSize::Bytes1024 : KiloSize::Bytes1000;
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
    return kiloSize == KiloSize::Bytes1024 ? 0 : 1;
}

}  // namespace padmill
