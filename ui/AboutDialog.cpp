/*
 * Builds a dialog of fixed size: a raised panel with the icon, name, versions and description, and
 * an OK button below it that closes the box. The constructor makes and lays out the widgets and
 * fixes the size last; Qt deletes them along with their parents. CentreOnScreen is a separate step
 * for the caller.
 */
#include "AboutDialog.h"

#include <QFrame>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QtGlobal>

#include "PushButtonKeys.h"

// The constructor does not set this, so it is null until other code assigns a box to it.
TAboutBox* AboutBox = nullptr;

namespace {

inline constexpr int kIconSide = 64;

}  // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("バージョン情報"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(2);

    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setPixmap(QIcon(QStringLiteral(":/padmill.svg")).pixmap(kIconSide, kIconSide));
    ProgramIcon->setFixedSize(kIconSide, kIconSide);
    // The icon may supply a pixmap of another size than asked for; scaling makes it fill the fixed
    // square.
    ProgramIcon->setScaledContents(true);
    ProductName = new QLabel(QStringLiteral("Padmill"), Panel1);
    ProductName->setObjectName(QStringLiteral("ProductName"));
    Version = new QLabel(tr("バージョン番号 : 0.50"), Panel1);
    Version->setObjectName(QStringLiteral("Version"));
    // The Qt the program runs on, which on Windows is the one beside it: the same words in every
    // language.
    QtVersion = new QLabel(QStringLiteral("Qt %1").arg(QString::fromLatin1(qVersion())), Panel1);
    QtVersion->setObjectName(QStringLiteral("QtVersion"));
    Comments = new QLabel(tr("任意のサイズのファイルを作成します。"), Panel1);
    Comments->setObjectName(QStringLiteral("Comments"));
    Comments->setWordWrap(true);

    auto* panelGrid = new QGridLayout(Panel1);
    // The icon spans the rows of the name and the version, and the description below spans both
    // columns.
    panelGrid->addWidget(ProgramIcon, 0, 0, 2, 1, Qt::AlignTop);
    panelGrid->addWidget(ProductName, 0, 1);
    panelGrid->addWidget(Version, 1, 1);
    panelGrid->addWidget(QtVersion, 2, 1);
    panelGrid->addWidget(Comments, 3, 0, 1, 2);
    panelGrid->setColumnStretch(1, 1);
    panelGrid->setHorizontalSpacing(16);
    panelGrid->setVerticalSpacing(12);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* column = new QVBoxLayout(this);
    column->addWidget(Panel1);
    column->addWidget(OKButton, 0, Qt::AlignHCenter);
    Panel1->setMinimumWidth(280);
    padmill::PressFocusedButtonOnEnter(*this);
    // Has to come after the texts, layouts and minimum width above, since the hint is worked out
    // from them and the size no longer follows later changes.
    setFixedSize(sizeHint());
}

void TAboutBox::CentreOnScreen() {
    if (const QScreen* shown = screen()) {
        // The frame includes the title bar and borders, and move() places the frame's corner, so
        // the whole window is centred in the area that panels and taskbars leave free.
        QRect frame = frameGeometry();
        frame.moveCenter(shown->availableGeometry().center());
        move(frame.topLeft());
    }
}
