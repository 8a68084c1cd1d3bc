#include "MessageBox.h"

namespace padmill {

namespace {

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
                                             QMessageBox::StandardButton defaultButton) {
    MessageBoxSeam& seam = Seam();
    seam.shown.push_back({caption, text, icon, buttons, defaultButton});
    if (!seam.answers.empty()) {
        const QMessageBox::StandardButton answer = seam.answers.front();
        seam.answers.pop_front();
        return answer;
    }
    QMessageBox box(icon, caption, text, buttons, parent);
    if (defaultButton != QMessageBox::NoButton) {
        box.setDefaultButton(defaultButton);
    }
    box.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void MessageBox::ShowError(QWidget* parent, const QString& text) {
    static_cast<void>(Show(parent, kCaption, text, QMessageBox::Critical));
}

void MessageBox::ShowNotice(QWidget* parent, const QString& text) {
    static_cast<void>(Show(parent, kCaption, text, QMessageBox::NoIcon));
}

bool MessageBox::AskToGoOn(QWidget* parent, const QString& text) {
    return Show(parent, kCaption, text, QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No,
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
