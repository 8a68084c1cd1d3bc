#pragma once

#include <QButtonGroup>
#include <QGroupBox>
#include <QStringList>

namespace padmill {

// A group box of radio buttons in one column, read and set by item index.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString& caption, const QStringList& items, QWidget* parent = nullptr);

    // The selected item, or -1 when none is.
    int ItemIndex() const { return buttons.checkedId(); }
    void SetItemIndex(int index);
    QAbstractButton* Item(int index) const { return buttons.button(index); }

private:
    QButtonGroup buttons;
};

}  // namespace padmill
