#include "MessageBox.h"

#include <QGridLayout>
#include <QScreen>
#include <QSpacerItem>
#include <algorithm>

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

inline constexpr const char* kCaption = "Vellox";

// The seam's state: the answer given in advance and the boxes asked for.
struct MessageBoxSeam {
    std::deque<QMessageBox::StandardButton> answers;
    std::vector<MessageBoxRecord> shown;
};

MessageBoxSeam& Seam() {
    static MessageBoxSeam seam;
    return seam;
}

}  // namespace

QMessageBox::StandardButton MessageBox::Show(QWidget* parent, const QString& caption, const QString& text,
                                             QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton,
                                             const QString& informativeText) {
    MessageBoxSeam& seam = Seam();
    seam.shown.push_back({caption, text, informativeText, icon, buttons, defaultButton});
    if (!seam.answers.empty()) {
        const QMessageBox::StandardButton answer = seam.answers.front();
        seam.answers.pop_front();
        return answer;
    }
    QMessageBox box(icon, caption, text, buttons, parent);
    if (defaultButton != QMessageBox::NoButton) {
        box.setDefaultButton(defaultButton);
    }
    box.setInformativeText(informativeText);
    box.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    KeepWideEnough(box);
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

bool MessageBox::Ask(QWidget* parent, const QString& text) {
    return Show(parent, kCaption, text, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
                QMessageBox::No) == QMessageBox::Yes;
}

void MessageBox::setNextAnswer(QMessageBox::StandardButton answer) {
    Seam().answers.push_back(answer);
}

const std::vector<MessageBoxRecord>& MessageBox::shownBoxes() {
    return Seam().shown;
}

void MessageBox::clearShownBoxes() {
    Seam().shown.clear();
}

}  // namespace padmill
