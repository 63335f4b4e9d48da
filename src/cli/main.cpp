#include <iostream>
#include <string>
#include <vector>

#include "cli/dry_run_command.h"
#include "cli/show_command.h"

namespace {

constexpr const char* kUsage =
    "Usage: kasaneru-cli show [--json] FILE.kpt\n"
    "       kasaneru-cli dry-run [--json] FILE.kpt\n"
    "  show      print a backup pattern: sources, destination and options\n"
    "  dry-run   list what a run would copy, delete and move, changing nothing\n"
    "  --json    print it as one JSON object\n";

}  // namespace

int main(int argc, char* argv[]) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        std::cout << kUsage;
        return args.empty() ? 2 : 0;
    }
    const std::string command = args[0];
    bool json = false;
    std::vector<std::string> files;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--json") {
            json = true;
        } else {
            files.push_back(args[i]);
        }
    }
    if (command == "show" && files.size() == 1) {
        return kasaneru::cli::RunShowCommand(files[0], json, std::cout);
    }
    if (command == "dry-run" && files.size() == 1) {
        return kasaneru::cli::RunDryRunCommand(files[0], json, std::cout, std::cerr);
    }
    std::cerr << kUsage;
    return 2;
}
