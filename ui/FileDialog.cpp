/*
 * Asks for a save name through one static function with process-wide state in front of it. A call
 * records its start name, then uses up a preset answer if there is one, and otherwise runs Qt's
 * dialog. SaveFileDialog sits on top and carries the last chosen name into its next call.
 */
#include "FileDialog.h"

#include <QFileDialog>
#include <utility>

namespace padmill {

namespace {

struct FileDialogSeam {
    // No value means show the dialog; a value that is empty means cancelled.
    std::optional<QString> nextFileName;
    QString lastStartName;
};

FileDialogSeam& Seam() {
    static FileDialogSeam seam;
    return seam;
}

}  // namespace

QString FileDialog::getSaveFileName(QWidget* parent, const QString& title, const QString& startName) {
    FileDialogSeam& seam = Seam();
    seam.lastStartName = startName;
    if (seam.nextFileName) {
        // The exchange clears the answer, so it serves one call only.
        return *std::exchange(seam.nextFileName, std::nullopt);
    }
    QFileDialog dialog(parent, title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!startName.isEmpty()) {
        dialog.selectFile(startName);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

void FileDialog::setNextFileName(const QString& name) {
    Seam().nextFileName = name;
}

QString FileDialog::lastStartName() {
    return Seam().lastStartName;
}

bool SaveFileDialog::Execute(QWidget* parent) {
    const QString chosen = FileDialog::getSaveFileName(parent, title, fileName);
    if (chosen.isEmpty()) {
        return false;
    }
    fileName = chosen;
    return true;
}

}  // namespace padmill
