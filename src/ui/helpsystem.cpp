/*
 * Keeps the help file name and the installed viewer in one function-local static State and
 * forwards each topic request to the viewer together with that name; without a viewer a request
 * does nothing.
 */
#include "ui/helpsystem.h"

#include <filesystem>

#include "base/system/pathtext.h"

namespace dravin {
namespace {

struct State {
    std::string helpFile;
    std::shared_ptr<HelpViewer> viewer;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

std::string HelpSystem::helpFile() {
    return state().helpFile;
}

void HelpSystem::setHelpFile(const std::string& file) {
    state().helpFile = file;
}

void HelpSystem::setViewer(std::shared_ptr<HelpViewer> viewer) {
    state().viewer = std::move(viewer);
}

bool HelpSystem::hasViewer() {
    return state().viewer != nullptr;
}

void HelpSystem::ShowHelpTopic(const std::string& topic) {
    // The shared_ptr copy keeps the viewer alive for the whole call, even if setViewer replaces it
    // meanwhile.
    if (const auto viewer = state().viewer) {
        viewer->showTopic(state().helpFile, topic);
    }
}

std::string helpTopicPage(const std::string& helpFile, const std::string& topic) {
    const std::filesystem::path file = pathFromUtf8(helpFile);
    // For example, help file "help/A.HLP" and topic "intro" give "help/intro.html".
    return utf8Of(file.parent_path() / pathFromUtf8(topic + ".html"));
}

}  // namespace dravin
