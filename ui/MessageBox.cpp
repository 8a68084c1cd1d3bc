#include "MessageBox.h"

#include <QEventLoop>
#include <QGridLayout>
#include <QRegularExpression>
#include <QScreen>
#include <QSpacerItem>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <utility>

namespace padmill {

namespace {

// Qt makes a box as narrow as it can and wraps its text to that width: a short text ("Cancelled.")
// leaves the title bar too narrow for its caption, and Japanese text breaks anywhere, inside a word
// or a figure. A spacer across the box's grid holds it at a width of some 40 characters, or of its
// longest line beside the icon, up to nearly the screen's width.
void KeepWideEnough(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr) {
        return;
    }
    const QFontMetrics metrics = box.fontMetrics();
    const int beside = box.iconPixmap().width() + metrics.averageCharWidth() * 6;
    int width = metrics.averageCharWidth() * 40;
    for (const QString& line :
         (box.text() + QLatin1Char('\n') + box.informativeText()).split(QLatin1Char('\n'))) {
        width = std::max(width, metrics.horizontalAdvance(line) + beside);
    }
    if (const QScreen* screen = box.screen()) {
        width = std::min(width, screen->availableGeometry().width() * 9 / 10);
    }
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), grid->rowCount(),
                  0, 1, grid->columnCount());
}

// Qt wraps a box's text between words only: a name of hundreds of characters without a space
// would run past the box's right edge. A zero-width space after each character of a run that long
// lets it wrap anywhere; where the line fits, it shows nothing.
QString WrappableAnywhere(const QString& text) {
    static const QRegularExpression longRun(QStringLiteral("\\S{40,}"));
    QString wrappable;
    qsizetype from = 0;
    for (const QRegularExpressionMatch& run : longRun.globalMatch(text)) {
        wrappable += text.mid(from, run.capturedStart() - from);
        for (const QChar c : run.capturedView()) {
            wrappable += c;
            if (!c.isHighSurrogate()) {
                wrappable += QChar(0x200B);
            }
        }
        from = run.capturedEnd();
    }
    return wrappable + text.mid(from);
}

inline constexpr const char* kCaption = "Vellox";

// An answer given in advance; a held one keeps its box open for a while first.
struct AnswerInAdvance {
    QMessageBox::StandardButton answer;
    std::chrono::milliseconds heldOpenFor{0};
};

// The seam's state: the answers given in advance, the boxes asked for, and how to close the open
// question about a run.
struct MessageBoxSeam {
    std::deque<AnswerInAdvance> answers;
    std::vector<MessageBoxRecord> shown;
    bool nextIsRunQuestion = false;
    std::function<void()> closeRunQuestion;
    bool runQuestionWithdrawn = false;
};

MessageBoxSeam& Seam() {
    static MessageBoxSeam seam;
    return seam;
}

// While the box opening now is the question about a run, closing tells WithdrawRunQuestion how to
// close it; a box shown on top of it does not take its place.
class RunQuestionOpen {
public:
    RunQuestionOpen(MessageBoxSeam& seam, bool isRunQuestion, std::function<void()> closing)
        : seam(seam), isRunQuestion(isRunQuestion) {
        if (isRunQuestion) {
            seam.closeRunQuestion = std::move(closing);
        }
    }
    ~RunQuestionOpen() {
        if (isRunQuestion) {
            seam.closeRunQuestion = nullptr;
        }
    }
    RunQuestionOpen(const RunQuestionOpen&) = delete;
    RunQuestionOpen& operator=(const RunQuestionOpen&) = delete;

private:
    MessageBoxSeam& seam;
    const bool isRunQuestion;
};

// A box answered in advance and held open serves events as a shown one would.
QMessageBox::StandardButton HoldOpen(MessageBoxSeam& seam, bool isRunQuestion,
                                     const AnswerInAdvance& answer) {
    QEventLoop open;
    const RunQuestionOpen question(seam, isRunQuestion, [&open] { open.quit(); });
    QTimer::singleShot(answer.heldOpenFor, &open, &QEventLoop::quit);
    open.exec();
    return answer.answer;
}

}  // namespace

QMessageBox::StandardButton MessageBox::Show(QWidget* parent, const QString& caption, const QString& text,
                                             QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton,
                                             const QString& informativeText) {
    MessageBoxSeam& seam = Seam();
    seam.shown.push_back({caption, text, informativeText, icon, buttons, defaultButton});
    const bool isRunQuestion = std::exchange(seam.nextIsRunQuestion, false);
    if (!seam.answers.empty()) {
        const AnswerInAdvance answer = seam.answers.front();
        seam.answers.pop_front();
        return answer.heldOpenFor.count() > 0 ? HoldOpen(seam, isRunQuestion, answer) : answer.answer;
    }
    QMessageBox box(icon, caption, WrappableAnywhere(text), buttons, parent);
    if (defaultButton != QMessageBox::NoButton) {
        box.setDefaultButton(defaultButton);
    }
    box.setInformativeText(WrappableAnywhere(informativeText));
    box.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    KeepWideEnough(box);
    const RunQuestionOpen question(seam, isRunQuestion, [&box] { box.done(QMessageBox::NoButton); });
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void MessageBox::ShowError(QWidget* parent, const QString& text) {
    static_cast<void>(Show(parent, kCaption, text, QMessageBox::Critical));
}

void MessageBox::ShowNotice(QWidget* parent, const QString& text, const QString& informativeText) {
    static_cast<void>(Show(parent, kCaption, text, QMessageBox::NoIcon, QMessageBox::Ok,
                           QMessageBox::NoButton, informativeText));
}

bool MessageBox::AskToGoOn(QWidget* parent, const QString& text) {
    return Show(parent, kCaption, text, QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No,
                QMessageBox::No) == QMessageBox::Yes;
}

MessageBox::RunAnswer MessageBox::AskAboutRun(QWidget* parent, const QString& text) {
    MessageBoxSeam& seam = Seam();
    seam.nextIsRunQuestion = true;
    seam.runQuestionWithdrawn = false;
    const bool yes = Show(parent, kCaption, text, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
                          QMessageBox::No) == QMessageBox::Yes;
    if (seam.runQuestionWithdrawn) {
        seam.runQuestionWithdrawn = false;
        return RunAnswer::kWithdrawn;
    }
    return yes ? RunAnswer::kYes : RunAnswer::kNo;
}

void MessageBox::WithdrawRunQuestion() {
    MessageBoxSeam& seam = Seam();
    if (seam.closeRunQuestion) {
        seam.runQuestionWithdrawn = true;
        std::exchange(seam.closeRunQuestion, nullptr)();
    }
}

void MessageBox::SetNextAnswer(QMessageBox::StandardButton answer) {
    Seam().answers.push_back({answer});
}

void MessageBox::HoldNextBoxOpen(std::chrono::milliseconds openFor, QMessageBox::StandardButton answer) {
    Seam().answers.push_back({answer, openFor});
}

const std::vector<MessageBoxRecord>& MessageBox::ShownBoxes() {
    return Seam().shown;
}

void MessageBox::ClearShownBoxes() {
    Seam().shown.clear();
}

}  // namespace padmill
