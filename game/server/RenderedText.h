// WordPress sends titles as HTML (`title.rendered`): "A & B" comes as "A &amp; B" and quotes
// as curly-quote references. What the player reads is the plain text.
#pragma once

#include <string>
#include <string_view>

namespace game {

// The text of an HTML fragment: tags dropped, character references (named, decimal and
// hexadecimal) decoded to UTF-8. A reference it does not know stays as written.
std::string PlainTextOf(std::string_view html);

}  // namespace game
