#pragma once

#include <optional>
#include <string>

namespace dravin::test {

// The system's own converter from code page 1253 (glibc's iconv, or Windows'), which our
// table is checked against.
class SystemCp1253 {
public:
    SystemCp1253();
    ~SystemCp1253();
    SystemCp1253(const SystemCp1253&) = delete;
    SystemCp1253& operator=(const SystemCp1253&) = delete;

    bool available() const;
    // The byte's UTF-8 form, or nothing where the code page has none.
    std::optional<std::string> decode(unsigned char byte);

private:
    void* mConverter = nullptr;
};

}  // namespace dravin::test
