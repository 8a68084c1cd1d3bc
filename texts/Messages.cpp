/*
 * Turns the core's outcomes, refusals and figures into the sentences shown to the user. Texts are
 * looked up with Translate at the moment of the call, so LoadUserLanguage has to come first;
 * WithArguments then fills their %1 and %2 by number, which lets a translation change their order.
 * Byte counts pass through InBinaryUnits and ShortNumber, speeds through InBinaryUnits alone, and
 * the longer messages are put together from such pieces.
 */
#include "Messages.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <utility>

#include "Translate.h"

namespace padmill {

namespace {

// "10485760" -> "10,485,760"
std::string WithThousands(uint64_t count) {
    std::string digits = std::to_string(count);
    // Works from the right, so a comma put in never shifts the places still to come: 1234567 gets
    // one at 4, then at 1. With three digits or fewer left it stops, so 512 stays bare and no
    // number starts with a comma.
    for (size_t at = digits.size(); at > 3; at -= 3) {
        digits.insert(at - 3, 1, ',');
    }
    return digits;
}

// Three figures at most, without trailing zeros: "10", "1.97", "512".
std::string ShortNumber(double value) {
    char text[32];
    // The number of decimals is chosen before rounding: 9.999 still takes two, prints as "10.00"
    // and is trimmed to "10" below.
    std::snprintf(text, sizeof text, value < 10 ? "%.2f" : value < 100 ? "%.1f" : "%.0f", value);
    std::string number = text;
    // Only a number with a point may lose its zeros; otherwise "100" would shrink to "1". "1.50"
    // becomes "1.5", and "10.00" becomes "10." and then loses the point too.
    if (number.find('.') != std::string::npos) {
        number.erase(number.find_last_not_of('0') + 1);
        if (number.back() == '.') {
            number.pop_back();
        }
    }
    return number;
}

// value in the largest of the binary units it reaches, the unit at index 0 counting one.
struct Scaled {
    double value;
    const char* unit;
};

Scaled InBinaryUnits(double value, const std::array<const char*, 5>& units) {
    size_t unit = 0;
    // The second condition stops at the last unit, so larger values just grow there: 2048 TiB
    // stays 2048 TiB. 10485760 is divided twice and gives 10 at index 2.
    while (value >= 1024.0 && unit + 1 < units.size()) {
        value /= 1024.0;
        ++unit;
    }
    return {value, units[unit]};
}

// The catalog's words for the reasons a write or read commonly fails; empty for others.
std::string CommonSystemReason(int errorNumber) {
    // Built on each call, not static, because the reasons must follow the catalog loaded now; a
    // static table would keep the language of its first use. EDQUOT is guarded because not every
    // platform defines it.
    const std::pair<int, std::string> kReasons[] = {
        {ENOSPC, Translate("Messages", "デバイスに空き領域がありません")},
        {EFBIG, Translate("Messages", "ファイルが大きすぎます")},
        {EACCES, Translate("Messages", "許可がありません")},
        {EPERM, Translate("Messages", "操作は許可されていません")},
        {EEXIST, Translate("Messages", "ファイルが既に存在します")},
        {ENOENT, Translate("Messages", "そのようなファイルやディレクトリはありません")},
        {EROFS, Translate("Messages", "読み込み専用のファイルシステムです")},
#ifdef EDQUOT
        {EDQUOT, Translate("Messages", "ディスク使用量の制限を超えました")},
#endif
        {EIO, Translate("Messages", "入出力エラーです")},
        {EBADF, Translate("Messages", "不正なファイル記述子です")},
        {EPIPE, Translate("Messages", "パイプが切断されました")},
        {ENOTDIR, Translate("Messages", "ディレクトリではありません")},
        {EISDIR, Translate("Messages", "ディレクトリです")},
        {ENAMETOOLONG, Translate("Messages", "ファイル名が長すぎます")},
        {ENOMEM, Translate("Messages", "メモリが足りません")},
    };
    for (const auto& [number, reason] : kReasons) {
        if (number == errorNumber) {
            return reason;
        }
    }
    return {};
}

// A kept file's line, its name for %1 and its size for %2.
std::string KeptFileText(const KeptFile& file) {
    // Tested first, so a whole file gets no remark whatever the other flag says. The %1 and %2
    // stay in the returned text for KeptFilesText to fill.
    if (file.whole) {
        return Translate("Messages", "%1: %2");
    }
    if (file.failedAfterWriting) {
        return Translate("Messages", "%1: %2、全て書き込んだが同期かクローズに失敗");
    }
    return Translate("Messages", "%1: %2、書きかけ");
}

}  // namespace

std::string ClosingMessageText(RunOutcome outcome) {
    switch (outcome) {
        case RunOutcome::kCreated:
            return Translate("Messages", "ファイルを作成しました");
        case RunOutcome::kCancelled:
            return Translate("Messages", "キャンセルしました");
        // Leaves the switch for the failure text, which also answers a value outside the enum.
        // Without a default label, a compiler can warn when a new outcome is not handled here.
        case RunOutcome::kFailed:
            break;
    }
    return Translate("Messages", "ファイル作成中エラーが発生しました");
}

std::string StartRefusalText(const StartRefusal& refusal) {
    switch (refusal.reason) {
        case StartRefusalReason::kNoFileName:
            return Translate("Messages", "出力ファイル名を入力して下さい。");
        case StartRefusalReason::kPathTooLong:
            return Translate("Messages", "出力パス、ファイル名が長すぎます。");
        case StartRefusalReason::kBadFileCount:
            return Translate("Messages", "出力ファイル数は1から10までで指定して下さい。");
        case StartRefusalReason::kBadSize:
            // The limit is given as plain digits, without the commas that ByteSizeText would add.
            return WithArguments(Translate("Messages", "ファイルのサイズは1から%1までで入力して下さい。"),
                                 {std::to_string(refusal.largestSize)});
        case StartRefusalReason::kStreamTakesOneFile:
            return Translate("Messages",
                             "標準出力に書き出せるファイルは1つだけです。出力ファイル数は1にして下さい。");
        case StartRefusalReason::kNameNotCreatable:
            return Translate(
                "Messages",
                "このファイル名は使えません。CON、NUL、COM1などの予約名、末尾が「.」か空白の名前、"
                "「:」を含む名前は指定できません。");
        case StartRefusalReason::kFilesUnavailable:
            break;
    }
    return Translate("Messages", "ファイル名が既に存在するか、ディレクトリの指定が不正です。");
}

std::string SettingsRefusalText(SettingsRefusal refusal) {
    if (refusal == SettingsRefusal::kNoCharacter) {
        return Translate("Messages", "「テキストモードで使用する文字」に最低1つチェックを入れて下さい。");
    }
    // Every refusal other than kNoCharacter ends here, so a new enumerator needs a branch of its
    // own above.
    return Translate("Messages", "「バイトフォーマットコード」には0x00から0xFFまでの値を入力して下さい。");
}

std::string StorageShortfallText(const StorageShortfall& shortfall) {
    std::string message;
    // Both shortfalls can hold at once, and then both are told, space first. When neither does,
    // the message stays empty.
    if (shortfall.SpaceShort()) {
        message +=
            WithArguments(Translate("Messages", "出力先の空き容量が足りません。\n必要: %1\n空き: %2"),
                          {ByteSizeText(shortfall.neededBytes), ByteSizeText(shortfall.availableBytes)});
    }
    if (shortfall.largestFile) {
        // The line break belongs between the two parts only, not before a file size limit that
        // stands alone.
        message += message.empty() ? "" : "\n";
        message += WithArguments(Translate("Messages",
                                           "出力先のファイルシステムに作成できるファイルの大きさを超えていま"
                                           "す。\n上限: %1\n1ファイル: %2"),
                                 {ByteSizeText(*shortfall.largestFile), ByteSizeText(shortfall.fileBytes)});
    }
    return message;
}

std::string ByteSizeText(uint64_t bytes) {
    // The count goes in twice: as a number to pick the singular or plural form, and as text with
    // commas to fill %1.
    const std::string exact =
        WithArguments(Translate("Messages", "%1 バイト", nullptr, bytes), {WithThousands(bytes)});
    if (bytes < 1024) {
        return exact;
    }
    static const std::array<const char*, 5> kUnits{"B", "KiB", "MiB", "GiB", "TiB"};
    // A double rounds counts above 2^53, which three figures cannot show; the exact count beside
    // it comes from the integer. 1536 gives "1.5 KiB" followed by 1,536 in brackets.
    const Scaled scaled = InBinaryUnits(static_cast<double>(bytes), kUnits);
    return WithArguments(Translate("Messages", "%1（%2）"),
                         {ShortNumber(scaled.value) + " " + scaled.unit, exact});
}

std::string SystemReasonText(std::error_code error) {
    // A system error of Windows that stands for an errno value has that value's words too.
    const std::error_condition condition = error.default_error_condition();
    // Only in the generic category is the value an errno number. In another category the same
    // number can mean something else, so it must not be looked up in the table.
    if (condition.category() == std::generic_category()) {
        if (std::string reason = CommonSystemReason(condition.value()); !reason.empty()) {
            return reason;
        }
    }
    // Asks the original error, not the condition, so the text comes from its own category and may
    // be in another language than the catalog's.
    return error.message();
}

std::string WriteFailureText(const std::string& name, std::error_code error) {
    return name + ": " + SystemReasonText(error);
}

std::string KeptFilesText(const std::vector<KeptFile>& files,
                          const std::function<std::string(const std::string&)>& nameOf) {
    // Returns before the heading, so that no heading stands without files under it. nameOf is not
    // called then; with files it must hold a function, since calling an empty std::function
    // throws.
    if (files.empty()) {
        return {};
    }
    std::string text = Translate("Messages", "残したファイル:");
    for (const KeptFile& file : files) {
        // Appended piece by piece: "\n" + a string inserts at its front, which GCC 12 warns of
        // wrongly (-Wrestrict) once inlined.
        text += '\n';
        text += WithArguments(KeptFileText(file), {nameOf(file.path), ByteSizeText(file.bytes)});
    }
    return text;
}

std::string SpeedText(double bytesPerSecond) {
    static const std::array<const char*, 5> kUnits{"B/s", "KiB/s", "MiB/s", "GiB/s", "TiB/s"};
    const Scaled scaled = InBinaryUnits(bytesPerSecond, kUnits);
    char text[32];
    // Always one decimal, unlike ShortNumber, so a speed keeps its ".0" instead of changing shape
    // as it varies: "512.0 B/s".
    std::snprintf(text, sizeof text, "%.1f %s", scaled.value, scaled.unit);
    return text;
}

std::string ClockText(double seconds) {
    // Rounded to whole seconds before the split, so a field never shows 60: 3599.6 becomes 3600
    // and prints "1:00:00". Hours are not wrapped into days. The value must be finite, not
    // negative and within the range of long.
    const long whole = static_cast<long>(seconds + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", whole / 3600, whole / 60 % 60, whole % 60);
    return text;
}

std::string ProgressDetailText(const std::optional<ProgressEstimate>& estimate, int32_t file,
                               int32_t fileCount) {
    std::string text;
    if (estimate) {
        text = WithArguments(Translate("Messages", "残り %1"), {ClockText(estimate->secondsLeft)}) + "  " +
               SpeedText(estimate->bytesPerSecond);
    }
    // A single file needs no counter, so without an estimate the text is then empty. The two
    // spaces are added only when time and speed stand before the counter.
    if (fileCount > 1) {
        text += (text.empty() ? "" : "  ") + std::to_string(file) + " / " + std::to_string(fileCount);
    }
    return text;
}

}  // namespace padmill
