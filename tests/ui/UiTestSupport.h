#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "MessageBox.h"
#include "RadioGroup.h"
#include "VelloxMainDlg.h"

// How long a test waits for a small run to end or a large one to show progress.
inline constexpr int kRunTimeoutMs = 30000;

// Fills in the main window as a user would and presses Start.
inline void PressStart(TMainDialog& window, const QString& path, const QString& sizeText, int unit,
                       int fileCountIndex = 0, int mode = 0) {
    window.Edit_OUTPUT->setText(path);
    window.Edit_OUTSIZE->setText(sizeText);
    window.RadioGroup_OUT_SIZE_UNIT->SetItemIndex(unit);
    window.RadioGroup_MODE->SetItemIndex(mode);
    window.ComboBox_OUTPUT_FILE_NUM->setCurrentIndex(fileCountIndex);
    QTest::mouseClick(window.Button_START, Qt::LeftButton);
}

// The window is idle again: the worker's closing unlock has been carried out.
inline bool RunHasEnded(const TMainDialog& window) {
    return !window.Button_START->isHidden() && window.Button_CANCEL->isHidden() &&
           window.Edit_OUTPUT->isEnabled();
}

inline QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The stops of the focus chain as Tab walks it once round from first: each stop is named by
// nameOf (empty: the widget's own name), and stops of one name in a row count once, as the buttons
// of one radio group do.
template <typename NameOf>
QStringList TabStops(QWidget& window, QWidget* first, NameOf nameOf) {
    first->setFocus(Qt::TabFocusReason);
    QStringList stops;
    QWidget* at = first;
    for (int step = 0; step < 200 && (step == 0 || at != first); ++step) {
        QString name = nameOf(at);
        if (name.isEmpty()) {
            name = at->objectName();
        }
        if (stops.isEmpty() || stops.back() != name) {
            stops.append(name);
        }
        QTest::keyClick(at, Qt::Key_Tab);
        at = window.focusWidget();
    }
    return stops;
}

// Exactly one box was asked for, with the caption "Vellox", this text and icon and one OK button.
inline void VerifyOnlyBox(const QString& text, QMessageBox::Icon icon) {
    QCOMPARE(padmill::MessageBox::ShownBoxes().size(), size_t{1});
    const padmill::MessageBoxRecord& box = padmill::MessageBox::ShownBoxes().front();
    QCOMPARE(box.caption, QStringLiteral("Vellox"));
    QCOMPARE(box.text, text);
    QCOMPARE(box.icon, icon);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}
