/*
 * Tracks pictures by weak pointer, so counting one does not keep it alive, and takes a changed
 * read count between two Update calls as the sign that it was drawn. Hold and Update both end in
 * Trim, which releases pixels until the total fits or no candidate is left.
 */
#include "engine/render/PictureBudget.h"

#include <algorithm>

#include "engine/core/Services.h"

namespace engine {

namespace {

// Four bytes a pixel: a resident 1024x1024 picture counts 4 MiB, a released one 0.
std::size_t BytesOf(const Texture& picture) {
    return picture.Resident() ? static_cast<std::size_t>(picture.Width()) * picture.Height() * 4
                              : 0;
}

}  // namespace

void PictureBudget::Hold(const std::shared_ptr<Texture>& picture) {
    if (!picture) return;
    // Starts from the present read count, so earlier reads do not pass for a draw.
    pictures.push_back({picture, picture->Reads(), 0});
    Trim();
}

std::size_t PictureBudget::HeldBytes() const {
    std::size_t bytes = 0;
    for (const Held& held : pictures)
        if (std::shared_ptr<Texture> picture = held.Picture.lock()) bytes += BytesOf(*picture);
    return bytes;
}

void PictureBudget::Update() {
    ++updates;
    std::erase_if(pictures, [](const Held& held) { return held.Picture.expired(); });
    for (Held& held : pictures) {
        // The lock succeeds because expired entries were erased just above.
        std::shared_ptr<Texture> picture = held.Picture.lock();
        if (picture->Reads() == held.ReadsSeen) continue;
        held.ReadsSeen = picture->Reads();
        held.DrawnAt = updates;
    }
    Trim();
}

void PictureBudget::Trim() {
    std::size_t bytes = HeldBytes();
    if (bytes <= budget) return;
    // Drawn longest ago first; among those drawn at the same time (or never), the oldest.
    std::vector<Held*> order;
    for (Held& held : pictures) order.push_back(&held);
    std::stable_sort(order.begin(), order.end(),
                     [](const Held* a, const Held* b) { return a->DrawnAt < b->DrawnAt; });
    for (Held* held : order) {
        if (bytes <= budget) break;
        std::shared_ptr<Texture> picture = held->Picture.lock();
        // One drawn in the last frame is on the screen now.
        if (!picture || (held->DrawnAt != 0 && held->DrawnAt == updates)) continue;
        const std::size_t freed = BytesOf(*picture);
        // A picture that declines stays in the total, and the loop tries the next.
        if (picture->Release()) bytes -= freed;
    }
}

PictureBudget* Pictures() { return Services::Find<PictureBudget>(); }

}  // namespace engine
