// Keeps the pixels of the downloaded pictures held at once within a budget. A picture handed
// to it is counted for as long as it lives; when those counted hold more than the budget, the
// pixels of the pictures drawn longest ago go first (those never drawn before any, the oldest
// of them first) from the ones that can read them again (Texture::Release), and come back
// when they are next drawn. A picture drawn since the last frame keeps its pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/PolledService.h"
#include "engine/render/Texture.h"

namespace engine {

class PictureBudget : public PolledService {
public:
    static constexpr std::size_t DEFAULT_BYTES = 64u * 1024u * 1024u;

    explicit PictureBudget(std::size_t bytes = DEFAULT_BYTES) : budget(bytes) {}

    // Counts the picture from now on, and brings what is held within the budget. Main thread.
    void Hold(const std::shared_ptr<Texture>& picture);
    // Bytes of pixels the counted pictures hold in memory now.
    std::size_t HeldBytes() const;
    std::size_t Budget() const { return budget; }

    // Main thread, once a frame: notes the pictures drawn since the last call and brings what
    // is held within the budget.
    void Update() override;

private:
    struct Held {
        std::weak_ptr<Texture> Picture;
        std::uint64_t ReadsSeen = 0;
        std::uint64_t DrawnAt = 0;  // the Update count it was last seen drawn at, 0 for never
    };
    void Trim();

    const std::size_t budget;
    std::vector<Held> pictures;  // in the order they came
    std::uint64_t updates = 0;
};

// The installed budget, or nullptr when the run has none.
PictureBudget* Pictures();

}  // namespace engine
