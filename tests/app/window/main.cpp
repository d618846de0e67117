// Runs the window tests on the offscreen platform: the test class named by the first
// argument (all of them without one), the remaining arguments going to Qt Test.

#include "ShellFixture.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QTemporaryDir runtimeDir(QDir::tempPath() + QStringLiteral("/quorvell-test-XXXXXX"));
    if (runtimeDir.isValid()) {
        ::setenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit().constData(), 1);
    }
    // Settings (the recent-file list) of this run only, never the user's.
    QTemporaryDir configDir(QDir::tempPath() + QStringLiteral("/quorvell-config-XXXXXX"));
    if (configDir.isValid()) {
        ::setenv("XDG_CONFIG_HOME", configDir.path().toLocal8Bit().constData(), 1);
    }
    QApplication application(argc, argv);

    auto& registry = quorvell::TestRegistry();
    std::vector<char*> testArgs { argv[0] };
    std::vector<std::string> names;
    int first = 1;
    if (argc > 1 && registry.count(argv[1]) != 0) {
        names.push_back(argv[1]);
        first = 2;
    } else {
        for (const auto& entry : registry) {
            names.push_back(entry.first);
        }
    }
    for (int i = first; i < argc; ++i) {
        testArgs.push_back(argv[i]);
    }
    int failures = 0;
    for (const std::string& name : names) {
        std::unique_ptr<QObject> test = registry.at(name)();
        failures += QTest::qExec(test.get(), int(testArgs.size()), testArgs.data());
    }
    return failures == 0 ? 0 : 1;
}
