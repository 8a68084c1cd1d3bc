#include "MessageBox.h"

#include <utility>

namespace padmill {

namespace {

inline constexpr const char* kCaption = "Vellox";

// The seam's state: the answer given in advance and the boxes asked for.
struct MessageBoxSeam {
    QMessageBox::StandardButton nextAnswer = QMessageBox::NoButton;
    std::vector<MessageBoxRecord> shown;
};

MessageBoxSeam& Seam() {
    static MessageBoxSeam seam;
    return seam;
}

}  // namespace

QMessageBox::StandardButton MessageBox::Show(QWidget* parent, const QString& caption, const QString& text,
                                             QMessageBox::Icon icon, QMessageBox::StandardButtons buttons) {
    MessageBoxSeam& seam = Seam();
    seam.shown.push_back({caption, text, icon, buttons});
    if (seam.nextAnswer != QMessageBox::NoButton) {
        return std::exchange(seam.nextAnswer, QMessageBox::NoButton);
    }
    QMessageBox box(icon, caption, text, buttons, parent);
    box.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void MessageBox::ShowError(QWidget* parent, const QString& text) {
    static_cast<void>(Show(parent, kCaption, text, QMessageBox::Critical));
}

void MessageBox::ShowNotice(QWidget* parent, const QString& text) {
    static_cast<void>(Show(parent, kCaption, text, QMessageBox::NoIcon));
}

void MessageBox::setNextAnswer(QMessageBox::StandardButton answer) {
    Seam().nextAnswer = answer;
}

const std::vector<MessageBoxRecord>& MessageBox::shownBoxes() {
    return Seam().shown;
}

void MessageBox::clearShownBoxes() {
    Seam().shown.clear();
}

}  // namespace padmill
