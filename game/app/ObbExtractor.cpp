/*
 * Off Android the main scene loads at once; on Android a task first copies the dataset files one
 * after another. For each file it builds source and target paths with the same sub-folder and
 * name, makes sure the target folder exists, waits for the read and hands the finished request to
 * Save. A failed folder, read or write is logged and the loop goes on, so the main scene is loaded
 * even when the copy is incomplete.
 */
#include "game/app/ObbExtractor.h"

#include <filesystem>

#include "engine/core/DeviceInfo.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/Folders.h"

namespace game {

void ObbExtractor::Start() {
    if (engine::Device().Platform == engine::RuntimePlatform::ANDROID)
        StartTask(ExtractDataset());
    else
        engine::SceneManager::LoadScene(MAIN_SCENE_INDEX);
}

engine::Task ObbExtractor::ExtractDataset() {
    for (const char* fileName : DATASET_FILES) {
        std::string sourceUrl =
            engine::AppFolders().StreamingAssetsPath() + "/" + DATASET_FOLDER + "/" + fileName;
        std::string outputPath =
            engine::AppFolders().PersistentDataPath() + "/" + DATASET_FOLDER + "/" + fileName;

        std::filesystem::path folder = std::filesystem::path(outputPath).parent_path();
        bool haveFolder = engine::FileSystem::DirectoryExists(folder) ||
                          engine::FileSystem::CreateDirectory(folder);
        // Without the folder the file is still read, but haveFolder keeps Save from being called
        // for it.
        if (!haveFolder)
            engine::Debug::LogError("Failure!! - Could not create the folder " + folder.string());

        // The source lies inside the installation archive on Android, so it is read by a request
        // instead of plain file calls.
        auto www = engine::WebRequest::Get(sourceUrl);
        www->Send();
        co_await www;

        // A failed read keeps whatever copy an earlier start left, rather than replacing a good
        // dataset with an empty file.
        if (www->IsNetworkError() || www->IsHttpError())
            engine::Debug::LogError("Failure!! - Could not read " + sourceUrl + ": " +
                                    www->Error());
        else if (haveFolder)
            Save(*www, outputPath);

        co_await engine::EndOfFrame{};
    }
    co_await engine::SceneManager::LoadSceneAsync(MAIN_SCENE_INDEX);
}

void ObbExtractor::Save(const engine::WebRequest& www, const std::string& outputPath) {
    if (!engine::FileSystem::WriteAllBytes(outputPath, www.Bytes())) {
        engine::Debug::LogError("Failure!! - Could not write file at: " + outputPath);
        return;
    }
    if (engine::FileSystem::FileExists(outputPath))
        engine::Debug::Log("File successfully saved at: " + outputPath);
    else
        engine::Debug::LogError("Failure!! - File does not exist at: " + outputPath);
}

}  // namespace game
