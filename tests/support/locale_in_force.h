#pragma once
// Puts a locale in force for the whole process while it lives, as a desktop
// whose environment names it does for the program; the C locale comes back
// after, whatever the test did.

#include <clocale>

namespace tesmira::test {

// A locale that writes decimal commas, installed by scripts/setup.
inline constexpr const char* commaDecimalLocale = "de_DE.UTF-8";

class LocaleInForce {
public:
    explicit LocaleInForce(const char* name) : inForce_(std::setlocale(LC_ALL, name) != nullptr) {}
    ~LocaleInForce() { std::setlocale(LC_ALL, "C"); }
    LocaleInForce(const LocaleInForce&) = delete;
    LocaleInForce& operator=(const LocaleInForce&) = delete;

    bool inForce() const { return inForce_; }

private:
    bool inForce_;
};

}  // namespace tesmira::test
