/*
 * Moving hands the handle over and leaves -1 behind, so only one FileHold ever releases it.
 */
#include "base/system/filehold.h"

#include <utility>

namespace dravin {

FileHold::FileHold(FileHold&& other) noexcept : mHandle(std::exchange(other.mHandle, -1)) {}

FileHold& FileHold::operator=(FileHold&& other) noexcept {
    if (this != &other) {
        release();
        mHandle = std::exchange(other.mHandle, -1);
    }
    return *this;
}

FileHold::~FileHold() {
    release();
}

}  // namespace dravin
