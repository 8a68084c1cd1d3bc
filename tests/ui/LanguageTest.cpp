/*
 * Loads the message catalog in Japanese and in English and checks what the program then shows:
 * captions, message boxes, the save dialog, and whether the texts have room in their controls. The
 * tests take the language from a data row and keep one order: load the catalog, install it, then
 * open windows or dialogs. Catalog, application font and the record of message boxes are shared by
 * the whole test program, so cleanup() goes back to Japanese and empties the record after a row. A
 * modal dialog is read by a zero timer queued before the call that opens it, since that call
 * returns only once the dialog is closed.
 */
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include "AboutDialog.h"
#include "Catalog.h"
#include "FileDialog.h"
#include "FunctionDialog.h"
#include "UiFont.h"
#include "UiTestSupport.h"

using padmill::MessageBox;

// The windows speak the language the catalog was loaded for, and so do Qt's own dialogs.
class LanguageTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test finds these slots by name: cleanup() runs after each data row, and a slot ending in
    // _data fills the table for the slot of the same name without the ending, so a pair has to be
    // renamed together.
    void cleanup();
    void windowsSpeakTheLoadedLanguage_data();
    void windowsSpeakTheLoadedLanguage();
    void captionsFitInTheProportionalFont_data();
    void captionsFitInTheProportionalFont();
    void saveDialogShowsSizesAndTypesWhole_data();
    void saveDialogShowsSizesAndTypesWhole();

private:
    // The captions of window's labels, buttons and group boxes that their controls cut, as
    // "name: caption".
    static QStringList CutCaptions(QWidget& window);
    // The accept button of the save dialog behind "...", read while it is open, then closed.
    static QString SaveDialogAcceptText(TMainDialog& window);
};

void LanguageTest::cleanup() {
    padmill::LoadCatalog(padmill::UiLanguage::kJapanese);
    MessageBox::ClearShownBoxes();
}

// Values go into a row by position, so their order must follow the addColumn() calls. The "&" in
// the last column marks the mnemonic and is part of what the button's text() returns.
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
    // The catalog comes before the window, so the test covers texts fetched while the window is
    // built, not a change of language under an open one.
    padmill::LoadCatalog(language);
    padmill::InstallCatalog();
    TMainDialog window;
    window.show();
    QCOMPARE(window.Button_START->text(), startCaption);
    QCOMPARE(window.findChild<QGroupBox*>(QStringLiteral("GroupBox_OUTPUT"))->title(), pathCaption);

    // The answer is queued ahead of the press, because the empty path makes Start show its refusal
    // before the click returns.
    MessageBox::SetNextAnswer(QMessageBox::Ok);
    PressStart(window, QString(), QStringLiteral("1"), 0);
    VerifyOnlyBox(noFileName, QMessageBox::Critical);

    const QTemporaryDir dir;
    // The refusal is still on record; without this the closing message below would not be the only
    // box.
    MessageBox::ClearShownBoxes();
    MessageBox::SetNextAnswer(QMessageBox::Ok);
    PressStart(window, dir.filePath(QStringLiteral("out.txt")), QStringLiteral("1"), 0);
    QTRY_VERIFY_WITH_TIMEOUT(RunHasEnded(window), kRunTimeoutMs);
    VerifyOnlyBox(created, QMessageBox::NoIcon);

    const TFunctionDlg functionDialog(window.CommonInfo());
    QCOMPARE(functionDialog.windowTitle(), functionCaption);
    QCOMPARE(SaveDialogAcceptText(window), saveButton);
}

void LanguageTest::captionsFitInTheProportionalFont_data() {
    QTest::addColumn<padmill::UiLanguage>("language");
    QTest::addRow("Japanese") << padmill::UiLanguage::kJapanese;
    QTest::addRow("English") << padmill::UiLanguage::kEnglish;
}

// The fixed-width gothic a Japanese desktop defaults to gives way to its proportional twin, and
// every caption of the three windows stays whole in it.
void LanguageTest::captionsFitInTheProportionalFont() {
    QFETCH(padmill::UiLanguage, language);
    const QString proportional = QStringLiteral("VL PGothic");
    if (!QFontDatabase::hasFamily(proportional)) {
        QSKIP("VL PGothic is not installed (Debian package fonts-vlgothic)");
    }
    const QFont before = QApplication::font();
    QApplication::setFont(QFont(QStringLiteral("VL Gothic"), before.pointSize()));
    padmill::UseProportionalUiFont();
    // QFontInfo reports the family that font matching really picked, whereas QFont::family() would
    // just repeat the name asked for.
    QCOMPARE(QFontInfo(QApplication::font()).family(), QFontInfo(QFont(proportional)).family());
    padmill::LoadCatalog(language);
    padmill::InstallCatalog();
    {
        // The inner block destroys the windows before the earlier application font is put back.
        TMainDialog window;
        TAboutBox about;
        TFunctionDlg functionDialog(window.CommonInfo());
        for (QWidget* shown : {static_cast<QWidget*>(&window), static_cast<QWidget*>(&about),
                               static_cast<QWidget*>(&functionDialog)}) {
            shown->show();
            // CutCaptions() passes over controls that are not visible, so a window that was never
            // shown would pass with nothing measured.
            QVERIFY(QTest::qWaitForWindowExposed(shown));
            QVERIFY2(CutCaptions(*shown).isEmpty(),
                     qPrintable(CutCaptions(*shown).join(QStringLiteral("; "))));
        }
    }
    QApplication::setFont(before);
}

// Goes through labels, push buttons, other buttons and group boxes in turn and adds an entry for
// each caption short of room; an empty list means that everything visible fits.
QStringList LanguageTest::CutCaptions(QWidget& window) {
    QStringList cut;
    // A control exactly as wide as needed passes: 80 pixels for a need of 80 is whole, for a need
    // of 81 it is reported.
    const auto check = [&cut](const QWidget* widget, const QString& caption, int needed) {
        if (widget->isVisible() && !caption.isEmpty() && widget->width() < needed) {
            cut << widget->objectName() + QStringLiteral(": ") + caption;
        }
    };
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        // A label that wraps may be narrower than its text on one line, so its width would not
        // show a cut.
        if (!label->wordWrap()) {
            check(label, label->text(), label->sizeHint().width());
        }
    }
    // A push button keeps its style's margin and frame on each side of its caption, is never
    // smaller than its style asks, and lies whole inside its window.
    for (const QPushButton* button : window.findChildren<QPushButton*>()) {
        const QStyle* style = button->style();
        // With a margin of 6 and a frame of 1, side is 7, and a caption 60 pixels wide needs 60 +
        // 2 * 7 = 74.
        const int side = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
                         style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
        QString caption = button->text();
        // remove() changes the local copy, so the mnemonic marker adds no width.
        const int captionWidth = button->fontMetrics().horizontalAdvance(caption.remove(QLatin1Char('&')));
        // The larger of the style's hint and the caption's own need counts; the height of 0 leaves
        // the hint's height in force.
        const QSize needed = button->sizeHint().expandedTo(QSize(captionWidth + 2 * side, 0));
        // A widget's own position is relative to its parent, which need not be the window, so the
        // corner is mapped before it is compared with the window's area.
        const QRect placed(button->mapTo(&window, QPoint(0, 0)), button->size());
        if (button->isVisible() && (button->width() < needed.width() || button->height() < needed.height() ||
                                    !window.rect().contains(placed))) {
            cut << QStringLiteral("%1: %2 at %3,%4 %5x%6, needs %7x%8 in %9x%10")
                       .arg(button->objectName(), button->text())
                       .arg(placed.x())
                       .arg(placed.y())
                       .arg(placed.width())
                       .arg(placed.height())
                       .arg(needed.width())
                       .arg(needed.height())
                       .arg(window.width())
                       .arg(window.height());
        }
    }
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        // Push buttons had their stricter check above; for the others, such as radio buttons, the
        // size hint already includes the indicator.
        if (!qobject_cast<const QPushButton*>(button)) {
            check(button, button->text(), button->sizeHint().width());
        }
    }
    for (const QGroupBox* group : window.findChildren<QGroupBox*>()) {
        // The size hint of a group box also depends on its contents, so the title's text is
        // measured by itself.
        check(group, group->title(), group->fontMetrics().horizontalAdvance(group->title()));
    }
    return cut;
}

void LanguageTest::saveDialogShowsSizesAndTypesWhole_data() {
    captionsFitInTheProportionalFont_data();
}

// The save dialog opens wide enough for each file's size and type, and says them in the program's
// language whatever the session's: ctest runs this in a Japanese session that asks for English.
void LanguageTest::saveDialogShowsSizesAndTypesWhole() {
    QFETCH(padmill::UiLanguage, language);
    padmill::LoadCatalog(language);
    padmill::InstallCatalog();
    const QTemporaryDir dir;
    for (const auto& [name, size] : {std::pair{"data.bin", 1023}, std::pair{"notes.txt", 1000}}) {
        // The QFile goes out of scope at the end of the pass, which flushes and closes it before
        // the dialog lists the directory.
        QFile file(dir.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, 'x'));
    }
    QStringList cut;
    // Runs inside the dialog's own event loop. Findings are collected in cut and judged after the
    // dialog has closed, because a QVERIFY in here would leave just the lambda.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        const auto* view = dialog ? dialog->findChild<QTreeView*>(QStringLiteral("treeView")) : nullptr;
        if (!view) {
            cut << QStringLiteral("no detail view");
            return;
        }
        const QModelIndex root = view->rootIndex();
        // The listing is filled in asynchronously, so the two rows may come later than the dialog;
        // qWaitFor() keeps events going meanwhile.
        if (!QTest::qWaitFor([&] { return view->model()->rowCount(root) == 2; })) {
            cut << QStringLiteral("the files are not listed");
        }
        // Room a cell keeps on both sides of its text: with a focus margin of 2 this is 2 * (2 +
        // 1) = 6 pixels.
        const int margins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
        const QHeaderView* header = view->header();
        for (int row = 0; row < view->model()->rowCount(root); ++row) {
            // Column 0, the name, is left out; columns 1 and 2 hold the size and the type.
            for (int column = 1; column <= 2; ++column) {
                const QString text = view->model()->index(row, column, root).data().toString();
                const bool whole =
                    view->fontMetrics().horizontalAdvance(text) + margins <= header->sectionSize(column);
                // The column has to end inside the view: starting at 300 and 90 wide, it needs a
                // viewport of at least 390.
                const bool inView = header->sectionViewportPosition(column) + header->sectionSize(column) <=
                                    view->viewport()->width();
                // Kana and the CJK ideographs lie above U+3000. The result counts in the English
                // row alone.
                const bool english =
                    std::none_of(text.begin(), text.end(), [](QChar c) { return c >= QChar(0x3000); });
                if (!whole || !inView || (language == padmill::UiLanguage::kEnglish && !english)) {
                    cut << QStringLiteral("%1 in a column of %2 at %3 in a view of %4")
                               .arg(text)
                               .arg(header->sectionSize(column))
                               .arg(header->sectionViewportPosition(column))
                               .arg(view->viewport()->width());
                }
            }
        }
        dialog->reject();
    });
    static_cast<void>(padmill::FileDialog::GetSaveFileName(nullptr, QStringLiteral("Save"),
                                                           dir.filePath(QStringLiteral("out.bin"))));
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
}

// Queues the reader, then clicks the browse button, which comes back after the dialog is closed.
// An empty result means that no file dialog or no accept button was found.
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
        // Ends the dialog's event loop, which lets the mouse click below return, and picks no
        // file.
        dialog->reject();
    });
    QTest::mouseClick(window.Button_OUTPUT, Qt::LeftButton);
    return text;
}

QTEST_MAIN(LanguageTest)
#include "LanguageTest.moc"
