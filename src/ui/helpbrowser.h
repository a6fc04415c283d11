#pragma once

#include "ui/helpsystem.h"

namespace dravin {

// Shows the topic's page in a browser window that follows the page's links. The window
// belongs to the window that asked, so that it can be used while a modal dialog is open;
// one such window per asking window, brought to the front for the next topic. Says so
// when the help file or the topic is missing.
class BrowserHelpViewer final : public HelpViewer {
public:
    void showTopic(const std::string& helpFile, const std::string& topic) override;
};

}  // namespace dravin
