/*
 * Loads shared libraries with dlopen and finds their exports with dlsym.
 */
#include "base/system/library.h"

#include <dlfcn.h>

namespace dravin::systemlibrary {

std::string fileName(const std::string& name) {
    return "lib" + name + ".so";
}

void* load(const std::filesystem::path& file, std::string& error) {
    // RTLD_NOW resolves every symbol at load, so a missing one fails here; RTLD_NODELETE keeps the
    // library mapped even after dlclose.
    void* library = ::dlopen(file.c_str(), RTLD_NOW | RTLD_NODELETE);
    if (library == nullptr) {
        const char* reason = ::dlerror();
        error = reason ? reason : "";
    }
    return library;
}

void* symbol(void* library, const char* name) {
    return ::dlsym(library, name);
}

}  // namespace dravin::systemlibrary
