#include <gtest/gtest.h>

#include "result_codes.h"

namespace {

TEST(ResultCodes, TextsOfTheTable) {
    struct Case {
        int code;
        const char* text;
    } cases[] = {
        {-1000, "Method not implemented yet."},
        {-1001, "Parameter is not valid."},
        {-1002, "Error while creating file"},
        {-1003, "Could not write into the file"},
        {-1004, "Could not read file"},
        {-1005, "Could not close file"},
        {-1006, "The specified item already exists"},
        {-1007, "Not enough disk space"},
        {-1008, "Could not create folder"},
        {-1009, "Could not delete file"},
        {-1010, "File is corrupted or file version is unsupported"},
        {-1011, "The specified item is not found"},
        {-1015, "Out of system resources"},
        {-1016, "Invalid expression"},
        {-1017, "Error file rebuild"},
        {-1018, "The specified file is not found"},
        {-1019, "Path does not exist"},
        {-1020, "Could not load library"},
        {-1021, "Plugin format is unsupported"},
        {-1022, "The specified plugin is already installed"},
        {-1023, "Plugin is not properly installed"},
        {-1024, "Plugin ID is invalid"},
        {-1025, "Template is invalid"},
        {-1026, "Could not access registry"},
        {-1027, "Could not restore relative image path"},
    };
    for (const Case& c : cases) EXPECT_EQ(GetErrorText(c.code), c.text) << c.code;
}

TEST(ResultCodes, UnlistedCodesReadUnexpectedError) {
    for (int code : {0, -1, 1223, 5, -1012, -1013, -1014, -1028, -1030, -999}) {
        EXPECT_EQ(GetErrorText(code), "Unexpected error") << code;
    }
}

TEST(ResultCodes, VersionTextKeepsItsPlaceholder) {
    std::string text = GetErrorText(-1029);
    EXPECT_EQ(text.rfind("Plugin version %s is unsupported.", 0), 0u);
    EXPECT_NE(text.find("Would you like to open the download page now?"), std::string::npos);
}

}  // namespace
