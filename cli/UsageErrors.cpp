/*
 * Builds the sentences that tell a user why a command line was turned down, looked up through
 * Translate under the padmill-cli context and returned as strings; nothing here prints or exits.
 * Texts with places such as %1 then go through WithArguments, which gets the option, value or
 * argument as typed. The two messages about an option's value also end in a phrase from
 * WhatOptionTakes, so both describe the accepted values alike.
 */
#include "UsageErrors.h"

#include <utility>

#include "Translate.h"
#include "content/DrawTeam.h"

namespace padmill {

namespace {

// What an option's value may be, as a phrase that follows "it takes"; option is one that takes a
// value.
std::string WhatOptionTakes(const std::string& option) {
    // Built anew on each call rather than kept static, so the phrases follow the language loaded
    // at that moment.
    const std::pair<const char*, std::string> kTakes[] = {
        {"--count", Translate("padmill-cli", "1から10までの数")},
        {"--size",
         Translate("padmill-cli", "数と、必要ならその後の単位（B、K、KB、M、MB、G、GB、KiB、MiB、GiB）")},
        {"--unit",
         Translate("padmill-cli", "byte、kbyte、mbyte、gbyte（B、KB、MB、GBとも書けます）のどれか")},
        {"--mode", Translate("padmill-cli", "text、binary、byte、noiseのどれか")},
        {"--newline", Translate("padmill-cli", "lf、cr、crlfのどれか")},
        {"--kilo", Translate("padmill-cli", "1024か1000")},
        {"--byte", Translate("padmill-cli", "1桁か2桁の16進数（00からFFまで）")},
        {"--chars", Translate("padmill-cli", "文字の集合（書き方は--helpにあります）")},
        {"--seed", Translate("padmill-cli", "0から4294967295までの整数")},
        {"--checksum", Translate("padmill-cli", "sha256、md5、sha1のどれか")},
        {"--io", Translate("padmill-cli", "auto、buffered、directのどれか")},
        {"--compressible", Translate("padmill-cli", "0から99までの整数")},
        {"--duplicate", Translate("padmill-cli", "0から99までの整数")},
        {"--block", Translate("padmill-cli",
                              "512から1048576までの2のべき乗のバイト数（K、KiB、M、MiBを付けても書けます）")},
    };
    // Names must match exactly, dashes included. Whatever finds no row falls through to the
    // --threads phrase, so a new option that takes a value needs its own row.
    for (const auto& [name, takes] : kTakes) {
        if (option == name) {
            return takes;
        }
    }
    // --threads
    return WithArguments(Translate("padmill-cli", "1から%1までの整数"),
                         {std::to_string(DrawTeam::kMostThreads)});
}

}  // namespace

std::string HelpHintText() {
    return Translate("padmill-cli", "使い方は「padmill-cli --help」で確かめられます。");
}

// The typed option is passed as an argument, so the text looked up stays the same constant
// whatever was typed.
std::string UnknownOptionText(const std::string& option) {
    return WithArguments(Translate("padmill-cli", "%1というオプションはありません。"), {option});
}

std::string ExtraArgumentText(const std::string& argument) {
    return WithArguments(
        Translate("padmill-cli", "余分な引数があります: %1（出力ファイルはPATH1つで指定します）"),
        {argument});
}

std::string MissingValueText(const std::string& option) {
    return WithArguments(Translate("padmill-cli", "%1には値が必要です。指定できるのは%2です。"),
                         {option, WhatOptionTakes(option)});
}

// The list order fixes the places: --kilo with 5 puts --kilo in %1, 5 in %2 and the phrase for
// 1024 or 1000 in %3.
std::string RefusedValueText(const std::string& option, const std::string& value) {
    return WithArguments(Translate("padmill-cli", "%1に「%2」は指定できません。指定できるのは%3です。"),
                         {option, value, WhatOptionTakes(option)});
}

std::string RepeatedOptionText(const std::string& option) {
    return WithArguments(Translate("padmill-cli", "%1が2回以上指定されています。1回だけ指定して下さい。"),
                         {option});
}

std::string FlagValueText(const std::string& option) {
    return WithArguments(Translate("padmill-cli", "%1は値を取りません。"), {option});
}

std::string UnreadableCommandLineText() {
    return Translate("padmill-cli", "コマンドラインを読み取れません。");
}

std::string NoiseOnlyText(const std::string& option) {
    return WithArguments(Translate("padmill-cli", "%1は--mode noiseのときだけ指定できます。"), {option});
}

std::string NoCharacterText() {
    return Translate("padmill-cli", "--charsの文字の集合に文字が1つもありません。1文字以上にして下さい。");
}

}  // namespace padmill
