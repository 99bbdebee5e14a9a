// The limits the game puts on what it takes from the network, in one place, so that every
// transport (libcurl on the desktop, the browser's fetch) keeps the same ones. Each is a bound
// on work or memory that a hostile or broken server could otherwise make unbounded; the bound
// on a picture's size is the picture decoder's (PictureLimits, engine/render/PictureDecoder.h).
#pragma once

#include <chrono>
#include <cstddef>

namespace engine {

struct WebLimits {
    // Longest a request may take from Send to its end, whatever the server does (a trickle
    // of bytes included); it then ends as a network error. The pages of one collection
    // share it.
    static constexpr std::chrono::milliseconds REQUEST_DEADLINE{20000};
    // Largest collection answer (destinations, codes, devices), all its pages together,
    // taken in; a larger one ends as a network error before any of it is parsed.
    static constexpr std::size_t MAX_COLLECTION_BYTES = 2u * 1024u * 1024u;
    // Most pages a collection is read in (a server sends 100 records a page); a server that
    // counts more fails the collection.
    static constexpr int MAX_COLLECTION_PAGES = 100;
    // Picture downloads running at the same time; more wait their turn.
    static constexpr int MAX_PICTURE_DOWNLOADS = 4;
};

}  // namespace engine
