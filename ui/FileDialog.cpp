/*
 * Gets a name to save under, from the user or from an answer set in advance.
 * SaveFileDialog::Execute passes the name it kept to FileDialog::GetSaveFileName, which records
 * it, uses up a waiting answer if there is one, and otherwise runs a QFileDialog. Before that
 * dialog runs, its Size and Type columns are widened, and an event filter is set to widen the
 * window to match when it is shown.
 */
#include "FileDialog.h"

#include <QEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QMimeDatabase>
#include <QScrollBar>
#include <QTreeView>
#include <algorithm>
#include <utility>

namespace padmill {

namespace {

struct FileDialogSeam {
    // No value means that the real dialog is shown; an empty string is an answer too, that of a
    // cancelled dialog.
    std::optional<QString> nextFileName;
    QString LastStartName;
};

FileDialogSeam& Seam() {
    static FileDialogSeam seam;
    return seam;
}

// Qt sizes the detail view's columns for "128.88 GB" and "mp3Folder", which cuts a size in bytes
// and most file types. The Size and Type columns take the widest a size or a common type is in
// the dialog's language.
void WidenSizeAndTypeColumns(QHeaderView& header) {
    const QFontMetrics metrics = header.fontMetrics();
    const auto widest = [&metrics](const QStringList& texts) {
        int width = 0;
        for (const QString& text : texts) {
            width = std::max(width, metrics.horizontalAdvance(text));
        }
        // Three average characters are added as room for the cell's margins around the text.
        return width + metrics.averageCharWidth() * 3;
    };
    const QLocale sizes = QLocale::system();
    const QMimeDatabase types;
    // 1023 has the most digits a size shows before the next unit takes over, here in bytes and in
    // GiB. The shift needs the LL, as the result does not fit 32 bits.
    header.resizeSection(1, widest({sizes.formattedDataSize(1023), sizes.formattedDataSize(1023LL << 30)}));
    header.resizeSection(2,
                         widest({types.mimeTypeForName(QStringLiteral("text/plain")).comment(),
                                 types.mimeTypeForName(QStringLiteral("application/octet-stream")).comment(),
                                 types.mimeTypeForName(QStringLiteral("inode/directory")).comment()}));
}

// Opens the dialog as much wider as its columns need: the view's width is known once the dialog
// is laid out, just before it is shown.
class WideEnoughForColumns : public QObject {
public:
    WideEnoughForColumns(QFileDialog& dialog, QTreeView& view)
        : QObject(&dialog), dialog(dialog), view(view) {
        dialog.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &dialog && event->type() == QEvent::Show) {
            // Removed at the first show, so a later one does not widen the dialog again.
            dialog.removeEventFilter(this);
            const QHeaderView& header = *view.header();
            const int columns = header.length() + view.verticalScrollBar()->sizeHint().width();
            // With 700 pixels of columns and scroll bar in a viewport of 600, the dialog grows by
            // 100; a view with room to spare is left alone.
            const int missing = columns - view.viewport()->width();
            if (missing > 0) {
                dialog.resize(dialog.width() + missing, dialog.height());
            }
        }
        // False lets the dialog handle the event as usual.
        return false;
    }

private:
    QFileDialog& dialog;
    QTreeView& view;
};

void ShowSizesAndTypesWhole(QFileDialog& dialog) {
    // Found by the object name inside Qt's own dialog; where no such view exists, the dialog keeps
    // its usual widths.
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (view == nullptr) {
        return;
    }
    WidenSizeAndTypeColumns(*view->header());
    // The dialog is the filter's QObject parent and deletes it, so no pointer is kept.
    new WideEnoughForColumns(dialog, *view);
}

}  // namespace

QString FileDialog::GetSaveFileName(QWidget* parent, const QString& title, const QString& startName) {
    FileDialogSeam& seam = Seam();
    seam.LastStartName = startName;
    if (seam.nextFileName) {
        // The exchange clears the answer as it is taken, so it serves one call only.
        return *std::exchange(seam.nextFileName, std::nullopt);
    }
    QFileDialog dialog(parent, title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // An existing file can be chosen without a question, so handling one is up to the caller.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!startName.isEmpty()) {
        dialog.selectFile(startName);
    }
    ShowSizesAndTypesWhole(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

void FileDialog::SetNextFileName(const QString& name) {
    Seam().nextFileName = name;
}

QString FileDialog::LastStartName() {
    return Seam().LastStartName;
}

bool SaveFileDialog::Execute(QWidget* parent) {
    const QString chosen = FileDialog::GetSaveFileName(parent, title, fileName);
    // A cancelled dialog leaves fileName as it was, so the next one opens with the last name
    // chosen.
    if (chosen.isEmpty()) {
        return false;
    }
    fileName = chosen;
    return true;
}

}  // namespace padmill
