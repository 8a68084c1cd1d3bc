/*
 * Drives the main dialog as a user would, with typed text, clicks and keys, and checks refusals,
 * runs, questions and the files left on disk. init() gives a data row a fresh temporary directory
 * and window, which cleanup() takes down again. Message boxes get their answers from a queue
 * filled before the action that opens them and are read afterwards from ShownBoxes(), so the
 * answers queued must match the boxes expected. A run goes on while the event loop turns, so tests
 * wait for RunHasEnded() before they look at the closing message or at the files. StartLongRun()
 * and AnswerStorageQuestion() bring a very large run to the point where it can be stopped.
 */
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <memory>
#include <optional>

#include <sys/mount.h>

#include "AboutDialog.h"
#include "FileDialog.h"
#include "FunctionDialog.h"
#include "HelpWindow.h"
#include "Messages.h"
#include "UiTestSupport.h"
#include "run/StartCommand.h"
#include "run/StorageCheck.h"
#include "run/outputFilesThread.h"

using padmill::MessageBox;

namespace {

// The bytes of one file of the size typed in the window, as the Start command plans it.
uint64_t FileBytesOf(const QString& sizeText, int unit, padmill::KiloSize kiloSize) {
    // The plan is dereferenced below without a check, so callers may pass only sizes that the
    // window accepts. The text must be plain digits as well: toUInt() turns "1e3" into 0, although
    // the window takes it as 1000.
    const std::optional<padmill::BlockPlan> plan =
        padmill::PlanBlocks(sizeText.toUInt(), padmill::SizeUnitOfItem(unit), kiloSize);
    return padmill::FileByteCount(*plan, kiloSize);
}

}  // namespace

class MainDialogTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init() before and cleanup() after each data row, not just once per test
    // function.
    void init();
    void cleanup();

    void startState();
    void startRefusals_data();
    void startRefusals();
    void startWithoutFileCountIsSilent();
    void acceptedSizes_data();
    void acceptedSizes();
    void acceptedRunWritesEveryFile();
    void directoryBearingTheFileNameIsAcceptedThenFails();
    void largestSizesAreAccepted_data();
    void largestSizesAreAccepted();
    void storageShortfallAsksWhetherToGoOn_data();
    void storageShortfallAsksWhetherToGoOn();
    void cancelInTheMiddle();
    void closingMessagesTellWhatHappened();
    void closingDuringRunAsksFirst_data();
    void closingDuringRunAsksFirst();
    void runEndingUnderTheQuitQuestionTakesItAway();
    void setInputEnabled_data();
    void setInputEnabled();
    void showProgress_data();
    void showProgress();
    void browseKeepsTheLastChosenName();
    void typingStopsAtThePathLimitAChosenPathStaysWhole();
    void enterPressesTheFocusedButtonOnly_data();
    void enterPressesTheFocusedButtonOnly();
    void tabOrder();
    void helpShowsTheManual();
    void keys_data();
    void keys();
    void progressDetailWhileARunGoes();
    void helpFindsTheManualBesideTheExecutableFirst();
    void aboutBox();
    void menuOpensItsDialogModally_data();
    void menuOpensItsDialogModally();

private:
    // Data rows are built before init() has made the directory, so they carry "{dir}" and the real
    // path is put in here. The argument is taken by value because replace() works in place; a text
    // without the mark comes back unchanged.
    QString InDir(QString pathText) const { return pathText.replace(QStringLiteral("{dir}"), dir->path()); }
    // Starts a run that takes long enough to be stopped, and waits for its first progress.
    void StartLongRun(const QString& sizeText, int unit);
    // A run too large for the test directory's file system first asks whether to go on: answers
    // Yes in advance and returns true when it will ask.
    bool AnswerStorageQuestion(uint64_t fileBytes);

    // Declared ahead of window, so that the window is destroyed first even where cleanup() has not
    // run: members go in reverse order.
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<TMainDialog> window;
};

// A QVERIFY that fails here keeps Qt Test from running the test function for that row. The record
// of boxes outlives the window, so it is emptied for the new one.
void MainDialogTest::init() {
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    window = std::make_unique<TMainDialog>();
    window->show();
    MessageBox::ClearShownBoxes();
}

// The window goes first, because its run writes into the directory, and QTemporaryDir removes that
// with all its contents.
void MainDialogTest::cleanup() {
    window.reset();
    dir.reset();
}

void MainDialogTest::startState() {
    TMainDialog& w = *window;
    QCOMPARE(w.windowTitle(), QStringLiteral("Padmill"));
    // Equal limits fix the size of the window, which is why it offers no maximize button either.
    QCOMPARE(w.minimumSize(), w.maximumSize());
    QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(w.Edit_OUTPUT->text(), QString());
    QCOMPARE(w.Edit_OUTSIZE->text(), QStringLiteral("1024"));
    QCOMPARE(w.Edit_OUTSIZE->maxLength(), 10);
    QCOMPARE(w.RadioGroup_MODE->ItemIndex(), 0);
    QCOMPARE(w.RadioGroup_MODE->Item(0)->text(), QStringLiteral("テキスト"));
    QCOMPARE(w.RadioGroup_MODE->Item(2)->text(), QStringLiteral("バイトフォーマット"));
    QCOMPARE(w.RadioGroup_OUT_SIZE_UNIT->ItemIndex(), 0);
    QCOMPARE(w.RadioGroup_OUT_SIZE_UNIT->Item(3)->text(), QStringLiteral("GByte"));
    QVERIFY(!w.ComboBox_OUTPUT_FILE_NUM->isEditable());
    // Entry 0 reads "1" and entry 9 reads "10": the index is the file count less one, and the
    // tests below pass that index.
    QCOMPARE(w.ComboBox_OUTPUT_FILE_NUM->count(), 10);
    QCOMPARE(w.ComboBox_OUTPUT_FILE_NUM->currentText(), QStringLiteral("1"));
    QCOMPARE(w.ComboBox_OUTPUT_FILE_NUM->itemText(9), QStringLiteral("10"));
    QCOMPARE(w.ProgressBar_WRITE_PROCESS->value(), 0);
    QCOMPARE(w.ProgressBar_WRITE_PROCESS->maximum(), 100);
    QCOMPARE(w.Label_PROGRESS->text(), QString());
    // isHidden() looks at the control's own setting, while isVisible() would also depend on the
    // window around it.
    QVERIFY(!w.Button_START->isHidden());
    QVERIFY(w.Button_CANCEL->isHidden());
    QCOMPARE(w.Button_START->text(), QStringLiteral("ファイル出力開始"));
    QCOMPARE(w.U1->text(), QStringLiteral("機能設定(&U)"));
    QCOMPARE(w.V1->text(), QStringLiteral("Padmillのバージョン情報(&A)"));
    // Tests find controls by object name, as enterPressesTheFocusedButtonOnly() and tabOrder() do,
    // so the names are checked as firmly as the captions.
    for (const char* name : {"Edit_OUTPUT", "Button_OUTPUT", "RadioGroup_MODE", "ComboBox_OUTPUT_FILE_NUM",
                             "Edit_OUTSIZE", "RadioGroup_OUT_SIZE_UNIT", "Button_START", "Button_CANCEL",
                             "Label_PROGRESS", "ProgressBar_WRITE_PROCESS", "X1", "U1", "C1", "V1"}) {
        QVERIFY2(w.findChild<QObject*>(QString::fromLatin1(name)), name);
    }
}

// Each row is a request that Start must refuse with the given message. existingEntry names a file
// to create beforehand and is empty where none is needed; fileCountIndex is the combo box index,
// so 2 asks for three files.
void MainDialogTest::startRefusals_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("sizeText");
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("fileCountIndex");
    QTest::addColumn<QString>("existingEntry");
    QTest::addColumn<QString>("message");

    const QString noName = QString::fromUtf8("出力ファイル名を入力して下さい。");
    const QString tooLong = QString::fromUtf8("出力パス、ファイル名が長すぎます。");
    const QString unavailable =
        QString::fromUtf8("ファイル名が既に存在するか、ディレクトリの指定が不正です。");
    const QString byteSize = QString::fromUtf8("ファイルのサイズは1から1073741824までで入力して下さい。");
    const QString out = QStringLiteral("{dir}/out.txt");
    // "あ" is three bytes: these paths are 512 and 513 bytes long but shorter in characters.
    const QString missing = QStringLiteral("/padmill-missing-directory/");
    // The directory part has 27 characters and the last letter takes 3 bytes, so 512 - 27 - 3 =
    // 482 letters fill the gap: 512 bytes in 510 characters. It passes the length check and is
    // refused for its missing directory instead.
    const QString path512 =
        missing + QString(512 - missing.size() - 3, QLatin1Char('a')) + QStringLiteral("あ");
    // One letter more gives 513 bytes in 511 characters; a limit of 512 counted in characters
    // would let it through.
    const QString path513 =
        missing + QString(513 - missing.size() - 3, QLatin1Char('a')) + QStringLiteral("あ");

    QTest::addRow("empty path") << ""
                                << "1024" << 0 << 0 << "" << noName;
    // The path is judged after trimming, so blanks and a tab count as empty, and " 0 " below
    // counts as "0", which gets the same message.
    QTest::addRow("blank path") << " \t  "
                                << "1024" << 0 << 0 << "" << noName;
    QTest::addRow("path 0") << " 0 "
                            << "1024" << 0 << 0 << "" << noName;
    QTest::addRow("path of 512 bytes passes the length check")
        << path512 << "1024" << 0 << 0 << "" << unavailable;
    QTest::addRow("path of 513 bytes") << path513 << "1024" << 0 << 0 << "" << tooLong;
    // Digits alone do not decide: a decimal point is refused even in "1.0", as are a unit suffix,
    // full-width digits and a leading tab, while spaces around a number are accepted in
    // acceptedSizes(). The last entry is the Byte limit plus one.
    for (const char* size : {"", "   ", "0", "-5", "1.0", "1.5", "10KB", "１０", "\t5", "1073741825"}) {
        QTest::addRow("size '%s'", size) << out << QString::fromUtf8(size) << 0 << 0 << "" << byteSize;
    }
    QTest::addRow("KByte above its limit")
        << out << "52428801" << 1 << 0 << ""
        << QStringLiteral("ファイルのサイズは1から52428800までで入力して下さい。");
    QTest::addRow("MByte above its limit")
        << out << "51201" << 2 << 0 << ""
        << QStringLiteral("ファイルのサイズは1から51200までで入力して下さい。");
    QTest::addRow("GByte above its limit")
        << out << "51" << 3 << 0 << "" << QStringLiteral("ファイルのサイズは1から50までで入力して下さい。");
    QTest::addRow("missing directory") << " {dir}/missing/out.txt "
                                       << "1024" << 0 << 0 << "" << unavailable;
    // A bare file name is not taken as relative to the current directory; it is refused like a
    // directory that does not exist.
    QTest::addRow("no directory part") << "out.txt"
                                       << "1024" << 0 << 0 << "" << unavailable;
    QTest::addRow("existing file") << out << "1024" << 0 << 0 << "out.txt" << unavailable;
    // Three files from out.txt are named out[0].txt to out[2].txt, and a single name already taken
    // is enough to refuse the whole request.
    QTest::addRow("second of three files exists") << out << "1024" << 0 << 2 << "out[1].txt" << unavailable;
}

void MainDialogTest::startRefusals() {
    QFETCH(QString, path);
    QFETCH(QString, sizeText);
    QFETCH(int, unit);
    QFETCH(int, fileCountIndex);
    QFETCH(QString, existingEntry);
    QFETCH(QString, message);
    // Opening for writing is enough to create the file, which stays empty.
    if (!existingEntry.isEmpty()) {
        QFile entry(dir->filePath(existingEntry));
        QVERIFY(entry.open(QIODevice::WriteOnly));
    }
    MessageBox::SetNextAnswer(QMessageBox::Ok);
    PressStart(*window, InDir(path), sizeText, unit, fileCountIndex);

    VerifyOnlyBox(message, QMessageBox::Critical);
    // The trimmed path is put back into the edit even when the request is refused.
    QCOMPARE(window->Edit_OUTPUT->text(), InDir(path).trimmed());
    QVERIFY(RunHasEnded(*window));
    // A refusal has to leave nothing behind: no file names or directory in the shared settings,
    // and on disk no more than the entry placed above.
    QVERIFY(window->CommonInfo().GetOutputFileNames().empty());
    QCOMPARE(window->CommonInfo().GetOutputDirectory(), std::string());
    const int entriesBefore = existingEntry.isEmpty() ? 0 : 1;
    QCOMPARE(QDir(dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), entriesBefore);
}

void MainDialogTest::startWithoutFileCountIsSilent() {
    // Index -1 leaves the combo box without a current entry. No answer is queued, since Start is
    // expected to show no box at all.
    window->ComboBox_OUTPUT_FILE_NUM->setCurrentIndex(-1);
    window->Edit_OUTPUT->setText(dir->filePath(QStringLiteral("out.txt")));
    QTest::mouseClick(window->Button_START, Qt::LeftButton);
    QVERIFY(MessageBox::ShownBoxes().empty());
    QVERIFY(RunHasEnded(*window));
    QVERIFY(!QFile::exists(dir->filePath(QStringLiteral("out.txt"))));
}

// Sizes accepted although they are not plain digits. "15e-1" is 1.5 and is cut to 1 byte, while
// "1.5" itself is refused in startRefusals(); "1E" has no digits in its exponent and counts as 1.
void MainDialogTest::acceptedSizes_data() {
    QTest::addColumn<QString>("sizeText");
    QTest::addColumn<int>("unit");
    QTest::addColumn<qint64>("bytesOnDisk");
    QTest::addRow("+5") << "+5" << 0 << qint64{5};
    QTest::addRow("5 with spaces around") << " 5 " << 0 << qint64{5};
    QTest::addRow("1e3") << "1e3" << 0 << qint64{1000};
    QTest::addRow("1E") << "1E" << 0 << qint64{1};
    QTest::addRow("15e-1 written as its whole part") << "15e-1" << 0 << qint64{1};
    QTest::addRow("1 KByte") << "1" << 1 << qint64{1024};
}

void MainDialogTest::acceptedSizes() {
    QFETCH(QString, sizeText);
    QFETCH(int, unit);
    QFETCH(qint64, bytesOnDisk);
    // Answers the closing message. These runs go to their end, unlike the ones in
    // largestSizesAreAccepted(), so the size on disk can be compared with the request.
    MessageBox::SetNextAnswer(QMessageBox::Ok);
    PressStart(*window, dir->filePath(QStringLiteral("out.bin")), sizeText, unit);
    QTRY_VERIFY_WITH_TIMEOUT(RunHasEnded(*window), kRunTimeoutMs);
    VerifyOnlyBox(QString::fromUtf8("ファイルを作成しました"), QMessageBox::NoIcon);
    QCOMPARE(QFileInfo(dir->filePath(QStringLiteral("out.bin"))).size(), bytesOnDisk);
}

// The road of one request: three files of 2 MByte of text with the default settings.
void MainDialogTest::acceptedRunWritesEveryFile() {
    const QString path = dir->filePath(QStringLiteral("test.txt"));
    MessageBox::SetNextAnswer(QMessageBox::Ok);
    // Unit 2 is MByte and index 2 asks for three files. The two spaces in front must be gone from
    // the edit once the run is over.
    PressStart(*window, QStringLiteral("  ") + path, QStringLiteral("2"), 2, 2);
    // While the run goes, Cancel stands in the place of Start and the settings are locked; the end
    // of the test checks that they open again.
    QVERIFY(window->Button_START->isHidden());
    QVERIFY(!window->Button_CANCEL->isHidden());
    QVERIFY(!window->U1->isEnabled());

    QTRY_VERIFY_WITH_TIMEOUT(RunHasEnded(*window), kRunTimeoutMs);
    VerifyOnlyBox(QStringLiteral("ファイルを作成しました"), QMessageBox::NoIcon);
    for (const char* name : {"test[0].txt", "test[1].txt", "test[2].txt"}) {
        const QByteArray content = FileBytes(dir->filePath(QString::fromLatin1(name)));
        QCOMPARE(content.size(), 2 * 1048576);
        QVERIFY2(content.startsWith("\t\n !\"#"), name);  // every file starts the table afresh
    }
    // With more than one file each name carries its number, so the name as typed is never created.
    QVERIFY(!QFile::exists(path));
    QCOMPARE(window->Label_PROGRESS->text(), QStringLiteral("100%"));
    QCOMPARE(window->ProgressBar_WRITE_PROCESS->value(), window->ProgressBar_WRITE_PROCESS->maximum());
    QCOMPARE(window->Edit_OUTPUT->text(), path);
    QVERIFY(window->CommonInfo().GetOutputFileNames().empty());
    QVERIFY(window->U1->isEnabled());
}

void MainDialogTest::directoryBearingTheFileNameIsAcceptedThenFails() {
    // A file of this name would be refused before the run, as startRefusals() shows. A directory
    // passes that check, and the error comes up when the run tries to write.
    QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("out.txt")));
    MessageBox::SetNextAnswer(QMessageBox::Ok);
    PressStart(*window, dir->filePath(QStringLiteral("out.txt")), QStringLiteral("10"), 0);
    QTRY_VERIFY_WITH_TIMEOUT(RunHasEnded(*window), kRunTimeoutMs);
    VerifyOnlyBox(QString::fromUtf8("ファイル作成中エラーが発生しました"), QMessageBox::NoIcon);
    QVERIFY(QFileInfo(dir->filePath(QStringLiteral("out.txt"))).isDir());
    // The reason names the file as padmill-cli does; no file was made, so none is listed.
    QCOMPARE(MessageBox::ShownBoxes().front().informativeText,
             QString::fromStdString(
                 padmill::WriteFailureText(dir->filePath(QStringLiteral("out.txt")).toStdString(),
                                           std::make_error_code(std::errc::is_a_directory))));
}

bool MainDialogTest::AnswerStorageQuestion(uint64_t fileBytes) {
    // The Yes is queued only if space is really short; with enough space no question comes, and
    // the answer would go to the next box instead. Callers use the result as the number of boxes
    // to expect, 0 or 1.
    if (!padmill::CheckStorage(dir->path().toStdString(), fileBytes, 1)) {
        return false;
    }
    MessageBox::SetNextAnswer(QMessageBox::Yes);
    return true;
}

void MainDialogTest::StartLongRun(const QString& sizeText, int unit) {
    // The size is worked out with 1024 bytes to the KByte, so the window has to be at that setting
    // too, or the question foreseen here may not be the one asked.
    const bool asked = AnswerStorageQuestion(FileBytesOf(sizeText, unit, padmill::KiloSize::kBytes1024));
    PressStart(*window, dir->filePath(QStringLiteral("big.bin")), sizeText, unit, 0, 1);
    QCOMPARE(MessageBox::ShownBoxes().size(), size_t{asked});
    // Callers count boxes from zero, so the storage question is taken off the record.
    MessageBox::ClearShownBoxes();
    // Progress above 0 means that part of the file is written, which the callers rely on when they
    // expect a file that is not empty after stopping the run.
    QTRY_VERIFY_WITH_TIMEOUT(window->ProgressBar_WRITE_PROCESS->value() > 0, kRunTimeoutMs);
}

// Each row holds the largest number accepted for its unit; one more is refused in startRefusals(),
// as with 51200 and 51201 MByte. The KByte limit is the same number whether a KByte has 1000 or
// 1024 bytes.
void MainDialogTest::largestSizesAreAccepted_data() {
    QTest::addColumn<QString>("sizeText");
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("kiloSize");
    QTest::addRow("Byte") << "1073741824" << 0 << 1024;
    QTest::addRow("KByte") << "52428800" << 1 << 1024;
    QTest::addRow("KByte of 1000 bytes") << "52428800" << 1 << 1000;
    QTest::addRow("MByte") << "51200" << 2 << 1024;
    QTest::addRow("GByte") << "50" << 3 << 1024;
}

// Accepted means the run starts; it is cancelled at once so that nothing large is written.
void MainDialogTest::largestSizesAreAccepted() {
    QFETCH(QString, sizeText);
    QFETCH(int, unit);
    QFETCH(int, kiloSize);
    // Set ahead of the storage check, because the window and FileBytesOf() must count with the
    // same KByte to agree on whether space is short.
    window->CommonInfo().SetKiloSize(static_cast<padmill::KiloSize>(kiloSize));
    const bool asked =
        AnswerStorageQuestion(FileBytesOf(sizeText, unit, static_cast<padmill::KiloSize>(kiloSize)));
    // For the closing message. It has to be queued after the possible Yes, as answers are used in
    // the order in which they were queued.
    MessageBox::SetNextAnswer(QMessageBox::Ok);
    PressStart(*window, dir->filePath(QStringLiteral("big.bin")), sizeText, unit, 0, 1);
    QCOMPARE(MessageBox::ShownBoxes().size(), size_t{asked});
    MessageBox::ClearShownBoxes();
    // A visible Cancel button is the sign that the request was accepted and the run has begun.
    QVERIFY(!window->Button_CANCEL->isHidden());
    QTest::mouseClick(window->Button_CANCEL, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(RunHasEnded(*window), kRunTimeoutMs);
    VerifyOnlyBox(QString::fromUtf8("キャンセルしました"), QMessageBox::NoIcon);
}

void MainDialogTest::storageShortfallAsksWhetherToGoOn_data() {
    QTest::addColumn<bool>("goOn");
    QTest::addRow("No leaves everything as it was") << false;
    QTest::addRow("Yes writes until the disk is full") << true;
}

// A 1 MiB tmpfs (root only) and two files of 1 MByte.
void MainDialogTest::storageShortfallAsksWhetherToGoOn() {
    QFETCH(bool, goOn);
    const std::string small = dir->filePath(QStringLiteral("small")).toStdString();
    QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("small")));
    // A file system of its own gives a shortfall that does not depend on the machine's disk: two
    // files of 1048576 bytes need 2097152, twice what it can hold.
    if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=1048576") != 0) {
        QSKIP("mounting needs root");
    }
    // A shared_ptr built with a deleter calls it even for a null pointer, so the mount is undone
    // on every way out, the early return of a failed QVERIFY included. It refers to small and so
    // must be declared after it.
    const std::shared_ptr<void> unmount(nullptr, [&small](void*) { (void)::umount(small.c_str()); });
    // Taken before the run, since the question states the space free at that time and the run then
    // uses it up.
    const std::optional<padmill::StorageShortfall> shortfall = padmill::CheckStorage(small, 1048576, 2);
    QVERIFY(shortfall.has_value());

    MessageBox::SetNextAnswer(goOn ? QMessageBox::Yes : QMessageBox::No);
    if (goOn) {
        MessageBox::SetNextAnswer(QMessageBox::Ok);  // the closing message
    }
    PressStart(*window, QString::fromStdString(small + "/out.bin"), QStringLiteral("1"), 2, 1, 1);
    QTRY_VERIFY_WITH_TIMEOUT(RunHasEnded(*window), kRunTimeoutMs);
    const std::vector<padmill::MessageBoxRecord>& boxes = MessageBox::ShownBoxes();
    // After No there is no closing message, because no run has begun.
    QCOMPARE(boxes.size(), size_t{goOn ? 2u : 1u});
    QCOMPARE(boxes[0].caption, QStringLiteral("Vellox"));
    QCOMPARE(boxes[0].text, QString::fromStdString(padmill::StorageShortfallText(*shortfall)) +
                                QStringLiteral("\nこのまま作成を始めますか？"));
    QCOMPARE(boxes[0].icon, QMessageBox::Warning);
    QCOMPARE(boxes[0].buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(boxes[0].defaultButton, QMessageBox::No);
    // The names are gone from the settings in both cases, whether the run never began or ended in
    // failure.
    QVERIFY(window->CommonInfo().GetOutputFileNames().empty());
    if (goOn) {
        QCOMPARE(boxes[1].text, QString::fromUtf8(padmill::ClosingMessageText(padmill::RunOutcome::kFailed)));
        // The first file takes up the whole file system and is complete at 1048576 bytes; the
        // second finds no room and makes the run fail.
        QCOMPARE(QFileInfo(QString::fromStdString(small + "/out[0].bin")).size(), qint64{1048576});
    } else {
        QVERIFY(QDir(QString::fromStdString(small)).isEmpty());
    }
}

void MainDialogTest::cancelInTheMiddle() {
    // After the storage question, which a disk of less than 50 GiB free asks first.
    StartLongRun(QStringLiteral("50"), 3);
    // Queued for the closing message, which a cancelled run shows too.
    MessageBox::SetNextAnswer(QMessageBox::Ok);
    QTest::mouseClick(window->Button_CANCEL, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(RunHasEnded(*window), kRunTimeoutMs);
    VerifyOnlyBox(QString::fromUtf8("キャンセルしました"), QMessageBox::NoIcon);
    // Read after the run has ended, when the size no longer changes.
    const qint64 written = QFileInfo(dir->filePath(QStringLiteral("big.bin"))).size();
    QVERIFY(written > 0);
    QCOMPARE(written % 1048576, qint64{0});  // the worker stops between blocks
    QVERIFY(window->Label_PROGRESS->text() != QStringLiteral("100%"));
    // The false marks the file as not whole, in contrast to the finished out[0].txt in
    // closingMessagesTellWhatHappened(). The function passed along leaves the name as it is.
    QCOMPARE(MessageBox::ShownBoxes().front().informativeText,
             QString::fromStdString(padmill::KeptFilesText({{"big.bin", uint64_t(written), false}},
                                                           [](const std::string& name) { return name; })));

    // A Cancel that arrives after the run has ended reaches nothing.
    window->Button_CANCELClick();
    // Still the one box of the cancelled run; a second one would have had no answer queued.
    QCOMPARE(MessageBox::ShownBoxes().size(), size_t{1});
}

// A failed run names the file and the reason, then the files it leaves: the earlier ones whole.
void MainDialogTest::closingMessagesTellWhatHappened() {
    // The directory stands in the way of the second of three files, so the first is written and
    // the run fails at the next one.
    QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("out[1].txt")));
    MessageBox::SetNextAnswer(QMessageBox::Ok);
    PressStart(*window, dir->filePath(QStringLiteral("out.txt")), QStringLiteral("10"), 0, 2);
    QTRY_VERIFY_WITH_TIMEOUT(RunHasEnded(*window), kRunTimeoutMs);
    const std::string failed = dir->filePath(QStringLiteral("out[1].txt")).toStdString();
    // The reason comes first, then an empty line, then the files kept. out[0].txt is listed with
    // its 10 bytes as whole; out[2].txt does not appear, since the run stopped before it.
    const std::string expected =
        padmill::WriteFailureText(failed, std::make_error_code(std::errc::is_a_directory)) + "\n\n" +
        padmill::KeptFilesText({{"out[0].txt", 10, true}}, [](const std::string& name) { return name; });
    QCOMPARE(MessageBox::ShownBoxes().front().informativeText, QString::fromStdString(expected));
}

void MainDialogTest::closingDuringRunAsksFirst_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("yes");
    // Three ways to close with two answers each make six rows.
    for (const char* way : {"title bar", "File > Exit", "Ctrl+Q"}) {
        QTest::addRow("%s, Yes", way) << QString::fromLatin1(way) << true;
        QTest::addRow("%s, No", way) << QString::fromLatin1(way) << false;
    }
}

// Yes stops the run between blocks, keeps what was written and closes without the closing
// message; No goes back to the run.
void MainDialogTest::closingDuringRunAsksFirst() {
    QFETCH(QString, way);
    QFETCH(bool, yes);
    StartLongRun(QStringLiteral("50"), 3);
    // The answer must be there beforehand: each of the three ways below returns only after the
    // question has been answered, so the boxes can be counted without waiting.
    MessageBox::SetNextAnswer(yes ? QMessageBox::Yes : QMessageBox::No);
    if (way == QStringLiteral("title bar")) {
        window->close();
    } else if (way == QStringLiteral("Ctrl+Q")) {
        // A shortcut acts only in the active window, so a key sent earlier could go unheard.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(window.get(), Qt::Key_Q, Qt::ControlModifier);
    } else {
        window->X1->trigger();
    }
    QCOMPARE(MessageBox::ShownBoxes().size(), size_t{1});
    // Refers into the record itself, so it is read before a further box is added, which could move
    // the entries.
    const padmill::MessageBoxRecord& question = MessageBox::ShownBoxes().front();
    QCOMPARE(question.icon, QMessageBox::Question);
    QCOMPARE(question.buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(question.defaultButton, QMessageBox::No);
    // After Yes, the window is closed and the run is over by the time the call returns; after No,
    // neither has happened.
    QCOMPARE(window->isVisible(), !yes);
    QCOMPARE(RunHasEnded(*window), yes);
    // The run is still going after No and would write 50 GByte, so it is stopped here. Its closing
    // message needs an answer of its own.
    if (!yes) {
        MessageBox::SetNextAnswer(QMessageBox::Ok);
        window->Button_CANCELClick();
        QTRY_VERIFY_WITH_TIMEOUT(RunHasEnded(*window), kRunTimeoutMs);
    }
    const qint64 written = QFileInfo(dir->filePath(QStringLiteral("big.bin"))).size();
    QVERIFY(written > 0);
    QCOMPARE(written % 1048576, qint64{0});
}

// The run ends (here it is cancelled from behind the box) while the quit question is open: the
// question goes, the closing message is shown alone, and the window closes once it is confirmed.
void MainDialogTest::runEndingUnderTheQuitQuestionTakesItAway() {
    StartLongRun(QStringLiteral("50"), 3);
    // Fires while close() below is waiting in the question. With the window as context, the timer
    // is dropped if the window is destroyed first.
    QTimer::singleShot(100, window.get(), [this] { window->Button_CANCELClick(); });
    // The question stays open long enough for the timer to act. The No helps to tell the cases
    // apart: that answer would leave the window open, so the closed window at the end shows that
    // the question was not settled by it.
    MessageBox::HoldNextBoxOpen(std::chrono::seconds(10), QMessageBox::No);
    // Goes to the closing message, the second box to appear.
    MessageBox::SetNextAnswer(QMessageBox::Ok);
    window->close();
    // Looked at after close() has returned, when both boxes are on record.
    const std::vector<padmill::MessageBoxRecord>& boxes = MessageBox::ShownBoxes();
    QCOMPARE(boxes.size(), size_t{2});
    QCOMPARE(boxes[0].icon, QMessageBox::Question);
    QCOMPARE(boxes[1].text, QString::fromUtf8("キャンセルしました"));
    QVERIFY(!window->isVisible());
    QVERIFY(RunHasEnded(*window));
}

void MainDialogTest::setInputEnabled_data() {
    QTest::addColumn<bool>("enabled");
    QTest::addRow("locked") << false;
    QTest::addRow("unlocked again") << true;
}

void MainDialogTest::setInputEnabled() {
    QFETCH(bool, enabled);
    TMainDialog& w = *window;
    // Progress is set before the lock, to show at the end that locking leaves both label and bar
    // as they were: 2 of 3 still reads 66%.
    w.ShowProgress(3, 2);
    // Both rows lock first, so "unlocked again" tests a real way back, and "locked" also shows
    // that locking twice is harmless to the result.
    w.SetInputEnabled(false);
    w.SetInputEnabled(enabled);
    for (QWidget* input : {static_cast<QWidget*>(w.Edit_OUTPUT), static_cast<QWidget*>(w.Button_OUTPUT),
                           static_cast<QWidget*>(w.RadioGroup_MODE), static_cast<QWidget*>(w.Edit_OUTSIZE),
                           static_cast<QWidget*>(w.RadioGroup_OUT_SIZE_UNIT),
                           static_cast<QWidget*>(w.ComboBox_OUTPUT_FILE_NUM)}) {
        QVERIFY2(input->isEnabled() == enabled, qPrintable(input->objectName()));
    }
    QCOMPARE(w.U1->isEnabled(), enabled);
    QCOMPARE(w.C1->isEnabled(), enabled);
    QVERIFY(w.X1->isEnabled());
    QVERIFY(w.V1->isEnabled());
    // The menus stay enabled as a whole, because a greyed menu would also bar the commands that
    // remain usable during a run.
    for (QMenu* menu : {w.F1, w.T1, w.H1}) {
        QVERIFY(menu->menuAction()->isEnabled());
    }
    // One of the two buttons is hidden, not disabled, which is why both still count as enabled in
    // the list of untouched controls below.
    QCOMPARE(w.Button_START->isHidden(), !enabled);
    QCOMPARE(w.Button_CANCEL->isHidden(), enabled);
    // Every caption of a locked input greys with it.
    for (QGroupBox* caption :
         {w.GroupBox_OUTPUT, w.GroupBox_OUTPUT_FILE_NUM, w.GroupBox_OUT_SIZE,
          static_cast<QGroupBox*>(w.RadioGroup_MODE), static_cast<QGroupBox*>(w.RadioGroup_OUT_SIZE_UNIT)}) {
        QVERIFY2(caption->isEnabled() == enabled, qPrintable(caption->objectName()));
    }
    for (QWidget* untouched :
         {static_cast<QWidget*>(w.Button_START), static_cast<QWidget*>(w.Button_CANCEL),
          static_cast<QWidget*>(w.ProgressBar_WRITE_PROCESS), static_cast<QWidget*>(w.Label_PROGRESS)}) {
        QVERIFY2(untouched->isEnabled(), qPrintable(untouched->objectName()));
    }
    QCOMPARE(w.Label_PROGRESS->text(), QStringLiteral("66%"));
    QCOMPARE(w.ProgressBar_WRITE_PROCESS->value(), 2);
}

// The percentage is cut, not rounded: 51199 of 51200 is 99.998 and shows 99%, so 100% appears only
// when all is done. The row with 29 of 100 guards against floating point, where 0.29 * 100 comes
// out just under 29 and would be cut to 28.
void MainDialogTest::showProgress_data() {
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("done");
    QTest::addColumn<QString>("label");
    QTest::addRow("start") << 100 << 0 << "0%";
    QTest::addRow("one third") << 3 << 1 << "33%";
    QTest::addRow("two thirds cut, not rounded") << 3 << 2 << "66%";
    QTest::addRow("full") << 7 << 7 << "100%";
    QTest::addRow("29 of 100, exactly") << 100 << 29 << "29%";
    QTest::addRow("a run of 51200 units") << 51200 << 51199 << "99%";
}

void MainDialogTest::showProgress() {
    QFETCH(int, total);
    QFETCH(int, done);
    QFETCH(QString, label);
    window->ShowProgress(total, done);
    QCOMPARE(window->Label_PROGRESS->text(), label);
    QCOMPARE(window->ProgressBar_WRITE_PROCESS->minimum(), 0);
    // The bar counts in the units of the run with the total as its maximum, while the label alone
    // is in percent.
    QCOMPARE(window->ProgressBar_WRITE_PROCESS->maximum(), total);
    QCOMPARE(window->ProgressBar_WRITE_PROCESS->value(), done);
}

void MainDialogTest::browseKeepsTheLastChosenName() {
    using padmill::FileDialog;
    const QString chosen = dir->filePath(QStringLiteral("chosen.txt"));
    window->Edit_OUTPUT->setText(QStringLiteral("typed.txt"));
    // Takes the place of the user's choice, so no real dialog has to be operated; the empty name
    // further down means that the dialog was cancelled.
    FileDialog::SetNextFileName(chosen);
    QTest::mouseClick(window->Button_OUTPUT, Qt::LeftButton);
    QCOMPARE(FileDialog::LastStartName(), QString());  // not the text of the edit
    QCOMPARE(window->Edit_OUTPUT->text(), chosen);

    window->Edit_OUTPUT->setText(QStringLiteral("typed again.txt"));
    FileDialog::SetNextFileName(QString());  // the user cancels
    QTest::mouseClick(window->Button_OUTPUT, Qt::LeftButton);
    // The dialog starts from the name last chosen in it, although the edit has been typed over
    // since. Cancelling leaves the typed text alone.
    QCOMPARE(FileDialog::LastStartName(), chosen);
    QCOMPARE(window->Edit_OUTPUT->text(), QStringLiteral("typed again.txt"));
}

// The test program has no manual beside it: 目次 shows the one built in.
void MainDialogTest::helpShowsTheManual() {
    window->C1->trigger();
    // The help window is a child of the main window, so it can be found from there and is
    // destroyed along with it.
    auto* help = window->findChild<padmill::HelpWindow*>();
    QVERIFY(help);
    QVERIFY(help->isVisible());
    QCOMPARE(help->windowTitle(), QStringLiteral("Padmill マニュアル"));
    QVERIFY(help->Browser->toPlainText().contains(QStringLiteral("ファイル出力開始")));
    // Japanese runs on without spaces: a line of the source that wraps between two Japanese
    // characters must not show as a gap.
    const QString japanese = QStringLiteral("[\\x{3000}-\\x{30FF}\\x{4E00}-\\x{9FFF}\\x{FF00}-\\x{FFEF}]");
    // Matches blanks between two characters from the ranges for kana, ideographs and full-width
    // forms. A blank next to a Latin letter does not match, and neither does a newline, so the end
    // of a paragraph is no gap.
    const QRegularExpression gap(japanese + QStringLiteral("[ \\t\\x{00A0}\\x{2028}]+") + japanese);
    const QString rendered = help->Browser->toPlainText();
    for (QRegularExpressionMatchIterator found = gap.globalMatch(rendered); found.hasNext();) {
        const QRegularExpressionMatch match = found.next();
        // The message shows ten characters on each side of the gap, hence the 20 added to its
        // length. The test ends at the first gap found.
        QFAIL(qPrintable(QStringLiteral("a space between Japanese characters: ") +
                         rendered.mid(match.capturedStart() - 10, match.capturedLength() + 20)));
    }
    QVERIFY(MessageBox::ShownBoxes().empty());
    // A second request brings up the same window again and does not add another.
    window->C1->trigger();
    QCOMPARE(window->findChildren<padmill::HelpWindow*>().size(), 1);
}

void MainDialogTest::keys_data() {
    QTest::addColumn<QKeySequence>("closing");
    QTest::addRow("Esc") << QKeySequence(Qt::Key_Escape);
    QTest::addRow("Ctrl+W") << QKeySequence(Qt::CTRL | Qt::Key_W);
}

// F1 opens the manual, Esc and Ctrl+W close it, Ctrl+Q quits an idle window without a question.
void MainDialogTest::keys() {
    QFETCH(QKeySequence, closing);
    // Shortcuts act in the active window, so the main window is activated before F1 and once more
    // before Ctrl+Q.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_F1);
    auto* help = window->findChild<padmill::HelpWindow*>();
    QVERIFY(help);
    QVERIFY(help->isVisible());
    help->activateWindow();  // the offscreen platform leaves that to the test
    QTRY_COMPARE(QApplication::activeWindow(), help);
    // Sent to the text view and not to the help window, so the closing keys have to work while the
    // view has the focus.
    QTest::keySequence(help->Browser, closing);
    QVERIFY(!help->isVisible());
    QVERIFY(window->isVisible());
    window->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), window.get());
    QTest::keyClick(window.get(), Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!window->isVisible());
    // No answer was queued, as an idle window has no run to ask about.
    QVERIFY(MessageBox::ShownBoxes().empty());
}

// Time left and speed once known, and the file being written, while the run goes, read out as the
// details' description; after it only the percentage stays.
void MainDialogTest::progressDetailWhileARunGoes() {
    // Multiplication binds tighter than the shift, so this is 150 << 30, the 150 GiB of three
    // files of 50, checked as if it were a single file.
    const bool asked = AnswerStorageQuestion(3 * 50 * uint64_t{1} << 30);
    PressStart(*window, dir->filePath(QStringLiteral("big.bin")), QStringLiteral("50"), 3, 2, 1);
    QCOMPARE(MessageBox::ShownBoxes().size(), size_t{asked});
    // The time left is not known at the start, so the test waits for the words that announce it.
    QTRY_VERIFY_WITH_TIMEOUT(window->Label_PROGRESS_DETAIL->text().contains(QStringLiteral("残り ")),
                             kRunTimeoutMs);
    // The line ends with the speed, two spaces, and the number of the file being written out of
    // the number of files.
    QVERIFY(window->Label_PROGRESS_DETAIL->text().endsWith(QStringLiteral("/s  1 / 3")));
    // A screen reader reads the line as the description of the details.
    const auto describedAsShown = [&] {
        return window->Label_PROGRESS_DETAIL->accessibleDescription() ==
               window->Label_PROGRESS_DETAIL->text();
    };
    QVERIFY(describedAsShown());
    // The next file is named at once, however soon after the last detail.
    window->ShowProgress(3, 2);
    // Two of three units done means that two of the three files are complete, so the third is
    // named.
    QVERIFY(window->Label_PROGRESS_DETAIL->text().endsWith(QStringLiteral("/s  3 / 3")));
    QVERIFY(describedAsShown());
    MessageBox::SetNextAnswer(QMessageBox::Ok);
    window->Button_CANCELClick();
    QTRY_VERIFY_WITH_TIMEOUT(RunHasEnded(*window), kRunTimeoutMs);
    // The details and their description are emptied together, so a screen reader is not left with
    // the last line of a finished run.
    QCOMPARE(window->Label_PROGRESS_DETAIL->text(), QString());
    QVERIFY(describedAsShown());
    QVERIFY(window->Label_PROGRESS->text().endsWith(QLatin1Char('%')));
}

void MainDialogTest::helpFindsTheManualBesideTheExecutableFirst() {
    using padmill::UiLanguage;
    const QString bin = dir->filePath(QStringLiteral("bin"));
    // Neither the directory nor a manual in it exists yet, so the address of the one built into
    // the program comes back.
    QCOMPARE(padmill::FindManual(bin, UiLanguage::kEnglish),
             QUrl(QStringLiteral("qrc:/manual/padmill.en.md")));
    QVERIFY(QDir(dir->path()).mkpath(QStringLiteral("bin/manual")));
    QFile beside(dir->filePath(QStringLiteral("bin/manual/padmill.ja.md")));
    QVERIFY(beside.open(QIODevice::WriteOnly));
    beside.write("# Beside\n");
    beside.close();
    // Each language is looked up by itself: the Japanese manual now lies beside the program and is
    // preferred, while the English one is still missing there and stays with the built-in address.
    QCOMPARE(padmill::FindManual(bin, UiLanguage::kJapanese), QUrl::fromLocalFile(beside.fileName()));
    QCOMPARE(padmill::FindManual(bin, UiLanguage::kEnglish),
             QUrl(QStringLiteral("qrc:/manual/padmill.en.md")));
}

void MainDialogTest::typingStopsAtThePathLimitAChosenPathStaysWhole() {
    QLineEdit* edit = window->Edit_OUTPUT;
    // Fills the edit to its limit; the key typed at the end must then change nothing.
    edit->setText(QString(padmill::kMaxPathBytes, QLatin1Char('a')));
    edit->end(false);
    QTest::keyClick(edit, Qt::Key_B);
    QCOMPARE(edit->text().size(), padmill::kMaxPathBytes);

    // 600 letters and the directory are beyond the 512 bytes allowed.
    const QString chosen = dir->filePath(QString(600, QLatin1Char('c')));
    padmill::FileDialog::SetNextFileName(chosen);
    QTest::mouseClick(window->Button_OUTPUT, Qt::LeftButton);
    // A path from the dialog is not cut to the limit, since a shortened one would name another
    // file.
    QCOMPARE(edit->text(), chosen);
    edit->end(false);
    QTest::keyClick(edit, Qt::Key_Backspace);
    // Deleting a character takes away that one alone; the limit for typing does not trim the rest.
    // With 599 letters left the path is still too long, so Start refuses it.
    QCOMPARE(edit->text(), chosen.chopped(1));
    MessageBox::SetNextAnswer(QMessageBox::Ok);
    QTest::mouseClick(window->Button_START, Qt::LeftButton);
    VerifyOnlyBox(QStringLiteral("出力パス、ファイル名が長すぎます。"), QMessageBox::Critical);
}

// Qt::Key_Return is the main Enter key and Qt::Key_Enter the one on the keypad; the rows use both
// on the button and one on each edit.
void MainDialogTest::enterPressesTheFocusedButtonOnly_data() {
    QTest::addColumn<QString>("focused");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("pressed");
    QTest::addRow("Enter on Start") << QStringLiteral("Button_START") << int(Qt::Key_Return) << true;
    QTest::addRow("keypad Enter on Start") << QStringLiteral("Button_START") << int(Qt::Key_Enter) << true;
    QTest::addRow("Enter on the path") << QStringLiteral("Edit_OUTPUT") << int(Qt::Key_Return) << false;
    QTest::addRow("Enter on the size") << QStringLiteral("Edit_OUTSIZE") << int(Qt::Key_Enter) << false;
}

// With an empty path a press of Start shows the refusal at once; no button is the window's default.
void MainDialogTest::enterPressesTheFocusedButtonOnly() {
    QFETCH(QString, focused);
    QFETCH(int, key);
    QFETCH(bool, pressed);
    auto* control = window->findChild<QWidget*>(focused);
    QVERIFY(control);
    control->setFocus();
    if (pressed) {
        MessageBox::SetNextAnswer(QMessageBox::Ok);  // an answer left unused would answer a later test's box
    }
    // Real events from the keypad carry this modifier, so the simulated key does too.
    const Qt::KeyboardModifiers modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    QTest::keyClick(control, Qt::Key(key), modifiers);
    QCOMPARE(MessageBox::ShownBoxes().size(), size_t{pressed ? 1u : 0u});
    // A default button would also be pressed by Enter from the edits, against the last two rows.
    for (const QPushButton* button : window->findChildren<QPushButton*>()) {
        QVERIFY2(!button->isDefault(), qPrintable(button->objectName()));
    }
}

void MainDialogTest::tabOrder() {
    // Gives the radio buttons of a group the name of the group, so that the group counts as one
    // stop in the list; other controls get an empty name here.
    const auto groupOfRadio = [](QWidget* stop) {
        return qobject_cast<QRadioButton*>(stop) ? stop->parentWidget()->objectName() : QString();
    };
    // Button_CANCEL is not in the list, because it is hidden while no run goes and cannot take the
    // focus.
    const QStringList expected{QStringLiteral("Edit_OUTPUT"),     QStringLiteral("Button_OUTPUT"),
                               QStringLiteral("RadioGroup_MODE"), QStringLiteral("ComboBox_OUTPUT_FILE_NUM"),
                               QStringLiteral("Edit_OUTSIZE"),    QStringLiteral("RadioGroup_OUT_SIZE_UNIT"),
                               QStringLiteral("Button_START")};
    QCOMPARE(TabStops(*window, window->Edit_OUTPUT, groupOfRadio), expected);
}

void MainDialogTest::aboutBox() {
    TAboutBox about;
    QCOMPARE(about.windowTitle(), QStringLiteral("バージョン情報"));
    QCOMPARE(about.minimumSize(), about.maximumSize());
    QCOMPARE(about.ProductName->text(), QStringLiteral("Padmill"));
    QCOMPARE(about.Version->text(), QStringLiteral("バージョン番号 : 0.50"));
    // qVersion() is the version of the Qt library running, which can differ from the one the
    // program was built with.
    QCOMPARE(about.QtVersion->text(), QStringLiteral("Qt ") + QLatin1String(qVersion()));
    QCOMPARE(about.Comments->text(), QStringLiteral("任意のサイズのファイルを作成します。"));
    QVERIFY(!about.ProgramIcon->pixmap().isNull());
    QVERIFY(about.OKButton->isDefault());
    about.show();
    // Called after show(), because frameGeometry() includes the window's frame, which is not
    // settled before.
    about.CentreOnScreen();
    const QPoint offCentre = about.frameGeometry().center() - about.screen()->availableGeometry().center();
    // The two distances are added: one pixel off in each direction passes, which leaves room for
    // halving odd sizes, while 2 and 1 would fail.
    QVERIFY2(offCentre.manhattanLength() <= 2,
             qPrintable(QStringLiteral("%1, %2").arg(offCentre.x()).arg(offCentre.y())));
    // Return on the OK button must accept the dialog and close it.
    QTest::keyClick(about.OKButton, Qt::Key_Return);
    QCOMPARE(about.result(), int(QDialog::Accepted));
    QVERIFY(!about.isVisible());
}

void MainDialogTest::menuOpensItsDialogModally_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("dialogTitle");
    QTest::addRow("機能設定") << "U1"
                              << "機能設定";
    QTest::addRow("バージョン情報") << "V1"
                                    << "バージョン情報";
}

// The program's dialogs are reached through their globals, as at start-up; each menu command must
// show its own dialog, modally.
void MainDialogTest::menuOpensItsDialogModally() {
    QFETCH(QString, action);
    QFETCH(QString, dialogTitle);
    TFunctionDlg functionDlg(window->CommonInfo());
    TAboutBox about;
    // The globals point to local dialogs just for the command and go back to nullptr below, before
    // those dialogs are destroyed.
    FunctionDlg = &functionDlg;
    AboutBox = &about;
    QString shownTitle;
    // Queued before the command, which does not return while its modal dialog is open. The reader
    // notes the title and rejects the dialog, which lets the command return.
    QTimer::singleShot(0, this, [&shownTitle] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            shownTitle = dialog->windowTitle();
            dialog->reject();
        }
    });
    window->findChild<QAction*>(action)->trigger();
    FunctionDlg = nullptr;
    AboutBox = nullptr;
    // An empty title would mean that no modal dialog was open when the timer fired.
    QCOMPARE(shownTitle, dialogTitle);
    QVERIFY(!functionDlg.isVisible());
    QVERIFY(!about.isVisible());
}

QTEST_MAIN(MainDialogTest)
#include "MainDialogTest.moc"
