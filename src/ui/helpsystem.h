#pragma once

#include <memory>
#include <string>

namespace dravin {

// Shows topics of a help file. The help file is TELVO704.HLP in the help folder; the
// topics are pages <topic>.html in the same folder.
class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    virtual void showTopic(const std::string& helpFile, const std::string& topic) = 0;
};

// The application's help file name and the viewer that shows its topics (texts in UTF-8).
class HelpSystem {
public:
    static std::string helpFile();
    static void setHelpFile(const std::string& file);
    // The desktop installs its viewer; without one a request shows nothing.
    static void setViewer(std::shared_ptr<HelpViewer> viewer);
    static bool hasViewer();
    // Passes the request on, also with an empty help file name: the viewer reports it.
    static void ShowHelpTopic(const std::string& topic);
};

// The page of a topic: <topic>.html beside the help file.
std::string helpTopicPage(const std::string& helpFile, const std::string& topic);

}  // namespace dravin
