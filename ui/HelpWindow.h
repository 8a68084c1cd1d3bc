#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>

#include "Catalog.h"

class QTextBrowser;

namespace padmill {

// The manual of a language (a Markdown file with its pictures beside it): looked up beside the
// executable (programDirectory/manual) first, then the one built into the program. An empty URL
// when there is none.
QUrl FindManual(const QString& programDirectory, UiLanguage language);

// A window of the program that shows the manual, titled with the manual's own title.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows the manual and brings the window to the front.
    void ShowManual(const QUrl& manual);

    QTextBrowser* Browser;
};

}  // namespace padmill
