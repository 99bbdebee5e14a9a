// ravok-resindex: writes the resource index (ResourceDB.json) of a resources folder, so the
// game can find where each picture lives. Run at build time, after the art is generated.
//
//   ravok-resindex RESOURCES_DIR [--output FILE]
//
// The resources folder must exist: a mistyped one is refused rather than made and indexed
// empty.
// An existing index whose UpdateAutomatically is false is left as it is; an unchanged index
// is not rewritten, so its time stamp only moves when its content does.

#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "shell/common/ProgramOptions.h"
#include "tools/resindex/ResourceIndexBuilder.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view PROGRAM = "ravok-resindex";

const char* Usage() {
    return "usage: ravok-resindex RESOURCES_DIR [--output FILE]\n"
           "  RESOURCES_DIR  the resources folder to index; it must exist\n"
           "  --output FILE  where the index goes (default RESOURCES_DIR/ResourceDB.json)\n"
           "  --help, --version  this text, or the version\n"
           "exit status: 0 written or up to date, 1 the folder or the index cannot be used,\n"
           "2 bad arguments\n";
}

bool ReadFile(const fs::path& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::stringstream content;
    content << in.rdbuf();
    text = content.str();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (std::optional<int> answered = shell::AnswerHelpOrVersion(PROGRAM, Usage(), args, std::cout))
        return *answered;
    std::string error;
    std::optional<std::vector<shell::Argument>> read =
        shell::ReadArguments(args, {{"--output"}, {}, true}, error);
    if (!read) return shell::RefuseArguments(PROGRAM, error, std::cerr);
    fs::path root;
    fs::path output;
    for (const auto& [name, value] : *read) {
        if (name == "--output") {
            output = value;
        } else if (root.empty()) {
            root = value;
        } else {
            return shell::RefuseArguments(PROGRAM, "one resources folder, not also '" + value + "'",
                                          std::cerr);
        }
    }
    if (root.empty())
        return shell::RefuseArguments(PROGRAM, "no resources folder given", std::cerr);
    std::error_code failure;
    if (!fs::is_directory(root, failure)) {
        std::cerr << "ravok-resindex: no resources folder at " << root.string() << '\n';
        return 1;
    }
    if (output.empty()) output = root / (std::string(game::ResourceDB::RESOURCE_NAME) + ".json");

    try {
        std::string existing;
        bool hadIndex = ReadFile(output, existing);
        if (hadIndex) {
            std::unique_ptr<game::ResourceDB> old = game::ResourceDB::FromJson(existing);
            if (old && !old->UpdateAutomatically) {
                std::cout << "ravok-resindex: " << output.string()
                          << " kept (UpdateAutomatically is false)\n";
                return 0;
            }
        }
        std::unique_ptr<game::ResourceDB> index = tools::BuildIndex(root, output);
        std::string text = index->ToJson();
        if (hadIndex && text == existing) return 0;
        std::ofstream out(output, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out) {
            std::cerr << "ravok-resindex: cannot write " << output.string() << "\n";
            return 1;
        }
        std::cout << "ravok-resindex: " << index->FileCount << " files and " << index->FolderCount
                  << " folders indexed in " << output.string() << "\n";
    } catch (const fs::filesystem_error& e) {
        std::cerr << "ravok-resindex: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
