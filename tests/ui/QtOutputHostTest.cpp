/*
 * Checks how requests made on a worker thread are carried out on the UI thread, and what the
 * resulting message boxes say and how they are laid out. The host tests begin with StartHost, let
 * a std::thread call the host, run the event loop until the unlock is recorded in carriedOut, then
 * join the thread and compare. The layout tests need no host: they open a box and measure it from
 * a timer while it is up. The record of shown boxes is shared through MessageBox, so each test
 * clears it before it starts.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <QtTest>
#include <optional>
#include <thread>

#include "MessageBox.h"
#include "Messages.h"
#include "QtOutputHost.h"
#include "run/StorageCheck.h"

// QTest::addColumn and QFETCH carry values by metatype, so the column types need these
// declarations, made outside any namespace.
Q_DECLARE_METATYPE(padmill::RunOutcome)
Q_DECLARE_METATYPE(std::optional<padmill::WriteFailure>)
Q_DECLARE_METATYPE(std::vector<padmill::KeptFile>)

using padmill::MessageBox;

// What the host carried out on the UI thread, in order, and how many boxes had been shown by then.
struct HostRequest {
    enum Kind { Progress, InputEnabled } kind;
    // Set for Progress only; an InputEnabled entry leaves it 0, just as a Progress entry leaves
    // enabled false.
    int32_t done = 0;
    bool enabled = false;
    size_t boxesShownBefore = 0;
};

inline constexpr int32_t kTotal = 200000;

// One object serves all the tests and data rows, so whatever a test leaves in the members is still
// there for the next. QtTest pairs a slot with its data by name: the slot ending in _data runs
// first and supplies the rows.
class QtOutputHostTest : public QObject {
    Q_OBJECT
private slots:
    void requestsFromTheWorkerKeepTheirOrder();
    void aClosingWindowAnswersTheClosingMessageWithoutABox();
    void closingMessageTellsWhatHappenedToTheFiles_data();
    void closingMessageTellsWhatHappenedToTheFiles();
    void aBoxIsWideEnoughForItsCaptionButtonAndDetails_data();
    void aBoxIsWideEnoughForItsCaptionButtonAndDetails();
    void aLongNameWrapsInsideItsBox_data();
    void aLongNameWrapsInsideItsBox();

private:
    void StartHost();
    // Looks at the kind of the last entry, not at the value of enabled. That is enough because
    // StartHost drops the entry of its own lock, which leaves the worker's closing call as the
    // only source of InputEnabled.
    bool Unlocked() const {
        return !carriedOut.empty() && carriedOut.back().kind == HostRequest::InputEnabled;
    }

    // Declared before host, so it is destroyed after the host that was built on it.
    QWidget window;
    std::unique_ptr<padmill::QtOutputHost> host;
    std::vector<HostRequest> carriedOut;
};

void QtOutputHostTest::StartHost() {
    carriedOut.clear();
    MessageBox::ClearShownBoxes();
    host = std::make_unique<padmill::QtOutputHost>(
        window,
        [this](int32_t total, int32_t done) {
            // A failed check returns from this lambda alone, so the request is then not recorded.
            QVERIFY(QThread::currentThread() == window.thread());
            QCOMPARE(total, kTotal);
            carriedOut.push_back({HostRequest::Progress, done, false, MessageBox::ShownBoxes().size()});
        },
        [this](bool enabled) {
            carriedOut.push_back({HostRequest::InputEnabled, 0, enabled, MessageBox::ShownBoxes().size()});
        });
    // Puts the host in the state of a started run before any worker exists; the next line relies
    // on the lock having set RunInProgress.
    host->SetInputEnabled(false);
    QVERIFY(host->RunInProgress());
    // Without this second clear, a recorded lock would already satisfy Unlocked() and the wait in
    // the tests would end too early.
    carriedOut.clear();
}

// A fast run asks for far more progress than the window can draw: requests may be merged, but the
// last progress is shown, before the closing message, and the unlock comes last.
void QtOutputHostTest::requestsFromTheWorkerKeepTheirOrder() {
    StartHost();
    MessageBox::SetNextAnswer(QMessageBox::Ok);
    std::thread worker([this] {
        // Both ends are included, so 200,001 requests are made and the last one reports done equal
        // to the total.
        for (int32_t done = 0; done <= kTotal; ++done) {
            host->ShowProgress(kTotal, done);
        }
        host->ShowClosingMessage({padmill::RunOutcome::kCreated});
        host->SetInputEnabled(true);
    });
    // The wait keeps this thread's event loop running, which is what lets the worker's requests be
    // carried out here. Joining first would block that loop.
    QTRY_VERIFY_WITH_TIMEOUT(Unlocked(), 30000);
    worker.join();

    QVERIFY(!host->RunInProgress());
    // At least one progress and the unlock; with fewer entries the index size() - 2 below would
    // wrap around.
    QVERIFY(carriedOut.size() >= 2);
    const HostRequest& lastProgress = carriedOut[carriedOut.size() - 2];
    QCOMPARE(lastProgress.kind, HostRequest::Progress);
    QCOMPARE(lastProgress.done, kTotal);
    // Covers all entries but the unlock. Merging may skip values but not repeat or reverse them:
    // 0, 57, 200000 passes, while 57, 57 fails. No box may have been shown before any of them.
    for (size_t i = 0; i + 1 < carriedOut.size(); ++i) {
        QCOMPARE(carriedOut[i].kind, HostRequest::Progress);
        QCOMPARE(carriedOut[i].boxesShownBefore, size_t{0});
        QVERIFY(i == 0 || carriedOut[i].done > carriedOut[i - 1].done);
    }
    QVERIFY(carriedOut.back().enabled);
    QCOMPARE(carriedOut.back().boxesShownBefore, size_t{1});
    QCOMPARE(MessageBox::ShownBoxes().size(), size_t{1});
    QCOMPARE(MessageBox::ShownBoxes().front().text, QStringLiteral("ファイルを作成しました"));
    QCOMPARE(MessageBox::ShownBoxes().front().icon, QMessageBox::NoIcon);
}

void QtOutputHostTest::aClosingWindowAnswersTheClosingMessageWithoutABox() {
    StartHost();
    // Set before the worker starts, so its message already finds the host silent. No answer is
    // queued, as no box is expected.
    host->AnswerClosingMessagesSilently();
    std::thread worker([this] {
        host->ShowClosingMessage({padmill::RunOutcome::kCancelled});
        host->SetInputEnabled(true);
    });
    QTRY_VERIFY_WITH_TIMEOUT(Unlocked(), 30000);
    worker.join();
    QVERIFY(MessageBox::ShownBoxes().empty());
}

void QtOutputHostTest::closingMessageTellsWhatHappenedToTheFiles_data() {
    using padmill::KeptFile;
    QTest::addColumn<padmill::RunOutcome>("outcome");
    QTest::addColumn<std::optional<padmill::WriteFailure>>("failure");
    QTest::addColumn<std::vector<KeptFile>>("kept");
    QTest::addColumn<QString>("details");
    const padmill::WriteFailure full{"/d/a[1].bin", std::make_error_code(std::errc::no_space_on_device)};
    const QString reason = QStringLiteral("/d/a[1].bin: デバイスに空き領域がありません");
    QTest::addRow("created") << padmill::RunOutcome::kCreated << std::optional<padmill::WriteFailure>()
                             << std::vector<KeptFile>() << QString();
    // 2,113,929,216 / 1,073,741,824 is 1.96875, shown rounded as 1.97 GiB. The false in the third
    // field brings the remark after the size.
    QTest::addRow("cancelled") << padmill::RunOutcome::kCancelled << std::optional<padmill::WriteFailure>()
                               << std::vector<KeptFile>{{"/d/a.bin", 2113929216, false}}
                               << QStringLiteral(
                                      "残したファイル:\na.bin: 1.97 GiB（2,113,929,216 バイト）、書きかけ");
    // The reason gives the failed file's whole path, the list below it only file names. The first
    // file has true in its third field and so gets no remark.
    QTest::addRow("failed with files kept")
        << padmill::RunOutcome::kFailed << std::optional(full)
        << std::vector<KeptFile>{{"/d/a[0].bin", 1048576, true}, {"/d/a[1].bin", 4096, false}}
        << reason + QStringLiteral(
                        "\n\n残したファイル:\na[0].bin: 1 MiB（1,048,576 バイト）\n"
                        "a[1].bin: 4 KiB（4,096 バイト）、書きかけ");
    // With the fourth field true, the remark differs from that of a file cut short, although the
    // third is false here too. 1,000 bytes is below 1 KiB, so only the byte count appears.
    QTest::addRow("failed in the close of a file written in full")
        << padmill::RunOutcome::kFailed
        << std::optional(padmill::WriteFailure{"/d/a.bin", std::make_error_code(std::errc::io_error)})
        << std::vector<KeptFile>{{"/d/a.bin", 1000, false, true}}
        << QStringLiteral(
               "/d/a.bin: 入出力エラーです\n\n残したファイル:\na.bin: 1,000 "
               "バイト、全て書き込んだが同期かクローズに失敗");
    // With nothing kept, the reason stands alone, without the heading or the blank line before it.
    QTest::addRow("failed before any file")
        << padmill::RunOutcome::kFailed << std::optional(full) << std::vector<KeptFile>() << reason;
}

// Below the closing message: why the run failed, as padmill-cli words it, and the files it left by
// name. A second run's box tells nothing of the first.
void QtOutputHostTest::closingMessageTellsWhatHappenedToTheFiles() {
    QFETCH(padmill::RunOutcome, outcome);
    QFETCH(std::optional<padmill::WriteFailure>, failure);
    QFETCH(std::vector<padmill::KeptFile>, kept);
    QFETCH(QString, details);
    StartHost();
    // One answer for each of the two boxes the worker asks for.
    MessageBox::SetNextAnswer(QMessageBox::Ok);
    MessageBox::SetNextAnswer(QMessageBox::Ok);
    // The captured locals outlive the worker because it is joined before the function ends.
    std::thread worker([&] {
        host->ShowClosingMessage({outcome, failure, kept});
        host->ShowClosingMessage({padmill::RunOutcome::kCreated});
        host->SetInputEnabled(true);
    });
    QTRY_VERIFY_WITH_TIMEOUT(Unlocked(), 30000);
    worker.join();
    QCOMPARE(MessageBox::ShownBoxes().size(), size_t{2});
    // Compared with the function that supplies the text, so this checks that the outcome picks the
    // message, not its wording.
    QCOMPARE(MessageBox::ShownBoxes()[0].text, QString::fromStdString(padmill::ClosingMessageText(outcome)));
    QCOMPARE(MessageBox::ShownBoxes()[0].informativeText, details);
    QCOMPARE(MessageBox::ShownBoxes()[1].informativeText, QString());
}

void QtOutputHostTest::aBoxIsWideEnoughForItsCaptionButtonAndDetails_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("details");
    QTest::addRow("no details") << QStringLiteral("Cancelled.") << QString();
    QTest::addRow("kept files")
        << QStringLiteral("Cancelled.")
        << QStringLiteral(
               "Files kept:\nt[0].bin: 2 GiB (2,147,483,648 bytes)\nt[1].bin: 129 MiB "
               "(135,266,304 bytes), cut short");
    const padmill::StorageShortfall both{161061273600, 81089773568, 53687091200, 4294967295};
    QTest::addRow("storage question") << QString::fromStdString(padmill::StorageShortfallText(both)) +
                                             QStringLiteral("\nこのまま作成を始めますか？")
                                      << QString();
}

// The English "Cancelled." alone would make a box too narrow for its title bar, and the details
// below it would break inside their figures; the storage question's lines never break either.
void QtOutputHostTest::aBoxIsWideEnoughForItsCaptionButtonAndDetails() {
    QFETCH(QString, text);
    QFETCH(QString, details);
    MessageBox::ClearShownBoxes();
    // These starting values make a box that never appears fail the width check.
    int width = 0;
    bool buttonInside = false;
    bool detailsUnbroken = true;
    // Queued before the box opens and run by the box's own event loop, since ShowNotice holds this
    // function up until the box closes. The box must therefore be closed at the end of the lambda.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            return;
        }
        width = box->width();
        const QAbstractButton* ok = box->button(QMessageBox::Ok);
        buttonInside = ok && box->rect().contains(QRect(ok->mapTo(box, QPoint(0, 0)), ok->size()));
        // Each label as tall as with room to spare: no line wraps.
        for (const auto* label : box->findChildren<QLabel*>()) {
            // Compares the label's height at its real width with that at four times the width.
            // Line breaks in the text count in both, so three given lines match, but if one of
            // them wraps, four lines against three fail. A label without word wrap cannot break.
            detailsUnbroken =
                detailsUnbroken && (!label->wordWrap() || label->heightForWidth(label->width()) <=
                                                              label->heightForWidth(4 * label->width()));
        }
        box->accept();
    });
    MessageBox::ShowNotice(nullptr, text, details);
    QVERIFY2(width >= 30 * QFontMetrics(QApplication::font()).averageCharWidth(),
             qPrintable(QString::number(width)));
    QVERIFY(buttonInside);
    QVERIFY(detailsUnbroken);
}

void QtOutputHostTest::aLongNameWrapsInsideItsBox_data() {
    QTest::addColumn<bool>("refusal");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("details");
    // 5 + 502 + 4 = 511 characters with no space among them.
    const QString name = QStringLiteral("/tmp/") + QString(502, QLatin1Char('a')) + QStringLiteral(".bin");
    QTest::addRow("refusal naming the path")
        << true << name + QStringLiteral(": 出力パス、ファイル名が長すぎます。") << QString();
    QTest::addRow("failed write") << false << QStringLiteral("ファイル作成中エラーが発生しました")
                                  << name + QStringLiteral(": File name too long");
}

// Every line of a box lies inside it, a name of hundreds of characters without a space wrapped;
// the recorded text is the text given, and an error keeps its caption and icon.
void QtOutputHostTest::aLongNameWrapsInsideItsBox() {
    QFETCH(bool, refusal);
    QFETCH(QString, text);
    QFETCH(QString, details);
    MessageBox::ClearShownBoxes();
    // Gathers one message with measurements per label that sticks out, so a failure shows them
    // all; empty means the test passes.
    QStringList outside;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            outside << QStringLiteral("no box shown");
            return;
        }
        for (const auto* label : box->findChildren<QLabel*>()) {
            if (label->text().isEmpty() || !label->isVisible()) {
                continue;
            }
            const QRect inBox(label->mapTo(box, QPoint(0, 0)), label->size());
            // Measures the text wrapped at the label's width, with height to spare. A word that
            // cannot be broken comes out wider than the rectangle: a 3,000-pixel name in a
            // 400-pixel label gives 3,000 and is reported, even though the label itself lies
            // inside the box.
            const int drawn =
                label->fontMetrics()
                    .boundingRect(QRect(0, 0, label->width(), 100000), Qt::TextWordWrap, label->text())
                    .width();
            if (!box->rect().contains(inBox) || drawn > label->width()) {
                outside << QStringLiteral("%1 wide in a label of %2 at %3 in a box of %4")
                               .arg(drawn)
                               .arg(label->width())
                               .arg(inBox.x())
                               .arg(box->width());
            }
        }
        box->accept();
    });
    // ShowError is given no details, so the refusal row expects an empty informativeText below.
    if (refusal) {
        MessageBox::ShowError(nullptr, text);
    } else {
        MessageBox::ShowNotice(nullptr, text, details);
    }
    QVERIFY2(outside.isEmpty(), qPrintable(outside.join(QStringLiteral("; "))));
    QCOMPARE(MessageBox::ShownBoxes().size(), size_t{1});
    const padmill::MessageBoxRecord& shown = MessageBox::ShownBoxes().front();
    QCOMPARE(shown.text, text);
    QCOMPARE(shown.informativeText, details);
    QCOMPARE(shown.caption, QStringLiteral("Vellox"));
    QCOMPARE(shown.icon, refusal ? QMessageBox::Critical : QMessageBox::NoIcon);
}

// Supplies a main with a QApplication, which widgets need. The moc output is included because the
// Q_OBJECT class is defined in a source file rather than a header.
QTEST_MAIN(QtOutputHostTest)
#include "QtOutputHostTest.moc"
