#include "Messages.h"

#include "Translate.h"

namespace padmill {

namespace {

std::string Bytes(uint64_t count) {
    return WithArguments(Translate("Messages", "%1バイト"), {std::to_string(count)});
}

}  // namespace

std::string ClosingMessageText(RunOutcome outcome) {
    switch (outcome) {
        case RunOutcome::kCreated:
            return Translate("Messages", "ファイルを作成しました");
        case RunOutcome::kCancelled:
            return Translate("Messages", "キャンセルしました");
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
    return Translate("Messages", "「バイトフォーマットコード」には0x00から0xFFまでの値を入力して下さい。");
}

std::string StorageShortfallText(const StorageShortfall& shortfall) {
    std::string message;
    if (shortfall.SpaceShort()) {
        message +=
            WithArguments(Translate("Messages", "出力先の空き容量が足りません（必要: %1、空き: %2）。"),
                          {Bytes(shortfall.neededBytes), Bytes(shortfall.availableBytes)});
    }
    if (shortfall.largestFile) {
        message += WithArguments(
            Translate("Messages",
                      "出力先のファイルシステムに作成できるファイルは%1までです（1ファイル: %2）。"),
            {Bytes(*shortfall.largestFile), Bytes(shortfall.fileBytes)});
    }
    return message;
}

}  // namespace padmill
