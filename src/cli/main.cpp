/*
 * The command-line entry point. It takes the subcommand from the first argument, gathers flags and
 * exactly one file from the rest, and hands them to the show, dry-run or run command. Anything it
 * cannot hand on prints the usage to stderr and ends with status 2. isatty from unistd.h decides
 * whether a run may ask questions at the terminal.
 */
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "cli/dry_run_command.h"
#include "cli/run_command.h"
#include "cli/show_command.h"

namespace {

constexpr const char* kUsage =
    "Usage: kasaneru-cli show [--json] FILE.kpt\n"
    "       kasaneru-cli dry-run [--json] FILE.kpt\n"
    "       kasaneru-cli run [--continuous] [ANSWER] FILE.kpt\n"
    "  show      print a backup pattern: sources, destination and options\n"
    "  dry-run   list what a run would copy, delete and move, changing nothing\n"
    "  run       run the pattern (with --continuous, every pattern of kasa.pat, then it again)\n"
    "  --json    print it as one JSON object\n"
    "ANSWER, for the run's questions when no one is at the terminal:\n"
    "  --yes               answer every question Yes (deletions included)\n"
    "  --no                answer every question No\n"
    "  --yes-to-all        delete without asking again\n"
    "  --abort-deletions   stop deleting at the first question\n"
    "Without an answer a terminal run asks; a run without a terminal answers No and says so.\n"
    "Exit status: 0 done without errors, 1 errors or cancelled, 2 refused or not started.\n";

struct Arguments {
    std::string command;
    std::vector<std::string> files;
    bool json = false;
    bool continuous = false;
    kasaneru::cli::TerminalAnswers answers;
    // Cleared by any unknown "--" word; parsing still goes on to the end.
    bool valid = true;
};

Arguments parse(const std::vector<std::string>& args) {
    using kasaneru::Answer;
    using kasaneru::DeleteAnswer;
    Arguments parsed;
    // The first argument is taken as the command and never read as a flag, so "--json show FILE"
    // names an unknown command and ends in the usage text.
    parsed.command = args[0];
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--json") {
            parsed.json = true;
        } else if (arg == "--continuous") {
            parsed.continuous = true;
        } else if (arg == "--yes") {
            // --yes sets both answers. A later --yes-to-all or --abort-deletions changes only the
            // deletion answer, and a later --no resets both, so the last word wins: "--yes-to-all
            // --yes" ends with deletions Yes.
            parsed.answers.questions = Answer::Yes;
            parsed.answers.deletions = DeleteAnswer::Yes;
        } else if (arg == "--no") {
            parsed.answers.questions = Answer::No;
            parsed.answers.deletions = DeleteAnswer::No;
        } else if (arg == "--yes-to-all") {
            parsed.answers.deletions = DeleteAnswer::YesToAll;
        } else if (arg == "--abort-deletions") {
            parsed.answers.deletions = DeleteAnswer::Abort;
        } else if (arg.starts_with("--")) {
            parsed.valid = false;
        } else {
            parsed.files.push_back(arg);
        }
    }
    return parsed;
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        std::cout << kUsage;
        // No arguments at all is a usage error (2), while an explicit help request succeeds (0);
        // both print the usage to stdout.
        return args.empty() ? 2 : 0;
    }
    Arguments parsed = parse(args);
    // Zero or several files, or an invalid flag, fall through to the usage. Flags a command does
    // not use, such as --continuous with show, are accepted and ignored.
    if (parsed.valid && parsed.files.size() == 1) {
        const std::string& file = parsed.files[0];
        if (parsed.command == "show") {
            return kasaneru::cli::RunShowCommand(file, parsed.json, std::cout);
        }
        if (parsed.command == "dry-run") {
            return kasaneru::cli::RunDryRunCommand(file, parsed.json, std::cout, std::cerr);
        }
        if (parsed.command == "run") {
            // Interactive only when both stdin and stderr are terminals; redirecting either one
            // turns it off.
            parsed.answers.interactive = isatty(STDIN_FILENO) != 0 && isatty(STDERR_FILENO) != 0;
            return kasaneru::cli::RunRunCommand(file, parsed.continuous, parsed.answers);
        }
    }
    std::cerr << kUsage;
    return 2;
}
