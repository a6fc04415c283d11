// The shipped program folder: the manual made from the help source holds its text and its
// pictures, and the manual pages of dravin-cli (English and Greek) name every command the
// tool has.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/childprocess.h"

namespace {

using dravin::test::commandOutput;

// What the program writes on its standard output, line by line.
std::string programOutput(const std::vector<std::string>& argv) {
    dravin::test::ChildProcess program(argv);
    program.closeInput();
    std::string text;
    while (const auto line = program.readLine()) {
        text += *line + "\n";
    }
    return text;
}

std::string fileText(const std::string& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs of blanks and line ends count as one blank, as the PDF's lines break the text.
std::string squeezed(const std::string& text) {
    return std::regex_replace(text, std::regex("\\s+"), " ");
}

TEST(ManualTest, HoldsEveryTopicsTextAndPictures) {
    DRAVIN_SKIP_WITHOUT_BUILD_MACHINE_TOOLS();
    const std::string pdf = std::string(DRAVIN_BIN_DIR) + "/DOC/winDravinBook.pdf";
    const std::string text = squeezed(commandOutput("pdftotext -enc UTF-8 '" + pdf + "' -"));
    ASSERT_FALSE(text.empty()) << "pdftotext could not read " << pdf;
    for (const char* topic : {"Contents", "InData_09", "InData_02", "Properties_09", "InData_03",
                              "InData_06", "Parameters_02", "Parameters_07", "InData_11"}) {
        std::ifstream source(std::string(DRAVIN_HELP_SOURCE) + "/" + topic + ".md");
        std::string title;
        std::getline(source, title);
        EXPECT_NE(text.find(title.substr(2)), std::string::npos) << topic;
    }
    EXPECT_NE(text.find("1.00 στον Α', 1.10 στον Β', 1.20 στον Γ'"), std::string::npos);
    EXPECT_NE(text.find("υπόλοιπα στρογγυλοποίησης"), std::string::npos);

    // One picture per window the help shows: 5 tabs, the preview and 7 dialogs.
    const std::string images = commandOutput("pdfimages -list '" + pdf + "'");
    const auto lines = std::count(images.begin(), images.end(), '\n');
    EXPECT_GE(lines - 2, 13) << images;
}

TEST(ManualTest, EditableCopyIsAnOpenDocumentWithItsPictures) {
    DRAVIN_SKIP_WITHOUT_BUILD_MACHINE_TOOLS();
    const std::string odt = std::string(DRAVIN_BIN_DIR) + "/DOC/winDravinBook.odt";
    const std::string list = commandOutput("unzip -Z1 '" + odt + "'");
    EXPECT_NE(list.find("content.xml"), std::string::npos) << list;
    EXPECT_GE(std::count(list.begin(), list.end(), '\n'), 13 + 2) << list;
}

// The English page and the Greek one beside it.
class ManPageTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ManPageTest, NamesEveryCommandOfTheTool) {
    const std::string page = fileText(std::string(DRAVIN_SOURCE_DIR) + "/" + GetParam());
    ASSERT_FALSE(page.empty()) << GetParam();
    const std::string usage = programOutput({DRAVIN_CLI, "--help"});
    std::smatch m;
    const std::regex command("\n  dravin-cli ([a-z-]+)");
    int commands = 0;
    for (auto it = usage.cbegin(); std::regex_search(it, usage.cend(), m, command);
         it = m.suffix().first) {
        ++commands;
        EXPECT_NE(page.find(".B " + m[1].str() + " "), std::string::npos)
            << "dravin-cli " << m[1] << " is missing from the manual page";
    }
    EXPECT_GT(commands, 0) << usage;
    // The help of each command, and where the studies folder comes from without the option.
    EXPECT_TRUE(std::regex_search(page, std::regex(R"(\n\.I \S+\n\.B \\-\\-help\n)")));
    EXPECT_NE(page.find(".I DRAVIN.INI"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Pages, ManPageTest,
                         ::testing::Values("packaging/dravin-cli.1", "packaging/el/dravin-cli.1"),
                         [](const auto& info) { return info.index == 0 ? "English" : "Greek"; });

}  // namespace
