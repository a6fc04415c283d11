// dravin: starts the apportionment tool. Standalone by default, on the study last used or
// on the study of a marker file given as the one argument (as a file manager opens it);
// with --embedded the caller fixes the directories, the study and the print font, as a
// host program does.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "base/system/library.h"
#include "base/system/pathtext.h"
#include "base/system/process.h"
#include "entry/studytoopen.h"
#include "settings/programdirectory.h"
#include "text/cp1253.h"

namespace {

using Compute = std::uint8_t (*)(std::int32_t, std::int32_t, std::uint32_t, const char*,
                                 const char*, const char*, const unsigned char*, std::uint8_t);

struct Options {
    bool embedded = false;
    std::string dataDir, studiesDir, study, font = "Courier New";
    std::string marker;  // a study's marker file, standalone
};

bool isMarkerFile(const std::string& a) {
    return a.size() > 4 && a[0] != '-' && dravin::isStudyMarkerName(a);
}

bool parse(const std::vector<std::string>& argv, Options& o) {
    const int argc = static_cast<int>(argv.size());
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const auto value = [&](std::string& target) {
            if (i + 1 >= argc) {
                return false;
            }
            target = argv[++i];
            return true;
        };
        if (a == "--embedded") {
            o.embedded = true;
        } else if (o.marker.empty() && isMarkerFile(a)) {
            o.marker = a;
        } else if (!((a == "--data-dir" && value(o.dataDir)) ||
                     (a == "--studies-dir" && value(o.studiesDir)) ||
                     (a == "--study" && value(o.study)) || (a == "--font" && value(o.font)))) {
            return false;
        }
    }
    return !(o.embedded && !o.marker.empty());
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args = dravin::systemprocess::arguments(argc, argv);
    Options o;
    if (!parse(args, o)) {
        std::cerr << "χρήση: dravin [ΜΕΛΕΤΗ.DVT | --embedded --data-dir D --studies-dir S "
                     "--study NAME --font F]\n";
        return 2;
    }
    std::string dataDir, studiesDir, study, font;
    try {
        dataDir = dravin::cp1253::encode(o.dataDir);
        studiesDir = dravin::cp1253::encode(o.studiesDir);
        study = dravin::cp1253::encode(o.study);
        font = dravin::cp1253::encode(o.font).substr(0, 255);  // one byte a character
    } catch (const std::exception& e) {
        std::cerr << "dravin: " << e.what() << '\n';
        return 1;
    }
    if (!o.marker.empty()) {
        std::error_code ec;
        const auto file = std::filesystem::absolute(dravin::pathFromUtf8(o.marker), ec);
        dravin::systemprocess::setEnvironment(dravin::kStudyToOpenVariable, dravin::utf8Of(file));
    }
    const auto library =
        dravin::programDirectory(argv[0]) /
        dravin::pathFromUtf8(dravin::systemlibrary::fileName("dravin"));
    // The library may have created the application object: it stays loaded to the end.
    std::string error;
    void* handle = dravin::systemlibrary::load(library, error);
    if (!handle) {
        std::cerr << "dravin: η βιβλιοθήκη " << dravin::utf8Of(library) << " δεν φορτώνεται: "
                  << error << '\n';
        return 1;
    }
    const auto compute =
        reinterpret_cast<Compute>(dravin::systemlibrary::symbol(handle, "DravinCompute"));
    if (!compute) {
        std::cerr << "dravin: η βιβλιοθήκη " << dravin::utf8Of(library)
                  << " δεν έχει το σημείο εισόδου DravinCompute.\n";
        return 1;
    }
    std::vector<unsigned char> shortString(1 + font.size());
    shortString[0] = static_cast<unsigned char>(font.size());
    std::memcpy(shortString.data() + 1, font.data(), font.size());
    compute(51873, 27406, 0, dataDir.c_str(), studiesDir.c_str(), study.c_str(), shortString.data(),
            o.embedded ? 1 : 0);
    return 0;
}
