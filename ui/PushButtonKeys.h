#pragma once

class QWidget;

namespace padmill {

// Enter and the keypad's Enter press the push button that has the focus, as Space does, in window
// and its children. No button becomes a default button: Enter on another control still does nothing.
void PressFocusedButtonOnEnter(QWidget& window);

}  // namespace padmill
