#pragma once
// EAN-13 codes: the check digit of the first twelve digits and the 95-module
// bar pattern of a whole code ("1" a bar, "0" a space).
#include <optional>
#include <string>
#include <string_view>

namespace tresmont {

// The check digit ('0' .. '9') of twelve decimal digits; nullopt for anything else.
std::optional<char> Ean13CheckDigit(std::string_view twelveDigits);

// Thirteen decimal digits whose last is the check digit of the others.
bool IsValidEan13(std::string_view code);

// Thirteen decimal digits, check digit not looked at (a scanned or stored name).
bool IsThirteenDigits(std::string_view code);

// Start guard, digits 2 .. 7 in the L or G code as the first digit's parity
// pattern says, centre guard, digits 8 .. 13 in the R code, end guard: 95
// characters. Empty when the code is not thirteen digits.
std::string Ean13BarPattern(std::string_view code);

// Modules 1 .. 3, 46 .. 50 and 93 .. 95 (1-based) are the guards, drawn longer.
bool IsEan13GuardModule(int module);

}  // namespace tresmont
