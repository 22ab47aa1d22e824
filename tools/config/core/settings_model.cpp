#include "settings_model.h"

#include "app_profile.h"

namespace knobwell {
namespace {

constexpr const char* kSection = "Settings";
constexpr int kMillisecondsPerSecond = 1000;

const qv::AppProfile& Profile() {
    static const qv::AppProfile profile("Marbrook", "Quivera");
    return profile;
}

// Stored milliseconds as whole seconds; a negative value that a damaged store holds shows as 0.
int Seconds(int milliseconds) { return milliseconds < 0 ? 0 : milliseconds / kMillisecondsPerSecond; }

}  // namespace

std::string FieldRange::Message() const {
    return "Please enter an integer between " + std::to_string(minimum) + " and " + std::to_string(maximum) + ".";
}

int SettingsStore::Read(const char* entry, int defaultValue) const {
    return Profile().GetProfileInt(kSection, entry, defaultValue);
}

bool SettingsStore::Write(const char* entry, int value) const { return Profile().WriteProfileInt(kSection, entry, value); }

GeneralSettings SettingsStore::ReadGeneral() const {
    GeneralSettings general;
    general.removeImmediately = Read("Recycle", 0) != 0;
    general.jpegQuality = Read("JPEGQuality", 75);
    const int mode = Read("InterpolationMode", kNearestNeighbor);
    general.interpolationMode = mode >= kNearestNeighbor && mode <= kBicubic ? std::optional<int>(mode) : std::nullopt;
    general.autoDescriptions = Read("AutoDescriptions", 1) != 0;
    general.autoDescriptionIptc = Read("AutoDescriptionIPTC", 1) != 0;
    general.autoDescriptionExif = Read("AutoDescriptionEXIF", 1) != 0;
    return general;
}

FtpSettings SettingsStore::ReadFtp() const {
    FtpSettings ftp;
    ftp.forcePassiveMode = Read("FTPForcePassiveMode", 0) != 0;
    ftp.connectionTimeoutSeconds = Seconds(Read("FTPConnectionTimeout", 60000));
    ftp.operationsTimeoutSeconds = Seconds(Read("FTPOperationsTimeout", 20000));
    ftp.numberOfRetries = Read("FTPNumberOfRetries", 5);
    ftp.retryDelaySeconds = Seconds(Read("FTPRetryDelay", 2000));
    return ftp;
}

bool SettingsStore::Save(const GeneralSettings& general, const FtpSettings& ftp, bool generalShown) const {
    return Write("FTPForcePassiveMode", ftp.forcePassiveMode ? 1 : 0) &&
           Write("FTPConnectionTimeout", ftp.connectionTimeoutSeconds * kMillisecondsPerSecond) &&
           Write("FTPOperationsTimeout", ftp.operationsTimeoutSeconds * kMillisecondsPerSecond) &&
           Write("FTPNumberOfRetries", ftp.numberOfRetries) &&
           Write("FTPRetryDelay", ftp.retryDelaySeconds * kMillisecondsPerSecond) &&
           Write("Recycle", general.removeImmediately ? 1 : 0) && Write("JPEGQuality", general.jpegQuality) &&
           (!generalShown || !general.interpolationMode || Write("InterpolationMode", *general.interpolationMode)) &&
           Write("AutoDescriptions", general.autoDescriptions ? 1 : 0) &&
           Write("AutoDescriptionIPTC", general.autoDescriptionIptc ? 1 : 0) &&
           Write("AutoDescriptionEXIF", general.autoDescriptionExif ? 1 : 0);
}

}  // namespace knobwell
