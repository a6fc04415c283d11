#pragma once

#include <clocale>
#include <string>

namespace dravin::test {

// The C library's number conventions of a locale for a scope; those in force before it
// come back after. available() tells whether the machine has the locale.
class ScopedNumericLocale {
public:
    explicit ScopedNumericLocale(const char* locale)
        : mPrevious(std::setlocale(LC_NUMERIC, nullptr)),
          mAvailable(std::setlocale(LC_NUMERIC, locale) != nullptr) {}
    ~ScopedNumericLocale() { std::setlocale(LC_NUMERIC, mPrevious.c_str()); }
    ScopedNumericLocale(const ScopedNumericLocale&) = delete;
    ScopedNumericLocale& operator=(const ScopedNumericLocale&) = delete;

    bool available() const noexcept { return mAvailable; }

private:
    std::string mPrevious;
    bool mAvailable;
};

}  // namespace dravin::test
