/*
 * Makes a radio button per item, its list index serving as its id in the button group.
 */
#include "RadioGroup.h"

#include <QRadioButton>
#include <QVBoxLayout>

namespace padmill {

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent) {
    auto* column = new QVBoxLayout(this);
    for (int i = 0; i < items.size(); ++i) {
        auto* item = new QRadioButton(items[i], this);
        buttons.addButton(item, i);
        column->addWidget(item);
    }
}

void RadioGroup::SetItemIndex(int index) {
    // An index without a button, -1 included, leaves the selection unchanged.
    if (QAbstractButton* item = buttons.button(index)) {
        item->setChecked(true);
    }
}

}  // namespace padmill
