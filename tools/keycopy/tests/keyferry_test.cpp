#include <gtest/gtest.h>

#include "keyferry.h"
#include "registry.h"
#include "scoped_hive.h"

namespace {

// Runs the real program; it writes only to standard error.
qvtest::ProgramRun RunKeyferry(const std::vector<std::string>& arguments) {
    return qvtest::RunCapturing(QV_KEYFERRY, arguments);
}

HKEY Create(HKEY root, const char* path) {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKey(root, path, KEY_ALL_ACCESS, &key), ERROR_SUCCESS) << path;
    return key;
}

// A text dump of a tree: keys with classes, then values with types and bytes, in enumeration order.
std::string Dump(HKEY root, const std::string& path) {
    HKEY key = nullptr;
    if (RegOpenKey(root, path, KEY_READ, &key) != ERROR_SUCCESS) return "<missing>";
    std::string out;
    std::string name, keyClass;
    for (uint32_t i = 0; RegEnumKey(key, i, &name, &keyClass) == ERROR_SUCCESS; ++i) {
        out += "[" + name + "|" + keyClass + "] {" + Dump(key, name) + "} ";
    }
    uint32_t type = 0;
    std::vector<uint8_t> data;
    for (uint32_t i = 0; RegEnumValue(key, i, &name, &type, &data) == ERROR_SUCCESS; ++i) {
        out += name + ":" + std::to_string(type) + "=" + std::string(data.begin(), data.end()) + "; ";
    }
    RegCloseKey(key);
    return out;
}

void FillMakerKey(HKEY root) {
    HKEY maker = Create(root, "Software\\Marbrook");
    HKEY blue = Create(maker, "HTML\\Templates\\Blue");
    RegSetString(blue, "Name", "Blue");
    RegSetDword(blue, "ID", 0x01020304);
    RegSetValue(blue, "Raw", REG_BINARY, "\0\1\2", 3);
    HKEY classy = nullptr;
    RegCreateChild(maker, "Classy", KEY_ALL_ACCESS, &classy, nullptr, "a class");
    RegSetValue(maker, "Bare", REG_SZ, "no NUL", 6);
    RegSetValue(maker, "Odd", 0x1234, "x", 1);
    for (HKEY key : {maker, blue, classy}) RegCloseKey(key);
}

TEST(Keyferry, CopiesATreeBetweenRootsUnchanged) {
    qvtest::ScopedHive hive;
    FillMakerKey(HKEY_LOCAL_MACHINE);
    qvtest::ProgramRun result =
        RunKeyferry({"HKEY_LOCAL_MACHINE/Software/Marbrook", "hkey_current_user\\Software\\Marbrook"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, "");
    std::string copied = Dump(HKEY_CURRENT_USER, "Software\\Marbrook");
    EXPECT_EQ(copied, Dump(HKEY_LOCAL_MACHINE, "Software\\Marbrook"));
    EXPECT_NE(copied.find("[Classy|a class]"), std::string::npos) << copied;
    EXPECT_NE(copied.find(std::string("Raw:3=\0\1\2", 9)), std::string::npos) << copied;
}

TEST(Keyferry, MergesIntoAnExistingDestination) {
    qvtest::ScopedHive hive;
    FillMakerKey(HKEY_LOCAL_MACHINE);
    HKEY blue = Create(HKEY_CURRENT_USER, "Software\\Copy\\HTML\\Templates\\Blue");
    RegSetString(blue, "Name", "old name");
    RegSetString(blue, "Mine", "stays");
    RegCloseKey(blue);
    qvtest::ProgramRun result = RunKeyferry({"HKEY_LOCAL_MACHINE\\Software\\Marbrook", "HKEY_CURRENT_USER\\Software\\Copy"});
    EXPECT_EQ(result.exitCode, 0);
    static const char kExpected[] = "Name:1=Blue\0; Mine:1=stays\0; ID:4=\4\3\2\1; Raw:3=\0\1\2; ";
    EXPECT_EQ(Dump(HKEY_CURRENT_USER, "Software\\Copy\\HTML\\Templates\\Blue"),
              std::string(kExpected, sizeof kExpected - 1));
}

TEST(Keyferry, WrongCommandLinesShowTheUsage) {
    qvtest::ScopedHive hive;
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"HKEY_CURRENT_USER\\Software\\Marbrook"},
        {"HKEY_CURRENT_USER\\Software", "HKEY_CURRENT_USER\\Software\\Copy", "extra"},
        {"HKEY_NOWHERE\\Software", "HKEY_CURRENT_USER\\Software\\Copy"},
        {"HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE\\Software"},
        {"\"HKEY_CURRENT_USER\\Software\"", "HKEY_LOCAL_MACHINE\\Software"},
    };
    for (const auto& arguments : cases) {
        qvtest::ProgramRun result = RunKeyferry(arguments);
        EXPECT_EQ(result.exitCode, 2) << arguments.size();
        EXPECT_EQ(result.output, std::string(keyferry::kUsage) + "\n");
    }
    EXPECT_EQ(Dump(HKEY_CURRENT_USER, "Software\\Copy"), "<missing>");
}

TEST(Keyferry, FailedCopiesSaySoAndExitWithOne) {
    qvtest::ScopedHive hive;
    FillMakerKey(HKEY_CURRENT_USER);
    struct Case {
        std::string source;
        std::string destination;
        std::string message;
    };
    const Case cases[] = {
        {"HKEY_CURRENT_USER\\Software\\Missing", "HKEY_CURRENT_USER\\Software\\Copy", "cannot open the source key"},
        {"HKEY_CURRENT_USER\\Software\\Marbrook", "HKEY_CURRENT_USER\\software\\MARBROOK\\HTML\\Backup",
         "a key cannot be copied into itself"},
        {"HKEY_CURRENT_USER\\Software", "HKEY_CURRENT_USER\\Software\\\\Marbrook\\", "a key cannot be copied"},
    };
    std::string before = Dump(HKEY_CURRENT_USER, "Software");
    for (const Case& c : cases) {
        qvtest::ProgramRun result = RunKeyferry({c.source, c.destination});
        EXPECT_EQ(result.exitCode, 1) << c.destination;
        EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
    }
    EXPECT_EQ(Dump(HKEY_CURRENT_USER, "Software"), before);
}

TEST(Keyferry, CopyingAKeyOntoItselfChangesNothing) {
    qvtest::ScopedHive hive;
    FillMakerKey(HKEY_CURRENT_USER);
    std::string before = Dump(HKEY_CURRENT_USER, "Software");
    qvtest::ProgramRun result =
        RunKeyferry({"HKEY_CURRENT_USER\\Software\\Marbrook", "HKEY_CURRENT_USER\\Software\\Marbrook"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(Dump(HKEY_CURRENT_USER, "Software"), before);
}

TEST(Keyferry, ArgumentsNameARootAndAPath) {
    struct Case {
        const char* source;
        const char* destination;
        HKEY sourceRoot;  // null: the usage message is due
        const char* sourcePath;
        HKEY destinationRoot;
        const char* destinationPath;
    };
    const Case cases[] = {
        {"HKEY_CLASSES_ROOT\\a", "HKEY_USERS\\b", HKEY_CLASSES_ROOT, "a", HKEY_USERS, "b"},
        {"hkey_current_config/a/b", "Hkey_Local_Machine\\", HKEY_CURRENT_CONFIG, "a\\b", HKEY_LOCAL_MACHINE, ""},
        {"HKEY_CURRENT_USER\\a", "HKCU\\b", nullptr, "", nullptr, ""},
        {"HKEY_CURRENT_USERX\\a", "HKEY_USERS\\b", nullptr, "", nullptr, ""},
        {"", "HKEY_USERS\\b", nullptr, "", nullptr, ""},
    };
    for (const Case& c : cases) {
        const char* arguments[] = {c.source, c.destination};
        std::optional<keyferry::CopyRequest> request = keyferry::ParseArguments(2, arguments);
        if (!c.sourceRoot) {
            EXPECT_FALSE(request) << c.source;
            continue;
        }
        ASSERT_TRUE(request) << c.source;
        EXPECT_EQ(request->source.root, c.sourceRoot);
        EXPECT_EQ(request->source.path, c.sourcePath);
        EXPECT_EQ(request->destination.root, c.destinationRoot);
        EXPECT_EQ(request->destination.path, c.destinationPath);
    }
}

}  // namespace
