#pragma once

#include <QMessageBox>
#include <QString>
#include <chrono>
#include <deque>
#include <vector>

namespace padmill {

// What one modal box asked of the user, kept so that a test can check it.
struct MessageBoxRecord {
    QString caption;
    QString text;
    QString informativeText;  // the details below the text
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Every modal message box of the program goes through here, so that a test can answer a box in
// advance instead of blocking on it. UI thread only.
class MessageBox {
public:
    // Shows a modal box over parent and returns the button pressed; a box answered in advance is
    // recorded and not shown. The box is wide enough for its caption and buttons.
    static QMessageBox::StandardButton Show(QWidget* parent, const QString& caption, const QString& text,
                                            QMessageBox::Icon icon,
                                            QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton,
                                            const QString& informativeText = {});
    // A refused command: caption "Vellox", an error icon, one OK button.
    static void ShowError(QWidget* parent, const QString& text);
    // The closing message of a run: caption "Vellox", no icon, one OK button; what happened to the
    // files below it.
    static void ShowNotice(QWidget* parent, const QString& text, const QString& informativeText = {});

    // A question whether to go on: caption "Vellox", a warning icon, Yes and No with No the
    // default. True for Yes.
    static bool AskToGoOn(QWidget* parent, const QString& text);
    // What became of a question about a run.
    enum class RunAnswer { kYes, kNo, kWithdrawn };
    // A question about the run that goes: caption "Vellox", a question icon, Yes and No with No
    // the default. When the run ends while it is open, WithdrawRunQuestion closes it unanswered.
    static RunAnswer AskAboutRun(QWidget* parent, const QString& text);
    // The run has ended: an open question about it is closed, since there is nothing left to ask.
    static void WithdrawRunQuestion();

    // The next box not yet answered in advance returns answer at once without being shown;
    // answers given in advance are used in the order given.
    static void SetNextAnswer(QMessageBox::StandardButton answer);
    // The next box not yet answered in advance is not shown but stays open, serving events as a
    // shown box does, until it is withdrawn or openFor has passed; then it returns answer.
    static void HoldNextBoxOpen(std::chrono::milliseconds openFor, QMessageBox::StandardButton answer);
    // The boxes asked for so far, shown or answered in advance.
    static const std::vector<MessageBoxRecord>& ShownBoxes();
    static void ClearShownBoxes();
};

}  // namespace padmill
