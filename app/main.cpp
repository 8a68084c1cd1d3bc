/*
 * Sets up the Qt application and its language, then builds the windows, shows the main one and
 * runs the event loop until it ends. The windows live inside RunPadmill, so they are destroyed
 * before the QApplication that main owns.
 */
#include <QApplication>
#include <QIcon>
#include <exception>

#include "AboutDialog.h"
#include "Catalog.h"
#include "FunctionDialog.h"
#include "MessageBox.h"
#include "UiFont.h"
#include "VelloxMainDlg.h"

namespace {

// The program's three windows, built in order and reachable through their globals while they live.
class PadmillWindows {
public:
    PadmillWindows() : functionDlg(mainDialog.CommonInfo()) {
        MainDialog = &mainDialog;
        AboutBox = &aboutBox;
        FunctionDlg = &functionDlg;
    }
    // This body runs before the members are destroyed, so no global is left pointing at a dead
    // window.
    ~PadmillWindows() {
        FunctionDlg = nullptr;
        AboutBox = nullptr;
        MainDialog = nullptr;
    }
    PadmillWindows(const PadmillWindows&) = delete;
    PadmillWindows& operator=(const PadmillWindows&) = delete;

    void Show() { mainDialog.show(); }

private:
    // Must stay declared first: members are built in declaration order, and functionDlg is built
    // from mainDialog.CommonInfo().
    TMainDialog mainDialog;
    TAboutBox aboutBox;
    TFunctionDlg functionDlg;
};

void RunPadmill() {
    QApplication::setApplicationName(QStringLiteral("Padmill"));
    QApplication::setDesktopFileName(QStringLiteral("padmill"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/padmill.svg")));
    padmill::UseProportionalUiFont();
    PadmillWindows windows;
    windows.Show();
    QApplication::exec();
}

void ShowStartupError(const QString& message) {
    static_cast<void>(
        padmill::MessageBox::Show(nullptr, QStringLiteral("Padmill"), message, QMessageBox::Critical));
}

}  // namespace

// The exit code is 0 however the program ends, an escaped error included.
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    padmill::LoadUserLanguage();
    padmill::InstallCatalog();
    // When a handler runs, unwinding has already destroyed the windows, but application, declared
    // outside the try, still lives to show the message.
    try {
        RunPadmill();
    } catch (const std::exception& error) {
        ShowStartupError(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        ShowStartupError(QString());
    }
    return 0;
}
