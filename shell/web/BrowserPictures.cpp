/*
 * Both services write the picture as a PNG into their own folder under the persistent data path,
 * hand that file to the page's JavaScript, then raise their event with its path. The JavaScript
 * reads the bytes back from Emscripten's virtual file system, so the write has to come first. An
 * empty path from the write ends the call before the browser or a listener hears of it.
 */
#include "shell/web/BrowserPictures.h"

#include <emscripten/emscripten.h>

#include <string>

#include "engine/storage/FileSystem.h"
#include "engine/storage/Folders.h"

namespace {

// clang-format off
// Offers a file of the virtual file system as a download under its own name.
EM_JS(void, ravok_download_file, (const char* pathText), {
    const path = UTF8ToString(pathText);
    const name = path.split('/').pop();
    const blob = new Blob([FS.readFile(path)], { type: 'image/png' });
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
});

// Web Share with the file where the browser can share files, else a download.
EM_JS(void, ravok_share_file, (const char* pathText), {
    const path = UTF8ToString(pathText);
    const name = path.split('/').pop();
    const file = new File([FS.readFile(path)], name, { type: 'image/png' });
    if (navigator.canShare && navigator.canShare({ files: [file] })) {
        // The promise settles after this function has returned, so a refusal, or the player
        // closing the sheet, reaches only the console and not the C++ caller.
        navigator.share({ files: [file] }).catch((e) => console.log('[Share] ' + e));
        return;
    }
    const link = document.createElement('a');
    link.href = URL.createObjectURL(file);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
});
// clang-format on

std::filesystem::path FolderOf(const char* name) {
    return std::filesystem::path(engine::AppFolders().PersistentDataPath()) / name;
}

}  // namespace

namespace shell {

std::filesystem::path BrowserGallery::SaveImageToGallery(const engine::Texture& picture) {
    std::filesystem::path file = engine::WriteTimedPng(
        picture, FolderOf(engine::FolderGallerySaver::FOLDER), "IMG_", "Gallery");
    if (file.empty()) return file;
    ravok_download_file(file.c_str());
    saved.Raise(file);
    return file;
}

bool BrowserShareSheet::Share(const engine::Texture& picture) {
    std::filesystem::path file = engine::WriteTimedPng(
        picture, FolderOf(engine::FolderShareSheet::FOLDER), "SHARE_", "Share");
    if (file.empty()) return false;
    ravok_share_file(file.c_str());
    shared.Raise(file);
    // True means the picture was written and handed to the page, not that the player shared it.
    return true;
}

}  // namespace shell
