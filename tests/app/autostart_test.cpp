/*
 * Tests the autostart entry under a temporary config directory. setAutostart writes a desktop
 * entry that runs the program with --background and removes it again. Both enabling twice and
 * disabling with no entry report success. The second test checks that userConfigDirectory follows
 * XDG_CONFIG_HOME when it is set and HOME/.config otherwise.
 */
#include "settings/autostart.h"

#include <gtest/gtest.h>

#include <optional>

#include "settings/settings_file.h"
#include "support/temporary_directory.h"

namespace tesmira {
namespace {

TEST(Autostart, TheEntryIsWrittenAndRemovedAndStartsTheProgramHidden) {
    const test::TemporaryDirectory config;
    const auto entry = config.path() / "autostart" / "io.github.tesmira.Tesmira.desktop";
    EXPECT_EQ(autostartEntryPath(config.path()), entry);
    EXPECT_FALSE(autostartEnabled(config.path()));

    ASSERT_TRUE(setAutostart(config.path(), true));
    EXPECT_TRUE(autostartEnabled(config.path()));
    const std::string text = readFileOrEmpty(entry);
    EXPECT_TRUE(text.starts_with("[Desktop Entry]\n"));
    // The line breaks around each key require whole lines, so a longer Exec line would not match.
    EXPECT_NE(text.find("\nExec=tesmira --background\n"), std::string::npos);
    EXPECT_NE(text.find("\nType=Application\n"), std::string::npos);

    ASSERT_TRUE(setAutostart(config.path(), true)) << "twice is as once";
    ASSERT_TRUE(setAutostart(config.path(), false));
    EXPECT_FALSE(autostartEnabled(config.path()));
    EXPECT_TRUE(setAutostart(config.path(), false)) << "nothing to remove is no failure";
}

// Puts an environment variable back as it was when the object goes.
class KeptVariable {
public:
    // A null from getenv means the variable was unset. value_ then stays empty, and the destructor
    // unsets the variable again.
    explicit KeptVariable(const char* name) : name_(name) {
        if (const char* value = std::getenv(name))
            value_ = value;
    }
    ~KeptVariable() {
        if (value_)
            setenv(name_, value_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> value_;
};

TEST(Autostart, TheConfigDirectoryComesFromTheEnvironment) {
    // Both variables are put back when the test's scope ends, whatever the test sets.
    const KeptVariable config("XDG_CONFIG_HOME"), home("HOME");
    setenv("XDG_CONFIG_HOME", "/tmp/elsewhere", 1);
    EXPECT_EQ(userConfigDirectory(), "/tmp/elsewhere");
    unsetenv("XDG_CONFIG_HOME");
    // With XDG_CONFIG_HOME unset, the directory is HOME with /.config appended.
    setenv("HOME", "/home/seller", 1);
    EXPECT_EQ(userConfigDirectory(), "/home/seller/.config");
}

}  // namespace
}  // namespace tesmira
