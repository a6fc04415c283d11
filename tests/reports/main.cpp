#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>

#include <memory>

namespace {

// Wine has no fonts of Windows: the build machine's Liberation fonts stand in for them, as
// fontconfig's aliases have them stand in on Linux.
[[maybe_unused]] void useBuildMachineFonts(const QString& folder) {
    for (QDirIterator it(folder, {QStringLiteral("Liberation*.ttf")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        QFontDatabase::addApplicationFont(it.next());
    }
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"),
                              QStringLiteral("Liberation Serif"));
}

// The application is made only when tests run: listing the tests at build time must
// work without a display, and fonts need it.
class GuiEnvironment : public ::testing::Environment {
public:
    GuiEnvironment(int& argc, char** argv) : mArgc(argc), mArgv(argv) {}
    void SetUp() override {
        mApp = std::make_unique<QGuiApplication>(mArgc, mArgv);
#ifdef DRAVIN_TEST_FONTS
        useBuildMachineFonts(QStringLiteral(DRAVIN_TEST_FONTS));
#endif
    }
    void TearDown() override { mApp.reset(); }

private:
    int& mArgc;
    char** mArgv;
    std::unique_ptr<QGuiApplication> mApp;
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new GuiEnvironment(argc, argv));
    return RUN_ALL_TESTS();
}
