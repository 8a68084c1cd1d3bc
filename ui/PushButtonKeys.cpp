#include "PushButtonKeys.h"

#include <QKeyEvent>
#include <QPushButton>

namespace padmill {

namespace {

// Watches the push buttons of one window.
class EnterPresses : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        auto* button = qobject_cast<QPushButton*>(watched);
        if (button == nullptr || (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)) {
            return false;
        }
        // One press per press of the key, as Space gives: a held key does not repeat the command.
        if (!key->isAutoRepeat()) {
            button->click();
        }
        return true;
    }
};

}  // namespace

void PressFocusedButtonOnEnter(QWidget& window) {
    auto* presses = new EnterPresses(&window);
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        button->installEventFilter(presses);
    }
}

}  // namespace padmill
