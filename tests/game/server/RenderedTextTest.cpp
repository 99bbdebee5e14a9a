#include <gtest/gtest.h>

#include "game/server/RenderedText.h"

namespace game {
namespace {

TEST(RenderedTextTest, TitlesAsWordPressRendersThemReadAsPlainText) {
    struct Case {
        const char* Html;
        const char* Plain;
    };
    const Case cases[] = {
        {"Shopping Paulista", "Shopping Paulista"},
        {"A &amp; B", "A & B"},
        {"&#8220;Norte&#8221; &#8211; Piso 2", "\u201CNorte\u201D \u2013 Piso 2"},
        {"d&#039;&Aacute;vila", "d'&Aacute;vila"},  // an unknown name stays as written
        {"5 &gt; 4 &lt; 6", "5 > 4 < 6"},
        {"<b>Norte</b> Shopping", "Norte Shopping"},
        {"S&#xE3;o Paulo", "S\u00E3o Paulo"},
        {"Tom & Jerry", "Tom & Jerry"},                              // a lone ampersand
        {"&amp;amp;", "&amp;"},                                      // decoded once, not again
        {"&#0; &#xD800; &#99999999;", "&#0; &#xD800; &#99999999;"},  // no such characters
        {"trailing <b", "trailing <b"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(PlainTextOf(c.Html), c.Plain) << c.Html;
}

}  // namespace
}  // namespace game
