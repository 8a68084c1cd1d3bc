#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

// The about box: the program's icon, name, version and a line on what it does.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    // Puts the box in the middle of the screen it is on.
    void CentreOnScreen();

    QFrame* Panel1;
    QLabel* ProgramIcon;
    QLabel* ProductName;
    QLabel* Version;
    QLabel* QtVersion;
    QLabel* Comments;
    QPushButton* OKButton;
};

extern TAboutBox* AboutBox;
