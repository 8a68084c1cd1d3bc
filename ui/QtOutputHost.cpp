#include "QtOutputHost.h"

#include <QFileInfo>
#include <QMetaObject>
#include <QThread>
#include <future>
#include <memory>

#include "MessageBox.h"
#include "Messages.h"

namespace padmill {

namespace {

// What happened to the files, below the closing message: why the run failed, the files it leaves.
// The failure names the file by its whole path, as padmill-cli's reason line does; the kept files
// lie in the directory the window shows, and go by their names.
QString ClosingDetails(const RunEnd& end) {
    QStringList details;
    if (end.failure) {
        details << QString::fromStdString(WriteFailureText(end.failure->path, end.failure->error));
    }
    const std::string kept = KeptFilesText(end.keptFiles, [](const std::string& path) {
        return QFileInfo(QString::fromStdString(path)).fileName().toStdString();
    });
    if (!kept.empty()) {
        details << QString::fromStdString(kept);
    }
    return details.join(QStringLiteral("\n\n"));
}

}  // namespace

QtOutputHost::QtOutputHost(QWidget& window, std::function<void(int32_t, int32_t)> showProgress,
                           std::function<void(bool)> setInputEnabled)
    : window(window), showProgress(std::move(showProgress)), setInputEnabled(std::move(setInputEnabled)) {}

bool QtOutputHost::OnUiThread() const {
    return QThread::currentThread() == window.thread();
}

void QtOutputHost::Post(std::function<void()> request) {
    QMetaObject::invokeMethod(&window, std::move(request), Qt::QueuedConnection);
}

// A request merged into a queued one is shown no later than it would have been on its own, and
// still before every request made after it, so the order holds.
void QtOutputHost::ShowProgress(int32_t total, int32_t done) {
    if (OnUiThread()) {
        showProgress(total, done);
        return;
    }
    const MutexLock lock(progressMutex);
    latestTotal = total;
    latestDone = done;
    if (!progressPosted) {
        progressPosted = true;
        Post([this] { ShowLatestProgress(); });
    }
}

void QtOutputHost::ShowLatestProgress() {
    int32_t total = 0;
    int32_t done = 0;
    {
        const MutexLock lock(progressMutex);
        total = latestTotal;
        done = latestDone;
        progressPosted = false;
    }
    showProgress(total, done);
}

void QtOutputHost::ShowClosingMessage(const RunEnd& end) {
    const QString message = QString::fromStdString(ClosingMessageText(end.outcome));
    const QString details = ClosingDetails(end);
    if (OnUiThread()) {
        ShowClosingBox(message, details);
        return;
    }
    // Should the request be dropped unrun, the promise breaks and the wait still ends.
    auto closed = std::make_shared<std::promise<void>>();
    std::future<void> boxClosed = closed->get_future();
    Post([this, message, details, closed] {
        ShowClosingBox(message, details);
        closed->set_value();
    });
    boxClosed.wait();
}

// A question about the run, such as whether to quit, goes before the message that the run has ended.
void QtOutputHost::ShowClosingBox(const QString& text, const QString& details) {
    MessageBox::WithdrawRunQuestion();
    if (!closingSilently) {
        MessageBox::ShowNotice(&window, text, details);
    }
}

void QtOutputHost::SetInputEnabled(bool enabled) {
    if (OnUiThread()) {
        ApplyInputEnabled(enabled);
        return;
    }
    Post([this, enabled] { ApplyInputEnabled(enabled); });
}

void QtOutputHost::ApplyInputEnabled(bool enabled) {
    InputsApplied(enabled);
    setInputEnabled(enabled);
}

}  // namespace padmill
