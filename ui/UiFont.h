#pragma once

namespace padmill {

// A Japanese desktop's default font, VL Gothic, draws every Latin letter at one fixed width, and
// the windows then look typewritten. Where it is the default, the program's windows (the manual's
// too) use its proportional twin from the same package, VL PGothic, at the same size. Any other
// default, or a system without VL PGothic, is left alone. Needs the application object; call it
// before the windows are built.
void UseProportionalUiFont();

}  // namespace padmill
