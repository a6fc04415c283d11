// dravin-cli: the study store from the command line, for batch work and tests.

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/log.h"
#include "base/system/process.h"
#include "cli/arguments.h"
#include "cli/commands.h"
#include "settings/programdirectory.h"

int main(int argc, char** argv) {
    dravin::systemprocess::useStandardStreamsAsTheyAre();
    const std::vector<std::string> args = dravin::systemprocess::arguments(argc, argv);
    // With no command, the usage goes to stderr and the exit code is 2, as for every wrong command
    // line; failures give 1 and success 0.
    if (args.size() < 2) {
        std::cerr << dravin::cli::usage();
        return 2;
    }
    const std::string command = args[1];
    if (command == "--help" || command == "-h" || command == "help") {
        if (args.size() == 2) {
            std::cout << dravin::cli::usage();
            return 0;
        }
        // "dravin-cli help COMMAND", as "dravin-cli COMMAND --help".
        if (args.size() == 3 && dravin::cli::isCommand(args[2])) {
            std::cout << dravin::cli::commandHelp(args[2]);
            return 0;
        }
        // This line is reached when help is followed by an unknown command or by more than one
        // word.
        std::cerr << "dravin-cli: το help θέλει μία εντολή (το dravin-cli --help τις απαριθμεί)\n";
        return 2;
    }
    // The program directory is derived from argv[0], so DB2 is found next to the executable
    // wherever it is run from.
    dravin::cli::Context ctx{dravin::programDirectory(argv[0]), std::cout, std::cerr};
    try {
        // Only the words after the command name are passed, so args[0] of the command is its first
        // argument.
        dravin::cli::runCommand(command, std::vector<std::string>(args.begin() + 2, args.end()), ctx);
        std::cout.flush();
        // A write failure that surfaces only at the flush turns a finished command into exit 1, so
        // a caller never takes truncated output for success.
        if (!std::cout) {
            std::cerr << "dravin-cli: η έξοδος δεν μπόρεσε να γραφτεί.\n";
            return 1;
        }
    } catch (const dravin::cli::UsageError& e) {
        // One line, as for every failure; the usage is one --help away.
        std::cerr << "dravin-cli: " << e.what()
                  << (dravin::cli::isCommand(command)
                          ? " (το dravin-cli " + command + " --help εξηγεί την εντολή)\n"
                          : std::string(" (το dravin-cli --help απαριθμεί τις εντολές)\n"));
        return 2;
    } catch (const dravin::AbortError&) {
        std::cerr << "dravin-cli: η εργασία ακυρώθηκε.\n";
        return 1;
    } catch (const std::exception& e) {
        // Other failures are logged under the command name and reported on one line.
        dravin::log::write("dravin-cli " + command, e.what());
        std::cerr << "dravin-cli: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
