#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QTemporaryDir>
#include <QTimer>

#include "Catalog.h"
#include "FileDialog.h"
#include "FunctionDialog.h"
#include "UiTestSupport.h"

using padmill::MessageBox;

// The windows speak the language the catalog was loaded for, and so do Qt's own dialogs.
class LanguageTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void windowsSpeakTheLoadedLanguage_data();
    void windowsSpeakTheLoadedLanguage();

private:
    // The accept button of the save dialog behind "...", read while it is open, then closed.
    static QString SaveDialogAcceptText(TMainDialog& window);
};

void LanguageTest::cleanup() {
    padmill::LoadCatalog(padmill::UiLanguage::kJapanese);
    MessageBox::clearShownBoxes();
}

void LanguageTest::windowsSpeakTheLoadedLanguage_data() {
    QTest::addColumn<padmill::UiLanguage>("language");
    QTest::addColumn<QString>("startCaption");
    QTest::addColumn<QString>("pathCaption");
    QTest::addColumn<QString>("noFileName");
    QTest::addColumn<QString>("created");
    QTest::addColumn<QString>("functionCaption");
    QTest::addColumn<QString>("saveButton");
    QTest::addRow("Japanese") << padmill::UiLanguage::kJapanese << QStringLiteral("ファイル出力開始")
                              << QStringLiteral("出力パス")
                              << QStringLiteral("出力ファイル名を入力して下さい。")
                              << QStringLiteral("ファイルを作成しました") << QStringLiteral("機能設定")
                              << QStringLiteral("保存(&S)");
    QTest::addRow("English") << padmill::UiLanguage::kEnglish << QStringLiteral("Create files")
                             << QStringLiteral("Output path")
                             << QStringLiteral("Please enter an output file name.")
                             << QStringLiteral("The files have been created.")
                             << QStringLiteral("Function Settings") << QStringLiteral("&Save");
}

void LanguageTest::windowsSpeakTheLoadedLanguage() {
    QFETCH(padmill::UiLanguage, language);
    QFETCH(QString, startCaption);
    QFETCH(QString, pathCaption);
    QFETCH(QString, noFileName);
    QFETCH(QString, created);
    QFETCH(QString, functionCaption);
    QFETCH(QString, saveButton);
    padmill::LoadCatalog(language);
    padmill::InstallCatalog();
    TMainDialog window;
    window.show();
    QCOMPARE(window.Button_START->text(), startCaption);
    QCOMPARE(window.findChild<QGroupBox*>(QStringLiteral("GroupBox_OUTPUT"))->title(), pathCaption);

    MessageBox::setNextAnswer(QMessageBox::Ok);
    PressStart(window, QString(), QStringLiteral("1"), 0);
    VerifyOnlyBox(noFileName, QMessageBox::Critical);

    const QTemporaryDir dir;
    MessageBox::clearShownBoxes();
    MessageBox::setNextAnswer(QMessageBox::Ok);
    PressStart(window, dir.filePath(QStringLiteral("out.txt")), QStringLiteral("1"), 0);
    QTRY_VERIFY_WITH_TIMEOUT(RunHasEnded(window), kRunTimeoutMs);
    VerifyOnlyBox(created, QMessageBox::NoIcon);

    const TFunctionDlg functionDialog(window.CommonInfo());
    QCOMPARE(functionDialog.windowTitle(), functionCaption);
    QCOMPARE(SaveDialogAcceptText(window), saveButton);
}

QString LanguageTest::SaveDialogAcceptText(TMainDialog& window) {
    QString text;
    QTimer::singleShot(0, [&text] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            return;
        }
        if (const auto* buttons = dialog->findChild<QDialogButtonBox*>()) {
            for (QAbstractButton* button : buttons->buttons()) {
                if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole) {
                    text = button->text();
                }
            }
        }
        dialog->reject();
    });
    QTest::mouseClick(window.Button_OUTPUT, Qt::LeftButton);
    return text;
}

QTEST_MAIN(LanguageTest)
#include "LanguageTest.moc"
