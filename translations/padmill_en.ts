<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>Messages</name>
    <message>
        <source>ファイルを作成しました</source>
        <translation>The files have been created.</translation>
    </message>
    <message>
        <source>キャンセルしました</source>
        <translation>Cancelled.</translation>
    </message>
    <message>
        <source>ファイル作成中エラーが発生しました</source>
        <translation>An error occurred while creating the files.</translation>
    </message>
    <message>
        <source>出力ファイル名を入力して下さい。</source>
        <translation>Please enter an output file name.</translation>
    </message>
    <message>
        <source>出力パス、ファイル名が長すぎます。</source>
        <translation>The output path or file name is too long.</translation>
    </message>
    <message>
        <source>出力ファイル数は1から10までで指定して下さい。</source>
        <translation>Please give a number of output files from 1 to 10.</translation>
    </message>
    <message>
        <source>ファイルのサイズは1から%1までで入力して下さい。</source>
        <translation>Please enter a file size from 1 to %1.</translation>
    </message>
    <message>
        <source>このファイル名は使えません。CON、NUL、COM1などの予約名、末尾が「.」か空白の名前、「:」を含む名前は指定できません。</source>
        <translation>This file name cannot be used: names reserved for devices such as CON, NUL or COM1, names ending in a dot or a space, and names containing a colon are not allowed.</translation>
    </message>
    <message>
        <source>ファイル名が既に存在するか、ディレクトリの指定が不正です。</source>
        <translation>A file of that name already exists, or the directory is not valid.</translation>
    </message>
    <message>
        <source>「テキストモードで使用する文字」に最低1つチェックを入れて下さい。</source>
        <translation>Please check at least one box under &quot;Characters used in text mode&quot;.</translation>
    </message>
    <message>
        <source>「バイトフォーマットコード」には0x00から0xFFまでの値を入力して下さい。</source>
        <translation>Please enter a value from 0x00 to 0xFF as the &quot;Byte format code&quot;.</translation>
    </message>
    <message>
        <source>標準出力に書き出せるファイルは1つだけです。出力ファイル数は1にして下さい。</source>
        <translation>Standard output takes only one file. Please set the number of output files to 1.</translation>
    </message>
    <message>
        <source>出力先の空き容量が足りません。
必要: %1
空き: %2</source>
        <translation>There is not enough free space at the destination.
Needed: %1
Free: %2</translation>
    </message>
    <message>
        <source>出力先のファイルシステムに作成できるファイルの大きさを超えています。
上限: %1
1ファイル: %2</source>
        <translation>A file is larger than the destination file system can hold.
Largest file: %1
One file: %2</translation>
    </message>
    <message numerus="yes">
        <source>%1 バイト</source>
        <translation>
            <numerusform>%1 byte</numerusform>
            <numerusform>%1 bytes</numerusform>
        </translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>残したファイル:</source>
        <translation>Files kept:</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1: %2、書きかけ</source>
        <translation>%1: %2, cut short</translation>
    </message>
    <message>
        <source>%1: %2、全て書き込んだが同期かクローズに失敗</source>
        <translation>%1: %2, written in full, but its sync or close failed</translation>
    </message>
    <message>
        <source>残り %1</source>
        <translation>%1 left</translation>
    </message>
    <message>
        <source>デバイスに空き領域がありません</source>
        <translation>No space left on device</translation>
    </message>
    <message>
        <source>ファイルが大きすぎます</source>
        <translation>File too large</translation>
    </message>
    <message>
        <source>許可がありません</source>
        <translation>Permission denied</translation>
    </message>
    <message>
        <source>操作は許可されていません</source>
        <translation>Operation not permitted</translation>
    </message>
    <message>
        <source>ファイルが既に存在します</source>
        <translation>File exists</translation>
    </message>
    <message>
        <source>そのようなファイルやディレクトリはありません</source>
        <translation>No such file or directory</translation>
    </message>
    <message>
        <source>読み込み専用のファイルシステムです</source>
        <translation>Read-only file system</translation>
    </message>
    <message>
        <source>ディスク使用量の制限を超えました</source>
        <translation>Disk quota exceeded</translation>
    </message>
    <message>
        <source>入出力エラーです</source>
        <translation>Input/output error</translation>
    </message>
    <message>
        <source>不正なファイル記述子です</source>
        <translation>Bad file descriptor</translation>
    </message>
    <message>
        <source>パイプが切断されました</source>
        <translation>Broken pipe</translation>
    </message>
    <message>
        <source>ディレクトリではありません</source>
        <translation>Not a directory</translation>
    </message>
    <message>
        <source>ディレクトリです</source>
        <translation>Is a directory</translation>
    </message>
    <message>
        <source>ファイル名が長すぎます</source>
        <translation>File name too long</translation>
    </message>
    <message>
        <source>メモリが足りません</source>
        <translation>Cannot allocate memory</translation>
    </message>
</context>
<context>
    <name>TAboutBox</name>
    <message>
        <source>バージョン情報</source>
        <translation>About</translation>
    </message>
    <message>
        <source>バージョン番号 : 0.50</source>
        <translation>Version : 0.50</translation>
    </message>
    <message>
        <source>任意のサイズのファイルを作成します。</source>
        <translation>Creates files of any size.</translation>
    </message>
</context>
<context>
    <name>TFunctionDlg</name>
    <message>
        <source>水平タブ</source>
        <translation>Horizontal tab</translation>
    </message>
    <message>
        <source>改行/復帰</source>
        <translation>Newline</translation>
    </message>
    <message>
        <source>空白文字</source>
        <translation>Space</translation>
    </message>
    <message>
        <source>&apos;(シングルクォート)</source>
        <translation>&apos; (single quote)</translation>
    </message>
    <message>
        <source>,(カンマ)</source>
        <translation>, (comma)</translation>
    </message>
    <message>
        <source>-(ハイフン)</source>
        <translation>- (hyphen)</translation>
    </message>
    <message>
        <source>.(ドット)</source>
        <translation>. (dot)</translation>
    </message>
    <message>
        <source>:(コロン)</source>
        <translation>: (colon)</translation>
    </message>
    <message>
        <source>;(セミコロン)</source>
        <translation>; (semicolon)</translation>
    </message>
    <message>
        <source>機能設定</source>
        <translation>Function Settings</translation>
    </message>
    <message>
        <source>テキストモードで使用する文字</source>
        <translation>Characters used in text mode</translation>
    </message>
    <message>
        <source>全てON</source>
        <translation>All on</translation>
    </message>
    <message>
        <source>全てOFF</source>
        <translation>All off</translation>
    </message>
    <message>
        <source>LFのみ(UNIX)</source>
        <translation>LF only (UNIX)</translation>
    </message>
    <message>
        <source>CRのみ(MAC)</source>
        <translation>CR only (Mac)</translation>
    </message>
    <message>
        <source>1 KByteのサイズ</source>
        <translation>Size of 1 KByte</translation>
    </message>
    <message>
        <source>ランダム書き込み</source>
        <translation>Random writing</translation>
    </message>
    <message>
        <source>バイトフォーマットコード</source>
        <translation>Byte format code</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>感嘆符</source>
        <translation>exclamation mark</translation>
    </message>
    <message>
        <source>二重引用符</source>
        <translation>double quotation mark</translation>
    </message>
    <message>
        <source>シャープ</source>
        <translation>number sign</translation>
    </message>
    <message>
        <source>ドル記号</source>
        <translation>dollar sign</translation>
    </message>
    <message>
        <source>パーセント記号</source>
        <translation>percent sign</translation>
    </message>
    <message>
        <source>アンパサンド</source>
        <translation>ampersand</translation>
    </message>
    <message>
        <source>左丸括弧</source>
        <translation>left parenthesis</translation>
    </message>
    <message>
        <source>右丸括弧</source>
        <translation>right parenthesis</translation>
    </message>
    <message>
        <source>アスタリスク</source>
        <translation>asterisk</translation>
    </message>
    <message>
        <source>プラス記号</source>
        <translation>plus sign</translation>
    </message>
    <message>
        <source>スラッシュ</source>
        <translation>slash</translation>
    </message>
    <message>
        <source>小なり記号</source>
        <translation>less-than sign</translation>
    </message>
    <message>
        <source>等号</source>
        <translation>equals sign</translation>
    </message>
    <message>
        <source>大なり記号</source>
        <translation>greater-than sign</translation>
    </message>
    <message>
        <source>疑問符</source>
        <translation>question mark</translation>
    </message>
    <message>
        <source>アットマーク</source>
        <translation>at sign</translation>
    </message>
    <message>
        <source>左角括弧</source>
        <translation>left square bracket</translation>
    </message>
    <message>
        <source>バックスラッシュ</source>
        <translation>backslash</translation>
    </message>
    <message>
        <source>右角括弧</source>
        <translation>right square bracket</translation>
    </message>
    <message>
        <source>キャレット</source>
        <translation>caret</translation>
    </message>
    <message>
        <source>アンダースコア</source>
        <translation>underscore</translation>
    </message>
    <message>
        <source>バッククォート</source>
        <translation>backquote</translation>
    </message>
    <message>
        <source>左波括弧</source>
        <translation>left curly bracket</translation>
    </message>
    <message>
        <source>縦線</source>
        <translation>vertical bar</translation>
    </message>
    <message>
        <source>右波括弧</source>
        <translation>right curly bracket</translation>
    </message>
    <message>
        <source>チルダ</source>
        <translation>tilde</translation>
    </message>
</context>
<context>
    <name>TMainDialog</name>
    <message>
        <source>保存ファイル名入力</source>
        <translation>Output File Name</translation>
    </message>
    <message>
        <source>出力パス</source>
        <translation>Output path</translation>
    </message>
    <message>
        <source>モード</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>テキスト</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>バイナリ</source>
        <translation>Binary</translation>
    </message>
    <message>
        <source>バイトフォーマット</source>
        <translation>Byte format</translation>
    </message>
    <message>
        <source>出力ファイル数</source>
        <translation>Number of files</translation>
    </message>
    <message>
        <source>出力サイズ</source>
        <translation>Output size</translation>
    </message>
    <message>
        <source>サイズの単位</source>
        <translation>Size unit</translation>
    </message>
    <message>
        <source>ファイル出力開始</source>
        <translation>Create files</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>ファイル(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>終了(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>設定(&amp;T)</source>
        <translation>Se&amp;ttings</translation>
    </message>
    <message>
        <source>機能設定(&amp;U)</source>
        <translation>F&amp;unction Settings...</translation>
    </message>
    <message>
        <source>ヘルプ(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>目次(&amp;C)</source>
        <translation>&amp;Contents</translation>
    </message>
    <message>
        <source>Padmillのバージョン情報(&amp;A)</source>
        <translation>&amp;About Padmill</translation>
    </message>
    <message>
        <source>このまま作成を始めますか？</source>
        <translation>Start creating the files anyway?</translation>
    </message>
    <message>
        <source>進捗</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>ファイルを作成中です。作成を中止して終了しますか？
書き込んだところまでのファイルは残ります。</source>
        <translation>Files are being created. Stop and quit?
What has been written so far stays.</translation>
    </message>
    <message>
        <source>参照…</source>
        <translation>Browse…</translation>
    </message>
    <message>
        <source>進捗の詳細</source>
        <translation>Progress details</translation>
    </message>
</context>
<context>
    <name>padmill-cli</name>
    <message numerus="yes">
        <source>作成しました: %1 (%2バイト)</source>
        <translation>
            <numerusform>Created: %1 (%2 byte)</numerusform>
            <numerusform>Created: %1 (%2 bytes)</numerusform>
        </translation>
    </message>
    <message>
        <source>--forceを指定すると、このまま作成を始めます。</source>
        <translation>Give --force to start creating the files anyway.</translation>
    </message>
    <message>
        <source>乱数のシード: %1</source>
        <translation>Random seed: %1</translation>
    </message>
    <message>
        <source>ファイルは作成しましたが、チェックサムを標準出力に書き出せませんでした: %1</source>
        <translation>The files have been created, but their checksums could not be written to standard output: %1</translation>
    </message>
    <message>
        <source>--sparseはバイトフォーマットのコード00（--mode byte --byte 00）のときだけ指定できます。</source>
        <translation>--sparse can be given only with byte mode of code 00 (--mode byte --byte 00).</translation>
    </message>
    <message>
        <source>%1は--mode noiseのときだけ指定できます。</source>
        <translation>%1 can be given only with --mode noise.</translation>
    </message>
    <message>
        <source>--jsonは出力ファイルが「-」（標準出力）のときには指定できません。標準出力にはファイルの中身を書くためです。</source>
        <translation>--json cannot be given with the output file &quot;-&quot; (standard output): standard output carries the content of the file.</translation>
    </message>
    <message>
        <source>サイズ「%1」を読み取れません。整数と、必要ならその後に単位（B、K、KB、M、MB、G、GB、KiB、MiB、GiB）を指定して下さい。</source>
        <translation>Cannot read the size &quot;%1&quot;. Please give a whole number, followed if needed by a unit (B, K, KB, M, MB, G, GB, KiB, MiB, GiB).</translation>
    </message>
    <message>
        <source>サイズの単位が2つ指定されています。--sizeの数値の後の単位か--unitのどちらか一方にして下さい。</source>
        <translation>Two size units are given. Please give either a unit after the --size number or --unit, not both.</translation>
    </message>
    <message>
        <source>KiB、MiB、GiBは1KByteを1024バイトとする単位です。--kilo 1000と一緒には指定できません。</source>
        <translation>KiB, MiB and GiB count 1 KByte as 1024 bytes. They cannot be given with --kilo 1000.</translation>
    </message>
    <message>
        <source>%1: OK</source>
        <translation>%1: OK</translation>
    </message>
    <message>
        <source>%1: %2バイト目が違います（期待値 0x%3、実際 0x%4）</source>
        <translation>%1: differs at byte %2 (expected 0x%3, found 0x%4)</translation>
    </message>
    <message numerus="yes">
        <source>%1: %2バイトあります（期待値 %3バイト）</source>
        <translation>
            <numerusform>%1: %2 byte, expected %3</numerusform>
            <numerusform>%1: %2 bytes, expected %3</numerusform>
        </translation>
    </message>
    <message>
        <source>ランダムな内容を確かめるには、作成したときの--seedを指定して下さい。</source>
        <translation>To verify random content, give the --seed of the run that made it.</translation>
    </message>
    <message>
        <source>標準入力から確かめられるファイルは1つだけです。出力ファイル数は1にして下さい。</source>
        <translation>Standard input holds only one file to verify. Please give 1 as the number of output files.</translation>
    </message>
    <message>
        <source>1から10までの数</source>
        <translation>a number from 1 to 10</translation>
    </message>
    <message>
        <source>数と、必要ならその後の単位（B、K、KB、M、MB、G、GB、KiB、MiB、GiB）</source>
        <translation>a number, followed if needed by a unit (B, K, KB, M, MB, G, GB, KiB, MiB, GiB)</translation>
    </message>
    <message>
        <source>byte、kbyte、mbyte、gbyte（B、KB、MB、GBとも書けます）のどれか</source>
        <translation>one of byte, kbyte, mbyte, gbyte (also written B, KB, MB, GB)</translation>
    </message>
    <message>
        <source>text、binary、byte、noiseのどれか</source>
        <translation>one of text, binary, byte, noise</translation>
    </message>
    <message>
        <source>lf、cr、crlfのどれか</source>
        <translation>one of lf, cr, crlf</translation>
    </message>
    <message>
        <source>1024か1000</source>
        <translation>1024 or 1000</translation>
    </message>
    <message>
        <source>1桁か2桁の16進数（00からFFまで）</source>
        <translation>one or two hex digits (00 to FF)</translation>
    </message>
    <message>
        <source>文字の集合（書き方は--helpにあります）</source>
        <translation>a character set (written as --help shows)</translation>
    </message>
    <message>
        <source>0から4294967295までの整数</source>
        <translation>a whole number from 0 to 4294967295</translation>
    </message>
    <message>
        <source>0から99までの整数</source>
        <translation>a whole number from 0 to 99</translation>
    </message>
    <message>
        <source>512から1048576までの2のべき乗のバイト数（K、KiB、M、MiBを付けても書けます）</source>
        <translation>a power of two from 512 to 1048576 bytes (K, KiB, M or MiB may follow it)</translation>
    </message>
    <message>
        <source>sha256、md5、sha1のどれか</source>
        <translation>one of sha256, md5, sha1</translation>
    </message>
    <message>
        <source>auto、buffered、directのどれか</source>
        <translation>one of auto, buffered, direct</translation>
    </message>
    <message>
        <source>1から%1までの整数</source>
        <translation>a whole number from 1 to %1</translation>
    </message>
    <message>
        <source>使い方は「padmill-cli --help」で確かめられます。</source>
        <translation>Try &apos;padmill-cli --help&apos;.</translation>
    </message>
    <message>
        <source>%1というオプションはありません。</source>
        <translation>Unknown option %1.</translation>
    </message>
    <message>
        <source>余分な引数があります: %1（出力ファイルはPATH1つで指定します）</source>
        <translation>Unexpected argument: %1 (the output file is one PATH).</translation>
    </message>
    <message>
        <source>%1には値が必要です。指定できるのは%2です。</source>
        <translation>%1 needs a value: %2.</translation>
    </message>
    <message>
        <source>%1に「%2」は指定できません。指定できるのは%3です。</source>
        <translation>%1 cannot take &apos;%2&apos;: it takes %3.</translation>
    </message>
    <message>
        <source>%1が2回以上指定されています。1回だけ指定して下さい。</source>
        <translation>%1 is given more than once. Please give it once.</translation>
    </message>
    <message>
        <source>%1は値を取りません。</source>
        <translation>%1 takes no value.</translation>
    </message>
    <message>
        <source>コマンドラインを読み取れません。</source>
        <translation>Cannot read the command line.</translation>
    </message>
    <message>
        <source>--charsの文字の集合に文字が1つもありません。1文字以上にして下さい。</source>
        <translation>The --chars set has no character. Please give at least one.</translation>
    </message>
</context>
</TS>
