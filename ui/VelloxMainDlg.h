#pragma once

#include <QMainWindow>
#include <chrono>
#include <cstdint>
#include <optional>

#include "FileDialog.h"
#include "QtOutputHost.h"
#include "run/StartCommand.h"
#include "run/outputFilesThread.h"
#include "settings/Velloxinfo.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QProgressBar;
class QPushButton;

namespace padmill {
class HelpWindow;
class RadioGroup;
}  // namespace padmill

// The main window: the output path, mode, file count and size, the Start and Cancel commands, the
// progress of a run and the menus. It owns the program's one settings record.
class TMainDialog : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainDialog(QWidget* parent = nullptr);
    // Waits for a run in progress to end (it is cancelled first).
    ~TMainDialog() override;

    padmill::VelloxCommonInfo& CommonInfo() { return info; }

    // done of total units of the run are written; total is at least 1.
    void ShowProgress(int32_t total, int32_t done);
    // false locks the inputs for a run and shows Cancel in place of Start; true undoes it.
    void SetInputEnabled(bool enabled);

    void Button_STARTClick();
    void Button_CANCELClick();
    void Button_OUTPUTClick();
    void X1Click();
    void U1Click();
    void C1Click();
    void V1Click();

    QGroupBox* GroupBox_OUTPUT;
    QLineEdit* Edit_OUTPUT;
    QPushButton* Button_OUTPUT;
    padmill::RadioGroup* RadioGroup_MODE;
    QGroupBox* GroupBox_OUTPUT_FILE_NUM;
    QComboBox* ComboBox_OUTPUT_FILE_NUM;
    QGroupBox* GroupBox_OUT_SIZE;
    QLineEdit* Edit_OUTSIZE;
    padmill::RadioGroup* RadioGroup_OUT_SIZE_UNIT;
    QPushButton* Button_START;
    QPushButton* Button_CANCEL;
    QLabel* Label_PROGRESS;
    QLabel* Label_PROGRESS_DETAIL;  // time left, speed and the file being written, beside the percentage
    QLabel* Label_PROGRESS_CAPTION;
    QProgressBar* ProgressBar_WRITE_PROCESS;
    padmill::SaveFileDialog SaveDialog1;

    QMenuBar* MainMenu1;
    QMenu* F1;
    QAction* X1;
    QMenu* T1;
    QAction* U1;
    QMenu* H1;
    QAction* C1;
    QAction* V1;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    void BuildMenus();
    void ConnectCommands();
    void InitControls();
    padmill::StartInput ReadStartInput() const;
    // Asks whether to go on when the request's file system looks too small; true to go on.
    bool GoOnDespiteStorage(const padmill::OutputRequest& request);
    void EndRunBeforeClosing();
    // True when the window may close: no run goes, or the user chose to stop it and quit.
    bool StopRunToQuit();
    void ShowProgressDetail(int32_t total, int32_t done);
    void ShowDetailLine(const QString& text);

    // The run whose progress the detail line tells; its clock starts when it is accepted.
    struct RunShown {
        std::chrono::steady_clock::time_point start;
        std::chrono::steady_clock::time_point detailShown;
        uint64_t bytes = 0;
        int32_t fileCount = 1;
        int32_t fileShown = 0;  // the file the detail line names; none before the first
    };

    padmill::VelloxCommonInfo info;
    padmill::QtOutputHost host;
    padmill::WorkerHandle worker;
    bool closing = false;
    std::optional<RunShown> runShown;
    padmill::HelpWindow* helpWindow = nullptr;  // made when the manual is first shown
};

// The main window while it lives, set and cleared with the other windows' globals (AboutBox,
// FunctionDlg). Nothing reads it today; the program's design names the instance, so it stays.
extern TMainDialog* MainDialog;
