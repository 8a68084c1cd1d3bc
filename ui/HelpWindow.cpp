/*
 * Finds the Markdown manual of a language and shows it in a window. FindManual turns a language
 * into a URL, on disk or in the resources, and ShowManual loads such a URL into the browser built
 * by the constructor, so one window serves repeated calls.
 */
#include "HelpWindow.h"

#include <QFileInfo>
#include <QKeySequence>
#include <QShortcut>
#include <QTextBlock>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace padmill {

QUrl FindManual(const QString& programDirectory, UiLanguage language) {
    const QString name =
        language == UiLanguage::kEnglish ? QStringLiteral("padmill.en.md") : QStringLiteral("padmill.ja.md");
    const QFileInfo beside(programDirectory + QStringLiteral("/manual/") + name);
    if (beside.isFile()) {
        return QUrl::fromLocalFile(beside.absoluteFilePath());
    }
    // QFileInfo takes the resource path ":/manual/padmill.en.md" as it is; the URL needs the
    // scheme in front, "qrc:/manual/padmill.en.md".
    const QString builtIn = QStringLiteral(":/manual/") + name;
    return QFileInfo::exists(builtIn) ? QUrl(QStringLiteral("qrc") + builtIn) : QUrl();
}

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("HelpWindow"));
    Browser = new QTextBrowser(this);
    Browser->setObjectName(QStringLiteral("Browser"));
    Browser->setOpenExternalLinks(true);
    (new QVBoxLayout(this))->addWidget(Browser);
    resize(760, 680);
    // A window people read and put away: Esc and Ctrl+W close it, as they close a document.
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &QWidget::close);
    }
}

void HelpWindow::ShowManual(const QUrl& manual) {
    Browser->setSource(manual, QTextDocument::MarkdownResource);
    // The manual's first line is its title heading.
    setWindowTitle(Browser->document()->firstBlock().text());
    // show() changes nothing for a window already visible, so the next two calls bring it forward
    // when the manual is asked for again.
    show();
    raise();
    activateWindow();
}

}  // namespace padmill
