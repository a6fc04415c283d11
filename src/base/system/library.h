#pragma once

#include <filesystem>
#include <string>

// A shared library loaded for the rest of the process (the application object it may
// make outlives any unloading), and what it exports.
namespace dravin::systemlibrary {

// The file name the system gives a library of this name: libNAME.so, NAME.dll.
std::string fileName(const std::string& name);

// Loads the library; null with the system's reason in `error` when it cannot.
void* load(const std::filesystem::path& file, std::string& error);

void* symbol(void* library, const char* name);

}  // namespace dravin::systemlibrary
