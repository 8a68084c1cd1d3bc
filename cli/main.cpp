/*
 * Parses the converted arguments and prints the parser's texts, then exits with the parser's
 * status when it yields no options, or else with the status of the run.
 */
#include <unistd.h>

#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "CliRun.h"
#include "CommandLine.h"
#include "ConsolePlatform.h"
#include "ExitCode.h"
#include "Translate.h"

int main(int argc, char** argv) {
    padmill::PrepareStandardStreams();
    padmill::LoadUserLanguage();
    std::vector<std::string> arguments = padmill::Utf8Arguments(argc, argv);
    // These point into the strings of arguments, which must not be resized or changed while the
    // parser reads them.
    std::vector<char*> pointers;
    for (std::string& argument : arguments) {
        pointers.push_back(argument.data());
    }
    const padmill::ParsedCommandLine parsed =
        padmill::ParseCommandLine(static_cast<int>(pointers.size()), pointers.data());
    std::cout << parsed.output;
    std::cerr << parsed.error;
    if (!parsed.options) {
        return parsed.exitCode;
    }
    try {
        // Tests standard error, so redirecting standard output alone keeps the bar.
        const bool progressBar = !parsed.options->quiet && padmill::IsTerminal(STDERR_FILENO);
        return padmill::RunCommandLine(*parsed.options, std::cout, std::cerr, progressBar);
    } catch (const std::exception& error) {
        std::cerr << "padmill-cli: " << error.what() << std::endl;
        return padmill::kExitWriteFailed;
    }
}
