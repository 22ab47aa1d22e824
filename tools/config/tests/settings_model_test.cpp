// The settings the pages edit, read from and written to the test's hive.
#include <gtest/gtest.h>

#include "plugin_fixture.h"
#include "scoped_hive.h"
#include "settings_model.h"
#include "app_profile.h"

namespace {

using knobwell::FtpSettings;
using knobwell::GeneralSettings;
using knobwell::SettingsStore;

class Settings : public ::testing::Test {
protected:
    void Store(const char* entry, int value) { ASSERT_TRUE(profile_.WriteProfileInt("Settings", entry, value)); }
    std::optional<uint32_t> Stored(const char* entry) {
        return tmpltest::HiveNumber("Marbrook\\Quivera\\Settings", entry);
    }

    qvtest::ScopedHive hive_;
    qv::AppProfile profile_{"Marbrook", "Quivera"};
    SettingsStore store_;
};

TEST_F(Settings, AnEmptyStoreGivesTheDefaultsAndOkWritesThemBack) {
    const GeneralSettings general = store_.ReadGeneral();
    const FtpSettings ftp = store_.ReadFtp();
    EXPECT_EQ(general.jpegQuality, 75);
    EXPECT_EQ(general.interpolationMode, knobwell::kNearestNeighbor);
    EXPECT_FALSE(general.removeImmediately);
    EXPECT_TRUE(general.autoDescriptions && general.autoDescriptionIptc && general.autoDescriptionExif);
    EXPECT_EQ(ftp.connectionTimeoutSeconds, 60);
    EXPECT_EQ(ftp.operationsTimeoutSeconds, 20);
    EXPECT_EQ(ftp.numberOfRetries, 5);
    EXPECT_EQ(ftp.retryDelaySeconds, 2);

    // Only the Themes page was shown: the resizing method is left alone.
    ASSERT_TRUE(store_.Save(general, ftp, false));
    EXPECT_EQ(Stored("JPEGQuality"), 75u);
    EXPECT_EQ(Stored("FTPConnectionTimeout"), 60000u);
    EXPECT_EQ(Stored("FTPRetryDelay"), 2000u);
    EXPECT_EQ(Stored("AutoDescriptionEXIF"), 1u);
    EXPECT_FALSE(Stored("InterpolationMode"));
}

TEST_F(Settings, TimeOutsAreEditedInWholeSeconds) {
    Store("FTPConnectionTimeout", 7999);
    Store("FTPOperationsTimeout", -20);
    Store("FTPRetryDelay", 1500);
    FtpSettings ftp = store_.ReadFtp();
    EXPECT_EQ(ftp.connectionTimeoutSeconds, 7);
    EXPECT_EQ(ftp.operationsTimeoutSeconds, 0);
    EXPECT_EQ(ftp.retryDelaySeconds, 1);
    ASSERT_TRUE(store_.Save(store_.ReadGeneral(), ftp, true));
    EXPECT_EQ(Stored("FTPConnectionTimeout"), 7000u);
    EXPECT_EQ(Stored("FTPOperationsTimeout"), 0u);
    EXPECT_EQ(Stored("FTPRetryDelay"), 1000u);
}

TEST_F(Settings, AnUnknownResizingMethodStaysAsStored) {
    Store("InterpolationMode", 4);
    GeneralSettings general = store_.ReadGeneral();
    EXPECT_FALSE(general.interpolationMode);
    ASSERT_TRUE(store_.Save(general, store_.ReadFtp(), true));
    EXPECT_EQ(Stored("InterpolationMode"), 4u);

    general.interpolationMode = knobwell::kBicubic;
    ASSERT_TRUE(store_.Save(general, store_.ReadFtp(), true));
    EXPECT_EQ(store_.ReadGeneral().interpolationMode, knobwell::kBicubic);
}

TEST_F(Settings, FieldsKeepTheirRanges) {
    struct Case {
        knobwell::FieldRange range;
        int value;
        bool accepted;
    };
    for (const Case& c : {Case{knobwell::kJpegQualityRange, 100, true}, Case{knobwell::kJpegQualityRange, 101, false},
                          Case{knobwell::kJpegQualityRange, -1, false}, Case{knobwell::kTimeoutRange, 1000, true},
                          Case{knobwell::kTimeoutRange, 1001, false}, Case{knobwell::kRetriesRange, 11, false},
                          Case{knobwell::kRetryDelayRange, 60, true}, Case{knobwell::kRetryDelayRange, 61, false}}) {
        EXPECT_EQ(c.range.Accepts(c.value), c.accepted) << c.value;
    }
    EXPECT_EQ(knobwell::kJpegQualityRange.Message(), "Please enter an integer between 0 and 100.");
}

}  // namespace
