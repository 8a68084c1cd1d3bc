#pragma once

class QPushButton;

namespace padmill {

// A push button's size hint leaves the style's margin only once across its caption, and a Japanese
// caption, whose glyphs fill their whole advance, then touches the frame. The button is made at
// least as wide as its caption with the style's margin and frame on each side, and never smaller
// than its hint. Call it once the caption and the font are set.
void KeepCaptionRoom(QPushButton& button);

}  // namespace padmill
