// The start-up scene's one job: on Android, where packaged assets sit inside the installation
// archive, copy the AR image-target dataset to the persistent data folder so the AR kit can
// open it as plain files; then load the main scene.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "engine/platform/ArKit.h"

namespace engine {
class WebRequest;
}

namespace game {

class ObbExtractor : public engine::Behaviour {
public:
    // Sub-folder of the dataset under both the streaming assets and the persistent data folder:
    // where the AR kit reads it.
    static constexpr const char* DATASET_FOLDER = engine::ArKit::DATASET_FOLDER;
    // The dataset files, copied in this order.
    static constexpr std::array<const char*, 2> DATASET_FILES = {"RavokDatabase.dat",
                                                                 "RavokDatabase.xml"};
    // Build index of the scene loaded once the copy is done.
    static constexpr int MAIN_SCENE_INDEX = 1;

    void Start() override;

    // Writes the finished download's bytes to outputPath (replacing any earlier file) and logs
    // whether the file is there afterwards.
    static void Save(const engine::WebRequest& www, const std::string& outputPath);

private:
    engine::Task ExtractDataset();
};

}  // namespace game
