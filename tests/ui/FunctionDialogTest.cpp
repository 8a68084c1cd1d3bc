/*
 * Drives the function settings dialog with simulated clicks and keys and checks what reaches the
 * settings record behind it. Controls and record are separate: changing a control alone stores
 * nothing, OK checks the input and then stores and hides, Cancel sets the controls back from the
 * record, and closing by the frame leaves both as they are. Each test starts from a new record and
 * a new dialog, while the log of shown message boxes is shared and has to be cleared. One test
 * goes further and runs the main window, to show that stored settings shape the file written next.
 */
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>
#include <memory>

#include "FunctionDialog.h"
#include "UiTestSupport.h"
#include "settings/FunctionSettings.h"

using padmill::MessageBox;

// QtTest finds the tests through the private slots and runs them in the order declared. A slot
// ending in _data fills the table for the slot of the same name without the ending, which then
// runs once for each row.
class FunctionDialogTest : public QObject {
    Q_OBJECT
private slots:
    // Called before each data row too, not just once for each test function, so no row sees what
    // another one changed.
    void init();
    void cleanup();

    void startState();
    void allOnAllOff();
    void okStoresTheCharacterOfEachBox_data();
    void okStoresTheCharacterOfEachBox();
    void okStoresTheOptions_data();
    void okStoresTheOptions();
    void okRefusals_data();
    void okRefusals();
    void cancelRestoresEveryControl();
    void closingByTheFrameStoresNothing();
    void nextRunUsesTheStoredTable_data();
    void nextRunUsesTheStoredTable();
    void enterPressesTheFocusedButtonOnly_data();
    void enterPressesTheFocusedButtonOnly();
    void tabOrder();

private:
    // Gives null if no check box has that object name. The callers use the result at once, so they
    // must pass names that exist.
    QCheckBox* Box(const char* name) const {
        return dialog->findChild<QCheckBox*>(QString::fromLatin1(name));
    }
    // Unchecks boxes, changes both radio groups, random writing and the code, without storing.
    void ChangeEveryControl();
    // A failed QCOMPARE returns from this helper only: the failure is recorded, but the calling
    // test carries on with its next line.
    void VerifyRecordHasDefaults() const;

    // The dialog is built on this record and writes to it on OK, so the record must outlive it.
    // Declared in this order, the members are also destroyed dialog first.
    std::unique_ptr<padmill::VelloxCommonInfo> info;
    std::unique_ptr<TFunctionDlg> dialog;
};

void FunctionDialogTest::init() {
    info = std::make_unique<padmill::VelloxCommonInfo>();
    dialog = std::make_unique<TFunctionDlg>(*info);
    dialog->show();
    // The list of shown boxes is static and survives the dialog. Tests that expect no box, or
    // exactly one, would otherwise count those of an earlier row.
    MessageBox::ClearShownBoxes();
}

void FunctionDialogTest::cleanup() {
    dialog.reset();
    info.reset();
}

void FunctionDialogTest::ChangeEveryControl() {
    Box("CheckBox_LA")->setChecked(false);
    Box("CheckBox_TAB")->setChecked(false);
    // Each value set here differs from the start state (item 0, item 0, unchecked, "00"), so a
    // control that was not restored, or was stored by mistake, shows up.
    dialog->RadioGroup_CRLF->SetItemIndex(2);
    dialog->RadioGroup_1KBYTE->SetItemIndex(1);
    dialog->CheckBox_RONDOM_WRITE->setChecked(true);
    // Lower case on purpose to the checks: the field keeps "3c" as typed until an OK rewrites it
    // as two upper-case digits.
    dialog->Edit_BYTE_FORMAT->setText(QStringLiteral("3c"));
}

void FunctionDialogTest::VerifyRecordHasDefaults() const {
    for (const padmill::CharTableEntry& entry : info->GetCharTable()) {
        QCOMPARE(entry.enabled, uint8_t{1});
    }
    QCOMPARE(info->GetNewlineType(), padmill::NewlineStyle::kLf);
    QCOMPARE(info->GetKiloSize(), padmill::KiloSize::kBytes1024);
    QCOMPARE(info->GetRandomWrite(), false);
    QCOMPARE(info->GetByteFormatCode(), uint8_t{0});
}

void FunctionDialogTest::startState() {
    TFunctionDlg& d = *dialog;
    QCOMPARE(d.windowTitle(), QStringLiteral("機能設定"));
    // Equal minimum and maximum sizes mean that the user cannot resize the dialog.
    QCOMPARE(d.minimumSize(), d.maximumSize());
    for (QCheckBox* box : d.charBoxes) {
        QVERIFY(box->isChecked());
    }
    QCOMPARE(d.RadioGroup_CRLF->ItemIndex(), 0);
    QCOMPARE(d.RadioGroup_CRLF->Item(0)->text(), QStringLiteral("LFのみ(UNIX)"));
    QCOMPARE(d.RadioGroup_CRLF->Item(2)->text(), QStringLiteral("CR+LF(Windows)"));
    QCOMPARE(d.RadioGroup_1KBYTE->ItemIndex(), 0);
    QCOMPARE(d.RadioGroup_1KBYTE->Item(1)->text(), QStringLiteral("1,000 Byte"));
    QVERIFY(!d.CheckBox_RONDOM_WRITE->isChecked());
    QCOMPARE(d.Edit_BYTE_FORMAT->text(), QStringLiteral("00"));
    QCOMPARE(d.Edit_BYTE_FORMAT->maxLength(), 2);
    QCOMPARE(d.Label_BYTE_FORMAT_CODE->text(), QStringLiteral("0X"));
    // Neither Enter nor Esc has a dialog-wide meaning.
    for (QPushButton* button : d.findChildren<QPushButton*>()) {
        // Qt makes push buttons inside a dialog autoDefault unless told otherwise, and Enter in
        // another control would then press one of them.
        QVERIFY2(!button->autoDefault() && !button->isDefault(), qPrintable(button->objectName()));
    }
    // A plain QDialog closes on Esc; this one has to stay open.
    QTest::keyClick(&d, Qt::Key_Escape);
    QVERIFY(d.isVisible());
}

void FunctionDialogTest::allOnAllOff() {
    // Random writing is a check box as well, but not one of charBoxes. Checked beforehand, it
    // shows at the end that neither button touched it.
    dialog->CheckBox_RONDOM_WRITE->setChecked(true);
    QTest::mouseClick(dialog->Button_ALL_OFF, Qt::LeftButton);
    for (QCheckBox* box : dialog->charBoxes) {
        QVERIFY(!box->isChecked());
    }
    QTest::mouseClick(dialog->Button_ALL_ON, Qt::LeftButton);
    for (QCheckBox* box : dialog->charBoxes) {
        QVERIFY(box->isChecked());
    }
    QVERIFY(dialog->CheckBox_RONDOM_WRITE->isChecked());
    // Both buttons change controls only. The record still has its defaults because OK was never
    // pressed.
    VerifyRecordHasDefaults();
}

// Each row ties a box's object name to its caption and to the character code whose table entry it
// must switch.
void FunctionDialogTest::okStoresTheCharacterOfEachBox_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("code");
    QTest::addRow("tab") << "CheckBox_TAB"
                         << "水平タブ" << 9;
    QTest::addRow("newline") << "CheckBox_CRLF"
                             << "改行/復帰" << 10;
    QTest::addRow("blank") << "CheckBox_SPC"
                           << "空白文字" << 32;
    QTest::addRow("!") << "CheckBox_EX"
                       << "!" << 33;
    // A single & in a Qt caption marks the shortcut letter, so "&&" is how the box comes to show
    // one ampersand.
    QTest::addRow("&") << "CheckBox_AMP"
                       << "&&" << 38;
    QTest::addRow("'") << "CheckBox_SQAT"
                       << "'(シングルクォート)" << 39;
    QTest::addRow(",") << "CheckBox_CMA"
                       << ",(カンマ)" << 44;
    QTest::addRow("-") << "CheckBox_MNS"
                       << "-(ハイフン)" << 45;
    QTest::addRow(".") << "CheckBox_DOT"
                       << ".(ドット)" << 46;
    QTest::addRow("/") << "CheckBox_SLS"
                       << "/" << 47;
    QTest::addRow("1") << "CheckBox_1"
                       << "1" << 49;
    QTest::addRow(":") << "CheckBox_COL"
                       << ":(コロン)" << 58;
    QTest::addRow(";") << "CheckBox_SCOL"
                       << ";(セミコロン)" << 59;
    QTest::addRow("@") << "CheckBox_ATM"
                       << "@" << 64;
    QTest::addRow("A") << "CheckBox_LA"
                       << "A" << 65;
    QTest::addRow("Z") << "CheckBox_LZ"
                       << "Z" << 90;
    QTest::addRow("[") << "CheckBox_LDK"
                       << "[" << 91;
    QTest::addRow("`") << "CheckBox_BQAT"
                       << "`" << 96;
    QTest::addRow("a") << "CheckBox_SA"
                       << "a" << 97;
    QTest::addRow("z") << "CheckBox_SZ"
                       << "z" << 122;
    QTest::addRow("{") << "CheckBox_LCK"
                       << "{" << 123;
    QTest::addRow("~") << "CheckBox_TILD"
                       << "~" << 126;
}

void FunctionDialogTest::okStoresTheCharacterOfEachBox() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(int, code);
    QCheckBox* box = dialog->findChild<QCheckBox*>(name);
    QVERIFY(box);
    QCOMPARE(box->text(), caption);
    // With all the others off, exactly one entry may be enabled after OK. A box wired to the wrong
    // character fails twice: its own entry stays 0 and another one becomes 1.
    QTest::mouseClick(dialog->Button_ALL_OFF, Qt::LeftButton);
    box->setChecked(true);
    QTest::mouseClick(dialog->Button_OK, Qt::LeftButton);

    QVERIFY(MessageBox::ShownBoxes().empty());
    QVERIFY(!dialog->isVisible());
    for (const padmill::CharTableEntry& entry : info->GetCharTable()) {
        // The comparison gives true or false, so the expected value is 1 for the row's code and 0
        // for the rest of the table.
        QCOMPARE(entry.enabled, uint8_t{entry.code == code});
    }
}

void FunctionDialogTest::okStoresTheOptions_data() {
    QTest::addColumn<int>("newlineItem");
    QTest::addColumn<int>("kiloItem");
    QTest::addColumn<bool>("randomWrite");
    QTest::addColumn<QString>("codeText");
    QTest::addColumn<int>("kiloSize");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("shownCode");
    // A single digit is accepted as the low one: "7" is stored as 0x07 and the field then reads
    // "07". Letters may be typed in either case and come back in upper case, as "fe" does in the
    // next row.
    QTest::addRow("LF, 1024, a lone 7") << 0 << 0 << false << "7" << 1024 << 0x07 << "07";
    QTest::addRow("CR, 1000, random, fe") << 1 << 1 << true << "fe" << 1000 << 0xFE << "FE";
    QTest::addRow("CR+LF, a lone a") << 2 << 0 << false << "a" << 1024 << 0x0A << "0A";
    QTest::addRow("FF") << 0 << 1 << true << "FF" << 1000 << 0xFF << "FF";
}

void FunctionDialogTest::okStoresTheOptions() {
    QFETCH(int, newlineItem);
    QFETCH(int, kiloItem);
    QFETCH(bool, randomWrite);
    QFETCH(QString, codeText);
    QFETCH(int, kiloSize);
    QFETCH(int, code);
    QFETCH(QString, shownCode);
    dialog->RadioGroup_CRLF->SetItemIndex(newlineItem);
    dialog->RadioGroup_1KBYTE->SetItemIndex(kiloItem);
    dialog->CheckBox_RONDOM_WRITE->setChecked(randomWrite);
    dialog->Edit_BYTE_FORMAT->setText(codeText);
    QTest::mouseClick(dialog->Button_OK, Qt::LeftButton);

    QVERIFY(MessageBox::ShownBoxes().empty());
    // ItemOf turns the stored newline style back into the index of its radio button, so the row
    // needs just one number for both.
    QCOMPARE(padmill::ItemOf(info->GetNewlineType()), newlineItem);
    // KiloSize has the byte count itself as its value, so 1000 or 1024 from the row can be cast to
    // it.
    QCOMPARE(info->GetKiloSize(), static_cast<padmill::KiloSize>(kiloSize));
    QCOMPARE(info->GetRandomWrite(), randomWrite);
    QCOMPARE(info->GetByteFormatCode(), uint8_t(code));
    // The OK rewrites the field as well as the record. It can still be read here because the
    // dialog is hidden, not destroyed.
    QCOMPARE(dialog->Edit_BYTE_FORMAT->text(), shownCode);
    QVERIFY(!dialog->isVisible());
}

void FunctionDialogTest::okRefusals_data() {
    QTest::addColumn<bool>("allOff");
    QTest::addColumn<QString>("codeText");
    QTest::addColumn<QString>("message");
    const QString noCharacter =
        QString::fromUtf8("「テキストモードで使用する文字」に最低1つチェックを入れて下さい。");
    const QString badCode =
        QString::fromUtf8("「バイトフォーマットコード」には0x00から0xFFまでの値を入力して下さい。");
    QTest::addRow("no character") << true << "00" << noCharacter;
    // Both inputs are bad, yet only one message may appear: the character boxes are checked before
    // the code.
    QTest::addRow("no character comes before a bad code") << true << "G1" << noCharacter;
    QTest::addRow("empty code") << false << "" << badCode;
    QTest::addRow("a space") << false << " " << badCode;
    QTest::addRow("G1") << false << "G1" << badCode;
    // Spaces are not trimmed: "7 " is refused although a lone "7" is accepted.
    QTest::addRow("a digit and a space") << false << "7 " << badCode;
}

void FunctionDialogTest::okRefusals() {
    QFETCH(bool, allOff);
    QFETCH(QString, codeText);
    QFETCH(QString, message);
    if (allOff) {
        QTest::mouseClick(dialog->Button_ALL_OFF, Qt::LeftButton);
    }
    // A valid change made next to the bad input. The record must keep its defaults all the same,
    // which shows that a refused OK stores nothing, not even the fields that were right.
    dialog->RadioGroup_CRLF->SetItemIndex(1);
    dialog->Edit_BYTE_FORMAT->setText(codeText);
    // The answer has to be set before the click, since the message box comes up while the click is
    // being handled.
    MessageBox::SetNextAnswer(QMessageBox::Ok);
    QTest::mouseClick(dialog->Button_OK, Qt::LeftButton);

    VerifyOnlyBox(message, QMessageBox::Critical);
    VerifyRecordHasDefaults();
    QVERIFY(dialog->isVisible());
    // What was typed stays in place after the refusal, so the user can correct it instead of
    // starting again.
    QCOMPARE(dialog->Edit_BYTE_FORMAT->text(), codeText);
    QCOMPARE(dialog->RadioGroup_CRLF->ItemIndex(), 1);
}

void FunctionDialogTest::cancelRestoresEveryControl() {
    // Storing a 7 first makes the record differ from the start state. Cancel must then bring back
    // "07", which tells a return to the stored values from a return to the defaults "00".
    dialog->Edit_BYTE_FORMAT->setText(QStringLiteral("7"));
    QTest::mouseClick(dialog->Button_OK, Qt::LeftButton);
    // The OK above hid the dialog, so it has to be opened again before it can be cancelled.
    dialog->show();
    ChangeEveryControl();
    QTest::mouseClick(dialog->Button_CANCEL, Qt::LeftButton);

    QVERIFY(!dialog->isVisible());
    QCOMPARE(info->GetByteFormatCode(), uint8_t{0x07});
    QCOMPARE(info->GetNewlineType(), padmill::NewlineStyle::kLf);
    for (QCheckBox* box : dialog->charBoxes) {
        QVERIFY(box->isChecked());
    }
    QCOMPARE(dialog->RadioGroup_CRLF->ItemIndex(), 0);
    QCOMPARE(dialog->RadioGroup_1KBYTE->ItemIndex(), 0);
    QVERIFY(!dialog->CheckBox_RONDOM_WRITE->isChecked());
    QCOMPARE(dialog->Edit_BYTE_FORMAT->text(), QStringLiteral("07"));
}

void FunctionDialogTest::closingByTheFrameStoresNothing() {
    ChangeEveryControl();
    // close() returns true when the dialog accepts being closed. Unlike Cancel, this way out does
    // not set the controls back.
    QVERIFY(dialog->close());
    VerifyRecordHasDefaults();

    // The next opening shows what the user left, and a later OK stores it.
    dialog->show();
    QVERIFY(!Box("CheckBox_LA")->isChecked());
    QCOMPARE(dialog->RadioGroup_CRLF->ItemIndex(), 2);
    QCOMPARE(dialog->Edit_BYTE_FORMAT->text(), QStringLiteral("3c"));
    QTest::mouseClick(dialog->Button_OK, Qt::LeftButton);
    // Entry 35 is the A: tab and newline take 0 and 1, the blank (32) is at 2, and 65 - 32 + 2 =
    // 35. Entry 0 is the tab, the other box that was unchecked.
    QCOMPARE(info->GetCharTable()[35].enabled, uint8_t{0});
    QCOMPARE(info->GetCharTable()[0].enabled, uint8_t{0});
    QCOMPARE(info->GetNewlineType(), padmill::NewlineStyle::kCrLf);
    QCOMPARE(info->GetKiloSize(), padmill::KiloSize::kBytes1000);
    QCOMPARE(info->GetRandomWrite(), true);
    QCOMPARE(info->GetByteFormatCode(), uint8_t{0x3C});
}

void FunctionDialogTest::nextRunUsesTheStoredTable_data() {
    QTest::addColumn<QString>("onlyBox");
    QTest::addColumn<int>("newlineItem");
    QTest::addColumn<QByteArray>("content");
    // Both rows ask for 10 bytes. The size counts bytes, not characters, so a newline written as
    // CR+LF fits five times.
    QTest::addRow("X alone") << "CheckBox_LX" << 0 << QByteArray("XXXXXXXXXX");
    QTest::addRow("the newline alone, as CR+LF")
        << "CheckBox_CRLF" << 2 << QByteArray("\r\n\r\n\r\n\r\n\r\n");
}

void FunctionDialogTest::nextRunUsesTheStoredTable() {
    QFETCH(QString, onlyBox);
    QFETCH(int, newlineItem);
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    TMainDialog window;
    window.show();
    // This dialog works on the main window's own record, not on the one made in init(), so its OK
    // reaches the run started below.
    TFunctionDlg settings(window.CommonInfo());
    QTest::mouseClick(settings.Button_ALL_OFF, Qt::LeftButton);
    settings.findChild<QCheckBox*>(onlyBox)->setChecked(true);
    settings.RadioGroup_CRLF->SetItemIndex(newlineItem);
    QTest::mouseClick(settings.Button_OK, Qt::LeftButton);

    const QString path = dir.filePath(QStringLiteral("out.txt"));
    // Set before the start, so that an answer is ready when the run shows its message box.
    MessageBox::SetNextAnswer(QMessageBox::Ok);
    PressStart(window, path, QStringLiteral("10"), 0);
    // The wait keeps the event loop turning, which lets the window notice the end of the run. The
    // file is read only after that, when its content is complete.
    QTRY_VERIFY_WITH_TIMEOUT(RunHasEnded(window), kRunTimeoutMs);
    QCOMPARE(FileBytes(path), content);
}

// staysOpen tells whether the dialog is still visible after the key, boxesOff whether All OFF was
// pressed by it. Return is the main key and Enter the one on the keypad; both must act alike.
void FunctionDialogTest::enterPressesTheFocusedButtonOnly_data() {
    QTest::addColumn<QString>("focused");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("staysOpen");
    QTest::addColumn<bool>("boxesOff");
    QTest::addRow("Enter on All OFF")
        << QStringLiteral("Button_ALL_OFF") << int(Qt::Key_Return) << true << true;
    QTest::addRow("keypad Enter on Cancel")
        << QStringLiteral("Button_CANCEL") << int(Qt::Key_Enter) << false << false;
    QTest::addRow("Enter on OK") << QStringLiteral("Button_OK") << int(Qt::Key_Return) << false << false;
    QTest::addRow("Enter on the byte code")
        << QStringLiteral("Edit_BYTE_FORMAT") << int(Qt::Key_Return) << true << false;
    QTest::addRow("Enter on a character box")
        << QStringLiteral("CheckBox_LA") << int(Qt::Key_Enter) << true << false;
}

// No button is the dialog's default: Enter elsewhere neither stores nor closes.
void FunctionDialogTest::enterPressesTheFocusedButtonOnly() {
    QFETCH(QString, focused);
    QFETCH(int, key);
    QFETCH(bool, staysOpen);
    QFETCH(bool, boxesOff);
    auto* control = dialog->findChild<QWidget*>(focused);
    QVERIFY(control);
    control->setFocus();
    // A real keypad Enter arrives with the keypad modifier, so the simulated one carries it too.
    const Qt::KeyboardModifiers modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    QTest::keyClick(control, Qt::Key(key), modifiers);
    QCOMPARE(dialog->isVisible(), staysOpen);
    // The first box stands for all of them: only the All OFF row may clear it, and OK and Cancel
    // leave it checked.
    QCOMPARE(dialog->charBoxes[0]->isChecked(), !boxesOff);
    QVERIFY(MessageBox::ShownBoxes().empty());
    // Checked after the focus has moved, because a QDialog makes an autoDefault button its default
    // when that button gets the focus.
    for (const QPushButton* button : dialog->findChildren<QPushButton*>()) {
        QVERIFY2(!button->isDefault(), qPrintable(button->objectName()));
    }
}

// The character boxes are one stop, walked inside in character-table order.
void FunctionDialogTest::tabOrder() {
    QList<QWidget*> charStops;
    // Names the stop a widget belongs to: a character box or radio button counts under its group's
    // name, and an empty name leaves the widget to its own. Character boxes are also collected in
    // charStops in the order they are reached.
    const auto stopName = [this, &charStops](QWidget* stop) {
        if (stop->parentWidget() == dialog->GroupBox_ASCII) {
            charStops.append(stop);
            return dialog->GroupBox_ASCII->objectName();
        }
        return qobject_cast<QRadioButton*>(stop) ? stop->parentWidget()->objectName() : QString();
    };
    const QStringList expected{QStringLiteral("GroupBox_ASCII"),    QStringLiteral("Button_ALL_ON"),
                               QStringLiteral("Button_ALL_OFF"),    QStringLiteral("RadioGroup_CRLF"),
                               QStringLiteral("RadioGroup_1KBYTE"), QStringLiteral("CheckBox_RONDOM_WRITE"),
                               QStringLiteral("Edit_BYTE_FORMAT"),  QStringLiteral("Button_OK"),
                               QStringLiteral("Button_CANCEL")};
    // Has to come before the next check, since this walk is what fills charStops.
    QCOMPARE(TabStops(*dialog, dialog->charBoxes[0], stopName), expected);
    // Equal lists mean that each character box was reached once and in table order, with none
    // skipped or visited twice.
    QCOMPARE(charStops, QList<QWidget*>(dialog->charBoxes.begin(), dialog->charBoxes.end()));
}

// Supplies main() with the QApplication that widgets need. The .moc file is included below because
// a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(FunctionDialogTest)
#include "FunctionDialogTest.moc"
