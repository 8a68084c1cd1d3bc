/*
 * Checks the round trip between the function dialog's settings and the VelloxCommonInfo record.
 * LoadFunctionSettings gives a copy to edit, and StoreFunctionSettings either returns a refusal
 * and leaves the record as it was, or returns nullopt and writes the values. Tests therefore load,
 * change a few fields, store, and then read the record through its getters or a second load.
 * Enabled characters reach the generated text only after RebuildCharPool.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "settings/FunctionSettings.h"
#include "settings/Velloxinfo.h"

namespace padmill {
namespace {

// Clears only the character boxes and keeps the other loaded values, so the result is refused
// until a test switches at least one box on.
FunctionSettings AllOff(const VelloxCommonInfo& info) {
    FunctionSettings settings = LoadFunctionSettings(info);
    settings.charEnabled.fill(false);
    return settings;
}

TEST(FunctionSettingsTest, ShowsTheDefaultsAtStart) {
    const VelloxCommonInfo info;
    const FunctionSettings shown = LoadFunctionSettings(info);
    for (bool enabled : shown.charEnabled) {
        EXPECT_TRUE(enabled);
    }
    EXPECT_EQ(shown.newlineType, NewlineStyle::kLf);
    EXPECT_EQ(shown.kiloSize, KiloSize::kBytes1024);
    EXPECT_FALSE(shown.randomWrite);
    EXPECT_EQ(shown.byteFormatText, "00");
}

struct RefusalCase {
    const char* name;
    // Whether one box is switched on; a single enabled character is enough to pass the character
    // check.
    bool anyCharacter;
    std::string byteFormatText;
    SettingsRefusal refusal;
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.name;
}

class FunctionSettingsRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// The character check comes first; a refused OK stores nothing at all.
TEST_P(FunctionSettingsRefusalTest, RefusesForTheFirstFailingCheckAndStoresNothing) {
    const RefusalCase& c = GetParam();
    VelloxCommonInfo info;
    FunctionSettings settings = AllOff(info);
    settings.charEnabled[35] = c.anyCharacter;
    // These values all differ from the defaults of a new record, so a store that wrote some fields
    // before refusing would show up in the checks below.
    settings.newlineType = NewlineStyle::kCrLf;
    settings.kiloSize = KiloSize::kBytes1000;
    settings.randomWrite = true;
    settings.byteFormatText = c.byteFormatText;

    EXPECT_EQ(StoreFunctionSettings(info, settings), c.refusal);

    const FunctionSettings stored = LoadFunctionSettings(info);
    for (bool enabled : stored.charEnabled) {
        EXPECT_TRUE(enabled);
    }
    EXPECT_EQ(info.GetNewlineType(), NewlineStyle::kLf);
    EXPECT_EQ(info.GetKiloSize(), KiloSize::kBytes1024);
    EXPECT_FALSE(info.GetRandomWrite());
    EXPECT_EQ(info.GetByteFormatCode(), 0);
}

// The second case fails both checks and so pins their order. " 7" is refused although number
// parsers such as strtol skip leading blanks. The names become part of the test names, so they
// must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Inputs, FunctionSettingsRefusalTest,
    ::testing::Values(RefusalCase{"NoCharacter", false, "7F", SettingsRefusal::kNoCharacter},
                      RefusalCase{"NoCharacterBeforeBadCode", false, "G1", SettingsRefusal::kNoCharacter},
                      RefusalCase{"EmptyCode", true, "", SettingsRefusal::kBadByteCode},
                      RefusalCase{"SpaceCode", true, " ", SettingsRefusal::kBadByteCode},
                      RefusalCase{"SpaceBeforeDigit", true, " 7", SettingsRefusal::kBadByteCode},
                      RefusalCase{"NotHex", true, "G1", SettingsRefusal::kBadByteCode}),
    [](const auto& info) { return info.param.name; });

// One or two hex digits in either case are accepted. A single digit is the low one: "a" is stored
// as 0x0A and shown again as "0A", not as it was typed.
struct ByteCodeCase {
    std::string typed;
    uint8_t stored;
    std::string shown;
};

void PrintTo(const ByteCodeCase& c, std::ostream* out) {
    *out << '"' << c.typed << '"';
}

class ByteCodeStoreTest : public ::testing::TestWithParam<ByteCodeCase> {};

TEST_P(ByteCodeStoreTest, StoresTheCodeAndShowsItAsTwoUpperCaseDigits) {
    VelloxCommonInfo info;
    FunctionSettings settings = LoadFunctionSettings(info);
    settings.byteFormatText = GetParam().typed;
    EXPECT_EQ(StoreFunctionSettings(info, settings), std::nullopt);
    EXPECT_EQ(info.GetByteFormatCode(), GetParam().stored);
    EXPECT_EQ(LoadFunctionSettings(info).byteFormatText, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Codes, ByteCodeStoreTest,
                         ::testing::Values(ByteCodeCase{"7", 0x07, "07"}, ByteCodeCase{"fe", 0xFE, "FE"},
                                           ByteCodeCase{"a", 0x0A, "0A"}, ByteCodeCase{"FF", 0xFF, "FF"},
                                           ByteCodeCase{"00", 0x00, "00"}));

// The first three fields are what the dialog holds, the last three what the record must hold
// afterwards.
struct ItemCase {
    int32_t newlineItem;
    int32_t kiloItem;
    bool randomWrite;
    NewlineStyle newlineType;
    KiloSize kiloSize;
    bool randomFlag;
};

void PrintTo(const ItemCase& c, std::ostream* out) {
    *out << "items " << c.newlineItem << ", " << c.kiloItem << ", random " << c.randomWrite;
}

class ItemStoreTest : public ::testing::TestWithParam<ItemCase> {};

// The dialog's items reach the record through the one conversion of each choice.
TEST_P(ItemStoreTest, MapsTheItemsToTheStoredValues) {
    const ItemCase& c = GetParam();
    VelloxCommonInfo info;
    FunctionSettings settings = LoadFunctionSettings(info);
    settings.newlineType = NewlineStyleOfItem(c.newlineItem);
    settings.kiloSize = KiloSizeOfItem(c.kiloItem);
    settings.randomWrite = c.randomWrite;
    EXPECT_EQ(StoreFunctionSettings(info, settings), std::nullopt);
    EXPECT_EQ(info.GetNewlineType(), c.newlineType);
    EXPECT_EQ(info.GetKiloSize(), c.kiloSize);
    EXPECT_EQ(info.GetRandomWrite(), c.randomFlag);
    const FunctionSettings shown = LoadFunctionSettings(info);
    // Compared with the item of the expected style, not with newlineItem: an item of -1 is stored
    // as CR LF and comes back as that style's own item. In the same way kilo item 5 is stored as
    // 1000 and shown as item 1.
    EXPECT_EQ(ItemOf(shown.newlineType), ItemOf(c.newlineType));
    EXPECT_EQ(ItemOf(shown.kiloSize), c.kiloSize == KiloSize::kBytes1024 ? 0 : 1);
    EXPECT_EQ(shown.randomWrite, c.randomWrite);
}

// The last case has items outside both lists: a newline item of -1 falls to CR LF and a kilo item
// of 5 to 1000 bytes, so no selection leaves a value undefined.
INSTANTIATE_TEST_SUITE_P(
    Items, ItemStoreTest,
    ::testing::Values(ItemCase{0, 0, false, NewlineStyle::kLf, KiloSize::kBytes1024, false},
                      ItemCase{1, 1, true, NewlineStyle::kCr, KiloSize::kBytes1000, true},
                      ItemCase{2, 0, true, NewlineStyle::kCrLf, KiloSize::kBytes1024, true},
                      ItemCase{-1, 5, false, NewlineStyle::kCrLf, KiloSize::kBytes1000, false}));

TEST(FunctionSettingsTest, EachBoxEnablesItsOwnCharacterAndThePoolWaitsForTheNextStart) {
    VelloxCommonInfo info;
    FunctionSettings settings = AllOff(info);
    settings.charEnabled[19] = true;  // the digit 1
    EXPECT_EQ(StoreFunctionSettings(info, settings), std::nullopt);

    // Going through the whole table catches a box that is stored under a neighbouring index as
    // well as one that is not stored.
    for (int i = 0; i < kCharTableSize; ++i) {
        EXPECT_EQ(info.GetCharTable()[i].enabled, i == 19 ? 1 : 0) << "index " << i;
    }
    EXPECT_EQ(info.GetCharTable()[19].code, '1');
    // Storing changes the table's flags but not the pool, which still counts all 97 characters. A
    // running fill would otherwise see its pool change under it; the rebuild brings the count down
    // to 1, and the text then starts with the one enabled character.
    EXPECT_EQ(info.GetCharCount(), 97);
    info.RebuildCharPool();
    EXPECT_EQ(info.GetCharCount(), 1);
    uint8_t text = 0;
    info.FillSequentialText(&text, FileBlock::Rest(1), false);
    EXPECT_EQ(text, '1');
}

TEST(FunctionSettingsTest, NewlineAloneIsAccepted) {
    VelloxCommonInfo info;
    FunctionSettings settings = AllOff(info);
    // Index 1 is the newline, right after the tab. It counts as a character for the check, so
    // settings whose text would consist of line ends alone are stored.
    settings.charEnabled[1] = true;
    EXPECT_EQ(StoreFunctionSettings(info, settings), std::nullopt);
    EXPECT_EQ(LoadFunctionSettings(info).charEnabled, settings.charEnabled);
}

}  // namespace
}  // namespace padmill
