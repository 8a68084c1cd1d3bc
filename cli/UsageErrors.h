#pragma once

#include <string>

namespace padmill {

// The words padmill-cli gives a command line it cannot take, in the loaded language. Options are
// named as they are written, "--count".

// Said after each of them: where to read how the command line is written.
std::string HelpHintText();
std::string UnknownOptionText(const std::string& option);
std::string ExtraArgumentText(const std::string& argument);
std::string MissingValueText(const std::string& option);
std::string RefusedValueText(const std::string& option, const std::string& value);
std::string RepeatedOptionText(const std::string& option);
std::string FlagValueText(const std::string& option);
// A refusal of the parser's that names no option it knows.
std::string UnreadableCommandLineText();
// --chars gave a set without a character.
std::string NoCharacterText();
// An option of noise content (--compressible, --duplicate, --block) given with another mode.
std::string NoiseOnlyText(const std::string& option);

}  // namespace padmill
