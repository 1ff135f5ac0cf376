#pragma once
// Guards for user input that is pasted into statements: quotes and other
// special ASCII characters become their full-width or typographic look-alikes.
// The full guard serves search boxes, codes and the login password; the light
// one keeps ( ) + - / for member registration and the password change.
#include <string>
#include <string_view>

#include "database/value.h"  // isTrue, read with the guards by most callers

namespace pos {

std::string safeText(std::string_view text);
std::string safeTextLight(std::string_view text);

// Characters that search boxes, the entry field and new passwords refuse while
// typing: ! % & ' , = ? @ [ \ ] ^ and the double quote.
bool isRefusedInputCharacter(char c);

// The text without blanks at either end (the trimming of typed input).
std::string trimBlanks(std::string_view text);

// Latin letters in upper case; everything else (Chinese text) as it is.
std::string upperAscii(std::string text);

}  // namespace pos
