// ravok-resindex: writes the resource index (ResourceDB.json) of a resources folder, so the
// game can find where each picture lives. Run at build time, after the art is generated.
//
//   ravok-resindex RESOURCES_DIR [--output FILE]
//
// An existing index whose UpdateAutomatically is false is left as it is; an unchanged index
// is not rewritten, so its time stamp only moves when its content does.

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <system_error>

#include "tools/resindex/ResourceIndexBuilder.h"

namespace fs = std::filesystem;

namespace {

int Usage() {
    std::cerr << "usage: ravok-resindex RESOURCES_DIR [--output FILE]\n";
    return 2;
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
    fs::path root;
    fs::path output;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--output" && i + 1 < argc)
            output = argv[++i];
        else if (!arg.starts_with("-") && root.empty())
            root = arg;
        else
            return Usage();
    }
    if (root.empty()) return Usage();
    if (output.empty()) output = root / (std::string(game::ResourceDB::RESOURCE_NAME) + ".json");

    try {
        fs::create_directories(root);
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
