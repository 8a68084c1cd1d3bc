#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace padmill {

// The save dialog goes through here, so that a test can give the answer in advance instead of
// blocking on the dialog. UI thread only.
class FileDialog {
public:
    // Asks for the name of a file to save, starting at startName (none when empty): no file type
    // filter, no default extension, no question about overwriting. Empty when cancelled.
    static QString GetSaveFileName(QWidget* parent, const QString& title, const QString& startName);

    // The next dialog returns name at once (empty: cancelled) without being shown.
    static void SetNextFileName(const QString& name);
    // The start name that the last dialog was asked to open with.
    static QString LastStartName();
};

// The browse command's dialog: opens with the name it returned last time.
class SaveFileDialog {
public:
    explicit SaveFileDialog(QString title) : title(std::move(title)) {}

    // Shows the dialog; true when the user chose a name, which FileName() then holds.
    bool Execute(QWidget* parent);
    const QString& FileName() const { return fileName; }

private:
    QString title;
    QString fileName;
};

}  // namespace padmill
