#include <gtest/gtest.h>

#include <cstdio>

#include "hive_test_util.h"
#include "paths.h"
#include "registry.h"
#include "scoped_hive.h"

namespace {

using hivetest::Bytes;
using hivetest::Key;
using hivetest::SubKeyNames;
using hivetest::ValueNames;

TEST(Hive, NewStoreHoldsSoftwareUnderBothMainRoots) {
    qvtest::ScopedHive hive;
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        EXPECT_EQ(SubKeyNames(root), std::vector<std::string>{"Software"});
    }
    for (HKEY root : {HKEY_CLASSES_ROOT, HKEY_USERS, HKEY_CURRENT_CONFIG}) {
        EXPECT_TRUE(SubKeyNames(root).empty());
    }
    EXPECT_TRUE(qvtest::Exists(hive.UserStoreFile()));
    EXPECT_TRUE(qvtest::Exists(hive.MachineStoreFile()));
}

TEST(Hive, NamesIgnoreCaseAndKeepTheCaseOfTheirCreation) {
    qvtest::ScopedHive hive;
    Key created;
    bool isNew = false;
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\Marbrook\\Quivera", KEY_ALL_ACCESS, created.out(), &isNew),
              ERROR_SUCCESS);
    EXPECT_TRUE(isNew);
    ASSERT_EQ(RegSetString(created, "LastAlbumOpen", "a.qvp"), ERROR_SUCCESS);

    Key again;
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "software\\MARBROOK\\quivera", KEY_ALL_ACCESS, again.out(), &isNew),
              ERROR_SUCCESS);
    EXPECT_FALSE(isNew);
    std::vector<uint8_t> data;
    ASSERT_EQ(RegQueryValue(again, "lastalbumopen", nullptr, &data), ERROR_SUCCESS);
    EXPECT_EQ(RegValueText(data), "a.qvp");

    // Setting through another spelling keeps the first spelling.
    ASSERT_EQ(RegSetString(again, "LASTALBUMOPEN", "b.qvp"), ERROR_SUCCESS);
    EXPECT_EQ(ValueNames(created), std::vector<std::string>{"LastAlbumOpen"});
    Key maker;
    ASSERT_EQ(RegOpenKey(HKEY_CURRENT_USER, "SOFTWARE\\marbrook", KEY_READ, maker.out()), ERROR_SUCCESS);
    EXPECT_EQ(SubKeyNames(maker), std::vector<std::string>{"Quivera"});
    EXPECT_EQ(SubKeyNames(HKEY_CURRENT_USER), std::vector<std::string>{"Software"});
}

TEST(Hive, SubKeysEnumerateByTheirUpperCasedNamesBytewise) {
    qvtest::ScopedHive hive;
    Key software;
    ASSERT_EQ(RegOpenKey(HKEY_CURRENT_USER, "Software", KEY_ALL_ACCESS, software.out()), ERROR_SUCCESS);
    // '_' lies between the upper- and the lower-case letters, so it tells the two orders apart.
    for (const char* name : {"b", "_x", "Zeta", "a1", "A", "HTML", "Advanced", "SWF", "\xC3\xA9t\xC3\xA9", "9"}) {
        Key child;
        ASSERT_EQ(RegCreateChild(software, name, KEY_READ, child.out()), ERROR_SUCCESS) << name;
    }
    EXPECT_EQ(SubKeyNames(software), (std::vector<std::string>{"9", "A", "a1", "Advanced", "b", "HTML", "SWF", "Zeta",
                                                               "_x", "\xC3\xA9t\xC3\xA9"}));
    std::string name;
    EXPECT_EQ(RegEnumKey(software, 10, &name), ERROR_NO_MORE_ITEMS);
}

TEST(Hive, ValuesEnumerateInCreationOrderAndResettingKeepsThePlace) {
    qvtest::ScopedHive hive;
    Key key;
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\Order", KEY_ALL_ACCESS, key.out()), ERROR_SUCCESS);
    for (const char* name : {"zebra", "Alpha", "", "middle"}) ASSERT_EQ(RegSetDword(key, name, 1), ERROR_SUCCESS);
    ASSERT_EQ(RegSetString(key, "ALPHA", "changed type and data"), ERROR_SUCCESS);
    EXPECT_EQ(ValueNames(key), (std::vector<std::string>{"zebra", "Alpha", "", "middle"}));

    ASSERT_EQ(RegDeleteValue(key, "zebra"), ERROR_SUCCESS);
    ASSERT_EQ(RegSetDword(key, "Zebra", 2), ERROR_SUCCESS);
    EXPECT_EQ(ValueNames(key), (std::vector<std::string>{"Alpha", "", "middle", "Zebra"}));
    EXPECT_EQ(RegDeleteValue(key, "zebra-missing"), ERROR_FILE_NOT_FOUND);

    uint32_t type = 0;
    std::vector<uint8_t> data;
    ASSERT_EQ(RegEnumValue(key, 0, nullptr, &type, &data), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(RegValueText(data), "changed type and data");
    EXPECT_EQ(RegEnumValue(key, 4, nullptr), ERROR_NO_MORE_ITEMS);
}

TEST(Hive, EveryValueKeepsItsTypeAndRawBytes) {
    qvtest::ScopedHive hive;
    struct Case {
        const char* name;
        uint32_t type;
        std::vector<uint8_t> bytes;
    };
    const std::string multi("one\0two\0\0", 9);
    const std::vector<Case> cases = {
        {"string with NUL", REG_SZ, Bytes(std::string("text\0", 5))},
        {"string without NUL", REG_SZ, Bytes("text")},
        {"expandable", REG_EXPAND_SZ, Bytes(std::string("%HOME%\0", 7))},
        {"dword", REG_DWORD, {0x78, 0x56, 0x34, 0x12}},
        {"big-endian dword", REG_DWORD_BIG_ENDIAN, {0x12, 0x34, 0x56, 0x78}},
        {"binary with zeros", REG_BINARY, {0, 1, 0, 255, 0}},
        {"multi", REG_MULTI_SZ, Bytes(multi)},
        {"qword", REG_QWORD, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"none and empty", REG_NONE, {}},
        {"empty string", REG_SZ, {}},
        {"a type of its own", 0x7fff1234, {9, 8, 7}},
        {"large", REG_BINARY, std::vector<uint8_t>(300000, 0xAB)},
    };
    Key key;
    ASSERT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, "Software\\Types", KEY_ALL_ACCESS, key.out()), ERROR_SUCCESS);
    for (const Case& c : cases) {
        ASSERT_EQ(RegSetValue(key, c.name, c.type, c.bytes.data(), c.bytes.size()), ERROR_SUCCESS) << c.name;
    }
    for (const Case& c : cases) {
        uint32_t type = 0;
        std::vector<uint8_t> data{42};
        ASSERT_EQ(RegQueryValue(key, c.name, &type, &data), ERROR_SUCCESS) << c.name;
        EXPECT_EQ(type, c.type) << c.name;
        EXPECT_EQ(data, c.bytes) << c.name;
    }
    EXPECT_EQ(RegValueText(Bytes(multi)), "one");
    ASSERT_EQ(RegSetDword(key, "dword", 0x01020304), ERROR_SUCCESS);
    std::vector<uint8_t> data;
    ASSERT_EQ(RegQueryValue(key, "dword", nullptr, &data), ERROR_SUCCESS);
    EXPECT_EQ(data, (std::vector<uint8_t>{4, 3, 2, 1}));
}

TEST(Hive, OpenNeverCreatesButCreateMakesTheWholePath) {
    qvtest::ScopedHive hive;
    Key missing;
    EXPECT_EQ(RegOpenKey(HKEY_CURRENT_USER, "Software\\Marbrook\\Quivera", KEY_READ, missing.out()),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(missing.get(), nullptr);
    Key software;
    ASSERT_EQ(RegOpenKey(HKEY_CURRENT_USER, "Software", KEY_READ, software.out()), ERROR_SUCCESS);
    EXPECT_TRUE(SubKeyNames(software).empty());

    Key made;
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\Marbrook\\Quivera\\Settings", KEY_ALL_ACCESS, made.out()),
              ERROR_SUCCESS);
    Key opened;
    EXPECT_EQ(RegOpenKey(HKEY_CURRENT_USER, "Software\\Marbrook\\Quivera\\Settings", KEY_READ, opened.out()),
              ERROR_SUCCESS);
    // Empty components are skipped, and the empty path is the key itself.
    Key same;
    ASSERT_EQ(RegOpenKey(made, "", KEY_READ, same.out()), ERROR_SUCCESS);
    ASSERT_EQ(RegSetDword(made, "Recycle", 1), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValue(same, "Recycle", nullptr, nullptr), ERROR_SUCCESS);
    Key spaced;
    EXPECT_EQ(RegOpenKey(HKEY_CURRENT_USER, "\\Software\\\\Marbrook\\", KEY_READ, spaced.out()), ERROR_SUCCESS);
}

TEST(Hive, SingleNamesNeverNestOrReachAnotherKey) {
    qvtest::ScopedHive hive;
    Key templates;
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\Marbrook\\HTML\\Templates", KEY_ALL_ACCESS, templates.out()),
              ERROR_SUCCESS);
    Key sibling;
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\Marbrook\\HTML\\Keep", KEY_ALL_ACCESS, sibling.out()),
              ERROR_SUCCESS);

    for (const char* name : {"Blue\\Green", "..\\Keep", "\\", "a/b"}) {
        Key child;
        ASSERT_EQ(RegCreateChild(templates, name, KEY_ALL_ACCESS, child.out()), ERROR_SUCCESS) << name;
        ASSERT_EQ(RegSetString(child, "Name", name), ERROR_SUCCESS);
    }
    EXPECT_EQ(SubKeyNames(templates), (std::vector<std::string>{"..\\Keep", "a/b", "Blue\\Green", "\\"}));
    Key nested;
    EXPECT_EQ(RegOpenKey(templates, "Blue", KEY_READ, nested.out()), ERROR_FILE_NOT_FOUND);
    Key byName;
    ASSERT_EQ(RegOpenChild(templates, "blue\\green", KEY_READ, byName.out()), ERROR_SUCCESS);
    std::vector<uint8_t> data;
    ASSERT_EQ(RegQueryValue(byName, "Name", nullptr, &data), ERROR_SUCCESS);
    EXPECT_EQ(RegValueText(data), "Blue\\Green");

    ASSERT_EQ(RegDeleteChild(templates, "..\\Keep"), ERROR_SUCCESS);
    ASSERT_EQ(RegDeleteChild(templates, "\\"), ERROR_SUCCESS);
    EXPECT_EQ(SubKeyNames(templates), (std::vector<std::string>{"a/b", "Blue\\Green"}));
    Key keep;
    EXPECT_EQ(RegOpenKey(HKEY_CURRENT_USER, "Software\\Marbrook\\HTML\\Keep", KEY_READ, keep.out()), ERROR_SUCCESS);
    // A single empty name would be the parent itself: deleting it is refused.
    EXPECT_EQ(RegDeleteChild(templates, ""), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegDeleteTree(templates, "\\"), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(SubKeyNames(templates).size(), 2u);
}

TEST(Hive, RefusesNamesThatCannotBeKeys) {
    qvtest::ScopedHive hive;
    Key key;
    const std::string longest(255, 'k');
    EXPECT_EQ(RegCreateChild(HKEY_CURRENT_USER, longest, KEY_READ, key.out()), ERROR_SUCCESS);
    Key refused;
    EXPECT_EQ(RegCreateChild(HKEY_CURRENT_USER, longest + "k", KEY_READ, refused.out()), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\" + longest + "k", KEY_READ, refused.out()),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegCreateChild(HKEY_CURRENT_USER, std::string("a\0b", 3), KEY_READ, refused.out()),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegSetDword(HKEY_CURRENT_USER, std::string("v\0w", 3), 1), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(refused.get(), nullptr);
    EXPECT_EQ(SubKeyNames(HKEY_CURRENT_USER), (std::vector<std::string>{longest, "Software"}));
}

TEST(Hive, DeletingATreeTakesEverythingBelowAndStaleHandlesSaySo) {
    qvtest::ScopedHive hive;
    Key leaf, other;
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\Marbrook\\HTML\\Templates\\Blue", KEY_ALL_ACCESS, leaf.out()),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetDword(leaf, "ID", 0), ERROR_SUCCESS);
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\Marbrook\\Quivera", KEY_ALL_ACCESS, other.out()),
              ERROR_SUCCESS);
    Key maker;
    ASSERT_EQ(RegOpenKey(HKEY_CURRENT_USER, "Software\\Marbrook", KEY_ALL_ACCESS, maker.out()), ERROR_SUCCESS);

    EXPECT_EQ(RegDeleteTree(maker, "html"), ERROR_SUCCESS);
    EXPECT_EQ(SubKeyNames(maker), std::vector<std::string>{"Quivera"});
    EXPECT_EQ(RegQueryValue(leaf, "ID", nullptr, nullptr), ERROR_KEY_DELETED);
    EXPECT_EQ(RegSetDword(leaf, "ID", 1), ERROR_KEY_DELETED);
    Key underDeleted;
    EXPECT_EQ(RegCreateChild(leaf, "x", KEY_ALL_ACCESS, underDeleted.out()), ERROR_KEY_DELETED);
    EXPECT_EQ(RegDeleteTree(maker, "HTML"), ERROR_FILE_NOT_FOUND);

    // A key made again under the old name is a new key, not the stale handle's.
    Key remade;
    ASSERT_EQ(RegCreateKey(maker, "HTML\\Templates\\Blue", KEY_ALL_ACCESS, remade.out()), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValue(leaf, "ID", nullptr, nullptr), ERROR_KEY_DELETED);
    EXPECT_EQ(RegQueryValue(remade, "ID", nullptr, nullptr), ERROR_FILE_NOT_FOUND);
}

TEST(Hive, HandlesAllowWhatTheirAccessNames) {
    qvtest::ScopedHive hive;
    Key reader;
    ASSERT_EQ(RegOpenKey(HKEY_CURRENT_USER, "Software", KEY_READ, reader.out()), ERROR_SUCCESS);
    Key child;
    EXPECT_EQ(RegSetDword(reader, "x", 1), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteValue(reader, "x"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegCreateChild(reader, "New", KEY_ALL_ACCESS, child.out()), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(SubKeyNames(reader).empty());

    Key writer;
    ASSERT_EQ(RegOpenKey(HKEY_CURRENT_USER, "Software", KEY_WRITE, writer.out()), ERROR_SUCCESS);
    ASSERT_EQ(RegCreateChild(writer, "New", KEY_ALL_ACCESS, child.out()), ERROR_SUCCESS);
    ASSERT_EQ(RegSetDword(writer, "x", 1), ERROR_SUCCESS);
    std::string name;
    EXPECT_EQ(RegEnumKey(writer, 0, &name), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegQueryValue(writer, "x", nullptr, nullptr), ERROR_ACCESS_DENIED);
    // Opening an existing child is allowed without the right to create one.
    Key existing;
    EXPECT_EQ(RegCreateChild(reader, "new", KEY_READ, existing.out()), ERROR_SUCCESS);
}

TEST(Hive, ClosedAndUnknownHandlesAreRefused) {
    qvtest::ScopedHive hive;
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKey(HKEY_CURRENT_USER, "Software", KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegQueryValue(key, "x", nullptr, nullptr), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(nullptr), ERROR_INVALID_HANDLE);
    HKEY opened = nullptr;
    EXPECT_EQ(RegOpenKey(nullptr, "Software", KEY_READ, &opened), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
    EXPECT_EQ(RegOpenKey(HKEY_CURRENT_USER, "Software", KEY_READ, nullptr), ERROR_INVALID_PARAMETER);
}

TEST(Hive, KeyInfoCountsAndMeasures) {
    qvtest::ScopedHive hive;
    Key key;
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\Info", KEY_ALL_ACCESS, key.out()), ERROR_SUCCESS);
    Key a, b;
    ASSERT_EQ(RegCreateChild(key, "short", KEY_READ, a.out(), nullptr, "class"), ERROR_SUCCESS);
    ASSERT_EQ(RegCreateChild(key, "a longer name", KEY_READ, b.out()), ERROR_SUCCESS);
    ASSERT_EQ(RegSetString(key, "v", "12345"), ERROR_SUCCESS);
    ASSERT_EQ(RegSetDword(key, "longest value name", 7), ERROR_SUCCESS);
    RegKeyInfo info;
    ASSERT_EQ(RegQueryInfoKey(key, &info), ERROR_SUCCESS);
    EXPECT_EQ(info.subKeys, 2u);
    EXPECT_EQ(info.maxSubKeyName, 13u);
    EXPECT_EQ(info.maxClass, 5u);
    EXPECT_EQ(info.values, 2u);
    EXPECT_EQ(info.maxValueName, 18u);
    EXPECT_EQ(info.maxValueData, 6u);
    std::string name, keyClass;
    ASSERT_EQ(RegEnumKey(key, 1, &name, &keyClass), ERROR_SUCCESS);
    EXPECT_EQ(name, "short");
    EXPECT_EQ(keyClass, "class");
}

TEST(Hive, RootsAreSeparateTreesAndStoresAreSeparateFiles) {
    qvtest::ScopedHive hive;
    const HKEY roots[] = {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_CLASSES_ROOT, HKEY_USERS, HKEY_CURRENT_CONFIG};
    for (size_t i = 0; i < std::size(roots); ++i) {
        Key key;
        ASSERT_EQ(RegCreateKey(roots[i], "Marker", KEY_ALL_ACCESS, key.out()), ERROR_SUCCESS);
        ASSERT_EQ(RegSetDword(key, "root", static_cast<uint32_t>(i)), ERROR_SUCCESS);
    }
    for (size_t i = 0; i < std::size(roots); ++i) {
        Key key;
        ASSERT_EQ(RegOpenKey(roots[i], "Marker", KEY_READ, key.out()), ERROR_SUCCESS);
        std::vector<uint8_t> data;
        ASSERT_EQ(RegQueryValue(key, "root", nullptr, &data), ERROR_SUCCESS);
        EXPECT_EQ(data[0], i);
    }
    // Losing the machine store leaves the user's settings alone.
    ASSERT_EQ(remove(hive.MachineStoreFile().c_str()), 0);
    Key user, machine;
    EXPECT_EQ(RegOpenKey(HKEY_CURRENT_USER, "Marker", KEY_READ, user.out()), ERROR_SUCCESS);
    EXPECT_EQ(RegOpenKey(HKEY_LOCAL_MACHINE, "Marker", KEY_READ, machine.out()), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(SubKeyNames(HKEY_LOCAL_MACHINE), std::vector<std::string>{"Software"});
}

TEST(Hive, TheVariableIsReadWheneverARootIsUsed) {
    HKEY first = nullptr;
    {
        qvtest::ScopedHive one;
        ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\One", KEY_ALL_ACCESS, &first), ERROR_SUCCESS);
        {
            qvtest::ScopedHive two;
            Key seen;
            EXPECT_EQ(RegOpenKey(HKEY_CURRENT_USER, "Software\\One", KEY_READ, seen.out()), ERROR_FILE_NOT_FOUND);
            // A handle stays in the store it was opened in.
            EXPECT_EQ(RegSetDword(first, "written", 1), ERROR_SUCCESS);
        }
        Key back;
        ASSERT_EQ(RegOpenKey(HKEY_CURRENT_USER, "Software\\One", KEY_READ, back.out()), ERROR_SUCCESS);
        EXPECT_EQ(RegQueryValue(back, "written", nullptr, nullptr), ERROR_SUCCESS);
    }
    EXPECT_EQ(RegCloseKey(first), ERROR_SUCCESS);
    // A fresh hive starts empty again.
    qvtest::ScopedHive three;
    Key gone;
    EXPECT_EQ(RegOpenKey(HKEY_CURRENT_USER, "Software\\One", KEY_READ, gone.out()), ERROR_FILE_NOT_FOUND);
}

TEST(Hive, WithoutTheVariableTheUserStoreLiesInTheConfigFolder) {
    qvtest::TempFolder config, home;
    qvtest::ScopedVariable noHive("QUIVERA_HIVE_DIR", nullptr);
    {
        qvtest::ScopedVariable xdg("XDG_CONFIG_HOME", config.path().c_str());
        Key key;
        ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\Marbrook", KEY_ALL_ACCESS, key.out()), ERROR_SUCCESS);
        EXPECT_TRUE(qvtest::Exists(config / "quivera/user.hive"));
    }
    qvtest::ScopedVariable relative("XDG_CONFIG_HOME", "not/absolute");
    qvtest::ScopedVariable homeFolder("HOME", home.path().c_str());
    Key key;
    EXPECT_EQ(RegOpenKey(HKEY_CURRENT_USER, "Software\\Marbrook", KEY_READ, key.out()), ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(qvtest::Exists(home / ".config/quivera/user.hive"));
}

TEST(Hive, AStoreThatCannotBeCreatedReadsEmptyAndRefusesWrites) {
    qvtest::ScopedHive hive;
    // A folder below a plain file can never be made, whoever runs the test.
    qvtest::WriteFile(qv::JoinPath(hive.folder(), "file"), "");
    qvtest::ScopedVariable unusable("QUIVERA_HIVE_DIR", qv::JoinPath(hive.folder(), "file/hive"));
    Key key;
    EXPECT_EQ(RegOpenKey(HKEY_LOCAL_MACHINE, "Software", KEY_READ, key.out()), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, "Software\\Marbrook", KEY_ALL_ACCESS, key.out()),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegSetDword(HKEY_LOCAL_MACHINE, "x", 1), ERROR_ACCESS_DENIED);
    std::string name;
    EXPECT_EQ(RegEnumKey(HKEY_LOCAL_MACHINE, 0, &name), ERROR_NO_MORE_ITEMS);
    EXPECT_EQ(RegEnumValue(HKEY_LOCAL_MACHINE, 0, &name), ERROR_NO_MORE_ITEMS);
    EXPECT_EQ(key.get(), nullptr);
}

TEST(Hive, ADamagedStoreIsReportedAndLeftAlone) {
    qvtest::ScopedHive hive;
    const std::string garbage = "this is not a settings store, and it must survive being opened\n";
    qvtest::WriteFile(hive.UserStoreFile(), garbage);
    Key key;
    EXPECT_EQ(RegOpenKey(HKEY_CURRENT_USER, "Software", KEY_READ, key.out()), ERROR_BADDB);
    EXPECT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\X", KEY_ALL_ACCESS, key.out()), ERROR_BADDB);
    EXPECT_EQ(RegSetDword(HKEY_CURRENT_USER, "x", 1), ERROR_BADDB);
    EXPECT_EQ(qvtest::ReadFile(hive.UserStoreFile()), garbage);
    // The other store is unaffected.
    EXPECT_EQ(RegOpenKey(HKEY_LOCAL_MACHINE, "Software", KEY_READ, key.out()), ERROR_SUCCESS);
}

TEST(Hive, CopyingATreeMergesAndKeepsNamesTypesAndData) {
    qvtest::ScopedHive hive;
    Key source;
    ASSERT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, "Software\\Marbrook", KEY_ALL_ACCESS, source.out()), ERROR_SUCCESS);
    {
        Key html, blue;
        ASSERT_EQ(RegCreateKey(source, "HTML\\Templates\\Blue", KEY_ALL_ACCESS, blue.out(), nullptr, "tmpl"),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetDword(blue, "ID", 3), ERROR_SUCCESS);
        ASSERT_EQ(RegSetValue(blue, "Raw", REG_BINARY, "\0\1", 2), ERROR_SUCCESS);
        ASSERT_EQ(RegSetValue(source, "Plain", REG_SZ, "no terminator", 13), ERROR_SUCCESS);
        ASSERT_EQ(RegSetString(source, "Shared", "from source"), ERROR_SUCCESS);
    }
    Key destination;
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\Marbrook", KEY_ALL_ACCESS, destination.out()),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetString(destination, "Shared", "old"), ERROR_SUCCESS);
    ASSERT_EQ(RegSetString(destination, "Mine", "stays"), ERROR_SUCCESS);

    ASSERT_EQ(RegCopyTree(source, destination), ERROR_SUCCESS);
    EXPECT_EQ(ValueNames(destination), (std::vector<std::string>{"Shared", "Mine", "Plain"}));
    std::vector<uint8_t> data;
    uint32_t type = 0;
    ASSERT_EQ(RegQueryValue(destination, "Shared", nullptr, &data), ERROR_SUCCESS);
    EXPECT_EQ(RegValueText(data), "from source");
    ASSERT_EQ(RegQueryValue(destination, "Plain", &type, &data), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(data, Bytes("no terminator"));
    Key blue;
    ASSERT_EQ(RegOpenKey(destination, "HTML\\Templates\\Blue", KEY_READ, blue.out()), ERROR_SUCCESS);
    ASSERT_EQ(RegQueryValue(blue, "Raw", &type, &data), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_BINARY);
    EXPECT_EQ(data, (std::vector<uint8_t>{0, 1}));
    Key templates;
    ASSERT_EQ(RegOpenKey(destination, "HTML\\Templates", KEY_READ, templates.out()), ERROR_SUCCESS);
    std::string name, keyClass;
    ASSERT_EQ(RegEnumKey(templates, 0, &name, &keyClass), ERROR_SUCCESS);
    EXPECT_EQ(keyClass, "tmpl");
}

TEST(Hive, CopyingAKeyIntoItsOwnSubKeyCopiesTheTreeAsItWas) {
    qvtest::ScopedHive hive;
    Key source;
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\Loop", KEY_ALL_ACCESS, source.out()), ERROR_SUCCESS);
    ASSERT_EQ(RegSetDword(source, "v", 1), ERROR_SUCCESS);
    Key inside;
    ASSERT_EQ(RegCreateKey(source, "Inside", KEY_ALL_ACCESS, inside.out()), ERROR_SUCCESS);
    ASSERT_EQ(RegCopyTree(source, inside), ERROR_SUCCESS);
    EXPECT_EQ(SubKeyNames(inside), std::vector<std::string>{"Inside"});
    EXPECT_EQ(ValueNames(inside), std::vector<std::string>{"v"});
    Key deeper;
    ASSERT_EQ(RegOpenKey(inside, "Inside", KEY_READ, deeper.out()), ERROR_SUCCESS);
    EXPECT_TRUE(SubKeyNames(deeper).empty());

    Key readOnly;
    ASSERT_EQ(RegOpenKey(HKEY_CURRENT_USER, "Software", KEY_READ, readOnly.out()), ERROR_SUCCESS);
    EXPECT_EQ(RegCopyTree(source, readOnly), ERROR_ACCESS_DENIED);
}

}  // namespace
