#include "VelloxMainDlg.h"

#include <algorithm>

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValidator>

#include "AboutDialog.h"
#include "CaptionRoom.h"
#include "FunctionDialog.h"
#include "HelpWindow.h"
#include "MessageBox.h"
#include "Messages.h"
#include "PushButtonKeys.h"
#include "RadioGroup.h"
#include "run/ProgressEstimate.h"
#include "run/StorageCheck.h"

TMainDialog* MainDialog = nullptr;

namespace {

template <typename Widget>
Widget* Named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Typing stops at kMaxPathBytes characters. A longer path the program puts in (a chosen file) stays
// whole, so that the Start check refuses it as too long instead of running with a cut path; the
// user may still shorten it. The edit asks about a change with the changed text already in place,
// so the length shown before it is kept here.
class PathTypingLimit : public QValidator {
public:
    explicit PathTypingLimit(QLineEdit* edit) : QValidator(edit) {
        connect(edit, &QLineEdit::textChanged, this,
                [this](const QString& text) { shownLength = text.size(); });
    }

    State validate(QString& input, int& position) const override {
        (void)position;
        return input.size() <= std::max<qsizetype>(padmill::kMaxPathBytes, shownLength) ? Acceptable
                                                                                        : Invalid;
    }

private:
    qsizetype shownLength = 0;
};

// Start and Cancel swap places; the layout must not move when they do.
void KeepPlaceWhenHidden(QWidget* widget) {
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

QString FromUtf8(const std::string& bytes) {
    return QString::fromStdString(bytes);
}

std::string ToUtf8(const QString& text) {
    return text.toStdString();
}

// An empty bar drawn on the input fields' white reads as one more field to type in: its groove
// takes a shade of the window instead, a track that the run fills.
void ShowAsTrack(QProgressBar* bar) {
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window).darker(112));
    bar->setPalette(palette);
}

// The detail line is redrawn at most this often; a person cannot read it faster.
constexpr auto kDetailInterval = std::chrono::milliseconds(250);

// The longest detail line a run shows, so that the window has room for it from the start.
QString WidestProgressDetail() {
    return FromUtf8(padmill::ProgressDetailText(
        padmill::ProgressEstimate{999.9 * 1024 * 1024, 99 * 3600 + 59 * 61}, 10, 10));
}

}  // namespace

TMainDialog::TMainDialog(QWidget* parent)
    : QMainWindow(parent),
      SaveDialog1(tr("保存ファイル名入力")),
      host(
          *this, [this](int32_t total, int32_t done) { ShowProgress(total, done); },
          [this](bool enabled) { SetInputEnabled(enabled); }) {
    setWindowTitle(QStringLiteral("Padmill"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    BuildControls();
    BuildMenus();
    ConnectCommands();
    InitControls();
    padmill::PressFocusedButtonOnEnter(*this);
    setFixedSize(sizeHint());
}

TMainDialog::~TMainDialog() {
    EndRunBeforeClosing();
}

// The controls are made in tab order, which gives the focus chain.
void TMainDialog::BuildControls() {
    auto* client = new QWidget(this);
    setCentralWidget(client);

    GroupBox_OUTPUT = Named(new QGroupBox(tr("出力パス"), client), "GroupBox_OUTPUT");
    Edit_OUTPUT = Named(new QLineEdit(GroupBox_OUTPUT), "Edit_OUTPUT");
    Edit_OUTPUT->setValidator(new PathTypingLimit(Edit_OUTPUT));
    Edit_OUTPUT->setMinimumWidth(400);
    Button_OUTPUT = Named(new QPushButton(QStringLiteral("..."), GroupBox_OUTPUT), "Button_OUTPUT");
    Button_OUTPUT->setAccessibleName(tr("参照…"));  // a screen reader would say the dots
    auto* pathRow = new QHBoxLayout(GroupBox_OUTPUT);
    pathRow->addWidget(Edit_OUTPUT);
    pathRow->addWidget(Button_OUTPUT);

    RadioGroup_MODE =
        Named(new padmill::RadioGroup(tr("モード"),
                                      {tr("テキスト"), tr("バイナリ"), tr("バイトフォーマット")}, client),
              "RadioGroup_MODE");
    RadioGroup_MODE->SetItemIndex(0);

    GroupBox_OUTPUT_FILE_NUM = Named(new QGroupBox(tr("出力ファイル数"), client), "GroupBox_OUTPUT_FILE_NUM");
    ComboBox_OUTPUT_FILE_NUM = Named(new QComboBox(GroupBox_OUTPUT_FILE_NUM), "ComboBox_OUTPUT_FILE_NUM");
    for (int count = 1; count <= 10; ++count) {
        ComboBox_OUTPUT_FILE_NUM->addItem(QString::number(count));
    }
    ComboBox_OUTPUT_FILE_NUM->setAccessibleName(GroupBox_OUTPUT_FILE_NUM->title());  // not the count alone
    (new QVBoxLayout(GroupBox_OUTPUT_FILE_NUM))->addWidget(ComboBox_OUTPUT_FILE_NUM);

    GroupBox_OUT_SIZE = Named(new QGroupBox(tr("出力サイズ"), client), "GroupBox_OUT_SIZE");
    Edit_OUTSIZE = Named(new QLineEdit(GroupBox_OUT_SIZE), "Edit_OUTSIZE");
    Edit_OUTSIZE->setMaxLength(10);
    (new QVBoxLayout(GroupBox_OUT_SIZE))->addWidget(Edit_OUTSIZE);

    RadioGroup_OUT_SIZE_UNIT =
        Named(new padmill::RadioGroup(tr("サイズの単位"),
                                      {QStringLiteral("Byte"), QStringLiteral("KByte"),
                                       QStringLiteral("MByte"), QStringLiteral("GByte")},
                                      client),
              "RadioGroup_OUT_SIZE_UNIT");

    Button_START = Named(new QPushButton(tr("ファイル出力開始"), client), "Button_START");
    Button_CANCEL = Named(new QPushButton(tr("キャンセル"), client), "Button_CANCEL");
    for (QPushButton* button : {Button_OUTPUT, Button_START, Button_CANCEL}) {
        padmill::KeepCaptionRoom(*button);
    }
    KeepPlaceWhenHidden(Button_START);
    KeepPlaceWhenHidden(Button_CANCEL);
    Label_PROGRESS_CAPTION = Named(new QLabel(tr("進捗"), client), "Label_PROGRESS_CAPTION");
    Label_PROGRESS = Named(new QLabel(client), "Label_PROGRESS");
    Label_PROGRESS_DETAIL = Named(new QLabel(client), "Label_PROGRESS_DETAIL");
    Label_PROGRESS_DETAIL->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label_PROGRESS_DETAIL->setAccessibleName(tr("進捗の詳細"));
    Label_PROGRESS_DETAIL->setMinimumWidth(
        Label_PROGRESS_DETAIL->fontMetrics().horizontalAdvance(WidestProgressDetail()));
    ProgressBar_WRITE_PROCESS = Named(new QProgressBar(client), "ProgressBar_WRITE_PROCESS");
    ProgressBar_WRITE_PROCESS->setRange(0, 100);
    ProgressBar_WRITE_PROCESS->setValue(0);
    ProgressBar_WRITE_PROCESS->setTextVisible(false);
    ProgressBar_WRITE_PROCESS->setAccessibleName(Label_PROGRESS_CAPTION->text());
    ShowAsTrack(ProgressBar_WRITE_PROCESS);

    // Cancel lies exactly over Start: both share one cell, and only one is ever visible.
    auto* grid = new QGridLayout(client);
    grid->addWidget(GroupBox_OUTPUT, 0, 0, 1, 4);
    grid->addWidget(RadioGroup_MODE, 1, 0);
    grid->addWidget(GroupBox_OUT_SIZE, 1, 1, Qt::AlignTop);
    grid->addWidget(RadioGroup_OUT_SIZE_UNIT, 1, 2);
    grid->addWidget(Button_START, 1, 3, Qt::AlignTop);
    grid->addWidget(Button_CANCEL, 1, 3, Qt::AlignTop);
    grid->addWidget(GroupBox_OUTPUT_FILE_NUM, 2, 0);
    // The caption names the bar, idle or not; the percentage follows it, the details sit at the right.
    auto* progressLine = new QHBoxLayout;
    progressLine->addWidget(Label_PROGRESS_CAPTION);
    progressLine->addWidget(Label_PROGRESS);
    progressLine->addStretch();
    progressLine->addWidget(Label_PROGRESS_DETAIL);
    auto* progress = new QVBoxLayout;
    progress->addLayout(progressLine);
    progress->addWidget(ProgressBar_WRITE_PROCESS);
    grid->addLayout(progress, 2, 1, 1, 3, Qt::AlignBottom);
}

void TMainDialog::BuildMenus() {
    MainMenu1 = Named(menuBar(), "MainMenu1");
    F1 = Named(MainMenu1->addMenu(tr("ファイル(&F)")), "F1");
    X1 = Named(F1->addAction(tr("終了(&X)")), "X1");
    X1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    T1 = Named(MainMenu1->addMenu(tr("設定(&T)")), "T1");
    U1 = Named(T1->addAction(tr("機能設定(&U)")), "U1");
    H1 = Named(MainMenu1->addMenu(tr("ヘルプ(&H)")), "H1");
    C1 = Named(H1->addAction(tr("目次(&C)")), "C1");
    C1->setShortcut(QKeySequence(Qt::Key_F1));
    V1 = Named(H1->addAction(tr("Padmillのバージョン情報(&A)")), "V1");
}

void TMainDialog::ConnectCommands() {
    connect(Button_START, &QPushButton::clicked, this, &TMainDialog::Button_STARTClick);
    connect(Button_CANCEL, &QPushButton::clicked, this, &TMainDialog::Button_CANCELClick);
    connect(Button_OUTPUT, &QPushButton::clicked, this, &TMainDialog::Button_OUTPUTClick);
    connect(X1, &QAction::triggered, this, &TMainDialog::X1Click);
    connect(U1, &QAction::triggered, this, &TMainDialog::U1Click);
    connect(C1, &QAction::triggered, this, &TMainDialog::C1Click);
    connect(V1, &QAction::triggered, this, &TMainDialog::V1Click);
}

void TMainDialog::InitControls() {
    Edit_OUTSIZE->setText(QStringLiteral("1024"));
    RadioGroup_OUT_SIZE_UNIT->SetItemIndex(0);
    Label_PROGRESS->setText(QString());
    Button_CANCEL->hide();
}

void TMainDialog::ShowProgress(int32_t total, int32_t done) {
    const int percent = padmill::ProgressPercent(total, done);
    ProgressBar_WRITE_PROCESS->setMaximum(total);
    ProgressBar_WRITE_PROCESS->setMinimum(0);
    ProgressBar_WRITE_PROCESS->setValue(done);
    Label_PROGRESS->setText(QString::number(percent) + QLatin1Char('%'));
    ShowProgressDetail(total, done);
}

void TMainDialog::ShowProgressDetail(int32_t total, int32_t done) {
    if (!runShown) {
        return;
    }
    // A new file is told at once: a run that fails or is cancelled soon after must not end on the
    // number of a file before it.
    const int32_t file = padmill::FileBeingWritten(total, done, runShown->fileCount);
    const auto now = std::chrono::steady_clock::now();
    if (now - runShown->detailShown < kDetailInterval && done < total && file == runShown->fileShown) {
        return;
    }
    runShown->detailShown = now;
    runShown->fileShown = file;
    const double seconds = std::chrono::duration<double>(now - runShown->start).count();
    ShowDetailLine(FromUtf8(padmill::ProgressDetailText(
        padmill::EstimateProgress(total, done, seconds, runShown->bytes), file, runShown->fileCount)));
}

// A screen reader says the line's name, and reads what it shows as its description.
void TMainDialog::ShowDetailLine(const QString& text) {
    Label_PROGRESS_DETAIL->setText(text);
    Label_PROGRESS_DETAIL->setAccessibleDescription(text);
}

void TMainDialog::SetInputEnabled(bool enabled) {
    for (QWidget* input :
         {static_cast<QWidget*>(Edit_OUTPUT), static_cast<QWidget*>(Button_OUTPUT),
          static_cast<QWidget*>(RadioGroup_MODE), static_cast<QWidget*>(Edit_OUTSIZE),
          static_cast<QWidget*>(RadioGroup_OUT_SIZE_UNIT), static_cast<QWidget*>(ComboBox_OUTPUT_FILE_NUM)}) {
        input->setEnabled(enabled);
    }
    // The captions of the locked inputs grey with them.
    for (QGroupBox* caption : {GroupBox_OUTPUT, GroupBox_OUTPUT_FILE_NUM, GroupBox_OUT_SIZE}) {
        caption->setEnabled(enabled);
    }
    U1->setEnabled(enabled);
    C1->setEnabled(enabled);
    Button_CANCEL->setVisible(!enabled);
    Button_START->setVisible(enabled);
    if (enabled) {
        // What is left and how fast tell only of a run that goes; the percentage stays.
        runShown.reset();
        ShowDetailLine(QString());
    }
}

padmill::StartInput TMainDialog::ReadStartInput() const {
    return {ToUtf8(Edit_OUTPUT->text()), ToUtf8(ComboBox_OUTPUT_FILE_NUM->currentText()),
            ToUtf8(Edit_OUTSIZE->text()), padmill::SizeUnitOfItem(RadioGroup_OUT_SIZE_UNIT->ItemIndex()),
            padmill::ContentModeOfItem(RadioGroup_MODE->ItemIndex())};
}

void TMainDialog::Button_STARTClick() {
    const padmill::StartDecision decision = padmill::CheckStartInput(info, ReadStartInput());
    Edit_OUTPUT->setText(FromUtf8(decision.trimmedPath));
    // The window offers no other file count: a refused one is passed over in silence.
    if (decision.refusal && decision.refusal->reason != padmill::StartRefusalReason::kBadFileCount) {
        padmill::MessageBox::ShowError(this, FromUtf8(padmill::StartRefusalText(*decision.refusal)));
        return;
    }
    if (decision.request) {
        if (!GoOnDespiteStorage(*decision.request)) {
            padmill::RefuseNamedRun(info);
            return;
        }
        const auto now = std::chrono::steady_clock::now();
        runShown =
            RunShown{now, now - kDetailInterval, decision.request->runBytes, decision.request->fileCount};
        worker = padmill::StartOutputRun(info, host, *decision.request);
    }
}

// A file system that looks too small for the run is the user's call; No, the default, leaves
// everything as it was.
bool TMainDialog::GoOnDespiteStorage(const padmill::OutputRequest& request) {
    const std::optional<padmill::StorageShortfall> shortfall = padmill::CheckStorageFor(info, request);
    if (!shortfall) {
        return true;
    }
    // The question stands on a line of its own.
    const QString question = FromUtf8(padmill::StorageShortfallText(*shortfall)) + QLatin1Char('\n') +
                             tr("このまま作成を始めますか？");
    return padmill::MessageBox::AskToGoOn(this, question);
}

// Harmless once the run has ended: the handle no longer reaches the worker.
void TMainDialog::Button_CANCELClick() {
    worker.Cancel();
}

void TMainDialog::Button_OUTPUTClick() {
    if (SaveDialog1.Execute(this)) {
        Edit_OUTPUT->setText(SaveDialog1.FileName());
    }
}

void TMainDialog::X1Click() {
    close();
}

void TMainDialog::U1Click() {
    if (FunctionDlg) {
        FunctionDlg->exec();
    }
}

// The manual in the program's language; nothing is reported when there is none.
void TMainDialog::C1Click() {
    const QUrl manual =
        padmill::FindManual(QCoreApplication::applicationDirPath(), padmill::LoadedLanguage());
    if (manual.isEmpty()) {
        return;
    }
    if (!helpWindow) {
        helpWindow = new padmill::HelpWindow(this);
    }
    helpWindow->ShowManual(manual);
}

void TMainDialog::V1Click() {
    if (AboutBox) {
        AboutBox->CentreOnScreen();
        AboutBox->exec();
    }
}

// Closing while a run goes asks first; No goes back to the run.
void TMainDialog::closeEvent(QCloseEvent* event) {
    if (closing) {
        event->ignore();  // already asking, or waiting for the run to end
        return;
    }
    closing = true;
    const bool quit = StopRunToQuit();
    if (quit) {
        EndRunBeforeClosing();
    }
    closing = false;
    event->setAccepted(quit);
}

// A run that ends while the question is open takes the question away; the user had asked to
// quit, so the window closes once the closing message is confirmed.
bool TMainDialog::StopRunToQuit() {
    if (!host.RunInProgress()) {
        return true;
    }
    return padmill::MessageBox::AskAboutRun(this, tr("ファイルを作成中です。作成を中止して終了しますか？\n"
                                                     "書き込んだところまでのファイルは残ります。")) !=
           padmill::MessageBox::RunAnswer::kNo;
}

// The worker must finish its closing requests before the window goes: it is cancelled between
// blocks, its closing message is answered without a box, and events are served until it has
// unlocked the inputs. What it wrote stays.
void TMainDialog::EndRunBeforeClosing() {
    if (host.RunInProgress()) {
        worker.Cancel();
        host.AnswerClosingMessagesSilently();
        while (host.RunInProgress()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }
    worker.Join();
}
