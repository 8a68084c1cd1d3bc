#include <QWidget>
#include <QtTest>
#include <thread>

#include "MessageBox.h"
#include "QtOutputHost.h"

using padmill::MessageBox;

// What the host carried out on the UI thread, in order, and how many boxes had been shown by then.
struct HostRequest {
    enum Kind { Progress, InputEnabled } kind;
    int32_t done = 0;
    bool enabled = false;
    size_t boxesShownBefore = 0;
};

inline constexpr int32_t kTotal = 200000;

class QtOutputHostTest : public QObject {
    Q_OBJECT
private slots:
    void requestsFromTheWorkerKeepTheirOrder();
    void aClosingWindowAnswersTheClosingMessageWithoutABox();

private:
    void StartHost();
    bool Unlocked() const {
        return !carriedOut.empty() && carriedOut.back().kind == HostRequest::InputEnabled;
    }

    QWidget window;
    std::unique_ptr<padmill::QtOutputHost> host;
    std::vector<HostRequest> carriedOut;
};

void QtOutputHostTest::StartHost() {
    carriedOut.clear();
    MessageBox::clearShownBoxes();
    host = std::make_unique<padmill::QtOutputHost>(
        window,
        [this](int32_t total, int32_t done) {
            QVERIFY(QThread::currentThread() == window.thread());
            QCOMPARE(total, kTotal);
            carriedOut.push_back({HostRequest::Progress, done, false, MessageBox::shownBoxes().size()});
        },
        [this](bool enabled) {
            carriedOut.push_back({HostRequest::InputEnabled, 0, enabled, MessageBox::shownBoxes().size()});
        });
    host->SetInputEnabled(false);
    QVERIFY(host->RunInProgress());
    carriedOut.clear();
}

// A fast run asks for far more progress than the window can draw: requests may be merged, but the
// last progress is shown, before the closing message, and the unlock comes last.
void QtOutputHostTest::requestsFromTheWorkerKeepTheirOrder() {
    StartHost();
    MessageBox::setNextAnswer(QMessageBox::Ok);
    std::thread worker([this] {
        for (int32_t done = 0; done <= kTotal; ++done) {
            host->ShowProgress(kTotal, done);
        }
        host->ShowClosingMessage(padmill::RunOutcome::kCreated);
        host->SetInputEnabled(true);
    });
    QTRY_VERIFY_WITH_TIMEOUT(Unlocked(), 30000);
    worker.join();

    QVERIFY(!host->RunInProgress());
    QVERIFY(carriedOut.size() >= 2);
    const HostRequest& lastProgress = carriedOut[carriedOut.size() - 2];
    QCOMPARE(lastProgress.kind, HostRequest::Progress);
    QCOMPARE(lastProgress.done, kTotal);
    for (size_t i = 0; i + 1 < carriedOut.size(); ++i) {
        QCOMPARE(carriedOut[i].kind, HostRequest::Progress);
        QCOMPARE(carriedOut[i].boxesShownBefore, size_t{0});
        QVERIFY(i == 0 || carriedOut[i].done > carriedOut[i - 1].done);
    }
    QVERIFY(carriedOut.back().enabled);
    QCOMPARE(carriedOut.back().boxesShownBefore, size_t{1});
    QCOMPARE(MessageBox::shownBoxes().size(), size_t{1});
    QCOMPARE(MessageBox::shownBoxes().front().text, QStringLiteral("ファイルを作成しました"));
    QCOMPARE(MessageBox::shownBoxes().front().icon, QMessageBox::NoIcon);
}

void QtOutputHostTest::aClosingWindowAnswersTheClosingMessageWithoutABox() {
    StartHost();
    host->AnswerClosingMessagesSilently();
    std::thread worker([this] {
        host->ShowClosingMessage(padmill::RunOutcome::kCancelled);
        host->SetInputEnabled(true);
    });
    QTRY_VERIFY_WITH_TIMEOUT(Unlocked(), 30000);
    worker.join();
    QVERIFY(MessageBox::shownBoxes().empty());
}

QTEST_MAIN(QtOutputHostTest)
#include "QtOutputHostTest.moc"
