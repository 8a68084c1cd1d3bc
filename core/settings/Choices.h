#pragma once

#include <cstdint>

// The choices a run is made of, as typed values. A front end turns the item index of a radio group
// (or an option's word) into one of these once, with the ItemOf functions below; core never sees
// the index.
namespace padmill {

// What fills the files of a run.
enum class ContentMode : int32_t { Text = 0, Binary = 1, ByteFormat = 2 };

// The unit of the size typed in the main window.
enum class SizeUnit : int32_t { Byte = 0, KByte = 1, MByte = 2, GByte = 3 };

// How text writes the newline character (code 10) of the pool; the values are those stored.
enum class NewlineStyle : uint8_t { Lf = 0, Cr = 1, CrLf = 2 };

// Bytes in one KByte; the values are the byte counts.
enum class KiloSize : int16_t { Bytes1024 = 1024, Bytes1000 = 1000 };

inline uint32_t BytesIn(KiloSize kiloSize) {
    return static_cast<uint32_t>(kiloSize);
}

// Item i of the mode group is mode i; an item outside the group writes text.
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
