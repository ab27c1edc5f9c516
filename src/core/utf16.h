// Conversions between the UTF-16 of the game's texts (sign lines, stage-set
// texts) and the UTF-8 that the text drawing and the stage tool use.
#pragma once

#include <string>
#include <string_view>

// Every unit of text as UTF-8; a surrogate without its partner becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
// False on malformed UTF-8 (bad sequences, overlong forms, surrogates, beyond U+10FFFF).
bool Utf8ToUtf16(std::string_view text, std::u16string& out);
// The text of a fixed-size field of count units: the units before the first zero.
std::u16string_view Utf16Field(const char16_t* units, int count);
