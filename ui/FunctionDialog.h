#pragma once

#include <QDialog>
#include <array>
#include <cstdint>

#include "settings/FunctionSettings.h"
#include "settings/Velloxinfo.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace padmill {
class RadioGroup;
}

// The function settings dialog: the characters of text content, the newline style, the size of a
// KByte, random writing and the byte-format code. Its controls hold the user's choices until OK
// stores them into the settings record; Cancel shows the stored values again.
class TFunctionDlg : public QDialog {
    Q_OBJECT
public:
    // info is the program's settings record; it must outlive the dialog.
    explicit TFunctionDlg(padmill::VelloxCommonInfo& info, QWidget* parent = nullptr);

    void Button_ALL_ONClick();
    void Button_ALL_OFFClick();
    void Button_OKClick();
    void Button_CANCELClick();

    // Every control from the stored settings.
    void LoadControls();
    void ShowNewlineType(padmill::NewlineStyle newlineType);
    void ShowCharTable(const padmill::CharTable& table);

    QGroupBox* GroupBox_ASCII;
    std::array<QCheckBox*, padmill::kCharTableSize> charBoxes{};
    QPushButton* Button_ALL_ON;
    QPushButton* Button_ALL_OFF;
    padmill::RadioGroup* RadioGroup_CRLF;
    padmill::RadioGroup* RadioGroup_1KBYTE;
    QGroupBox* GroupBox_RONDOM_WRITE;
    QCheckBox* CheckBox_RONDOM_WRITE;
    QGroupBox* GroupBox_BYTE_FORMAT_CODE;
    QLabel* Label_BYTE_FORMAT_CODE;
    QLineEdit* Edit_BYTE_FORMAT;
    QPushButton* Button_OK;
    QPushButton* Button_CANCEL;

protected:
    // Esc has no meaning in this dialog.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildControls();
    QWidget* BuildOptionColumn();
    // Fills charBoxes with the 97 character check boxes in character-table order.
    void BindCharBoxes();
    void ConnectCommands();
    void SetAllCharBoxes(bool checked);
    padmill::FunctionSettings ReadControls() const;

    padmill::VelloxCommonInfo& info;
};

extern TFunctionDlg* FunctionDlg;
